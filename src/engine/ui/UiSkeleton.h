#pragma once

#include "engine/anim/Skeleton.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A skeleton drawn as a UI element, with its animation state.
class UiSkeleton : public Graphic, public SkeletonColorTarget, public AnimatedSkeleton {
public:
    void SetRig(SkeletonRigPtr rig);
    const SkeletonRigPtr& GetRig() const { return rig_; }
    const SkeletonStatePtr& AnimationState() const override { return state_; }
    // The skeleton's own colour, over the graphic's.
    Color GetSkeletonColor() const override { return color_; }
    void SetSkeletonColor(Color c) override { color_ = c; }

    void Update() override;

private:
    SkeletonRigPtr rig_;
    SkeletonStatePtr state_;
    Color color_ = Color::white;
};

}  // namespace engine
