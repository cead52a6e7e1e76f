/*
 * Declares three ways to scale a node: toward an end, by a change, and at once. The two timed
 * kinds carry a duration, an ease and an accurate flag, and can be played as a routine through
 * Play or through PlayStepped. The instant kind supplies only Act.
 */
#pragma once

#include "engine/math/Math.h"
#include "scene/action/PAction.h"

namespace PModule {

// Scale actions work on the node's local scale; a single number stands for all three axes.

class PScaleTo : public PActInterval {
public:
    // An end, not a factor. The start is read from the node when a run begins, so one action can
    // begin from different scales.
    engine::Vector3 endVector;

    PScaleTo(float t, engine::Vector3 e, PEaseType p = PEaseType::Linear, bool a = true);
    PScaleTo(float t, float e, PEaseType p = PEaseType::Linear, bool a = true);
    static std::shared_ptr<PScaleTo> Create(float time, engine::Vector3 endVector,
                                            PEaseType pEaseType = PEaseType::Linear, bool accurate = true);
    static std::shared_ptr<PScaleTo> Create(float time, float endScale,
                                            PEaseType pEaseType = PEaseType::Linear, bool accurate = true);

    // Copies the whole object by value, so changing endVector on the clone leaves this action as
    // it was.
    PActionPtr Clone() const override { return std::make_shared<PScaleTo>(*this); }
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;
    bool PlayStepped(engine::Node* target, PActionEnd&& endCallback, PTimeCarry&& tleft) override;
};

// Adds to the scale: by 0.5 from 1 ends at 1.5.
class PScaleBy : public PActInterval {
public:
    // Added per axis, and may be negative: (0.5, 0, -0.5) on a scale of 1 ends at (1.5, 1, 0.5).
    engine::Vector3 deltaVector;

    PScaleBy(float t, engine::Vector3 d, PEaseType p = PEaseType::Linear, bool a = true);
    PScaleBy(float t, float d, PEaseType p = PEaseType::Linear, bool a = true);
    static std::shared_ptr<PScaleBy> Create(float time, engine::Vector3 deltaVector,
                                            PEaseType pEaseType = PEaseType::Linear, bool accurate = true);
    static std::shared_ptr<PScaleBy> Create(float time, float deltaFloat,
                                            PEaseType pEaseType = PEaseType::Linear, bool accurate = true);

    PActionPtr Clone() const override { return std::make_shared<PScaleBy>(*this); }
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;
    bool PlayStepped(engine::Node* target, PActionEnd&& endCallback, PTimeCarry&& tleft) override;
    // Turns the change around by negating deltaVector; the duration needs no change.
    PActionPtr Reverse(bool needClone = true) override;
};

// Sets the scale at once.
class PScale : public PActInstant {
public:
    engine::Vector3 scale;

    explicit PScale(engine::Vector3 s);
    // Explicit, so a bare number is never turned into a scale action by accident.
    explicit PScale(float s);
    static std::shared_ptr<PScale> Create(engine::Vector3 s);

    PActionPtr Clone() const override { return std::make_shared<PScale>(*this); }

protected:
    void Act(engine::Node* target) override;
};

}  // namespace PModule
