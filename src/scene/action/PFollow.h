#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "scene/action/PAction.h"

namespace PModule {

// Keeps the node chasing another node in world space until it is stopped or the other node is
// gone; it never calls back. Modes: 1 moves at `spd` per second, 2 moves toward the point a
// frame-time fraction of the way at most `spd` per frame, 3 closes `spd` × frame time of the
// distance, 4 smooths toward it like a critically damped spring (smoothing time frame time ×
// `spd`). Any other mode ends at once.
class PFollow : public PActInterval {
public:
    engine::Ref<engine::Node> tar;
    float spd = 0;
    std::int32_t tp = 1;
    // Kept between frames by mode 4.
    engine::Vector3 velocity;

    PFollow(engine::Ref<engine::Node> tar, float spd, std::int32_t tp);
    static std::shared_ptr<PFollow> Create(engine::Ref<engine::Node> tar, float spd, std::int32_t tp = 1);

    PActionPtr Clone() const override { return std::make_shared<PFollow>(*this); }
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;

private:
    static engine::Routine Run(std::shared_ptr<PFollow> self, std::shared_ptr<engine::Node> target);
    engine::Vector3 Chase(engine::Vector3 p, engine::Vector3 q, float frameTime);
};

}  // namespace PModule
