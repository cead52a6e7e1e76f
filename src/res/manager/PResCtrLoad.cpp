/*
 * Loads assets by lookup name, catalog address, key list or type name, in blocking, callback,
 * routine and task forms. Name lookups narrow down to one address or packaged path, and address
 * loads then obtain a handle from the asset system. The forms share one ownership rule for catalog
 * handles: one that is done at once is released after its result is read, one that finishes later
 * goes into the manager's handle cache on success and is released on failure. Pending loads hold
 * the manager weakly, so they may outlive it. Timing probes at the end exercise these paths.
 */
#include "base/Text.h"
#include "core/PCoroutineCtr.h"
#include "core/PDataParse.h"
#include "core/PDebug.h"
#include "core/PReflectCtr.h"
#include "core/PSltCtr.h"
#include "core/PTimeCtr.h"
#include "engine/assets/AssetBind.h"
#include "engine/assets/AssetKinds.h"
#include "engine/device/Console.h"
#include "engine/object/Engine.h"
#include "res/manager/HandleGuard.h"
#include "res/manager/PResCtr.h"

namespace PModule {

namespace {

using engine::AssetHandle;
using engine::AsyncStatus;

// A finished handle may still have failed, so IsDone() alone does not show that there is a result.
bool Succeeded(const AssetHandle& h) {
    return h.Status() == AsyncStatus::Succeeded;
}

// A key query may finish with no assets at all; that gives null here instead of reading the front
// of an empty list.
PResCtr::ObjectPtr FirstOf(const AssetHandle& h) {
    auto all = h.Results();
    return all.empty() ? nullptr : all.front();
}

// Builds a list of its own with its own pointers, so it can still be used after the handle has
// been released.
PResCtr::ObjList ListOf(const AssetHandle& h) {
    return std::make_shared<std::vector<PResCtr::ObjectPtr>>(h.Results());
}

std::string KeysText(const std::vector<std::string>& keys) {
    return PDataParse::JSONStringify(base::ToValue(keys));
}

// The per-asset callback of a bulk load: counts the assets of this call.
engine::AssetSystem::AssetCallback Counting(PResCtr::EachCb each, std::size_t keys) {
    // Without a caller's callback the loader gets an empty one, and no counting takes place.
    if (!each) return {};
    // The counter is shared because the returned callable may be copied, and each copy would
    // otherwise count from zero. For three keys the first two assets are reported as (o, 1, 3) and
    // (o, 2, 3); the last number is how many keys were passed, not how many assets were found.
    auto count = std::make_shared<int>(0);
    return [each = std::move(each), count, n = static_cast<int>(keys)](const base::ObjectPtr& o) {
        each(o, ++*count, n);
    };
}

// Ends a task form: the caller's callback, then the task's result; a callback that throws faults
// the task.
template <class T, class Callback>
auto Finisher(engine::Task<T> task, Callback callback) {
    // The task is captured by copy and completes the one the caller holds. The lambda is mutable
    // because completing the task and moving the value both change its state.
    return [task, callback](T value) mutable {
        try {
            // The callback runs before the result is set, so whoever waits on the task finds the
            // callback's work done. It must also come first because the value is moved away on the
            // next line.
            if (callback) callback(value);
            task.SetResult(std::move(value));
        } catch (const std::exception& e) {
            task.SetError(e.what());
        }
    };
}

// The end of a routine form's load, once its handle is done: a handle that was done at once is
// dropped (the asset was resident and stays so), a later one goes into the handle cache under the
// label, a failed one is dropped; the percent callback hears the end. True when it succeeded.
bool SettleRoutineLoad(const std::weak_ptr<PResCtr>& w, HandleGuard& g, bool atOnce,
                       const PResCtr::PercentCb& percentCb, const std::string& label, const std::string& name,
                       const std::string& key) {
    // Read before the handle may be dropped, since the later steps and the return value still
    // depend on the outcome.
    const bool ok = Succeeded(g.h);
    if (atOnce || !ok) g.Drop();
    if (percentCb) percentCb(1);
    if (ok && !atOnce)
        if (auto self = w.lock()) {
            // Handing on comes before caching, so that the guard and the cache do not both answer
            // for the handle. If the manager is gone, neither step runs and the handle stays with
            // the guard.
            g.HandOn();
            self->AddCacheAASBdl(label, g.h, name, key);
        }
    return ok;
}

// The base type of engine objects, looked up by name. The type-name forms accept it beside the
// registered asset kinds.
const base::TypeInfo* ObjectType() {
    return base::TypeRegistry::Instance().FindByFullName("engine.Object");
}

}  // namespace

// ---- by lookup name ----

PResCtr::ObjectPtr PResCtr::LoadRes(TypePtr type, const std::string& fileName, int resType,
                                    const std::string& suffix, AssetCb callback, PercentCb percentCb) {
    // A resType of 1 looks in the catalog only, 2 in the packaged resources only, and any other
    // value tries the catalog first and then the packaged resources. With a callback the return
    // value is null in all three cases, even if the asset was there at once.
    if (callback) {
        if (resType == 2) {
            LoadResInner(type, fileName, std::move(callback), std::move(percentCb));
        } else if (resType == 1) {
            LoadResOuter(type, fileName, suffix, std::move(callback), std::move(percentCb));
        } else {
            // The catalog answer may come after the manager is gone. The weak pointer makes that
            // visible, and the caller then gets null instead of no answer.
            std::weak_ptr<PResCtr> w = Weak();
            auto orInner = [w, type, fileName, callback, percentCb](ObjectPtr o) {
                // IsLive decides, not a mere null test, so an object that is no longer live also
                // leads on to the packaged resources.
                if (engine::IsLive(o.get())) {
                    callback(o);
                    return;
                }
                if (auto self = w.lock())
                    self->LoadResInner(type, fileName, callback, percentCb);
                else
                    callback(nullptr);
            };
            // The percent callback goes to both attempts, so after a failed catalog load it can
            // start again from a low value for the packaged one.
            LoadResOuter(type, fileName, suffix, orInner, percentCb);
        }
        return nullptr;
    }
    if (resType == 1) return LoadResOuter(type, fileName, suffix, {}, percentCb);
    if (resType == 2) return LoadResInner(type, fileName, {}, percentCb);
    // The blocking counterpart of the callback chain above: the second load starts only when the
    // first gave no live object.
    ObjectPtr outer = LoadResOuter(type, fileName, suffix, {}, percentCb);
    if (engine::IsLive(outer.get())) return outer;
    return LoadResInner(type, fileName, {}, percentCb);
}

PResCtr::ObjectPtr PResCtr::LoadResOuter(TypePtr type, const std::string& fileName, const std::string& suffix,
                                         AssetCb callback, PercentCb percentCb) {
    // A name without an entry in the lookup table is taken as a catalog address itself.
    MResItemAasPtr entry = GetResItemOuter(fileName);
    if (!entry) return LoadResFromAas(type, fileName, suffix, std::move(callback), std::move(percentCb));
    std::optional<std::string> address;
    try {
        address = GetResName(*entry);
        // The suffix selects a part of the asset and gets its brackets here: the address
        // "icons.png" with the suffix "coin" becomes "icons.png[coin]".
        if (address && !address->empty() && !suffix.empty()) *address += "[" + suffix + "]";
    } catch (const std::exception& e) {
        PDebug::LogWarning("PResCtr.LoadResOuter Error: {0}", e.what());
        if (callback) callback(nullptr);
        return nullptr;
    }
    // An entry without a usable address ends as a miss. The callback is answered at once, so the
    // caller does not wait for a load that was never started.
    if (!address || address->empty()) {
        if (callback) callback(nullptr);
        return nullptr;
    }
    // The missing callback is what makes the load blocking; there is no separate flag for it on
    // this level.
    const bool sync = !callback;
    // The entry's label and the lookup name go along because the handle is cached under them once
    // the load succeeds.
    return LoadAssetAsync(type, *address, sync, std::move(callback), entry->lb, fileName,
                          std::move(percentCb));
}

PResCtr::ObjectPtr PResCtr::LoadResFromAas(TypePtr type, const std::string& key, const std::string& suffix,
                                           AssetCb callback, PercentCb percentCb) {
    // Here the suffix is appended as it stands, without added brackets: "icons.png" and "[coin]"
    // give "icons.png[coin]".
    const std::string full = suffix.empty() ? key : key + suffix;
    // Asking the catalog first turns an unknown address into a plain null without starting a load.
    if (!CheckResExistAas(full)) {
        if (callback) callback(nullptr);
        return nullptr;
    }
    const bool sync = !callback;
    return LoadAssetAsync(type, full, sync, std::move(callback), "", "", std::move(percentCb));
}

// Loads a packaged resource by its lookup name. With a callback the load is asynchronous and the
// return value null; without one it blocks. The handles of this path are not put into the handle
// cache.
PResCtr::ObjectPtr PResCtr::LoadResInner(TypePtr type, const std::string& fileName, AssetCb cb,
                                         PercentCb percentCb) {
    std::optional<std::string> path = GetResPathInner(fileName);
    if (cb) {
        if (!path || path->empty()) {
            // Nothing would ever arrive: say so and answer at once.
            PDebug::LogWarning("PResCtr.LoadResInner Error: {0}",
                               "no packaged resource for \"" + fileName + "\"");
            cb(nullptr);
            return nullptr;
        }
        AssetHandle request = Assets().LoadPackagedAsync(type, *path);
        if (percentCb) Start(ReportOperationProgress(request, percentCb));
        // Hands on whatever result the finished request has, without testing its status, so the
        // callback must be ready for null. The callback is moved into the lambda and cannot be
        // used after this line.
        request.OnCompleted([cb = std::move(cb)](const AssetHandle& done) { cb(done.Result()); });
        return nullptr;
    }
    if (!path) {
        PDebug::LogWarning("PResCtr.LoadResInner Error: {0}",
                           "no packaged resource for \"" + fileName + "\"");
        return nullptr;
    }
    std::string error;
    ObjectPtr asset = Assets().LoadPackaged(type, *path, &error);
    // The error text is the sign of failure here: any text is logged and turns the result into
    // null.
    if (!error.empty()) {
        PDebug::LogWarning("PResCtr.LoadResInner Error: {0}", error);
        return nullptr;
    }
    return asset;
}

// ---- by catalog address ----

namespace {

// The shared steps of the single loads: `first` reads the result of a finished handle.
template <class Result, class Cache>
PResCtr::ObjectPtr SingleLoad(AssetHandle h, bool isSync, PResCtr::AssetCb callback,
                              PResCtr::PercentCb percentCb, Result first, Cache cache, std::string failure) {
    // An asset that is ready at once is answered within the call, both through the callback and as
    // the return value, even for an asynchronous request. The result is read first, because the
    // handle is given up on the next line and is not cached.
    if (h.IsDone()) {
        PResCtr::ObjectPtr r = first(h);
        h.Release();
        if (percentCb) percentCb(1);
        if (callback) callback(r);
        return r;
    }
    if (!isSync) {
        // Progress runs as a separate routine beside the load. Without a coroutine service the
        // load goes on, only unreported.
        if (percentCb)
            if (auto ctr = PSltCtr::Slt<PCoroutineCtr>())
                ctr->StartCRT(PResCtr::ReportHandleProgress(h, percentCb));
        // The lambda holds copies of what it needs, because this function has returned by the time
        // it runs.
        h.OnCompleted([callback, first, cache, failure](const AssetHandle& done) {
            if (Succeeded(done)) {
                // Read before the handle is passed to the cache step, which releases it when the
                // manager is gone. The callback comes last, so the handle is already settled when
                // the caller's code runs.
                PResCtr::ObjectPtr r = first(done);
                cache(done);
                if (callback) callback(r);
            } else {
                PDebug::Log(failure);
                done.Release();
                if (callback) callback(nullptr);
            }
        });
        return nullptr;
    }
    // Blocks until the load is over, so from here on the handle has either succeeded or failed.
    h.CompleteNow();
    PResCtr::ObjectPtr r = first(h);
    // A failed handle is released, not kept in the cache with nothing behind it.
    if (Succeeded(h))
        cache(h);
    else
        h.Release();
    if (callback) callback(r);
    return r;
}

}  // namespace

PResCtr::ObjectPtr PResCtr::LoadAssetAsync(TypePtr type, const std::string& key, bool isSync,
                                           AssetCb callback, const std::string& label,
                                           const std::string& name, PercentCb percentCb) {
    // A strong pointer in the pending load would keep the manager alive until the load ends.
    std::weak_ptr<PResCtr> w = Weak();
    return SingleLoad(
        Assets().LoadAsset(type, key), isSync, std::move(callback), std::move(percentCb),
        [](const AssetHandle& h) { return h.Result(); },
        [w, label, name, key](const AssetHandle& h) {
            // With no manager left there is no cache to own the handle, so it is released here;
            // otherwise nothing would ever give it up.
            if (auto self = w.lock())
                self->AddCacheAASBdl(label, h, name, key);
            else
                h.Release();
        },
        "LoadAssetAsync Error: " + key);
}

PResCtr::ObjectPtr PResCtr::LoadAssetAsync(TypePtr type, const engine::LocationPtr& location, bool isSync,
                                           AssetCb callback, const std::string& label,
                                           const std::string& name, PercentCb percentCb) {
    // A null location returns before a load is started, and the callback is not called.
    if (!location) return nullptr;
    std::weak_ptr<PResCtr> w = Weak();
    return SingleLoad(
        Assets().LoadAsset(type, location), isSync, std::move(callback), std::move(percentCb),
        [](const AssetHandle& h) { return h.Result(); },
        [w, label, name](const AssetHandle& h) {
            if (auto self = w.lock())
                self->AddCacheAASBdl(label, h, name, "");
            else
                h.Release();
        },
        base::Format("LoadAssetAsync Error: {0}", location->primaryKey));
}

// Loads the first asset that matches all the keys. With the keys "ui" and "hero", an asset that
// carries only one of them is not considered. The handle covers the whole query and is cached
// without a key, as no single address stands for it.
PResCtr::ObjectPtr PResCtr::LoadAssetAsyncByKeys(TypePtr type, const std::vector<std::string>& keys,
                                                 bool isSync, AssetCb callback, const std::string& label,
                                                 const std::string& name, PercentCb percentCb) {
    std::weak_ptr<PResCtr> w = Weak();
    return SingleLoad(
        Assets().LoadAssets(type, keys, nullptr, engine::MergeMode::Intersection), isSync,
        std::move(callback), std::move(percentCb), FirstOf,
        [w, label, name](const AssetHandle& h) {
            if (auto self = w.lock())
                self->AddCacheAASBdl(label, h, name, "");
            else
                h.Release();
        },
        base::Format("LoadAssetAsync Error: {0}", KeysText(keys)));
}

engine::Routine PResCtr::LoadAssetAsync_CRT(TypePtr type, std::string key, AssetCb callback,
                                            std::string label, std::string name, PercentCb percentCb) {
    // An ordinary function, not a routine: the weak pointer is taken at the moment of the call,
    // and the routine works from that and not from this object.
    return CrtImpl(Weak(), type, std::move(key), std::move(callback), std::move(label), std::move(name),
                   std::move(percentCb));
}

engine::Routine PResCtr::CrtImpl(std::weak_ptr<PResCtr> w, TypePtr type, std::string key, AssetCb callback,
                                 std::string label, std::string name, PercentCb percentCb) {
    // The guard has charge of the handle across the wait, until the settling step drops it or
    // hands it on.
    HandleGuard g(Assets().LoadAsset(type, key));
    // Must be noted before the wait: afterwards the handle is done in either case, and a resident
    // asset could no longer be told from one that was just loaded.
    const bool atOnce = g.h.IsDone();
    if (!atOnce) {
        if (percentCb) percentCb(g.h.PercentComplete());
        co_await g.h;
    }
    // Read before settling, which may drop the handle.
    ObjectPtr result = g.h.Result();
    // The order the caller sees is: percent 1, handle cached, then the callback. On failure the
    // percent callback still hears 1, and the callback gets null.
    if (SettleRoutineLoad(w, g, atOnce, percentCb, label, name, key)) {
        if (callback) callback(result);
    } else {
        PDebug::Log("LoadAssetAsync_CRT Error: " + key);
        if (callback) callback(nullptr);
    }
    // The routine ends one frame after the callback, so code that waits on it resumes later than
    // the callback runs.
    co_await engine::NextFrame{};
}

// The returned task may already be complete. A failed load completes it with null and not with an
// error; an error means that the callback threw.
engine::Task<PResCtr::ObjectPtr> PResCtr::LoadAssetAsync_Task(TypePtr type, const std::string& key,
                                                              AssetCb callback, const std::string& label,
                                                              const std::string& name, PercentCb percentCb) {
    engine::Task<ObjectPtr> task;
    auto finish = Finisher(task, callback);
    AssetHandle h = Assets().LoadAsset(type, key);
    if (h.IsDone()) {
        ObjectPtr r = h.Result();
        h.Release();
        if (percentCb) percentCb(1);
        finish(std::move(r));
        return task;
    }
    // This form reports progress twice only, here and on completion, and does not poll in between.
    if (percentCb) percentCb(h.PercentComplete());
    std::weak_ptr<PResCtr> w = Weak();
    h.OnCompleted([w, finish, percentCb, label, name, key](const AssetHandle& done) mutable {
        // Comes before the status test, so a failed load also ends its progress at 1.
        if (percentCb) percentCb(1);
        if (!Succeeded(done)) {
            done.Release();
            finish(nullptr);
            return;
        }
        ObjectPtr r = done.Result();
        // Caching precedes finish, so the callback and those waiting on the task run when the
        // handle already has its owner.
        if (auto self = w.lock())
            self->AddCacheAASBdl(label, done, name, key);
        else
            done.Release();
        finish(std::move(r));
    });
    return task;
}

// ---- bulk loads ----

PResCtr::ObjList PResCtr::LoadAssetsAsync(TypePtr type, const std::vector<std::string>& keys, bool isSync,
                                          EachCb percentCallback, ListCb endCallback,
                                          const std::string& label) {
    // Union gathers the assets that match at least one key, in contrast to the load by keys above,
    // where an asset must match them all.
    AssetHandle h = Assets().LoadAssets(type, keys, Counting(std::move(percentCallback), keys.size()),
                                        engine::MergeMode::Union);
    if (h.IsDone()) {
        // The list is copied out before the release. As in the single loads, a handle that was
        // done at once is not cached.
        ObjList list = ListOf(h);
        h.Release();
        if (endCallback) endCallback(list);
        return list;
    }
    std::weak_ptr<PResCtr> w = Weak();
    // Bulk handles are cached under the label alone, with no name or key, because one handle
    // stands for many assets.
    auto cache = [w, label](const AssetHandle& done) {
        if (auto self = w.lock())
            self->AddCacheAASBdl(label, done, "", "");
        else
            done.Release();
    };
    if (!isSync) {
        h.OnCompleted([cache, endCallback](const AssetHandle& done) {
            if (Succeeded(done)) {
                // A successful load passes a list, possibly an empty one; a failed load passes
                // null. Callers can tell "nothing found" from "failed" by that.
                ObjList list = ListOf(done);
                cache(done);
                if (endCallback) endCallback(list);
            } else {
                done.Release();
                PDebug::Log("LoadAssetsAsync Error");
                if (endCallback) endCallback(nullptr);
            }
        });
        return nullptr;
    }
    h.CompleteNow();
    // From here on the pointer doubles as the success flag. A success with no assets still gives a
    // non-null list, so its handle is cached too.
    ObjList list = Succeeded(h) ? ListOf(h) : nullptr;
    // On this blocking path the callback runs while the handle is still held, before it is cached
    // or released.
    if (endCallback) endCallback(list);
    if (list)
        cache(h);
    else
        h.Release();
    return list;
}

engine::Routine PResCtr::LoadAssetsAsync_CRT(TypePtr type, std::vector<std::string> keys,
                                             EachCb percentCallback, ListCb endCallback, std::string label,
                                             PercentCb percentCb) {
    // Takes the weak pointer at the call, as the single routine form does, and leaves the waiting
    // to the routine.
    return BulkCrtImpl(Weak(), type, std::move(keys), std::move(percentCallback), std::move(endCallback),
                       std::move(label), std::move(percentCb));
}

engine::Routine PResCtr::BulkCrtImpl(std::weak_ptr<PResCtr> w, TypePtr type, std::vector<std::string> keys,
                                     EachCb percentCallback, ListCb endCallback, std::string label,
                                     PercentCb percentCb) {
    HandleGuard g(Assets().LoadAssets(type, keys, Counting(std::move(percentCallback), keys.size()),
                                      engine::MergeMode::Union));
    // Same reason as in the single form: the wait would erase the difference between a resident
    // and a newly loaded set.
    const bool atOnce = g.h.IsDone();
    if (!atOnce) {
        if (percentCb) percentCb(g.h.PercentComplete());
        co_await g.h;
    }
    // The list must be built before settling, because a handle that was done at once is dropped
    // there.
    ObjList list = Succeeded(g.h) ? ListOf(g.h) : nullptr;
    if (SettleRoutineLoad(w, g, atOnce, percentCb, label, "", "")) {
        if (endCallback) endCallback(list);
    } else {
        PDebug::Log("LoadAssetsAsync_CRT Error:");
        if (endCallback) endCallback(nullptr);
    }
    co_await engine::NextFrame{};
}

// Here percentCallback is called per asset with a running count; there is no callback for the
// overall fraction. The task completes with null if the load failed, and with an error only if the
// end callback threw.
engine::Task<PResCtr::ObjList> PResCtr::LoadAssetsAsync_Task(TypePtr type,
                                                             const std::vector<std::string>& keys,
                                                             EachCb percentCallback, ListCb endCallback,
                                                             const std::string& label) {
    engine::Task<ObjList> task;
    auto finish = Finisher(task, endCallback);
    AssetHandle h = Assets().LoadAssets(type, keys, Counting(std::move(percentCallback), keys.size()),
                                        engine::MergeMode::Union);
    if (h.IsDone()) {
        ObjList list = ListOf(h);
        h.Release();
        finish(std::move(list));
        return task;
    }
    std::weak_ptr<PResCtr> w = Weak();
    h.OnCompleted([w, finish, label](const AssetHandle& done) mutable {
        if (!Succeeded(done)) {
            PDebug::Log("LoadAssetsAsync_CRT Error:");
            done.Release();
            finish(nullptr);
            return;
        }
        ObjList list = ListOf(done);
        // The list has been copied by now, so the handle may go to the cache or be released
        // without changing what the caller receives.
        if (auto self = w.lock())
            self->AddCacheAASBdl(label, done, "", "");
        else
            done.Release();
        finish(std::move(list));
    });
    return task;
}

// ---- progress ----

engine::Routine PResCtr::ReportHandleProgress(AssetHandle handle, PercentCb percentCb) {
    // Reports once a frame and ends with exactly one 1 when the handle is done. A handle that is
    // no longer valid ends the loop without that final report. The callback is called unchecked,
    // so it must not be empty.
    while (handle.IsValid()) {
        if (handle.IsDone()) {
            percentCb(1);
            co_return;
        }
        percentCb(handle.PercentComplete());
        co_await engine::NextFrame{};
    }
}

engine::Routine PResCtr::ReportOperationProgress(AssetHandle request, PercentCb percentCb) {
    // Unlike the handle version, this loop stops without reporting 1, so the last value heard may
    // lie below it. A listener should take the load's own callback as the end.
    while (request.IsValid() && !request.IsDone()) {
        percentCb(request.PercentComplete());
        co_await engine::NextFrame{};
    }
}

// ---- by type name ----

PResCtr::TypePtr PResCtr::ResolveLoadType(const std::string& typeName, bool plainToo) const {
    // A type counts as loadable if it is a registered asset kind or the engine's base object type;
    // a name that resolves to some other class is turned down.
    auto loadable = [](TypePtr t) { return t && (engine::AssetKinds::Find(t) || t == ObjectType()); };
    if (typeName.empty()) return nullptr;
    // The engine namespace is tried first, so "Sprite" means the engine's type even if a plain
    // type of that name exists. The name as given is tried only when plainToo is set.
    if (TypePtr t = PReflectCtr::FindType(std::string(PReflectCtr::kEngineNamespace) + "." + typeName);
        loadable(t))
        return t;
    if (!plainToo) return nullptr;
    TypePtr t = PReflectCtr::FindType(typeName);
    return loadable(t) ? t : nullptr;
}

// The table of a type-name form: made on first use and filled for the default preload types
// (with `prefillPlain`, also by the names as given); later names are resolved once and kept.
PResCtr::TypePtr PResCtr::TableLookup(std::shared_ptr<OrderedMap<TypePtr>>& table, bool prefillPlain,
                                      const std::string* typeName) {
    // The table comes in by reference because the first call has to fill the caller's pointer.
    // Both type-name tables share this code and differ only in their preload rule.
    if (!table) {
        table = std::make_shared<OrderedMap<TypePtr>>();
        // Preload names that do not resolve to a loadable type are skipped and leave no entry.
        for (const auto& [name, one] : preloadType)
            if (TypePtr t = ResolveLoadType(name, prefillPlain)) table->Set(name, t);
    }
    // Without a name the call only prepares the table; this is how the Init methods use it.
    if (!typeName) return nullptr;
    if (TypePtr* t = table->Find(*typeName)) return *t;
    // Names asked for later are also tried as given, whatever prefillPlain says. That flag governs
    // the first filling alone.
    TypePtr t = ResolveLoadType(*typeName, true);
    // Only hits are stored. An unknown name is resolved anew on each request, so a type registered
    // later can still be found.
    if (t) table->Set(*typeName, t);
    return t;
}

// Optional warm-up: the lookup builds the table itself if this was not called, and a second call
// finds it in place and changes nothing.
bool PResCtr::InitLoadResMethods() {
    TableLookup(loadResMethods, true, nullptr);
    return true;
}

PResCtr::TypePtr PResCtr::GetLoadResMethod(const std::string& typeName) {
    return TableLookup(loadResMethods, true, &typeName);
}

bool PResCtr::InitLoadResFromAasMethods() {
    TableLookup(loadResFromAasMethods, false, nullptr);
    return true;
}

PResCtr::TypePtr PResCtr::GetLoadResFromAasMethod(const std::string& typeName) {
    // False restricts the preload to the engine namespace, while the other table also takes the
    // preload names as given.
    return TableLookup(loadResFromAasMethods, false, &typeName);
}

PResCtr::ObjectPtr PResCtr::LoadRes(const std::string& typeName, const std::string& fileName, int resType,
                                    const std::string& suffix, AssetCb callback, PercentCb percentCb) {
    TypePtr t = GetLoadResMethod(typeName);
    // An unknown type name is answered like a failed load, so a caller waiting on the callback is
    // not left without an answer.
    if (!t) {
        if (callback) callback(nullptr);
        return nullptr;
    }
    ObjectPtr r = LoadRes(t, fileName, resType, suffix, std::move(callback), std::move(percentCb));
    // Narrows only the returned pointer to engine objects; what the callback receives has not gone
    // through this test. With a callback the result is null here anyway.
    return dynamic_cast<engine::Object*>(r.get()) ? r : nullptr;
}

PResCtr::ObjectPtr PResCtr::LoadResFromAas(const std::string& typeName, const std::string& fileName,
                                           const std::string& suffix, AssetCb callback, PercentCb percentCb) {
    TypePtr t = GetLoadResFromAasMethod(typeName);
    if (!t) {
        if (callback) callback(nullptr);
        return nullptr;
    }
    // In contrast to LoadRes, an asset that is ready at once comes back as the return value even
    // when a callback was passed.
    ObjectPtr r = LoadResFromAas(t, fileName, suffix, std::move(callback), std::move(percentCb));
    return dynamic_cast<engine::Object*>(r.get()) ? r : nullptr;
}

base::Value PResCtr::LoadAssetAsync_Refl(const std::string& typeName, const std::string& resName,
                                         const base::Value& method) {
    // A function given as the method takes over completely: it is called with the resource name,
    // and the type name is not used.
    if (method.IsFunction()) return base::CallWith(method.AsFunction(), resName);
    TypePtr t = PReflectCtr::FindType(typeName, false);
    if (!t) return {};
    // Returns the handle itself, not the asset. It is not put into the cache here, so its release
    // lies with whoever receives it.
    return base::ToValue(Assets().LoadAsset(t, resName));
}

base::MethodPtr PResCtr::LoadAssetAsync_Refl_GetMethod() {
    try {
        const auto& reg = base::TypeRegistry::Instance();
        // The overload is picked by its parameter types, in order: key list, per-asset callback,
        // merge mode. An exception during the lookup becomes null.
        std::vector<base::TypeRef> params = {base::Conv<base::ListPtr>::Type(),
                                             base::Conv<base::FunctionPtr>::Type(),
                                             base::TypeRef::Of(reg.Find(typeid(engine::MergeMode)))};
        return PReflectCtr::GetReflectMethod("engine.Assets", "LoadAssetAsync", params);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// ---- timing probes ----

namespace {

// The four timed loads of the first probe, one after the other. Only the callback of the load
// under way holds the chain, so a load that never answers takes the chain with it.
struct OuterProbeChain : std::enable_shared_from_this<OuterProbeChain> {
    struct Step {
        const base::TypeInfo* type;
        const char* name;
        const char* start;
        const char* end;
    };
    std::weak_ptr<PResCtr> res;
    std::shared_ptr<PTimeCtr> timer;
    std::vector<Step> steps;
    engine::Task<bool> done;

    // Starts step i and lets its callback start step i + 1. The object must be owned by a shared
    // pointer, because shared_from_this is what keeps it alive between the steps.
    void Run(std::size_t i) {
        auto self = res.lock();
        // Ends the chain after the last step, or early when the manager is gone. The task gets
        // true in both cases, so true means "over", not "all loaded".
        if (!self || i >= steps.size()) {
            done.SetResult(true);
            return;
        }
        const Step& s = steps[i];
        if (timer) timer->DebugTimeStart(s.start, true, true, "");
        self->LoadAssetAsync_Task(s.type, s.name, [chain = shared_from_this(), i](PResCtr::ObjectPtr loaded) {
            // A load that gave null gets no end time, but the chain goes on with the next step.
            if (chain->timer && loaded) chain->timer->DebugTime(chain->steps[i].end, true, true, "");
            chain->Run(i + 1);
        });
    }
};

}  // namespace

engine::Task<bool> PResCtr::InitMResOuterTest1() {
    auto chain = std::make_shared<OuterProbeChain>();
    chain->res = Weak();
    chain->timer = PSltCtr::Slt<PTimeCtr>();
    // The first two steps ask for the general object type, the last two for the same names as
    // sprites, so the times can be compared by requested type.
    const auto* sprite = engine::AssetSystem::TypeOf<engine::Sprite>();
    chain->steps = {
        {ObjectType(), "img_slotsRanktip_2.png", "InitMResOuter spr1 start", "InitMResOuter 111 spr1 end"},
        {ObjectType(), "img_slotsRanktip_3.png", "InitMResOuter spr2 start", "InitMResOuter 111 spr2 end"},
        {sprite, "img_slotsRanktip_2.png", "InitMResOuter spr3 start", "InitMResOuter  spr3 end"},
        {sprite, "img_slotsRanktip_3.png", "InitMResOuter spr4 start", "InitMResOuter  spr4 end"},
    };
    // If the loads all finish at once, Run works through the whole chain before it returns, and
    // the caller receives a completed task.
    engine::Task<bool> done = chain->done;
    chain->Run(0);
    return done;
}

engine::Routine PResCtr::InitMResOuterTest2() {
    auto timer = PSltCtr::Slt<PTimeCtr>();
    if (timer) timer->DebugTimeStart("InitMResOuter from txt spr", true, true, "");
    std::shared_ptr<engine::TemplateAsset> tpl;
    // Capturing the local by reference works because it lives in this routine's frame, and the
    // frame stays in place while it waits for the load below.
    Cb<engine::TemplateAsset> keep = [&tpl](auto t) { tpl = t; };
    engine::Routine load = LoadAssetAsync_CRT<engine::TemplateAsset>("PromptPanel.prefab", std::move(keep));
    co_await std::move(load);
    // A failed load leaves tpl null. The node list is tested as well, because front() on an empty
    // one is undefined.
    if (tpl && tpl->Template() && !tpl->Template()->nodes.empty()) {
        // Until the panel layers exist, the copy goes to the root of the active scene.
        engine::Engine::Current().Instantiate(tpl->Template()->nodes.front(), nullptr);
        if (timer) timer->DebugTime("InitMResOuter 222 prefab end", true, true, "");
    }
}

void PResCtr::InitMResOuterTest3() {
    PDebug::Log("InitMResOuterTest2 start1111111");
    auto timer = PSltCtr::Slt<PTimeCtr>();
    if (timer) timer->DebugTimeStart("InitMResOuter spr start", true, true, "");
    // Does not wait for the load: unless the asset is ready at once, the outcome and the percent
    // lines are written after this method has returned.
    LoadAssetAsync(
        engine::AssetSystem::TypeOf<engine::TemplateAsset>(), "prefab_btlbg_1.prefab", false,
        [](ObjectPtr o) { engine::Console::Write(o ? "load success" : "load error"); }, "", "",
        [](float p) { engine::Console::Write("percent:" + base::FormatFloat(p)); });
    if (timer) timer->DebugTime("InitMResOuter 222 spr end", true, true, "");
}

engine::Routine PResCtr::InitMResOuterTest4() {
    auto timer = PSltCtr::Slt<PTimeCtr>();
    if (timer) timer->DebugTimeStart("InitMResOuter from spr2", true, true, "");
    bool loaded = false;
    // Only notes whether an atlas arrived and does not keep it; the end time is then taken for a
    // successful load alone.
    Cb<engine::SpriteAtlas> keep = [&loaded](auto a) { loaded = a != nullptr; };
    engine::Routine load =
        LoadAssetAsync_CRT<engine::SpriteAtlas>("atlas_islands.spriteatlas", std::move(keep));
    co_await std::move(load);
    if (loaded && timer) timer->DebugTime("InitMResOuter spr2 end", true, true, "");
}

}  // namespace PModule
