/*
 * Runs the login flow from the policy question to the start of the Lua scripts. Each step starts a
 * service and continues in an On... method or callback: native services, asset system, server
 * settings, catalogs, basic labels, resource version, skippable labels, game entry. Failures meet
 * in ShowTipError, which enters the game with cached content or shows a tip whose button normally
 * restarts at GetServerSettings. State lives in serverSettings and canOfflineValue for this run
 * and in preference keys for the next one. Callbacks hold a Ref and check it, since the component
 * may be gone when an answer arrives.
 */
#include "login/Script_LoginLayerInner.h"

#include <algorithm>
#include <cctype>

#include "base/Text.h"
#include "core/MPlayerPrefs.h"
#include "core/PCoroutineCtr.h"
#include "core/PDataParse.h"
#include "core/PDebug.h"
#include "core/PNodeUpdateBdl.h"
#include "core/PSltCtr.h"
#include "core/PSys.h"
#include "core/PTimeCtr.h"
#include "core/PUtil.h"
#include "core/PlayerPrefsCtr.h"
#include "core/SysCfgKeys.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/BundleCache.h"
#include "engine/io/Json.h"
#include "engine/object/Engine.h"
#include "engine/object/Node.h"
#include "hotfix/AddressableHelp.h"
#include "login/LoginPanelView.h"
#include "login/SkipableDownloadCtr.h"
#include "lua/PLuaCtr.h"
#include "native/AnalyCtr.h"
#include "native/NativeCommonFunc.h"
#include "native/PDeviceCtr.h"
#include "net/http/MURL.h"
#include "res/manager/MResCfg.h"
#include "res/manager/PResCtr.h"
#include "scene/screen/PScreenCtr.h"
#include "scene/ui/Bp_policy_inner.h"
#include "scene/ui/Bp_tipsgl1_inner.h"
#include "scene/ui/PMLangCtr.h"
#include "scene/ui/PPnlCtr.h"
#include "scene/ui/PUICtr.h"

namespace PModule {

namespace {

// CloseAllExcept keeps kPanel open on every path, because the flow and its bar live on it. kTopBtn
// survives a restart but is closed on game entry.
constexpr const char* kPanel = "LoginLayerInner";
constexpr const char* kTopBtn = "LoginLayer_TopBtn";
constexpr const char* kPolicy = "Bp_policy_inner";
constexpr const char* kCfgName = "MResCfg.txt";
// The timer series start-up begins for the login steps.
constexpr const char* kLoginTimeSeries = "LoginTime";

// Set to "0" at each start and to "1" once the server names the player a special user.
constexpr const char* kWhitelist = "login_didwhitelist";
// Empty or absent means the cached content may be entered offline. It holds "no" from the moment a
// catalog update changes something until EnterGame deletes it, also across a restart of the app.
constexpr const char* kCanOffline = "canOffline";
// Holds the CRC key the bundle cache was last cleared for.
constexpr const char* kCacheCleanFlag = "CacheCleanFlag";
// Becomes "1" only when a measure finds zero bytes to load, not when a download ends, so the run
// after a download measures once more. Changed catalogs or a failed version check delete it.
constexpr const char* kBasicDone = "BasicAssetDownFinish";
constexpr const char* kSkipDone = "SkipableAssetDownFinish";
constexpr const char* kSkipDownloaded = "skipable_labels_downloaded";

// The schemes a store address from the server may use, unless the settings name others.
const std::vector<std::string> kStoreSchemes = {"http", "https", "market", "itms-apps", "itms-appss"};

constexpr const char* kStopText =
    "To ensure the best playing experience for you,the game is currently down for some maintence.We'll be "
    "up and running again soon!Thank you for your patience and understanding!";

std::shared_ptr<PlayerPrefsCtr> Prefs() {
    return PSltCtr::Slt<PlayerPrefsCtr>(true);
}
// A missing key, an empty value and a missing preference service all read as the empty string.
std::string Pref(const std::string& key) {
    auto p = Prefs();
    return p ? p->GetData(key).value_or("") : std::string();
}
void SetPref(const std::string& key, std::string value) {
    if (auto p = Prefs()) p->SetData(key, std::move(value));
}
void DeletePref(const std::string& key) {
    if (auto p = Prefs()) p->DeleteKey(key);
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which bytes above 127 are where char is signed;
    // hence the cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A JSON array of strings, or nothing: numbers are not names.
std::optional<std::vector<std::string>> StringList(const std::string& text) {
    nlohmann::json j;
    std::string error;
    if (!engine::ParseJsonBounded(text, j, error) || !j.is_array()) {
        PDebug::LogWarning("LoginLayerInner labels are no JSON array:" + base::Abbreviate(text));
        return std::nullopt;
    }
    std::vector<std::string> out;
    for (const auto& e : j) {
        // One wrong entry rejects the whole list: ["a", 1] gives nothing rather than a list
        // holding only "a".
        if (!e.is_string()) {
            PDebug::LogWarning("LoginLayerInner labels hold a value that is no text:" +
                               base::Abbreviate(text));
            return std::nullopt;
        }
        out.push_back(e.get<std::string>());
    }
    return out;
}

// Compares text and does not parse. "[ ]" with a space passes this test and becomes an empty
// vector in StringList, which UpdatePathOnServer refuses too.
bool EmptyList(const std::string& text) {
    return text.empty() || text == "[]";
}

std::string Platform() {
    auto native = PSltCtr::Slt<NativeCommonFunc>(true);
    return native ? native->getPlatform() : std::string();
}

std::string QualityKey() {
    auto res = PSltCtr::Slt<PResCtr>(true);
    return res ? res->QualityKey() : std::string();
}

std::shared_ptr<PnlData> InnerRecord(const std::string& name) {
    auto res = PSltCtr::Slt<PResCtr>(true);
    return res ? std::dynamic_pointer_cast<PnlData>(res->GetPnlDataInner(name)) : nullptr;
}

void CloseAllExcept(std::vector<std::string> names) {
    if (auto pnl = PSltCtr::Slt<PPnlCtr>(false)) pnl->PanelOffAllExcept(names);
}

}  // namespace

// ---- public operations ----

std::vector<std::string> Script_LoginLayerInner::ListToLow(const std::vector<std::string>& listIn) {
    std::vector<std::string> out;
    out.reserve(listIn.size());
    for (const auto& s : listIn) out.push_back(Lower(s));
    return out;
}

// Only the presence of these keys is checked, so their values may be empty. DownloadUrl and
// UserInfo are optional and therefore not listed; SysStopNotice is required only while the server
// is stopped.
const std::vector<std::string>& Script_LoginLayerInner::RequiredKeys() {
    static const std::vector<std::string> keys = {"SysMinCLIVersion",
                                                  "SysStoreURL",
                                                  "IsSpecialUser",
                                                  "SysStopServer",
                                                  "LoginUrl",
                                                  "SysControlModules",
                                                  "SysResAddrActive",
                                                  "SysBasicUpdateLabel",
                                                  "SysSkipableUpdateLabel",
                                                  "SysResVer"};
    return keys;
}

// The test looks at the key in lower case, not at the value. A key "LoginToken" with 32 characters
// logs "(32 characters, not shown)".
std::string Script_LoginLayerInner::LoggedValue(const std::string& key, const std::string& value) {
    const std::string lower = Lower(key);
    const bool secret = lower.find("token") != std::string::npos || lower.find("key") != std::string::npos ||
                        lower.find("secret") != std::string::npos;
    if (key == "UserInfo" || secret) return "(" + std::to_string(value.size()) + " characters, not shown)";
    return value;
}

void Script_LoginLayerInner::ShowTip(const std::string& title, const std::string& content,
                                     const std::string& button, NumberCb callback, bool showCloseBtn) {
    if (auto* s = Special()) s->ShowTip(title, content, button, std::move(callback), showCloseBtn);
}

// Passes realPercent as false, so the fraction is scaled above the fake progress and cannot pull
// the bar back. The prefix overload below writes the bar directly.
void Script_LoginLayerInner::ProgressUpdate(float percent, std::int64_t donwload, std::int64_t total) {
    if (auto* s = Special()) s->ProgressUpdate(percent, donwload, total, false);
}

void Script_LoginLayerInner::ProgressUpdate(float percent, const std::string& prefix) {
    if (auto* s = Special()) s->ProgressUpdate(percent, prefix);
}

void Script_LoginLayerInner::ShowTipError(int errCode, bool isForceTip, std::optional<std::string> errMsg,
                                          VoidCb cb) {
    // The message goes only to the log; the tip itself shows the code in a translated text. Code 5
    // without a message logs "OOPS5".
    const std::string msg = errMsg && !errMsg->empty() ? *errMsg : "OOPS" + std::to_string(errCode);
    PDebug::LogWarning(msg);
    // The last run entered the game after its last catalog update: the cached content is whole.
    if (!isForceTip && canOfflineValue.empty()) {
        // On this path cb is not called and no tip appears.
        EnterOffline();
        return;
    }
    auto lang = PSltCtr::Slt<PMLangCtr>(true);
    const std::string content =
        lang ? lang->GetText(Script_Login_Special::kTextList, "Content_4_2", 3, {std::to_string(errCode)})
             : std::string();
    auto self = Self();
    ShowTip(
        Script_Login_Special::Text("Content_4_1"), content, Script_Login_Special::Text("Content_4_3"),
        [self, cb](int) {
            // A given callback takes the place of the restart. Otherwise other panels are closed
            // first, so that the new pass does not run underneath boxes of the old one.
            if (cb) return cb();
            Script_LoginLayerInner* me = self.Get();
            if (!me) return;
            CloseAllExcept({kPanel, kTopBtn});
            me->GetServerSettings();
        },
        false);
}

// ---- step 1: the start ----

void Script_LoginLayerInner::Start() {
    Track(0);
    // Reset on each start, so the mark of an earlier run does not outlast the server's current
    // answer.
    SetPref(kWhitelist, "0");
    canOfflineValue = Pref(kCanOffline);
    // Finds the bar and the labels that the later steps write to, so it comes before anything that
    // shows progress.
    if (auto* s = Special()) s->Init();
    const std::string agree = Pref(MPlayerPrefs::AgreePolicy);
    if (agree == "1") {
        std::int64_t age = 0;
        // An unreadable age counts as 0, which SdkInit reports as a child.
        if (!base::TryParseInt64(Pref(MPlayerPrefs::AgeRange), age)) age = 0;
        StartSdk(1, static_cast<int>(age));
    } else {
        auto self = Self();
        // The flow pauses here until the box calls back; meanwhile the rest of Start still opens
        // the top buttons.
        OpenPanel(kPolicy, [self](engine::Node* node) {
            auto box = node ? node->GetComponent<Bp_policy_inner>() : nullptr;
            if (!box) return;
            box->SetEndCallback([self](int a, int age) {
                if (auto* me = self.Get()) me->OnPolicyAnswer(a, age);
            });
        });
    }
    if (auto* s = Special()) s->InitButtons();
    OpenPanel(kTopBtn);
}

void Script_LoginLayerInner::OnPolicyAnswer(int agree, int ageRange) {
    // Stored before the services start. The next start skips the box only when the stored answer
    // is "1".
    SetPref(MPlayerPrefs::AgreePolicy, std::to_string(agree));
    SetPref(MPlayerPrefs::AgeRange, std::to_string(ageRange));
    StartSdk(agree, ageRange);
}

// ---- steps 2 and 3: native services and the asset system ----

void Script_LoginLayerInner::StartSdk(int agree, int ageRange) {
    PDebug::Log("SdkInit agree:" + std::to_string(agree) + "  ageRange:" + std::to_string(ageRange));
    if (auto* s = Special()) s->SdkInit(agree, ageRange);
    Track(1);
    InitAddressable();
}

// Also the retry entry for error 1, so a second attempt does not start the native services again.
void Script_LoginLayerInner::InitAddressable() {
    auto help = PSltCtr::Slt<AddressableHelp>(true);
    auto self = Self();
    auto done = [self](bool ok) {
        if (auto* me = self.Get()) me->OnAddressableInit(ok);
    };
    if (!help) return done(false);
    help->StartAddressableInit(done);
}

void Script_LoginLayerInner::OnAddressableInit(bool ok) {
    if (!ok) {
        auto self = Self();
        // Forced, because the offline entry needs the asset system as well. The callback repeats
        // only this step rather than going on to the server settings.
        ShowTipError(1, true, "OOPS1,LoginLayerInner AddressableInit fail", [self] {
            if (auto* me = self.Get()) me->InitAddressable();
        });
        return;
    }
    Track(2);
    // Moves the bar while the settings are awaited. It ends by itself at its cap or at the first
    // real progress, and the paths that stop the flow end it explicitly.
    if (auto* s = Special()) s->FakeProgress(false);
    GetServerSettings();
    if (auto screen = PSltCtr::Slt<PScreenCtr>(true)) screen->KeepAwake(true);
}

// ---- steps 4 and 5: the server settings ----

void Script_LoginLayerInner::GetServerSettings() {
    // Allows StartEnterGame to run again. Without this a restart after a failed Lua start would
    // reach the game entry and be refused there.
    entering_ = false;
    PDebug::Log("GetServerSettings Platform:" + Platform());
    const std::vector<std::string> urls = MURL::URL_ResServerSetting();
    // The settings address is the fourth of the list. With fewer entries, or an empty one, the
    // flow goes offline directly without consulting canOfflineValue.
    const std::string url = urls.size() > 3 ? urls[3] : std::string();
    if (url.empty()) {
        EnterOffline();
        return;
    }
    if (auto res = PSltCtr::Slt<PResCtr>(true)) res->ResetData(false);
    auto help = PSltCtr::Slt<AddressableHelp>(true);
    auto self = Self();
    auto answer = [self](std::optional<Settings> s) {
        if (auto* me = self.Get()) me->OnServerSettings(std::move(s));
    };
    // A missing service is handled like a missing answer and ends in error 2.
    if (!help) return answer(std::nullopt);
    help->GetServerSettings(url, answer);
}

void Script_LoginLayerInner::OnServerSettings(std::optional<Settings> settings) {
    bool usable = false;
    if (settings) {
        serverSettings = std::move(settings);
        auto it = serverSettings->find("SysMinCLIVersion");
        // An answer with an empty minimum version counts as unusable, even if every key is there.
        usable = it != serverSettings->end() && !it->second.empty();
        // An answer that names a minimum version carries every key the flow reads, or it is none.
        for (const auto& key : RequiredKeys())
            if (usable && !serverSettings->contains(key)) {
                PDebug::LogWarning("GetServerSettings answer lacks " + key);
                usable = false;
            }
        // The notice may be empty, since DealServerSettings has a default text, but the key has to
        // exist when the server says it is stopped.
        if (usable && Setting("SysStopServer") == "1" && !serverSettings->contains("SysStopNotice")) {
            PDebug::LogWarning("GetServerSettings answer lacks SysStopNotice");
            usable = false;
        }
    }
    if (usable) {
        Track(3);
        DealServerSettings(0);
        return;
    }
    if (auto* s = Special()) s->FakeProgress(true);
    // Drops a rejected answer, so that Setting reads empty values instead of parts of it. The tip
    // is not forced: cached content may still be entered.
    serverSettings.reset();
    ShowTipError(2, false, "OOPS2,GetServerSettings backmessage is null", nullptr);
}

// Step 0 begins with the client version check; any other step skips it. The special-user mark, the
// stop check and the content path follow in both cases.
void Script_LoginLayerInner::DealServerSettings(int step) {
    if (!serverSettings) return;
    if (step == 0) {
        const std::string& minVersion = Setting("SysMinCLIVersion");
        PDebug::Log(base::Format("DealServerSettings check client version,SysMinCLIVersion:{0}", minVersion));
        auto native = PSltCtr::Slt<NativeCommonFunc>(true);
        const std::string client = native ? native->GetClientVersion().value_or("") : std::string();
        // Only a result of -1 holds the player back. The tip then offers nothing but the store
        // page, and the flow does not go on from here.
        if (PUtil::VersionCompare(client, minVersion) == -1) {
            if (auto* s = Special()) s->FakeProgress(true);
            auto self = Self();
            const std::string store = Setting("SysStoreURL");
            ShowTip(
                "UPDATE REQURED", "Please update the game to its latest version to continue.", "OKAY",
                [self, store](int) {
                    if (auto* me = self.Get()) me->OpenStorePage(store);
                },
                false);
            return;
        }
    }
    // The special user gets full logging but is not exempt from the stop check below.
    if (Setting("IsSpecialUser") != "2") {
        PDebug::Log("DealServerSettings normal user");
    } else {
        SetPref(kWhitelist, "1");
        PDebug::SetDebugLevel(DebugLevel::Log);
        for (const auto& [key, value] : *serverSettings)
            PDebug::Log(base::Format("serSettingAll Key = {0}, Value = {1}", key, LoggedValue(key, value)));
        if (auto device = PSltCtr::Slt<PDeviceCtr>(true)) device->GetLocalServer();
    }
    const std::string& stop = Setting("SysStopServer");
    PDebug::Log(base::Format("DealServerSettings check server stop,SysStopServer:{0}", stop));
    if (stop == "1") {
        std::string text = Setting("SysStopNotice");
        // The notice carries a line break as the two characters backslash and n, which are turned
        // into a real one: "Sorry\\nBack soon" shows on two lines.
        text = text.empty() ? std::string(kStopText) : base::ReplaceAll(text, "\\n", "\n");
        if (auto* s = Special()) s->FakeProgress(true);
        ShowTip(
            "SORRY!", text, "OKAY", [](int) { PSys::Quit(); }, false);
        return;
    }
    PSys::SetSysCfgValue(SysCfgKeys::sys_getLoginUrl, Setting("LoginUrl"));
    PSys::sysCfgStr = Setting("SysControlModules");
    // Optional key, so it is looked up directly; without it the user info is left alone rather
    // than initialised from an empty text.
    if (auto it = serverSettings->find("UserInfo"); it != serverSettings->end())
        PSys::InitUserInfo(it->second);
    UpdatePathOnServer();
}

void Script_LoginLayerInner::OpenStorePage(const std::string& url) {
    const std::size_t colon = url.find(':');
    const std::string scheme = colon == std::string::npos ? std::string() : Lower(url.substr(0, colon));
    std::vector<std::string> allowed = kStoreSchemes;
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (const base::Value* v = e && e->Settings() ? e->Settings()->Find("storeUrlSchemes") : nullptr;
        v && v->IsList()) {
        // A configured list replaces the defaults and does not add to them, so an empty list
        // refuses every address.
        allowed.clear();
        for (const auto& s : *v->AsList())
            if (s.IsString()) allowed.push_back(Lower(s.AsString()));
    }
    if (scheme.empty() || std::find(allowed.begin(), allowed.end(), scheme) == allowed.end()) {
        PDebug::LogWarning("LoginLayerInner store address refused:" + url);
        return;
    }
    if (e) e->Native().Urls().Open(url);
}

// ---- steps 6 and 7: the content path and the catalogs ----

void Script_LoginLayerInner::UpdatePathOnServer() {
    const std::string& channel = Setting("SysResAddrActive");
    PDebug::Log(base::Format("DealServerSettings update PathOnServer,SysResAddrActive:{0}", channel));
    const std::string& basic = Setting("SysBasicUpdateLabel");
    std::optional<std::vector<std::string>> labels;
    if (!EmptyList(basic)) labels = StringList(basic);
    // Unreadable text, a list with a wrong entry and an empty list all end in error 3, so the
    // steps after this one can count on at least one basic label.
    if (!labels || labels->empty()) {
        ShowTipError(3, false, "OOPS3,DealServerSettings SysBasicUpdateLabel empty", nullptr);
        return;
    }
    basicLabels = std::move(labels);
    // The lowered names serve the size measure and the download; InitMResQuick gets the names as
    // the server wrote them.
    basicLabelsLower = ListToLow(*basicLabels);
    auto help = PSltCtr::Slt<AddressableHelp>(true);
    auto head = serverSettings->find("DownloadUrl");
    if (!help ||
        !help->SetPathOnServer(channel, head != serverSettings->end() ? head->second : std::string())) {
        // Content from a host the deployment does not trust goes the way of a failed update.
        ShowTipError(4, false, "OOPS4,LoginLayerInner CatalogUpdate fail", nullptr);
        return;
    }
    Track(4);
    UpdateCatalog();
}

void Script_LoginLayerInner::UpdateCatalog() {
    auto help = PSltCtr::Slt<AddressableHelp>(true);
    auto self = Self();
    auto done = [self](int r) {
        if (auto* me = self.Get()) me->OnCatalogUpdate(r);
    };
    if (!help) return done(-1);
    help->StartCatalogUpdate(done);
}

// -1 is a failure and 1 means that catalogs changed. Other results go on without touching the
// cache or the marks of earlier downloads.
void Script_LoginLayerInner::OnCatalogUpdate(int result) {
    if (result == -1) {
        ShowTipError(4, false, "OOPS4,LoginLayerInner CatalogUpdate fail", nullptr);
        return;
    }
    PDebug::Log("LoginLayerInner CatalogUpdate success result:" + std::to_string(result));
    auto help = PSltCtr::Slt<AddressableHelp>(true);
    if (result == 1) {
        // From here on the cached bundles may no longer fit the catalogs, so the offline way is
        // closed. The member closes it for this run, the preference for the next one in case the
        // app ends before the game is entered.
        canOfflineValue = "no";
        SetPref(kCanOffline, "no");
        auto native = PSltCtr::Slt<NativeCommonFunc>(true);
        const std::string key = native ? native->GetCRC_key().value_or("") : std::string();
        // The same key keeps the cache and frees only old bundles; a new key clears all of it and
        // is then remembered. On a first run the stored key is empty, so a device with a key takes
        // the clearing branch.
        if (key == Pref(kCacheCleanFlag)) {
            if (help) {
                help->GetBundleHash();
                help->FreeOldBuldles();
            }
        } else {
            engine::Engine* e = engine::Engine::CurrentOrNull();
            const bool cleaned = e && e->Assets().Cache().ClearCache();
            PDebug::Log("LoginLayerInner new crcKey:" + key +
                        ",cache cleanResult:" + base::BoolText(cleaned));
            SetPref(kCacheCleanFlag, key);
        }
        // These marks were set against the previous catalogs; left in place they would skip the
        // measuring of new content.
        DeletePref(kSkipDownloaded);
        DeletePref(kSkipDone);
        DeletePref(kBasicDone);
    }
    Track(5);
    const std::string& skippable = Setting("SysSkipableUpdateLabel");
    std::optional<std::string> skipText;
    if (!EmptyList(skippable)) {
        skipText = skippable;
        PDebug::Log("DealServerSettings SysBasicUpdateLabel not empty");
    }
    // Has to come before EndUpdateCheck, which asks the same controller how to treat the skippable
    // labels. An empty list is passed as no value.
    if (auto skip = PSltCtr::Slt<SkipableDownloadCtr>(true))
        skip->SkipableLabelInit(skipText, SharedAs<Script_LoginLayerInner>(), Setting("SysBasicUpdateLabel"));
    CheckBasicDownloadSize();
}

// ---- steps 8 and 9: the basic labels ----

void Script_LoginLayerInner::CheckBasicDownloadSize() {
    auto help = PSltCtr::Slt<AddressableHelp>(true);
    // Locations found under the old catalogs must not serve the measure that follows.
    if (help) help->labelLocationCache.clear();
    const std::string done = Pref(kBasicDone);
    const std::string quality = QualityKey();
    PDebug::Log("LoginLayerInner StartDownloadSizeAsync QualityKey:" + quality +
                ",BasicAssetDownFinish:" + done);
    // Content already found complete is not measured again, and the flow goes straight to the
    // version check.
    if (done == "1") {
        Track(6);
        BeginUpdateCheck();
        return;
    }
    auto self = Self();
    auto measured = [self](std::int64_t size) {
        if (auto* me = self.Get()) me->OnBasicDownloadSize(size);
    };
    // A measure that cannot be started is reported as -1 and so ends in the same error 5 as one
    // that failed.
    if (!help || !basicLabelsLower) return measured(-1);
    help->StartDownloadSizeAsync(*basicLabelsLower, quality, measured, 1, nullptr, false);
}

void Script_LoginLayerInner::OnBasicDownloadSize(std::int64_t size) {
    PDebug::Log("LoginLayerInner StartDownloadSizeAsync result:" + std::to_string(size));
    if (size == 0) {
        Track(6);
        SetPref(kBasicDone, "1");
        BeginUpdateCheck();
        return;
    }
    if (size < 0) {
        // Forced, so a failed measure always shows the tip, and its button starts again from the
        // server settings.
        ShowTipError(5, true, std::nullopt, nullptr);
        return;
    }
    Track(6);
    auto self = Self();
    if (auto* s = Special())
        s->WifiCheck(size, [self](int choice) {
            // Any answer other than 1 quits the app, because the game cannot go on without the
            // basic labels. Small downloads and Wi-Fi answer 1 without asking.
            if (choice != 1) return PSys::Quit();
            if (auto* me = self.Get()) me->DownloadBasicLabels();
        });
}

void Script_LoginLayerInner::DownloadBasicLabels() {
    auto help = PSltCtr::Slt<AddressableHelp>(true);
    auto self = Self();
    auto finished = [self](bool ok, int) {
        Script_LoginLayerInner* me = self.Get();
        if (!me) return;
        if (!ok) {
            me->ShowTipError(6, false, "OOPS6,StartDownloadDependenciesAsync DownloadDependenciesAsync fail",
                             nullptr);
            return;
        }
        PDebug::Log("LoginLayerInner DownloadDependenciesAsync success");
        // With both marks gone, EndUpdateCheck decides about the skippable labels afresh.
        DeletePref(kSkipDownloaded);
        DeletePref(kSkipDone);
        me->BeginUpdateCheck();
    };
    if (!help || !basicLabelsLower) return finished(false, 0);
    help->StartDownloadDependenciesAsync(
        *basicLabelsLower, QualityKey(), finished, nullptr,
        [self](float percent, std::int64_t downloaded, std::int64_t total, int) {
            if (auto* me = self.Get()) me->ProgressUpdate(percent, downloaded, total);
        },
        -1);
}

// ---- steps 10 to 12: the resource version and the skippable labels ----

void Script_LoginLayerInner::BeginUpdateCheck() {
    Track(7);
    // A fraction of 1 with zero bytes is the finished case, which fills the bar. The total of 1
    // only keeps the call out of the branch for an unknown total.
    ProgressUpdate(1, 0, 1);
    // Cleared before the load, so that a failed read shows up as error 7 and is not hidden by the
    // result of an earlier pass.
    mRes.reset();
    auto routines = PSltCtr::Slt<PCoroutineCtr>(true);
    auto self = Self();
    auto ended = [self](std::uint32_t) {
        if (auto* me = self.Get()) me->EndUpdateCheck();
    };
    // When no routine could be started its end callback cannot be counted on, so the check runs
    // directly; mRes is null then and error 7 follows.
    if (!routines || routines->StartCRT(LoadMResCfg(), 0, ended) == 0) EndUpdateCheck();
}

engine::Routine Script_LoginLayerInner::LoadMResCfg() {
    auto res = PSltCtr::Slt<PResCtr>(true);
    if (!res) co_return;
    // The holder is shared with the callback, which can therefore still write to it even if it
    // outlives this routine.
    auto asset = std::make_shared<std::shared_ptr<engine::TextAsset>>();
    PResCtr::Cb<engine::TextAsset> got = [asset](std::shared_ptr<engine::TextAsset> t) {
        *asset = std::move(t);
    };
    engine::Routine load = res->LoadAssetAsync_CRT<engine::TextAsset>(kCfgName, got);
    co_await load;
    std::shared_ptr<MResCfg> cfg;
    if (*asset) {
        nlohmann::json j;
        std::string error;
        try {
            // A parse failure and a wrong shape are thrown into the same catch that takes errors
            // of the conversion and of MResCfg. Each of them leaves cfg null.
            if (!engine::ParseJsonBounded((*asset)->Text(), j, error) || !j.is_object())
                throw std::runtime_error(error.empty() ? "not a JSON object" : error);
            cfg = std::make_shared<MResCfg>(engine::JsonToValue(j).AsDict());
        } catch (const std::exception& e) {
            PDebug::LogWarning(std::string("LoginLayerInner MResCfg.txt unreadable:") + e.what());
            cfg.reset();
        }
    }
    mRes = cfg;
    if (mRes)
        if (auto* s = Special()) s->InitResVer(mRes->resVersion);
    // Comes after the text has been parsed, and also runs when the file was missing or unreadable.
    res->RmvCacheAASBdlsNoLabel(kCfgName);
}

void Script_LoginLayerInner::EndUpdateCheck() {
    if (!mRes) {
        DeletePref(kBasicDone);
        ShowTipError(7, false, "OOPS7,EndUpdateCheck mRes == null", nullptr);
        return;
    }
    const std::string& version = mRes->resVersion;
    PDebug::Log("EndUpdateCheck mRes resVersion:" + version);
    const std::string& wanted = Setting("SysResVer");
    // The loaded version has to match the server's exactly. If the server wants "1.0.12" and the
    // file says "1.0.11", error 8 follows, and the deleted mark makes the next pass measure the
    // basic labels again. An empty wanted version fails even against an empty loaded one.
    if (wanted.empty() || wanted != version) {
        DeletePref(kBasicDone);
        ShowTipError(8, false, "OOPS8,EndUpdateCheck SysResVer:" + wanted + ",mRes.resVersion:" + version,
                     nullptr);
        return;
    }
    Track(8);
    if (auto help = PSltCtr::Slt<AddressableHelp>(true)) help->SetResVersion(version);
    const std::string done = Pref(kSkipDone);
    PDebug::Log("EndUpdateCheck SkipableAssetDownFinish:" + done);
    auto skip = PSltCtr::Slt<SkipableDownloadCtr>(true);
    // Three ways on: labels already complete, labels left to load in the background, or labels to
    // be measured before the player decides. The first two enter the game at once.
    if (done == "1") {
        Track(9);
        if (skip) skip->DownloadFinish();
        StartEnterGame();
    } else if (!skip || skip->getsDownSkipMethod()) {
        // No callback: a failed measure retries, and labels found complete are registered. The
        // skippable step is decided here, so its track is posted as on the other paths.
        Track(9);
        if (skip) skip->StartDownloadSizeAsync();
        StartEnterGame();
    } else {
        CheckSkipableAsset();
    }
}

void Script_LoginLayerInner::CheckSkipableAsset() {
    auto skip = PSltCtr::Slt<SkipableDownloadCtr>(true);
    if (!skip) return StartEnterGame();
    const std::string waitText = Script_Login_Special::Text("Content_3_6");
    auto self = Self();
    // Registered before the measure starts, so no status can be missed. Finish fills the bar and
    // enters the game; any other status shows the measured share, for example 0.25 for 30 of 120
    // MB.
    skip->SetSkipdownStatusCallback([self](int status, std::int64_t downloaded, std::int64_t total) {
        Script_LoginLayerInner* me = self.Get();
        Script_Login_Special* s = me ? me->Special() : nullptr;
        if (!s) return;
        if (status == static_cast<int>(SkipableDownloadStatus::Finish)) {
            PDebug::Log("CheckSkipableAsset status:" + std::to_string(status));
            s->ProgressUpdate(1, total, total, true);
            me->StartEnterGame();
            return;
        }
        const float share = total == 0 ? 0.0f : static_cast<float>(downloaded) / static_cast<float>(total);
        s->ProgressUpdate(share, downloaded, total, true);
    });
    if (auto* s = Special()) s->ShowText("");
    // While measuring, the bar takes the raw fraction behind a waiting text and oneWayPercent
    // stays as it was.
    skip->StartDownloadSizeAsync(
        [self](std::int64_t size) {
            if (auto* me = self.Get()) me->OnSkipableDownloadSize(size);
        },
        1,
        [self, waitText](float percent) {
            if (auto* me = self.Get()) me->ProgressUpdate(percent, waitText);
        });
}

void Script_LoginLayerInner::OnSkipableDownloadSize(std::int64_t size) {
    if (size < 0) return ShowTipError(9, false, std::nullopt, nullptr);
    Track(9);
    if (size == 0) return StartEnterGame();
    // Units are decimal, with the switch at 10000 bytes: 9500 shows "9.5KB", 10000 shows "0.01MB"
    // and 2345678 shows "2.35MB".
    const std::string sizeText = size < 10000 ? Script_Login_Special::TwoDecimals(size / 1000.0) + "KB"
                                              : Script_Login_Special::TwoDecimals(size / 1000000.0) + "MB";
    // The basic step left the position at full; the skippable download counts from zero again.
    if (auto* s = Special()) s->OneWayPercentReset(0);
    // A player who already chose to wait is not asked twice. The status callback still enters the
    // game when the download finishes.
    if (keepWaiting) return;
    auto lang = PSltCtr::Slt<PMLangCtr>(true);
    auto data = std::make_shared<BpTipInnerData>();
    data->title = Script_Login_Special::Text("Title_1");
    data->content =
        lang ? lang->GetTextInner(Script_Login_Special::kTextList, "Content_11_1", {sizeText}) : "";
    data->btn1Str = Script_Login_Special::Text("Content_11_2");
    data->btn2Str = Script_Login_Special::Text("Content_11_3");
    data->showCloseBtn = false;
    data->spacing = 1.3f;
    data->contentSize = 36;
    auto self = Self();
    data->cb = [self](int button) {
        Script_LoginLayerInner* m = self.Get();
        if (!m) return;
        // Button 2 enters now, with the labels incomplete. Button 1 keeps waiting and shows a
        // button to leave the wait later.
        if (button == 2) {
            PDebug::Log("CheckSkipableAsset 进入游戏");
            m->StartEnterGame();
        } else if (button == 1) {
            PDebug::Log("CheckSkipableAsset 继续等待");
            m->keepWaiting = true;
            m->ShowDynaloadButton();
        }
    };
    PUICtr::Tipbox(data, 2);
}

void Script_LoginLayerInner::ShowDynaloadButton() {
    auto self = Self();
    engine::Node* button =
        PUICtr::BindBtnByName(GetNode(), "Button_Dynaload", [self](engine::Ref<engine::Node> n) {
            // Hidden before the entry starts, so it cannot be pressed again during it.
            if (engine::Node* b = n.Get()) b->SetActive(false);
            if (auto* me = self.Get()) me->StartEnterGame();
        });
    if (!button) return;
    button->SetActive(true);
    PUICtr::ChangeTextTmp(button, "Text_Dynaload", Script_Login_Special::Text("Content_11_4"));
}

// ---- step 13: the game entry ----

void Script_LoginLayerInner::StartEnterGame() {
    // The tip box, the skip button and the finished download may all ask: the game is entered once.
    if (entering_) return;
    // Set before the routine starts, so a second request during its wait is refused.
    // GetServerSettings clears it again.
    entering_ = true;
    StartRoutine(EnterGame());
}

engine::Routine Script_LoginLayerInner::EnterGame() {
    // Getting here opens the offline way again, for this run through the member and for the next
    // one through the deleted preference.
    DeletePref(kCanOffline);
    canOfflineValue.clear();
    Track(10);
    PDebug::Log("LoginLayerInner ClosePanel");
    auto skip = PSltCtr::Slt<SkipableDownloadCtr>(true);
    if (skip) {
        skip->LeaveUpdate = true;
        // From here a late status may neither move the bar nor ask for the entry again.
        skip->ClearSkipdownStatusCallback();
    }
    CloseAllExcept({kPanel});
    if (auto* s = Special()) {
        s->FakeProgress(true);
        s->ProgressUpdate(1, 0, 1, false);
    }
    co_await engine::WaitForSeconds(0.2);

    if (auto* s = Special()) s->ShowText("");
    const std::string readText = Script_Login_Special::Text("Content_3_5");
    const std::string readySkipText = Script_Login_Special::Text("Content_3_7");
    // The skippable download rests while the resource tables are read; OnMResReady resumes it.
    if (skip) skip->DownloadPause(true);
    auto res = PSltCtr::Slt<PResCtr>(true);
    auto self = Self();
    auto finished = [self, readySkipText](bool ok) {
        Script_LoginLayerInner* me = self.Get();
        if (!me) return;
        // The result is only logged. A failed read goes on to the same next step as a good one.
        PDebug::Log(std::string("LoginLayerInner InitMRes finish:") + base::BoolText(ok));
        me->Track(11);
        auto skip = PSltCtr::Slt<SkipableDownloadCtr>(true);
        if (!skip) return me->OnMResReady();
        skip->SetMresReady(
            [self] {
                if (auto* m = self.Get()) m->OnMResReady();
            },
            [self, readySkipText](float percent) {
                if (auto* m = self.Get()) m->ProgressUpdate(percent, readySkipText);
            });
    };
    if (!res) {
        finished(false);
        co_return;
    }
    // On an offline entry before any settings were accepted, basicLabels holds no value and is
    // passed on like that.
    res->InitMResQuick(basicLabels, finished, [self, readText](float percent) {
        if (auto* me = self.Get()) me->ProgressUpdate(percent, readText);
    });
}

void Script_LoginLayerInner::OnMResReady() {
    Track(12);
    if (auto skip = PSltCtr::Slt<SkipableDownloadCtr>(true)) skip->DownloadPause(false);
    PDebug::Log("LoginLayerInner SetMresReady finish");
    auto res = PSltCtr::Slt<PResCtr>(true);
    if (auto* s = Special()) s->InitResVer(res ? res->resVersion : std::string());
    auto lua = PSltCtr::Slt<PLuaCtr>(true);
    if (!lua || !lua->InitPLuaCtr()) {
        // A game that does not start must say so, not leave the player on a full bar.
        PDebug::LogError("LoginLayerInner InitPLuaCtr fail");
        // Forced, because EnterGame has just cleared canOfflineValue: an unforced error would go
        // offline and come straight back here with the same content. The button starts over from
        // the server settings.
        ShowTipError(kLuaStartFailed, true, "OOPS12,LoginLayerInner InitPLuaCtr fail", nullptr);
    }
    if (auto screen = PSltCtr::Slt<PScreenCtr>(true)) screen->InitInputSystem();
}

void Script_LoginLayerInner::EnterOffline() {
    engine::Node* node = GetNode();
    auto update = node ? node->GetComponent<PNodeUpdateBdl>() : nullptr;
    if (!update) return;
    auto self = Self();
    // The elapsed seconds serve directly as the bar's fraction, so half a second shows 50%. The
    // game is entered once offlineProgressTime has passed.
    auto counter = std::make_shared<float>(0.0f);
    update->ScheduleUpdate(
        [self, counter](float dt, std::uint32_t) {
            Script_LoginLayerInner* me = self.Get();
            if (!me) return;
            *counter += dt;
            me->ProgressUpdate(*counter, "");
            if (*counter < me->offlineProgressTime) return;
            if (auto u = me->GetNode()->GetComponent<PNodeUpdateBdl>()) u->UnscheduleUpdate(0, 1, true);
            me->StartEnterGame();
        },
        1);
}

// ---- helpers ----

engine::Ref<Script_LoginLayerInner> Script_LoginLayerInner::Self() {
    return engine::Ref<Script_LoginLayerInner>(SharedAs<Script_LoginLayerInner>());
}

Script_Login_Special* Script_LoginLayerInner::Special() const {
    return login_Special.Get();
}

// A missing key reads like an empty value. The reference points into serverSettings and ends with
// them, so a callback that runs later needs a copy, as the store address in DealServerSettings
// has.
const std::string& Script_LoginLayerInner::Setting(const std::string& key) const {
    static const std::string none;
    if (!serverSettings) return none;
    auto it = serverSettings->find(key);
    return it == serverSettings->end() ? none : it->second;
}

// A restart stops the routine that waits for the answer in flight: the queue of the flow before
// it stays busy and posts nothing more.
struct Script_LoginLayerInner::TrackQueue {
    std::deque<base::DictPtr> pending;
    bool busy = false;

    // Posts one entry at a time in order of arrival. The callback holds the queue itself, so
    // entries still waiting go out even if the component is gone by then.
    static void Pump(const std::shared_ptr<TrackQueue>& q) {
        if (q->busy || q->pending.empty()) return;
        auto analy = PSltCtr::Slt<AnalyCtr>(true);
        if (!analy) {
            q->pending.clear();
            return;
        }
        // Set before the call: an answer that came back at once would clear the flag, and setting
        // it afterwards would block the queue for good.
        q->busy = true;
        base::DictPtr next = q->pending.front();
        q->pending.pop_front();
        analy->Log2Server("login_time", next, [q](int, const base::Value&) {
            // The answer is not looked at, so a failed post does not hold up the ones behind it.
            q->busy = false;
            Pump(q);
        });
    }
};

void Script_LoginLayerInner::Track(int trackId) {
    // The step's time is taken now; only the post waits for the one before it.
    auto time = PSltCtr::Slt<PTimeCtr>(true);
    const std::int64_t duration =
        time ? time->DebugTimeSeries(kLoginTimeSeries, std::to_string(trackId), false, false) : 0;
    const std::int64_t start = time ? time->GetDebugTimeBeginTime(kLoginTimeSeries) : 0;
    if (!tracks_) tracks_ = std::make_shared<TrackQueue>();
    tracks_->pending.push_back(base::MakeDict({{"TrackID", std::to_string(trackId)},
                                               {"Duration", std::to_string(duration)},
                                               {"StartTime", std::to_string(start)}}));
    TrackQueue::Pump(tracks_);
}

void Script_LoginLayerInner::OpenPanel(const std::string& name, std::function<void(engine::Node*)> then) {
    auto pnl = PSltCtr::Slt<PPnlCtr>(true);
    auto record = InnerRecord(name);
    if (!pnl || !record) return;
    auto node = pnl->PanelOn(record);
    // The function gets null if the panel did not open, and is not called at all if the panel
    // service or the record is missing.
    if (then) then(node.get());
}

}  // namespace PModule
