// The remote side of the asset system: catalogs with a remote version beside their ".hash",
// bundles at web addresses, the bundle cache, download sizes, downloads and the request queue.

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <set>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetSystemImpl.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/BundleWriter.h"
#include "engine/io/FileUtil.h"
#include "engine/web/WebRequest.h"

namespace engine {

namespace assetdetail {

// One web request of the asset system, queued until a slot is free.
struct QueuedRequest {
    WebRequestPtr request;
    // Before the request is sent; false fails it with the error set.
    std::function<bool(WebRequest&, std::string& error)> prepare;
    // Once: the request that completed, or null with the reason it ended without completing.
    std::function<void(WebRequest* done, const std::string& error)> finish;
    // Set just before Send. Cancel and AbortAll abort a request only when this is set, since a
    // waiting one was never sent.
    bool running = false;
    // Set when the ticket ends or is cancelled; a completion that arrives later finds it and is
    // ignored.
    bool over = false;
};
using TicketPtr = std::shared_ptr<QueuedRequest>;

// Lets at most `max` requests run at once and starts the others in the order they were added. A
// ticket is in `waiting`, then in `running`, and in neither once it is over. It ends through End,
// which tells its owner, or through Cancel, which does not. The queue must be owned by a
// shared_ptr, because it hands out weak and shared pointers to itself.
struct RequestQueue : std::enable_shared_from_this<RequestQueue> {
    int max = 3;
    std::deque<TicketPtr> waiting;
    std::vector<TicketPtr> running;

    // The request may be prepared and sent before this returns. If its prepare fails, `finish` has
    // already run by the time the caller gets the ticket.
    TicketPtr Add(WebRequestPtr request, std::function<bool(WebRequest&, std::string&)> prepare,
                  std::function<void(WebRequest*, const std::string&)> finish) {
        auto t = std::make_shared<QueuedRequest>();
        t->request = std::move(request);
        t->prepare = std::move(prepare);
        t->finish = std::move(finish);
        waiting.push_back(t);
        StartWaiting();
        return t;
    }

    // Can be entered again from within, because a failed prepare leads through End back to here.
    // That works because the ticket leaves `waiting` before anything is called, and the loop looks
    // at both lists afresh on each round.
    void StartWaiting() {
        while (!waiting.empty() && static_cast<int>(running.size()) < max) {
            TicketPtr t = waiting.front();
            waiting.pop_front();
            std::string error;
            // A ticket whose prepare fails takes no slot, so the loop goes on to the next one.
            if (t->prepare && !t->prepare(*t->request, error)) {
                End(t, nullptr, error);
                continue;
            }
            // Marked and listed before Send, so that a completion arriving within Send finds the
            // ticket in `running` and frees its slot.
            t->running = true;
            running.push_back(t);
            // Weak pointers, because the ticket owns the request and the request keeps this
            // handler: a shared pointer to the ticket would close a cycle. A completion after the
            // queue is gone does nothing.
            std::weak_ptr<RequestQueue> weak = weak_from_this();
            std::weak_ptr<QueuedRequest> wt = t;
            t->request->OnCompleted([weak, wt](WebRequest& r) {
                auto q = weak.lock();
                auto ticket = wt.lock();
                if (q && ticket) q->End(ticket, &r, {});
            });
            t->request->Send();
        }
    }

    void Detach(const TicketPtr& t) {
        std::erase(running, t);
        std::erase(waiting, t);
    }

    // Ends a ticket once; `over` makes a second call return at once. The slot is freed and filled
    // again before `finish` runs, so the callback meets a queue in order and may itself add or
    // cancel requests.
    void End(const TicketPtr& t, WebRequest* done, const std::string& error) {
        if (t->over) return;
        t->over = true;
        Detach(t);
        // Taking the callback out of the ticket also breaks a cycle: jobs hold their tickets, and
        // the callbacks of those tickets hold the job.
        auto finish = std::move(t->finish);
        t->finish = nullptr;
        // Keeps the queue alive through a callback that may drop the last other reference to it.
        auto keep = shared_from_this();
        StartWaiting();
        if (finish) finish(done, error);
    }

    // Ends a request without telling its owner.
    void Cancel(const TicketPtr& t) {
        // Null is allowed: a download that fails while its bundles are still being queued also
        // stops tasks that have no ticket yet. `over` is set before Abort, so a completion caused
        // by the abort is ignored.
        if (!t || t->over) return;
        t->over = true;
        t->finish = nullptr;
        Detach(t);
        if (t->running) t->request->Abort();
        StartWaiting();
    }

    void AbortAll() {
        // A copy, because End and the callbacks it runs change both lists during the loop.
        std::vector<TicketPtr> all(running.begin(), running.end());
        all.insert(all.end(), waiting.begin(), waiting.end());
        // Nothing new starts while the queue is being emptied.
        waiting.clear();
        for (const auto& t : all) {
            if (t->over) continue;
            // If Abort reports the completion at once, that ends the ticket and the End below does
            // nothing; otherwise End gives the owner the reason.
            if (t->running) t->request->Abort();
            t->running = false;
            End(t, nullptr, "Request aborted");
        }
    }
};

// One bundle being downloaded.
struct BundleTask {
    LocationPtr location;
    // Keeps the catalog alive during the download: `info` points into its data, and the location
    // has just a weak pointer to it.
    std::shared_ptr<const CatalogState> catalog;
    const CatalogBundle* info = nullptr;
    std::string address;
    std::string file;
    // Bytes the writer has accepted; set back to 0 when the transfer starts over.
    std::int64_t received = 0;
    bool done = false;
    TicketPtr ticket;
    // The writer goes before the staged file it writes to.
    std::unique_ptr<BundleCache::Stage> stage;
    std::unique_ptr<BundleWriter> writer;

    // The writer's callbacks hold a raw pointer to the stage, so the writer must go first.
    // Destruction keeps the same order, as members are destroyed in reverse order of declaration.
    void DropWriter() {
        writer.reset();
        stage.reset();
    }
};

// The state of one download operation. `op` is weak because the operation owns the job. The tasks
// sit behind unique_ptr so that their addresses, which the request callbacks hold as raw pointers,
// stay the same when the vector grows. `total` is the sum of the catalog's sizes for the bundles
// that have a task.
struct DownloadJob {
    std::weak_ptr<AssetOperation> op;
    std::vector<std::unique_ptr<BundleTask>> tasks;
    std::int64_t total = 0;
    int finished = 0;
    bool ended = false;

    // `ended` goes first, so callbacks that still arrive return at once. A slot freed by Cancel is
    // filled again immediately, possibly with a later task of this same job, so each task needs
    // its own Cancel and DropWriter. The ticket is cancelled before the writer goes, because the
    // request feeds that writer.
    void StopAll(RequestQueue& q) {
        ended = true;
        for (auto& t : tasks) {
            q.Cancel(t->ticket);
            t->DropWriter();
        }
    }
};

std::shared_ptr<RequestQueue> NewRequestQueue() {
    return std::make_shared<RequestQueue>();
}

// Averages over the bundles, each with the same weight whatever its size. With one bundle done and
// another at 25 of 100 bytes the result is (1 + 0.25) / 2 = 0.625. The cap of 0.99 means that this
// does not reach 1 even when all tasks are done.
float DownloadCompletion(const DownloadJob& job) {
    if (job.tasks.empty()) return 0;
    double sum = 0;
    for (const auto& t : job.tasks) {
        if (t->done)
            sum += 1;
        else if (t->info->size > 0)
            sum +=
                std::clamp(static_cast<double>(t->received) / static_cast<double>(t->info->size), 0.0, 1.0);
    }
    return static_cast<float>(std::min(sum / static_cast<double>(job.tasks.size()), 0.99));
}

// Counts bytes, so large bundles weigh more than in DownloadCompletion: a finished bundle of 100
// bytes and another at 60 of 300 give 160 of 400, and `percent` is the fraction 0.4. A bundle
// never counts for more than its catalog size. With a total of 0, `percent` keeps its default,
// which avoids a division by zero.
DownloadStatus DownloadCounts(const DownloadJob& job) {
    DownloadStatus s;
    s.totalBytes = job.total;
    for (const auto& t : job.tasks)
        s.downloadedBytes += t->done ? t->info->size : std::min(t->received, t->info->size);
    if (s.totalBytes > 0)
        s.percent =
            static_cast<float>(static_cast<double>(s.downloadedBytes) / static_cast<double>(s.totalBytes));
    return s;
}

namespace {

// The casts matter: std::isspace is undefined for negative values other than EOF, and a plain char
// can be negative.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// A ".hash" text: 32 hex digits around white space, in lower case; empty when it is not one.
std::string HashOf(std::string_view text) {
    std::string h = Trimmed(text);
    for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return IsMd5Hex(h) ? h : std::string();
}

// Cuts five characters, the length of ".hash", without looking at them: the file name "main.hash"
// gives "main". A name of five characters or fewer gives an empty text. The result names the
// stored copy of the catalog in the catalog cache.
std::string Stem(const std::string& remoteHash) {
    std::string file = AddressFileName(remoteHash);
    return file.size() > 5 ? file.substr(0, file.size() - 5) : std::string();
}

// The catalog beside a ".hash": the same address ending in ".json".
std::string CatalogAddressOf(const std::string& hashAddress) {
    std::string a = hashAddress;
    // A query or fragment is left out of the test and kept in the result: "main.hash?v=2" becomes
    // "main.json?v=2". An address that does not end in ".hash" comes back unchanged.
    const std::size_t end = a.find_first_of("?#");
    const std::size_t cut = end == std::string::npos ? a.size() : end;
    if (cut >= 5 && a.compare(cut - 5, 5, ".hash") == 0) a.replace(cut - 5, 5, ".json");
    return a;
}

}  // namespace

}  // namespace assetdetail

using namespace assetdetail;

// ---- catalogs ----

CatalogPtr AssetSystem::Impl::BuildCatalog(const std::string& text, const std::string& id,
                                           const std::string& folder, std::string& error) {
    // Builds the whole state, or returns null with the parser's reason. `locations` holds the
    // entries first and the bundles after them, both in catalog order: with 10 entries, bundles[2]
    // is locations[12]. The lists in `keys` hold these indices.
    auto cat = std::make_shared<CatalogState>();
    if (!ParseCatalog(text, cat->data, error)) return nullptr;
    cat->id = id;
    cat->folder = folder;
    // UpdateOrCheck and SettleCatalogJob compare this digest with the remote ".hash" to see
    // whether the catalog has changed.
    cat->hashInUse = Md5Hex(text);
    const auto& entries = cat->data.entries;
    const auto& bundles = cat->data.bundles;
    cat->locations.reserve(entries.size() + bundles.size());
    std::unordered_map<std::string, std::uint32_t> bundleIndex;
    const base::TypeInfo* bundleType = AssetSystem::BundleType();
    for (std::uint32_t i = 0; i < bundles.size(); ++i) bundleIndex.emplace(bundles[i].name, i);
    auto addKey = [&](const std::string& k, std::uint32_t i) {
        // Indices come in rising order, so comparing with the last one is enough to keep an entry
        // from appearing twice under a key when a label repeats or equals its address.
        auto& v = cat->keys[k];
        if (v.empty() || v.back() != i) v.push_back(i);
    };
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        const CatalogEntry& e = entries[i];
        auto loc = std::make_shared<ResourceLocation>();
        loc->primaryKey = e.address;
        loc->providerId = e.provider;
        loc->internalId = e.provider == "bundle" ? "bundle:" + e.bundle + "/" + e.path : e.path;
        loc->resourceType = e.typeInfo;
        // A weak link, as the catalog owns its locations.
        loc->catalog_ = cat;
        // Points into cat->data, so the entry and bundle lists must not be changed once the
        // locations exist.
        loc->entry_ = &e;
        // With the id "main", the fourth entry gets "main#3", and a bundle "base" gets
        // "main#bundle:base" below, so entries and bundles have distinct keys.
        loc->opKey_ = id + "#" + std::to_string(i);
        cat->locations.push_back(std::move(loc));
        addKey(e.address, i);
        for (const auto& l : e.labels) addKey(l, i);
    }
    for (std::uint32_t i = 0; i < bundles.size(); ++i) {
        const CatalogBundle& b = bundles[i];
        auto loc = std::make_shared<ResourceLocation>();
        // For a local path without a folder rfind gives npos, and npos + 1 wraps to 0, so the
        // whole path is the key.
        loc->primaryKey = b.IsRemote() ? AddressFileName(b.url) : b.path.substr(b.path.rfind('/') + 1);
        loc->internalId = b.IsRemote() ? b.url : JoinWithin(folder, b.path);
        loc->providerId = b.IsRemote() ? "remote bundle" : "local bundle";
        loc->resourceType = bundleType;
        loc->catalog_ = cat;
        loc->bundle_ = &b;
        loc->opKey_ = id + "#bundle:" + b.name;
        // Uses the index that the push_back below is about to give this location.
        addKey(loc->primaryKey, static_cast<std::uint32_t>(entries.size() + i));
        cat->locations.push_back(std::move(loc));
    }
    // An entry depends on its own bundle and those it lists.
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        const CatalogEntry& e = entries[i];
        // A pass of its own, because the bundle locations it links to exist only after the loop
        // above.
        auto& deps = cat->locations[i]->dependencies;
        if (e.provider == "bundle") deps.push_back(cat->BundleLocation(bundleIndex.at(e.bundle)));
        for (const auto& d : e.deps) deps.push_back(cat->BundleLocation(bundleIndex.at(d)));
    }
    if (!cat->data.remoteHash.empty()) {
        cat->cacheStem = Stem(cat->data.remoteHash);
        // The ".hash" gets a location too, so that LoadAddress can put it through the address
        // rewrite. It is kept apart from `locations` and has no key, so keys do not find it.
        auto h = std::make_shared<ResourceLocation>();
        h->primaryKey = AddressFileName(cat->data.remoteHash);
        h->internalId = cat->data.remoteHash;
        h->providerId = "catalog hash";
        h->resourceType = base::TypeRegistry::Instance().FindByFullName("engine.TextAsset");
        h->catalog_ = cat;
        h->opKey_ = id + "#hash";
        cat->hashLocation = std::move(h);
    }
    return cat;
}

// Sets the default folders once the application's cache directory is known. While that is empty
// the flag stays down and a later call tries again. Folders given through SetCacheFolders raise
// the flag and are left alone.
void AssetSystem::Impl::EnsureCacheFolders() {
    if (cacheFoldersSet) return;
    const std::string& root = engine->Application().cacheDir;
    if (root.empty()) return;
    cacheFoldersSet = true;
    cache->SetFolder(root + "/bundles");
    catalogCache = root + "/catalogs";
}

// Gives the stored, downloaded version of a packaged catalog, or null when there is none to use. A
// file that does not exist is the normal case and gives no message; a copy that is too large,
// unreadable, mismatched or not parsable is named on the console.
CatalogPtr AssetSystem::Impl::CachedCatalog(const CatalogState& packaged) {
    EnsureCacheFolders();
    if (packaged.data.remoteHash.empty() || catalogCache.empty()) return nullptr;
    const std::string base = catalogCache + "/" + packaged.cacheStem;
    std::string text, hash;
    struct stat st {};
    if (::stat((base + ".json").c_str(), &st) != 0) return nullptr;
    std::string error;
    CatalogPtr cat;
    // The size is tested first, so that an oversized file is not read into memory. The digest test
    // also catches a stop between the two writes in StoreAndSwapCatalogs.
    if (st.st_size > base::GetLimits().catalogFileSize || !ReadWholeFile(base + ".json", text) ||
        !ReadWholeFile(base + ".hash", hash) || HashOf(hash).empty() || Md5Hex(text) != HashOf(hash))
        error = "it does not match its \".hash\"";
    else
        cat = BuildCatalog(text, packaged.id, packaged.folder, error);
    if (!cat) {
        Console::Write("asset catalog: the cached copy of " + packaged.id + " is not used: " + error);
        return nullptr;
    }
    // The copy was built with the packaged catalog's id and folder, so the paths of its local
    // bundles still count from the packaged folder.
    cat->fromCache = true;
    return cat;
}

std::string AssetSystem::Impl::BundlePath(const CatalogState& cat, const CatalogBundle& b) const {
    if (b.IsRemote()) return cache->PathOf(b.name, b.md5, AddressFileName(b.url));
    return JoinWithin(cat.folder, b.path);
}

// Takes bundle locations only, as bundle_ must be set. Local bundles count as cached and so add
// nothing to a download or its size.
bool AssetSystem::Impl::IsCached(const ResourceLocation& bundle) const {
    const auto& b = *static_cast<const CatalogBundle*>(bundle.bundle_);
    return !b.IsRemote() || cache->IsCached(b.name, b.md5, AddressFileName(b.url), b.size);
}

// Reduces a mix of locations to the distinct bundles behind them, in the order first met: a bundle
// stands for itself, an entry for its dependencies. Two entries of one bundle yield it once. A
// bundle whose catalog is gone is left out, because its bundle_ would point into freed data.
std::vector<LocationPtr> AssetSystem::Impl::NeededBundles(const std::vector<LocationPtr>& locations) const {
    std::vector<LocationPtr> out;
    std::set<const void*> seen;
    auto add = [&](const LocationPtr& b) {
        if (b && b->bundle_ && !b->catalog_.expired() && seen.insert(b->bundle_).second) out.push_back(b);
    };
    for (const auto& l : locations) {
        if (!l) continue;
        if (l->IsBundle())
            add(l);
        else
            for (const auto& d : l->dependencies) add(d);
    }
    return out;
}

// Removes the cached versions that no current catalog lists. Name and MD5 are compared together,
// so an older version of a bundle that is still listed goes as well.
void AssetSystem::Impl::CleanCache() {
    std::set<std::pair<std::string, std::string>> named;
    for (const auto& c : catalogs)
        for (const auto& b : c->data.bundles)
            if (b.IsRemote()) named.emplace(b.name, b.md5);
    for (const auto& folder : cache->CacheFolders())
        for (const auto& name : cache->Entries(folder))
            for (const auto& hash : cache->CachedVersions(name))
                if (!named.count({name, hash})) cache->ClearCachedVersion(name, hash);
}

// Ends an operation that is driven by requests. The caller sets the status or the failure first.
// Clearing `cancel` lets go of the job and the queue that its closure holds.
void AssetSystem::Impl::FinishExternal(const std::shared_ptr<AssetOperation>& op) {
    op->cancel = nullptr;
    Complete(op);
}

namespace {

// A request for remote content at `address`, judged by the system's check there and at every
// redirect; null, with the reason, when the address is refused.
WebRequestPtr RemoteGet(const std::string& address, const AssetSystem::AddressCheck& check,
                        std::string& error) {
    if (!IsWebAddress(address)) {
        error = "not an http or https address: " + address;
        return nullptr;
    }
    // The check is optional; when none is set, the test for a web address is the only one made
    // here.
    if (check && !check(address)) {
        error = "address refused: " + address;
        return nullptr;
    }
    auto r = WebRequest::Get(address);
    r->SetAddressCheck(check);
    return r;
}

// Fetches a short text through the queue; `done` gets it, or the failure.
void FetchText(RequestQueue& q, const AssetSystem::AddressCheck& check, double timeout,
               const std::string& address, std::int64_t cap,
               std::function<void(bool ok, std::string text, const std::string& error)> done,
               std::vector<TicketPtr>& tickets) {
    std::string refused;
    auto r = RemoteGet(address, check, refused);
    if (!r) {
        // Answered on the spot, before this function returns and without a ticket.
        done(false, {}, refused);
        return;
    }
    r->SetInactivityTimeout(timeout);
    r->SetMaxBodyBytes(static_cast<std::uint64_t>(std::max<std::int64_t>(1, cap)));
    tickets.push_back(q.Add(r, nullptr, [done](WebRequest* w, const std::string& error) {
        // `w` is null when the queue ended the request without a completion; otherwise the
        // request's own result decides.
        if (!w) return done(false, {}, error);
        if (w->Result() != WebResult::Success) return done(false, {}, w->Error());
        const auto& bytes = *w->Data();
        done(true, std::string(bytes.begin(), bytes.end()), {});
    }));
}

// The work of a catalog check or update: one slot per catalog, filled as its answers come.
struct CatalogJob {
    struct Item {
        CatalogPtr current;
        std::string remoteHash;  // the answer of its ".hash"
        std::string text;        // the new catalog
        CatalogPtr fresh;
        bool settled = false;
        bool skipped = false;  // unchanged, left out of an update of "all that changed"
    };
    std::vector<Item> items;
    std::vector<TicketPtr> tickets;
    // Set by the first failure or by a cancel; answers that arrive later see it and return.
    bool failed = false;
    // Catalogs that have not settled yet. It is lowered before `finish` is called, because the job
    // ends when it is found at 0.
    int open = 0;
};

// Called once for every catalog that answered (failure empty) and once with the failure that ends
// the job.
using CatalogJobEnd = std::function<void(const std::string& failure, const std::string& webError)>;

// The catalogs with a remote version that the job covers (all, or those of `ids`); an id asked for
// that has none is returned.
std::string CollectCatalogs(const AssetSystem::Impl& s, const std::vector<std::string>& ids,
                            CatalogJob& job) {
    // With empty `ids`, catalogs without a remote version are passed over silently; an id asked
    // for by name must be found. When several are not found, the last of them is returned.
    for (const auto& c : s.catalogs) {
        if (c->data.remoteHash.empty()) continue;
        if (!ids.empty() && std::find(ids.begin(), ids.end(), c->id) == ids.end()) continue;
        job.items.push_back({c, {}, {}, nullptr, false, false});
    }
    std::string missing;
    for (const auto& id : ids) {
        auto it = std::find_if(job.items.begin(), job.items.end(),
                               [&](const CatalogJob::Item& i) { return i.current->id == id; });
        if (it == job.items.end()) missing = id;
    }
    return missing;
}

// Stores the new catalogs first (catalog, then its ".hash": a torn pair does not match and is not
// used), then swaps them all in; nothing is swapped when one cannot be stored. Empty, or why not.
std::string StoreAndSwapCatalogs(AssetSystem::Impl& sys, const CatalogJob& job, base::List& swapped) {
    std::error_code ec;
    std::filesystem::create_directories(sys.catalogCache, ec);
    for (const auto& i : job.items) {
        // A skipped item has neither text nor a fresh catalog, so both loops have to pass over it.
        if (i.skipped) continue;
        const std::string base = sys.catalogCache + "/" + i.current->cacheStem;
        if (sys.catalogCache.empty() || !WriteFileAtomic(base + ".json", i.text) ||
            !WriteFileAtomic(base + ".hash", i.remoteHash))
            return "cannot store the catalog " + i.current->id + " in " + base + ".json";
    }
    for (const auto& i : job.items) {
        if (i.skipped) continue;
        i.fresh->fromCache = true;
        // Searched anew by id, so a catalog that has left the list since the job began is simply
        // not swapped.
        for (std::size_t k = 0; k < sys.catalogs.size(); ++k) {
            if (sys.catalogs[k]->id != i.current->id) continue;
            auto locator = std::make_shared<ResourceLocator>();
            locator->id_ = i.current->id;
            locator->catalog_ = i.fresh;
            // catalogs[k] and locators[k] belong together by index, so both are replaced.
            sys.catalogs[k] = i.fresh;
            sys.locators[k] = locator;
            swapped.push_back(base::Value(std::const_pointer_cast<ResourceLocator>(
                std::static_pointer_cast<const ResourceLocator>(locator))));
        }
    }
    return {};
}

// The end of a check (the ids of the changed catalogs) or an update (the swapped locators).
void SettleCatalogJob(AssetSystem::Impl& sys, const std::shared_ptr<AssetOperation>& o, CatalogJob& job,
                      bool update, bool cleanCache, const std::string& failure, const std::string& webError) {
    if (!failure.empty()) {
        // Raised before the cancelling, so that answers still on their way do not settle the job a
        // second time.
        job.failed = true;
        for (auto& t : job.tickets) sys.queue->Cancel(t);
        const std::string why = webError.empty() ? failure : failure + ": " + webError;
        o->failures = {{why}, {why, true, webError}};
        o->Fail(why);
        sys.FinishExternal(o);
        return;
    }
    // Each catalog that settles leads here; the one that brings `open` to 0 produces the result.
    if (job.open > 0) return;
    auto list = base::MakeList();
    if (!update) {
        for (const auto& i : job.items)
            if (i.remoteHash != i.current->hashInUse) list->push_back(base::Value(i.current->id));
    } else {
        if (const std::string why = StoreAndSwapCatalogs(sys, job, *list); !why.empty()) {
            o->Fail(why);
            sys.FinishExternal(o);
            return;
        }
        // Comes after the swap, because CleanCache keeps just what the current catalogs name: run
        // earlier, it would judge by the old ones.
        if (cleanCache) sys.CleanCache();
    }
    o->value = base::Value(list);
    o->status = AsyncStatus::Succeeded;
    sys.FinishExternal(o);
}

// Fetches item k's new catalog and checks it against the ".hash" that was answered.
void FetchNewCatalog(const std::weak_ptr<AssetSystem::Impl>& wsys, const std::shared_ptr<CatalogJob>& job,
                     std::size_t k, const std::string& address, std::int64_t cap, double timeout,
                     const CatalogJobEnd& finish) {
    // The callbacks hold the system weakly too, so a request under way does not keep it alive.
    auto sys = wsys.lock();
    if (!sys) return;
    FetchText(
        *sys->queue, sys->addressCheck, timeout, address, cap,
        [job, k, finish, wsys, address](bool ok, std::string body, const std::string& error) {
            if (job->failed) return;
            auto sys2 = wsys.lock();
            if (!sys2) return;
            auto& it = job->items[k];
            if (!ok) return finish("cannot fetch " + address, error);
            // The ".hash" and the catalog come from two requests, so a server that changes between
            // them is caught here, before the text is parsed.
            if (Md5Hex(body) != it.remoteHash)
                return finish("the catalog " + address + " does not match its \".hash\"", "");
            std::string why;
            it.fresh = sys2->BuildCatalog(body, it.current->id, it.current->folder, why);
            if (!it.fresh) return finish(address + ": " + why, "");
            it.fresh->hashInUse = it.remoteHash;
            it.text = std::move(body);
            --job->open;
            finish("", "");
        },
        job->tickets);
}

}  // namespace

// ---- the system's remote operations ----

const base::TypeInfo* AssetSystem::BundleType() {
    // The lookup runs once and its result is kept, so AssetBundle must be registered before the
    // first call.
    static const base::TypeInfo* t = base::TypeRegistry::Instance().Find(typeid(AssetBundle));
    return t;
}

void AssetSystem::SetCacheFolders(std::string bundles, std::string catalogs) {
    // Keeps EnsureCacheFolders from replacing these folders with the defaults.
    impl_->cacheFoldersSet = true;
    impl_->cache->SetFolder(std::move(bundles));
    impl_->catalogCache = std::move(catalogs);
}

BundleCache& AssetSystem::Cache() {
    impl_->EnsureCacheFolders();
    return *impl_->cache;
}

void AssetSystem::SetAddressRewrite(AddressRewrite rewrite) {
    impl_->rewrite = std::move(rewrite);
}

void AssetSystem::SetAddressCheck(AddressCheck check) {
    impl_->addressCheck = std::move(check);
}

bool AssetSystem::HasAddressRewrite() const {
    return static_cast<bool>(impl_->rewrite);
}

std::string AssetSystem::LoadAddress(const ResourceLocation& location) const {
    return impl_->rewrite ? impl_->rewrite(location) : location.internalId;
}

void AssetSystem::SetMaxConcurrentRequests(int n) {
    // At least 1, since with 0 no request would ever start. A higher limit takes effect at once
    // through StartWaiting; a lower one stops nothing that runs and holds back new starts until
    // enough requests have ended.
    impl_->queue->max = std::max(1, n);
    impl_->queue->StartWaiting();
}

int AssetSystem::MaxConcurrentRequests() const {
    return impl_->queue->max;
}

void AssetSystem::SetRequestTimeout(double seconds) {
    // Requests already queued keep the timeout they were given, and a catalog update under way
    // goes on with the value it began with.
    impl_->requestTimeout = std::max(0.0, seconds);
}

void AssetSystem::AbortAllRequests() {
    impl_->queue->AbortAll();
}

std::size_t AssetSystem::RunningRequests() const {
    return impl_->queue->running.size();
}

std::size_t AssetSystem::QueuedRequests() const {
    return impl_->queue->waiting.size();
}

AssetHandle AssetSystem::CheckCatalogUpdates() {
    return UpdateOrCheck({}, false, false);
}

AssetHandle AssetSystem::UpdateCatalogs(std::vector<std::string> ids, bool cleanCache) {
    return UpdateOrCheck(std::move(ids), true, cleanCache);
}

// Works in two stages: the ".hash" of each chosen catalog is fetched through the queue and then,
// for an update, the catalogs that are needed. Answers may come in any order; each settled catalog
// lowers job->open, and SettleCatalogJob ends the operation at the last one or at the first
// failure.
AssetHandle AssetSystem::UpdateOrCheck(std::vector<std::string> ids, bool update, bool cleanCache) {
    Impl& s = *impl_;
    s.EnsureInitialized();
    s.EnsureCacheFolders();
    auto op = s.NewOp(nullptr, {});
    auto job = std::make_shared<CatalogJob>();
    const std::string missing = CollectCatalogs(s, ids, *job);
    // Nothing to fetch: an id without a remote version fails the operation, while having no remote
    // catalogs at all succeeds with an empty list.
    if (!missing.empty() || job->items.empty()) {
        const std::string why = missing.empty() ? "" : "no remote version of the catalog " + missing;
        op->work = [why](AssetOperation& o) {
            if (!why.empty()) return o.Fail(why);
            o.value = base::Value(base::MakeList());
            o.status = AsyncStatus::Succeeded;
        };
        s.Start(op);
        return AssetHandle(op, op->version);
    }
    // This operation has no `work` to run; its end comes through FinishExternal.
    op->external = true;
    std::weak_ptr<AssetOperation> wop = op;
    std::weak_ptr<Impl> wsys = impl_;
    auto queue = s.queue;
    op->cancel = [job, queue] {
        job->failed = true;
        for (auto& t : job->tickets) queue->Cancel(t);
    };
    const CatalogJobEnd finish = [job, wop, wsys, update, cleanCache](const std::string& failure,
                                                                      const std::string& webError) {
        auto o = wop.lock();
        auto sys = wsys.lock();
        if (o && sys && !o->done) SettleCatalogJob(*sys, o, *job, update, cleanCache, failure, webError);
    };
    // Set to the full count before the first fetch, so an early answer cannot bring it to 0 while
    // other catalogs are not queued yet.
    job->open = static_cast<int>(job->items.size());
    const std::int64_t hashCap = base::GetLimits().catalogHashSize;
    const std::int64_t catalogCap = base::GetLimits().catalogFileSize;
    const double timeout = s.requestTimeout;
    for (std::size_t k = 0; k < job->items.size(); ++k) {
        const std::string hashAddress = LoadAddress(*job->items[k].current->hashLocation);
        auto onHash = [job, k, finish, wsys, hashAddress, update, ids, catalogCap, timeout](
                          bool ok, std::string text, const std::string& error) {
            if (job->failed) return;
            auto& item = job->items[k];
            if (!ok) return finish("cannot fetch " + hashAddress, error);
            item.remoteHash = HashOf(text);
            if (item.remoteHash.empty()) return finish("the answer of " + hashAddress + " is not a hash", "");
            // A check needs no more than the digest. An update of all catalogs stops here for an
            // unchanged one, whereas a catalog asked for by id is fetched again in any case.
            if (!update || (ids.empty() && item.remoteHash == item.current->hashInUse)) {
                item.skipped = update;
                --job->open;
                return finish("", "");
            }
            // The catalog's address is derived from the ".hash" address after any rewrite, so the
            // rewrite carries over to it.
            FetchNewCatalog(wsys, job, k, CatalogAddressOf(hashAddress), catalogCap, timeout, finish);
        };
        FetchText(*s.queue, s.addressCheck, timeout, hashAddress, hashCap, onHash, job->tickets);
        // A refused address has already failed the job within FetchText, so the remaining catalogs
        // are not queued.
        if (job->failed) break;
    }
    return AssetHandle(op, op->version);
}

AssetHandle AssetSystem::MeasureDownload(const std::vector<LocationPtr>& locations) {
    impl_->EnsureInitialized();
    impl_->EnsureCacheFolders();
    auto op = impl_->NewOp(nullptr, {});
    std::weak_ptr<Impl> weak = impl_;
    // The cache is looked at when the work runs, not when the measure is asked for. The result is
    // the sum of the catalog's sizes, and 0 when everything needed is local or cached.
    op->work = [weak, locations](AssetOperation& o) {
        auto sys = weak.lock();
        if (!sys) return o.Fail("the asset system is gone");
        std::int64_t size = 0;
        for (const auto& b : sys->NeededBundles(locations))
            if (!sys->IsCached(*b)) size += static_cast<const CatalogBundle*>(b->bundle_)->size;
        o.value = base::Value(size);
        o.status = AsyncStatus::Succeeded;
    };
    impl_->Start(op);
    return AssetHandle(op, op->version);
}

AssetHandle AssetSystem::MeasureDownload(const std::vector<std::string>& keys) {
    impl_->EnsureInitialized();
    auto found = impl_->LocateAny(keys, MergeMode::Union, nullptr);
    // A failure and not a size of 0, which stands for content that needs no download.
    if (found.empty()) return FailedOp("no location for the keys " + KeyList(keys));
    return MeasureDownload(found);
}

AssetHandle AssetSystem::DownloadBundles(const std::vector<std::string>& keys, MergeMode merge) {
    impl_->EnsureInitialized();
    auto found = impl_->LocateAny(keys, merge, nullptr);
    if (found.empty()) return FailedOp("no location for the keys " + KeyList(keys));
    return DownloadBundles(found);
}

AssetHandle AssetSystem::DownloadBundles(const std::vector<LocationPtr>& locations) {
    impl_->EnsureInitialized();
    impl_->EnsureCacheFolders();
    auto op = impl_->StartDownload(impl_->NeededBundles(locations));
    return AssetHandle(op, op->version);
}

namespace {

using BundleFailure = std::function<void(BundleTask& t, const std::string& webError)>;
using BundleSuccess = std::function<void(BundleTask& t)>;

// A task for every bundle that is not cached yet.
void AddBundleTasks(const AssetSystem::Impl& sys, const std::vector<LocationPtr>& bundles, DownloadJob& job) {
    for (auto& b : bundles) {
        const auto& info = *static_cast<const CatalogBundle*>(b->bundle_);
        auto catalog = std::static_pointer_cast<const CatalogState>(b->catalog_.lock());
        if (!catalog || sys.IsCached(*b)) continue;
        auto t = std::make_unique<BundleTask>();
        t->location = b;
        t->catalog = std::move(catalog);
        t->info = &info;
        // The file name in the cache comes from the catalog's address even when a rewrite fetches
        // the bytes from elsewhere; IsCached and BundlePath look for it under that name.
        t->file = AddressFileName(info.url);
        t->address = sys.rewrite ? sys.rewrite(*b) : b->internalId;
        job.total += info.size;
        job.tasks.push_back(std::move(t));
    }
}

// Queues the request of one bundle: its body streams into a staged cache file, which enters the
// cache only with the catalog's size and MD5.
TicketPtr RequestBundle(AssetSystem::Impl& sys, BundleTask* t, WebRequestPtr r, const BundleFailure& fail,
                        const BundleSuccess& succeed) {
    r->SetInactivityTimeout(sys.requestTimeout);
    // A body beyond the catalog's size is cut off; an empty bundle takes no byte.
    r->SetMaxBodyBytes(static_cast<std::uint64_t>(std::max<std::int64_t>(1, t->info->size)));
    BundleCache* c = sys.cache.get();
    // Runs when the request gets its slot, so bundles that still wait hold no staged file and no
    // writer.
    auto prepare = [t, c](WebRequest& req, std::string& error) {
        t->stage = c->Begin(t->info->name, t->info->md5, t->file, error);
        if (!t->stage) return false;
        BundleCache::Stage* stage = t->stage.get();
        t->writer = std::make_unique<BundleWriter>(
            BundleWriter::Store{[stage](const std::uint8_t* p, std::size_t n, std::string& why) {
                                    return stage->Write(p, n, why);
                                },
                                [stage](std::string& why) { return stage->Restart(why); }});
        req.SetBodySink({[t](const std::uint8_t* p, std::size_t n, std::string& why) {
                             if (!t->writer || !t->writer->Push(p, n, why)) return false;
                             t->received += static_cast<std::int64_t>(n);
                             return true;
                         },
                         [t] {
                             // Both start over together: with bytes of the abandoned attempt still
                             // in `received`, the size test in `finish` would refuse a complete
                             // body.
                             if (t->writer) t->writer->Restart();
                             t->received = 0;
                         },
                         // A slow disk pauses the transfer instead of the frame.
                         [t] { return !t->writer || t->writer->Ready(); }});
        return true;
    };
    // Tests the request's result, the size and the MD5 in turn before Commit, so a failure at one
    // of them keeps the bundle out of the cache. `t` stays valid because fail and succeed hold the
    // job that owns it. On failure the writer is dropped by StopAll, which `fail` calls.
    auto finish = [t, c, fail, succeed](WebRequest* done, const std::string& error) {
        if (!done) return fail(*t, error);
        if (done->Result() != WebResult::Success) return fail(*t, done->Error());
        if (t->received != t->info->size)
            return fail(*t, "size " + std::to_string(t->received) + " differs from the catalog's " +
                                std::to_string(t->info->size));
        std::string md5, why;
        if (!t->writer || !t->writer->Finish(md5, why)) return fail(*t, why.empty() ? "not stored" : why);
        if (md5 != t->info->md5)
            return fail(*t, "MD5 " + md5 + " differs from the catalog's " + t->info->md5);
        if (!c->Commit(*t->stage, why)) return fail(*t, why.empty() ? "not stored" : why);
        // Only after Commit, which still needs the stage.
        t->DropWriter();
        succeed(*t);
    };
    return sys.queue->Add(r, prepare, finish);
}

}  // namespace

// Builds the operation for a download and queues a request for each bundle that needs one. The
// callbacks hold the job strongly but the system and the operation weakly, so they simply return
// when one of those is gone.
std::shared_ptr<AssetOperation> AssetSystem::Impl::StartDownload(std::vector<LocationPtr> bundles) {
    auto op = NewOp(nullptr, {});
    auto job = std::make_shared<DownloadJob>();
    op->download = job;
    job->op = op;
    AddBundleTasks(*this, bundles, *job);
    // An empty list, or one with nothing left to fetch, succeeds through the ordinary Start.
    if (job->tasks.empty()) {
        op->work = [](AssetOperation& o) { o.status = AsyncStatus::Succeeded; };
        Start(op);
        return op;
    }
    op->external = true;
    auto q = queue;
    op->cancel = [job, q] { job->StopAll(*q); };
    std::weak_ptr<Impl> weak = weak_from_this();
    // The first failure ends the download and stops the bundles still running or waiting.
    const BundleFailure fail = [job, weak](BundleTask& t, const std::string& webError) {
        auto sys = weak.lock();
        auto o = job->op.lock();
        if (!sys || !o || job->ended) return;
        job->StopAll(*sys->queue);
        const std::string name = t.info->name;
        // The first failure is the summary that becomes the operation's message; the second names
        // the bundle, its address and the cause.
        o->failures = {
            {"the download of " + std::to_string(job->tasks.size()) + " bundles failed"},
            {"cannot download bundle \"" + name + "\" from " + t.address + ": " + webError, true, webError}};
        o->Fail(o->failures.front().message);
        sys->FinishExternal(o);
    };
    const BundleSuccess succeed = [job, weak](BundleTask& t) {
        auto sys = weak.lock();
        auto o = job->op.lock();
        if (!sys || !o || job->ended) return;
        t.done = true;
        // End calls a ticket's callback once, so each task is counted once: with three tasks, the
        // third success ends the operation.
        if (++job->finished < static_cast<int>(job->tasks.size())) return;
        job->ended = true;
        o->status = AsyncStatus::Succeeded;
        sys->FinishExternal(o);
    };
    for (auto& tp : job->tasks) {
        BundleTask* t = tp.get();
        std::string refused;
        auto r = RemoteGet(t->address, addressCheck, refused);
        if (!r) {
            fail(*t, refused);
            break;
        }
        t->ticket = RequestBundle(*this, t, std::move(r), fail, succeed);
        // Queueing may run the request's prepare at once. If that fails, the job has already ended
        // and the remaining bundles are not queued.
        if (job->ended) break;
    }
    return op;
}

// Gives callers a handle even for errors found before any work began, so the reason reaches them
// the same way as a later failure.
AssetHandle AssetSystem::FailedOp(const std::string& why) {
    auto op = impl_->NewOp(nullptr, {});
    op->failure = why;
    op->work = [why](AssetOperation& o) { o.Fail(why); };
    impl_->Start(op);
    return AssetHandle(op, op->version);
}

// For messages: the keys a and b give "a", "b" with their quotes, and an empty list gives (none).
std::string AssetSystem::KeyList(const std::vector<std::string>& keys) {
    std::string list;
    for (const auto& k : keys) list += (list.empty() ? "\"" : ", \"") + k + "\"";
    return list.empty() ? "(none)" : list;
}

}  // namespace engine
