#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "scene/action/PAction.h"

namespace PModule {

// Position actions choose their space with `isWorld`: 0 local, 1 world, anything else the
// anchored 3D position of the node's UI rectangle (without one they end silently).

// Moves the node to a point over its duration.
class PMoveTo : public PActInterval {
public:
    engine::Vector3 endVector;
    std::int32_t isWorld = 0;

    PMoveTo(float t, engine::Vector3 e, PEaseType tp = PEaseType::Linear, std::int32_t i = 0, bool a = true);
    static std::shared_ptr<PMoveTo> Create(float time, engine::Vector3 endVector,
                                           PEaseType pEaseType = PEaseType::Linear, std::int32_t isWorld = 0,
                                           bool accurate = true);

    PActionPtr Clone() const override { return std::make_shared<PMoveTo>(*this); }
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;
    bool PlayStepped(engine::Node* target, PActionEnd&& endCallback, PTimeCarry&& tleft) override;
};

// Moves the node by an offset over its duration.
class PMoveBy : public PActInterval {
public:
    engine::Vector3 deltaVector;
    std::int32_t isWorld = 0;

    PMoveBy(float t, engine::Vector3 d, PEaseType p = PEaseType::Linear, std::int32_t i = 0, bool a = true);
    static std::shared_ptr<PMoveBy> Create(float time, engine::Vector3 deltaVector,
                                           PEaseType pEaseType = PEaseType::Linear, std::int32_t isWorld = 0,
                                           bool accurate = true);

    PActionPtr Clone() const override { return std::make_shared<PMoveBy>(*this); }
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;
    bool PlayStepped(engine::Node* target, PActionEnd&& endCallback, PTimeCarry&& tleft) override;
    PActionPtr Reverse(bool needClone = true) override;
};

// Puts the node at a point at once.
class PPlace : public PActInstant {
public:
    engine::Vector3 endPos;
    std::int32_t isWorld = 0;

    explicit PPlace(engine::Vector3 _endPos, std::int32_t _isWorld = 0);
    static std::shared_ptr<PPlace> Create(engine::Vector3 _endPos, std::int32_t _isWorld = 0);

    PActionPtr Clone() const override { return std::make_shared<PPlace>(*this); }

protected:
    void Act(engine::Node* target) override;
};

}  // namespace PModule
