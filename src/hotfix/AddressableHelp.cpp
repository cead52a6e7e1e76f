/*
 * Drives content updates through the engine's asset system: it points bundle addresses at a server
 * path, checks and updates catalogs, measures and downloads bundles, and clears cached versions
 * that the catalogs do not name. The Start calls hand a coroutine to the coroutine controller and
 * report through callbacks; a routine that cannot be started reports its failure at once. The size
 * query and the download share labelLocationCache: the first fills it, the second takes entries
 * out. SetPathOnServer decides how addresses are rewritten and checked, and each FreeOldBuldles
 * needs a GetBundleHash before it.
 */
#include "hotfix/AddressableHelp.h"

#include <algorithm>

#include "base/Text.h"
#include "core/MConfig.h"
#include "core/PCoroutineCtr.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/assets/BundleCache.h"
#include "engine/object/Engine.h"
#include "native/NativeCommonFunc.h"
#include "net/http/PHttpCtr.h"
#include "net/http/PWebCtr.h"

namespace PModule {

namespace {

using engine::AssetHandle;
using engine::AsyncStatus;
using engine::LocationPtr;
using engine::MergeMode;

// Goes through Current(), so callers need a running engine; Setting() below is the one that copes
// without.
engine::AssetSystem& Assets() {
    return engine::Engine::Current().Assets();
}

const char* MethodName(PathReplaceMethod m) {
    switch (m) {
        case PathReplaceMethod::Url:
            return "Url";
        case PathReplaceMethod::Replace:
            return "Replace";
        default:
            return "Default";
    }
}

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for bytes above 127.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Gives null when there is no engine, no settings or no entry of that name, so callers test the
// pointer before reading the value.
const base::Value* Setting(const char* name) {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e && e->Settings() ? e->Settings()->Find(name) : nullptr;
}

// The locations a query found; the query itself is released.
std::vector<LocationPtr> Locations(const AssetHandle& h) {
    // Results that are not resource locations fail the cast and are dropped. The pointers are
    // gathered before the release, so the list holds its own share of each location.
    std::vector<LocationPtr> out;
    for (const auto& o : h.Results())
        if (auto l = std::dynamic_pointer_cast<const engine::ResourceLocation>(o))
            out.push_back(std::move(l));
    h.Release();
    return out;
}

// Releases a handle the routine still holds when the routine ends or is stopped.
struct Held {
    AssetHandle h;
    explicit Held(AssetHandle handle) : h(std::move(handle)) {}
    ~Held() { h.Release(); }
    // A copy would release the same handle once more from its own destructor, so a Held stays
    // where it was made.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};

// One running download in the count, for as long as its attempt lives.
struct Counted {
    // Shares ownership of the helper, so the counter still exists when the destructor takes the
    // download off it.
    std::shared_ptr<AddressableHelp> self;
    explicit Counted(std::shared_ptr<AddressableHelp> s) : self(std::move(s)) {
        self->downloadingNumber.fetch_add(1);
    }
    ~Counted() { self->downloadingNumber.fetch_sub(1); }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
};

// The web error of the first download failure in the chain of causes.
std::string RemoteError(const AssetHandle& h) {
    // Empty when none of the failures is remote, for example when the download failed for a local
    // reason; JudgeFailedAttempt counts that as "not a time-out".
    for (const auto& f : h.Failures())
        if (f.remote) return f.webError;
    return {};
}

// Strings are returned as they are and null becomes an empty string; other types go through
// ToText, so a map of plain strings can hold every member.
std::string MemberText(const base::Value& v) {
    if (v.IsNull()) return {};
    if (v.IsString()) return v.AsString();
    return base::ToText(v);
}

engine::Routine InitRoutine(AddressableHelp::BoolCb callback) {
    Held init(Assets().InitializeAsync());
    co_await init.h;
    const bool ok = init.h.Status() == AsyncStatus::Succeeded;
    PDebug::Log(std::string("StartAddressableInit completed, succeeded:") + (ok ? "True" : "False"));
    if (callback) callback(ok);
}

// Reports -1 when the check or the update failed, 0 when no catalog has news and 1 when the new
// catalogs are in. The result starts at -1, so the error branches just log.
engine::Routine CatalogUpdateRoutine(AddressableHelp::IntCb callback) {
    int result = -1;
    Held check(Assets().CheckCatalogUpdates());
    co_await check.h;
    if (check.h.Status() != AsyncStatus::Succeeded) {
        PDebug::Log("catalogUpdate error1");
    } else {
        std::vector<std::string> ids;
        const base::Value answer = check.h.ResultValue();
        if (const auto& list = answer.AsList())
            for (const auto& v : *list) ids.push_back(v.AsString());
        PDebug::Log("catalogUpdate catalogsToUpdate.Count:" + std::to_string(ids.size()));
        if (ids.empty()) {
            PDebug::Log("catalogUpdate no need update");
            result = 0;
        } else {
            while (!Assets().Cache().Ready()) co_await engine::NextFrame{};
            // Reached once the cache reports ready; the loop above waits frame by frame until
            // then. This Held lives in the inner scope, so the update is released before the check
            // it came from.
            Held update(Assets().UpdateCatalogs(ids, true));
            co_await update.h;
            if (update.h.Status() == AsyncStatus::Succeeded) {
                PDebug::Log("catalogUpdate finish");
                result = 1;
            } else {
                PDebug::Log("catalogUpdate error2");
            }
        }
    }
    // Released before the callback, so whatever the callback starts does not run with the check
    // still held. Held's destructor calls Release on the same handle again, so this code counts on
    // a repeated Release having no effect.
    check.h.Release();
    if (callback) callback(result);
}

// Asks without updating: -1 when the check failed, 1 when at least one catalog has news, 0 when
// the list is empty or the answer is no list.
engine::Routine CatalogCheckRoutine(AddressableHelp::IntCb callback) {
    int result = 0;
    Held check(Assets().CheckCatalogUpdates());
    co_await check.h;
    if (check.h.Status() != AsyncStatus::Succeeded) {
        PDebug::Log("catalogUpdateCheck error");
        result = -1;
    } else if (const base::Value answer = check.h.ResultValue();
               answer.IsList() && !answer.AsList()->empty()) {
        PDebug::Log("catalogUpdateCheck has new");
        result = 1;
    }
    check.h.Release();
    if (callback) callback(result);
}

// Reports the bytes still to download, 0 when there is nothing to fetch, or -1 when no attempt
// succeeded, which includes a tryTime of 0 or less. Without a resolution the labels are measured
// directly; with one, the locations matching both label and resolution are looked up first and
// measured instead.
engine::Routine SizeRoutine(std::shared_ptr<AddressableHelp> self, std::vector<std::string> labels,
                            std::string resolution, AddressableHelp::LongCb callback, int tryTime,
                            AddressableHelp::FloatCb percentFile, bool useCache) {
    std::int64_t size = -1;
    std::vector<LocationPtr> total;
    if (!resolution.empty()) {
        const std::size_t n = labels.size();
        std::size_t k = 0;
        for (const auto& label : labels) {
            // The lookup happens even when useCache is false; the flag decides whether a hit may
            // be used. A fresh result then replaces the old entry.
            auto cached = self->labelLocationCache.find(label);
            if (useCache && cached != self->labelLocationCache.end()) {
                PDebug::Log("GetTotalDownloadSizeAsync labelLocationCache[" + label +
                            "].Count:" + std::to_string(cached->second.size()));
                total.insert(total.end(), cached->second.begin(), cached->second.end());
            } else {
                AssetHandle q = Assets().FindLocations({label, resolution}, MergeMode::Intersection);
                co_await q;
                auto found = Locations(q);
                PDebug::Log("GetTotalDownloadSizeAsync Result.Count:" + std::to_string(found.size()) +
                            ",key:" + label + ",resolution:" + resolution);
                // The copy into total has to come before the next line, which moves `found` away.
                // The entry is stored by key and not through `cached`, because other routines can
                // change the cache during the wait above.
                total.insert(total.end(), found.begin(), found.end());
                self->labelLocationCache[label] = std::move(found);
            }
            // Labels answered from the cache count too: with 4 labels the callback gets 0.25, 0.5,
            // 0.75 and 1. The measuring that follows is not part of this progress.
            ++k;
            if (percentFile) percentFile(static_cast<float>(k) / static_cast<float>(n));
        }
        PDebug::Log("GetTotalDownloadSizeAsync getAllLocation after Distinct totalLocation.Count:" +
                    std::to_string(total.size()));
    }
    while (tryTime > 0) {
        Held h(resolution.empty() ? Assets().MeasureDownload(labels) : Assets().MeasureDownload(total));
        co_await h.h;
        if (h.h.Status() == AsyncStatus::Succeeded) {
            const std::int64_t bytes = h.h.ResultValue().AsInt64();
            if (bytes <= 0) {
                // Nothing to download means that no download will come to take the locations out
                // of the cache, so they are dropped here and the next query looks them up again.
                // With bytes left to fetch they stay for DownloadLocations.
                size = 0;
                if (!resolution.empty())
                    for (const auto& label : labels) self->labelLocationCache.erase(label);
            } else {
                PDebug::Log(" GetDownloadSizeAsync need down:" + std::to_string(bytes));
                size = bytes;
            }
            // Zero ends the loop after a success; a failure just uses up one try and measures the
            // same labels or locations again.
            tryTime = 0;
        } else {
            --tryTime;
        }
        h.h.Release();
    }
    if (callback) callback(size);
}

// The locations of the labels for one resolution: those the size query left in the cache (taken
// out of it), else found anew.
engine::Routine DownloadLocations(std::shared_ptr<AddressableHelp> self, std::vector<std::string> labels,
                                  std::string resolution, std::vector<LocationPtr>& total) {
    // `total` is a reference into the calling coroutine's frame, which stays alive because the
    // caller awaits this routine. Results are appended in label order.
    for (const auto& label : labels) {
        auto cached = self->labelLocationCache.find(label);
        if (cached != self->labelLocationCache.end()) {
            PDebug::Log("DownloadDependenciesAsync labelLocationCache[" + label +
                        "].Count:" + std::to_string(cached->second.size()));
            total.insert(total.end(), cached->second.begin(), cached->second.end());
            // Comes after the copy, since erasing invalidates `cached`. Each entry serves one
            // download: a second one for the same label queries again unless a size query has
            // refilled the cache.
            self->labelLocationCache.erase(cached);
        } else {
            AssetHandle q = Assets().FindLocations({label, resolution}, MergeMode::Intersection);
            co_await q;
            auto found = Locations(q);
            total.insert(total.end(), found.begin(), found.end());
            PDebug::Log("DownloadDependenciesAsync Result.Count:" + std::to_string(found.size()));
        }
    }
    PDebug::Log("DownloadDependenciesAsync getAllLocation after Distinct totalLocation.Count:" +
                std::to_string(total.size()));
}

// Follows one download to its end, reporting progress as it grows and the whole at success;
// `downloaded` gets the most bytes seen.
engine::Routine WatchDownload(AssetHandle h, int id, AddressableHelp::FloatCb percentFile,
                              AddressableHelp::SizeCb percentSize, std::int64_t& downloaded) {
    // Starting at -1 lets the first sample through even at 0 percent, since 0 > -1.001. After that
    // a value must grow by more than a thousandth of itself: from 0.5 the next report needs more
    // than 0.5005. This spares the callbacks a call in frames without real progress.
    float lastSize = -1, lastFile = -1;
    auto sample = [&] {
        const auto s = h.GetDownloadStatus();
        // The maximum keeps the count from falling when a later status reports fewer bytes; the
        // retry decision depends on the highest figure.
        downloaded = std::max(downloaded, s.downloadedBytes);
        return s;
    };
    // Polls once a frame instead of awaiting the handle, because progress has to be reported along
    // the way. The handle is not released here; that is left to the caller's Held.
    while (!h.IsDone()) {
        const auto s = sample();
        if (percentSize && s.percent > lastSize * 1.001f) {
            percentSize(s.percent, downloaded, s.totalBytes, id);
            lastSize = s.percent;
        }
        const float completion = h.PercentComplete();
        if (percentFile && completion > lastFile * 1.001f) {
            percentFile(completion);
            lastFile = completion;
        }
        co_await engine::NextFrame{};
    }
    // One more sample after the end catches bytes that arrived since the last frame. It counts for
    // failures too, where `downloaded` is compared with kRetryMinBytes.
    const auto s = sample();
    if (h.Status() == AsyncStatus::Succeeded) {
        // The loop can end before a sample reaches 1, so success reports the full size explicitly.
        // A failed download gets no closing progress call.
        if (percentSize) percentSize(1, s.totalBytes, s.totalBytes, id);
        if (percentFile) percentFile(1);
    }
}

// After a failed attempt: whether and how often to try again. An aborted download ends without
// telling `finish`; once the tries are used up, only a download that got far enough and failed
// mostly by time-outs goes on.
void JudgeFailedAttempt(const AssetHandle& h, std::int64_t downloaded, int& tryTime, int& notTimeOut,
                        AddressableHelp::FinishCb& finish) {
    // A positive count runs down to 0, which ends the caller's loop. A negative count moves away
    // from 0 and so allows open-ended retries, until the last condition of this function stops
    // them.
    --tryTime;
    const std::string dlError = RemoteError(h);
    if (!dlError.empty()) PDebug::Log("DownloadDependenciesAsync failed, dlError:" + dlError);
    if (dlError != "Request timeout") ++notTimeOut;
    if (dlError == "Request aborted") {
        PDebug::Log("DownloadDependenciesAsync failed, deal with aborted");
        // `finish` and `tryTime` are the caller's own variables: clearing the first silences the
        // call at the end of DownloadRoutine, and zeroing the second ends its loop.
        finish = nullptr;
        tryTime = 0;
    }
    PDebug::Log("DownloadDependenciesAsync failed, tryTime:" + std::to_string(tryTime) + ",downloadedBytes:" +
                std::to_string(downloaded) + ",downErrorNotTimeOut:" + std::to_string(notTimeOut));
    // Applies to counts that started negative. From -1 the first failure gives -2, and the retries
    // go on while at least kRetryMinBytes have arrived and no more than two failures were
    // something other than a time-out; the third such failure sets 0 and ends the loop.
    if (tryTime < 0 && (downloaded < AddressableHelp::kRetryMinBytes || notTimeOut > 2)) tryTime = 0;
}

// Calls `finish` at most once: false when refused, when no attempt succeeded or when tryTime is 0,
// true after a success, and not at all after an abort.
engine::Routine DownloadRoutine(std::shared_ptr<AddressableHelp> self, int id,
                                std::vector<std::string> labels, std::string resolution,
                                AddressableHelp::FinishCb finish, AddressableHelp::FloatCb percentFile,
                                AddressableHelp::SizeCb percentSize, int tryTime) {
    // A refused download reports once and ends: it neither downloads nor counts as running.
    if (self->NoNewDownload()) {
        if (finish) finish(false, id);
        co_return;
    }
    std::vector<LocationPtr> total;
    // Gathered once, before the loop, because this takes the entries out of the cache; later
    // attempts reuse the same list.
    if (!resolution.empty()) co_await DownloadLocations(self, labels, resolution, total);
    bool result = false;
    int notTimeOut = 0;
    while (tryTime != 0) {
        Held h(resolution.empty() ? Assets().DownloadBundles(labels, MergeMode::Union)
                                  : Assets().DownloadBundles(total));
        // Made anew for each attempt and gone at the end of the loop body, or when the routine is
        // destroyed halfway. The frame waited after the download still counts as running.
        Counted running(self);
        // Starts at 0 for each attempt, whereas notTimeOut adds up over all of them.
        std::int64_t downloaded = 0;
        co_await WatchDownload(h.h, id, percentFile, percentSize, downloaded);
        // Read before the extra frame's wait, so the decision rests on the state in which the
        // download ended.
        const bool ok = h.h.Status() == AsyncStatus::Succeeded;
        co_await engine::NextFrame{};
        if (ok) {
            PDebug::Log("DownloadDependenciesAsync Succeeded");
            result = true;
            tryTime = 0;
        } else {
            JudgeFailedAttempt(h.h, downloaded, tryTime, notTimeOut, finish);
        }
        h.h.Release();
    }
    if (finish) finish(result, id);
}

}  // namespace

// Keeps the first location of each primary key, in the locator's order. Types are compared by the
// address of their TypeInfo, so just the exact bundle type matches.
std::vector<LocationPtr> ResourceLocationMapExt::GetAllAssetBundleLocation(
    const engine::ResourceLocator& map) {
    std::vector<LocationPtr> out;
    std::vector<std::string> seen;
    const base::TypeInfo* bundle = engine::AssetSystem::BundleType();
    for (auto& l : map.Locations()) {
        if (l->resourceType != bundle) continue;
        if (std::find(seen.begin(), seen.end(), l->primaryKey) != seen.end()) continue;
        // The key is read before the next line moves the location out of `l`.
        seen.push_back(l->primaryKey);
        out.push_back(std::move(l));
    }
    return out;
}

// shared_from_this() gives a pointer to the base class, hence the cast. A shared_ptr must already
// own the object, so this cannot be used from the constructor. Routines take the result to keep
// the helper alive while they run.
std::shared_ptr<AddressableHelp> AddressableHelp::Self() {
    return std::static_pointer_cast<AddressableHelp>(shared_from_this());
}

// False when the controller is unavailable or StartCRT returns 0. The callers then call their
// callback themselves, so they pass it to the routine by copy and keep their own.
bool AddressableHelp::Start(engine::Routine routine) {
    auto ctr = PSltCtr::Slt<PCoroutineCtr>(true);
    return ctr && ctr->StartCRT(std::move(routine)) != 0;
}

void AddressableHelp::StartAddressableInit(BoolCb callback) {
    if (!Start(InitRoutine(callback)) && callback) callback(false);
}

void AddressableHelp::GetServerSettings(std::string uRL_ResServerSetting, SettingsCb callback) {
    const std::string url = uRL_ResServerSetting + "/?CH=Api&Opt=GetVerConfig&Debug=0";
    auto native = PSltCtr::Slt<NativeCommonFunc>(true);
    const std::string did = native ? native->GetDID() : std::string();
    auto form = base::MakeDict();
    form->Set("DID", base::Value(did));
    // && binds tighter than ?:, so this reads as (native and IOS) ? "2" : "1"; without the native
    // module the form says "1".
    form->Set("Platform", base::Value(std::string(native && native->getPlatform() == "IOS" ? "2" : "1")));
    form->Set("Tags", base::Value(std::string("3")));
    form->Set("ClientVersion", base::Value(native ? native->GetClientVersion().value_or("") : std::string()));
    PDebug::Log("GetServerSettings did:" + did);
    // Runs once all four members are set, so a new member of the form belongs above this call.
    PHttpCtr::Md5CheckData(form);
    auto web = PSltCtr::Slt<PWebCtr>(true);
    auto answer = [callback](const base::Value& json) {
        if (!callback) return;
        const base::DictPtr& d = json.AsDict();
        const base::Value* err = d ? d->Find("Err") : nullptr;
        const base::Value* res = d ? d->Find("Result") : nullptr;
        // Anything but an integer Err of 0 together with a dictionary as Result is a failure and
        // gives nullopt; an Err that is the string "0" fails as well.
        if (!err || !err->IsInteger() || err->AsInt64() != 0 || !res || !res->IsDict())
            return callback(std::nullopt);
        std::map<std::string, std::string> out;
        for (const auto& [k, v] : *res->AsDict()) out[k] = MemberText(v);
        callback(std::move(out));
    };
    // When the request cannot start, a null value is sent through the same checks, so the failure
    // takes the path of a bad reply.
    if (!web || !Start(web->WebRequestPostJSONCB(url, form, answer, 0))) answer(base::Value());
}

// True when the address uses https, or http where kInsecureSetting permits it, and its host equals
// an entry of kAllowedHostsSetting. Both sides are lowercased and the port is not compared. A
// missing or malformed list refuses every address.
bool AddressableHelp::IsContentHostAllowed(const std::string& address) {
    const std::string lower = Lower(address);
    const base::Value* insecure = Setting(kInsecureSetting);
    const bool https = lower.starts_with("https://");
    if (!https && !(lower.starts_with("http://") && insecure && insecure->AsBool())) return false;
    std::string host = lower.substr(lower.find("://") + 3);
    // The order of the cuts matters. "u@files:8443/x@y" first loses its path, leaving
    // "u@files:8443", so the '@' in the path is not mistaken for the end of the user part. It then
    // loses that user part and last the port, leaving "files".
    host = host.substr(0, host.find_first_of("/?#"));
    if (auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    // A bracketed IPv6 host keeps its brackets, and its inner colons are not taken for a port, so
    // a list entry needs the brackets too. Without a closing bracket find gives npos, npos + 1
    // wraps to 0, and the empty host is refused below.
    if (!host.empty() && host.front() == '[')
        host = host.substr(0, host.find(']') + 1);
    else
        host = host.substr(0, host.find(':'));
    const base::Value* allowed = Setting(kAllowedHostsSetting);
    if (host.empty() || !allowed || !allowed->IsList()) return false;
    for (const auto& h : *allowed->AsList())
        if (h.IsString() && Lower(h.AsString()) == host) return true;
    return false;
}

std::string AddressableHelp::RewriteAddress(PathReplaceMethod method, const std::string& path,
                                            const engine::ResourceLocation& location) {
    const std::string& id = location.internalId;
    const bool isHash = id.ends_with(".hash");
    // Only bundles and .hash files with an http or https address are rewritten; local files and
    // other locations keep their id.
    if (!id.starts_with("http") || !(location.IsBundle() || isHash)) return id;
    if (method == PathReplaceMethod::Url) {
        std::string name;
        if (location.IsBundle()) {
            name = location.primaryKey;
        } else if (auto at = id.rfind("/catalog/"); at != std::string::npos) {
            // A hash file keeps its folder below the last "/catalog/": an id ending in
            // "/catalog/v1/c.hash" gives "catalog/v1/c.hash". Without that folder the file name
            // alone is used.
            name = id.substr(at + 1);
        } else {
            name = id.substr(id.rfind('/') + 1);
        }
        // No separator is added, so `path` has to end with a slash. An empty name can only come
        // from a bundle without a primary key, and it leaves the address as it was.
        return name.empty() ? id : path + name;
    }
    if (method == PathReplaceMethod::Replace) {
        // Only the path is rewritten: the host the catalog named stays whatever the channel holds.
        const std::size_t authority = id.find("://");
        // The search starts 3 characters after the "://", past its own slashes, and so finds the
        // first slash after the host.
        const std::size_t pathStart = authority == std::string::npos ? 0 : id.find('/', authority + 3);
        if (pathStart == std::string::npos) return id;
        // With path "/B/", an address whose path is "/x/A/y" ends in "/x/B/y".
        return id.substr(0, pathStart) + base::ReplaceAll(id.substr(pathStart), "/A/", path);
    }
    return id;
}

bool AddressableHelp::SetPathOnServer(std::string channel, std::string urlHead) {
    // Worked out in a local copy, so a refused address leaves platformFolder unchanged. An unknown
    // platform keeps the folder of an earlier call.
    std::optional<std::string> folder = platformFolder;
    if (!urlHead.empty()) {
        auto native = PSltCtr::Slt<NativeCommonFunc>(true);
        const std::string platform = native ? native->getPlatform() : std::string();
        if (platform == "IOS")
            folder = "/iOS/";
        else if (platform == "ANDROID")
            folder = "/Android/";
        else if (platform == "OSX")
            folder = "/StandaloneOSX/";
        const std::string key = native ? native->GetCRC_key().value_or("") : std::string();
        // With a urlHead the channel becomes a full path: head, key, channel and mode name, then
        // the folder, which brings its own slashes at both ends.
        channel = urlHead + "/" + key + "/" + channel + "/" +
                  MConfig::HF_ResMode_Name[static_cast<int>(HF_ResMode::Release)] + folder.value_or("");
    }
    // Replace is the fallback, for a plain channel name: "B" becomes "/B/" and takes the place of
    // "/A/" in the addresses. An empty channel or "A" itself needs no rewriting, and a channel
    // containing "://" replaces the whole front of the address.
    PathReplaceMethod method = PathReplaceMethod::Replace;
    std::string path = "/" + channel + "/";
    if (channel.empty() || channel == "A") {
        method = PathReplaceMethod::Default;
        path = channel;
    } else if (channel.find("://") != std::string::npos) {
        method = PathReplaceMethod::Url;
        path = channel;
        // The server's answer picks this host: only hosts the deployment trusts are used.
        if (!IsContentHostAllowed(path)) {
            PDebug::LogError("PathOnServer refused, content host not allowed:" + path);
            return false;
        }
    }
    // Members change only from here on, after the host check, so a refusal leaves the previous
    // path, method and address hooks in force.
    platformFolder = folder;
    pathOnServer = path;
    pathReplaceMethod = method;
    if (method == PathReplaceMethod::Default)
        Assets().SetAddressRewrite(nullptr);
    else
        Assets().SetAddressRewrite(
            [method, path](const engine::ResourceLocation& l) { return RewriteAddress(method, path, l); });
    // A host the server picked is trusted for what it names whole, and for every redirect.
    if (method == PathReplaceMethod::Url)
        Assets().SetAddressCheck(&AddressableHelp::IsContentHostAllowed);
    else
        Assets().SetAddressCheck(nullptr);
    PDebug::Log(std::string("PathOnServer pathReplaceMethod:") + MethodName(method) +
                ",pathOnServer:" + path);
    // The running count stays: downloads still running end and take themselves off it.
    noNewDownload_ = false;
    return true;
}

void AddressableHelp::StartCatalogUpdate(IntCb callback) {
    if (!Start(CatalogUpdateRoutine(callback)) && callback) callback(-1);
}

void AddressableHelp::StartCatalogUpdateCheck(IntCb callback) {
    if (!Start(CatalogCheckRoutine(callback)) && callback) callback(-1);
}

// Reports -1 when the routine cannot be started, the same value as for a failed measurement, so
// the caller has one failure case to handle.
void AddressableHelp::StartDownloadSizeAsync(std::vector<std::string> label, std::string resolution,
                                             LongCb callback, int tryTime, FloatCb DownPercent_file,
                                             bool useCache) {
    if (!Start(SizeRoutine(Self(), std::move(label), std::move(resolution), callback, tryTime,
                           std::move(DownPercent_file), useCache)) &&
        callback)
        callback(-1);
}

int AddressableHelp::StartDownloadDependenciesAsync(std::vector<std::string> label, std::string resolution,
                                                    FinishCb DownFinish, FloatCb DownPercent_file,
                                                    SizeCb DownPercent_size, int tryTime) {
    // The number is used up even when the start fails. In that case DownFinish gets it before this
    // function has returned it, so callers cannot count on having stored the id by then.
    const int id = ++downloadIdCounter;
    if (!Start(DownloadRoutine(Self(), id, std::move(label), std::move(resolution), DownFinish,
                               std::move(DownPercent_file), std::move(DownPercent_size), tryTime)) &&
        DownFinish)
        DownFinish(false, id);
    return id;
}

// Calls one of the three callbacks once, or none when tryTime is 0 or less. With tryTime 2, a
// first failure stays silent and lowers the count to 1; a second one calls `error`.
engine::Routine AddressableHelp::GetDownloadSizeAsync(std::vector<std::string> label, std::string id,
                                                      IdSizeCb needDown, IdCb noNeedDown, IdCb error,
                                                      int tryTime) {
    while (tryTime > 0) {
        Held h(Assets().MeasureDownload(label));
        co_await h.h;
        if (h.h.Status() == AsyncStatus::Succeeded) {
            const std::int64_t size = h.h.ResultValue().AsInt64();
            PDebug::Log(id + " GetDownloadSizeAsync downSize:" + std::to_string(size));
            if (size <= 0) {
                if (noNeedDown) noNeedDown(id);
            } else {
                PDebug::Log(id + " GetDownloadSizeAsync need down");
                if (needDown) needDown(id, size);
            }
            tryTime = 0;
        } else {
            if (error && tryTime == 1) error(id);
            --tryTime;
        }
        h.h.Release();
    }
}

// The plain variant of DownloadRoutine: it does not check NoNewDownload(), is not counted in
// downloadingNumber and does not look at the cause of a failure. Progress is reported every frame
// until the download is done, changed or not, without a closing call at 1.
engine::Routine AddressableHelp::DownloadDependenciesAsync(std::vector<std::string> label, std::string id,
                                                           IdCb DownSuccess, IdCb DownFail,
                                                           IdPercentCb DownPercent, int tryTime) {
    while (tryTime > 0) {
        Held h(Assets().DownloadBundles(label, MergeMode::Union));
        while (!h.h.IsDone()) {
            if (DownPercent) DownPercent(h.h.PercentComplete(), id);
            co_await engine::NextFrame{};
        }
        if (h.h.Status() == AsyncStatus::Succeeded) {
            PDebug::Log("DownloadDependenciesAsync Succeeded");
            if (DownSuccess) DownSuccess(id);
            tryTime = 0;
        } else {
            PDebug::Log("DownloadDependenciesAsync failed");
            // Checked before the count goes down, so 1 marks the last try; earlier failures are
            // just logged.
            if (DownFail && tryTime == 1) DownFail(id);
            --tryTime;
        }
        h.h.Release();
    }
}

std::optional<std::vector<std::string>> AddressableHelp::GetBundleHash() {
    std::vector<LocationPtr> bundles;
    for (const auto& locator : Assets().Locators()) {
        auto found = ResourceLocationMapExt::GetAllAssetBundleLocation(*locator);
        bundles.insert(bundles.end(), found.begin(), found.end());
    }
    // Sorted by key for a steady order. Duplicates were removed within each locator, not across
    // them, so a key known to two catalogs appears twice, which the lookup in FreeOldBuldles
    // tolerates.
    std::stable_sort(bundles.begin(), bundles.end(), [](const LocationPtr& a, const LocationPtr& b) {
        return a->primaryKey < b->primaryKey;
    });
    PDebug::Log("getBundleName list length:" + std::to_string(bundles.size()));
    // Replaces any earlier list and marks the hashes as gathered, even when no bundle adds one;
    // FreeOldBuldles tests this mark and not the length.
    bundleHashes.emplace();
    static constexpr std::string_view kEnding = ".bundle";
    for (const auto& b : bundles) {
        const std::string& key = b->primaryKey;
        if (!key.starts_with("remote_") && !key.starts_with("contentupdate_")) {
            PDebug::Log("bundleName local:" + key);
            continue;
        }
        // The prefixes checked above contain an underscore, so rfind finds one.
        // "remote_ui_ab12.bundle" gives "ab12.bundle", and cutting the 7 characters of the ending
        // leaves "ab12".
        std::string rest = key.substr(key.rfind('_') + 1);
        // A name without a hash before its ending says nothing about a cached version.
        if (rest.size() <= kEnding.size() || !rest.ends_with(kEnding)) {
            PDebug::LogWarning("bundleName malformed, skipped:" + key);
            continue;
        }
        rest.resize(rest.size() - kEnding.size());
        PDebug::Log("bundleName remote:" + rest);
        bundleHashes->push_back(rest);
    }
    return bundleHashes;
}

// The catalogs must be up to date when GetBundleHash gathers the hashes, because versions they do
// not name are removed here.
void AddressableHelp::FreeOldBuldles() {
    PDebug::Log("FreeOldBuldles");
    // Without the hashes of the catalogs every cached version would look unused.
    if (!bundleHashes) {
        PDebug::LogWarning("FreeOldBuldles skipped: no bundle hashes gathered");
        return;
    }
    engine::BundleCache& cache = Assets().Cache();
    for (const auto& folder : cache.CacheFolders()) {
        for (const auto& name : cache.Entries(folder)) {
            if (name.empty()) continue;
            for (const auto& hash : cache.CachedVersions(name)) {
                PDebug::Log("bundleName  cache: {0}:{1}", name, hash);
                // Compared by hash alone: a version stays when any gathered bundle has this hash,
                // whatever its name.
                if (std::find(bundleHashes->begin(), bundleHashes->end(), hash) != bundleHashes->end())
                    continue;
                PDebug::Log("bundleName Removing cache: {0}:{1}", name, hash);
                cache.ClearCachedVersion(name, hash);
            }
        }
    }
    // Used up: the next cleanup gathers the hashes again.
    bundleHashes.reset();
}

int AddressableHelp::GetCurrentDownNumber() {
    // Loaded once, so the logged and the returned number agree even if a download ends in between.
    const int n = downloadingNumber.load();
    PDebug::Log("GetCurrentDownNumber downloadingNumber:" + std::to_string(n));
    return n;
}

// The download routines are not stopped here; each sees its own request fail. Where the web error
// then reads "Request aborted", DownloadRoutine ends without calling `finish`.
void AddressableHelp::AbortAllWebRequest() {
    Assets().AbortAllRequests();
}

}  // namespace PModule
