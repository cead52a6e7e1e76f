/*
 * Computes points on cardinal splines and Bezier curves, and reverses lists of relative points.
 * The sampling functions turn a segment count into one more point than segments, and check that
 * size against a limit before reserving memory. Spline sampling finds the span for each step and
 * blends four neighbouring points, with indices clamped at the ends.
 */
#include "scene/action/PActionUtil.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/Limits.h"

namespace PModule {

using engine::Vector3;

namespace {

// Takes a long long so that adding 1 to the largest int cannot overflow.
void CheckSegments(const char* what, long long segments) {
    if (segments + 1 > base::GetLimits().helperOutputSize)
        throw PActionUtilError(std::string("PActionUtil.") + what + ": " + std::to_string(segments) +
                               " segments are above the limit");
}

}  // namespace

// Index -1 gives the first point and any index past the end the last, which supplies the missing
// neighbours of the end spans.
Vector3 PActionUtil::GetControlPointAtIndex(const Points& points, int index) {
    if (points.empty()) return Vector3::zero;
    const int last = static_cast<int>(std::min<std::size_t>(points.size() - 1, INT32_MAX));
    return points[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

// The weights add up to 1. t = 0 gives p1 and t = 1 gives p2; p0 and p3 only bend the way between.
// With tension 0 and t = 0.5 the weights are -0.0625, 0.5625, 0.5625 and -0.0625. Tension 1 makes
// s zero, which leaves a straight line.
Vector3 PActionUtil::CardinalSplineAt(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float tension,
                                      float t) {
    const float t2 = t * t, t3 = t2 * t;
    const float s = (1.0f - tension) / 2.0f;
    const float b1 = s * (-t3 + 2.0f * t2 - t);
    const float b2 = s * (-t3 + t2) + (2.0f * t3 - 3.0f * t2 + 1.0f);
    const float b3 = s * (t3 - 2.0f * t2 + t) + (-2.0f * t3 + 3.0f * t2);
    const float b4 = s * (t3 - t2);
    return p0 * b1 + p1 * b2 + p2 * b3 + p3 * b4;
}

// Points are offsets from the start, and the result is measured from the old end: 1, 3, 6 becomes
// -3, -5, -6. The loop skips the last point, whose place is taken by the old start, -last.
PActionUtil::Points PActionUtil::ReverseVecList(const Points& oriList) {
    Points out;
    if (oriList.empty()) return out;
    const Vector3 last = oriList.back();
    out.reserve(oriList.size());
    for (std::size_t i = oriList.size() - 1; i-- > 0;) out.push_back(oriList[i] - last);
    out.push_back(-last);
    return out;
}

PActionUtil::Points PActionUtil::CardinalSpline(const Points& points, int segments, float tension) {
    // One point would make the span width below divide by zero.
    if (points.size() < 2) return points;
    segments = std::max(segments, 1);
    CheckSegments("CardinalSpline", segments);
    const int count = static_cast<int>(points.size());
    const float w = 1.0f / static_cast<float>(count - 1);
    Points out;
    out.reserve(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        int index;
        float local;
        if (u == 1.0f) {
            index = count - 1;
            local = 1.0f;
        } else {
            // With 3 points w is 0.5, so u = 0.75 falls in span 1 at local 0.5.
            index = static_cast<int>(u / w);
            local = (u - w * static_cast<float>(index)) / w;
        }
        out.push_back(CardinalSplineAt(GetControlPointAtIndex(points, index - 1),
                                       GetControlPointAtIndex(points, index),
                                       GetControlPointAtIndex(points, index + 1),
                                       GetControlPointAtIndex(points, index + 2), tension, local));
    }
    return out;
}

// Two segments give t = 0, t = 0.5 with weights 0.25, 0.5, 0.25, and the destination. Zero or
// fewer give the destination alone.
PActionUtil::Points PActionUtil::QuadBezier(Vector3 origin, Vector3 control, Vector3 destination,
                                            int segments) {
    segments = std::max(segments, 0);
    CheckSegments("QuadBezier", segments);
    Points out;
    out.reserve(static_cast<std::size_t>(segments) + 1);
    float t = 0;
    for (int i = 0; i < segments; ++i) {
        const float u = 1.0f - t;
        out.push_back(origin * (u * u) + control * (2.0f * t * u) + destination * (t * t));
        t += 1.0f / static_cast<float>(segments);
    }
    out.push_back(destination);
    return out;
}

PActionUtil::Points PActionUtil::CubicBezier(Vector3 origin, Vector3 control1, Vector3 control2,
                                             Vector3 destination, int segments) {
    segments = std::max(segments, 0);
    CheckSegments("CubicBezier", segments);
    Points out;
    out.reserve(static_cast<std::size_t>(segments) + 1);
    float t = 0;
    for (int i = 0; i < segments; ++i) {
        const float u = 1.0f - t;
        out.push_back(origin * (u * u * u) + control1 * (3.0f * t * u * u) + control2 * (3.0f * t * t * u) +
                      destination * (t * t * t));
        t += 1.0f / static_cast<float>(segments);
    }
    // Added as given, so rounding in the summed t cannot move the end of the curve.
    out.push_back(destination);
    return out;
}

// Overwrites `points`, so pass a copy if they are needed again. Each round blends neighbours and
// drops one: 0, 10, 20 at t = 0.5 becomes 5, 15, then 10.
Vector3 PActionUtil::BezerAt(Points& points, float t) {
    // Also keeps size() - 1 from wrapping around.
    if (points.empty()) return Vector3::zero;
    for (std::size_t n = points.size() - 1; n >= 1; --n)
        for (std::size_t i = 0; i < n; ++i) points[i] = points[i] + (points[i + 1] - points[i]) * t;
    return points[0];
}

}  // namespace PModule
