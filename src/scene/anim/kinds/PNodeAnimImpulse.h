#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/CameraImpulse.h"
#include "scene/anim/kinds/PNodeAnimBase.h"

namespace PModule {

// One animation index: an impulse of a camera impulse source, or, without a source, a node
// shaken with noise for `sustainTime` seconds.
class PNodeAnimImpulseItem : public PNodeAnimItem2 {
public:
    engine::Ref<engine::ImpulseSource> source;
    float intensity = 0;
    float sustainTime = 0;
    engine::Ref<engine::Node> target;  // none: the kind's own node
    float speed = 5;
    engine::Vector3 direction{0, 0, 0};
    float angle = 0;  // degrees of roll; 0 shakes the position only
};

// Shakes the camera through impulse sources, or a node itself on the game-wide per-frame
// callbacks, putting the node back where the shake found it.
class PNodeAnimImpulse : public PNodeAnimBase<> {
public:
    std::vector<std::shared_ptr<PNodeAnimImpulseItem>> configs;
    // Ids of the running node shakes; none until the first shake.
    std::shared_ptr<std::vector<std::int32_t>> shakeIds;

    void PlayAnim() override;
    void ImpulsedByDir(const std::shared_ptr<PNodeAnimImpulseItem>& e);
    // Ends every node shake of this kind (camera impulses are left alone).
    void StopImpulseWithoutCim();

protected:
    void DestroyKind() override;
};

}  // namespace PModule
