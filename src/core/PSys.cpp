#include "core/PSys.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <random>

#include "base/Bind.h"
#include "base/Text.h"
#include "core/MConfig.h"
#include "core/MGameCfg.h"
#include "core/PDataParse.h"
#include "core/PDebug.h"
#include "core/PUtil.h"
#include "engine/device/SystemLanguage.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/web/WebRequest.h"

namespace PModule {

namespace {

PSys::HttpGet& HttpGetHook() {
    static PSys::HttpGet hook;
    return hook;
}

std::function<void()>& AbortHook() {
    static std::function<void()> hook;
    return hook;
}

engine::Engine& E() {
    return engine::Engine::Current();
}

std::string Setting(const char* name) {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!e || !e->Settings()) return {};
    const base::Value* v = e->Settings()->Find(name);
    return v && v->IsString() ? v->AsString() : std::string();
}

std::string Trim(std::string_view s) {
    const char* space = " \t\r\n";
    std::size_t a = s.find_first_not_of(space);
    if (a == std::string_view::npos) return {};
    return std::string(s.substr(a, s.find_last_not_of(space) - a + 1));
}

// The echo must be a bare address: anything else would change the second request's path.
bool IsIpAddress(const std::string& text) {
    unsigned char buf[16];
    return inet_pton(AF_INET, text.c_str(), buf) == 1 || inet_pton(AF_INET6, text.c_str(), buf) == 1;
}

std::string RandomId() {
    std::random_device rd;
    static constexpr char hex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {  // 128 bits
        std::uint32_t r = rd();
        for (int k = 0; k < 4; ++k) {
            id += hex[(r >> (8 * k + 4)) & 15];
            id += hex[(r >> (8 * k)) & 15];
        }
    }
    return id;
}

}  // namespace

// ---- stores ----

void PSys::SetSysCfgValue(const std::string& key, const std::string& value) {
    sysCfgDic[key] = value;
}

std::optional<std::string> PSys::GetSysCfgValue(const std::string& key) {
    auto it = sysCfgDic.find(key);
    if (it == sysCfgDic.end()) return std::nullopt;
    return it->second;
}

void PSys::SetSysCfgStr(const std::string& str) {
    sysCfgStr = str;
}

std::string PSys::GetSysCfgStr() {
    return sysCfgStr;
}

void PSys::InitUserInfo(const std::string& v) {
    if (v.empty()) return;
    auto parsed = PDataParse::JSONParseLit<std::map<std::string, std::string>>(v);
    if (!parsed) return;
    sysUserInfo = std::make_shared<std::map<std::string, std::string>>(std::move(*parsed));
    sysUserInfoRaw = v;
}

std::string PSys::GetUserInfo(const std::string& k) {
    if (!sysUserInfo) return {};
    auto it = sysUserInfo->find(k);
    return it == sysUserInfo->end() ? std::string() : it->second;
}

// ---- device and platform ----

engine::Vector2 PSys::GetScreenSize() {
    return {static_cast<float>(E().Screen().width), static_cast<float>(E().Screen().height)};
}

engine::Vector2 PSys::GetScreenSizeModel() {
    return {static_cast<float>(MGameCfg::ScreenSize.x), static_cast<float>(MGameCfg::ScreenSize.y)};
}

int PSys::GetOrientation() {
    const auto& s = E().Screen();
    if (E().Application().isEditor) return s.width < s.height ? 1 : 3;
    return s.orientation;
}

int PSys::SystemLanguage() {
    return E().Device().systemLanguage;
}

std::string PSys::SystemLanguageName() {
    auto name = PUtil::ConvertToString(static_cast<engine::SystemLanguage>(SystemLanguage()));
    return name ? *name : std::to_string(SystemLanguage());
}

std::string PSys::OperatingSystem() {
    return E().Device().operatingSystem;
}

std::string PSys::GetDeviceMode() {
    return E().Device().deviceModel;
}

std::string PSys::DeviceUid() {
    engine::Engine& e = E();
    if (!e.Device().deviceId.empty()) return e.Device().deviceId;
    std::string id = e.Prefs().GetString(kDeviceUidPref);
    if (id.empty()) {
        id = RandomId();
        e.Prefs().SetString(kDeviceUidPref, id);
        e.Prefs().Save();
    }
    e.Device().deviceId = id;
    return id;
}

int PSys::GetMemorySize() {
    return E().Device().memoryMB;
}

int PSys::GetWebStats() {
    return E().Device().reachability;
}

int PSys::Platform() {
    return E().Application().platformId;
}

bool PSys::IsMobilePlatform() {
    return E().Application().isMobilePlatform;
}

bool PSys::IsConsolePlatform() {
    return E().Application().isConsolePlatform;
}

bool PSys::IsEditor() {
    return E().Application().isEditor;
}

bool PSys::IsKeyboardVisible() {
    return E().Screen().keyboardVisible;
}

HF_ResMode PSys::GetHFType() {
    return MConfig::HF_TYPE;
}

int PSys::GetHFTypeInt() {
    return static_cast<int>(MConfig::HF_TYPE);
}

bool PSys::CheckUrpSupport() {
    return MConfig::URP_SUPPORT;
}

// ---- vibration ----

void PSys::Vibrate(int type, const std::vector<std::int64_t>& pattern, int repeat) {
    engine::Vibrator& v = E().Vibration();
    switch (type) {
        case 0:
        case 5:
            v.Feedback(engine::Vibrator::Haptic::Light);
            break;
        case 1:
            v.Vibrate();
            break;
        case 2:
        case 3:
        case 4:
            v.Preset(type - 2);
            break;
        case 6:
            v.Feedback(engine::Vibrator::Haptic::Medium);
            break;
        case 7:
            v.Feedback(engine::Vibrator::Haptic::Heavy);
            break;
        case 8:
            if (!pattern.empty())
                v.Pattern(pattern, repeat);
            else
                v.Once(repeat);
            break;
        default:
            break;
    }
}

void PSys::CancelVibration() {
    E().Vibration().Cancel();
}

void PSys::OnInitSlt() {
    PSlt::OnInitSlt();
    E().Vibration().Init();
}

// ---- look-up ----

void PSys::SetHttpGet(HttpGet get) {
    HttpGetHook() = std::move(get);
}

void PSys::GetIpApiDataStr(std::function<void(const base::Value&)> cb, int timeout) {
    auto answer = [cb](const base::Value& v) {
        if (cb) cb(v);
    };
    const HttpGet& get = HttpGetHook();
    const std::string echo = Setting(kIpEchoSetting), location = Setting(kIpLocationSetting);
    if (!get || echo.empty() || location.empty()) {
        PDebug::LogWarning("PSys.GetIpApiDataStr: no HTTP client or no look-up addresses in the settings");
        return answer(base::Value());
    }
    get(
        echo,
        [get, location, answer, timeout](int status, const base::Value& body) {
            if (status != 1) return answer(base::Value());
            std::string ip = Trim(body.AsString());
            if (!IsIpAddress(ip)) {
                PDebug::LogWarning("PSys.GetIpApiDataStr: the echo service answered no IP address");
                return answer(base::Value());
            }
            std::string url = location;
            if (!url.empty() && url.back() != '/') url += '/';
            url += engine::WebRequest::Escape(ip) + "/json/";
            get(
                url, [answer](int s, const base::Value& text) { answer(s == 1 ? text : base::Value()); },
                timeout);
        },
        timeout);
}

std::shared_ptr<PSys::IpApiData> PSys::ParseIpApiData(const std::string& text) {
    base::Value v = PDataParse::JSONParse(text);
    const base::DictPtr& d = v.AsDict();
    if (!d) return nullptr;
    auto data = std::make_shared<IpApiData>();
    auto read = [&d](const char* key, std::string& out) {
        if (const base::Value* m = d->Find(key); m && !m->IsNull())
            out = m->IsString() ? m->AsString() : base::ToText(*m);
    };
    read("ip", data->ip);
    read("city", data->city);
    read("country_name", data->country_name);
    return data;
}

void PSys::GetIpApiData(std::function<void(std::shared_ptr<IpApiData>)> cb, int timeout) {
    GetIpApiDataStr(
        [cb](const base::Value& text) {
            if (!cb) return;
            cb(text.IsString() ? ParseIpApiData(text.AsString()) : nullptr);
        },
        timeout);
}

// ---- other ----

void PSys::Quit() {
    E().RequestQuit();
}

void PSys::SetAbortHook(std::function<void()> hook) {
    AbortHook() = std::move(hook);
}

void PSys::ForceCrash() {
    if (const auto& hook = AbortHook()) return hook();
    std::abort();
}

// ---- registration ----

void RegisterSysTypes() {
    using L = engine::SystemLanguage;
    std::vector<std::pair<std::string, std::int64_t>> languages;
    const char* names[] = {"Afrikaans",
                           "Arabic",
                           "Basque",
                           "Belarusian",
                           "Bulgarian",
                           "Catalan",
                           "Chinese",
                           "Czech",
                           "Danish",
                           "Dutch",
                           "English",
                           "Estonian",
                           "Faroese",
                           "Finnish",
                           "French",
                           "German",
                           "Greek",
                           "Hebrew",
                           "Hungarian",
                           "Icelandic",
                           "Indonesian",
                           "Italian",
                           "Japanese",
                           "Korean",
                           "Latvian",
                           "Lithuanian",
                           "Norwegian",
                           "Polish",
                           "Portuguese",
                           "Romanian",
                           "Russian",
                           "SerboCroatian",
                           "Slovak",
                           "Slovenian",
                           "Spanish",
                           "Swedish",
                           "Thai",
                           "Turkish",
                           "Ukrainian",
                           "Vietnamese",
                           "ChineseSimplified",
                           "ChineseTraditional",
                           "Unknown"};
    static_assert(sizeof(names) / sizeof(names[0]) == static_cast<std::size_t>(L::Unknown) + 1);
    for (std::size_t i = 0; i < sizeof(names) / sizeof(names[0]); ++i)
        languages.emplace_back(names[i], static_cast<std::int64_t>(i));
    base::RegisterEnum<L>("engine.SystemLanguage", std::move(languages), "engine");

    base::ClassBuilder<PSys::IpApiData>("PModule.PSys.IpApiData", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("ip", &PSys::IpApiData::ip)
        .Field("city", &PSys::IpApiData::city)
        .Field("country_name", &PSys::IpApiData::country_name);

    using S = PSys;
    auto optText = [](const std::optional<std::string>& s) { return s ? base::Value(*s) : base::Value(); };
    base::ClassBuilder<PSys>("PModule.PSys", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Method("OnInitSlt", &PSys::OnInitSlt)
        .Params({})
        .StaticField("sysCfgDic", &PSys::sysCfgDic)
        .StaticField("sysCfgStr", &PSys::sysCfgStr)
        .StaticProperty("sysUserInfo",
                        [] { return S::sysUserInfo ? base::ToValue(*S::sysUserInfo) : base::Value(); })
        .StaticField("sysUserInfoRaw", &PSys::sysUserInfoRaw)
        .Static("SetSysCfgValue", [](std::string k, std::string v) { S::SetSysCfgValue(k, v); })
        .Params({"key", "value"})
        .Static("GetSysCfgValue", [optText](std::string k) { return optText(S::GetSysCfgValue(k)); })
        .Params({"key"})
        .Static("SetSysCfgStr", [](std::string s) { S::SetSysCfgStr(s); })
        .Params({"str"})
        .Static("GetSysCfgStr", &PSys::GetSysCfgStr)
        .Params({})
        .Static("InitUserInfo", [](std::string v) { S::InitUserInfo(v); })
        .Params({"v"})
        .Static("GetUserInfo", [](std::string k) { return S::GetUserInfo(k); })
        .Params({"k"})
        .Static("GetScreenSize", &PSys::GetScreenSize)
        .Params({})
        .Static("GetScreenSizeModel", &PSys::GetScreenSizeModel)
        .Params({})
        .Static("GetOrientation", &PSys::GetOrientation)
        .Params({})
        .Static("SystemLanguage", &PSys::SystemLanguage)
        .Params({})
        .Static("SystemLanguageName", &PSys::SystemLanguageName)
        .Params({})
        .Static("OperatingSystem", &PSys::OperatingSystem)
        .Params({})
        .Static("GetDeviceMode", &PSys::GetDeviceMode)
        .Params({})
        .Static("DeviceUid", &PSys::DeviceUid)
        .Params({})
        .Static("GetMemorySize", &PSys::GetMemorySize)
        .Params({})
        .Static("GetWebStats", &PSys::GetWebStats)
        .Params({})
        .Static("Platform", &PSys::Platform)
        .Params({})
        .Static("IsMobilePlatform", &PSys::IsMobilePlatform)
        .Params({})
        .Static("IsConsolePlatform", &PSys::IsConsolePlatform)
        .Params({})
        .Static("IsEditor", &PSys::IsEditor)
        .Params({})
        .Static("IsEditorGameView", &PSys::IsEditorGameView)
        .Params({})
        .Static("IsEditorSimulator", &PSys::IsEditorSimulator)
        .Params({})
        .Static("IsKeyboardVisible", &PSys::IsKeyboardVisible)
        .Params({})
        .Static("GetHFType", &PSys::GetHFType)
        .Params({})
        .Static("GetHFTypeInt", &PSys::GetHFTypeInt)
        .Params({})
        .Static("CheckUrpSupport", &PSys::CheckUrpSupport)
        .Params({})
        .Static("Vibrate",
                [](int type, std::vector<std::int64_t> pattern, int repeat) {
                    S::Vibrate(type, pattern, repeat);
                },
                {0, base::Value(), -1})
        .Params({"type", "pattern", "repeat"})
        .Static("CancelVibration", &PSys::CancelVibration)
        .Params({})
        .Static("GetIpApiDataStr",
                [](std::function<void(const base::Value&)> cb, int timeout) {
                    S::GetIpApiDataStr(std::move(cb), timeout);
                },
                {1})
        .Params({"cb", "timeout"})
        .Static("GetIpApiData",
                [](std::function<void(std::shared_ptr<PSys::IpApiData>)> cb, int timeout) {
                    S::GetIpApiData(std::move(cb), timeout);
                },
                {1})
        .Params({"cb", "timeout"})
        .Static("Quit", &PSys::Quit)
        .Params({})
        .Static("Pause", &PSys::Pause)
        .Params({})
        .Static("ForceCrash", &PSys::ForceCrash)
        .Params({});
}

}  // namespace PModule
