#pragma once

#include "engine/anim/Skeleton.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A skeleton drawn as a UI element, with its animation state.
class UiSkeleton : public Graphic, public AnimatedSkeleton {
public:
    void SetRig(SkeletonRigPtr rig);
    const SkeletonRigPtr& GetRig() const { return rig_; }
    const SkeletonStatePtr& AnimationState() const override { return state_; }

    void Update() override;

private:
    SkeletonRigPtr rig_;
    SkeletonStatePtr state_;
};

}  // namespace engine
