/*
 * Holds shared ownership of the node, and looks up the UI rectangle just for the anchored space,
 * where a missing one fails Bind.
 */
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

}  // namespace PModule
