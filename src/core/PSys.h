#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "core/HF_ResMode.h"
#include "core/PSlt.h"
#include "engine/math/Math.h"

namespace PModule {

// What scripts and controllers ask about the device and the running system: queries, the
// server-configuration store the login flow fills, the user-information record, vibration, the
// public address and location look-up, quitting and a forced crash. The stores belong to the
// process: a restart of the singletons keeps them.
class PSys : public PSlt {
public:
    // The location answer of the look-up.
    struct IpApiData : base::Object {
        std::string ip;
        std::string city;
        std::string country_name;
    };

    static inline std::map<std::string, std::string> sysCfgDic;
    static inline std::string sysCfgStr;
    static inline std::shared_ptr<std::map<std::string, std::string>> sysUserInfo;
    static inline std::string sysUserInfoRaw;

    // ---- server configuration and user information ----
    static void SetSysCfgValue(const std::string& key, const std::string& value);
    static std::optional<std::string> GetSysCfgValue(const std::string& key);
    static void SetSysCfgStr(const std::string& str);
    static std::string GetSysCfgStr();
    // A JSON object of texts becomes the record; empty text, or text that is no such object,
    // leaves the record as it was.
    static void InitUserInfo(const std::string& v);
    static std::string GetUserInfo(const std::string& k);

    // ---- device and platform ----
    static engine::Vector2 GetScreenSize();
    static engine::Vector2 GetScreenSizeModel();
    static int GetOrientation();
    static int SystemLanguage();
    static std::string SystemLanguageName();
    static std::string OperatingSystem();
    static std::string GetDeviceMode();
    // A random id made once and kept in the player preferences (no hardware id is read).
    static std::string DeviceUid();
    static int GetMemorySize();
    static int GetWebStats();
    static int Platform();
    static bool IsMobilePlatform();
    static bool IsConsolePlatform();
    static bool IsEditor();
    static bool IsEditorGameView() { return false; }
    static bool IsEditorSimulator() { return false; }
    static bool IsKeyboardVisible();
    static HF_ResMode GetHFType();
    static int GetHFTypeInt();
    static bool CheckUrpSupport();

    // ---- vibration ----
    // 0 and 5 light, 6 medium, 7 heavy haptic feedback; 1 the default vibration; 2 to 4 the three
    // short presets; 8 the pattern (off/on milliseconds, repeated from `repeat`, -1 once), or
    // without one a single vibration of `repeat` milliseconds; anything else nothing.
    static void Vibrate(int type = 0, const std::vector<std::int64_t>& pattern = {}, int repeat = -1);
    static void CancelVibration();

    // ---- public address and location ----
    // The location answer's text, or null when a request fails or the echo is no IP address.
    static void GetIpApiDataStr(std::function<void(const base::Value&)> cb, int timeout = 1);
    static void GetIpApiData(std::function<void(std::shared_ptr<IpApiData>)> cb, int timeout = 1);
    static std::shared_ptr<IpApiData> ParseIpApiData(const std::string& text);

    // ---- other ----
    static void Quit();
    static void Pause() {}
    static void ForceCrash();

    void OnInitSlt() override;

    // The settings entries with the look-up's addresses.
    static constexpr const char* kIpEchoSetting = "ipEchoUrl";
    static constexpr const char* kIpLocationSetting = "ipLocationUrl";
    static constexpr const char* kDeviceUidPref = "PModule.DeviceUid";

    // The HTTP GET the look-up uses: (url, callback(status, text or null), timeout). The
    // networking layer fills it when it registers; without it every look-up answers null.
    using HttpGet = std::function<void(const std::string& url,
                                       std::function<void(int, const base::Value&)> cb, int timeout)>;
    static void SetHttpGet(HttpGet get);
    // What ForceCrash runs; the platform's abort unless a test replaces it.
    static void SetAbortHook(std::function<void()> hook);
};

// Registers PSys, its location record and the language enumeration.
void RegisterSysTypes();

}  // namespace PModule
