/*
 * Preloads the assets listed under labels and reports progress while they arrive. A run gathers
 * the label indexes, opens a section on the shared LoadIndicator, starts bulk loads grouped by
 * asset type, then polls once a frame until the section is full or timed out. The section has to
 * be opened before the loads start, because some items are counted while a load is still being set
 * up. Typed loads ask the asset system from a routine of their own; reflective ones call a generic
 * method closed over the type name. PreloadRun ties a run's routines and callbacks together, so a
 * stopped run can silence them.
 */
#include <algorithm>
#include <exception>

#include "core/PCoroutineCtr.h"
#include "core/PDataParse.h"
#include "core/PDebug.h"
#include "core/PReflectCtr.h"
#include "core/PSltCtr.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AudioClip.h"
#include "engine/assets/AssetBind.h"
#include "engine/assets/AssetKinds.h"
#include "engine/object/Engine.h"
#include "engine/render/Material.h"
#include "engine/ui/InputActions.h"
#include "res/manager/GuardedCall.h"
#include "res/manager/HandleGuard.h"
#include "res/manager/PResCtr.h"

namespace PModule {

// State shared by the routines of one preload and, through live, by its arrival callbacks. It sits
// behind a shared_ptr because started loads can outlast the routine that started them.
// GatherLabels fills data2Load when single is set, otherwise keys2Preload and, with withA1, a1Arr.
struct PResCtr::PreloadRun {
    // Cleared when the run is stopped: loads still arriving for it then count nothing.
    std::shared_ptr<bool> live = std::make_shared<bool>(true);
    // Routines the run started on the routine controller.
    std::vector<std::uint32_t> routines;
    // Set by Owned once the inner routine has returned, also after a time-out. While it is false,
    // RunGuard treats the run as broken off.
    bool ended = false;
    bool single = false;  // gathers by type (data2Load), not by label
    bool withA1 = false;  // gathers the progress names of all labels
    // Type names the by-type gathering lets through. No value lets every type through, while an
    // empty list lets none through.
    std::optional<StrList> types;
    // Labels whose index was found, in the order given. A label named twice is kept twice here,
    // unlike in data2Load.
    StrList keys2Preload;
    StrList missing;  // labels left out because their index could not be loaded
    // One name per index entry, with an empty string for a null entry, so the length follows the
    // size of the gathered indexes.
    StrList a1Arr;
    // Label, then type name, then the entries of that type.
    OrderedMap<TypeGroups> data2Load;
};

namespace {

using engine::AssetHandle;
using Run = PResCtr::PreloadRun;
using RunPtr = std::shared_ptr<Run>;
using IndicatorPtr = PResCtr::IndicatorPtr;
using StrList = PResCtr::StrList;

void Progress(const PResCtr::IndicatorCb& cb, const IndicatorPtr& indicator) {
    if (cb) GuardedCall("preload progress callback", [&] { cb(indicator); });
}

void End(const PResCtr::EndCb& cb) {
    if (cb) GuardedCall("preload end callback", cb);
}

// Counts items that are finished without an arrival, such as entries with no address, so that
// WaitSection does not wait for them. A null indicator or a zero count does nothing.
void Count(const IndicatorPtr& indicator, std::size_t n) {
    if (indicator && n) indicator->AddNum(static_cast<std::int32_t>(n));
}

// A run that does not reach its end (stopped from outside, or its host gone) goes quiet and
// stops the loads it started, which release the handles they hold.
struct RunGuard {
    RunPtr run;
    // A run that ended leaves live set, so loads arriving after a time-out still count and report.
    // Otherwise the flag is cleared before the routines are stopped, so a callback fired during
    // the stopping already finds the run silent.
    ~RunGuard() {
        if (!run || run->ended) return;
        *run->live = false;
        // The result is tested because a run can be torn down when there is no controller to ask.
        if (auto ctr = PSltCtr::Slt<PCoroutineCtr>(false))
            for (auto id : run->routines) ctr->StopCRT(id, true);
        run->routines.clear();
    }
};

// Wraps the main routine of a run. If inner throws, or this frame is destroyed while suspended,
// ended stays false and the guard's destructor stops what the run started. The assignment
// therefore has to stay after the co_await.
engine::Routine Owned(RunPtr run, engine::Routine inner) {
    RunGuard guard{run};
    co_await std::move(inner);
    run->ended = true;
}

// Uses the shared routine controller when ctr is null. Returns 0 when there is no host, and an id
// of 0 is not recorded because there is nothing to stop later.
std::uint32_t StartOn(const PResCtr::CtrPtr& ctr, engine::Routine r, const RunPtr& run) {
    auto host = ctr ? ctr : PSltCtr::Slt<PCoroutineCtr>();
    std::uint32_t id = host ? host->StartCRT(std::move(r)) : 0;
    if (id && run) run->routines.push_back(id);
    return id;
}

// Gives an empty name for a null object and for one that is not an engine::Object.
std::string AssetName(const base::ObjectPtr& o) {
    auto* obj = dynamic_cast<engine::Object*>(o.get());
    return obj ? obj->GetName() : std::string();
}

// What every arriving asset of a preload does: count, log, mark progress, report.
PResCtr::AssetCb Arrival(IndicatorPtr indicator, PResCtr::IndicatorCb percentCallback,
                         std::shared_ptr<bool> live) {
    return [indicator = std::move(indicator), percentCallback = std::move(percentCallback),
            live = std::move(live)](base::ObjectPtr o) {
        // A null flag means the load belongs to no run, so its arrivals are counted without this
        // check.
        if (live && !*live) return;
        if (indicator) {
            indicator->AddNum(1);
            indicator->LogSuccess(AssetName(o));
            // WaitSection's time-out is about missing progress, so each arrival renews the time
            // stamp.
            indicator->UpdateTsLast();
        }
        Progress(percentCallback, indicator);
    };
}

std::string JsonList(const StrList& list) {
    return PDataParse::JSONStringify(base::ToValue(list));
}

// The last line of a run: all preloaded, or which labels were left out. A label the
// configuration lacks is a failure, never reported as an ordinary end.
void LogEnd(const Run& run, const std::string& shape) {
    if (run.missing.empty())
        PDebug::Log(shape + " All resources preloaded");
    else
        PDebug::LogError(shape + " Load error labels:" + JsonList(run.missing) +
                         " not preloaded: their index could not be loaded");
}

// Entries by type name, types in the order of their first entry.
PResCtr::TypeGroups GroupByType(const MResItemIndex& items) {
    // Null entries are dropped. The result is a map of its own, so callers can go on using it
    // after the label index has changed.
    PResCtr::TypeGroups groups;
    for (const auto& [key, entry] : items)
        if (entry) groups[entry->tp].push_back(entry);
    return groups;
}

const base::TypeInfo* SceneType() {
    return engine::AssetSystem::TypeOf<engine::SceneAsset>();
}

// The first generic argument of a closed load method is the asset type. The empty test must come
// first, since front() on an empty list is undefined.
bool ForScenes(const base::MethodPtr& m) {
    return m && !m->genericArgs.empty() && m->genericArgs.front() == SceneType();
}

// Waits while the section is short of its count and has made progress within its time-out.
engine::Routine WaitSection(IndicatorPtr indicator, bool reportTimeout) {
    for (;;) {
        // Tested before the time-out, so a full section is not reported as timed out. A section of
        // zero items returns at once, without waiting a frame.
        if (indicator->NumCurSection >= indicator->NumTotalSection) co_return;
        if (indicator->CheckTimeout()) {
            if (reportTimeout) indicator->LogError();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// The loadable kinds of the typed loads, found by the type's engine name, then its plain name.
const base::TypeInfo* TypedKind(const std::string& typeName) {
    using engine::AssetSystem;
    // Built once, on the first call. The scene type is in the list so that PreloadTypeImpl can
    // recognise it and take its separate path.
    static const std::vector<const base::TypeInfo*> kinds = {
        AssetSystem::TypeOf<engine::Sprite>(),
        AssetSystem::TypeOf<engine::SpriteAtlas>(),
        AssetSystem::TypeOf<engine::TextAsset>(),
        AssetSystem::TypeOf<engine::Shader>(),
        AssetSystem::TypeOf<engine::ShaderVariantCollection>(),
        AssetSystem::TypeOf<engine::TemplateAsset>(),
        AssetSystem::TypeOf<engine::DataAsset>(),
        AssetSystem::TypeOf<engine::AudioClip>(),
        AssetSystem::TypeOf<engine::Material>(),
        AssetSystem::TypeOf<engine::AnimationClip>(),
        AssetSystem::TypeOf<engine::AnimatorController>(),
        AssetSystem::TypeOf<engine::InputActionAsset>(),
        SceneType(),
    };
    // A name that finds a type outside the list does not end the search: the next name is still
    // tried. "Sprite" is looked up with the engine namespace in front first, then as plain
    // "Sprite".
    for (const std::string& name : {std::string(PReflectCtr::kEngineNamespace) + "." + typeName, typeName})
        if (const base::TypeInfo* t = PReflectCtr::FindType(name))
            if (std::find(kinds.begin(), kinds.end(), t) != kinds.end()) return t;
    return nullptr;
}

// The parameter types by which GenericBulkLoad finds the method. InvokeBulk builds its arguments
// in this same order, so the two must change together.
std::vector<base::TypeRef> GenericLoadParams() {
    return {base::Conv<StrList>::Type(), base::Conv<base::FunctionPtr>::Type(),
            base::Conv<engine::MergeMode>::Type()};
}

}  // namespace

// ---- label references ----

bool PResCtr::AddLabelRef(const std::string& label) {
    // Returns true when the label was not held before, which tells the caller to load it. A count
    // of 0 becomes 1 and gives true; a count of 2 becomes 3 and gives false.
    if (std::int32_t* count = labelRefCount.Find(label)) {
        const std::int32_t old = *count;
        *count = old + 1;
        return old <= 0;
    }
    labelRefCount.Set(label, 1);
    return true;
}

// Adds one reference per mention but returns a label once, and in reverse order. With nothing
// held, {a, b, a} leaves a at 2 and b at 1 and returns {a, b}; {x, y, z} returns {z, y, x}.
PResCtr::StrList PResCtr::AddLabelRefs(const StrList& labels) {
    StrList fresh;
    for (auto it = labels.rbegin(); it != labels.rend(); ++it)
        if (AddLabelRef(*it)) fresh.push_back(*it);
    return fresh;
}

// ---- the single-file preload ----

void PResCtr::PreloadRes(const StrList& labels, IndicatorCb percentCallback, EndCb endCallback,
                         std::optional<StrList> types, float timeout) {
    // Labels that are already held gain a reference and are not loaded again. If none is fresh,
    // the routine still runs with an empty list and calls the end callback.
    StrList fresh = AddLabelRefs(labels);
    // endCallback is copied rather than moved, because the branch below still needs it when the
    // routine cannot be started.
    if (!Start(PreloadResCrt(std::move(fresh), std::move(percentCallback), endCallback, std::move(types),
                             timeout))) {
        PDebug::LogError("PreloadRes error: no routine controller");
        End(endCallback);
    }
}

engine::Routine PResCtr::PreloadResCrt(StrList labels, IndicatorCb percentCallback, EndCb endCallback,
                                       std::optional<StrList> types, float timeout) {
    return PreloadResByLabels_ReflQueueSgl(std::move(labels), std::move(percentCallback),
                                           std::move(endCallback), std::move(types), timeout);
}

engine::Routine PResCtr::PreloadResByLabels_ReflQueueSgl(StrList labels, IndicatorCb percentCallback,
                                                         EndCb endCallback, std::optional<StrList> types,
                                                         float timeout) {
    auto run = std::make_shared<Run>();
    return Owned(run, SglImpl(Weak(), std::move(labels), std::move(percentCallback), std::move(endCallback),
                              std::move(types), timeout, run));
}

engine::Routine PResCtr::SglImpl(std::weak_ptr<PResCtr> w, StrList labels, IndicatorCb percentCallback,
                                 EndCb endCallback, std::optional<StrList> types, float timeout, RunPtr run) {
    auto indicator = std::make_shared<LoadIndicator>();
    run->single = true;
    run->types = std::move(types);
    // Every index has to be in before the first load starts, so NumTotal already covers all labels
    // when progress is first reported.
    engine::Routine gather = GatherLabels(w, std::move(labels), indicator, run);
    co_await std::move(gather);
    // Labels are loaded strictly one after the other. SglLabelImpl takes label and groups by
    // value, so its frame does not refer to data2Load while it is suspended.
    for (std::size_t i = 0; i < run->data2Load.Size(); ++i) {
        const auto& [label, groups] = run->data2Load.Entries()[i];
        engine::Routine one = SglLabelImpl(w, label, groups, indicator, percentCallback, timeout, run);
        co_await std::move(one);
    }
    // Also reached when labels were left out, when sections timed out, or when the controller went
    // away during the run, since the inner routines then simply return. The log line that follows
    // tells about left-out labels.
    End(endCallback);
    LogEnd(*run, "PreloadResByLabels_ReflQueueSgl");
}

engine::Routine PResCtr::PreloadResByLabel_ReflQueueSgl(std::string label, TypeGroups data2Preload,
                                                        IndicatorPtr indicator, IndicatorCb percentCallback,
                                                        std::optional<StrList>, float timeout) {
    auto run = std::make_shared<Run>();
    // SglLabelImpl and WaitSection use the indicator unchecked, so a null one is replaced here.
    if (!indicator) indicator = std::make_shared<LoadIndicator>();
    return Owned(run, SglLabelImpl(Weak(), std::move(label), std::move(data2Preload), std::move(indicator),
                                   std::move(percentCallback), timeout, run));
}

engine::Routine PResCtr::SglLabelImpl(std::weak_ptr<PResCtr> w, std::string label, TypeGroups data2Preload,
                                      IndicatorPtr indicator, IndicatorCb percentCallback, float timeout,
                                      RunPtr run) {
    // Each type gets a section and a time-out of its own, and the next type starts when the
    // previous one is full or has timed out.
    for (const auto& [typeName, entries] : data2Preload) {
        engine::Routine scenes;
        {
            // The lock is confined to this block and gone before the waits below, so a suspended
            // preload does not keep the controller alive.
            auto self = w.lock();
            if (!self) co_return;
            StrList addresses, names;
            addresses.reserve(entries.size());
            names.reserve(entries.size());
            for (const auto& e : entries) {
                // An entry without an address becomes an empty string, which keeps addresses as
                // long as entries. StartReflectiveLoad relies on that to count the entries it
                // leaves out.
                addresses.push_back(self->GetResName(*e).value_or(std::string()));
                names.push_back(e->a1);
            }
            // Has to come before StartReflectiveLoad, which can count items at once: those without
            // an address, or all of them when the type has no load method.
            indicator->ResetSection(typeName, names, timeout);
            scenes = self->StartReflectiveLoad(label, typeName, addresses, indicator, percentCallback, run);
        }
        // The scene routine counts every scene itself, so once it returns there is nothing left to
        // wait for.
        if (scenes.Valid()) {
            co_await std::move(scenes);
            continue;
        }
        engine::Routine wait = WaitSection(indicator, false);
        co_await std::move(wait);
    }
}

// ---- gathering ----

std::int32_t PResCtr::GroupLabelItemsByType(const std::string& label, const MResItemIndex& items,
                                            OrderedMap<TypeGroups>& data2Load,
                                            const std::optional<StrList>& types) {
    // A label named twice is taken once.
    if (data2Load.Contains(label)) return 0;
    // Set even if no entry passes the filter. The label then counts as taken and is later loaded
    // as zero groups.
    TypeGroups& groups = data2Load.Set(label, TypeGroups());
    // An index with one null entry, two of type Sprite and one of type Shader gives 2 when types
    // holds just Sprite, and 3 without a filter.
    std::int32_t n = 0;
    for (const auto& [key, entry] : items) {
        if (!entry) continue;
        if (types && std::find(types->begin(), types->end(), entry->tp) == types->end()) continue;
        groups[entry->tp].push_back(entry);
        ++n;
    }
    return n;
}

engine::Routine PResCtr::GatherLabels(std::weak_ptr<PResCtr> w, StrList labels, IndicatorPtr indicator,
                                      RunPtr run) {
    for (const std::string& label : labels) {
        {
            auto self = w.lock();
            if (!self) co_return;
            if (!self->labelIndex.Contains(label)) {
                // The strong reference is dropped before the wait, so a pending index load does
                // not keep the controller alive.
                self.reset();
                // A label whose index does not load is left out.
                engine::Routine load = EnsureLabelIndex(w, label);
                co_await std::move(load);
            }
        }
        // Locked and looked up afresh, because the controller or the index can have changed during
        // the wait. The items pointer is used up before the loop can suspend again.
        auto self = w.lock();
        if (!self) co_return;
        const MResItemIndex* items = self->labelIndex.Find(label);
        if (!items) {
            // Keeps each missing label once, even if it was asked for several times, so the final
            // log names it once.
            if (std::find(run->missing.begin(), run->missing.end(), label) == run->missing.end())
                run->missing.push_back(label);
            continue;
        }
        if (run->single) {
            std::int32_t n = self->GroupLabelItemsByType(label, *items, run->data2Load, run->types);
            if (n > 0) indicator->NumTotal += n;
            continue;
        }
        indicator->NumTotal += static_cast<std::int32_t>(items->Size());
        run->keys2Preload.push_back(label);
        if (run->withA1)
            for (const auto& [key, entry] : *items) run->a1Arr.push_back(entry ? entry->a1 : std::string());
    }
}

// Gives no result: the caller has to look the label up again to learn whether its index was
// loaded. GatherLabels does so right after the wait.
engine::Routine PResCtr::EnsureLabelIndex(std::weak_ptr<PResCtr> w, std::string label) {
    {
        auto self = w.lock();
        if (!self || self->labelIndex.Contains(label)) co_return;
    }
    engine::Routine load = LoadMResImpl(w, std::move(label), {}, {});
    co_await std::move(load);
}

// ---- loading one type ----

engine::Routine PResCtr::StartReflectiveLoad(const std::string& label, const std::string& typeName,
                                             const StrList& addresses, const IndicatorPtr& indicator,
                                             const IndicatorCb& percentCallback, const RunPtr& run) {
    // The returned routine is valid just for scenes, and the caller has to run it or the scenes
    // stay uncounted. For other types the load is started right here and an empty routine comes
    // back.
    StrList present;
    present.reserve(addresses.size());
    for (const auto& a : addresses)
        if (!a.empty()) present.push_back(a);
    // Entries with no address for the current quality would never arrive: they count as done.
    if (present.size() < addresses.size()) {
        Count(indicator, addresses.size() - present.size());
        Progress(percentCallback, indicator);
    }
    base::MethodPtr method;
    if (!GetLoadAssetsReflMethod(typeName, method)) {
        PDebug::LogError("Preload typeError:{0} num:{1}  files:{2}", typeName,
                         indicator ? indicator->NumTotalSection : 0, JsonList(present));
        // Without this the waiter would sit until the time-out. With 5 addresses of which 2 are
        // empty, 2 were counted above and 3 are counted here, which fills the section of 5.
        Count(indicator, present.size());
        return {};
    }
    // Scenes leave before the empty test. With no addresses their routine is still valid and ends
    // at once.
    if (ForScenes(method)) return PreloadScenes(std::move(present), percentCallback, indicator);
    if (present.empty()) return {};
    // The type name can stay empty because the closed method already fixes the type, and
    // LoadAssetsAsync_Refl does not read the name when it is given a method.
    AssetHandle h = LoadAssetsAsync_Refl("", present, Arrival(indicator, percentCallback, run->live), method);
    if (!h.IsValid()) {
        // A load that did not start brings no arrivals, so its items are counted as done here.
        Count(indicator, present.size());
        PDebug::LogError("PreloadResByLabels error type: " + typeName + " not exist");
        return {};
    }
    // The handle is filed under the label while the load is still running. That is why a failure
    // has to be taken out again by the callback below.
    AddCacheAASBdl(label, h, "", "");
    // A load that fails holds nothing worth keeping under the label.
    std::weak_ptr<PResCtr> w = Weak();
    // Captures a weak reference, so a load in progress does not keep the controller alive.
    h.OnCompleted([w, label](const AssetHandle& done) {
        if (done.Status() != engine::AsyncStatus::Failed) return;
        auto self = w.lock();
        CacheList* list = self && self->cacheByLabel ? self->cacheByLabel->Find(label) : nullptr;
        // The label may have left the cache since the load began, so a missing list or item means
        // there is nothing to undo.
        if (!list) return;
        auto it =
            std::find_if(list->begin(), list->end(), [&](const AASCacheItemPtr& i) { return i->bd == done; });
        if (it == list->end()) return;
        // This copy keeps the item alive after the erase, so its handle can be released once the
        // list no longer holds it.
        AASCacheItemPtr item = *it;
        list->erase(it);
        item->bd.Release();
    });
    return {};
}

engine::Routine PResCtr::PreloadResByType(std::string label, std::string typeName, StrList namesArr,
                                          IndicatorPtr indicator, IndicatorCb percentCallback) {
    // With a null run, PreloadTypedImpl passes no live flag and the arrivals count for as long as
    // the load goes on.
    return PreloadTypeImpl(Weak(), std::move(label), std::move(typeName), std::move(namesArr),
                           std::move(indicator), std::move(percentCallback), nullptr);
}

engine::Routine PResCtr::PreloadTypeImpl(std::weak_ptr<PResCtr> w, std::string label, std::string typeName,
                                         StrList names, IndicatorPtr indicator, IndicatorCb percentCallback,
                                         RunPtr run) {
    const base::TypeInfo* kind = TypedKind(typeName);
    // Scenes are counted but not loaded. TypedKind returns null for an unknown type, which falls
    // through to the next branch.
    if (kind == SceneType()) {
        engine::Routine scenes = PreloadScenes(std::move(names), percentCallback, indicator);
        co_await std::move(scenes);
        co_return;
    }
    // No load exists for this type, so all its names are counted as done and reported in one go.
    if (!kind) {
        Count(indicator, names.size());
        Progress(percentCallback, indicator);
        co_return;
    }
    engine::Routine typed =
        PreloadTypedImpl(w, kind, std::move(label), std::move(names), std::move(indicator),
                         std::move(percentCallback), std::move(run));
    co_await std::move(typed);
}

engine::Routine PResCtr::PreloadTypedImpl(std::weak_ptr<PResCtr> w, TypePtr type, std::string label,
                                          StrList names, IndicatorPtr indicator, IndicatorCb percentCallback,
                                          RunPtr run) {
    if (names.empty()) co_return;
    // The guard owns the handle across the wait. An early return, or the destruction of this frame
    // while suspended, releases it unless HandOn has been called.
    HandleGuard g(Assets().LoadAssets(
        type, names, Arrival(std::move(indicator), std::move(percentCallback), run ? run->live : nullptr),
        engine::MergeMode::Union));
    // Done at once: its assets are resident through an earlier handle, which keeps them.
    if (g.h.IsDone()) co_return;
    co_await g.h;
    if (g.h.Status() != engine::AsyncStatus::Succeeded) co_return;
    if (auto self = w.lock()) {
        // From here the label cache holds the handle, so the guard must give it up first. If the
        // controller is gone, this is skipped and the guard releases the handle.
        g.HandOn();
        self->AddCacheAASBdl(label, g.h, "", "");
    }
}

engine::Routine PResCtr::PreloadTyped(TypePtr type, std::string label, StrList names, IndicatorPtr indicator,
                                      IndicatorCb percentCallback) {
    return PreloadTypedImpl(Weak(), type, std::move(label), std::move(names), std::move(indicator),
                            std::move(percentCallback), nullptr);
}

// Loads nothing: it marks one scene as done per frame, so 3 scenes take 3 frames.
engine::Routine PResCtr::PreloadScenes(StrList names, IndicatorCb percentCallback, IndicatorPtr indicator) {
    for (const std::string& name : names) {
        if (indicator) {
            indicator->AddNum(1);
            // Logs the name without its last extension: "Main.scene" becomes "Main", and a name
            // without a dot stays whole.
            auto dot = name.rfind('.');
            indicator->LogSuccess(dot == std::string::npos ? name : name.substr(0, dot));
        }
        Progress(percentCallback, indicator);
        co_await engine::NextFrame{};
    }
}

// ---- the concurrent and the label-queue preloads ----

void PResCtr::StartTypedLoads(const CtrPtr& ctr, const std::string& label, const IndicatorPtr& indicator,
                              const IndicatorCb& percentCallback, const RunPtr& run) {
    const MResItemIndex* items = labelIndex.Find(label);
    // A label without an index starts nothing and counts nothing.
    if (!items) return;
    for (const auto& [typeName, entries] : GroupByType(*items)) {
        StrList names;
        for (const auto& e : entries)
            if (auto a = GetResName(*e); a && !a->empty()) names.push_back(std::move(*a));
        // Has to be compared before names is moved into the routine below. With 4 entries and 3
        // addresses, 1 is counted here and the routine accounts for the other 3.
        if (names.size() < entries.size()) {
            Count(indicator, entries.size() - names.size());
            Progress(percentCallback, indicator);
        }
        // One routine per type, all running side by side. Each is recorded in run, which lets
        // RunGuard stop them.
        StartOn(ctr,
                PreloadTypeImpl(Weak(), label, typeName, std::move(names), indicator, percentCallback, run),
                run);
    }
}

void PResCtr::StartReflectiveLoads(const std::string& label, const IndicatorPtr& indicator,
                                   const IndicatorCb& percentCallback, const RunPtr& run) {
    const MResItemIndex* items = labelIndex.Find(label);
    if (!items) return;
    for (const auto& [typeName, entries] : GroupByType(*items)) {
        StrList addresses;
        for (const auto& e : entries) addresses.push_back(GetResName(*e).value_or(std::string()));
        engine::Routine scenes =
            StartReflectiveLoad(label, typeName, addresses, indicator, percentCallback, run);
        // This method cannot wait, so a scene routine goes to the shared routine controller,
        // recorded in run like the others.
        if (scenes.Valid()) StartOn(nullptr, std::move(scenes), run);
    }
}

void PResCtr::PreloadResByLabel(const CtrPtr& ctr, const std::string& label, IndicatorPtr indicator,
                                IndicatorCb percentCallback) {
    // Only starts the loads: nothing waits for them or opens a section. The run is not wrapped by
    // Owned, so no RunGuard watches it and its live flag stays set.
    StartTypedLoads(ctr, label, indicator, percentCallback, std::make_shared<Run>());
}

void PResCtr::PreloadResByLabel_Refl(const std::string& label, IndicatorPtr indicator,
                                     IndicatorCb percentCallback) {
    // As with PreloadResByLabel, the caller gets control back at once and the section is the
    // caller's business.
    StartReflectiveLoads(label, indicator, percentCallback, std::make_shared<Run>());
}

engine::Routine PResCtr::PreloadResByLabels(StrList keys, IndicatorCb percentCallback, EndCb endCallback,
                                            float timeout) {
    auto run = std::make_shared<Run>();
    return Owned(run, AllAtOnceImpl(Weak(), std::move(keys), std::move(percentCallback),
                                    std::move(endCallback), timeout, false, run));
}

engine::Routine PResCtr::PreloadResByLabels_Refl(StrList labels, IndicatorCb percentCallback,
                                                 EndCb endCallback, float timeout) {
    auto run = std::make_shared<Run>();
    return Owned(run, AllAtOnceImpl(Weak(), std::move(labels), std::move(percentCallback),
                                    std::move(endCallback), timeout, true, run));
}

engine::Routine PResCtr::AllAtOnceImpl(std::weak_ptr<PResCtr> w, StrList labels, IndicatorCb percentCallback,
                                       EndCb endCallback, float timeout, bool reflective, RunPtr run) {
    auto indicator = std::make_shared<LoadIndicator>();
    run->withA1 = true;
    engine::Routine gather = GatherLabels(w, std::move(labels), indicator, run);
    co_await std::move(gather);
    // One section covers all labels: two labels with 3 and 4 entries give a section of 7 names. It
    // has to be open before the loads below, which may count entries without an address at once.
    indicator->ResetSection("main", run->a1Arr, timeout);
    // If the controller is gone nothing is started, but the wait and the end callback still
    // follow.
    if (auto self = w.lock())
        for (const std::string& label : run->keys2Preload) {
            if (reflective)
                self->StartReflectiveLoads(label, indicator, percentCallback, run);
            else
                self->StartTypedLoads(nullptr, label, indicator, percentCallback, run);
        }
    engine::Routine wait = WaitSection(indicator, true);
    co_await std::move(wait);
    End(endCallback);
    LogEnd(*run, reflective ? "PreloadResByLabels_Refl" : "PreloadResByLabels");
}

engine::Routine PResCtr::PreloadResByLabelsQueue(StrList keys, IndicatorCb percentCallback, EndCb endCallback,
                                                 float timeout) {
    auto run = std::make_shared<Run>();
    return Owned(run, QueueImpl(Weak(), std::move(keys), std::move(percentCallback), std::move(endCallback),
                                timeout, false, run));
}

engine::Routine PResCtr::PreloadResByLabels_ReflQueue(StrList labels, IndicatorCb percentCallback,
                                                      EndCb endCallback, float timeout) {
    auto run = std::make_shared<Run>();
    return Owned(run, QueueImpl(Weak(), std::move(labels), std::move(percentCallback), std::move(endCallback),
                                timeout, true, run));
}

engine::Routine PResCtr::QueueImpl(std::weak_ptr<PResCtr> w, StrList labels, IndicatorCb percentCallback,
                                   EndCb endCallback, float timeout, bool reflective, RunPtr run) {
    auto indicator = std::make_shared<LoadIndicator>();
    engine::Routine gather = GatherLabels(w, std::move(labels), indicator, run);
    co_await std::move(gather);
    // A label starts when the one before it is full or has timed out, and each label gets the
    // whole time-out for itself.
    for (std::size_t i = 0; i < run->keys2Preload.size(); ++i) {
        engine::Routine one = QueueLabelImpl(w, nullptr, run->keys2Preload[i], indicator, percentCallback,
                                             timeout, reflective, run);
        co_await std::move(one);
    }
    End(endCallback);
    LogEnd(*run, reflective ? "PreloadResByLabels_ReflQueue" : "PreloadResByLabelsQueue");
}

engine::Routine PResCtr::PreloadResByLabelQueue(CtrPtr ctr, std::string label, IndicatorPtr indicator,
                                                IndicatorCb percentCallback, float timeout) {
    auto run = std::make_shared<Run>();
    // QueueLabelImpl uses the indicator unchecked, so a null one is replaced here.
    if (!indicator) indicator = std::make_shared<LoadIndicator>();
    return Owned(run, QueueLabelImpl(Weak(), std::move(ctr), std::move(label), std::move(indicator),
                                     std::move(percentCallback), timeout, false, run));
}

engine::Routine PResCtr::PreloadResByLabel_ReflQueue(std::string label, IndicatorPtr indicator,
                                                     IndicatorCb percentCallback, float timeout) {
    auto run = std::make_shared<Run>();
    if (!indicator) indicator = std::make_shared<LoadIndicator>();
    return Owned(run, QueueLabelImpl(Weak(), nullptr, std::move(label), std::move(indicator),
                                     std::move(percentCallback), timeout, true, run));
}

engine::Routine PResCtr::QueueLabelImpl(std::weak_ptr<PResCtr> w, CtrPtr ctr, std::string label,
                                        IndicatorPtr indicator, IndicatorCb percentCallback, float timeout,
                                        bool reflective, RunPtr run) {
    // Stays empty on the typed path, where StartTypedLoads has already started everything and the
    // loop below has nothing to do. On the reflective path it is a copy, because the loop can
    // suspend and the index may change meanwhile.
    TypeGroups groups;
    {
        auto self = w.lock();
        const MResItemIndex* items = self ? self->labelIndex.Find(label) : nullptr;
        if (!items) co_return;
        StrList names;
        for (const auto& [key, entry] : *items) names.push_back(entry ? entry->a1 : std::string());
        // One section for the whole label, opened before either path can count into it.
        indicator->ResetSection(label, names, timeout);
        if (!reflective)
            self->StartTypedLoads(ctr, label, indicator, percentCallback, run);
        else
            groups = GroupByType(*items);
    }
    for (const auto& [typeName, entries] : groups) {
        engine::Routine scenes;
        {
            auto self = w.lock();
            if (!self) co_return;
            StrList addresses;
            for (const auto& e : entries) addresses.push_back(self->GetResName(*e).value_or(std::string()));
            scenes = self->StartReflectiveLoad(label, typeName, addresses, indicator, percentCallback, run);
        }
        // Other types are just started and then load side by side, whereas scenes are waited for
        // and hold back the types after them.
        if (scenes.Valid()) co_await std::move(scenes);
    }
    engine::Routine wait = WaitSection(indicator, !reflective);
    co_await std::move(wait);
}

// ---- the reflective bulk load ----

namespace {

// The generic bulk load as the registry has it; null when it is not registered.
base::MethodPtr GenericBulkLoad() {
    // A failed lookup arrives as an exception and is turned into null, which the callers test for.
    try {
        return PReflectCtr::GetReflectMethod("PModule.PResCtr", "LoadAssetsAsync_Refl_Tmp",
                                             GenericLoadParams());
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::string EngineName(const std::string& typeName) {
    return std::string(PReflectCtr::kEngineNamespace) + "." + typeName;
}

}  // namespace

// Fills the table of closed load methods once. If the generic method is not registered, the table
// stays null and the next call tries again.
bool PResCtr::InitLoadAssetsReflMethods() {
    if (loadAssetsReflMethods) return true;
    base::MethodPtr generic = GenericBulkLoad();
    if (!generic) return false;
    loadAssetsReflMethods = std::make_shared<OrderedMap<base::MethodPtr>>();
    // A type that does not resolve is left out without an error; GetLoadAssetsReflMethod tries
    // such a name again when it is asked for.
    for (const auto& [name, one] : preloadType)
        if (ResolveLoadType(name, false))
            if (auto m = PReflectCtr::MakeGenericMethodExt(generic, {EngineName(name)}))
                loadAssetsReflMethods->Set(name, std::move(m));
    return true;
}

// On false, method is null, so a value the caller had in it does not survive.
bool PResCtr::GetLoadAssetsReflMethod(const std::string& typeName, base::MethodPtr& method) {
    method = nullptr;
    if (!InitLoadAssetsReflMethods()) return false;
    if (const base::MethodPtr* m = loadAssetsReflMethods->Find(typeName)) {
        method = *m;
        return true;
    }
    base::MethodPtr generic = GenericBulkLoad();
    if (!generic) return false;
    // Only a type that has an asset kind can be loaded: the engine's name first, then as written.
    base::MethodPtr closed;
    if (ResolveLoadType(typeName, false))
        closed = PReflectCtr::MakeGenericMethodExt(generic, {EngineName(typeName)});
    if (!closed && ResolveLoadType(typeName, true))
        closed = PReflectCtr::MakeGenericMethodExt(generic, {typeName});
    if (!closed) return false;
    // Successes are kept under the name as asked for, so later calls take the short path above.
    // Failures are not kept and are searched again each time.
    loadAssetsReflMethods->Set(typeName, closed);
    method = std::move(closed);
    return true;
}

namespace {

AssetHandle InvokeBulk(const base::MethodPtr& method, const StrList& resNames, PResCtr::AssetCb callback,
                       engine::MergeMode mode) {
    // The order and types have to match GenericLoadParams, by which the method was found. The
    // asset type is not among them, since it is fixed by the closed method.
    std::vector<base::Value> args = {base::ToValue(resNames), base::ToValue(std::move(callback)),
                                     base::ToValue(mode)};
    return base::FromValue<AssetHandle>(method->Invoke(base::Value(), std::move(args)));
}

// The way without a closed method: the type travels as a string argument. An unknown type, or an
// exception from the lookup or the call, gives an empty handle, so callers have to test the
// result.
AssetHandle BulkByName(const std::string& typeName, const StrList& resNames, PResCtr::AssetCb callback,
                       engine::MergeMode mode) {
    const base::TypeInfo* t = PReflectCtr::FindType(typeName, false);
    if (!t) return {};
    std::vector<base::TypeRef> params = {base::Conv<std::string>::Type(), base::Conv<StrList>::Type(),
                                         base::Conv<base::FunctionPtr>::Type(),
                                         base::Conv<engine::MergeMode>::Type()};
    // Passes the full name of the type that was found, which can differ from the name the caller
    // wrote.
    std::vector<base::Value> args = {base::Value(t->fullName), base::ToValue(resNames),
                                     base::ToValue(std::move(callback)), base::ToValue(mode)};
    try {
        return base::FromValue<AssetHandle>(
            PReflectCtr::ReflectMethodInvoke("engine.Assets", "LoadAssetsAsync", params, nullptr,
                                             base::Value(), std::span<base::Value>(args)));
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

// With a method, typeName is ignored; without one, the type is found by name. Union asks for the
// assets of all the keys together.
engine::AssetHandle PResCtr::LoadAssetsAsync_Refl(const std::string& typeName, const StrList& resNames,
                                                  AssetCb callback, const base::MethodPtr& method) {
    if (method) return InvokeBulk(method, resNames, std::move(callback), engine::MergeMode::Union);
    return BulkByName(typeName, resNames, std::move(callback), engine::MergeMode::Union);
}

// The same two ways as LoadAssetsAsync_Refl, but with Intersection, which keeps just the assets
// that every key leads to. For a single key both modes ask for the same assets.
engine::AssetHandle PResCtr::LoadAssetsAsync_ReflSgl(const std::string& typeName, const StrList& resNames,
                                                     AssetCb callback, const base::MethodPtr& method) {
    if (method) return InvokeBulk(method, resNames, std::move(callback), engine::MergeMode::Intersection);
    return BulkByName(typeName, resNames, std::move(callback), engine::MergeMode::Intersection);
}

// GenericBulkLoad looks this method up by its name as a string, so renaming it here alone would
// leave the reflective loads without a method.
engine::AssetHandle PResCtr::LoadAssetsAsync_Refl_Tmp(TypePtr type, const StrList& keys, AssetCb callback,
                                                      engine::MergeMode mode) {
    // An empty callback is passed on as an empty AssetCallback rather than wrapped into one that
    // could not be called.
    engine::AssetSystem::AssetCallback each;
    if (callback) each = std::move(callback);
    return Assets().LoadAssets(type, keys, std::move(each), mode);
}

}  // namespace PModule
