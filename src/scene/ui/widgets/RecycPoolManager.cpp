/*
 * Hands out item nodes by template key and takes them back for reuse. Construction opens one free
 * stack per key and records each template's size. A request is served from the key's stack first
 * and by cloning the template otherwise; the caller then puts the node into the active ring at the
 * front or rear. Leaving the ring through one of the recycling calls parks the node and returns it
 * to the stack of the key it was made from.
 */
#include "scene/ui/widgets/RecycPoolManager.h"

#include <cmath>

#include "core/PDebug.h"
#include "engine/object/Engine.h"
#include "scene/ui/widgets/RecycErrors.h"

namespace PModule {

using engine::Vector2;

// isSingle is declared before the template list, so it reads the size before the vector is moved
// away.
RecycPoolManager::RecycPoolManager(std::vector<engine::Ref<engine::RectTransform>> templates,
                                   engine::Ref<engine::RectTransform> title,
                                   RecycScrollEnum::DirectionType dir)
    : isSingle(templates.size() == 1),
      direction(dir),
      originTransformList(std::move(templates)),
      titleTransform(std::move(title)) {
    InitFreePools();
    InitItemSizes();
}

// emplace leaves an existing entry alone and reports false, which is how a repeated key is
// noticed.
void RecycPoolManager::AddFreePool(const std::string& key) {
    if (!freePools.emplace(key, std::vector<RecycScrollItemPtr>{}).second)
        throw RecycArgumentError("RecycPoolManager: two item templates have the key '" + key + "'");
}

// With several templates the node names are the keys, so one named "Title" collides with the title
// template and throws. With a single template its node name plays no part.
void RecycPoolManager::InitFreePools() {
    if (titleTransform.Get()) AddFreePool(TitleKey);
    if (isSingle) {
        AddFreePool(SingleKey);
        return;
    }
    for (const auto& t : originTransformList)
        if (engine::RectTransform* r = t.Get()) AddFreePool(r->GetName());
}

namespace {

// A template size that is not a number would spread NaN through every position and the
// content's size: such a side counts as zero, and the template is named once.
Vector2 SizeOf(const engine::RectTransform& t) {
    Vector2 s = t.GetSizeDelta();
    if (std::isfinite(s.x) && std::isfinite(s.y)) return s;
    PDebug::LogError("RecycPoolManager: the item template '" + t.GetName() +
                     "' has a size that is not a number");
    // Only the bad side is replaced: a width that is NaN beside a height of 80 gives (0, 80).
    if (!std::isfinite(s.x)) s.x = 0;
    if (!std::isfinite(s.y)) s.y = 0;
    return s;
}

}  // namespace

void RecycPoolManager::InitItemSizes() {
    if (engine::RectTransform* t = titleTransform.Get()) itemSizes[TitleKey] = SizeOf(*t);
    if (isSingle) {
        if (engine::RectTransform* t = originTransformList.front().Get()) itemSizes[SingleKey] = SizeOf(*t);
        return;
    }
    for (const auto& t : originTransformList)
        if (engine::RectTransform* r = t.Get()) itemSizes[r->GetName()] = SizeOf(*r);
}

RecycScrollItemPtr RecycPoolManager::Make(engine::RectTransform* tmpl, const std::string& key) {
    if (!tmpl || !tmpl->GetNode()) return nullptr;
    auto node = engine::Engine::Current().Clone(tmpl->GetNode(), nullptr, false);
    if (!node) return nullptr;
    // A template kept inactive in the scene still gives items that show.
    node->SetActive(true);
    auto rect = node->GetComponent<engine::RectTransform>();
    if (!rect) rect = node->AddComponent<engine::RectTransform>();
    // The layouts give centres, so the pivot must be the middle of the item. The anchor is the top
    // middle or left middle, the same point the layouts use for the content, so both measure from
    // one origin.
    rect->SetPivot(Vector2(0.5f, 0.5f));
    const Vector2 anchor =
        direction == RecycScrollEnum::DirectionType::Vertical ? Vector2(0.5f, 1.0f) : Vector2(0.0f, 0.5f);
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    ++made_[key];
    return std::make_shared<RecycScrollItem>(engine::Ref<engine::Node>(node),
                                             engine::Ref<engine::RectTransform>(rect), key);
}

// An empty name means "Single" in a list with one template and yields nothing in a list with
// several. The node returned is in neither the free stack nor the active ring until the caller
// inserts it.
RecycScrollItemPtr RecycPoolManager::GetItem(const std::string& name) {
    std::string key = name;
    if (name.empty()) key = isSingle ? SingleKey : std::string();
    if (key.empty()) return nullptr;
    auto stack = freePools.find(key);
    if (stack == freePools.end()) return nullptr;
    while (!stack->second.empty()) {
        RecycScrollItemPtr item = std::move(stack->second.back());
        stack->second.pop_back();
        if (item && item->node.Get()) return item;  // a node the scripts destroyed is dropped
    }
    // The title is tested first because the single-template branch does not look at the key and
    // would clone the item template for it.
    if (key == TitleKey) return Make(titleTransform.Get(), TitleKey);
    if (isSingle) return Make(originTransformList.front().Get(), SingleKey);
    for (const auto& t : originTransformList)
        if (engine::RectTransform* r = t.Get(); r && r->GetName() == key) return Make(r, key);
    return nullptr;
}

// A record whose node is gone is not kept. Nothing here checks for repeats, so pushing an item
// twice would let two list entries share one node.
void RecycPoolManager::PushItemToRecovered(const RecycScrollItemPtr& item) {
    if (!item) return;
    engine::Node* n = item->node.Get();
    if (!n) return;
    n->SetPosition(engine::Vector3(kParked, kParked, 0));
    auto stack = freePools.find(item->itemType);
    if (stack != freePools.end()) stack->second.push_back(item);
}

// True means an entry left the ring, even if its node was already gone; RecycleAll relies on this
// to end.
bool RecycPoolManager::PopActivePoolFrontAndRecyc() {
    if (activePool.IsEmpty()) return false;
    PushItemToRecovered(activePool.PopFront());
    return true;
}

bool RecycPoolManager::PopActivePoolRearAndRecyc() {
    if (activePool.IsEmpty()) return false;
    PushItemToRecovered(activePool.PopRear());
    return true;
}

RecycScrollItemPtr RecycPoolManager::GetByIndex(int i) const {
    // A negative index cast to size_t would turn into a huge one, so it is answered first.
    return i < 0 ? nullptr : activePool.GetByIndex(static_cast<std::size_t>(i));
}

void RecycPoolManager::RecycleAll() {
    while (PopActivePoolFrontAndRecyc()) {
    }
}

// In a list with several templates an empty name still looks for "Single", and gets zero unless a
// template has that name.
Vector2 RecycPoolManager::GetItemInfo(const std::string& name) const {
    auto it = itemSizes.find(name.empty() ? SingleKey : name);
    return it == itemSizes.end() ? Vector2::zero : it->second;
}

// Searches the item templates only, not the title. Unlike GetItem, it takes "Single" in a list
// with several templates and gives the first.
engine::RectTransform* RecycPoolManager::CheckItem(const std::string& name) const {
    if (originTransformList.empty()) return nullptr;
    if (name.empty() || name == SingleKey) return originTransformList.front().Get();
    for (const auto& t : originTransformList)
        if (engine::RectTransform* r = t.Get(); r && r->GetName() == name) return r;
    return nullptr;
}

// Counts nodes ever made, so it does not fall when a destroyed node is dropped. Using find keeps a
// query from adding an entry.
int RecycPoolManager::MadeCount(const std::string& key) const {
    auto it = made_.find(key);
    return it == made_.end() ? 0 : it->second;
}

int RecycPoolManager::FreeCount(const std::string& key) const {
    auto it = freePools.find(key);
    return it == freePools.end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace PModule
