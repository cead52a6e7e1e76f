#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "scene/action/PAction.h"

namespace PModule {

// A list of points held by reference: an action reads the caller's list, it does not copy it.
using PPointList = std::shared_ptr<std::vector<engine::Vector3>>;

// Curve actions: `isWorld` as for the moves. A Bézier list needs three points (two control
// points and the end) and a spline-to list one; with fewer the action ends silently at its
// first step (still registered until stopped).

// Along a cubic Bézier curve to absolute points.
class PBezierTo : public PActInterval {
public:
    PPointList posList;
    std::int32_t isWorld = 0;

    PBezierTo(float t, PPointList pos, PEaseType p = PEaseType::Linear, std::int32_t i = 0, bool a = true);
    static std::shared_ptr<PBezierTo> Create(float time, PPointList posList,
                                             PEaseType pEaseType = PEaseType::Linear,
                                             std::int32_t isWorld = 0, bool accurate = true);

    PActionPtr Clone() const override { return std::make_shared<PBezierTo>(*this); }
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;
};

// Along a cubic Bézier curve given as offsets from the start.
class PBezierBy : public PActInterval {
public:
    PPointList deltaList;
    std::int32_t isWorld = 0;

    PBezierBy(float t, PPointList d, PEaseType p = PEaseType::Linear, std::int32_t i = 0, bool a = true);
    static std::shared_ptr<PBezierBy> Create(float time, PPointList deltaList,
                                             PEaseType pEaseType = PEaseType::Linear,
                                             std::int32_t isWorld = 0, bool accurate = true);

    PActionPtr Clone() const override { return std::make_shared<PBezierBy>(*this); }
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;
    // The same curve, run back from its end.
    PActionPtr Reverse(bool needClone = true) override;
};

// Through a list of points, read anew at every step. Each gap between points takes 1/N of the
// progress and the last 1/N runs on past the last point and back to it.
class PCardinalSplineTo : public PActInterval {
public:
    PPointList posList;
    float tension = 0;
    std::int32_t isWorld = 0;

    PCardinalSplineTo(float t, PPointList pos, float te = 0, PEaseType p = PEaseType::Linear,
                      std::int32_t i = 0, bool a = true);
    static std::shared_ptr<PCardinalSplineTo> Create(float time, PPointList deltaList, float tension = 0,
                                                     PEaseType pEaseType = PEaseType::Linear,
                                                     std::int32_t isWorld = 0, bool accurate = true);

    PActionPtr Clone() const override { return std::make_shared<PCardinalSplineTo>(*this); }
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;
    // The same points in the other order, in a list of its own.
    PActionPtr Reverse(bool needClone = true) override;
};

// Through the start and then the start plus each offset, as taken at the first step.
class PCardinalSplineBy : public PActInterval {
public:
    PPointList posList;
    float tension = 0;
    std::int32_t isWorld = 0;

    PCardinalSplineBy(float t, PPointList pos, float te = 0, PEaseType p = PEaseType::Linear,
                      std::int32_t i = 0, bool a = true);
    static std::shared_ptr<PCardinalSplineBy> Create(float time, PPointList deltaList, float tension = 0,
                                                     PEaseType pEaseType = PEaseType::Linear,
                                                     std::int32_t isWorld = 0, bool accurate = true);

    PActionPtr Clone() const override { return std::make_shared<PCardinalSplineBy>(*this); }
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;
    PActionPtr Reverse(bool needClone = true) override;
};

}  // namespace PModule
