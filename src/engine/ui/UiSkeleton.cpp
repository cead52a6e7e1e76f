#include "engine/ui/UiSkeleton.h"

#include "engine/object/Engine.h"

namespace engine {

void UiSkeleton::SetRig(SkeletonRigPtr rig) {
    rig_ = std::move(rig);
    state_ = rig_ ? std::make_shared<SkeletonState>(rig_) : nullptr;
}

void UiSkeleton::Update() {
    if (auto s = state_) s->Update(Engine::Current().GetTime().frameDelta);
}

}  // namespace engine
