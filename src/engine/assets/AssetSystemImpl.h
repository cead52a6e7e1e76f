/*
 * Turns keys into loaded assets and keeps count of who holds them. A key is looked up through the
 * catalogs' locators, its locations go into an operation, and the operation waits a number of
 * frames or, when all it needs is loaded already, completes at once. Completion acquires one
 * shared, counted record per catalog entry, opens the bundles behind it and then runs the
 * callbacks. Releasing an operation's last reference walks the same way back, down to destroying
 * the loaded objects. Packaged assets take a separate path: they are loaded directly, cached by
 * file, and stay until a sweep finds them unheld.
 */
#pragma once

// Internals of the asset system, shared by its source files.

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>

#include "base/Limits.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetKinds.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/BundleCache.h"
#include "engine/device/Console.h"
#include "engine/io/FileUtil.h"
#include "engine/object/Engine.h"

namespace engine {

namespace assetdetail {

// One catalog in use, with the locations made from its data. Locations refer to entries by raw
// address, so `data.entries` must not grow or move once they exist.
struct CatalogState {
    std::string id;      // the packaged catalog file
    std::string folder;  // where its local files lie
    CatalogData data;
    // Key → indexes into `locations`: the entries' locations, then the bundles'.
    std::unordered_map<std::string, std::vector<std::uint32_t>> keys;
    std::vector<std::shared_ptr<ResourceLocation>> locations;
    // Bundles by name. The pointers are weak so that the residents own the bundles; a slot that
    // has expired is overwritten at the next open.
    std::unordered_map<std::string, std::weak_ptr<AssetBundle>> open;
    std::string hashInUse;  // MD5 of the bytes of the catalog in use
    bool fromCache = false;
    std::string cacheStem;  // the remote ".hash" file's name without its ending
    std::shared_ptr<ResourceLocation> hashLocation;

    // The entries' locations come first, one each, and the bundles' follow: with 10 entries,
    // bundle 2 is `locations[12]`. The index is not checked.
    const std::shared_ptr<ResourceLocation>& BundleLocation(std::size_t bundleIndex) const {
        return locations[data.entries.size() + bundleIndex];
    }
};
using CatalogPtr = std::shared_ptr<CatalogState>;

// One catalog entry's loaded objects, shared by the operations that hold it. It keeps its catalog
// alive, so the entry's address (its key here) is never reused while it is resident.
struct Resident {
    // The same pointer as the location's `entry_`; the resident table looks it up by value and
    // does not read through it.
    const void* key = nullptr;
    std::vector<base::ObjectPtr> objects;
    std::vector<std::shared_ptr<AssetBundle>> bundles;
    std::shared_ptr<const CatalogState> catalog;
    // One per acquired location, not per operation: a bulk load that names both "a" and "a[x]"
    // holds the entry twice and gives it back twice.
    int refs = 0;
};
using ResidentPtr = std::shared_ptr<Resident>;

struct DownloadJob;
struct RequestQueue;
std::shared_ptr<RequestQueue> NewRequestQueue();
float DownloadCompletion(const DownloadJob& job);
DownloadStatus DownloadCounts(const DownloadJob& job);

// Needs a location with a non-null `entry_` whose catalog is still alive; `Acquire` makes sure of
// both before it calls this.
inline const CatalogEntry& EntryOf(const ResourceLocation& l) {
    return *static_cast<const CatalogEntry*>(l.entry_);
}

// Null, the registry's root type and "engine.Object" all count as no real restriction.
// `LoadLocations` uses this to take one object per entry instead of everything inside it.
inline bool IsUntyped(const base::TypeInfo* t) {
    if (!t) return true;
    static const base::TypeInfo* root = base::TypeRegistry::Instance().Object();
    return t == root || t->fullName == "engine.Object";
}

inline std::string TypeLabel(const base::TypeInfo* t) {
    return t ? t->fullName : "any type";
}

// Splits "address[sub]" into its parts; false for any other key.
inline bool SplitSubAsset(std::string_view key, std::string_view& address, std::string_view& sub) {
    // The parts are views into the key's text and live no longer than it does. The shortest key
    // accepted is "a[]", which yields an empty sub part.
    if (key.size() < 3 || key.back() != ']') return false;
    // The last bracket counts, so "a[b][c]" splits into "a[b]" and "c". For "ui[icon]" the size is
    // 8 and the bracket is at 2: the sub part starts at 3 and is 8 - 2 - 2 = 4 long.
    auto open = key.rfind('[');
    if (open == std::string_view::npos || open == 0) return false;
    address = key.substr(0, open);
    sub = key.substr(open + 1, key.size() - open - 2);
    return true;
}

}  // namespace assetdetail

// The state behind every handle of one load. It goes from created to pending to done, or straight
// to done, and `done` is never taken back. Once `refs` reaches zero it is emptied, though stale
// handles may still keep the object itself in memory.
struct AssetOperation {
    std::weak_ptr<AssetSystem::Impl> system;
    // Raised when the last reference goes. A handle keeps the version it was made with, so after a
    // step from 1 to 2 the older handles no longer match.
    std::uint32_t version = 1;
    int refs = 0;
    std::string key;  // where the shared table holds it (empty: not shared)
    const base::TypeInfo* type = nullptr;
    bool list = false;
    std::vector<LocationPtr> locations;
    // Reported when the operation completes rather than when it is made, so callers see an early
    // error through the same status and callbacks as a late one.
    std::string failure;                        // known before loading
    // When set, it runs in place of `LoadLocations` and must set `status` itself.
    std::function<void(AssetOperation&)> work;  // packaged loads and initialisation
    bool done = false;
    bool pending = false;
    AsyncStatus status = AsyncStatus::None;
    std::string error;
    std::vector<base::ObjectPtr> results;
    std::vector<assetdetail::ResidentPtr> residents;
    std::vector<AssetSystem::AssetCallback> perAsset;
    std::vector<std::pair<std::uint32_t, std::function<void(const AssetHandle&)>>> listeners;
    std::uint32_t nextListener = 0;
    std::int64_t startFrame = 0;
    std::int64_t dueFrame = 0;
    int priority = 0;                             // among operations due in one frame, higher first
    std::function<void(AssetOperation&)> finish;  // turns loaded objects into the result
    // Completed by its own work (web requests), not by the frame count.
    bool external = false;
    base::Value value;
    std::vector<AssetFailure> failures;
    std::shared_ptr<assetdetail::DownloadJob> download;
    // Stops the operation's web requests when its last reference goes.
    std::function<void()> cancel;

    // Usable at several levels of one failure: each new message goes in front of the earlier
    // causes. With "timeout" recorded, failing with "bundle x" gives "bundle x", "timeout";
    // failing with "bundle x" again adds nothing.
    void Fail(std::string why) {
        status = AsyncStatus::Failed;
        error = why;
        if (failures.empty() || failures.front().message != why) failures.insert(failures.begin(), {why});
        results.clear();
    }
};

// Must be owned by a shared_ptr, since `NewOp` takes a weak pointer to it. Operations hold it
// weakly, so a handle that outlives the system does not keep it alive.
struct AssetSystem::Impl : std::enable_shared_from_this<AssetSystem::Impl> {
    Engine* engine = nullptr;
    std::uint32_t hook = 0;
    int latency = 1;
    bool manual = false;
    std::vector<std::string> catalogFiles;
    // How many of `catalogFiles` have been tried, whether or not they read; failures are
    // remembered in `failedCatalogs`.
    std::size_t catalogsRead = 0;
    // Catalog files that did not read; the next initialisation tries them again.
    std::vector<std::string> failedCatalogs;
    std::vector<std::shared_ptr<assetdetail::CatalogState>> catalogs;
    std::vector<LocatorPtr> locators;
    // Operations that later requests with an equal key can join. The table owns them, so `Release`
    // has to take them out.
    std::unordered_map<std::string, std::shared_ptr<AssetOperation>> ops;
    // In the order they were started, which decides between operations of equal priority.
    std::vector<std::shared_ptr<AssetOperation>> pending;
    // Loaded entries by entry address. A resident leaves the table when its count reaches zero.
    std::unordered_map<const void*, assetdetail::ResidentPtr> residents;
    std::string packagedRoot;
    std::string sceneList;
    // Every object of a loaded packaged file, keyed by file path and asset type, as one file may
    // load as several kinds.
    std::map<std::string, std::vector<base::ObjectPtr>> packaged;
    // The transparent comparison allows a lookup by string_view without building a string.
    std::map<std::string, ShaderPtr, std::less<>> shaders;
    Signal<const std::string&, const AtlasCallback&> atlasRequested;
    std::uint64_t unloadCount = 0;
    std::size_t liveOps = 0;
    std::unique_ptr<BundleCache> cache;
    std::string catalogCache;
    bool cacheFoldersSet = false;
    AddressRewrite rewrite;
    AddressCheck addressCheck;
    std::shared_ptr<assetdetail::RequestQueue> queue;
    double requestTimeout = 30;

    // Remote content (AssetRemote.cpp).
    void EnsureCacheFolders();
    assetdetail::CatalogPtr BuildCatalog(const std::string& text, const std::string& id,
                                         const std::string& folder, std::string& error);
    // The cached remote copy of a catalog when it matches its cached ".hash", else null.
    assetdetail::CatalogPtr CachedCatalog(const assetdetail::CatalogState& packaged);
    std::string BundlePath(const assetdetail::CatalogState& cat, const CatalogBundle& b) const;
    // The distinct bundles that locations need, in order of first need.
    std::vector<LocationPtr> NeededBundles(const std::vector<LocationPtr>& locations) const;
    bool IsCached(const ResourceLocation& bundle) const;
    std::vector<LocationPtr> Merge(
        const std::vector<std::string>& keys, MergeMode merge,
        const std::function<std::vector<LocationPtr>(const std::string&)>& locate) const;
    // Locations the key names in every catalog.
    std::size_t KeyCount(const std::string& key) const;
    // Whether a location is one the key names.
    static bool Carries(const ResourceLocation& l, const std::string& key);
    std::vector<LocationPtr> LocateAny(const std::vector<std::string>& keys, MergeMode merge,
                                       const base::TypeInfo* type) const;
    std::shared_ptr<AssetOperation> StartDownload(std::vector<LocationPtr> bundles);
    void CleanCache();
    void FinishExternal(const std::shared_ptr<AssetOperation>& op);

    // Keeps a throwing callback from stopping the loop around it: the exception is reported under
    // `what`, and the remaining callbacks still run.
    template <class F>
    void Guard(const char* what, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            engine->ReportError(what, e.what());
        }
    }

    // ---- catalogs ----

    bool AddCatalog(const std::string& path, std::string& error) {
        std::string text;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            error = "no catalog file " + path;
            return false;
        }
        // Checked before reading, so an oversized file is never brought into memory.
        if (st.st_size > base::GetLimits().catalogFileSize) {
            error = path + ": catalog larger than " + std::to_string(base::GetLimits().catalogFileSize) +
                    " bytes";
            return false;
        }
        if (!ReadWholeFile(path, text)) {
            error = "cannot read " + path;
            return false;
        }
        // The folder is made absolute now, so a later change of the working directory does not
        // move the catalog's local files.
        std::error_code ec;
        auto cat =
            BuildCatalog(text, path, std::filesystem::absolute(path, ec).parent_path().string(), error);
        if (!cat) {
            error = path + ": " + error;
            return false;
        }
        // The packaged catalog is built first because it is what the cached copy is looked up by.
        // The locator keeps the packaged path as its id whichever copy is used.
        if (auto cached = CachedCatalog(*cat)) cat = std::move(cached);
        auto locator = std::make_shared<ResourceLocator>();
        locator->id_ = path;
        locator->catalog_ = cat;
        // Both lists grow together here, so a catalog and its locator get the same index. This
        // comes after every check, so a failed read leaves both lists as they were.
        catalogs.push_back(cat);
        locators.push_back(std::move(locator));
        return true;
    }

    // Reads the files not read yet and, with `retryFailed`, those that failed before: a retried
    // initialisation must not report success for a catalog it never read.
    bool ReadCatalogs(std::string& error, bool retryFailed) {
        std::vector<std::string> todo;
        // The swap empties the failed list before the retry; files that fail again are put back
        // below, so none is listed twice.
        if (retryFailed) todo.swap(failedCatalogs);
        while (catalogsRead < catalogFiles.size()) todo.push_back(catalogFiles[catalogsRead++]);
        // One bad file does not stop the others. `error` keeps the first reason, while each reason
        // goes to the console. If the second of three files fails, the other two are usable, the
        // result is false, and a retry reads just that second file.
        bool ok = true;
        for (const auto& path : todo) {
            std::string why;
            if (!AddCatalog(path, why)) {
                Console::Write("asset catalog: " + why);
                if (ok) error = why;
                ok = false;
                failedCatalogs.push_back(path);
            }
        }
        return ok;
    }

    // For calls that need catalogs without an explicit initialisation. Failed files are not
    // retried here, or every such call would read them again; their errors show on the console.
    void EnsureInitialized() {
        std::string ignored;
        if (catalogsRead < catalogFiles.size()) ReadCatalogs(ignored, false);
    }

    // The entries' locations of a key (never bundles: they hold no asset to load).
    std::vector<LocationPtr> LocateAll(const std::string& key, const base::TypeInfo* type) const {
        // Asked for the bundle type, this searches without a type: a search for bundles would
        // leave nothing once they are removed below. Results follow the order in which the
        // catalogs were added, and a key found in two catalogs gives the locations of both.
        std::vector<LocationPtr> out;
        for (const auto& l : locators) l->Locate(key, IsBundleType(type) ? nullptr : type, out);
        std::erase_if(out, [](const LocationPtr& l) { return l->IsBundle(); });
        return out;
    }

    static bool IsBundleType(const base::TypeInfo* t) { return t && t == AssetSystem::BundleType(); }

    std::shared_ptr<AssetBundle> OpenBundle(assetdetail::CatalogState& cat, const std::string& name,
                                            std::string& error) {
        // A bundle still held elsewhere is shared, so its size and MD5 are not passed through
        // `Open` again.
        if (auto it = cat.open.find(name); it != cat.open.end())
            if (auto b = it->second.lock()) return b;
        const CatalogBundle* info = nullptr;
        for (const auto& b : cat.data.bundles)
            if (b.name == name) info = &b;
        if (!info) {
            error = "bundle \"" + name + "\" is not in the catalog";
            return nullptr;
        }
        std::string path = BundlePath(cat, *info);
        std::string why;
        std::shared_ptr<AssetBundle> b;
        struct stat st {};
        if (path.empty())
            why = info->IsRemote() ? "it has no place in the bundle cache"
                                   : "its path leaves the catalog folder";
        else if (info->IsRemote() && ::stat(path.c_str(), &st) != 0)
            why = "it is not downloaded";
        else
            b = AssetBundle::Open(path, info->size, info->md5, why);
        if (!b) {
            error = "bundle \"" + name + "\" (" + (info->IsRemote() ? info->url : info->path) + "): " + why;
            return nullptr;
        }
        cat.open[name] = b;
        return b;
    }

    // Returns the entry's resident with one more reference, loading it on first use. On failure it
    // returns null with `error` set and adds nothing to the table; bundles opened on the way are
    // dropped with the local record. Each success must be matched by one `ReleaseResident`.
    assetdetail::ResidentPtr Acquire(const ResourceLocation& loc, std::string& error) {
        // A live catalog first: the entry's address is only a key while its catalog lives.
        auto catHolder = std::static_pointer_cast<const assetdetail::CatalogState>(loc.catalog_.lock());
        if (!catHolder || !loc.entry_) {
            error = "\"" + loc.primaryKey + "\": " + (catHolder ? "no asset to load" : "its catalog is gone");
            return nullptr;
        }
        if (auto it = residents.find(loc.entry_); it != residents.end()) {
            ++it->second->refs;
            return it->second;
        }
        // Locations see the catalog as const, but opening a bundle has to record it in the
        // catalog's `open` table.
        auto& cat = const_cast<assetdetail::CatalogState&>(*catHolder);
        const CatalogEntry& e = assetdetail::EntryOf(loc);
        auto r = std::make_shared<assetdetail::Resident>();
        // The entry's own bundle goes first, as the read below takes it from `bundles.front()`.
        // Dependencies are opened too and stay open as long as the resident lives. One that cannot
        // be opened fails the whole load.
        std::vector<std::string> needed;
        if (e.provider == "bundle") needed.push_back(e.bundle);
        needed.insert(needed.end(), e.deps.begin(), e.deps.end());
        for (const auto& name : needed) {
            auto b = OpenBundle(cat, name, error);
            if (!b) return nullptr;
            r->bundles.push_back(std::move(b));
        }
        std::string bytes, why;
        if (e.provider == "bundle") {
            if (!r->bundles.front()->Read(e.path, bytes, why)) {
                error = "\"" + e.address + "\" in bundle \"" + e.bundle + "\": " + why;
                return nullptr;
            }
        } else {
            // A loose file's path is resolved inside the catalog folder; an empty result means it
            // would lead outside, and the load is refused.
            std::string path = JoinWithin(cat.folder, e.path);
            struct stat st {};
            if (path.empty()) {
                error = "\"" + e.address + "\": its path leaves the catalog folder";
                return nullptr;
            }
            if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !ReadWholeFile(path, bytes)) {
                error = "\"" + e.address + "\": cannot read " + e.path;
                return nullptr;
            }
            if (static_cast<std::int64_t>(bytes.size()) > base::GetLimits().assetEntrySize) {
                error = "\"" + e.address + "\": " + e.path + " is larger than the limit";
                return nullptr;
            }
        }
        const AssetKind* kind = AssetKinds::Find(e.typeInfo);
        AssetSource src{AssetNameOf(e.path), bytes, &e.subAssets};
        if (!kind || !kind->load || !kind->load(src, r->objects, why)) {
            error = "\"" + e.address + "\": " + (kind ? why : "no loader for " + e.type);
            return nullptr;
        }
        // The resident becomes visible to others only now, complete and with the caller's
        // reference counted.
        r->key = loc.entry_;
        r->catalog = catHolder;
        r->refs = 1;
        residents.emplace(r->key, r);
        return r;
    }

    // `r` must belong to the caller and not be the table's own pointer, since the erase destroys
    // that one while `r` is still in use.
    void ReleaseResident(const assetdetail::ResidentPtr& r) {
        if (--r->refs > 0) return;
        // Taken out of the table before the objects are destroyed, so a load started meanwhile
        // builds a new resident instead of finding a dying one. Engine objects are destroyed even
        // if someone still points to them; other objects go with their last pointer.
        residents.erase(r->key);
        for (auto& o : r->objects)
            if (auto* obj = dynamic_cast<Object*>(o.get())) engine->DestroyImmediate(obj);
    }

    // The first object, in load order, that fits the type and, when `sub` is given, bears that
    // name. Null when none does.
    static base::ObjectPtr Pick(const assetdetail::Resident& r, const base::TypeInfo* type,
                                const std::string& sub) {
        for (const auto& o : r.objects) {
            if (!AssetKinds::Is(*o, type)) continue;
            if (!sub.empty()) {
                auto* obj = dynamic_cast<Object*>(o.get());
                if (!obj || obj->GetName() != sub) continue;
            }
            return o;
        }
        return nullptr;
    }

    // All or nothing: either every location is acquired and read, or all that was acquired is
    // given back and the operation fails. With no locations and no known failure it succeeds with
    // an empty result.
    void LoadLocations(AssetOperation& op) {
        if (!op.failure.empty()) {
            op.Fail(op.failure);
            return;
        }
        std::vector<assetdetail::ResidentPtr> got;
        got.reserve(op.locations.size());
        std::string why;
        for (const auto& loc : op.locations) {
            auto r = Acquire(*loc, why);
            if (!r) break;
            got.push_back(std::move(r));
        }
        std::vector<base::ObjectPtr> results;
        if (got.size() == op.locations.size()) {
            for (std::size_t i = 0; i < got.size() && why.empty(); ++i) {
                const auto& loc = *op.locations[i];
                // A single load, a sub-asset and an untyped load each need exactly one object per
                // location, and finding none is an error. A typed bulk load takes every object
                // that fits and accepts none: an entry holding one atlas and three sprites gives
                // three results for the sprite type, but one when untyped.
                if (!op.list || !loc.subAsset.empty() || assetdetail::IsUntyped(op.type)) {
                    auto o = Pick(*got[i], op.type, loc.subAsset);
                    if (o)
                        results.push_back(std::move(o));
                    else if (!loc.subAsset.empty())
                        why = "\"" + loc.primaryKey + "\" has no sub-asset \"" + loc.subAsset + "\" of " +
                              assetdetail::TypeLabel(op.type);
                    else
                        why = "\"" + loc.primaryKey + "\" holds no " + assetdetail::TypeLabel(op.type);
                } else {
                    for (const auto& o : got[i]->objects)
                        if (AssetKinds::Is(*o, op.type)) results.push_back(o);
                }
            }
        }
        if (!why.empty()) {
            for (auto& r : got) ReleaseResident(r);
            op.Fail(std::move(why));
            return;
        }
        op.residents = std::move(got);
        op.results = std::move(results);
        op.status = AsyncStatus::Succeeded;
    }

    // ---- operations ----

    void Start(const std::shared_ptr<AssetOperation>& op) {
        op->startFrame = engine->GetTime().frames;
        // With a latency of 2, an operation started in frame 10 is due in frame 12.
        op->dueFrame = op->startFrame + latency;
        op->pending = true;
        pending.push_back(op);
    }

    // Does nothing for an operation that is not pending. Erasing keeps the order of the rest.
    void Unpend(AssetOperation& op) {
        if (!op.pending) return;
        op.pending = false;
        auto it = std::find_if(pending.begin(), pending.end(), [&](const auto& p) { return p.get() == &op; });
        if (it != pending.end()) pending.erase(it);
    }

    // True when loading would read nothing. The catalog is tested first, because an entry's
    // address means something only while its catalog lives. Known failures, own work and empty
    // location lists do not qualify and take the normal wait.
    bool AllResident(const AssetOperation& op) const {
        if (!op.failure.empty() || op.work || op.external || op.locations.empty()) return false;
        for (const auto& l : op.locations)
            if (l->catalog_.expired() || !residents.count(l->entry_)) return false;
        return true;
    }

    // The operation may be done, with its callbacks run, before this returns. That holds in manual
    // mode too.
    void StartOrComplete(const std::shared_ptr<AssetOperation>& op) {
        if (AllResident(*op))
            Complete(op);
        else
            Start(op);
    }

    // Runs once per operation. The pointer is taken by value so that the operation survives
    // leaving `pending` and being released by its own callbacks.
    void Complete(std::shared_ptr<AssetOperation> op) {
        if (op->done) return;
        Unpend(*op);
        // Set before the work runs, so a nested attempt to complete the same operation returns at
        // once.
        op->done = true;
        // An external operation's own work has set its outcome.
        if (!op->external) {
            if (op->work)
                op->work(*op);
            else
                LoadLocations(*op);
        }
        // Runs before the callbacks, which therefore see the final result.
        if (op->finish && op->status == AsyncStatus::Succeeded) op->finish(*op);
        const AssetHandle h(op, op->version);
        if (op->status == AsyncStatus::Succeeded && !op->perAsset.empty()) {
            // Copies, because a callback may release the operation and so clear both lists during
            // the loop.
            auto callbacks = op->perAsset;
            auto results = op->results;
            for (const auto& o : results)
                for (const auto& cb : callbacks)
                    if (cb) Guard("asset callback", [&] { cb(o); });
        }
        op->perAsset.clear();
        // Moved out first, so each listener is called once and may change the operation's list
        // while this loop runs. Listeners hear of failures too, unlike the per-asset callbacks.
        auto listeners = std::move(op->listeners);
        op->listeners.clear();
        for (auto& entry : listeners)
            if (auto& f = entry.second) Guard("asset completion", [&] { f(h); });
    }

    // The caller must hold its own pointer to the operation, as the table and `pending` may both
    // let go of theirs here.
    void Release(AssetOperation& op) {
        if (--op.refs > 0) return;
        --liveOps;
        ++op.version;
        if (!op.key.empty()) {
            auto it = ops.find(op.key);
            // A failed operation can have been replaced under the same key by a newer one, which
            // must stay in the table.
            if (it != ops.end() && it->second.get() == &op) ops.erase(it);
            op.key.clear();
        }
        Unpend(op);
        // Cancelling comes after the operation has left the table and the pending list, and the
        // function is moved out so that it runs once.
        if (auto cancel = std::move(op.cancel)) cancel();
        op.cancel = nullptr;
        // The operation is emptied before its residents are released, so code that runs while
        // objects are destroyed finds no half-released state in it.
        auto held = std::move(op.residents);
        op.residents.clear();
        op.results.clear();
        op.perAsset.clear();
        op.listeners.clear();
        for (auto& r : held) ReleaseResident(r);
    }

    // Adds no reference; a caller that hands the operation out has to count one.
    std::shared_ptr<AssetOperation> Shared(const std::string& key) {
        auto it = ops.find(key);
        if (it == ops.end()) return nullptr;
        // A failed operation is not handed out again: a new request tries afresh.
        if (it->second->done && it->second->status == AsyncStatus::Failed) return nullptr;
        return it->second;
    }

    std::shared_ptr<AssetOperation> NewOp(const base::TypeInfo* type, std::string key) {
        auto op = std::make_shared<AssetOperation>();
        op->system = weak_from_this();
        op->type = type;
        // This first reference belongs to the handle the caller is about to make.
        op->refs = 1;
        ++liveOps;
        if (!key.empty()) {
            op->key = key;
            // Replaces a failed operation that still has the key; its remaining handles stay
            // valid, but new requests reach this one.
            ops[std::move(key)] = op;
        }
        return op;
    }

    void Frame() {
        if (manual || pending.empty()) return;
        const auto now = engine->GetTime().frames;
        // Collected first, because completing an operation changes `pending`. Operations started
        // by a callback are not in this list and wait for a later frame.
        std::vector<std::shared_ptr<AssetOperation>> due;
        for (const auto& op : pending)
            if (op->dueFrame <= now) due.push_back(op);
        // Stable, so equal priorities keep their starting order: 0, 100, 0 completes the 100 first
        // and then the two others as they were started.
        std::stable_sort(due.begin(), due.end(),
                         [](const auto& a, const auto& b) { return a->priority > b->priority; });
        // A callback of an earlier operation may have completed or released this one, so it is
        // checked again.
        for (auto& op : due)
            if (op->pending) Complete(op);
    }

    // ---- packaged store ----

    base::ObjectPtr LoadPackaged(const base::TypeInfo* type, const std::string& path, std::string* error) {
        auto fail = [&](std::string why) -> base::ObjectPtr {
            if (error) *error = std::move(why);
            return nullptr;
        };
        if (packagedRoot.empty() || path.empty()) return nullptr;
        std::string dir = packagedRoot, base = path;
        if (auto slash = path.rfind('/'); slash != std::string::npos) {
            dir = JoinWithin(packagedRoot, path.substr(0, slash));
            base = path.substr(slash + 1);
            if (dir.empty()) return fail("\"" + path + "\" leaves the packaged folder");
        }
        if (base.empty() || base == "." || base == "..") return fail("\"" + path + "\" names no file");
        std::error_code ec;
        std::vector<std::string> files;
        for (const auto& f : std::filesystem::directory_iterator(dir, ec)) {
            // The whole name before the last dot has to match: "icon" finds "icon.png" but not
            // "icon.big.png", which is named by "icon.big". A name whose only dot comes first has
            // no base name and is passed over.
            std::string name = f.path().filename().string();
            auto dot = name.rfind('.');
            if (dot == std::string::npos || dot == 0 || name.compare(0, dot, base) != 0 || dot != base.size())
                continue;
            if (f.is_regular_file(ec)) files.push_back(std::move(name));
        }
        // Folders are listed in no fixed order; sorting makes the same file win each time when
        // several share a base name.
        std::sort(files.begin(), files.end());
        for (const auto& name : files) {
            for (const AssetKind* kind : AssetKinds::ForExtension(ExtensionOf(name))) {
                if (!AssetKinds::Serves(*kind, type)) continue;
                std::string file = dir + "/" + name;
                if (!PathWithin(packagedRoot, file))
                    return fail("\"" + path + "\" leaves the packaged folder");
                std::string cacheKey = file + "|" + kind->type->fullName;
                auto it = packaged.find(cacheKey);
                if (it == packaged.end()) {
                    std::string bytes, why;
                    struct stat st {};
                    if (::stat(file.c_str(), &st) != 0 || st.st_size > base::GetLimits().assetEntrySize)
                        return fail("\"" + path + "\": " + name + " is larger than the limit");
                    if (!ReadWholeFile(file, bytes)) return fail("\"" + path + "\": cannot read " + name);
                    std::vector<base::ObjectPtr> objs;
                    AssetSource src{AssetNameOf(name), bytes, nullptr};
                    if (!kind->load(src, objs, why)) return fail("\"" + path + "\": " + why);
                    it = packaged.emplace(cacheKey, std::move(objs)).first;
                }
                // All objects of the file stay cached, but the first that fits is returned. If
                // none fits, the search goes on with the next kind or file.
                for (const auto& o : it->second)
                    if (AssetKinds::Is(*o, type)) return o;
            }
        }
        return nullptr;
    }

    // References one packaged object holds on another of the same file.
    static long InnerRefs(const std::vector<base::ObjectPtr>& objs, const base::Object* target) {
        long n = 0;
        for (const auto& o : objs) {
            if (auto* s = dynamic_cast<const Sprite*>(o.get()); s && s->Texture().get() == target) ++n;
            if (auto* a = dynamic_cast<const SpriteAtlas*>(o.get())) {
                if (a->Texture().get() == target) ++n;
                for (const auto& s : a->Sprites())
                    if (s.get() == target) ++n;
            }
        }
        return n;
    }

    // Drops packaged files as a whole, as their objects depend on each other: one object held
    // outside keeps them all.
    void UnloadUnused() {
        ++unloadCount;
        for (auto it = packaged.begin(); it != packaged.end();) {
            bool unused = true;
            // The cache accounts for one reference and links within the file for the rest. A
            // texture used by two sprites of its file has a count of 3 when idle; 4 means somebody
            // outside holds it. `o` must stay a reference, since a copy would add one.
            for (const auto& o : it->second)
                if (o.use_count() > 1 + InnerRefs(it->second, o.get())) unused = false;
            if (!unused) {
                ++it;
                continue;
            }
            for (const auto& o : it->second)
                if (auto* obj = dynamic_cast<Object*>(o.get())) engine->DestroyImmediate(obj);
            it = packaged.erase(it);
        }
    }
};

}  // namespace engine
