/*
 * Moves a node along a curve for four actions, whose Play methods each hand RunTimed the action
 * and a stepper that works out positions. BezierStepper turns absolute points and offsets alike
 * into offsets from the start, so one formula serves both; SplineStepper turns both into a path of
 * absolute points. Bind must succeed first, since it fills the fields the other methods read, and
 * Capture must precede an additive Step, since it sets the `last` that is subtracted there. An
 * accurate step writes the curve's position outright, while an additive one adds only the change
 * since the step before.
 */
#include "scene/action/PBezierTo.h"

#include <algorithm>
#include <cmath>

#include "scene/action/ActionSpace.h"
#include "scene/action/PActionUtil.h"
#include "scene/action/TimedRun.h"

namespace PModule {

using engine::Vector3;

namespace {

// Gives a new empty list for null, so an action built without points still has a list that Reverse
// can dereference.
PPointList ListOr(PPointList l) {
    return l ? std::move(l) : std::make_shared<std::vector<Vector3>>();
}

// Bind copies the three points out of the list, so later edits of the caller's list do not alter a
// bound run.
struct BezierStepper {
    ActionSpace space;
    PPointList list;
    bool by;
    // `c1`, `c2` and `d` are offsets from `start`, while `endPoint` is absolute. `last` is the
    // offset that additive steps have applied so far.
    Vector3 start{}, c1{}, c2{}, d{}, endPoint{}, last{};
    bool accurate = true;

    bool Bind() {
        if (!space.Bind() || !list || list->size() < 3) return false;
        start = space.Get();
        const auto& l = *list;
        if (by) {
            c1 = l[0], c2 = l[1], d = l[2];
            endPoint = start + d;
        } else {
            // On one axis, a start of 2 with the points 3, 7, 10 gives the offsets 1, 5, 8, and
            // from here on the run equals a By run with those offsets.
            c1 = l[0] - start, c2 = l[1] - start, d = l[2] - start;
            endPoint = l[2];
        }
        return true;
    }
    bool Live() const { return space.Live(); }
    // The curve from the origin through the control points to d.
    Vector3 Offset(float e) const {
        const float u = 1.0f - e;
        // The Bernstein sum without its u³ term, whose point is the zero offset. With c1 = 0, c2 =
        // 8, d = 8 on one axis, e = 0.5 gives 0.375 · 8 + 0.125 · 8 = 4.
        return c1 * (3.0f * e * u * u) + c2 * (3.0f * e * e * u) + d * (e * e * e);
    }
    void WriteEnd() { space.Set(endPoint); }
    void Capture(bool acc) {
        accurate = acc;
        last = Vector3::zero;
    }
    void Step(const TimedClock& clock, bool acc) {
        if (acc) {
            space.Set(start + Offset(clock.Eased()));
        } else if (clock.Passed()) {
            // Measured from `d` itself and not from an eased value, so the additions sum to `d` up
            // to rounding: with d = 8 and 5 already applied, this adds 3.
            space.Set(space.Get() + (d - last));
            last = d;
        } else {
            const Vector3 o = Offset(clock.Eased());
            // The position is read afresh and only the difference is added, so a shift made by
            // something else between two steps is kept.
            space.Set(space.Get() + (o - last));
            last = o;
        }
    }
    void Final() {
        // The accurate branch of Step has no case for a passed clock, so the exact end is written
        // here. Additive runs are left alone, because an absolute write would wipe out what other
        // movements added.
        if (accurate && Live()) space.Set(endPoint);
    }
};

struct SplineStepper {
    ActionSpace space;
    PPointList list;
    float tension;
    bool by;
    PPointList path{};
    std::size_t count = 0;
    float width = 1;
    Vector3 last{};

    bool Bind() {
        if (!space.Bind()) return false;
        if (by) {
            const Vector3 from = space.Get();
            // A list of its own, with every offset taken from the same start and not from the
            // point before: a start of 5 with offsets 1 and 3 gives 5, 6, 8.
            path = std::make_shared<std::vector<Vector3>>();
            path->push_back(from);
            if (list)
                for (const Vector3& offset : *list) path->push_back(from + offset);
        } else {
            if (!list || list->empty()) return false;
            // Shared with the caller, so a moved point shows at the next step, but `count` and
            // `width` keep the values computed below.
            path = list;
        }
        count = path->size();
        width = 1.0f / static_cast<float>(count);
        return true;
    }
    // The caller's list may be emptied while the action runs.
    bool Live() const { return space.Live() && !path->empty(); }
    void WriteEnd() {
        if (!path->empty()) space.Set(path->back());
    }
    void Capture(bool accurate) {
        // The path holds absolute points, so the first additive step must subtract the node's
        // position, not zero as in BezierStepper.
        if (!accurate) last = space.Get();
    }
    Vector3 PointAt(const TimedClock& clock) const {
        int index;
        float local;
        if (clock.Passed()) {
            // At local = 1 the spline yields point index + 1, which is clamped to the last one:
            // four points give index 3, and point 4 becomes point 3.
            index = static_cast<int>(count) - 1;
            local = 1.0f;
        } else {
            const float e = clock.Eased();
            // Truncated toward zero; bounded so that a wild ease cannot overflow the index.
            float q = e / width;
            // NaN would come through the clamp below, and its conversion to int is undefined.
            if (!std::isfinite(q)) q = 0;
            index = static_cast<int>(std::clamp(q, -1e6f, 1e6f));
            // With four points `width` is 0.25, so e = 0.6 gives index 2 and local = (0.6 − 0.5) /
            // 0.25 = 0.4, between points 2 and 3. A slightly negative e keeps index 0 with a
            // negative local, which extends the first piece backwards.
            local = (e - width * static_cast<float>(index)) / width;
        }
        const auto& p = *path;
        return PActionUtil::CardinalSplineAt(
            PActionUtil::GetControlPointAtIndex(p, index - 1), PActionUtil::GetControlPointAtIndex(p, index),
            PActionUtil::GetControlPointAtIndex(p, index + 1),
            PActionUtil::GetControlPointAtIndex(p, index + 2), tension, local);
    }
    void Step(const TimedClock& clock, bool accurate) {
        const Vector3 point = PointAt(clock);
        if (accurate) {
            space.Set(point);
        } else {
            space.Set(space.Get() + (point - last));
            last = point;
        }
    }
    // PointAt already lands on the last point once the clock has passed, so no closing write is
    // made.
    void Final() {}
};

}  // namespace

PBezierTo::PBezierTo(float t, PPointList pos, PEaseType p, std::int32_t i, bool a)
    : PActInterval(PActionType::BezierTo), posList(ListOr(std::move(pos))), isWorld(i) {
    time = t;
    pEaseType = p;
    accurate = a;
}

std::shared_ptr<PBezierTo> PBezierTo::Create(float time, PPointList posList, PEaseType pEaseType,
                                             std::int32_t isWorld, bool accurate) {
    return std::make_shared<PBezierTo>(time, std::move(posList), pEaseType, isWorld, accurate);
}

engine::Routine PBezierTo::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    return RunTimed(SelfAs<PBezierTo>(), BezierStepper{ActionSpace(target, isWorld), posList, false},
                    std::move(endCallback), CarryOr(std::move(tleft)));
}

PBezierBy::PBezierBy(float t, PPointList d, PEaseType p, std::int32_t i, bool a)
    : PActInterval(PActionType::BezierBy), deltaList(ListOr(std::move(d))), isWorld(i) {
    time = t;
    pEaseType = p;
    accurate = a;
}

std::shared_ptr<PBezierBy> PBezierBy::Create(float time, PPointList deltaList, PEaseType pEaseType,
                                             std::int32_t isWorld, bool accurate) {
    return std::make_shared<PBezierBy>(time, std::move(deltaList), pEaseType, isWorld, accurate);
}

engine::Routine PBezierBy::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    return RunTimed(SelfAs<PBezierBy>(), BezierStepper{ActionSpace(target, isWorld), deltaList, true},
                    std::move(endCallback), CarryOr(std::move(tleft)));
}

PActionPtr PBezierBy::Reverse(bool needClone) {
    auto r = PAction::Reverse(needClone);
    auto& m = static_cast<PBezierBy&>(*r);
    // Assigned as a new list, because a clone shares its list with the original. On one axis the
    // offsets 1, 3, 4 become −1, −3, −4.
    m.deltaList = std::make_shared<std::vector<Vector3>>(PActionUtil::ReverseVecList(*m.deltaList));
    return r;
}

PCardinalSplineTo::PCardinalSplineTo(float t, PPointList pos, float te, PEaseType p, std::int32_t i, bool a)
    : PActInterval(PActionType::CardinalSplineTo), posList(ListOr(std::move(pos))), tension(te), isWorld(i) {
    time = t;
    pEaseType = p;
    accurate = a;
}

std::shared_ptr<PCardinalSplineTo> PCardinalSplineTo::Create(float time, PPointList deltaList, float tension,
                                                             PEaseType pEaseType, std::int32_t isWorld,
                                                             bool accurate) {
    return std::make_shared<PCardinalSplineTo>(time, std::move(deltaList), tension, pEaseType, isWorld,
                                               accurate);
}

engine::Routine PCardinalSplineTo::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    return RunTimed(SelfAs<PCardinalSplineTo>(),
                    SplineStepper{ActionSpace(target, isWorld), posList, tension, false},
                    std::move(endCallback), CarryOr(std::move(tleft)));
}

PActionPtr PCardinalSplineTo::Reverse(bool needClone) {
    auto r = PAction::Reverse(needClone);
    auto& m = static_cast<PCardinalSplineTo&>(*r);
    m.posList = std::make_shared<std::vector<Vector3>>(m.posList->rbegin(), m.posList->rend());
    return r;
}

PCardinalSplineBy::PCardinalSplineBy(float t, PPointList pos, float te, PEaseType p, std::int32_t i, bool a)
    : PActInterval(PActionType::CardinalSplineBy), posList(ListOr(std::move(pos))), tension(te), isWorld(i) {
    time = t;
    pEaseType = p;
    accurate = a;
}

std::shared_ptr<PCardinalSplineBy> PCardinalSplineBy::Create(float time, PPointList deltaList, float tension,
                                                             PEaseType pEaseType, std::int32_t isWorld,
                                                             bool accurate) {
    return std::make_shared<PCardinalSplineBy>(time, std::move(deltaList), tension, pEaseType, isWorld,
                                               accurate);
}

engine::Routine PCardinalSplineBy::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    return RunTimed(SelfAs<PCardinalSplineBy>(),
                    SplineStepper{ActionSpace(target, isWorld), posList, tension, true},
                    std::move(endCallback), CarryOr(std::move(tleft)));
}

PActionPtr PCardinalSplineBy::Reverse(bool needClone) {
    auto r = PAction::Reverse(needClone);
    auto& m = static_cast<PCardinalSplineBy&>(*r);
    // The offsets 1 and 3 pass through 0, 1, 3; reversed they are −2 and −3, which from 3 pass
    // through 3, 1, 0.
    m.posList = std::make_shared<std::vector<Vector3>>(PActionUtil::ReverseVecList(*m.posList));
    return r;
}

}  // namespace PModule
