#pragma once

#include <cstdint>
#include <vector>

#include "base/Value.h"
#include "engine/object/Component.h"

namespace engine {
class Node;
}

namespace PModule {

// Detail levels of the map, one bit each: level n is bit n - 1.
enum class LodLayer : std::int32_t {
    NONE = 0,
    LOD1 = 1,
    LOD2 = 2,
    LOD3 = 4,
    LOD4 = 8,
    LOD5 = 16,
    LOD6 = 32,
    LOD7 = 64,
    LOD8 = 128,
    LOD9 = 256,
    LOD10 = 512,
};

// Shows its node tree at the detail levels of `lodLayer` and hides it at the others, by moving
// the tree between a layer the map camera draws and one it does not. A nested filter keeps its
// own subtree. A disabled filter still follows the changes; enabling it applies the map
// camera's current level.
class PLodFilter : public engine::Component {
public:
    static constexpr std::int32_t LayerShown = 12;
    static constexpr std::int32_t LayerHidden = 13;

    // Listeners of the map's detail-level changes, called with the new level's bit.
    static std::vector<base::FunctionPtr>& onLodChange() {
        static std::vector<base::FunctionPtr> listeners;
        return listeners;
    }

    LodLayer lodLayer = LodLayer::NONE;
    int currentLayer = -1;

    void OnLodChange(int mask);
    void SetLayerRecursive(engine::Node* node, int layer, bool isRoot);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    base::FunctionPtr listener_;
};

}  // namespace PModule
