/*
 * Plays the record at `animIdx`, either by emitting its impulse source or by shaking a node with
 * noise. A shake is a per-frame callback of PCoroutineCtr whose id is kept in `shakeIds`; its end
 * callback puts the node back and drops the id. Stopping and destruction unschedule the ids that
 * are still listed.
 */
#include "scene/anim/kinds/PNodeAnimImpulse.h"

#include <algorithm>
#include <cmath>

#include "core/PCoroutineCtr.h"
#include "core/PSltCtr.h"
#include "engine/math/Noise.h"
#include "engine/object/Engine.h"

namespace PModule {

namespace {

bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void PNodeAnimImpulse::PlayAnim() {
    if (animIdx < 0) return;
    // An index past the last record is the stop command; a negative one does nothing.
    if (static_cast<std::size_t>(animIdx) >= configs.size()) {
        engine::Engine::Current().Service<engine::ImpulseManager>().ClearAll();
        StopImpulseWithoutCim();
        return;
    }
    const auto e = configs[static_cast<std::size_t>(animIdx)];
    if (!e) return;
    if (engine::ImpulseSource* src = e->source.Get()) {
        src->amplitudeGain = e->intensity;
        src->envelope.sustainTime = e->sustainTime;
        src->Emit();
        return;
    }
    ImpulsedByDir(e);
}

void PNodeAnimImpulse::ImpulsedByDir(const std::shared_ptr<PNodeAnimImpulseItem>& e) {
    if (!e) return;
    engine::Ref<engine::Node> node =
        e->target.IsLive() ? e->target : engine::Ref<engine::Node>::FromRaw(GetNode());
    // Written as !(x > 0) so that a NaN time is refused along with zero and negative ones.
    if (!node.IsLive() || !(e->sustainTime > 0)) return;
    const engine::Vector3 amp = e->direction * e->intensity;
    const float speed = e->speed, angle = e->angle;
    // Numbers that are not finite would leave the node nowhere: no shake.
    if (!Finite(amp) || !std::isfinite(speed) || !std::isfinite(angle)) return;
    auto crt = PSltCtr::Slt<PCoroutineCtr>(true);
    if (!crt) return;
    // The pose is taken once, and each step offsets from it instead of from the last frame, so the
    // noise does not add up to a drift.
    const engine::Vector3 p0 = node->GetLocalPosition();
    const bool roll = angle != 0;
    const engine::Quaternion q0 = node->GetLocalRotation();

    auto step = [node, p0, q0, amp, speed, angle, roll](float, std::uint32_t) {
        engine::Node* n = node.Get();
        if (!n) return;
        const auto t = static_cast<float>(engine::Engine::Current().GetTime().scaledSinceStart);
        const float x = speed * t;
        // The second argument gives each axis its own noise. Taking off 0.5 centres the shake:
        // with amp.x 10, a noise of 0.8 shifts x by 3 and one of 0.5 by nothing.
        const float n1 = engine::PerlinNoise(x, 1), n2 = engine::PerlinNoise(x, 2),
                    n3 = engine::PerlinNoise(x, 3);
        n->SetLocalPosition(p0 +
                            engine::Vector3(amp.x * (n1 - 0.5f), amp.y * (n2 - 0.5f), amp.z * (n3 - 0.5f)));
        if (roll) n->SetLocalRotation(q0 * engine::Quaternion::FromEuler({0, 0, (n1 - 0.5f) * angle}));
    };
    std::weak_ptr<PNodeAnimImpulse> weak = SharedAs<PNodeAnimImpulse>();
    // The weak pointer keeps a running shake from holding the component alive. The node is
    // restored even when the component is gone.
    auto end = [weak, node, p0, q0, roll](std::uint32_t id, std::uint32_t) {
        if (auto self = weak.lock())
            if (self->shakeIds) std::erase(*self->shakeIds, static_cast<std::int32_t>(id));
        if (engine::Node* n = node.Get()) {
            n->SetLocalPosition(p0);
            if (roll) n->SetLocalRotation(q0);
        }
    };
    const std::uint32_t id = crt->ScheduleUpdate(std::move(step), 1, 0, std::move(end), e->sustainTime);
    if (id == 0) return;
    if (!shakeIds) shakeIds = std::make_shared<std::vector<std::int32_t>>();
    shakeIds->push_back(static_cast<std::int32_t>(id));
}

void PNodeAnimImpulse::StopImpulseWithoutCim() {
    if (!shakeIds) return;
    // The list is moved out first: an end callback that runs inside UnscheduleUpdate then finds
    // `shakeIds` null and cannot erase from the vector being walked.
    const auto ids = std::move(shakeIds);
    shakeIds = nullptr;
    auto crt = PSltCtr::Slt<PCoroutineCtr>(false);
    if (!crt) return;
    for (std::int32_t id : *ids) crt->UnscheduleUpdate(static_cast<std::uint32_t>(id), 1);
}

void PNodeAnimImpulse::DestroyKind() {
    PNodeAnimBase<>::DestroyKind();
    StopImpulseWithoutCim();
}

}  // namespace PModule
