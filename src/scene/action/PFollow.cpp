/*
 * Moves a node toward another one frame after frame: Play starts the coroutine Run, which asks
 * Chase for the next position until a stop or the loss of either node ends it.
 */
#include "scene/action/PFollow.h"

#include <algorithm>

namespace PModule {

using engine::Vector3;

PFollow::PFollow(engine::Ref<engine::Node> t, float s, std::int32_t m)
    : PActInterval(PActionType::Follow), tar(std::move(t)), spd(s), tp(m) {}

std::shared_ptr<PFollow> PFollow::Create(engine::Ref<engine::Node> tar, float spd, std::int32_t tp) {
    return std::make_shared<PFollow>(std::move(tar), spd, tp);
}

engine::Routine PFollow::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    return Run(SelfAs<PFollow>(), target ? target->SharedAs<engine::Node>() : nullptr);
}

Vector3 PFollow::Chase(Vector3 p, Vector3 q, float dt) {
    switch (tp) {
        case 1:
            // At `spd` 5 and a frame of 0.02 s this moves at most 0.1 units.
            return Vector3::StepTowards(p, q, dt * spd);
        case 2:
            return Vector3::StepTowards(p, p + (q - p) * std::clamp(dt, 0.0f, 1.0f), spd);
        case 3:
            // The clamp stops a long frame from overshooting: `spd` 5 and 0.02 s close a tenth of
            // the gap, 0.2 s or more all of it.
            return p + (q - p) * std::clamp(spd * dt, 0.0f, 1.0f);
        default:
            return Vector3::SmoothFollow(p, q, velocity, dt * spd, engine::Scalar::Infinity, dt);
    }
}

engine::Routine PFollow::Run(std::shared_ptr<PFollow> self, std::shared_ptr<engine::Node> target) {
    // Chase's default branch relies on this range check to mean mode 4 only.
    if (!self->runningFlag || self->tp < 1 || self->tp > 4 || !target) co_return;
    for (;;) {
        if (!self->runningFlag || !self->tar.IsLive() || !target->IsLive()) co_return;
        // A paused chase still waits frame by frame, so a stop or a lost node ends it.
        if (!self->isPause)
            target->SetPosition(
                self->Chase(target->GetPosition(), self->tar->GetPosition(), ActionFrameTime()));
        co_await engine::NextFrame{};
    }
}

}  // namespace PModule
