#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/TypeRegistry.h"
#include "base/Value.h"
#include "engine/assets/Assets.h"
#include "engine/object/Routine.h"
#include "engine/object/Scene.h"
#include "engine/object/Signal.h"
#include "engine/object/Task.h"

namespace engine {

class Engine;
class BundleCache;
struct AssetOperation;

enum class AsyncStatus { None = 0, Succeeded = 1, Failed = 2 };
// How the keys of a bulk load combine: every asset any key names, or only those every key names.
enum class MergeMode { None = 0, Union = 2, Intersection = 3 };

class ResourceLocation;
using LocationPtr = std::shared_ptr<const ResourceLocation>;

// Where one catalog entry (or one sub-asset of it), one bundle or one catalog ".hash" is found.
class ResourceLocation : public base::Object {
public:
    // The address of an entry; a bundle's file name; a ".hash" file's name.
    std::string primaryKey;
    // The bundle entry ("bundle:base/MResCfg.txt") or the loose file of an entry; the address
    // (remote) or path (local) of a bundle; the address of a ".hash".
    std::string internalId;
    std::string providerId;  // "bundle", "file", "remote bundle", "local bundle" or "catalog hash"
    const base::TypeInfo* resourceType = nullptr;
    std::vector<LocationPtr> dependencies;  // the bundle locations an entry needs
    std::string subAsset;                   // set for "address[sub]"

    bool IsBundle() const;

    // Internal to the asset system.
    std::weak_ptr<const void> catalog_;
    const void* entry_ = nullptr;   // the catalog entry
    const void* bundle_ = nullptr;  // the catalog bundle
    std::string opKey_;
};

// The keys of one catalog and their locations: a map from key to locations.
class ResourceLocator : public base::Object {
public:
    const std::string& LocatorId() const { return id_; }
    // Appends the locations of `key` whose asset can serve `type` (null: any type). A key of the
    // form "address[sub]" that is no key itself locates the sub-asset of the address. Bundles are
    // keyed by their file names and found only for the bundle type. False when none is found.
    bool Locate(std::string_view key, const base::TypeInfo* type, std::vector<LocationPtr>& out) const;
    std::vector<std::string> Keys() const;
    // Every location of the map: the entries', then the bundles', in catalog order.
    std::vector<LocationPtr> Locations() const;

    // Internal to the asset system.
    std::string id_;
    std::shared_ptr<const void> catalog_;
};
using LocatorPtr = std::shared_ptr<const ResourceLocator>;

// One cause of a failure; a chain lists them outermost first.
struct AssetFailure {
    AssetFailure(std::string message_ = {}, bool remote_ = false, std::string webError_ = {})
        : message(std::move(message_)), remote(remote_), webError(std::move(webError_)) {}
    std::string message;
    // Raised by a download; `webError` is its web request's error text ("Request timeout",
    // "Request aborted", a status line, a check that failed).
    bool remote = false;
    std::string webError;
};

// How far a download has come: bytes of the bundles it fetches (those cached already do not
// count).
struct DownloadStatus {
    std::int64_t downloadedBytes = 0;
    std::int64_t totalBytes = 0;
    float percent = 0;
    bool isDone = false;
};

// A reference to a load operation. Operations are shared per (type, keys, merge mode) and
// counted: every load adds a reference, every Release drops one, and the last release unloads
// what the operation holds. Two handles are equal only for the same operation in the same
// version; once the last reference is gone every handle of it is stale.
class AssetHandle {
public:
    AssetHandle() = default;

    bool IsValid() const;
    bool IsDone() const;
    AsyncStatus Status() const;
    float PercentComplete() const;
    // The asset of a single load (null for bulk loads, failures and stale handles).
    base::ObjectPtr Result() const;
    // Every asset of a bulk load (the one asset of a single load).
    std::vector<base::ObjectPtr> Results() const;
    bool IsList() const;
    // Why the operation failed: the outermost cause.
    std::string Error() const;
    // Every cause, outermost first (empty when it did not fail).
    std::vector<AssetFailure> Failures() const;
    // The result of an operation that answers a value: a size (64-bit integer), a list of
    // catalog ids.
    base::Value ResultValue() const;
    // The byte counts of a download (empty counts for other operations).
    DownloadStatus GetDownloadStatus() const;

    // Calls `f` once when the operation completes (at once when it has). 0 for a stale handle.
    std::uint32_t OnCompleted(std::function<void(const AssetHandle&)> f) const;
    bool RemoveCompleted(std::uint32_t id) const;
    // Completes the operation now, in flight or not.
    void CompleteNow() const;
    // A task that completes with this handle when the operation does.
    Task<AssetHandle> CompletionTask() const;
    // Drops this handle's reference; false when the handle is stale.
    bool Release() const;

    friend bool operator==(const AssetHandle& a, const AssetHandle& b) {
        return a.op_ == b.op_ && a.version_ == b.version_;
    }

    struct Awaiter {
        std::shared_ptr<AssetOperation> op;
        std::uint32_t version;
        bool await_ready() const;
        bool await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
    // Routines wait for completion with `co_await handle`.
    Awaiter operator co_await() const { return Awaiter{op_, version_}; }

    // Made by the asset system.
    AssetHandle(std::shared_ptr<AssetOperation> op, std::uint32_t version)
        : op_(std::move(op)), version_(version) {}

private:
    AssetOperation* Live() const;
    std::shared_ptr<AssetOperation> op_;
    std::uint32_t version_ = 0;
};

// A handle whose results are read as T; it converts to the untyped handle.
template <class T>
class AssetHandleT {
public:
    AssetHandleT() = default;
    explicit AssetHandleT(AssetHandle h) : h_(std::move(h)) {}
    operator const AssetHandle&() const { return h_; }
    const AssetHandle& Untyped() const { return h_; }
    std::shared_ptr<T> Result() const { return std::dynamic_pointer_cast<T>(h_.Result()); }
    std::vector<std::shared_ptr<T>> Results() const {
        std::vector<std::shared_ptr<T>> out;
        for (auto& o : h_.Results())
            if (auto t = std::dynamic_pointer_cast<T>(o)) out.push_back(std::move(t));
        return out;
    }
    bool IsDone() const { return h_.IsDone(); }
    AsyncStatus Status() const { return h_.Status(); }
    bool Release() const { return h_.Release(); }
    friend bool operator==(const AssetHandleT& a, const AssetHandleT& b) { return a.h_ == b.h_; }

private:
    AssetHandle h_;
};

// The engine's asset system: catalogs of addressed assets in bundles and loose files, the
// packaged store (a folder), the build's scene list, built-in shaders and the atlas request.
// Asynchronous operations complete in a frame hook after the update pass, a set number of frames
// after they began (by hand in manual mode); a blocking wait completes one at once. Failures are a
// failed status with an error text, never an exception. Callbacks that throw are reported to the
// engine and the rest go on. Main thread only.
class AssetSystem {
public:
    explicit AssetSystem(Engine& engine);
    ~AssetSystem();
    AssetSystem(const AssetSystem&) = delete;
    AssetSystem& operator=(const AssetSystem&) = delete;

    // ---- set-up ----
    // A catalog file to read at initialisation.
    void AddCatalogFile(std::string path);
    // Reads a catalog now and adds its locator; false with a reason, nothing added.
    bool LoadCatalog(const std::string& path, std::string& error);
    void SetPackagedRoot(std::string folder);
    const std::string& PackagedRoot() const;
    // The build's scene list: one scene path a line, in build order.
    void SetSceneListFile(std::string path);
    // Frames between the start and the completion of an asynchronous operation (at least 1).
    void SetLatencyFrames(int frames);
    // In manual mode nothing completes by itself; CompletePending completes operations in order.
    void SetManualCompletion(bool manual);
    std::size_t CompletePending(std::size_t max = std::numeric_limits<std::size_t>::max());
    std::size_t PendingCount() const;

    // ---- catalogs ----
    // Reads the catalog files that are not read yet, and again those that failed to read; the
    // handle completes like any load and fails while one of them does not read. A catalog with
    // a remote version is replaced by its cached copy when that matches its ".hash".
    AssetHandle InitializeAsync();
    bool IsInitialized() const;
    std::vector<LocatorPtr> Locators() const;
    // The locations the keys name under the merge mode (bundles included for a null type).
    AssetHandle FindLocations(const std::vector<std::string>& keys, MergeMode merge,
                              const base::TypeInfo* type = nullptr);

    // ---- remote content ----
    // Where downloaded bundles and catalogs are kept (made when missing). Until they are set,
    // the application's cache folder holds "bundles" and "catalogs".
    void SetCacheFolders(std::string bundles, std::string catalogs);
    BundleCache& Cache();
    // Rewrites the address every remote bundle and every catalog ".hash" is loaded from; null
    // removes the rewrite.
    using AddressRewrite = std::function<std::string(const ResourceLocation&)>;
    void SetAddressRewrite(AddressRewrite rewrite);
    bool HasAddressRewrite() const;
    // Judges every address remote content is loaded from: each bundle's and ".hash"'s after the
    // rewrite, the catalog beside a ".hash", and every redirect of those requests. A refused
    // address fails its operation without a request; null judges nothing.
    using AddressCheck = std::function<bool(const std::string& address)>;
    void SetAddressCheck(AddressCheck check);
    // The address a location is loaded from now.
    std::string LoadAddress(const ResourceLocation& location) const;
    // The ids of the catalogs whose remote ".hash" differs from the one in use (a list of text).
    AssetHandle CheckCatalogUpdates();
    // Fetches the remote versions of the catalogs (all that changed when `ids` is empty), checks
    // each against its ".hash", stores them and swaps their locators in; nothing changes when one
    // fails. The result lists the new locators. With `cleanCache`, cached bundles that no catalog
    // names any more are removed.
    AssetHandle UpdateCatalogs(std::vector<std::string> ids, bool cleanCache);
    // Bytes of the remote bundles the locations need (bundles themselves, entries' bundles) that
    // are not cached at their hash; a 64-bit result.
    AssetHandle MeasureDownload(const std::vector<LocationPtr>& locations);
    // The same for the locations of keys merged by union.
    AssetHandle MeasureDownload(const std::vector<std::string>& keys);
    // Downloads those bundles into the cache. A bundle enters it only once its size and MD5 match
    // the catalog; the first failure ends the download and stops the rest.
    AssetHandle DownloadBundles(const std::vector<LocationPtr>& locations);
    AssetHandle DownloadBundles(const std::vector<std::string>& keys, MergeMode merge);
    // The asset system's web requests run at most this many at once (at least 1); the rest wait.
    void SetMaxConcurrentRequests(int n);
    int MaxConcurrentRequests() const;
    // Seconds without a received byte after which a download ends with "Request timeout".
    void SetRequestTimeout(double seconds);
    // Ends every queued and running request with "Request aborted".
    void AbortAllRequests();
    std::size_t RunningRequests() const;
    std::size_t QueuedRequests() const;
    // The resource type of bundle locations ("engine.AssetBundle").
    static const base::TypeInfo* BundleType();

    AssetHandle LoadAsset(const base::TypeInfo* type, const std::string& key);
    AssetHandle LoadAsset(const base::TypeInfo* type, const LocationPtr& location);
    using AssetCallback = std::function<void(const base::ObjectPtr&)>;
    // Every asset the keys name under the merge mode; `perAsset` runs for each as it arrives.
    AssetHandle LoadAssets(const base::TypeInfo* type, const std::vector<std::string>& keys,
                           AssetCallback perAsset, MergeMode merge);
    bool Release(const AssetHandle& h) { return h.Release(); }

    template <class T>
    AssetHandleT<T> LoadAsset(const std::string& key) {
        return AssetHandleT<T>(LoadAsset(TypeOf<T>(), key));
    }
    template <class T>
    AssetHandleT<T> LoadAssets(const std::vector<std::string>& keys,
                               std::function<void(const std::shared_ptr<T>&)> each, MergeMode merge) {
        AssetCallback cb;
        if (each) cb = [each](const base::ObjectPtr& o) { each(std::dynamic_pointer_cast<T>(o)); };
        return AssetHandleT<T>(LoadAssets(TypeOf<T>(), keys, std::move(cb), merge));
    }
    template <class T>
    static const base::TypeInfo* TypeOf() {
        return base::TypeRegistry::Instance().Find(typeid(T));
    }

    // ---- scenes ----
    // A catalog scene: the handle's result is a scene instance, which builds the scene when it is
    // activated (at once with `activateOnLoad`). Completes in a later frame; among operations due
    // in one frame, higher priorities first. Releasing the handle never unloads a built scene.
    AssetHandle LoadSceneAsync(const std::string& key, SceneLoadMode mode = SceneLoadMode::Single,
                               bool activateOnLoad = false, int priority = 100);

    // ---- packaged store ----
    // The asset at `path` (relative to the packaged folder, without its last extension) that can
    // serve `type`; null when there is none. `error` tells a bad path or a file that does not load.
    base::ObjectPtr LoadPackaged(const base::TypeInfo* type, const std::string& path,
                                 std::string* error = nullptr);
    AssetHandle LoadPackagedAsync(const base::TypeInfo* type, const std::string& path);
    std::vector<std::string> ScenePaths() const;

    // ---- shaders, atlases, memory ----
    ShaderPtr FindShader(std::string_view name) const;
    using AtlasCallback = std::function<void(const SpriteAtlasPtr&)>;
    // The engine asks for the atlas of a tag when a sprite refers to one.
    Signal<const std::string&, const AtlasCallback&>& AtlasRequested();
    void RequestAtlas(const std::string& tag, const AtlasCallback& callback);
    // Drops packaged assets that nothing else holds.
    void UnloadUnusedAssets();
    std::uint64_t UnloadUnusedCount() const;
    // Catalog entries loaded and held by operations.
    std::size_t ResidentCount() const;
    // Operations that some handle still holds a reference of.
    std::size_t LiveOperationCount() const;

    struct Impl;

private:
    AssetHandle UpdateOrCheck(std::vector<std::string> ids, bool update, bool cleanCache);
    AssetHandle FailedOp(const std::string& why);
    static std::string KeyList(const std::vector<std::string>& keys);

    std::shared_ptr<Impl> impl_;
};

}  // namespace engine
