#pragma once

#include "engine/math/Math.h"
#include "scene/action/PAction.h"

namespace PModule {

// Rotation actions take Euler angles in degrees and work on the world rotation when `isWorld`
// is true, the local one otherwise.

// Turns the node to angles over its duration: the shorter way between the two orientations
// when accurate, each axis the short way when additive.
class PRotateTo : public PActInterval {
public:
    engine::Vector3 endVector;
    bool isWorld = false;

    PRotateTo(float t, engine::Vector3 e, PEaseType p = PEaseType::Linear, bool i = false, bool a = true);
    static std::shared_ptr<PRotateTo> Create(float time, engine::Vector3 endVector,
                                             PEaseType pEaseType = PEaseType::Linear, bool isWorld = false,
                                             bool accurate = true);
    // Folds each angle once: above 180 by −360, below −180 by +360.
    static engine::Vector3 AdjustEuler(engine::Vector3 v);

    PActionPtr Clone() const override { return std::make_shared<PRotateTo>(*this); }
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;
};

// Turns the node by angles, applied in its own axes. Accurate stepping interpolates between
// the two orientations (a full turn does nothing); additive stepping turns through the angle.
class PRotateBy : public PActInterval {
public:
    engine::Vector3 deltaVector;
    bool isWorld = false;

    PRotateBy(float t, engine::Vector3 d, PEaseType p = PEaseType::Linear, bool i = false, bool a = true);
    static std::shared_ptr<PRotateBy> Create(float time, engine::Vector3 deltaVector,
                                             PEaseType pEaseType = PEaseType::Linear, bool isWorld = false,
                                             bool accurate = true);

    PActionPtr Clone() const override { return std::make_shared<PRotateBy>(*this); }
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;
    PActionPtr Reverse(bool needClone = true) override;
};

// Sets the node's angles at once.
class PRotate : public PActInstant {
public:
    engine::Vector3 endEuler;
    bool isWorld = false;

    explicit PRotate(engine::Vector3 e, bool i = false);
    static std::shared_ptr<PRotate> Create(engine::Vector3 e, bool i = false);

    PActionPtr Clone() const override { return std::make_shared<PRotate>(*this); }

protected:
    void Act(engine::Node* target) override;
};

}  // namespace PModule
