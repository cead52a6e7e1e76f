/*
 * Builds analytics events and posts them, and keeps a login count per client version. InitAnalyCfg
 * prepares a base record held in a static; Log2Server copies it, refreshes the fields that change,
 * lays the caller's data on top and posts the form to AnalyUrl. Log2Server_LoginTime is a
 * ready-made event on that path. UpdateLoginNum stands apart: it only reads and writes the
 * preferences and loginNum, and GetLoginNum gives 0 until it has run.
 */
#include "native/AnalyCtr.h"

#include <climits>
#include <optional>
#include <stdexcept>

#include "base/Bind.h"
#include "base/Text.h"
#include "core/MPlayerPrefs.h"
#include "core/PDataParse.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "core/PSys.h"
#include "core/PTimeCtr.h"
#include "core/PlayerPrefsCtr.h"
#include "engine/object/Engine.h"
#include "native/NativeCommonFunc.h"
#include "net/http/MURL.h"
#include "net/http/PHttpCtr.h"
#include "res/manager/PResCtr.h"

namespace PModule {

namespace {

constexpr const char* kLoginTime = "LoginTime";
constexpr int kPostTimeout = 5;

// The resource version the catalog configuration gave, "0" while there is none.
std::string ResVersion() {
    auto res = PSltCtr::Slt<PResCtr>(false);
    return res && !res->resVersion.empty() ? res->resVersion : std::string("0");
}

// A stored field as text: a string, or a number's or a boolean's text.
std::optional<std::string> ScalarText(const base::Value* v) {
    if (!v) return std::nullopt;
    if (v->IsString()) return v->AsString();
    // Accepting numbers as well means a stored count reads the same as 4 or as "4".
    if (v->IsNumber() || v->IsBool()) return base::ToText(*v);
    return std::nullopt;
}

std::string ClientVersion() {
    auto common = PSltCtr::Slt<NativeCommonFunc>(true);
    return common ? common->GetClientVersion().value_or("") : std::string();
}

}  // namespace

const std::string& AnalyCtr::AnalyUrl() {
    static std::string url;
    static std::uint64_t run = 0;
    const std::uint64_t current = engine::Engine::Current().Native().Serial();
    // Until the server list names the analytics server, each call looks again: start-up posts
    // its first record before the settings may have arrived.
    if (run != current || url.rfind(MURL::Opt_Analy, 0) == 0) {
        // The analytics server is the fourth entry. With three or fewer the prefix is empty, the
        // address begins with Opt_Analy itself, and the condition above sends the next call here
        // again. A changed engine serial also forces a rebuild, so an address from an earlier run
        // is not kept.
        const auto servers = MURL::URL_ResServerSetting();
        url = (servers.size() > 3 ? servers[3] : std::string()) + MURL::Opt_Analy;
        run = current;
    }
    return url;
}

void AnalyCtr::OnInitSlt() {
    PSlt::OnInitSlt();
    InitAnalyCfg();
}

void AnalyCtr::InitAnalyCfg() {
    auto common = PSltCtr::Slt<NativeCommonFunc>(true);
    std::string did, device, version;
    if (common) {
        device = common->GetDeviceModel();
        // Without the native class the record still stands, with what is known.
        try {
            // The order matters on failure: if GetDID throws, the version stays empty too, while a
            // throw from ClientVersion keeps the device id already read.
            did = common->GetDID();
            version = ClientVersion();
        } catch (const engine::NativeError& e) {
            PDebug::LogError(std::string("AnalyCtr.InitAnalyCfg error:") + e.what());
        }
    }
    auto cfg = base::MakeDict();
    cfg->Append("Event", "");
    cfg->Append("Platform", "1");
    cfg->Append("DeviceID", did);
    cfg->Append("Device", device);
    cfg->Append("ResVersion", "0");
    cfg->Append("Version", version);
    cfg->Append("CurrentLevel", "0");
    cfg->Append("Net", "0");
    // The shared record is replaced only once the new one is complete.
    analyCfg = std::move(cfg);
}

void AnalyCtr::Log2Server(const std::string& evt, const base::DictPtr& data, Callback cb) {
    if (!data) throw std::invalid_argument("AnalyCtr.Log2Server: data is null");
    if (!analyCfg) InitAnalyCfg();
    // Works on a copy, so one event's fields do not show up in the next.
    auto form = std::make_shared<base::Dict>(*analyCfg);
    form->Set("Event", evt);
    form->Set("ResVersion", ResVersion());
    form->Set("Net", std::to_string(PSys::GetWebStats()));
    // Runs last, so the caller's fields win: data with "Net" set to 7 posts "7", whatever PSys
    // reported.
    for (const auto& [key, value] : *data) form->Set(key, base::ToText(value));
    auto http = PSltCtr::Slt<PHttpCtr>(true);
    if (!http) {
        // Here the callback runs before Log2Server returns, so callers must be ready for an
        // immediate answer.
        if (cb) cb(0, base::Value());
        return;
    }
    PHttpCtr::StringCb done;
    if (cb) done = [cb = std::move(cb)](int status, const base::Value& body) { cb(status, body); };
    http->Post(AnalyUrl(), std::move(form), std::move(done), nullptr, kPostTimeout, 0);
}

void AnalyCtr::Log2Server_LoginTime(int trackId) {
    auto time = PSltCtr::Slt<PTimeCtr>(true);
    const std::int64_t duration =
        time ? time->DebugTimeSeries(kLoginTime, std::to_string(trackId), false, false) : 0;
    // Without the time controller both numbers go out as "0" and the event is still posted.
    const std::int64_t start = time ? time->GetDebugTimeBeginTime(kLoginTime) : 0;
    Log2Server("login_time",
               base::MakeDict({{"TrackID", std::to_string(trackId)},
                               {"Duration", std::to_string(duration)},
                               {"StartTime", std::to_string(start)}}),
               nullptr);
}

void AnalyCtr::UpdateLoginNum() {
    auto prefs = PSltCtr::Slt<PlayerPrefsCtr>(true);
    const std::string version = ClientVersion();
    const std::string stored =
        prefs ? prefs->GetData(MPlayerPrefs::analy_login_num).value_or("") : std::string();
    base::DictPtr record;
    std::int32_t n = 0;
    if (!stored.empty()) {
        base::Value v = PDataParse::JSONParse(stored);
        // d refers into v, which ends with this block; assigning it to record below copies the
        // shared pointer and keeps the dictionary alive.
        const base::DictPtr& d = v.AsDict();
        const auto ver = d ? ScalarText(d->Find("ver")) : std::nullopt;
        const auto num = d ? ScalarText(d->Find("num")) : std::nullopt;
        // A count at the top of the range starts again rather than wrapping.
        if (ver && *ver == version && num && base::TryParseInt32(*num, n) && n < INT32_MAX) record = d;
    }
    if (record) {
        // With version "1.2", a stored ver "1.2" and num "4" give 5. Another version, an
        // unreadable num or 2147483647 leaves record null, and the count starts at 1. Reusing the
        // stored dictionary keeps its other fields.
        loginNum = n + 1;
        record->Set("num", std::to_string(loginNum));
    } else {
        loginNum = 1;
        record = base::MakeDict({{"ver", version}, {"num", "1"}});
    }
    // Without the preferences the count still stands in loginNum, at 1, but is not stored.
    if (prefs) prefs->SetData(MPlayerPrefs::analy_login_num, PDataParse::JSONStringify(base::Value(record)));
}

void RegisterAnalyTypes() {
    using A = AnalyCtr;
    base::ClassBuilder<A>("PModule.AnalyCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .StaticProperty("analyCfg", [] { return A::analyCfg; })
        .StaticField("loginNum", &A::loginNum)
        .StaticProperty("analyUrl", [] { return A::AnalyUrl(); })
        .Method("OnInitSlt", &A::OnInitSlt)
        .Params({})
        .Method("InitAnalyCfg", &A::InitAnalyCfg)
        .Params({})
        .Method("Log2Server", &A::Log2Server, {base::Value()})
        .Params({"evt", "data", "cb"})
        .Method("Log2Server_LoginTime", &A::Log2Server_LoginTime)
        .Params({"trackId"})
        .Method("UpdateLoginNum", &A::UpdateLoginNum)
        .Params({})
        .Method("GetLoginNum", &A::GetLoginNum)
        .Params({});
}

}  // namespace PModule
