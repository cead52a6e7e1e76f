/*
 * Moves a node tree between two layers as the map's detail level changes. Awake joins the shared
 * listener list and OnDestroy leaves it; in between, changes and enabling both go through
 * OnLodChange.
 */
#include "scene/ui/PLodFilter.h"

#include <algorithm>
#include <functional>

#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"
#include "scene/map/MapCamera.h"

namespace PModule {

void PLodFilter::Awake() {
    currentLayer = -1;
    // The listener holds a reference instead of this, and does nothing once the filter is gone.
    auto self = engine::Ref<PLodFilter>::FromRaw(this);
    listener_ = base::ToValue(std::function<void(int)>([self](int mask) {
                    if (PLodFilter* f = self.Get()) f->OnLodChange(mask);
                })).AsFunction();
    onLodChange().push_back(listener_);
}

void PLodFilter::OnEnable() {
    OnLodChange(MapCamera::currentLodLevel);
}

void PLodFilter::OnDestroy() {
    auto& all = onLodChange();
    // Finds the entry by the function stored in Awake, so listener_ must stay unchanged until
    // here.
    all.erase(std::remove(all.begin(), all.end(), listener_), all.end());
    listener_ = nullptr;
}

void PLodFilter::OnLodChange(int mask) {
    // With lodLayer 5 (LOD1 and LOD3), mask 4 gives layer 12 and mask 2 gives 13.
    const int target = (mask & static_cast<int>(lodLayer)) != 0 ? LayerShown : LayerHidden;
    // The starting -1 equals neither layer, so the first call always applies.
    if (target == currentLayer) return;
    currentLayer = target;
    SetLayerRecursive(GetNode(), target, true);
}

void PLodFilter::SetLayerRecursive(engine::Node* node, int layer, bool isRoot) {
    if (!node) return;
    // The root is exempt, as it carries this very filter.
    if (!isRoot && node->GetComponent<PLodFilter>()) return;
    node->SetLayer(layer);
    for (std::size_t i = 0; i < node->GetChildCount(); ++i)
        SetLayerRecursive(node->GetChild(i), layer, false);
}

}  // namespace PModule
