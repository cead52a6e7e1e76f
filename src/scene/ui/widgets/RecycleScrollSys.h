#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Value.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "scene/ui/widgets/RecycItem.h"
#include "scene/ui/widgets/RecycLayoutBase.h"
#include "scene/ui/widgets/RecycPoolManager.h"
#include "scene/ui/widgets/RecycRecords.h"

namespace PModule {

// The engine of a recyclable list: it keeps a contiguous range of items, firstIndex to
// lastIndex, as nodes from the pools, one per index in index order in the pools' ring, each at
// its layout position. On each scroll event it recycles the nodes that left the view at one end
// and places the items that entered it at the other; when neither end node is in view any more
// (a jump) it rebuilds the range around the view, with one extra item on the side the view came
// from. Inserts, deletes and changes keep the range consistent and give the offset by which the
// content must move so that the items in view stay where they are on screen.
//
// Indices: zero-based inside; the operations below that take `index` take it one-based, as the
// scripts pass it. The range ends are always placed indices: an empty range is firstIndex =
// lastIndex + 1. Items that only touch the view's edge are out of view. The fill function is
// called protected; while it runs, the list refuses every change (RecycBusyError).
class RecycleScrollSys : public base::Object {
public:
    struct Stats {
        std::uint64_t viewTests = 0;
        std::uint64_t fills = 0;
        std::uint64_t rebuilds = 0;
    };

    RecycleScrollSys(engine::Ref<engine::RectTransform> content, engine::Ref<engine::RectTransform> viewport,
                     const LayoutInfo& layoutInfo,
                     std::vector<engine::Ref<engine::RectTransform>> originTransformList,
                     engine::Ref<engine::RectTransform> titleTransform, bool dynamicSize,
                     std::vector<DynamicInfo> dynamicInfo, bool overlapByLocal);
    ~RecycleScrollSys() override;

    virtual bool CheckJumpRebuild();
    virtual float LocateByLuaIndex(int index) = 0;
    virtual void ValueChanged(engine::Vector2 v) = 0;
    virtual void Test(const RecycItemList&, const base::FunctionPtr&, const std::function<void()>&) {}
    virtual engine::Vector2 Change(const RecycItem& table, int index);
    // Replaces all data. `hasData` false stands for no array at all: laid out as empty, and
    // logged like a missing fill function.
    virtual void SetSourceData(RecycItemList sourceData, bool hasData, base::FunctionPtr setValue,
                               const std::function<void()>& afterSetContentCb, int targetIndex);
    // Places a node for item i and fills it; null when it cannot.
    virtual RecycScrollItemPtr PlaceItemAt(int i);
    virtual float GetStartPos() = 0;

    engine::Vector2 Insert(const RecycItem& table);
    // Throws RecycArgumentError, changing nothing, for an index outside 1..count + 1.
    engine::Vector2 InsertByIndex(const RecycItem& table, int index);
    engine::Vector2 Delete(int index);
    // [firstIndex, lastIndex] in the one list this engine keeps for it.
    const base::ListPtr& GetCrtRange();
    // i zero-based; null outside the range.
    engine::Node* GetTrByIndex(int i) const;
    void SetDynViewRect(bool dynRect);
    void RefreshViewRect();

    bool IsReady() const { return isReady; }
    bool IsFilling() const { return filling_ > 0; }
    int FirstIndex() const { return firstIndex; }
    int LastIndex() const { return lastIndex; }
    int Count() const { return static_cast<int>(dataList->size()); }
    const RecycItemList& Items() const { return *dataList; }
    const std::shared_ptr<RecycPoolManager>& Pool() const { return pool; }
    const std::shared_ptr<RecycLayoutBase>& Layout() const { return layout; }
    RecycScrollEnum::DirectionType Direction() const { return direction_; }
    Stats& GetStats() { return stats_; }
    // Whether item i lies in the view now (out of range: false).
    bool IsIndexInView(int i);

protected:
    RecycleScrollSys(const RecycleScrollSys&) = delete;
    // The axis engines finish the construction: their start position, then the pools.
    void MakePool(RecycScrollEnum::DirectionType direction);
    void RequireIdle(const char* what) const;
    virtual bool UsesDynamicSize() const { return false; }
    void ScrollForward();
    void ScrollBackward();
    // A scroll event's common part: false when it is not handled.
    bool BeginScrollEvent();

    int startPos = 0;
    int _movingDir = 0;

    // Fields in the order the list view describes them.
    RectInfo itemWorldRect;
    base::ListPtr crtRange;
    bool dynViewRect = false;
    bool overlapByLocal = false;
    engine::Ref<engine::RectTransform> viewport;
    bool isReady = true;
    int firstIndex = 0;
    int lastIndex = -1;
    std::shared_ptr<RecycItemList> dataList;
    engine::Ref<engine::RectTransform> content;
    bool dynamicSize = false;
    std::vector<DynamicInfo> dynamicInfo;
    engine::Ref<engine::RectTransform> titleTransform;
    std::vector<engine::Ref<engine::RectTransform>> originTransformList;
    std::shared_ptr<RecycPoolManager> pool;
    base::FunctionPtr setValue;
    bool hasSourceData = false;
    engine::Vector2 prevContentPos;
    engine::Vector2 prevViewSize;
    std::shared_ptr<RecycLayoutBase> layout;
    RectInfo viewWorldRect;
    LayoutInfo layoutInfo;

private:
    engine::Vector2 ItemSize(int i, const std::string& key);
    bool Overlaps(const RecycScrollItemPtr& item) const;
    void SetEmptyAt(int i);
    bool PlaceRear(int i);
    bool PlaceFront(int i);
    void ExtendRear();
    void ExtendFront();
    void RecycleFrontOutOfView();
    void RecycleRearOutOfView();
    void InitialFill(int targetIndex);
    // Moves the nodes of the range from the rear down to index `to` onto their layout positions.
    void RepositionRange(int to);
    engine::Vector2 ChangeDynamic(const RecycItem& table, int idx);

    RecycScrollEnum::DirectionType direction_ = RecycScrollEnum::DirectionType::Vertical;
    int filling_ = 0;
    Stats stats_;
};

// The list engine of a vertical list: indices grow downward; scrolling the content up moves
// forward.
class VerticalRecycScrollSys : public RecycleScrollSys {
public:
    enum class VerticalMoveDir { Up = 0, Down = 1 };
    VerticalRecycScrollSys(engine::Ref<engine::RectTransform> content,
                           engine::Ref<engine::RectTransform> viewport, const LayoutInfo& layoutInfo,
                           std::vector<engine::Ref<engine::RectTransform>> originTransformList,
                           engine::Ref<engine::RectTransform> titleTransform, bool dynamicSize,
                           std::vector<DynamicInfo> dynamicInfo, int startPos, bool overlapByLocal);
    float LocateByLuaIndex(int index) override;
    void ValueChanged(engine::Vector2 v) override;
    float GetStartPos() override;

protected:
    bool UsesDynamicSize() const override { return true; }
};

// The list engine of a horizontal list: indices grow rightward; scrolling the content left
// moves forward.
class HorizontalRecycScrollSys : public RecycleScrollSys {
public:
    enum class HorizontalMoveDir { Left = 0, Right = 1 };
    HorizontalRecycScrollSys(engine::Ref<engine::RectTransform> content,
                             engine::Ref<engine::RectTransform> viewport, const LayoutInfo& layoutInfo,
                             std::vector<engine::Ref<engine::RectTransform>> originTransformList,
                             engine::Ref<engine::RectTransform> titleTransform, bool dynamicSize,
                             std::vector<DynamicInfo> dynamicInfo, int startPos, bool overlapByLocal);
    float LocateByLuaIndex(int index) override;
    void ValueChanged(engine::Vector2 v) override;
    float GetStartPos() override;
};

}  // namespace PModule
