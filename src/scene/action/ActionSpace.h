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
    bool Live() const;
    engine::Vector3 Get() const;
    void Set(const engine::Vector3& p);

private:
    std::shared_ptr<engine::Node> node_;
    std::int32_t space_;
    std::shared_ptr<engine::RectTransform> rect_;
};

}  // namespace PModule
