/*
 * Turns a node to given angles, by given angles, or sets them at once. Orientation hides the
 * choice between world and local rotation from the steppers that RunTimed drives. Capture and Step
 * receive the same accurate flag: when it is true they interpolate between two stored quaternions,
 * otherwise each step adds only the share of the turn gained since the previous one. Additive
 * steps start from the node's current rotation, so they combine with turns made by other code.
 */
#include "scene/action/PRotateTo.h"

#include "scene/action/TimedRun.h"

namespace PModule {

using engine::Quaternion;
using engine::Vector3;

namespace {

// The node's rotation in world or local space.
struct Orientation {
    std::shared_ptr<engine::Node> node;
    bool world = false;

    // Has to return true before the other methods are used, as they dereference the node without a
    // null check.
    bool Bind() const { return node && node->IsLive(); }
    bool Live() const { return node->IsLive(); }
    Quaternion Get() const { return world ? node->GetRotation() : node->GetLocalRotation(); }
    void Set(const Quaternion& q) const {
        if (world)
            node->SetRotation(q);
        else
            node->SetLocalRotation(q);
    }
    Vector3 Angles() const { return world ? node->GetEulerAngles() : node->GetLocalEulerAngles(); }
    void SetAngles(const Vector3& e) const {
        if (world)
            node->SetEulerAngles(e);
        else
            node->SetLocalEulerAngles(e);
    }
};

Orientation OrientationOf(engine::Node* target, bool world) {
    return {target ? target->SharedAs<engine::Node>() : nullptr, world};
}

struct RotateToStepper {
    Orientation o;
    Vector3 endVector;
    Quaternion start{}, end{};
    Vector3 change{};
    // The fraction already applied by additive steps; it starts at 0 and is unused when accurate.
    float last = 0;

    bool Bind() const { return o.Bind(); }
    bool Live() const { return o.Live(); }
    Quaternion Target() const { return Quaternion::FromEuler(PRotateTo::AdjustEuler(endVector)); }
    // Works the target out anew because `end` is filled only by an accurate Capture.
    void WriteEnd() const { o.Set(Target()); }
    void Capture(bool accurate) {
        if (accurate) {
            start = o.Get();
            end = Target();
        } else {
            // The difference is folded, not the end angle, so that each axis takes the short way:
            // from 10 to 350 degrees the raw change of 340 becomes −20.
            change = PRotateTo::AdjustEuler(endVector - o.Angles());
        }
    }
    void Step(const TimedClock& clock, bool accurate) {
        if (accurate) {
            o.Set(Quaternion::Lerp(start, end, clock.Fraction()));
        } else {
            const float f = clock.AdditiveFraction();
            // With a change of 40 degrees, going from fraction 0.1 to 0.25 adds 6 degrees. If
            // `last` were not updated afterwards, earlier shares would be added again.
            o.SetAngles(o.Angles() + change * (f - last));
            last = f;
        }
    }
    void Final() {}
};

struct RotateByStepper {
    Orientation o;
    Vector3 delta;
    Quaternion start{}, end{};
    float last = 0;

    bool Bind() const { return o.Bind(); }
    bool Live() const { return o.Live(); }
    // Multiplying on the right applies the turn in the node's own axes; the reverse order would
    // turn it about the axes of the surrounding space.
    void WriteEnd() const { o.Set(o.Get() * Quaternion::FromEuler(delta)); }
    void Capture(bool accurate) {
        // Additive steps read the current rotation each time, so they need no stored start.
        if (!accurate) return;
        start = o.Get();
        end = start * Quaternion::FromEuler(delta);
    }
    void Step(const TimedClock& clock, bool accurate) {
        if (accurate) {
            o.Set(Quaternion::Lerp(start, end, clock.Fraction()));
        } else {
            const float f = clock.AdditiveFraction();
            // Builds a small turn from the scaled angles: for a delta of 90 degrees, going from
            // 0.3 to 0.5 turns by 18. Scaling the angles and not a quaternion is what lets a delta
            // of 360 make a full turn.
            o.Set(o.Get() * Quaternion::FromEuler(delta * (f - last)));
            last = f;
        }
    }
    void Final() {}
};

}  // namespace

PRotateTo::PRotateTo(float t, Vector3 e, PEaseType p, bool i, bool a)
    : PActInterval(PActionType::RotateTo), endVector(e), isWorld(i) {
    time = t;
    pEaseType = p;
    accurate = a;
}

std::shared_ptr<PRotateTo> PRotateTo::Create(float time, Vector3 endVector, PEaseType pEaseType, bool isWorld,
                                             bool accurate) {
    return std::make_shared<PRotateTo>(time, endVector, pEaseType, isWorld, accurate);
}

// Shifting by 360 leaves the orientation the same. 190 becomes −170 and −200 becomes 160; exactly
// 180 or −180 stays, and 725 becomes 365 because there is just one fold.
Vector3 PRotateTo::AdjustEuler(Vector3 v) {
    for (int i = 0; i < 3; ++i) {
        if (v[i] > 180.0f)
            v[i] -= 360.0f;
        else if (v[i] < -180.0f)
            v[i] += 360.0f;
    }
    return v;
}

engine::Routine PRotateTo::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    return RunTimed(SelfAs<PRotateTo>(), RotateToStepper{OrientationOf(target, isWorld), endVector},
                    std::move(endCallback), CarryOr(std::move(tleft)));
}

PRotateBy::PRotateBy(float t, Vector3 d, PEaseType p, bool i, bool a)
    : PActInterval(PActionType::RotateBy), deltaVector(d), isWorld(i) {
    time = t;
    pEaseType = p;
    accurate = a;
}

std::shared_ptr<PRotateBy> PRotateBy::Create(float time, Vector3 deltaVector, PEaseType pEaseType,
                                             bool isWorld, bool accurate) {
    return std::make_shared<PRotateBy>(time, deltaVector, pEaseType, isWorld, accurate);
}

engine::Routine PRotateBy::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    return RunTimed(SelfAs<PRotateBy>(), RotateByStepper{OrientationOf(target, isWorld), deltaVector},
                    std::move(endCallback), CarryOr(std::move(tleft)));
}

PActionPtr PRotateBy::Reverse(bool needClone) {
    auto r = PAction::Reverse(needClone);
    auto& m = static_cast<PRotateBy&>(*r);
    // A turn by (0, 90, 0) becomes one by (0, −90, 0), still in the same space.
    m.deltaVector = -m.deltaVector;
    return r;
}

PRotate::PRotate(Vector3 e, bool i) : PActInstant(PActionType::Rotate), endEuler(e), isWorld(i) {}

std::shared_ptr<PRotate> PRotate::Create(Vector3 e, bool i) {
    return std::make_shared<PRotate>(e, i);
}

void PRotate::Act(engine::Node* target) {
    // Checked here because SetAngles is called without a Bind and would dereference an empty node.
    if (!target || !target->IsLive()) return;
    OrientationOf(target, isWorld).SetAngles(endEuler);
}

}  // namespace PModule
