#include "scene/action/ActionSpace.h"

namespace PModule {

ActionSpace::ActionSpace(engine::Node* node, std::int32_t isWorld)
    : node_(node ? node->SharedAs<engine::Node>() : nullptr), space_(isWorld) {}

bool ActionSpace::Bind() {
    if (!node_ || !node_->IsLive()) return false;
    if (space_ == 0 || space_ == 1) return true;
    rect_ = node_->GetComponent<engine::RectTransform>();
    return rect_ != nullptr;
}

bool ActionSpace::Live() const {
    return node_ && node_->IsLive() && (!rect_ || rect_->IsLive());
}

engine::Vector3 ActionSpace::Get() const {
    if (space_ == 0) return node_->GetLocalPosition();
    if (space_ == 1) return node_->GetPosition();
    return rect_->GetAnchoredPosition3D();
}

void ActionSpace::Set(const engine::Vector3& p) {
    if (space_ == 0)
        node_->SetLocalPosition(p);
    else if (space_ == 1)
        node_->SetPosition(p);
    else
        rect_->SetAnchoredPosition3D(p);
}

}  // namespace PModule
