/*
 * Decides whether the client, the content tree, a preload or a section is out of date, and holds
 * the version, address, task-record and fetch helpers behind those decisions. The configuration
 * comes through FetchConfig, FetchJson and FetchBytes, which check the address and, where a key
 * applies, the signature before anything is parsed. VersionCheck then compares its versions with
 * the local ones, and a task record kept for the same pair of versions can change the answer.
 * Failed fetches reach the caller as null or false through the callback, whereas SaveMTCData
 * raises HotFixError.
 */
#include "hotfix/PHotFixCtr.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "base/Limits.h"
#include "base/Text.h"
#include "core/MConfig.h"
#include "core/PCoroutineCtr.h"
#include "core/PDataParse.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "core/PUtil.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Signature.h"
#include "engine/io/StaleFiles.h"
#include "engine/object/Engine.h"
#include "hotfix/HotFixFiles.h"
#include "hotfix/HotFixPath.h"
#include "net/http/MURL.h"
#include "net/http/PWebCtr.h"
#include "res/codec/Base64.h"
#include "res/files/MTCData.h"
#include "res/files/PFileCtr.h"

namespace PModule {

namespace fs = std::filesystem;
using base::Value;

namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

// The four parts of a valid version; false otherwise.
bool VersionParts(std::string_view text, std::int32_t (&parts)[4]) {
    std::string_view t = Trim(text);
    int n = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = t.find('.', start);
        std::string_view part = t.substr(start, end == std::string_view::npos ? end : end - start);
        // The count is tested first, so a fifth part is refused before it could be written past
        // the end of `parts`. The newline test catches a part inside the text, as in "1\n.2.3.4",
        // which the trimming does not reach.
        if (n == 4 || !PUtil::IsInt(part) || part.back() == '\n') return false;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), parts[n]);
        // Refuses a part beyond 32 bits, such as 2147483648, and a part that was not read to its
        // last character.
        if (ec != std::errc() || ptr != part.data() + part.size()) return false;
        ++n;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return n == 4;
}

// Null stands for no engine, no settings or no such name alike, so callers fall back to their
// default in each case. The pointer refers to the engine's own settings and is meant for immediate
// use.
const Value* Setting(const char* name) {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e && e->Settings() ? e->Settings()->Find(name) : nullptr;
}

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]") return true;
    in_addr addr{};
    return inet_pton(AF_INET, std::string(host).c_str(), &addr) == 1 && (ntohl(addr.s_addr) >> 24) == 127;
}

// A record member that must be text or null: its text, none for null; false for anything else.
bool VersionMember(const base::DictPtr& d, const char* key, PHotFixCtr::Opt& out) {
    const Value* v = d->Find(key);
    // An absent key fails, while a null value passes as "no version". A record made without an old
    // version can therefore still be matched.
    if (!v) return false;
    if (v->IsNull()) {
        out.reset();
        return true;
    }
    if (!v->IsString()) return false;
    out = v->AsString();
    return true;
}

// Checks only that the five members exist and have the right kind; the entries inside the two
// lists are not looked at.
bool WellFormedRecord(const base::DictPtr& d) {
    auto is = [&](const char* key, auto test) {
        const Value* v = d->Find(key);
        return v && test(*v);
    };
    return is(MTCDataKey::updateFinish, [](const Value& v) { return v.IsBool(); }) &&
           is(MTCDataKey::totalNum, [](const Value& v) { return v.IsInteger(); }) &&
           is(MTCDataKey::totalSize, [](const Value& v) { return v.IsInteger(); }) &&
           is(MTCDataKey::removeList, [](const Value& v) { return v.IsList(); }) &&
           is(MTCDataKey::updateList, [](const Value& v) { return v.IsList(); });
}

// The signing key the settings name: none without the setting, empty when it is no key (then
// nothing signed is taken).
std::optional<base::Bytes> PublicKey() {
    const Value* v = Setting(PHotFixCtr::kPublicKeySetting);
    if (!v || v->IsNull()) return std::nullopt;
    base::Bytes key;
    try {
        if (v->IsString()) key = Base64Decode(v->AsString());
    } catch (const std::exception&) {
        key.clear();
    }
    // This one length test also covers a setting that is not text and one that failed to decode,
    // since both leave the key empty. The empty key is returned rather than none, because none
    // would mean that no signature is asked for.
    if (key.size() != engine::kEd25519KeyBytes) {
        PDebug::LogWarning("PHotFixCtr: the setting \"{0}\" is not the base64 of a 32-byte Ed25519 key",
                           PHotFixCtr::kPublicKeySetting);
        key.clear();
    }
    return key;
}

// A limit of 0 or less becomes 1. Without the lower bound, -1 would turn into a huge unsigned
// number and lift the limit.
std::uint64_t LimitOf(std::int64_t v) {
    return static_cast<std::uint64_t>(std::max<std::int64_t>(1, v));
}

}  // namespace

void PHotFixCtr::OnInitSlt() {
    PSlt::OnInitSlt();
    // Writes that a kill interrupted leave hidden temporaries beside their targets.
    engine::SweepStaleStages(DestinationRoot());
    auto files = PSltCtr::Slt<PFileCtr>();
    for (const std::string& name : {MConfig::TCDIR, MConfig::TCSDIR, std::string(kExtractBooks)})
        engine::SweepStaleStages(files->GetTemporaryCachePath(name));
    LoadLocalManifest();
}

// ---- versions ----

PHotFixCtr::Opt PHotFixCtr::CheckVersionFormat(const Opt& version) {
    std::int32_t parts[4];
    if (!version || !VersionParts(*version, parts)) return std::nullopt;
    return version;
}

int PHotFixCtr::VersionCheck(const Opt& verSrc, const Opt& verDes) {
    std::int32_t src[4], des[4];
    const bool hasSrc = verSrc && VersionParts(*verSrc, src);
    const bool hasDes = verDes && VersionParts(*verDes, des);
    if (!hasSrc) return hasDes ? 2 : 0;
    if (!hasDes) return 1;
    for (int i = 0; i < 4; ++i)
        if (src[i] != des[i]) return src[i] < des[i] ? 2 : 1;
    return 3;
}

std::string PHotFixCtr::GetVersionClient() {
    return MConfig::VERSION_CLIENT;
}

std::string PHotFixCtr::GetVersionRes() {
    return MConfig::VERSION_RES;
}

// ---- progress ----

std::shared_ptr<MHFProItem> PHotFixCtr::GetHFProgressItem() {
    // The lookup does not create a record, so polling leaves the table unchanged. LuaGetProgress
    // answers with the single 0 while the current level has none.
    return hfProgress->GetMHFProItem(LevelKey(), false);
}

void PHotFixCtr::LuaGetProgress(const base::FunctionPtr& callback) {
    if (auto item = GetHFProgressItem())
        base::CallWith(callback, item->hotFixLevel, item->hotFixStage, item->curNum, item->totalNum,
                       std::to_string(item->curSize), std::to_string(item->totalSize));
    else
        base::CallWith(callback, 0);
}

// Sets the progress record and hfLevel together, because LevelKey derives the record's key from
// hfLevel. For FORCE the key is "FORCE" and hfLevel becomes 3.
void PHotFixCtr::SetLevel(HF_LEVEL level) {
    hfLevel = hfProgress->SetHFLevel(HF_LEVEL_Name(static_cast<int>(level)), static_cast<int>(level));
}

// ---- places ----

std::string PHotFixCtr::PackagedRoot() const {
    return PSltCtr::Slt<PFileCtr>()->GetStreamingAssetsPath();
}

std::string PHotFixCtr::DestinationRoot() const {
    return PSltCtr::Slt<PFileCtr>()->GetPersistentDataPath();
}

std::string PHotFixCtr::MainStaging() const {
    return PSltCtr::Slt<PFileCtr>()->GetTemporaryCachePath(MConfig::TCDIR);
}

std::string PHotFixCtr::SectionStaging(const std::string& sectionPath) const {
    return hotfix::JoinLocal(PSltCtr::Slt<PFileCtr>()->GetTemporaryCachePath(MConfig::TCSDIR), sectionPath,
                             true);
}

std::string PHotFixCtr::Books(const std::string& tCRTPath, const std::string& desRTPath) const {
    // The roots are compared as text, here and in Staged, so an update counts as fetched in place
    // only when both are spelled alike; a trailing slash on one of them would make them differ.
    return tCRTPath == desRTPath ? PSltCtr::Slt<PFileCtr>()->GetTemporaryCachePath(kExtractBooks) : tCRTPath;
}

std::string PHotFixCtr::Staged(const std::string& tCRTPath, const std::string& desRTPath) {
    return tCRTPath == desRTPath ? desRTPath : hotfix::Join(tCRTPath, kStagedFiles);
}

std::string PHotFixCtr::BaseAddress() {
    // A text setting takes precedence over the built-in address, whatever it holds. Without one,
    // an empty root gives an empty result, which the address builders below pass on instead of
    // joining a name to nothing.
    if (const Value* v = Setting(kBaseUrlSetting); v && v->IsString()) return v->AsString();
    return MURL::HFURL_ROOT().empty() ? std::string() : MURL::HFURL_RELEASE();
}

std::string PHotFixCtr::ConfigAddress() {
    const std::string base = BaseAddress();
    return base.empty() ? base : hotfix::Join(base, MConfig::CFG_NAME);
}

std::string PHotFixCtr::NormalChannel() {
    const std::string base = BaseAddress();
    return base.empty() ? base : hotfix::Join(base, "HotFix_Normal");
}

std::string PHotFixCtr::PreloadChannel() {
    const std::string base = BaseAddress();
    return base.empty() ? base : hotfix::Join(base, "HotFix_Preload");
}

// The scheme is matched in lower case only. FetchBytes asks before its first request and also
// hands this function to both web requests.
bool PHotFixCtr::AddressAllowed(const std::string& url) {
    if (url.empty()) return false;
    if (url.starts_with("https://") || hotfix::IsLocalAddress(url)) return true;
    if (url.starts_with("http://")) {
        std::string_view rest = std::string_view(url).substr(7);
        std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
        if (auto at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
        if (host.starts_with("[")) {
            // A bracketed IPv6 host has colons of its own, so it is cut after the bracket:
            // "[::1]:8080" gives "[::1]". With no closing bracket, npos + 1 wraps to 0 and the
            // empty host is not loopback.
            host = host.substr(0, host.find(']') + 1);
        } else if (auto colon = host.find(':'); colon != std::string_view::npos) {
            host = host.substr(0, colon);
        }
        const Value* insecure = Setting(kInsecureSetting);
        if (IsLoopbackHost(host) || (insecure && insecure->AsBool())) return true;
    }
    PDebug::LogWarning("PHotFixCtr refused the address {0}: updates come over https (or from this machine)",
                       url);
    return false;
}

// ---- task records ----

base::DictPtr PHotFixCtr::ReadJsonFile(const std::string& path) {
    std::string text;
    std::error_code ec;
    // The error_code form keeps a missing or unreadable path from throwing, so it ends as null
    // like any other file that cannot be used.
    if (!fs::is_regular_file(path, ec) || !engine::ReadWholeFile(path, text)) return nullptr;
    Value v = PDataParse::JSONParse(text);
    return v.IsDict() ? v.AsDict() : nullptr;
}

void PHotFixCtr::SaveMTCData(const base::DictPtr& mTCData, const std::string& books, bool recount) {
    if (!mTCData) throw HotFixError("no task record to save");
    if (recount) {
        const Value& list = hotfix::Required(mTCData, MTCDataKey::updateList);
        if (!list.IsList()) throw HotFixError("\"updateList\" is not an array");
        std::int64_t total = 0;
        // Entries without a numeric size still count as files but add no bytes: sizes 100, 50 and
        // none give a totalNum of 3 and a totalSize of 150.
        for (const Value& e : *list.AsList()) {
            const Value* size = e.IsDict() ? e.AsDict()->Find(MHFSecItemKey::size) : nullptr;
            if (size && size->IsNumber()) total += size->AsInt64();
        }
        if (mTCData->Contains(MTCDataKey::totalNum))
            mTCData->Set(MTCDataKey::totalNum, static_cast<std::int32_t>(list.AsList()->size()));
        if (mTCData->Contains(MTCDataKey::totalSize)) mTCData->Set(MTCDataKey::totalSize, Value(total));
    }
    std::error_code ec;
    // The error is not examined here, because a folder that could not be made shows up as a failed
    // write below, which raises.
    fs::create_directories(books, ec);
    const std::string path = hotfix::Join(books, MConfig::TC_NAME);
    if (!hotfix::WriteFile(path, PDataParse::JSONStringify(Value(mTCData))))
        throw HotFixError("the task record " + path + " could not be written");
}

bool PHotFixCtr::RecordMatches(const base::DictPtr& rec, const Opt& versionNew, const Opt& versionOld) {
    if (!rec) return false;
    Opt recNew, recOld;
    if (!VersionMember(rec, MTCDataKey::versionNew, recNew) ||
        !VersionMember(rec, MTCDataKey::versionOld, recOld))
        return false;
    return recNew == versionNew && recOld == versionOld;
}

base::DictPtr PHotFixCtr::LoadMTCData(const std::string& books, const Opt& versionNew,
                                      const Opt& versionOld) {
    const std::string path = hotfix::Join(books, MConfig::TC_NAME);
    base::DictPtr rec = ReadJsonFile(path);
    // The versions are tested before the shape, so a record for another update is passed over
    // silently and only a damaged record for this one is logged.
    if (!RecordMatches(rec, versionNew, versionOld)) return nullptr;
    if (!WellFormedRecord(rec)) {
        PDebug::LogWarning("LoadMTCData: {0} lacks a key or holds a wrong type; a new record replaces it",
                           path);
        return nullptr;
    }
    return rec;
}

// ---- decisions ----

engine::RoutineHandle PHotFixCtr::Run(engine::Routine r, const BoolCb& refused) {
    if (auto coroutines = PSltCtr::Slt<PCoroutineCtr>()) return coroutines->StartRoutine(std::move(r));
    PDebug::LogWarning("PHotFixCtr: no routine controller, the update does not run");
    if (refused) refused(false);
    return {};
}

// The text and the callback are taken by value, so the coroutine's own frame keeps them across
// each co_await. The callback, when given, runs once at the end, with null for every kind of
// failure.
engine::Routine PHotFixCtr::FetchBytes(std::string url, int retries, std::uint64_t maxBytes,
                                       bool mustBeSigned, std::function<void(base::BytesPtr)> callback) {
    base::BytesPtr got;
    // The key is read before anything is fetched: with one, nothing unsigned is taken.
    const std::optional<base::Bytes> key =
        mustBeSigned && !hotfix::IsLocalAddress(url) ? PublicKey() : std::nullopt;
    // No key means that no signature is asked for, an empty key refuses the fetch outright, and a
    // usable key leads to the check below. Local addresses get no key and skip the signature.
    if (AddressAllowed(url) && (!key || !key->empty())) {
        auto web = PSltCtr::Slt<PWebCtr>();
        // The lambda may write to `got` by reference because the local lives in the coroutine
        // frame, which stays suspended here until the request has ended.
        co_await web->WebRequestGet(
            url, [&got](std::shared_ptr<engine::WebResponse> r) { got = r ? r->Data() : nullptr; }, retries,
            &PHotFixCtr::AddressAllowed, maxBytes);
        // The signature is requested only once the content has arrived, under the configuration's
        // size limit rather than `maxBytes`.
        if (got && key) {
            base::BytesPtr sigText;
            const std::string sigUrl = url + kSignatureEnding;
            co_await web->WebRequestGet(
                sigUrl,
                [&sigText](std::shared_ptr<engine::WebResponse> r) { sigText = r ? r->Data() : nullptr; },
                retries, &PHotFixCtr::AddressAllowed, LimitOf(base::GetLimits().hotFixConfigBytes));
            base::Bytes sig;
            try {
                if (sigText)
                    sig = Base64Decode(
                        std::string_view(reinterpret_cast<const char*>(sigText->data()), sigText->size()));
            } catch (const std::exception&) {
                // A signature that is missing or does not decode ends up empty and goes through
                // the same verification and warning as a wrong one.
                sig.clear();
            }
            // The signature covers the exact bytes received, so it must be checked before
            // FetchJson repairs any invalid UTF-8.
            if (!engine::Ed25519Verify(*key, *got, sig)) {
                PDebug::LogWarning("PHotFixCtr: {0} carries no valid signature ({1}); it is not used", url,
                                   sigUrl);
                got = nullptr;
            }
        }
    }
    if (callback) callback(got);
}

engine::Routine PHotFixCtr::FetchJson(std::string url, int retries, std::uint64_t maxBytes,
                                      std::function<void(base::DictPtr)> callback) {
    base::BytesPtr bytes;
    co_await FetchBytes(url, retries, maxBytes, true, [&bytes](base::BytesPtr b) { bytes = std::move(b); });
    base::DictPtr got;
    if (bytes) {
        // Read as every JSON answer is: as UTF-8 text.
        std::string_view raw(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        Value v = PDataParse::JSONParse(base::IsValidUtf8(raw) ? std::string(raw) : base::SanitizeUtf8(raw));
        got = v.IsDict() ? v.AsDict() : nullptr;
    }
    if (callback) callback(got);
}

engine::Routine PHotFixCtr::FetchConfig(std::function<void(base::DictPtr)> callback) {
    const std::string url = ConfigAddress();
    // The callback is still called when no address is set, so a waiting caller gets its null
    // answer.
    if (url.empty()) {
        PDebug::LogWarning("PHotFixCtr: no update server address (setting \"{0}\")", kBaseUrlSetting);
        if (callback) callback(nullptr);
        co_return;
    }
    co_await FetchJson(url, 0, LimitOf(base::GetLimits().hotFixConfigBytes), std::move(callback));
}

// With no readable manifest this is none, which VersionCheck treats as older than any valid
// published version.
PHotFixCtr::Opt PHotFixCtr::LocalVersion() const {
    return hotfix::TextOrNone(ReadJsonFile(hotfix::Join(DestinationRoot(), MConfig::MANIFEST_NAME)),
                              MHFMainKey::version);
}

PHotFixCtr::StoreAnswer PHotFixCtr::StoreDecision(const base::DictPtr& cfg, const std::string& cfgUrl) const {
    const std::string client = GetVersionClient();
    const Opt clientf = hotfix::TextOrNone(cfg, "version_clientf");
    const int a = VersionCheck(client, clientf);
    if (a == 0)
        PDebug::LogWarning(
            "CheckAppStore Error: VersionCheck Error1,  cfgPath: {0} version_clientf: {1} local "
            "version_client: {2}",
            cfgUrl, clientf.value_or(""), client);
    // The result 0 means that neither version could be read, and it is answered like an outdated
    // client.
    if (a == 2 || a == 0) return StoreAnswer::Forced;
    PDebug::Log("CheckAppStore: No Need To Update From AppStore Force");
    const Opt current = hotfix::TextOrNone(cfg, "version_client");
    const int b = VersionCheck(client, current);
    if (b == 0)
        PDebug::LogWarning(
            "CheckAppStore Error: VersionCheck Error2,  cfgPath: {0} version_client: {1} local "
            "version_client: {2}",
            cfgUrl, current.value_or(""), client);
    if (b == 2 || b == 0) return StoreAnswer::Optional;
    PDebug::Log("CheckAppStore: No Need To Update From AppStore");
    return StoreAnswer::None;
}

engine::Routine PHotFixCtr::CheckHotFixCfg(std::function<void(bool, bool)> callback, base::DictPtr cfgData,
                                           bool forceFlag) {
    base::DictPtr cfg = std::move(cfgData);
    // A configuration the caller already holds is used as it is, which saves a second request.
    if (!cfg) co_await FetchConfig([&cfg](base::DictPtr c) { cfg = std::move(c); });
    if (!cfg) {
        if (callback) callback(false, false);
        co_return;
    }
    const Opt local = LocalVersion();
    const Opt normal = hotfix::TextOrNone(cfg, "version_normal");
    bool isForce = forceFlag || VersionCheck(local, hotfix::TextOrNone(cfg, "version_force")) == 2;
    // Force alone does not start an update: unless "version_normal" is newer than the local
    // version, the answer is false for both values, even with `forceFlag` set.
    if (VersionCheck(local, normal) != 2) {
        if (callback) callback(false, false);
        co_return;
    }
    // A record in the main staging folder for this same pair of versions shows that the update was
    // already begun, so it is carried on as a forced one.
    if (LoadMTCData(MainStaging(), normal, local)) isForce = true;
    if (callback) callback(true, isForce);
}

engine::Routine PHotFixCtr::IsPreloadResNeedUpdate(std::string tCRTPath, BoolCb callback) {
    base::DictPtr cfg;
    co_await FetchConfig([&cfg](base::DictPtr c) { cfg = std::move(c); });
    if (!cfg) {
        if (callback) callback(false);
        co_return;
    }
    const Opt local = LocalVersion();
    const Opt target = hotfix::TextOrNone(cfg, "version_preload");
    // A "version_preload" that is missing, malformed, equal or older means there is nothing to
    // preload.
    if (VersionCheck(local, target) != 2) {
        if (callback) callback(false);
        co_return;
    }
    if (LoadMTCData(tCRTPath, target, local)) {
        PDebug::Log("IsPreloadResNeedUpdate Tips: MTCData Has Existed, No Need To Download Preload Files");
        if (callback) callback(false);
    } else {
        PDebug::Log("IsPreloadResNeedUpdate Tips: MTCData Is Null, Need To Download Preload Files");
        if (callback) callback(true);
    }
}

bool PHotFixCtr::IsSectionNewest(const std::string& dirName) {
    auto it = sectionDic.find(dirName);
    if (it == sectionDic.end() || it->second.empty()) return false;
    std::string folder;
    try {
        // The folder comes from sectionDic, and JoinLocal can refuse it with HotFixError. That is
        // logged and answered with false, so callers of this check need not catch it.
        folder = hotfix::JoinLocal(DestinationRoot(), it->second, true);
    } catch (const HotFixError& e) {
        PDebug::LogWarning("IsSectionNewest: {0}", e.what());
        return false;
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
    base::DictPtr manifest = ReadJsonFile(hotfix::Join(folder, MConfig::MANIFEST_NAME));
    if (!manifest) return false;
    // Only an exact match with the client's resource version counts. An older section gives 2 and
    // a newer one gives 1, and both are answered with false.
    return VersionCheck(hotfix::TextOrNone(manifest, MHFSectionKey::version), MConfig::VERSION_RES) == 3;
}

}  // namespace PModule
