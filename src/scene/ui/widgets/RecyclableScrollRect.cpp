/*
 * Connects a scroll view to the scroll engine that recycles its item nodes. Awake picks the engine
 * for the list's axis, and scroll movement then reaches it through the listener added there, ahead
 * of the script's own callback. Inserts, deletes and changes give back an offset that Compensate
 * applies to the content, while locating turns an index into a normalised position that is set at
 * once or over several frames. Operations that need the engine ask HasSys first and do nothing
 * when there is none.
 */
#include "scene/ui/widgets/RecyclableScrollRect.h"

#include <cmath>

#include "core/PDebug.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "lua/LuaRef.h"
#include "scene/ui/widgets/RecycErrors.h"

namespace PModule {

using engine::Vector2;

namespace {

// ItemOf reads the values by position, so this order must match its indices 0 and 1.
constexpr const char* kItemFields[] = {"prefabName", "needDynSize"};

// A field that is absent or of another type leaves the value a new RecycItem starts with.
RecycItem ItemOf(std::shared_ptr<LuaTable> table, std::span<const base::Value> fields) {
    RecycItem item;
    item.table = std::move(table);
    if (fields.size() > 0 && fields[0].IsString()) item.prefabName = fields[0].AsString();
    if (fields.size() > 1 && fields[1].IsBool()) item.needDynSize = fields[1].AsBool();
    return item;
}

RecycItem ItemOf(const std::shared_ptr<LuaTable>& table) {
    const std::vector<base::Value> fields = table->GetFields(kItemFields);
    return ItemOf(table, fields);
}

}  // namespace

// The scroll flags are set outside play mode too, but the engine is made only while the game runs.
// When no engine is made, no listener is added either.
void RecyclableScrollRect::Awake() {
    using DT = RecycScrollEnum::DirectionType;
    scrollsVertically = direction == DT::Vertical;
    scrollsHorizontally = direction == DT::Horizontal;
    if (!engine::Engine::Current().Application().isPlaying) return;
    if (direction != DT::Vertical && direction != DT::Horizontal) {
        PDebug::LogError("RecyclableScrollRect: direction out of range");
        return;
    }
    const LayoutInfo info(layout, padding, spacing, gridXy, gridSpacing, verticalChildAlignment,
                          horizontalChildAlignment);
    engine::Ref<engine::RectTransform> view = engine::Ref<engine::RectTransform>::FromRaw(ViewRect());
    try {
        if (direction == DT::Vertical)
            scrollSys = std::make_shared<VerticalRecycScrollSys>(
                content, view, info, originTransformList, titleTransform, dynamicSize, dynamicInfo,
                static_cast<int>(verticalStartPos), overlapByLocal);
        else
            scrollSys = std::make_shared<HorizontalRecycScrollSys>(
                content, view, info, originTransformList, titleTransform, dynamicSize, dynamicInfo,
                static_cast<int>(horizontalStartPos), overlapByLocal);
    } catch (const std::exception& e) {
        // The exception ends here, so the component lives on without an engine.
        PDebug::LogError(std::string("RecyclableScrollRect: ") + e.what());
        scrollSys.reset();
        return;
    }
    // The engine goes first, so a script callback that asks for the range or a node gets the ones
    // for the new position.
    listener_ = ValueChanged().Add([this](Vector2 v) {
        if (scrollSys) scrollSys->ValueChanged(v);
        if (valueChangedCb) {
            base::Value args[] = {base::ToValue(v)};
            valueChangedCb->Invoke(args);
        }
    });
}

void RecyclableScrollRect::OnDestroy() {
    ValueChanged().Remove(listener_);
    valueChangedCb.reset();
    StopLocate();
    // The engine holds the script's items and fill: let them go, unless a fill destroyed the
    // list and the engine is still running it (then they go with this component).
    if (scrollSys && !scrollSys->IsFilling()) scrollSys.reset();
}

bool RecyclableScrollRect::HasSys() const {
    if (scrollSys) return true;
    PDebug::LogError("ScrollSys Is Null");
    return false;
}

void RecyclableScrollRect::SetSourceData(const std::shared_ptr<LuaTable>& sourceData,
                                         const base::FunctionPtr& setValue, int index) {
    if (!HasSys()) return;
    // The engine makes the same check, but by then the running locate would be stopped and
    // luaIndex overwritten.
    if (scrollSys->IsFilling())
        throw RecycBusyError("RecyclableScrollRect.SetSourceData: the list is filling an item");
    RecycItemList items;
    if (sourceData) {
        std::string error;
        const bool ok = sourceData->ReadTableSequence(
            kItemFields,
            [&](std::shared_ptr<LuaTable> t, std::span<const base::Value> f) {
                items.push_back(ItemOf(std::move(t), f));
            },
            error);
        if (!ok) throw RecycArgumentError("RecyclableScrollRect.SetSourceData: sourceData: " + error);
    }
    StopLocate();
    // A target past the end shows the last item.
    luaIndex = std::min(index, static_cast<int>(items.size()));
    // The flag tells a null array from an empty one, which the items alone cannot. luaIndex must
    // be set before this call, because AfterSetContent reads it during the call: with 10 items and
    // an index of 25 it is 10.
    scrollSys->SetSourceData(
        std::move(items), sourceData != nullptr, setValue, [this] { AfterSetContent(); }, luaIndex);
}

// Runs inside the engine's SetSourceData, when the new layout exists but no node is placed. The
// range is empty then, so the engine cannot answer that the target is already shown.
void RecyclableScrollRect::AfterSetContent() {
    if (luaIndex > 0)
        LocateByLuaIndex(luaIndex, 0);
    else
        SetNormalizedPosition(Axis(), scrollSys->GetStartPos());
}

void RecyclableScrollRect::Compensate(Vector2 offset) {
    if (offset.EqualsExact(Vector2::zero)) return;
    if (engine::RectTransform* c = content.Get()) c->SetAnchoredPosition(c->GetAnchoredPosition() + offset);
    dragStartContentPosition += offset;
}

// An index below 1 appends. Otherwise the item takes that place, up to one past the last.
void RecyclableScrollRect::Insert(const std::shared_ptr<LuaTable>& table, int index) {
    if (!table || !HasSys()) return;
    const RecycItem item = ItemOf(table);
    Compensate(index < 1 ? scrollSys->Insert(item) : scrollSys->InsertByIndex(item, index));
}

void RecyclableScrollRect::Delete(int index) {
    if (!HasSys()) return;
    // A delete's offset counts the opposite way from those of Insert and Change, so it is negated.
    Compensate(-scrollSys->Delete(index));
}

void RecyclableScrollRect::Change(const std::shared_ptr<LuaTable>& table, int index) {
    if (!table || !HasSys()) return;
    Compensate(scrollSys->Change(ItemOf(table), index));
}

void RecyclableScrollRect::LocateByLuaIndex(int index, float time) {
    if (!HasSys()) return;
    const float pos = scrollSys->LocateByLuaIndex(index);
    // A negative position means that the item already has a node and the view can stay where it
    // is.
    if (pos < 0) return;
    if (time > 0)
        LocateByNormalizeAnim(pos, time);
    else
        LocateByNormalize(pos);
}

void RecyclableScrollRect::LocateByNormalize(float value) {
    if (!std::isfinite(value)) return;
    StopLocate();
    SetNormalizedPosition(Axis(), value);
}

void RecyclableScrollRect::StopLocate() {
    if (locate_) locate_.Stop();
    locate_ = {};
}

// Moves in equal steps: from 0.2 to 0.6 with a step of 0.25 it sets 0.3, 0.4, 0.5 and 0.6, then a
// last pass sets the target itself, so no rounding error remains.
engine::Routine RecyclableScrollRect::Locate(float origin, float value, float step) {
    float t = 0;
    for (;;) {
        if (t >= 1) {
            SetNormalizedPosition(Axis(), value);
            co_return;
        }
        t = std::min(t + step, 1.0f);
        SetNormalizedPosition(Axis(), engine::Scalar::Clamp01(origin + (value - origin) * t));
        co_await engine::NextFrame{};
    }
}

void RecyclableScrollRect::LocateByNormalizeAnim(float value, float time) {
    if (!std::isfinite(value)) return;
    // Written as a negation so that a NaN time also takes the immediate path.
    if (!(time > 0)) {
        LocateByNormalize(value);
        return;
    }
    const float origin = GetNormalizedPosition(Axis());
    float frame = engine::GetTime().frameDelta;
    // Before the first frame there is no frame time yet: take the frame rate's.
    if (!(frame > 0))
        frame = 1.0f / static_cast<float>(std::max(1, engine::Engine::Current().Application().frameRate));
    // The step is fixed from one frame's time: 0.02 over a time of 0.5 gives 0.04, so 25 steps.
    // Later frames of another length change the duration, not the step.
    const float step = frame / time;
    StopLocate();
    locate_ = StartRoutine(Locate(origin, value, std::isfinite(step) ? step : 1.0f));
}

base::ListPtr RecyclableScrollRect::GetCrtRange() {
    if (!HasSys()) return nullptr;
    return scrollSys->GetCrtRange();
}

// Null also for an item outside the placed range, which has no node.
engine::Node* RecyclableScrollRect::GetTrByIndex(int index) {
    if (!HasSys()) return nullptr;
    return scrollSys->GetTrByIndex(index - 1);
}

void RecyclableScrollRect::SetDynViewRect(bool dynRect) {
    if (!HasSys()) return;
    scrollSys->SetDynViewRect(dynRect);
}

}  // namespace PModule
