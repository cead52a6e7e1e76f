#pragma once

#include <string>

#include "engine/object/Node.h"

namespace PModule {

// Small nodes built at run time without a template. Only the image is here so far.
class PUICtr {
public:
    // A new node under `parent` (at its origin) showing the sprite `fileName`, loaded at once
    // from the resource manager's `resType` store, sized to the sprite at 100 pixels per unit
    // and not a ray-cast target; none, and no node, when the sprite does not load.
    static engine::Ref<engine::Node> CreateImage(const std::string& fileName, engine::Node* parent = nullptr,
                                                 int resType = 1);
};

void RegisterUICtrTypes();

}  // namespace PModule
