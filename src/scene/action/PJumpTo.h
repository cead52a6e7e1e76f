#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "scene/action/PAction.h"

namespace PModule {

// Jumps hop along `times` parabolas that bulge by `height` from the straight line, then land
// exactly on the end point one frame after the last step. They always overwrite the position
// from the captured start (no additive stepping). `isWorld` as for the moves.

class PJumpTo : public PActInterval {
public:
    engine::Vector3 pos;
    engine::Vector3 height;
    std::int32_t times = 0;
    std::int32_t isWorld = 0;

    PJumpTo(float t, engine::Vector3 pos, engine::Vector3 h, std::int32_t ts, PEaseType p = PEaseType::Linear,
            std::int32_t i = 0);
    static std::shared_ptr<PJumpTo> Create(float time, engine::Vector3 pos, engine::Vector3 height,
                                           std::int32_t times, PEaseType pEaseType = PEaseType::Linear,
                                           std::int32_t isWorld = 0);

    PActionPtr Clone() const override { return std::make_shared<PJumpTo>(*this); }
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;
};

class PJumpBy : public PActInterval {
public:
    engine::Vector3 delta;
    engine::Vector3 height;
    std::int32_t times = 0;
    std::int32_t isWorld = 0;

    PJumpBy(float t, engine::Vector3 dt, engine::Vector3 h, std::int32_t ts, PEaseType p = PEaseType::Linear,
            std::int32_t i = 0);
    static std::shared_ptr<PJumpBy> Create(float time, engine::Vector3 delta, engine::Vector3 height,
                                           std::int32_t times, PEaseType pEaseType = PEaseType::Linear,
                                           std::int32_t isWorld = 0);

    PActionPtr Clone() const override { return std::make_shared<PJumpBy>(*this); }
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;
    // Jumps back by the negated offset and logs "action.delta:" with it.
    PActionPtr Reverse(bool needClone = true) override;
};

}  // namespace PModule
