#pragma once

#include <memory>
#include <vector>

#include "base/Value.h"
#include "engine/object/Routine.h"
#include "engine/ui/ScrollView.h"
#include "scene/ui/widgets/RecycRecords.h"
#include "scene/ui/widgets/RecycleScrollSys.h"

namespace PModule {

class LuaTable;

// The list view scripts use to show a long list with only as many item nodes as the view
// needs: a scroll view with the list's settings and a scroll engine for its axis, made when the
// component is created while the game runs. Scripts own the items (an array of tables) and the
// fill function; indices from scripts are one-based, the fill's index and GetCrtRange's values
// zero-based. GetCrtRange gives one list, the same on every call, as scripts see shared lists
// (range[1] is the first index, range[2] the last).
//
// Inserts, deletes and changes move the content (and the start of a drag in progress) by the
// engine's offset, so the items in view stay where they are. The animated locate is a routine
// on the component; a new locate of either kind ends it.
class RecyclableScrollRect : public engine::ScrollView {
public:
    bool overlapByLocal = false;
    RecycScrollEnum::DirectionType direction = RecycScrollEnum::DirectionType::Vertical;
    RecycScrollEnum::LayoutType layout = RecycScrollEnum::LayoutType::List;
    RectPadding padding;
    RecycScrollEnum::VerticalChildAlignment verticalChildAlignment =
        RecycScrollEnum::VerticalChildAlignment::VerticalLeft;
    RecycScrollEnum::HorizontalChildAlignment horizontalChildAlignment =
        RecycScrollEnum::HorizontalChildAlignment::HorizontalTop;
    engine::Vector2 gridXy;
    float spacing = 0;
    engine::Vector2 gridSpacing;
    RecycScrollEnum::VerticalStartPos verticalStartPos = RecycScrollEnum::VerticalStartPos::Top;
    RecycScrollEnum::HorizontalStartPos horizontalStartPos = RecycScrollEnum::HorizontalStartPos::Left;
    std::vector<engine::Ref<engine::RectTransform>> originTransformList;
    engine::Ref<engine::RectTransform> titleTransform;
    bool dynamicSize = false;
    std::vector<DynamicInfo> dynamicInfo;

    // ---- the scripts' operations ----
    // Throws RecycArgumentError, changing nothing, for an array that is not a sequence of tables.
    void SetSourceData(const std::shared_ptr<LuaTable>& sourceData, const base::FunctionPtr& setValue,
                       int luaIndex);
    void Insert(const std::shared_ptr<LuaTable>& table, int index);
    void Delete(int index);
    void Change(const std::shared_ptr<LuaTable>& table, int index);
    void LocateByLuaIndex(int index, float time);
    void LocateByNormalize(float value);
    void LocateByNormalizeAnim(float value, float time);
    base::ListPtr GetCrtRange();
    engine::Node* GetTrByIndex(int index);
    void AddValueChangedCb(const base::FunctionPtr& valueChangeFun) { valueChangedCb = valueChangeFun; }
    void SetDynViewRect(bool dynRect);
    void Test() {}

    const std::shared_ptr<RecycleScrollSys>& ScrollSys() const { return scrollSys; }
    int LuaIndex() const { return luaIndex; }
    bool IsLocating() const { return locate_.IsRunning(); }

    void Awake() override;
    void OnDestroy() override;

private:
    bool HasSys() const;
    void AfterSetContent();
    // The list's axis of the scroll view: 0 horizontal, 1 vertical.
    int Axis() const { return direction == RecycScrollEnum::DirectionType::Horizontal ? 0 : 1; }
    void Compensate(engine::Vector2 offset);
    void StopLocate();
    engine::Routine Locate(float origin, float value, float step);

    std::shared_ptr<RecycleScrollSys> scrollSys;
    int luaIndex = 0;
    base::FunctionPtr valueChangedCb;
    engine::RoutineHandle locate_;
    std::uint32_t listener_ = 0;
};

void RegisterRecycTypes();

}  // namespace PModule
