/*
 * Cuts a triangle with an infinite 2D line and lists the smaller triangles that result.
 * LineIntersectTri_2D takes the side of the line for the three corners from CrossProduct_2D, picks
 * a case from those signs, and has LineIntersect_2D compute the points on the crossed sides.
 * LineIntersectTri_2D_Split then uses the case number to arrange corners and cut points into
 * triangles. The registration at the end exposes these and the header's inline tests by name.
 */
#include "scene/map/PGraphicAlgorithm.h"

#include <string>

#include "base/Bind.h"
#include "base/Text.h"
#include "engine/device/Console.h"
#include "engine/object/TypeBinding.h"

namespace PModule {

using engine::Vector3;

namespace {

// Compared as double so that the limit is not rounded to float. A tolerance instead of a zero test
// keeps nearly vertical lines out of the slope division.
bool Vertical(float dx) {
    const double d = dx;
    return d >= -0.000001 && d <= 0.000001;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// "ret6 1:(0.50, 0.50, 0.00)   (0.00, 0.50, 0.00)  (1.00, 0.50, 0.00)  (1.00, 0.00, 0.00)  ..."
void LogCut(const char* label, const Vector3& r, const Vector3& q1, const Vector3& q2, const Vector3& a,
            const Vector3& b) {
    engine::Console::Write(
        std::string(label) + r.ToString() +
        base::Format("   {0}  {1}  {2}  {3}", q1.ToString(), q2.ToString(), a.ToString(), b.ToString()));
}

}  // namespace

Vector3 PGraphicAlgorithm::LineIntersect_2D(Vector3 q1, Vector3 q2, Vector3 p1, Vector3 p2) {
    const float dq = q2.x - q1.x;
    const float dp = p2.x - p1.x;
    if (Vertical(dq)) {
        // Only an exact zero counts here, because the line is about to be divided by dp; a tiny
        // nonzero dp still goes through the slope formula.
        if (dp == 0.0f) return {kNaN, kNaN, q1.z};
        const float k2 = (p2.y - p1.y) / dp;
        return {q1.x, p1.y + (q1.x - p1.x) * k2, q1.z};
    }
    const float k1 = (q2.y - q1.y) / dq;
    // The result takes its z from p1 in this branch alone; the others use q1.z.
    if (Vertical(dp)) return {p1.x, q1.y + k1 * (p1.x - q1.x), p1.z};
    const float k2 = (p2.y - p1.y) / dp;
    if (k1 == k2) return {kNaN, kNaN, q1.z};
    const float b1 = q1.y - q1.x * k1;
    const float b2 = p1.y - p1.x * k2;
    // Solves b1 + k1·x = b2 + k2·x. For (0,0)–(2,2) and (0,2)–(2,0) the slopes are 1 and -1 and
    // the offsets 0 and 2, so x = 2 / 2 = 1 and y = 1.
    const float x = (b2 - b1) / (k1 - k2);
    return {x, b1 + k1 * x, q1.z};
}

bool PGraphicAlgorithm::LineIntersectTri_2D(Vector3 q1, Vector3 q2, Vector3 p1, Vector3 p2, Vector3 p3,
                                            std::optional<Vector3>& ret1, std::optional<Vector3>& ret2,
                                            int& type) {
    ret1.reset();
    ret2.reset();
    type = 0;
    // A sign tells on which side of the line a corner lies, 0 meaning on it. If q1 equals q2 all
    // three are 0 and the result is false.
    const int s1 = CrossProduct_2D(p1, q1, q2);
    const int s2 = CrossProduct_2D(p2, q1, q2);
    const int s3 = CrossProduct_2D(p3, q1, q2);
    auto at = [&](Vector3 a, Vector3 b) { return LineIntersect_2D(q1, q2, a, b); };
    auto one = [&](Vector3 a, Vector3 b, int t) {
        ret1 = at(a, b);
        type = t;
        return true;
    };
    auto two = [&](const char* label1, const char* label2, Vector3 a1, Vector3 b1, Vector3 a2, Vector3 b2,
                   int t) {
        ret1 = at(a1, b1);
        ret2 = at(a2, b2);
        type = t;
        LogCut(label1, *ret1, q1, q2, a1, b1);
        LogCut(label2, *ret2, q1, q2, a2, b2);
        return true;
    };
    if (s1 == 0) {
        // With p1 on the line, equal signs mean the line only touches that corner, and another
        // zero means it runs along a side. Neither divides the triangle.
        if (s2 == s3 || s2 == 0 || s3 == 0) return false;
        return one(p2, p3, 2);
    }
    if (s2 == 0) {
        if (s3 == 0 || s3 == s1) return false;
        return one(p1, p3, 4);
    }
    if (s3 == 0) {
        if (s1 == s2) return false;
        return one(p1, p2, 1);
    }
    if (s1 == s2 && s2 == s3) return false;
    if (s1 == s2) return two("ret6 1:", "ret6 2:", p2, p3, p3, p1, 6);
    if (s1 == s3) return two("ret3 1:", "ret3 2:", p1, p2, p2, p3, 3);
    // No sign is 0 here and two values remain, so s1 differing from both others means s2 equals s3
    // and p1 is alone.
    return two("ret5 1:", "ret5 2:", p1, p2, p3, p1, 5);
}

bool PGraphicAlgorithm::LineIntersectTri_2D_Split(Vector3 q1, Vector3 q2, Vector3 p1, Vector3 p2, Vector3 p3,
                                                  std::optional<std::vector<Vector3>>& points) {
    std::optional<Vector3> a, b;
    int type = 0;
    points.reset();
    if (!LineIntersectTri_2D(q1, q2, p1, p2, p3, a, b, type)) return false;
    const Vector3 r1 = *a;
    // Types 1, 2 and 4 have no second point; their lists below never use r2, so the zero is only a
    // filler.
    const Vector3 r2 = b.value_or(Vector3::zero);
    // The lists depend on which side ret1 and ret2 lie on, so they must change together with
    // LineIntersectTri_2D. Corners keep the winding of p1, p2, p3. In type 3, r1 is on p1–p2 and
    // r2 on p2–p3: p2 is cut off as (r1, p2, r2), and the remaining quad becomes (p1, r1, r2) and
    // (p1, r2, p3).
    switch (type) {
        case 1:
            points = std::vector<Vector3>{p1, r1, p3, r1, p2, p3};
            break;
        case 2:
            points = std::vector<Vector3>{p1, p2, r1, p1, r1, p3};
            break;
        case 4:
            points = std::vector<Vector3>{p1, p2, r1, r1, p2, p3};
            break;
        case 3:
            points = std::vector<Vector3>{p1, r1, r2, r1, p2, r2, p1, r2, p3};
            break;
        case 5:
            points = std::vector<Vector3>{p1, r1, r2, r1, p2, r2, p2, p3, r2};
            break;
        default:
            points = std::vector<Vector3>{p1, r1, r2, p1, p2, r1, r1, p3, r2};
            break;
    }
    return true;
}

void RegisterGraphicAlgorithmTypes() {
    using G = PGraphicAlgorithm;
    // A Params list names the arguments of the Static just before it, in declaration order, so a
    // changed signature needs its list changed too.
    base::ClassBuilder<G>("PModule.PGraphicAlgorithm", base::TypeKind::Static)
        .Static("SameSide", &G::SameSide)
        .Params({"v1", "v2", "v3", "v4", "p"})
        .Static("PointInTetrahedron", &G::PointInTetrahedron)
        .Params({"v1", "v2", "v3", "v4", "p"})
        .Static("SignedVolume", &G::SignedVolume)
        .Params({"a", "b", "c", "d"})
        .Static("LineIntersectTri_Check", &G::LineIntersectTri_Check)
        .Params({"q1", "q2", "p1", "p2", "p3", "edge"})
        .Static("LineIntersectTri_Points", &G::LineIntersectTri_Points)
        .Params({"q1", "q2", "p1", "p2", "p3", "ret", "t", "u", "v", "n"})
        .Static("LineIntersectTri_Ray", &G::LineIntersectTri_Ray)
        .Params({"r", "p1", "p2", "p3", "ret", "t", "u", "v", "n"})
        .Static("CrossProduct_2D", &G::CrossProduct_2D)
        .Params({"c", "p", "q"})
        .Static("LineIntersect_2D", &G::LineIntersect_2D)
        .Params({"q1", "q2", "p1", "p2"})
        .Static("LineIntersectTri_2D", &G::LineIntersectTri_2D)
        .Params({"q1", "q2", "p1", "p2", "p3", "ret1", "ret2", "type"})
        .Static("LineIntersectTri_2D_Split", &G::LineIntersectTri_2D_Split)
        .Params({"q1", "q2", "p1", "p2", "p3", "points"});
}

}  // namespace PModule
