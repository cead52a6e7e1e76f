#pragma once

#include <stdexcept>
#include <vector>

#include "engine/math/Math.h"

namespace PModule {

// A sampler asked for more points than the helper limit allows.
class PActionUtilError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Curve arithmetic shared by the curve actions, and curve samplers for scripts. Lists that are
// too short give what is safe: the zero point, an empty list, or a copy of the points.
class PActionUtil {
public:
    using Points = std::vector<engine::Vector3>;

    // The point at `index` clamped into the list; the zero point for an empty list.
    static engine::Vector3 GetControlPointAtIndex(const Points& points, int index);
    // The cardinal spline from p1 (t = 0) to p2 (t = 1) with tangent factor (1 − tension) / 2.
    static engine::Vector3 CardinalSplineAt(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                            engine::Vector3 p3, float tension, float t);
    // The offsets that run the same path back: each point less the last, from the one before
    // the last down to the first, then the last negated.
    static Points ReverseVecList(const Points& oriList);
    // segments + 1 points of a spline through `points` (a copy of them when there are fewer
    // than two; at least one segment).
    static Points CardinalSpline(const Points& points, int segments = 4, float tension = 0.5f);
    static Points QuadBezier(engine::Vector3 origin, engine::Vector3 control, engine::Vector3 destination,
                             int segments);
    static Points CubicBezier(engine::Vector3 origin, engine::Vector3 control1, engine::Vector3 control2,
                              engine::Vector3 destination, int segments);
    // De Casteljau's evaluation; the list is overwritten by the intermediate points.
    static engine::Vector3 BezerAt(Points& points, float t);
};

}  // namespace PModule
