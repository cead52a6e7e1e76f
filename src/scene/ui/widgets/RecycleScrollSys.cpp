/*
 * Keeps nodes for one unbroken range of items, firstIndex to lastIndex, and moves that range along
 * the data as the content scrolls. The pool's active queue runs parallel to it, front node for
 * firstIndex and rear node for lastIndex, so nodes and indices have to change together.
 * SetSourceData builds the layout and fills the view; after that the axis classes turn content
 * movement into ScrollForward or ScrollBackward. Insert, Delete and Change repair the range and
 * return the offset by which the caller moves the content.
 */
#include "scene/ui/widgets/RecycleScrollSys.h"

#include <cmath>

#include "core/PDebug.h"
#include "engine/object/Node.h"
#include "lua/LuaRef.h"
#include "scene/ui/widgets/LayoutManager.h"
#include "scene/ui/widgets/RecycErrors.h"
#include "scene/ui/widgets/RecycScrollTool.h"

namespace PModule {

using engine::Vector2;
using engine::Vector3;

namespace {

// Leaves the fill counter as it found it, also when the fill throws.
struct FillScope {
    int& n;
    // Counts instead of setting a flag, so the end of an inner scope does not hide an outer fill
    // that is still running.
    explicit FillScope(int& c) : n(c) { ++n; }
    ~FillScope() { --n; }
};

}  // namespace

// The reported range starts as 0 to -1, which is the empty range. The pool is not made here,
// because the axis is known only to the derived constructors.
RecycleScrollSys::RecycleScrollSys(engine::Ref<engine::RectTransform> c, engine::Ref<engine::RectTransform> v,
                                   const LayoutInfo& info,
                                   std::vector<engine::Ref<engine::RectTransform>> templates,
                                   engine::Ref<engine::RectTransform> title, bool dynSize,
                                   std::vector<DynamicInfo> rules, bool byLocal)
    : crtRange(std::make_shared<base::List>(base::List{base::Value(0), base::Value(-1)})),
      overlapByLocal(byLocal),
      viewport(std::move(v)),
      dataList(std::make_shared<RecycItemList>()),
      content(std::move(c)),
      dynamicSize(dynSize),
      dynamicInfo(std::move(rules)),
      titleTransform(std::move(title)),
      originTransformList(std::move(templates)),
      layoutInfo(info) {
    if (engine::RectTransform* vr = viewport.Get()) prevViewSize = vr->GetRect().size();
    RefreshViewRect();
}

RecycleScrollSys::~RecycleScrollSys() = default;

// Each derived constructor has to call this: SetSourceData uses the pool without testing it.
void RecycleScrollSys::MakePool(RecycScrollEnum::DirectionType direction) {
    direction_ = direction;
    pool = std::make_shared<RecycPoolManager>(originTransformList, titleTransform, direction);
}

// A fill is script code that runs while a node is being placed. A change of the data at that
// moment would shift the indices the placing code is still working with.
void RecycleScrollSys::RequireIdle(const char* what) const {
    if (filling_ > 0)
        throw RecycBusyError(std::string("RecyclableScrollRect.") + what + ": the list is filling an item");
}

// When the viewport is gone, the last rectangle stays in use.
void RecycleScrollSys::RefreshViewRect() {
    if (engine::RectTransform* v = viewport.Get()) viewWorldRect = RecycScrollTool::WorldRect(*v);
}

// While the flag is set, IsIndexInView reads the view's rectangle again for each test. Turning it
// off takes one more reading, so the kept rectangle is current.
void RecycleScrollSys::SetDynViewRect(bool dynRect) {
    dynViewRect = dynRect;
    if (!dynRect) RefreshViewRect();
}

// The values are brought up to date only here, so a list kept from an earlier call shows the old
// range until the next call.
const base::ListPtr& RecycleScrollSys::GetCrtRange() {
    (*crtRange)[0] = base::Value(firstIndex);
    (*crtRange)[1] = base::Value(lastIndex);
    return crtRange;
}

engine::Node* RecycleScrollSys::GetTrByIndex(int i) const {
    if (i < firstIndex || i > lastIndex || !pool) return nullptr;
    // Active nodes count from the front of the range: with firstIndex 5, item 7 is active node 2.
    RecycScrollItemPtr item = pool->GetByIndex(i - firstIndex);
    return item ? item->node.Get() : nullptr;
}

Vector2 RecycleScrollSys::ItemSize(int i, const std::string& key) {
    const Vector2 s = layout->GetSizeByIndex(i);
    // A size of practically zero means the layout has none for this item, and the pool's size for
    // the prefab is used instead.
    if (s.LengthSquared() >= engine::kVectorEqualitySqr) return s;
    return pool->GetItemInfo(key);
}

// Works from the layout alone, so it can test an item that has no node yet. An index outside the
// data is never in view, which is what stops the Extend loops at both ends of the list.
bool RecycleScrollSys::IsIndexInView(int i) {
    ++stats_.viewTests;
    if (i < 0 || i >= Count() || !layout) return false;
    const RecycItem& item = (*dataList)[static_cast<std::size_t>(i)];
    const Vector2 centre = layout->GetLocalPos(i);
    const Vector2 size = ItemSize(i, item.prefabName);
    const float hw = size.x / 2, hh = size.y / 2;
    engine::Node* cn = content.Get() ? content->GetNode() : nullptr;
    if (!cn) return false;
    const engine::Matrix4 m = cn->LocalToWorldMatrix();
    auto world = [&](float x, float y) {
        const Vector3 p = m.TransformPoint(Vector3(x, y, 0));
        return Vector2(p.x, p.y);
    };
    // The layout's position is the item's centre. At (0, -50) with a size of 100 by 40 the corners
    // are (-50, -70), (-50, -30), (50, -30) and (50, -70) in the content's space, and each is then
    // taken to world space.
    itemWorldRect = RectInfo(world(centre.x - hw, centre.y - hh), world(centre.x - hw, centre.y + hh),
                             world(centre.x + hw, centre.y + hh), world(centre.x + hw, centre.y - hh));
    if (dynViewRect) RefreshViewRect();
    return RecycScrollTool::IsOverLap(viewWorldRect, itemWorldRect);
}

// Tests the node's own rectangle, not the one the layout predicts, and does not refresh the view's
// rectangle.
bool RecycleScrollSys::Overlaps(const RecycScrollItemPtr& item) const {
    return item && RecycScrollTool::IsOverLap(viewWorldRect, item->rectNode.Get());
}

// The returned item is in no queue and the range is unchanged: the caller has to do both. Null
// means that the index is out of range, there is no node or parent to use, or the fill destroyed
// the node.
RecycScrollItemPtr RecycleScrollSys::PlaceItemAt(int i) {
    if (i < 0 || i >= Count() || !layout || !pool) return nullptr;
    const RecycItem item = (*dataList)[static_cast<std::size_t>(i)];
    RecycScrollItemPtr made = pool->GetItem(item.prefabName);
    if (!made) return nullptr;
    engine::Node* node = made->node.Get();
    engine::Node* parent = content.Get() ? content->GetNode() : nullptr;
    if (!node || !parent) return nullptr;
    node->SetParent(parent, false);
    const Vector2 pos = layout->GetLocalPos(i);
    node->SetLocalPosition(Vector3(pos.x, pos.y, 0));
    // Done before the fill, so the script receives a node that already has its measured sizes.
    if (UsesDynamicSize() && dynamicSize && item.needDynSize)
        RecycScrollTool::SetDynItem(layout->GetDynamicSetInfoByIndex(i), node);
    if (setValue) {
        ++stats_.fills;
        FillScope scope(filling_);
        base::Value args[] = {base::Value(item.table), base::Value(node->SharedAs<engine::Node>()),
                              base::Value(i)};
        setValue->Invoke(args);
    }
    // The fill may have destroyed the node. Returning null keeps a dead node out of the active
    // queue.
    if (!made->node.Get()) {
        PDebug::LogError("RecycleScrollSys: the fill of item " + std::to_string(i) + " destroyed its node");
        return nullptr;
    }
    return made;
}

// An empty range still has a place: for 5 it is 5 to 4, so the next rear item is 5 and the next
// front item is 4.
void RecycleScrollSys::SetEmptyAt(int i) {
    firstIndex = i;
    lastIndex = i - 1;
}

// An empty queue lets the range start at any index; otherwise only the index right after the range
// is accepted. lastIndex moves only once the node is in the queue, so a failed placement leaves
// the two in step.
bool RecycleScrollSys::PlaceRear(int i) {
    if (pool->ActivePoolIsEmpty()) SetEmptyAt(i);
    if (i != lastIndex + 1) return false;
    RecycScrollItemPtr item = PlaceItemAt(i);
    if (!item) return false;
    pool->InsertActivePoolRear(std::move(item));
    lastIndex = i;
    return true;
}

bool RecycleScrollSys::PlaceFront(int i) {
    // Empty at i + 1 makes i the index just before the range, as the next test requires.
    if (pool->ActivePoolIsEmpty()) SetEmptyAt(i + 1);
    if (i != firstIndex - 1) return false;
    RecycScrollItemPtr item = PlaceItemAt(i);
    if (!item) return false;
    pool->InsertActivePoolFront(std::move(item));
    firstIndex = i;
    return true;
}

void RecycleScrollSys::ExtendRear() {
    // The second condition matters too: without it, an item in view that gets no node would be
    // tried forever.
    while (IsIndexInView(lastIndex + 1) && PlaceRear(lastIndex + 1)) {
    }
}

void RecycleScrollSys::ExtendFront() {
    while (IsIndexInView(firstIndex - 1) && PlaceFront(firstIndex - 1)) {
    }
}

// The callers run CheckJumpRebuild first, so one end of the range is known to be in view and the
// loop stops there at the latest.
void RecycleScrollSys::RecycleFrontOutOfView() {
    while (!pool->ActivePoolIsEmpty() && !Overlaps(pool->GetFrontItem())) {
        pool->PopActivePoolFrontAndRecyc();
        ++firstIndex;
    }
}

void RecycleScrollSys::RecycleRearOutOfView() {
    while (!pool->ActivePoolIsEmpty() && !Overlaps(pool->GetRearItem())) {
        pool->PopActivePoolRearAndRecyc();
        --lastIndex;
    }
}

// Recycling comes first, so the nodes are back in the pool before ExtendRear asks for new ones.
void RecycleScrollSys::ScrollForward() {
    if (CheckJumpRebuild()) return;
    RecycleFrontOutOfView();
    ExtendRear();
}

void RecycleScrollSys::ScrollBackward() {
    if (CheckJumpRebuild()) return;
    RecycleRearOutOfView();
    ExtendFront();
}

// Treats the move as a jump when neither end of the range is in view: all nodes go back to the
// pool and the range is searched again from the layout's positions. True tells the caller that the
// range is already rebuilt.
bool RecycleScrollSys::CheckJumpRebuild() {
    if (Overlaps(pool->GetFrontItem()) || Overlaps(pool->GetRearItem())) return false;
    // The direction decides which way to search, so a wrong value throws before a node is given
    // up.
    if (_movingDir != 0 && _movingDir != 1) throw RecycArgumentError("_movingDir");
    pool->RecycleAll();
    ++stats_.rebuilds;
    const int end = Count() - 1;
    int lo = firstIndex, hi = lastIndex;
    if (_movingDir == 1) {
        // The view moved back: walk down to the last visible item, keeping one after it.
        hi = std::min(std::max(lastIndex, firstIndex), end);
        while (!IsIndexInView(hi - 1) && hi >= 0) --hi;
        // With nodes for 50 to 55 and items 20 to 24 now visible, hi walks from 55 to 25 and lo
        // from 25 to 20, so 20 to 25 get nodes.
        lo = hi;
        while (IsIndexInView(lo - 1) && lo >= 0) --lo;
    } else {
        // The view moved on: walk up to the first visible item, keeping one before it.
        lo = std::max(std::min(firstIndex, lastIndex), 0);
        while (!IsIndexInView(lo + 1) && lo <= end) ++lo;
        hi = lo;
        while (IsIndexInView(hi + 1) && hi <= end) ++hi;
    }
    // With nothing visible the walks run past the data. For 10 items the forward walk ends with lo
    // and hi at 10; hi becomes 9 and the loop below places nothing.
    lo = std::max(lo, 0);
    hi = std::min(hi, end);
    SetEmptyAt(lo);
    for (int i = lo; i <= hi; ++i)
        if (!PlaceRear(i)) break;
    return true;
}

// The target index is one-based, and 0 or less means a fill from the list's start position. The
// first item of each run is placed without a view test, so the range is not left empty just
// because that item is out of view.
void RecycleScrollSys::InitialFill(int targetIndex) {
    const int count = Count();
    if (targetIndex > 0 && count > 0) {
        const int t = std::min(targetIndex, count) - 1;
        // For target 4 of 10, t is 3: the range starts empty at 4, grows to the rear from item 4
        // and then to the front from item 3.
        SetEmptyAt(t + 1);
        if (t + 1 < count)
            for (int i = t + 1; PlaceRear(i) && IsIndexInView(i + 1); ++i) {
            }
        for (int i = t; PlaceFront(i) && IsIndexInView(i - 1); --i) {
        }
        return;
    }
    if (startPos == 1) {
        // Filling from the end: with 10 items the range starts as 10 to 9, and item 9 gets the
        // first node.
        SetEmptyAt(count);
        for (int i = count - 1; PlaceFront(i) && IsIndexInView(i - 1); --i) {
        }
    } else {
        SetEmptyAt(0);
        for (int i = 0; PlaceRear(i) && IsIndexInView(i + 1); ++i) {
        }
    }
}

// isReady stays false until the first fill is done, so scroll events raised by the new content
// size or position do not move nodes in between. A null fill keeps the one given before.
void RecycleScrollSys::SetSourceData(RecycItemList items, bool hasData, base::FunctionPtr fill,
                                     const std::function<void()>& afterSetContentCb, int targetIndex) {
    RequireIdle("SetSourceData");
    isReady = false;
    if (fill) setValue = std::move(fill);
    hasSourceData = hasData;
    dataList->clear();
    pool->RecycleAll();
    // The size has to be read before the items are moved away. The range must be empty by now as
    // well, because the callback below may locate an item and that looks at the range.
    SetEmptyAt(startPos == 1 ? static_cast<int>(items.size()) : 0);
    *dataList = std::move(items);
    layout.reset();
    try {
        layout = LayoutManager(layoutInfo, content, dataList, pool, direction_, dynamicSize, dynamicInfo)
                     .GetRecycleLayout();
    } catch (const std::exception& e) {
        PDebug::LogError(std::string("RecycleScrollSys.SetSourceData: ") + e.what());
    }
    if (!layout) {
        // Without a layout nothing can be placed: the list stays empty until the next data.
        dataList->clear();
        SetEmptyAt(0);
        return;
    }
    // The callback puts the content in its place before InitialFill, whose view tests depend on
    // it. prevContentPos is taken afterwards, so this placement does not count as scrolling at the
    // next event.
    if (afterSetContentCb) afterSetContentCb();
    if (engine::RectTransform* c = content.Get()) prevContentPos = c->GetAnchoredPosition();
    if (setValue && hasSourceData) {
        InitialFill(targetIndex);
        isReady = true;
    } else {
        // isReady stays false here, so scroll events are ignored until data and a fill are both
        // given.
        PDebug::LogError("SetValue or SourceData is null");
    }
}

Vector2 RecycleScrollSys::Insert(const RecycItem& table) {
    // One past the last place: with 3 items the index is 4, which becomes 3 from zero and passes
    // the range check.
    return InsertByIndex(table, Count() + 1);
}

Vector2 RecycleScrollSys::InsertByIndex(const RecycItem& table, int index) {
    RequireIdle("Insert");
    const int idx = index - 1;
    // Both checks come before the data is touched, so a refused insert changes nothing.
    if (idx < 0 || idx > Count()) throw RecycArgumentError("RecyclableScrollRect.Insert: index out of range");
    if (!layout) throw RecycArgumentError("RecyclableScrollRect.Insert: the list has no data");
    dataList->insert(dataList->begin() + idx, table);
    const Vector2 offset = layout->AddContentSize(table, idx, *dataList);
    // An item after the range moves no placed node; at most the range grows towards it.
    if (idx > lastIndex) {
        for (;;) {
            if (!IsIndexInView(lastIndex + 1)) return idx == lastIndex + 1 ? offset : Vector2::zero;
            if (!PlaceRear(lastIndex + 1)) return Vector2::zero;
        }
    }
    // Nodes from the rear down to the new item's place move one place on; the new item gets a
    // node when it lies in the range.
    std::vector<RecycScrollItemPtr> moved;
    RecycScrollItemPtr made;
    bool failed = false;
    // For a range of 2 to 5 and a new item at 4, node 5 goes to place 6 and node 4 to place 5,
    // then item 4 gets its own node. Nodes are popped rear first, so they are put back in reverse
    // to keep the queue in index order.
    for (int j = lastIndex + 1; j >= idx; --j) {
        if (j == idx) {
            made = PlaceItemAt(idx);
            failed = !made;
            break;
        }
        // The queue runs out before idx is reached when the new item lies before the range: every
        // node has moved on and the item gets none.
        if (pool->ActivePoolIsEmpty()) break;
        RecycScrollItemPtr item = pool->PopRearAndGet();
        const Vector2 p = layout->GetLocalPos(j);
        if (engine::Node* n = item ? item->node.Get() : nullptr) n->SetLocalPosition(Vector3(p.x, p.y, 0));
        moved.push_back(std::move(item));
    }
    if (failed) {
        // The range ends before an item that gets no node.
        for (auto& m : moved) pool->PushItemToRecovered(m);
        lastIndex = idx - 1;
        return Vector2::zero;
    }
    if (made) pool->InsertActivePoolRear(std::move(made));
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) pool->InsertActivePoolRear(std::move(*it));
    // An item before the range shifts both ends by one; an item inside it only lengthens the range
    // at the rear.
    if (idx < firstIndex) {
        ++firstIndex;
        ++lastIndex;
        ExtendFront();
    } else {
        ++lastIndex;
    }
    return idx < firstIndex ? offset : Vector2::zero;
}

// Moves nodes without filling them again. The range must already hold its new indices, since the
// rear node is matched with lastIndex. When `to` lies before the range, the empty queue ends the
// loop.
void RecycleScrollSys::RepositionRange(int to) {
    std::vector<RecycScrollItemPtr> moved;
    for (int j = lastIndex; j >= to && !pool->ActivePoolIsEmpty(); --j) {
        RecycScrollItemPtr item = pool->PopRearAndGet();
        const Vector2 p = layout->GetLocalPos(j);
        if (engine::Node* n = item ? item->node.Get() : nullptr) n->SetLocalPosition(Vector3(p.x, p.y, 0));
        moved.push_back(std::move(item));
    }
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) pool->InsertActivePoolRear(std::move(*it));
}

Vector2 RecycleScrollSys::Delete(int index) {
    RequireIdle("Delete");
    const int idx = index - 1;
    // An index out of range is ignored here, while an insert throws.
    if (idx < 0 || idx >= Count() || !layout) return Vector2::zero;
    dataList->erase(dataList->begin() + idx);
    const Vector2 offset = layout->ReduceContentSize(idx, *dataList);
    if (idx > lastIndex) return Vector2::zero;
    if (idx < firstIndex) {
        // Every node takes the place of the index before its own.
        --firstIndex;
        --lastIndex;
        RepositionRange(idx);
        // A layout that does not move the content (the grid) moved the items in view back one
        // place: the one now at the rear of the view needs its node.
        if (offset.EqualsExact(Vector2::zero)) ExtendRear();
        return offset;
    }
    std::vector<RecycScrollItemPtr> moved;
    // For a range of 2 to 5 without item 3, node 5 goes to place 4 and node 4 to place 3. That
    // leaves the deleted item's node at the rear, so it must be recycled before the others are put
    // back.
    for (int j = lastIndex - 1; j >= idx && !pool->ActivePoolIsEmpty(); --j) {
        RecycScrollItemPtr item = pool->PopRearAndGet();
        const Vector2 p = layout->GetLocalPos(j);
        if (engine::Node* n = item ? item->node.Get() : nullptr) n->SetLocalPosition(Vector3(p.x, p.y, 0));
        moved.push_back(std::move(item));
    }
    pool->PopActivePoolRearAndRecyc();  // the deleted item's node
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) pool->InsertActivePoolRear(std::move(*it));
    --lastIndex;
    // The later items have moved up, which can bring one more into view at the rear.
    ExtendRear();
    return Vector2::zero;
}

// Only text-sized items can change the layout here. Any other item keeps its size and place, and
// is filled again only when it has a node.
Vector2 RecycleScrollSys::Change(const RecycItem& table, int index) {
    RequireIdle("Change");
    const int idx = index - 1;
    if (idx < 0 || idx >= Count() || !layout) return Vector2::zero;
    if (UsesDynamicSize() && dynamicSize && table.needDynSize) return ChangeDynamic(table, idx);
    (*dataList)[static_cast<std::size_t>(idx)] = table;
    if (idx >= firstIndex && idx <= lastIndex && setValue) {
        engine::Node* node = GetTrByIndex(idx);
        if (node) {
            ++stats_.fills;
            FillScope scope(filling_);
            base::Value args[] = {base::Value(table.table), base::Value(node->SharedAs<engine::Node>()),
                                  base::Value(idx)};
            setValue->Invoke(args);
        }
    }
    return Vector2::zero;
}

Vector2 RecycleScrollSys::ChangeDynamic(const RecycItem& table, int idx) {
    // The layout is asked while the list still holds the old item, unlike in Insert and Delete,
    // which change the list first.
    const Vector2 offset = layout->ChangeContentSize(table, idx);
    (*dataList)[static_cast<std::size_t>(idx)] = table;
    if (idx > lastIndex) return idx == lastIndex + 1 ? offset : Vector2::zero;
    if (engine::Node* node = idx >= firstIndex ? GetTrByIndex(idx) : nullptr) {
        if (setValue) {
            ++stats_.fills;
            FillScope scope(filling_);
            base::Value args[] = {base::Value(table.table), base::Value(node->SharedAs<engine::Node>()),
                                  base::Value(idx)};
            setValue->Invoke(args);
        }
        // Looked up again, because the fill may have destroyed the node.
        if (engine::Node* still = GetTrByIndex(idx))
            RecycScrollTool::SetDynItem(layout->GetDynamicSetInfoByIndex(idx), still);
    }
    // With no offset the later items keep their places. Otherwise the nodes from this item on are
    // repositioned, and the content has to move only when the item lies before the range.
    if (offset.EqualsExact(Vector2::zero)) return offset;
    RepositionRange(idx);
    return idx < firstIndex ? offset : Vector2::zero;
}

// When this returns false the callers leave prevContentPos alone, so the movement is counted at
// the next event that is accepted.
bool RecycleScrollSys::BeginScrollEvent() {
    if (!isReady || !layout || filling_ > 0) return false;
    if (overlapByLocal) RefreshViewRect();
    if (engine::RectTransform* v = viewport.Get()) {
        const Vector2 size = v->GetRect().size();
        // A larger viewport can show more items without any movement of the content, so both ends
        // are extended here. Nodes that a smaller one hides stay until scrolling recycles them.
        if ((size - prevViewSize).LengthSquared() >= engine::kVectorEqualitySqr) {
            RefreshViewRect();
            ExtendRear();
            ExtendFront();
            prevViewSize = size;
        }
    }
    return true;
}

// ---- vertical ----

VerticalRecycScrollSys::VerticalRecycScrollSys(engine::Ref<engine::RectTransform> c,
                                               engine::Ref<engine::RectTransform> v, const LayoutInfo& info,
                                               std::vector<engine::Ref<engine::RectTransform>> templates,
                                               engine::Ref<engine::RectTransform> title, bool dynSize,
                                               std::vector<DynamicInfo> rules, int start, bool byLocal)
    : RecycleScrollSys(std::move(c), std::move(v), info, std::move(templates), std::move(title), dynSize,
                       std::move(rules), byLocal) {
    startPos = start;
    MakePool(RecycScrollEnum::DirectionType::Vertical);
}

// Vertical positions run from 1 at the top to 0 at the bottom, so the start at item 0 is 1.
float VerticalRecycScrollSys::GetStartPos() {
    if (startPos == 0) return 1;
    if (startPos == 1) return 0;
    throw RecycArgumentError("startPos");
}

// The direction comes from the content's own position, not from the event's value. Content that
// moves up brings later items into view; once the range reaches that end of the data there is
// nothing to do.
void VerticalRecycScrollSys::ValueChanged(Vector2) {
    if (!BeginScrollEvent()) return;
    const Vector2 pos = content.Get() ? content->GetAnchoredPosition() : prevContentPos;
    const float dy = pos.y - prevContentPos.y;
    prevContentPos = pos;
    if (dy > 0 && lastIndex < Count() - 1) {
        _movingDir = static_cast<int>(VerticalMoveDir::Up);
        ScrollForward();
    } else if (dy < 0 && firstIndex > 0) {
        _movingDir = static_cast<int>(VerticalMoveDir::Down);
        ScrollBackward();
    }
}

namespace {

// The normalised position that centres an item at `a` along a content of length `b` in a view
// of length `c`; the start when there is nothing to scroll.
float Centred(float r, float b, float c, float start) {
    // The callers divide by b - c before this test, so r can be infinite or NaN when the lengths
    // are equal. The negated comparison also catches a NaN length.
    if (!(b - c > 0) || !std::isfinite(r)) return start;
    if (r < 0) return 0;
    return std::min(r, 1.0f);
}

}  // namespace

float VerticalRecycScrollSys::LocateByLuaIndex(int index) {
    const int idx = index - 1;
    // -1 says that the item already has a node and the range touches neither end of the list, so
    // no scrolling is needed.
    if (firstIndex > 0 && idx >= firstIndex && idx <= lastIndex && lastIndex < Count() - 1) return -1;
    if (!layout) return GetStartPos();
    const float a = std::abs(layout->GetLocalPos(idx).y);
    const float b = content.Get() ? content->GetSizeDelta().y : 0;
    const float c = viewport.Get() ? std::abs(viewport->GetRect().yMin()) : 0;
    // With a = 500, b = 1100 and c = 100 this is 1 - 450 / 1000 = 0.55. It is taken from 1 because
    // the top is 1.
    return Centred(1 - (a - c / 2) / (b - c), b, c, GetStartPos());
}

// ---- horizontal ----

HorizontalRecycScrollSys::HorizontalRecycScrollSys(engine::Ref<engine::RectTransform> c,
                                                   engine::Ref<engine::RectTransform> v,
                                                   const LayoutInfo& info,
                                                   std::vector<engine::Ref<engine::RectTransform>> templates,
                                                   engine::Ref<engine::RectTransform> title, bool dynSize,
                                                   std::vector<DynamicInfo> rules, int start, bool byLocal)
    : RecycleScrollSys(std::move(c), std::move(v), info, std::move(templates), std::move(title), dynSize,
                       std::move(rules), byLocal) {
    startPos = start;
    MakePool(RecycScrollEnum::DirectionType::Horizontal);
}

// Not reversed as in the vertical list: 0 is the end where item 0 lies.
float HorizontalRecycScrollSys::GetStartPos() {
    if (startPos == 0) return 0;
    if (startPos == 1) return 1;
    throw RecycArgumentError("startPos");
}

void HorizontalRecycScrollSys::ValueChanged(Vector2) {
    if (!BeginScrollEvent()) return;
    const Vector2 pos = content.Get() ? content->GetAnchoredPosition() : prevContentPos;
    const float dx = pos.x - prevContentPos.x;
    prevContentPos = pos;
    // The signs are opposite to the vertical list: earlier items lie to the left, so content that
    // moves right brings them back.
    if (dx > 0 && firstIndex > 0) {
        _movingDir = static_cast<int>(HorizontalMoveDir::Right);
        ScrollBackward();
    } else if (dx < 0 && lastIndex < Count() - 1) {
        _movingDir = static_cast<int>(HorizontalMoveDir::Left);
        ScrollForward();
    }
}

float HorizontalRecycScrollSys::LocateByLuaIndex(int index) {
    const int idx = index - 1;
    if (firstIndex > 0 && idx >= firstIndex && idx <= lastIndex && lastIndex < Count() - 1) return -1;
    if (!layout) return GetStartPos();
    const float x = layout->GetLocalPos(idx).x;
    const float w = content.Get() ? content->GetSizeDelta().x : 0;
    const float c = viewport.Get() ? std::abs(viewport->GetRect().xMin()) : 0;
    // Positions grow with x, so nothing is taken from 1: x = 450, w = 1100 and c = 100 give 400 /
    // 1000 = 0.4.
    return Centred((x - c / 2) / (w - c), w, c, GetStartPos());
}

}  // namespace PModule
