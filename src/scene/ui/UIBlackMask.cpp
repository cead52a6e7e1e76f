/*
 * Enabling a mask adds an item for it to one list shared by the whole class, and disabling it
 * takes that item out; both then let RefreshImages decide which image shows. The list is sorted by
 * the path of sibling indexes from the root to each mask's node, so the paths are read afresh
 * before the sort. Registration with the script side is separate and runs once.
 */
#include "scene/ui/UIBlackMask.h"

#include <algorithm>

#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"

namespace PModule {

std::vector<std::shared_ptr<UIBlackMaskItem>>& UIBlackMask::activeMasks() {
    static std::vector<std::shared_ptr<UIBlackMaskItem>> list;
    return list;
}

// The walk goes from the node up to the root, so the indexes come out deepest first and have to be
// reversed; a null node gives an empty path.
std::vector<int> UIBlackMask::OrderPath(const engine::Node* node) {
    std::vector<int> path;
    for (const engine::Node* n = node; n; n = n->GetParent()) path.push_back(n->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

std::string UIBlackMask::OrderKey(const std::vector<int>& path) {
    std::string key;
    for (int index : path) {
        // Index 7 becomes 07 but 123 stays as it is, so the path 0, 7, 123 gives 0007123.
        std::string digits = std::to_string(index);
        if (digits.size() < static_cast<std::size_t>(kKeyWidth))
            digits.insert(0, kKeyWidth - digits.size(), '0');
        key += digits;
    }
    return key;
}

void UIBlackMask::Rekey(UIBlackMaskItem& item) {
    // An item without a mask or node keeps its last known path.
    if (auto* m = item.mask.Raw(); m && m->GetNode()) item.order = OrderPath(m->GetNode());
    item.oid = OrderKey(item.order);
}

void UIBlackMask::RefreshImages() {
    auto& list = activeMasks();
    if (list.empty()) return;
    // A mask whose node carries no image has nothing to show: the last one that has one shows.
    engine::Image* top = nullptr;
    for (const auto& item : list) {
        engine::Image* image = item->mask.IsLive() ? item->mask->maskImage.Get() : nullptr;
        if (!image) continue;
        image->SetEnabled(false);
        top = image;
    }
    if (top) top->SetEnabled(true);
}

void UIBlackMask::OnEnable() {
    if (!maskImage.Raw())
        if (auto image = GetComponent<engine::Image>()) maskImage = image;
    auto& list = activeMasks();
    const bool listed =
        std::any_of(list.begin(), list.end(), [this](const auto& item) { return item->mask.Raw() == this; });
    if (!listed) {
        auto item = std::make_shared<UIBlackMaskItem>();
        item->mask = engine::Ref<UIBlackMask>(SharedAs<UIBlackMask>());
        for (auto& other : list) Rekey(*other);  // sibling indexes may have changed since
        Rekey(*item);
        list.push_back(std::move(item));
        // A path sorts before any longer path that begins with it, so a parent comes before its
        // children; equal paths keep the order they were added in.
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a->order < b->order; });
    }
    RefreshImages();
}

void UIBlackMask::OnDisable() {
    auto& list = activeMasks();
    auto it =
        std::find_if(list.begin(), list.end(), [this](const auto& item) { return item->mask.Raw() == this; });
    if (it == list.end()) return;
    it = list.erase(it);
    for (; it != list.end(); ++it) Rekey(**it);
    RefreshImages();
}

void UIBlackMask::RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    base::ClassBuilder<UIBlackMaskItem>("PModule.UIBlackMaskItem", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("mask", &UIBlackMaskItem::mask)
        .Field("oid", &UIBlackMaskItem::oid);
    // The activeMasks lambda returns by value, so a script gets a copy of the list whose items are
    // still the shared ones.
    engine::ComponentClass<UIBlackMask>("PModule.UIBlackMask")
        .Base<engine::Component>()
        .Field("maskImage", &UIBlackMask::maskImage)
        .Static("activeMasks", [] { return activeMasks(); })
        .Static("RefreshImages", &UIBlackMask::RefreshImages);
}

}  // namespace PModule
