/*
 * Lays out the whole list in one pass over the items, then redoes only the tail when an item is
 * inserted or removed. For each item the content's length is grown first and the centre placed
 * second, with two counters that step together and restart at a title. Placement chains on the
 * previous item's centre and size, so items must be handled in list order. Coordinates across a
 * line come from the content's size, which is therefore settled before the first pass. A relayout
 * reads the shared item list, which must already hold the change.
 */
#include "scene/ui/widgets/RecycGridLayout.h"

#include <cmath>

#include "scene/ui/widgets/RecycErrors.h"

namespace PModule {

using engine::Vector2;
using VA = RecycScrollEnum::VerticalChildAlignment;
using HA = RecycScrollEnum::HorizontalChildAlignment;
using Dir = RecycScrollEnum::DirectionType;

RecycGridLayout::RecycGridLayout(const LayoutInfo& info, engine::Ref<engine::RectTransform> c,
                                 std::shared_ptr<RecycItemList> data, std::shared_ptr<RecycPoolManager> pools,
                                 Dir dir)
    : RecycLayoutBase(info, std::move(c), std::move(data), std::move(pools)),
      direction(dir),
      vAlignment(info.verticalChildAlignment),
      hAlignment(info.horizontalChildAlignment) {
    // Vertical() takes any value but Vertical as horizontal, so a stray value has to be stopped
    // here.
    if (dir != Dir::Vertical && dir != Dir::Horizontal)
        throw RecycArgumentError("RecycGridLayout: direction out of range");
    // The empty name asks for the "Single" size; the span of a line and the cell offsets are built
    // on it.
    const Vector2 cell = poolManager ? poolManager->GetItemInfo("") : Vector2::zero;
    const float perLine = Vertical() ? layoutInfo.gridXy.x : layoutInfo.gridXy.y;
    // A cell count below one would divide by zero in every placement.
    if (!(perLine >= 1) || !std::isfinite(perLine))
        throw RecycArgumentError("RecycGridLayout: GridXy gives no cell per line");
    // The cap keeps the cast within the range of int and bounds the offsets allocated below.
    cellsPerLine = perLine >= 1e6f ? 1000000 : static_cast<int>(perLine);
    // Cells plus the gaps between them, without a gap at the end: 3 cells of 100 with gaps of 10
    // span 320.
    lineSpan = Vertical() ? cell.x * perLine + (perLine - 1) * gridSpacing.x
                          : cell.y * perLine + (perLine - 1) * gridSpacing.y;
    cellOffsets.assign(static_cast<std::size_t>(cellsPerLine), 0.0f);
    if (engine::RectTransform* rt = content.Get()) {
        if (Vertical()) {
            // The width is read while the old anchors still hold. Once both anchors share one
            // point, the size delta is the size itself.
            rt->SetSizeDelta(Vector2(rt->GetRect().width, 0));
            rt->SetPivot(Vector2(0.5f, 1.0f));
            rt->SetAnchorMax(Vector2(0.5f, 1.0f));
            rt->SetAnchorMin(Vector2(0.5f, 1.0f));
        } else {
            rt->SetSizeDelta(Vector2(0, rt->GetRect().height));
            rt->SetPivot(Vector2(0.0f, 0.5f));
            rt->SetAnchorMax(Vector2(0.0f, 0.5f));
            rt->SetAnchorMin(Vector2(0.0f, 0.5f));
        }
        // ColX and RowY measure from this size, so it has to be set before Build places anything.
        contentSize = rt->GetSizeDelta();
    }
    // An item list that is not empty calls ColX or RowY here; the loop after it calls them for an
    // empty one too, so an alignment out of range throws from the constructor either way.
    Build();
    for (int j = 0; j < cellsPerLine; ++j)
        cellOffsets[static_cast<std::size_t>(j)] =
            Vertical() ? ColX(SingleKey, cell.x, j) : RowY(SingleKey, cell.y, j);
}

// Centre x of cell k in a row, from the content's centre line. With width 400, cells of 100, gaps
// of 10 and no padding, three cells lie at -150, -40, 70 for left, -110, 0, 110 for middle and
// -70, 40, 150 for right. A title is centred whatever the alignment.
float RecycGridLayout::ColX(const std::string& key, float w, int k) const {
    if (key == TitleKey) return 0;
    const float width = contentSize.x;
    const float left = static_cast<float>(padding.left), right = static_cast<float>(padding.right);
    const float step = (w + gridSpacing.x) * static_cast<float>(k);
    switch (vAlignment) {
        case VA::VerticalLeft:
            return w / 2 + left - width / 2 + step;
        case VA::VerticalMiddle:
            return w / 2 - lineSpan / 2 + step + (left - right);
        case VA::VerticalRight:
            return width / 2 - right - lineSpan + w / 2 + step;
    }
    throw RecycArgumentError("RecycGridLayout: VerticalChildAlignment out of range");
}

// Centre y of cell k in a column. As y points up, each further cell is subtracted: with height
// 400, cells of 100 and gaps of 10, three cells lie at 150, 40, -70 for top and 70, -40, -150 for
// bottom.
float RecycGridLayout::RowY(const std::string& key, float h, int k) const {
    if (key == TitleKey) return 0;
    const float height = contentSize.y;
    const float top = static_cast<float>(padding.top), bottom = static_cast<float>(padding.bottom);
    const float step = (h + gridSpacing.y) * static_cast<float>(k);
    switch (hAlignment) {
        case HA::HorizontalTop:
            return height / 2 - top - h / 2 - step;
        case HA::HorizontalMiddle:
            return lineSpan / 2 - h / 2 - step + (bottom - top);
        case HA::HorizontalBottom:
            return lineSpan - height / 2 - h / 2 - step + bottom;
    }
    throw RecycArgumentError("RecycGridLayout: HorizontalChildAlignment out of range");
}

// Adds a line's size and gap only when an item opens a line: with 3 cells per line, 7 cells add at
// counts 0, 3 and 6. A title adds its own line and resets the count, so the next cell opens
// another even if the line before was part full.
void RecycGridLayout::Grow(const std::string& key, Vector2 size, float& extent) {
    const float line = Vertical() ? size.y + gridSpacing.y : size.x + gridSpacing.x;
    if (key == TitleKey) {
        extentCounter = 0;
        extent += line;
        return;
    }
    if (extentCounter % cellsPerLine == 0) extent += line;
    ++extentCounter;
}

// Appends the centre of item i, which must equal the number of positions so far. The first cell of
// a line steps on from the previous item by half of both sizes plus the gap; the others share its
// coordinate along the list. With top padding 20, height 100 and gap 10, the rows lie at y -70,
// -180, -290.
void RecycGridLayout::Place(int i, const std::string& key, Vector2 size) {
    const int k = placeCounter % cellsPerLine;
    const bool title = key == TitleKey;
    if (i == 0) {
        positions.push_back(
            Vertical() ? Vector2(ColX(key, size.x, k), -static_cast<float>(padding.top) - size.y / 2)
                       : Vector2(size.x / 2 + static_cast<float>(padding.left), RowY(key, size.y, k)));
        lastSize = size;
        if (!title) ++placeCounter;
        return;
    }
    const Vector2 p = positions[static_cast<std::size_t>(i - 1)];
    const float nextY = p.y - (gridSpacing.y + (size.y + lastSize.y) / 2);
    const float nextX = p.x + gridSpacing.x + (size.x + lastSize.x) / 2;
    if (title) {
        positions.push_back(Vertical() ? Vector2(0, nextY) : Vector2(nextX, 0));
        lastSize = size;
        // The cell after a title gets k 0 and so steps to a new line, in pace with the reset in
        // Grow.
        placeCounter = 0;
        return;
    }
    if (Vertical())
        positions.emplace_back(ColX(key, size.x, k), k == 0 ? nextY : p.y);
    else
        positions.emplace_back(k == 0 ? nextX : p.x, RowY(key, size.y, k));
    lastSize = size;
    ++placeCounter;
}

// Changes only the length along the list and keeps the size across it, on which the cell
// coordinates depend.
void RecycGridLayout::SetExtent(float extent) {
    engine::RectTransform* rt = content.Get();
    const Vector2 now = rt ? rt->GetSizeDelta() : contentSize;
    SetContentSize(Vertical() ? Vector2(now.x, extent) : Vector2(extent, now.y));
}

// Appends to the positions and sizes, so both must be empty and both counters zero when it starts.
void RecycGridLayout::Build() {
    const RecycItemList& items = *sourceData;
    float extent = Vertical() ? static_cast<float>(padding.top + padding.bottom)
                              : static_cast<float>(padding.left + padding.right);
    positions.reserve(items.size());
    sizes.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& key = KeyOf(items[i]);
        const Vector2 size = poolManager ? poolManager->GetItemInfo(key) : Vector2::zero;
        Grow(key, size, extent);
        sizes.push_back(size);
        Place(static_cast<int>(i), key, size);
    }
    SetExtent(extent);
}

// Keeps the items before `from` and lays out the rest again. The state a full pass would have at
// that point is recovered from the last kept item: its size, the length up to its far edge, and
// its cell in the line.
void RecycGridLayout::Reflow(int from, int oldCount) {
    if (from <= 0) {
        extentCounter = placeCounter = 0;
        positions.clear();
        sizes.clear();
        Build();
        return;
    }
    (void)oldCount;
    const auto prev = static_cast<std::size_t>(from - 1);
    const Vector2 p = GetLocalPos(from - 1);
    lastSize = sizes[prev];
    positions.resize(prev + 1);
    sizes.resize(prev + 1);
    float extent = Vertical() ? lastSize.y / 2 - p.y + static_cast<float>(padding.bottom)
                              : p.x + lastSize.x / 2 + static_cast<float>(padding.right);
    const RecycItemList& items = *sourceData;
    if (KeyOf(items[prev]) == TitleKey) {
        // After a title the next cell opens a line, as in a full build.
        extentCounter = placeCounter = 0;
    } else {
        // The cell is found by its coordinate across the line, with a small tolerance for
        // rounding. With offsets -110, 0, 110, a last item at 0 gives a count of 2, so the next
        // takes the third cell; one at 110 gives 3, and 3 % 3 opens a line.
        const float cross = Vertical() ? p.x : p.y;
        for (int j = 0; j < cellsPerLine; ++j)
            if (std::abs(cellOffsets[static_cast<std::size_t>(j)] - cross) <= 0.01f) {
                extentCounter = placeCounter = j + 1;
                break;
            }
    }
    for (std::size_t i = static_cast<std::size_t>(from); i < items.size(); ++i) {
        const std::string& key = KeyOf(items[i]);
        const Vector2 size = poolManager ? poolManager->GetItemInfo(key) : Vector2::zero;
        Grow(key, size, extent);
        sizes.push_back(size);
        Place(static_cast<int>(i), key, size);
    }
    SetExtent(extent);
}

Vector2 RecycGridLayout::GetLocalPos(int index) {
    if (index < 0 || index >= static_cast<int>(positions.size())) return Vector2::zero;
    return positions[static_cast<std::size_t>(index)];
}

Vector2 RecycGridLayout::GetSizeByIndex(int index) {
    if (index < 0 || index >= static_cast<int>(sizes.size())) return Vector2::zero;
    return sizes[static_cast<std::size_t>(index)];
}

DynamicSetInfo RecycGridLayout::GetDynamicSetInfoByIndex(int) {
    throw RecycNotSupported("RecycGridLayout.GetDynamicSetInfoByIndex is not supported");
}

Vector2 RecycGridLayout::ChangeContentSize(const RecycItem&, int) {
    throw RecycNotSupported("RecycGridLayout.ChangeContentSize is not supported");
}

Vector2 RecycGridLayout::AddContentSize(const RecycItem&, int index, RecycItemList& data) {
    // The item is already in the list, so its index is below the count; an index equal to the
    // number of old positions is an append.
    const int count = static_cast<int>(data.size());
    if (index < 0 || index >= count || index > static_cast<int>(positions.size()))
        throw RecycArgumentError("RecycGridLayout.AddContentSize: index out of range");
    Reflow(index, count - 1);
    return Vector2::zero;
}

Vector2 RecycGridLayout::ReduceContentSize(int index, RecycItemList& data) {
    // The list is already one shorter while the positions are not: after the last of 5 items goes,
    // index 4 equals the count and is still valid.
    const int count = static_cast<int>(data.size());
    if (index < 0 || index > count || index >= static_cast<int>(positions.size()))
        throw RecycArgumentError("RecycGridLayout.ReduceContentSize: index out of range");
    Reflow(index, count + 1);
    return Vector2::zero;
}

}  // namespace PModule
