#include "engine/AssetSystem.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>

#include "base/Limits.h"
#include "engine/AssetBundle.h"
#include "engine/AssetCatalog.h"
#include "engine/AssetKinds.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/FileUtil.h"
#include "engine/SceneLoading.h"

namespace engine {

namespace {

// One catalog entry's loaded objects, shared by the operations that hold it.
struct Resident {
    const void* key = nullptr;
    std::vector<base::ObjectPtr> objects;
    std::vector<std::shared_ptr<AssetBundle>> bundles;
    int refs = 0;
};
using ResidentPtr = std::shared_ptr<Resident>;

struct CatalogState {
    std::string id;
    std::string folder;
    CatalogData data;
    std::unordered_map<std::string, std::vector<std::uint32_t>> keys;
    std::vector<std::shared_ptr<ResourceLocation>> locations;
    std::unordered_map<std::string, std::weak_ptr<AssetBundle>> open;
};

const CatalogEntry& EntryOf(const ResourceLocation& l) {
    return *static_cast<const CatalogEntry*>(l.entry_);
}

bool IsUntyped(const base::TypeInfo* t) {
    if (!t) return true;
    static const base::TypeInfo* root = base::TypeRegistry::Instance().Object();
    return t == root || t->fullName == "engine.Object";
}

std::string TypeLabel(const base::TypeInfo* t) {
    return t ? t->fullName : "any type";
}

// Splits "address[sub]" into its parts; false for any other key.
bool SplitSubAsset(std::string_view key, std::string_view& address, std::string_view& sub) {
    if (key.size() < 3 || key.back() != ']') return false;
    auto open = key.rfind('[');
    if (open == std::string_view::npos || open == 0) return false;
    address = key.substr(0, open);
    sub = key.substr(open + 1, key.size() - open - 2);
    return true;
}

}  // namespace

struct AssetOperation {
    std::weak_ptr<AssetSystem::Impl> system;
    std::uint32_t version = 1;
    int refs = 0;
    std::string key;  // where the shared table holds it (empty: not shared)
    const base::TypeInfo* type = nullptr;
    bool list = false;
    std::vector<LocationPtr> locations;
    std::string failure;                        // known before loading
    std::function<void(AssetOperation&)> work;  // packaged loads and initialisation
    bool done = false;
    bool pending = false;
    AsyncStatus status = AsyncStatus::None;
    std::string error;
    std::vector<base::ObjectPtr> results;
    std::vector<ResidentPtr> residents;
    std::vector<AssetSystem::AssetCallback> perAsset;
    std::vector<std::pair<std::uint32_t, std::function<void(const AssetHandle&)>>> listeners;
    std::uint32_t nextListener = 0;
    std::int64_t startFrame = 0;
    std::int64_t dueFrame = 0;
    int priority = 0;                             // among operations due in one frame, higher first
    std::function<void(AssetOperation&)> finish;  // turns loaded objects into the result

    void Fail(std::string why) {
        status = AsyncStatus::Failed;
        error = std::move(why);
        results.clear();
    }
};

struct AssetSystem::Impl : std::enable_shared_from_this<AssetSystem::Impl> {
    Engine* engine = nullptr;
    std::uint32_t hook = 0;
    int latency = 1;
    bool manual = false;
    std::vector<std::string> catalogFiles;
    std::size_t catalogsRead = 0;
    std::vector<std::shared_ptr<CatalogState>> catalogs;
    std::vector<LocatorPtr> locators;
    std::unordered_map<std::string, std::shared_ptr<AssetOperation>> ops;
    std::vector<std::shared_ptr<AssetOperation>> pending;
    std::unordered_map<const void*, ResidentPtr> residents;
    std::string packagedRoot;
    std::string sceneList;
    std::map<std::string, std::vector<base::ObjectPtr>> packaged;
    std::map<std::string, ShaderPtr, std::less<>> shaders;
    Signal<const std::string&, const AtlasCallback&> atlasRequested;
    std::uint64_t unloadCount = 0;
    std::size_t liveOps = 0;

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
        if (st.st_size > base::GetLimits().catalogFileSize) {
            error = path + ": catalog larger than " + std::to_string(base::GetLimits().catalogFileSize) +
                    " bytes";
            return false;
        }
        if (!ReadWholeFile(path, text)) {
            error = "cannot read " + path;
            return false;
        }
        auto cat = std::make_shared<CatalogState>();
        if (!ParseCatalog(text, cat->data, error)) {
            error = path + ": " + error;
            return false;
        }
        cat->id = path;
        std::error_code ec;
        cat->folder = std::filesystem::absolute(path, ec).parent_path().string();
        cat->locations.reserve(cat->data.entries.size());
        for (std::uint32_t i = 0; i < cat->data.entries.size(); ++i) {
            const CatalogEntry& e = cat->data.entries[i];
            auto loc = std::make_shared<ResourceLocation>();
            loc->primaryKey = e.address;
            loc->providerId = e.provider;
            loc->internalId = e.provider == "bundle" ? "bundle:" + e.bundle + "/" + e.path : e.path;
            loc->resourceType = e.typeInfo;
            if (e.provider == "bundle") loc->dependencies.push_back(e.bundle);
            loc->dependencies.insert(loc->dependencies.end(), e.deps.begin(), e.deps.end());
            loc->catalog_ = cat;
            loc->entry_ = &e;
            loc->opKey_ = path + "#" + std::to_string(i);
            cat->locations.push_back(std::move(loc));
            auto add = [&](const std::string& k) {
                auto& v = cat->keys[k];
                if (v.empty() || v.back() != i) v.push_back(i);
            };
            add(e.address);
            for (const auto& l : e.labels) add(l);
        }
        auto locator = std::make_shared<ResourceLocator>();
        locator->id_ = path;
        locator->catalog_ = cat;
        catalogs.push_back(cat);
        locators.push_back(std::move(locator));
        return true;
    }

    bool ReadCatalogs(std::string& error) {
        bool ok = true;
        while (catalogsRead < catalogFiles.size()) {
            std::string why;
            if (!AddCatalog(catalogFiles[catalogsRead++], why)) {
                Console::Write("asset catalog: " + why);
                if (ok) error = why;
                ok = false;
            }
        }
        return ok;
    }

    void EnsureInitialized() {
        std::string ignored;
        if (catalogsRead < catalogFiles.size()) ReadCatalogs(ignored);
    }

    std::vector<LocationPtr> LocateAll(const std::string& key, const base::TypeInfo* type) const {
        std::vector<LocationPtr> out;
        for (const auto& l : locators) l->Locate(key, type, out);
        return out;
    }

    std::shared_ptr<AssetBundle> OpenBundle(CatalogState& cat, const std::string& name, std::string& error) {
        if (auto it = cat.open.find(name); it != cat.open.end())
            if (auto b = it->second.lock()) return b;
        const CatalogBundle* info = nullptr;
        for (const auto& b : cat.data.bundles)
            if (b.name == name) info = &b;
        if (!info) {
            error = "bundle \"" + name + "\" is not in the catalog";
            return nullptr;
        }
        std::string path = JoinWithin(cat.folder, info->path);
        std::string why;
        std::shared_ptr<AssetBundle> b;
        if (path.empty())
            why = "its path leaves the catalog folder";
        else
            b = AssetBundle::Open(path, info->size, info->md5, why);
        if (!b) {
            error = "bundle \"" + name + "\" (" + info->path + "): " + why;
            return nullptr;
        }
        cat.open[name] = b;
        return b;
    }

    ResidentPtr Acquire(const ResourceLocation& loc, std::string& error) {
        if (auto it = residents.find(loc.entry_); it != residents.end()) {
            ++it->second->refs;
            return it->second;
        }
        auto catHolder = std::static_pointer_cast<const CatalogState>(loc.catalog_.lock());
        if (!catHolder) {
            error = "\"" + loc.primaryKey + "\": its catalog is gone";
            return nullptr;
        }
        auto& cat = const_cast<CatalogState&>(*catHolder);
        const CatalogEntry& e = EntryOf(loc);
        auto r = std::make_shared<Resident>();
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
        r->key = loc.entry_;
        r->refs = 1;
        residents.emplace(r->key, r);
        return r;
    }

    void ReleaseResident(const ResidentPtr& r) {
        if (--r->refs > 0) return;
        residents.erase(r->key);
        for (auto& o : r->objects)
            if (auto* obj = dynamic_cast<Object*>(o.get())) engine->DestroyImmediate(obj);
    }

    static base::ObjectPtr Pick(const Resident& r, const base::TypeInfo* type, const std::string& sub) {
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

    void LoadLocations(AssetOperation& op) {
        if (!op.failure.empty()) {
            op.Fail(op.failure);
            return;
        }
        std::vector<ResidentPtr> got;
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
                if (!op.list || !loc.subAsset.empty() || IsUntyped(op.type)) {
                    auto o = Pick(*got[i], op.type, loc.subAsset);
                    if (o)
                        results.push_back(std::move(o));
                    else if (!loc.subAsset.empty())
                        why = "\"" + loc.primaryKey + "\" has no sub-asset \"" + loc.subAsset + "\" of " +
                              TypeLabel(op.type);
                    else
                        why = "\"" + loc.primaryKey + "\" holds no " + TypeLabel(op.type);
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
        op->dueFrame = op->startFrame + latency;
        op->pending = true;
        pending.push_back(op);
    }

    void Unpend(AssetOperation& op) {
        if (!op.pending) return;
        op.pending = false;
        auto it = std::find_if(pending.begin(), pending.end(), [&](const auto& p) { return p.get() == &op; });
        if (it != pending.end()) pending.erase(it);
    }

    bool AllResident(const AssetOperation& op) const {
        if (!op.failure.empty() || op.work || op.locations.empty()) return false;
        for (const auto& l : op.locations)
            if (!residents.count(l->entry_)) return false;
        return true;
    }

    void StartOrComplete(const std::shared_ptr<AssetOperation>& op) {
        if (AllResident(*op))
            Complete(op);
        else
            Start(op);
    }

    void Complete(std::shared_ptr<AssetOperation> op) {
        if (op->done) return;
        Unpend(*op);
        op->done = true;
        if (op->work)
            op->work(*op);
        else
            LoadLocations(*op);
        if (op->finish && op->status == AsyncStatus::Succeeded) op->finish(*op);
        const AssetHandle h(op, op->version);
        if (op->status == AsyncStatus::Succeeded && !op->perAsset.empty()) {
            auto callbacks = op->perAsset;
            auto results = op->results;
            for (const auto& o : results)
                for (const auto& cb : callbacks)
                    if (cb) Guard("asset callback", [&] { cb(o); });
        }
        op->perAsset.clear();
        auto listeners = std::move(op->listeners);
        op->listeners.clear();
        for (auto& entry : listeners)
            if (auto& f = entry.second) Guard("asset completion", [&] { f(h); });
    }

    void Release(AssetOperation& op) {
        if (--op.refs > 0) return;
        --liveOps;
        ++op.version;
        if (!op.key.empty()) {
            auto it = ops.find(op.key);
            if (it != ops.end() && it->second.get() == &op) ops.erase(it);
            op.key.clear();
        }
        Unpend(op);
        auto held = std::move(op.residents);
        op.residents.clear();
        op.results.clear();
        op.perAsset.clear();
        op.listeners.clear();
        for (auto& r : held) ReleaseResident(r);
    }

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
        op->refs = 1;
        ++liveOps;
        if (!key.empty()) {
            op->key = key;
            ops[std::move(key)] = op;
        }
        return op;
    }

    void Frame() {
        if (manual || pending.empty()) return;
        const auto now = engine->GetTime().frames;
        std::vector<std::shared_ptr<AssetOperation>> due;
        for (const auto& op : pending)
            if (op->dueFrame <= now) due.push_back(op);
        std::stable_sort(due.begin(), due.end(),
                         [](const auto& a, const auto& b) { return a->priority > b->priority; });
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
            std::string name = f.path().filename().string();
            auto dot = name.rfind('.');
            if (dot == std::string::npos || dot == 0 || name.compare(0, dot, base) != 0 || dot != base.size())
                continue;
            if (f.is_regular_file(ec)) files.push_back(std::move(name));
        }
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

    void UnloadUnused() {
        ++unloadCount;
        for (auto it = packaged.begin(); it != packaged.end();) {
            bool unused = true;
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

// ---- locator ----

bool ResourceLocator::Locate(std::string_view key, const base::TypeInfo* type,
                             std::vector<LocationPtr>& out) const {
    const auto& cat = *std::static_pointer_cast<const CatalogState>(catalog_);
    const std::size_t before = out.size();
    auto collect = [&](std::string_view k, std::string_view sub) {
        auto it = cat.keys.find(std::string(k));
        if (it == cat.keys.end()) return;
        for (std::uint32_t i : it->second) {
            const auto& loc = cat.locations[i];
            const AssetKind* kind = AssetKinds::Find(loc->resourceType);
            if (!kind || !AssetKinds::Serves(*kind, type)) continue;
            if (sub.empty()) {
                out.push_back(loc);
            } else {
                auto part = std::make_shared<ResourceLocation>(*loc);
                part->subAsset = std::string(sub);
                part->opKey_ = loc->opKey_ + "[" + part->subAsset + "]";
                out.push_back(std::move(part));
            }
        }
    };
    collect(key, {});
    std::string_view address, sub;
    if (out.size() == before && SplitSubAsset(key, address, sub) && !sub.empty()) collect(address, sub);
    return out.size() > before;
}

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
    auto sys = op->system.lock();
    if (!sys || sys->manual || op->dueFrame <= op->startFrame) return 0;
    double f = static_cast<double>(sys->engine->GetTime().frames - op->startFrame) /
               static_cast<double>(op->dueFrame - op->startFrame);
    return static_cast<float>(std::clamp(f, 0.0, 0.99));
}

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

std::uint32_t AssetHandle::OnCompleted(std::function<void(const AssetHandle&)> f) const {
    auto* op = Live();
    if (!op) return 0;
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

void AssetHandle::WaitForCompletion() const {
    auto* op = Live();
    if (!op || op->done) return;
    if (auto sys = op->system.lock()) sys->Complete(op_);
}

Task<AssetHandle> AssetHandle::CompletionTask() const {
    Task<AssetHandle> t;
    if (!OnCompleted([t](const AssetHandle& h) mutable { t.SetResult(h); })) t.SetError("stale handle");
    return t;
}

bool AssetHandle::Release() const {
    auto* op = Live();
    if (!op || op->refs <= 0) return false;
    if (auto sys = op->system.lock()) {
        auto keep = op_;
        sys->Release(*op);
    } else if (--op->refs == 0) {
        ++op->version;
    }
    return true;
}

bool AssetHandle::Awaiter::await_ready() const {
    return !op || op->version != version || op->done;
}

bool AssetHandle::Awaiter::await_suspend(Routine::Handle h) const {
    return WaitUntil([op = op, v = version] { return op->version != v || op->done; }).await_suspend(h);
}

// ---- the system ----

AssetSystem::AssetSystem(Engine& engine) : impl_(std::make_shared<Impl>()) {
    impl_->engine = &engine;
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
    impl_->latency = std::max(1, frames);
}

void AssetSystem::SetManualCompletion(bool manual) {
    impl_->manual = manual;
}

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
    const std::string key = "\x01init";
    if (auto op = impl_->Shared(key)) {
        ++op->refs;
        return AssetHandle(op, op->version);
    }
    auto op = impl_->NewOp(nullptr, key);
    std::string error;
    bool ok = impl_->ReadCatalogs(error);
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
    return impl_->catalogsRead == impl_->catalogFiles.size();
}

std::vector<LocatorPtr> AssetSystem::Locators() const {
    return impl_->locators;
}

AssetHandle AssetSystem::LoadAsset(const base::TypeInfo* type, const std::string& key) {
    impl_->EnsureInitialized();
    std::string opKey = TypeLabel(type);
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
    std::string opKey = "\x03" + TypeLabel(type) + '\x1f' + std::to_string(static_cast<int>(merge));
    for (const auto& k : keys) {
        opKey += '\x1e';
        opKey += k;
    }
    if (auto op = impl_->Shared(opKey)) {
        ++op->refs;
        AssetHandle h(op, op->version);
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
    using Id = std::pair<const void*, std::string>;
    auto idOf = [](const LocationPtr& l) { return Id(l->entry_, l->subAsset); };
    std::vector<LocationPtr> chosen;
    if (merge == MergeMode::Intersection) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            auto locs = keys[i].empty() ? std::vector<LocationPtr>{} : impl_->LocateAll(keys[i], type);
            if (i == 0) {
                std::set<Id> seen;
                for (auto& l : locs)
                    if (seen.insert(idOf(l)).second) chosen.push_back(std::move(l));
                continue;
            }
            std::set<Id> have;
            for (const auto& l : locs) have.insert(idOf(l));
            std::erase_if(chosen, [&](const LocationPtr& l) { return !have.count(idOf(l)); });
        }
    } else {
        std::set<Id> seen;
        for (const auto& k : keys) {
            if (k.empty()) continue;
            for (auto& l : impl_->LocateAll(k, type))
                if (seen.insert(idOf(l)).second) chosen.push_back(std::move(l));
            if (merge == MergeMode::None && !chosen.empty()) break;
        }
    }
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
    std::weak_ptr<Impl> weak = impl_;
    op->work = [weak, type, path](AssetOperation& o) {
        auto sys = weak.lock();
        std::string error;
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

std::vector<std::string> AssetSystem::ScenePaths() const {
    std::vector<std::string> out;
    std::string text;
    if (impl_->sceneList.empty() || !ReadWholeFile(impl_->sceneList, text)) return out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = text.find('\n', i);
        if (j == std::string::npos) j = text.size();
        std::string line = text.substr(i, j - i);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        std::size_t start = line.find_first_not_of(" \t");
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

void AssetSystem::RequestAtlas(const std::string& tag, const AtlasCallback& callback) {
    impl_->atlasRequested.Invoke(tag, callback);
}

void AssetSystem::UnloadUnusedAssets() {
    impl_->UnloadUnused();
}

std::uint64_t AssetSystem::UnloadUnusedCount() const {
    return impl_->unloadCount;
}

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
    op->finish = [mode, activateOnLoad](AssetOperation& o) {
        auto asset = o.results.empty() ? nullptr : std::dynamic_pointer_cast<SceneAsset>(o.results.front());
        if (!asset || !asset->Scene()) {
            o.Fail("the scene file holds no scene");
            return;
        }
        auto instance = std::make_shared<SceneInstance>(asset->GetName(), asset->Scene(), mode);
        o.results = {instance};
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
