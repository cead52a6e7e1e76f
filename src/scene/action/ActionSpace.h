#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Math.h"
#include "engine/object/Node.h"
#include "engine/ui/RectTransform.h"

namespace PModule {

// The position a position action reads and writes, by its `isWorld`: 0 the local position, 1
// the world position, anything else the anchored 3D position of the node's UI rectangle.
class ActionSpace {
public:
    ActionSpace(engine::Node* node, std::int32_t isWorld);

    // Looks the rectangle up once per run. False when the node is gone, or when the anchored
    // space is asked for on a node without a rectangle: the action then ends silently.
    bool Bind();
    // The node and its rectangle are still there.
    bool Live() const { return node_ && !node_->IsDestroyed() && (!rect_ || !rect_->IsDestroyed()); }
    engine::Vector3 Get() const {
        if (space_ == 0) return node_->GetLocalPosition();
        if (space_ == 1) return node_->GetPosition();
        return rect_->GetAnchoredPosition3D();
    }
    void Set(const engine::Vector3& p) {
        if (space_ == 0)
            node_->SetLocalPosition(p);
        else if (space_ == 1)
            node_->SetPosition(p);
        else
            rect_->SetAnchoredPosition3D(p);
    }

private:
    std::shared_ptr<engine::Node> node_;
    std::int32_t space_;
    std::shared_ptr<engine::RectTransform> rect_;
};

}  // namespace PModule
