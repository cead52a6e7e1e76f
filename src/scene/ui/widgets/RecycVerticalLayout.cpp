/*
 * Places the items of a vertical list in one column and keeps the content's height in step with
 * them. Build measures the items in order and fills three parallel arrays, for positions, sizes
 * and dynamic records, with one entry per item. The insert, remove and change calls then edit
 * these arrays and shift the later items, without measuring the rest again. Positions are item
 * centres measured from the content's top centre, so y falls as the index grows.
 */
#include "scene/ui/widgets/RecycVerticalLayout.h"

#include "core/PDebug.h"
#include "scene/ui/widgets/RecycErrors.h"
#include "scene/ui/widgets/RecycScrollTool.h"

namespace PModule {

using engine::Vector2;
using VA = RecycScrollEnum::VerticalChildAlignment;

RecycVerticalLayout::RecycVerticalLayout(const LayoutInfo& info, engine::Ref<engine::RectTransform> c,
                                         std::shared_ptr<RecycItemList> data,
                                         std::shared_ptr<RecycPoolManager> pools, bool dynSize,
                                         std::vector<DynamicInfo> rules)
    : RecycLayoutBase(info, std::move(c), std::move(data), std::move(pools)),
      vAlignment(info.verticalChildAlignment),
      dynamicSize(dynSize),
      dynamicInfos(std::move(rules)) {
    if (engine::RectTransform* rt = content.Get()) {
        // The width is read before the anchors change. Once both anchors sit at one point, the
        // size delta is the size itself, so contentSize receives the true width.
        rt->SetSizeDelta(Vector2(rt->GetRect().width, 0));
        rt->SetPivot(Vector2(0.5f, 1.0f));
        rt->SetAnchorMax(Vector2(0.5f, 1.0f));
        rt->SetAnchorMin(Vector2(0.5f, 1.0f));
        contentSize = rt->GetSizeDelta();
    }
    // Comes last because it needs contentSize, the alignment and the rules.
    Build();
}

// For a dynamic item, writes the measured record to slot `index`, which must already exist. If no
// rule matches, the size is (0, 0). Other items take the size the pool holds for their key.
Vector2 RecycVerticalLayout::SizeOf(const RecycItem& item, const std::string& key, int index) {
    if (dynamicSize && item.needDynSize) {
        engine::RectTransform* tmpl = poolManager ? poolManager->CheckItem(key) : nullptr;
        DynamicSetInfo record;
        const Vector2 size =
            RecycScrollTool::GetVerDynItemSize(tmpl ? tmpl->GetNode() : nullptr, item, dynamicInfos, record);
        dynamicSetInfos[static_cast<std::size_t>(index)] = record;
        return size;
    }
    return poolManager ? poolManager->GetItemInfo(key) : Vector2::zero;
}

// The item's centre relative to the content's middle. With width 400, w 100 and a padding of 10,
// left gives -150 + 10 = -140 and right gives 150 - 10 = 140. The title stays centred whatever the
// alignment.
float RecycVerticalLayout::CrossX(const std::string& key, float w) const {
    if (key == TitleKey) return 0;
    const float width = contentSize.x;
    switch (vAlignment) {
        case VA::VerticalLeft:
            return (w - width) / 2 + static_cast<float>(padding.left);
        case VA::VerticalMiddle:
            // The whole difference of the paddings, as the lists were laid out with it.
            return static_cast<float>(padding.left - padding.right);
        case VA::VerticalRight:
            return (width - w) / 2 - static_cast<float>(padding.right);
    }
    throw RecycArgumentError("RecycVerticalLayout: VerticalChildAlignment out of range");
}

void RecycVerticalLayout::SetHeight(float height) {
    engine::RectTransform* rt = content.Get();
    SetContentSize(Vector2(rt ? rt->GetSizeDelta().x : contentSize.x, height));
}

// With top and bottom padding 10, spacing 5 and heights 40 and 60, the centres are -30 and -30 -
// 50 - 5 = -85, and the height is 110 + 20 - 5 = 125.
void RecycVerticalLayout::Build() {
    const RecycItemList& items = *sourceData;
    positions.reserve(items.size());
    sizes.reserve(items.size());
    dynamicSetInfos.assign(items.size(), std::nullopt);
    float total = 0;
    const float top = static_cast<float>(padding.top);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& key = KeyOf(items[i]);
        const Vector2 size = SizeOf(items[i], key, static_cast<int>(i));
        total += size.y + spacing;
        sizes.push_back(size);
        const float x = CrossX(key, size.x);
        if (i == 0)
            positions.emplace_back(x, -top - size.y / 2);
        else
            positions.emplace_back(x, positions[i - 1].y - (size.y + lastSize.y) / 2 - spacing);
        lastSize = size;
    }
    // Takes off the spacing counted after the last item. An empty list gets the paddings minus one
    // spacing, which the first AddContentSize makes up by adding size plus spacing.
    SetHeight(total + static_cast<float>(padding.top + padding.bottom) - spacing);
}

Vector2 RecycVerticalLayout::GetLocalPos(int index) {
    if (index < 0 || index >= static_cast<int>(positions.size())) {
        PDebug::LogError("PosRecord Index Error");
        return Vector2::zero;
    }
    return positions[static_cast<std::size_t>(index)];
}

DynamicSetInfo RecycVerticalLayout::GetDynamicSetInfoByIndex(int index) {
    if (index < 0 || index >= static_cast<int>(dynamicSetInfos.size())) return DynamicSetInfo();
    const auto& r = dynamicSetInfos[static_cast<std::size_t>(index)];
    // An empty slot gives a record without node names, which SetDynItem ignores.
    return r ? *r : DynamicSetInfo();
}

Vector2 RecycVerticalLayout::GetSizeByIndex(int index) {
    if (index < 0 || index >= static_cast<int>(sizes.size())) return Vector2::zero;
    return sizes[static_cast<std::size_t>(index)];
}

// An index equal to the count appends. Returns how far the later items moved down.
Vector2 RecycVerticalLayout::AddContentSize(const RecycItem& table, int index, RecycItemList&) {
    if (index < 0 || index > static_cast<int>(positions.size()))
        throw RecycArgumentError("RecycVerticalLayout.AddContentSize: index out of range");
    const auto i = static_cast<std::size_t>(index);
    const std::string& key = KeyOf(table);
    // The slot has to be there before SizeOf, which may write to it.
    dynamicSetInfos.insert(dynamicSetInfos.begin() + index, std::nullopt);
    const Vector2 size = SizeOf(table, key, index);
    const float d = size.y + spacing;
    // Runs before the new position is inserted, so the new item itself is not shifted.
    for (std::size_t j = i; j < positions.size(); ++j) positions[j].y -= d;
    sizes.insert(sizes.begin() + index, size);
    const float x = CrossX(key, size.x);
    const Vector2 pos = i == 0 ? Vector2(x, -static_cast<float>(padding.top) - size.y / 2)
                               : Vector2(x, positions[i - 1].y - (size.y + sizes[i - 1].y) / 2 - spacing);
    positions.insert(positions.begin() + index, pos);
    SetHeight(contentSize.y + d);
    return Vector2(0, d);
}

Vector2 RecycVerticalLayout::ReduceContentSize(int index, RecycItemList&) {
    if (index < 0 || index >= static_cast<int>(sizes.size()))
        throw RecycArgumentError("RecycVerticalLayout.ReduceContentSize: index out of range");
    const auto i = static_cast<std::size_t>(index);
    // The size is needed for the shift, so it is read before the entry is erased.
    const float d = sizes[i].y + spacing;
    for (std::size_t j = i + 1; j < positions.size(); ++j) positions[j].y += d;
    if (i < dynamicSetInfos.size()) dynamicSetInfos.erase(dynamicSetInfos.begin() + index);
    sizes.erase(sizes.begin() + index);
    positions.erase(positions.begin() + index);
    SetHeight(contentSize.y - d);
    return Vector2(0, d);
}

Vector2 RecycVerticalLayout::ChangeContentSize(const RecycItem& table, int index) {
    if (index < 0 || index >= static_cast<int>(sizes.size()))
        throw RecycArgumentError("RecycVerticalLayout.ChangeContentSize: index out of range");
    const auto i = static_cast<std::size_t>(index);
    const float old = sizes[i].y;
    const Vector2 size = SizeOf(table, KeyOf(table), index);
    sizes[i] = size;
    const float delta = size.y - old;
    // The top edge stays put: growing from 40 to 60 moves this centre down by 10 and the items
    // after it by the full 20.
    positions[i].y -= delta / 2;
    for (std::size_t j = i + 1; j < positions.size(); ++j) positions[j].y -= delta;
    SetHeight(contentSize.y + delta);
    return Vector2(0, delta);
}

}  // namespace PModule
