/*
 * Places items in a row by chaining each centre to the one before it, and keeps the content's
 * width in step. The constructor does this for the whole list; an insert or removal then shifts
 * the later centres by one item's width and gap instead of laying out again. Positions and sizes
 * run parallel to the item list, so each list change must be reported once, in order. The returned
 * offset lets the caller keep the visible items where they were.
 */
#include "scene/ui/widgets/RecycHorizontalLayout.h"

#include "core/PDebug.h"
#include "scene/ui/widgets/RecycErrors.h"

namespace PModule {

using engine::Vector2;
using HA = RecycScrollEnum::HorizontalChildAlignment;

RecycHorizontalLayout::RecycHorizontalLayout(const LayoutInfo& info, engine::Ref<engine::RectTransform> c,
                                             std::shared_ptr<RecycItemList> data,
                                             std::shared_ptr<RecycPoolManager> pools, bool,
                                             std::vector<DynamicInfo>)
    : RecycLayoutBase(info, std::move(c), std::move(data), std::move(pools)),
      hAlignment(info.horizontalChildAlignment) {
    if (engine::RectTransform* rt = content.Get()) {
        // The height is read before the anchors move, and must be in contentSize before the loop,
        // since CrossY measures from it.
        rt->SetSizeDelta(Vector2(0, rt->GetRect().height));
        rt->SetPivot(Vector2(0.0f, 0.5f));
        rt->SetAnchorMax(Vector2(0.0f, 0.5f));
        rt->SetAnchorMin(Vector2(0.0f, 0.5f));
        contentSize = rt->GetSizeDelta();
    }
    const RecycItemList& items = *sourceData;
    positions.reserve(items.size());
    sizes.reserve(items.size());
    float total = 0;
    const float left = static_cast<float>(padding.left);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& key = KeyOf(items[i]);
        const Vector2 size = poolManager ? poolManager->GetItemInfo(key) : Vector2::zero;
        // Every item counts one gap, and the surplus one comes off at the end. Three items of 100
        // with gaps of 10 and 20 of padding at each side give 330 + 40 - 10 = 360, with centres at
        // 70, 180 and 290.
        total += size.x + spacing;
        sizes.push_back(size);
        const float y = CrossY(key, size.y);
        if (i == 0)
            positions.emplace_back(size.x / 2 + left, y);
        else
            positions.emplace_back(positions[i - 1].x + (size.x + lastSize.x) / 2 + spacing, y);
        lastSize = size;
    }
    SetWidth(total + static_cast<float>(padding.left + padding.right) - spacing);
}

// Centre y relative to the content's centre line, y up. With height 200, an item of 100 and
// padding of 10, top gives 40 and bottom -40. A title stays on the centre line under any
// alignment.
float RecycHorizontalLayout::CrossY(const std::string& key, float h) const {
    if (key == TitleKey) return 0;
    const float height = contentSize.y;
    switch (hAlignment) {
        case HA::HorizontalTop:
            return (height - h) / 2 - static_cast<float>(padding.top);
        case HA::HorizontalMiddle:
            // The whole difference of the paddings, as the lists were laid out with it.
            return static_cast<float>(padding.bottom - padding.top);
        case HA::HorizontalBottom:
            return (h - height) / 2 + static_cast<float>(padding.bottom);
    }
    throw RecycArgumentError("RecycHorizontalLayout: HorizontalChildAlignment out of range");
}

void RecycHorizontalLayout::SetWidth(float width) {
    SetContentSize(Vector2(width, contentSize.y));
}

Vector2 RecycHorizontalLayout::GetLocalPos(int index) {
    if (index < 0 || index >= static_cast<int>(positions.size())) {
        // Zero is also a real point, the content's left middle, so the log is what tells a bad
        // index from a position.
        PDebug::LogError("PosRecord Index Error");
        return Vector2::zero;
    }
    return positions[static_cast<std::size_t>(index)];
}

// An index equal to the count appends. With items of 100, gap 10 and centres 70 and 180, inserting
// a width of 60 at index 1 moves 180 to 250 and puts the new centre at 70 + 80 + 10 = 160.
Vector2 RecycHorizontalLayout::AddContentSize(const RecycItem& table, int index, RecycItemList&) {
    if (index < 0 || index > static_cast<int>(positions.size()))
        throw RecycArgumentError("RecycHorizontalLayout.AddContentSize: index out of range");
    const auto i = static_cast<std::size_t>(index);
    const std::string& key = KeyOf(table);
    const Vector2 size = poolManager ? poolManager->GetItemInfo(key) : Vector2::zero;
    const float d = size.x + spacing;
    // Shifted before the insertion, while index i still means the first item to the right of the
    // new one.
    for (std::size_t j = i; j < positions.size(); ++j) positions[j].x += d;
    sizes.insert(sizes.begin() + index, size);
    const float y = CrossY(key, size.y);
    const Vector2 pos = i == 0 ? Vector2(size.x / 2 + static_cast<float>(padding.left), y)
                               : Vector2(positions[i - 1].x + (size.x + sizes[i - 1].x) / 2 + spacing, y);
    positions.insert(positions.begin() + index, pos);
    engine::RectTransform* rt = content.Get();
    SetWidth((rt ? rt->GetSizeDelta().x : contentSize.x) + d);
    // Negative because the caller adds it: the content moves left by as much as the later items
    // moved right.
    return Vector2(-d, 0);
}

Vector2 RecycHorizontalLayout::ReduceContentSize(int index, RecycItemList&) {
    if (index < 0 || index >= static_cast<int>(sizes.size()))
        throw RecycArgumentError("RecycHorizontalLayout.ReduceContentSize: index out of range");
    const auto i = static_cast<std::size_t>(index);
    // The width has to be read before the erase below removes it.
    const float d = sizes[i].x + spacing;
    for (std::size_t j = i + 1; j < positions.size(); ++j) positions[j].x -= d;
    sizes.erase(sizes.begin() + index);
    positions.erase(positions.begin() + index);
    engine::RectTransform* rt = content.Get();
    SetWidth((rt ? rt->GetSizeDelta().x : contentSize.x) - d);
    // The caller subtracts this one, so the same sign moves the content right, making up for the
    // later items' move left.
    return Vector2(-d, 0);
}

Vector2 RecycHorizontalLayout::ChangeContentSize(const RecycItem&, int) {
    throw RecycNotSupported("RecycHorizontalLayout.ChangeContentSize is not supported");
}

}  // namespace PModule
