/*
 * Resolves string keys to catalog locations, runs the loads for them as reference-counted
 * operations, and lets callers watch those through handles. A keyed asset request builds a text
 * key, joins the live operation that Shared finds under it, or else makes one with NewOp, gives it
 * locations or a failure text, and starts it. Problems such as an unknown key are therefore
 * reported through the handle, not by the call itself. A handle pairs an operation with the
 * version it had when handed out, and reads as stale once that version moves on. The pending list,
 * locators and shaders live in one shared Impl, which operations and the frame hook refer to
 * weakly.
 */
#include "engine/assets/AssetSystem.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <tuple>

#include "engine/assets/AssetSystemImpl.h"
#include "engine/io/FileUtil.h"
#include "engine/object/SceneLoading.h"

namespace engine {

AssetSystem& Engine::Assets() {
    return Service<AssetSystem>();
}

using namespace assetdetail;

// ---- locator ----

bool ResourceLocator::Locate(std::string_view key, const base::TypeInfo* type,
                             std::vector<LocationPtr>& out) const {
    // The cast's temporary pointer is gone after this line; the reference stays good because
    // catalog_ still owns the state.
    const auto& cat = *std::static_pointer_cast<const CatalogState>(catalog_);
    const std::size_t before = out.size();
    auto collect = [&](std::string_view k, std::string_view sub) {
        auto it = cat.keys.find(std::string(k));
        if (it == cat.keys.end()) return;
        for (std::uint32_t i : it->second) {
            const auto& loc = cat.locations[i];
            if (loc->bundle_) {
                // Bundles answer only to an untyped or bundle-typed request, and have no
                // sub-assets.
                if (sub.empty() && (!type || type == AssetSystem::BundleType())) out.push_back(loc);
                continue;
            }
            if (type && type == AssetSystem::BundleType()) continue;
            const AssetKind* kind = AssetKinds::Find(loc->resourceType);
            if (!kind || !AssetKinds::Serves(*kind, type)) continue;
            if (sub.empty()) {
                out.push_back(loc);
            } else {
                // The catalog's location is shared, so the sub-asset goes on a copy. The operation
                // key has to change with it: "a" with sub-asset "b" becomes "a[b]", which stops
                // LoadAsset from joining it to a load of the whole asset.
                auto part = std::make_shared<ResourceLocation>(*loc);
                part->subAsset = std::string(sub);
                part->opKey_ = loc->opKey_ + "[" + part->subAsset + "]";
                out.push_back(std::move(part));
            }
        }
    };
    collect(key, {});
    std::string_view address, sub;
    // Compared with the starting size, not with empty, because LocateAny passes one vector through
    // several locators.
    if (out.size() == before && SplitSubAsset(key, address, sub) && !sub.empty()) collect(address, sub);
    return out.size() > before;
}

std::vector<LocationPtr> ResourceLocator::Locations() const {
    const auto& cat = *std::static_pointer_cast<const CatalogState>(catalog_);
    return {cat.locations.begin(), cat.locations.end()};
}

bool ResourceLocation::IsBundle() const {
    return bundle_ != nullptr;
}

// Sorted, so the result does not depend on the order of the key map.
std::vector<std::string> ResourceLocator::Keys() const {
    const auto& cat = *std::static_pointer_cast<const CatalogState>(catalog_);
    std::vector<std::string> keys;
    keys.reserve(cat.keys.size());
    for (const auto& [k, v] : cat.keys) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// ---- handles ----

AssetOperation* AssetHandle::Live() const {
    // op_ keeps the memory alive, so the version can be read even after the operation has ended
    // its life for this handle. Every query below goes through this check first.
    return op_ && op_->version == version_ ? op_.get() : nullptr;
}

bool AssetHandle::IsValid() const {
    return Live() != nullptr;
}

bool AssetHandle::IsDone() const {
    auto* op = Live();
    return op && op->done;
}

AsyncStatus AssetHandle::Status() const {
    auto* op = Live();
    return op ? op->status : AsyncStatus::None;
}

float AssetHandle::PercentComplete() const {
    auto* op = Live();
    if (!op) return 0;
    if (op->done) return 1;
    if (op->download) return DownloadCompletion(*op->download);
    auto sys = op->system.lock();
    // With manual completion no frame count predicts the end, so progress stays at 0. The second
    // test also keeps the division below from having a zero divisor.
    if (!sys || sys->manual || op->dueFrame <= op->startFrame) return 0;
    // Started at frame 10 and due at 14, an operation reports 0.5 at frame 12.
    double f = static_cast<double>(sys->engine->GetTime().frames - op->startFrame) /
               static_cast<double>(op->dueFrame - op->startFrame);
    // Capped below 1, because 1 is reserved for operations that are done, even when the due frame
    // has passed.
    return static_cast<float>(std::clamp(f, 0.0, 0.99));
}

// A list operation gives null here even when it succeeded; its objects come from Results.
base::ObjectPtr AssetHandle::Result() const {
    auto* op = Live();
    if (!op || op->list || op->status != AsyncStatus::Succeeded || op->results.empty()) return nullptr;
    return op->results.front();
}

std::vector<base::ObjectPtr> AssetHandle::Results() const {
    auto* op = Live();
    if (!op || op->status != AsyncStatus::Succeeded) return {};
    return op->results;
}

bool AssetHandle::IsList() const {
    auto* op = Live();
    return op && op->list;
}

std::string AssetHandle::Error() const {
    auto* op = Live();
    return op ? op->error : std::string("stale handle");
}

// A stale handle yields one "stale handle" entry, while a live operation that has not failed
// yields an empty list.
std::vector<AssetFailure> AssetHandle::Failures() const {
    auto* op = Live();
    if (!op) return {{"stale handle"}};
    return op->status == AsyncStatus::Failed ? op->failures : std::vector<AssetFailure>{};
}

base::Value AssetHandle::ResultValue() const {
    auto* op = Live();
    return op && op->status == AsyncStatus::Succeeded ? op->value : base::Value();
}

DownloadStatus AssetHandle::GetDownloadStatus() const {
    auto* op = Live();
    if (!op) return {};
    DownloadStatus s = op->download ? DownloadCounts(*op->download) : DownloadStatus{};
    s.isDone = op->done;
    // Success counts as complete even where nothing was downloaded and the counts are all at their
    // defaults.
    if (op->done && op->status == AsyncStatus::Succeeded) s.percent = 1;
    return s;
}

// Returns an id for RemoveCompleted, or 0 for a stale handle. If the operation is already done, f
// runs before this returns and is not stored, so its id then matches no listener.
std::uint32_t AssetHandle::OnCompleted(std::function<void(const AssetHandle&)> f) const {
    auto* op = Live();
    if (!op) return 0;
    // Incremented before use, which leaves 0 free to mean a stale handle.
    std::uint32_t id = ++op->nextListener;
    if (op->done) {
        if (auto sys = op->system.lock())
            sys->Guard("asset completion", [&] { f(*this); });
        else
            f(*this);
        return id;
    }
    op->listeners.emplace_back(id, std::move(f));
    return id;
}

bool AssetHandle::RemoveCompleted(std::uint32_t id) const {
    auto* op = Live();
    if (!op) return false;
    for (auto it = op->listeners.begin(); it != op->listeners.end(); ++it)
        if (it->first == id) {
            op->listeners.erase(it);
            return true;
        }
    return false;
}

void AssetHandle::CompleteNow() const {
    auto* op = Live();
    if (!op || op->done) return;
    if (auto sys = op->system.lock()) sys->Complete(op_);
}

Task<AssetHandle> AssetHandle::CompletionTask() const {
    Task<AssetHandle> t;
    // OnCompleted returns 0 only for a stale handle, which becomes the task's error. The listener
    // sets the result on its own copy of t, so this relies on copies of a Task sharing one state.
    if (!OnCompleted([t](const AssetHandle& h) mutable { t.SetResult(h); })) t.SetError("stale handle");
    return t;
}

// Gives back one reference and returns false if the handle is stale or none is left. Requests that
// join an operation each add a reference, so each needs its own Release.
bool AssetHandle::Release() const {
    auto* op = Live();
    if (!op || op->refs <= 0) return false;
    if (auto sys = op->system.lock()) {
        // Holds the operation through the call, even if releasing it leads to this handle being
        // reset or destroyed.
        auto keep = op_;
        sys->Release(*op);
    } else if (--op->refs == 0) {
        // With the system gone nothing else retires the operation, so the version is raised here
        // and the remaining handles turn stale.
        ++op->version;
    }
    return true;
}

bool AssetHandle::Awaiter::await_ready() const {
    // A stale operation counts as ready; otherwise a coroutine could wait for a completion that
    // will never come.
    return !op || op->version != version || op->done;
}

bool AssetHandle::Awaiter::await_suspend(Routine::Handle h) const {
    // The condition owns copies of the operation and version, so it does not depend on the
    // awaiter. A version change also ends the wait, which wakes the coroutine if the operation is
    // retired before it finishes.
    return WaitUntil([op = op, v = version] { return op->version != v || op->done; }).await_suspend(h);
}

// ---- the system ----

AssetSystem::AssetSystem(Engine& engine) : impl_(std::make_shared<Impl>()) {
    impl_->engine = &engine;
    impl_->cache = std::make_unique<BundleCache>();
    impl_->queue = NewRequestQueue();
    // The hook holds Impl weakly, so its registration in the engine does not prolong Impl's life.
    std::weak_ptr<Impl> weak = impl_;
    impl_->hook = engine.AddFrameHook(FramePhase::AfterUpdate, [weak] {
        if (auto s = weak.lock()) s->Frame();
    });
    for (const char* name :
         {"Standard/Sprite", "Standard/UI", "Standard/Text", "Standard/Unlit", "Standard/Lit"}) {
        auto s = std::make_shared<Shader>();
        s->SetName(name);
        impl_->shaders.emplace(name, std::move(s));
    }
}

// Reaches the engine through a raw pointer, so the engine must outlive this system.
AssetSystem::~AssetSystem() {
    impl_->engine->RemoveFrameHook(impl_->hook);
}

void AssetSystem::AddCatalogFile(std::string path) {
    impl_->catalogFiles.push_back(std::move(path));
}

bool AssetSystem::LoadCatalog(const std::string& path, std::string& error) {
    return impl_->AddCatalog(path, error);
}

void AssetSystem::SetPackagedRoot(std::string folder) {
    impl_->packagedRoot = std::move(folder);
}

const std::string& AssetSystem::PackagedRoot() const {
    return impl_->packagedRoot;
}

void AssetSystem::SetSceneListFile(std::string path) {
    impl_->sceneList = std::move(path);
}

void AssetSystem::SetLatencyFrames(int frames) {
    // At least one frame, so zero and negative values act as 1.
    impl_->latency = std::max(1, frames);
}

void AssetSystem::SetManualCompletion(bool manual) {
    impl_->manual = manual;
}

// Completes up to max operations from the front and returns how many. The front is read afresh
// each round, so operations queued by a completion count too; the loop relies on Complete taking
// the operation off the list.
std::size_t AssetSystem::CompletePending(std::size_t max) {
    std::size_t n = 0;
    while (n < max && !impl_->pending.empty()) {
        impl_->Complete(impl_->pending.front());
        ++n;
    }
    return n;
}

std::size_t AssetSystem::PendingCount() const {
    return impl_->pending.size();
}

AssetHandle AssetSystem::InitializeAsync() {
    // The leading control byte keeps this key apart from those of asset loads, as the \x02 and
    // \x03 prefixes do below.
    const std::string key = "\x01init";
    if (auto op = impl_->Shared(key)) {
        ++op->refs;
        return AssetHandle(op, op->version);
    }
    auto op = impl_->NewOp(nullptr, key);
    std::string error;
    // The catalogs are read during this call; the operation only delivers the outcome later.
    bool ok = impl_->ReadCatalogs(error, true);
    op->work = [ok, error](AssetOperation& o) {
        if (ok)
            o.status = AsyncStatus::Succeeded;
        else
            o.Fail(error);
    };
    impl_->Start(op);
    return AssetHandle(op, op->version);
}

bool AssetSystem::IsInitialized() const {
    // Adding another catalog file makes this false again until that file has been read.
    return impl_->catalogsRead == impl_->catalogFiles.size();
}

std::vector<LocatorPtr> AssetSystem::Locators() const {
    return impl_->locators;
}

// Combines the locations of several keys without duplicates, in the order they were found.
// Intersection keeps what all keys name, None stops at the first key that finds something, and any
// other mode gathers the results of every key.
std::vector<LocationPtr> AssetSystem::Impl::Merge(
    const std::vector<std::string>& keys, MergeMode merge,
    const std::function<std::vector<LocationPtr>(const std::string&)>& locate) const {
    // Locations are the same when they name the same entry (or bundle) and sub-asset.
    using Id = std::tuple<const void*, const void*, std::string>;
    auto idOf = [](const LocationPtr& l) { return Id(l->entry_, l->bundle_, l->subAsset); };
    std::vector<LocationPtr> chosen;
    if (merge == MergeMode::Intersection) {
        // An empty key makes an intersection empty, whereas the other modes skip it.
        if (keys.empty() || std::any_of(keys.begin(), keys.end(), [](const auto& k) { return k.empty(); }))
            return chosen;
        // Only the key naming the fewest locations is looked up; the others are tested on what it
        // found, so a quality key that names half the catalog costs nothing.
        std::size_t first = 0;
        std::size_t fewest = KeyCount(keys[0]);
        // If "hd" names 500 locations and "hero" names 3, only "hero" is located and its 3 results
        // are tested for "hd". A count of 0 cannot be beaten, so the search stops there.
        for (std::size_t i = 1; i < keys.size() && fewest > 0; ++i)
            if (const std::size_t n = KeyCount(keys[i]); n < fewest) first = i, fewest = n;
        std::set<Id> seen;
        for (auto& l : locate(keys[first]))
            if (seen.insert(idOf(l)).second) chosen.push_back(std::move(l));
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (i != first)
                std::erase_if(chosen, [&](const LocationPtr& l) { return !Carries(*l, keys[i]); });
    } else {
        std::set<Id> seen;
        for (const auto& k : keys) {
            if (k.empty()) continue;
            for (auto& l : locate(k))
                if (seen.insert(idOf(l)).second) chosen.push_back(std::move(l));
            if (merge == MergeMode::None && !chosen.empty()) break;
        }
    }
    return chosen;
}

// Counts raw catalog matches, ignoring type. A key that resolves only after SplitSubAsset counts
// 0, so Merge picks it as the one to look up and it still gets resolved.
std::size_t AssetSystem::Impl::KeyCount(const std::string& key) const {
    std::size_t n = 0;
    for (const auto& c : catalogs)
        if (auto it = c->keys.find(key); it != c->keys.end()) n += it->second.size();
    return n;
}

// Tells whether key names this location without a lookup, and so has to agree with Locate. Labels
// match whole entries only: a sub-asset location needs a key that splits into the same address and
// sub-asset.
bool AssetSystem::Impl::Carries(const ResourceLocation& l, const std::string& key) {
    if (!l.entry_) return l.primaryKey == key;
    const CatalogEntry& e = EntryOf(l);
    if (!l.subAsset.empty()) {
        std::string_view address, sub;
        return SplitSubAsset(key, address, sub) && address == e.address && sub == l.subAsset;
    }
    return e.address == key || std::find(e.labels.begin(), e.labels.end(), key) != e.labels.end();
}

std::vector<LocationPtr> AssetSystem::Impl::LocateAny(const std::vector<std::string>& keys, MergeMode merge,
                                                      const base::TypeInfo* type) const {
    return Merge(keys, merge, [&](const std::string& k) {
        std::vector<LocationPtr> out;
        for (const auto& l : locators) l->Locate(k, type, out);
        return out;
    });
}

AssetHandle AssetSystem::FindLocations(const std::vector<std::string>& keys, MergeMode merge,
                                       const base::TypeInfo* type) {
    impl_->EnsureInitialized();
    auto op = impl_->NewOp(type, {});
    op->list = true;
    auto found = impl_->LocateAny(keys, merge, type);
    // The search has already run; this only publishes it. Finding nothing is a success with an
    // empty list, unlike in LoadAssets.
    op->work = [found = std::move(found)](AssetOperation& o) {
        // Results hold non-const pointers, hence the cast. These can be the catalog's own objects,
        // so they must not be modified.
        for (const auto& l : found) o.results.push_back(std::const_pointer_cast<ResourceLocation>(l));
        o.status = AsyncStatus::Succeeded;
    };
    impl_->Start(op);
    return AssetHandle(op, op->version);
}

AssetHandle AssetSystem::LoadAsset(const base::TypeInfo* type, const std::string& key) {
    impl_->EnsureInitialized();
    std::string opKey = TypeLabel(type);
    // The separator stops type and key from running together: "ab" with "c" and "a" with "bc"
    // would otherwise give the same text. With the type in the key, loads of one address as two
    // types stay separate.
    opKey += '\x1f';
    opKey += key;
    if (auto op = impl_->Shared(opKey)) {
        ++op->refs;
        return AssetHandle(op, op->version);
    }
    auto op = impl_->NewOp(type, std::move(opKey));
    auto locs = impl_->LocateAll(key, type);
    if (locs.empty())
        op->failure = "no " + TypeLabel(type) + " at \"" + key + "\"";
    else
        op->locations.push_back(std::move(locs.front()));
    impl_->StartOrComplete(op);
    return AssetHandle(op, op->version);
}

AssetHandle AssetSystem::LoadAsset(const base::TypeInfo* type, const LocationPtr& location) {
    impl_->EnsureInitialized();
    std::string opKey = "\x02" + TypeLabel(type) + '\x1f' + (location ? location->opKey_ : std::string());
    if (auto op = impl_->Shared(opKey)) {
        ++op->refs;
        return AssetHandle(op, op->version);
    }
    auto op = impl_->NewOp(type, std::move(opKey));
    // A location refers to its catalog weakly, so one kept after its catalog is gone is refused
    // here.
    if (!location || location->catalog_.expired())
        op->failure = "no location";
    else if (const AssetKind* k = AssetKinds::Find(location->resourceType);
             !k || !AssetKinds::Serves(*k, type))
        op->failure = "\"" + location->primaryKey + "\" holds no " + TypeLabel(type);
    else
        op->locations.push_back(location);
    impl_->StartOrComplete(op);
    return AssetHandle(op, op->version);
}

AssetHandle AssetSystem::LoadAssets(const base::TypeInfo* type, const std::vector<std::string>& keys,
                                    AssetCallback perAsset, MergeMode merge) {
    impl_->EnsureInitialized();
    // Merge mode and key order are part of the identity, so {"a", "b"} and {"b", "a"} run as
    // separate operations.
    std::string opKey = "\x03" + TypeLabel(type) + '\x1f' + std::to_string(static_cast<int>(merge));
    for (const auto& k : keys) {
        // A separator before each key keeps {"ab"} distinct from {"a", "b"}.
        opKey += '\x1e';
        opKey += k;
    }
    if (auto op = impl_->Shared(opKey)) {
        ++op->refs;
        AssetHandle h(op, op->version);
        // A caller that joins late still gets its callback for each asset: queued while the load
        // runs, or called right here if it has succeeded. After a failure it is not called.
        if (perAsset) {
            if (!op->done)
                op->perAsset.push_back(std::move(perAsset));
            else if (op->status == AsyncStatus::Succeeded)
                for (const auto& o : h.Results()) impl_->Guard("asset callback", [&] { perAsset(o); });
        }
        return h;
    }
    auto op = impl_->NewOp(type, std::move(opKey));
    op->list = true;
    if (perAsset) op->perAsset.push_back(std::move(perAsset));
    auto chosen = impl_->Merge(keys, merge, [&](const std::string& k) { return impl_->LocateAll(k, type); });
    if (chosen.empty()) {
        std::string list;
        for (const auto& k : keys) list += (list.empty() ? "\"" : ", \"") + k + "\"";
        op->failure = "no " + TypeLabel(type) + " for the keys " + (list.empty() ? "(none)" : list);
    }
    op->locations = std::move(chosen);
    impl_->StartOrComplete(op);
    return AssetHandle(op, op->version);
}

base::ObjectPtr AssetSystem::LoadPackaged(const base::TypeInfo* type, const std::string& path,
                                          std::string* error) {
    return impl_->LoadPackaged(type, path, error);
}

AssetHandle AssetSystem::LoadPackagedAsync(const base::TypeInfo* type, const std::string& path) {
    auto op = impl_->NewOp(type, {});
    // Weak, because the operation stores this closure and the system can hold the operation; a
    // strong pointer could keep both alive in a circle.
    std::weak_ptr<Impl> weak = impl_;
    op->work = [weak, type, path](AssetOperation& o) {
        auto sys = weak.lock();
        std::string error;
        // The load happens when the work runs, not when it is requested. If the system is gone by
        // then, the operation fails with the generic message below.
        auto obj = sys ? sys->LoadPackaged(type, path, &error) : nullptr;
        if (obj) {
            o.results.push_back(std::move(obj));
            o.status = AsyncStatus::Succeeded;
        } else {
            o.Fail(error.empty() ? "no packaged asset \"" + path + "\"" : error);
        }
    };
    impl_->Start(op);
    return AssetHandle(op, op->version);
}

// Reads the list file again on each call. An unset or unreadable file gives an empty list, the
// same as a file with no entries.
std::vector<std::string> AssetSystem::ScenePaths() const {
    std::vector<std::string> out;
    std::string text;
    if (impl_->sceneList.empty() || !ReadWholeFile(impl_->sceneList, text)) return out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = text.find('\n', i);
        // The last line may lack a newline.
        if (j == std::string::npos) j = text.size();
        std::string line = text.substr(i, j - i);
        // Trimming '\r' as well lets files with Windows line endings work: "  a.scene \r" ends up
        // as "a.scene".
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        std::size_t start = line.find_first_not_of(" \t");
        // Blank lines and lines whose first visible character is '#' are skipped.
        if (start != std::string::npos && line[start] != '#') out.push_back(line.substr(start));
        i = j + 1;
    }
    return out;
}

ShaderPtr AssetSystem::FindShader(std::string_view name) const {
    auto it = impl_->shaders.find(name);
    return it == impl_->shaders.end() ? nullptr : it->second;
}

Signal<const std::string&, const AssetSystem::AtlasCallback&>& AssetSystem::AtlasRequested() {
    return impl_->atlasRequested;
}

// Only raises the signal; supplying an atlas through the callback is up to whoever listens to
// AtlasRequested.
void AssetSystem::RequestAtlas(const std::string& tag, const AtlasCallback& callback) {
    impl_->atlasRequested.Invoke(tag, callback);
}

void AssetSystem::UnloadUnusedAssets() {
    impl_->UnloadUnused();
}

std::uint64_t AssetSystem::UnloadUnusedCount() const {
    return impl_->unloadCount;
}

// Does not look for a shared operation, so two requests for one key produce two separate scene
// instances.
AssetHandle AssetSystem::LoadSceneAsync(const std::string& key, SceneLoadMode mode, bool activateOnLoad,
                                        int priority) {
    impl_->EnsureInitialized();
    const base::TypeInfo* sceneType = TypeOf<SceneAsset>();
    auto op = impl_->NewOp(sceneType, {});
    op->priority = priority;
    auto locs = impl_->LocateAll(key, sceneType);
    if (locs.empty())
        op->failure = "no scene at \"" + key + "\"";
    else
        op->locations.push_back(std::move(locs.front()));
    // Runs on the loaded SceneAsset and swaps it for a SceneInstance, so the handle's Result is
    // the instance and not the asset.
    op->finish = [mode, activateOnLoad](AssetOperation& o) {
        auto asset = o.results.empty() ? nullptr : std::dynamic_pointer_cast<SceneAsset>(o.results.front());
        if (!asset || !asset->Scene()) {
            o.Fail("the scene file holds no scene");
            return;
        }
        auto instance = std::make_shared<SceneInstance>(asset->GetName(), asset->Scene(), mode);
        o.results = {instance};
        // Activation comes after the instance is in the results. Without activateOnLoad the caller
        // has to activate it.
        if (activateOnLoad) instance->ActivateAsync();
    };
    // Scene loads are never answered in the frame that asks for them.
    impl_->Start(op);
    return AssetHandle(op, op->version);
}

std::size_t AssetSystem::LiveOperationCount() const {
    return impl_->liveOps;
}

std::size_t AssetSystem::ResidentCount() const {
    return impl_->residents.size();
}

}  // namespace engine
