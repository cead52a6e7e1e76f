#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "core/PSlt.h"
#include "engine/assets/AssetSystem.h"
#include "engine/object/Routine.h"

namespace PModule {

// How the addresses of remote content are rewritten.
enum class PathReplaceMethod : std::int32_t { Default = 0, Url = 1, Replace = 2 };

struct ResourceLocationMapExt {
    // The bundle locations of a location map, one per primary key (the first met).
    static std::vector<engine::LocationPtr> GetAllAssetBundleLocation(const engine::ResourceLocator& map);
};

// What the login flow and the background downloader use of the asset system: start-up, the
// server settings, the content server path, catalog updates, label sizes and downloads with
// retries, the count of running downloads and the cleanup of cached bundle versions. Every
// operation runs as a routine on the routine controller and answers through callbacks.
class AddressableHelp : public PSlt {
public:
    using BoolCb = std::function<void(bool)>;
    using IntCb = std::function<void(int)>;
    using LongCb = std::function<void(std::int64_t)>;
    using FloatCb = std::function<void(float)>;
    using SettingsCb = std::function<void(std::optional<std::map<std::string, std::string>>)>;
    using FinishCb = std::function<void(bool, int)>;
    using SizeCb = std::function<void(float, std::int64_t, std::int64_t, int)>;
    using IdCb = std::function<void(std::string)>;
    using IdSizeCb = std::function<void(std::string, std::int64_t)>;
    using IdPercentCb = std::function<void(float, std::string)>;

    // The settings entries that bound where content may come from: a list of host names, and
    // whether plain http is allowed besides https.
    static constexpr const char* kAllowedHostsSetting = "allowedContentHosts";
    static constexpr const char* kInsecureSetting = "allowInsecureHttp";
    // Bytes an attempt must move for an endless retry to go on.
    static constexpr std::int64_t kRetryMinBytes = 10240;

    std::optional<std::vector<std::string>> bundleHashes;
    std::optional<std::string> pathOnServer;
    std::optional<std::string> platformFolder;
    std::int32_t downloadIdCounter = 0;
    std::map<std::string, std::vector<engine::LocationPtr>> labelLocationCache;
    std::vector<std::string> ExistLabel;
    std::atomic<std::int32_t> downloadingNumber{0};
    PathReplaceMethod pathReplaceMethod = PathReplaceMethod::Default;

    bool NoNewDownload() const { return noNewDownload_; }
    void SetNoNewDownload(bool v) { noNewDownload_ = v; }
    const std::optional<std::string>& ResVersion() const { return resVersion_; }
    void SetResVersion(std::optional<std::string> v) { resVersion_ = std::move(v); }

    void StartAddressableInit(BoolCb callback);
    void GetServerSettings(std::string uRL_ResServerSetting, SettingsCb callback);
    // False when the content host is refused (not in the allowed hosts, or not https); nothing
    // changes then.
    bool SetPathOnServer(std::string channel, std::string urlHead);
    void StartCatalogUpdate(IntCb callback);
    void StartCatalogUpdateCheck(IntCb callback);
    void StartDownloadSizeAsync(std::vector<std::string> label, std::string resolution, LongCb callback,
                                int tryTime, FloatCb DownPercent_file, bool useCache);
    // The download id.
    int StartDownloadDependenciesAsync(std::vector<std::string> label, std::string resolution,
                                       FinishCb DownFinish, FloatCb DownPercent_file, SizeCb DownPercent_size,
                                       int tryTime);
    // Routines for the caller to run; they leave the running count alone.
    engine::Routine GetDownloadSizeAsync(std::vector<std::string> label, std::string id, IdSizeCb needDown,
                                         IdCb noNeedDown, IdCb error, int tryTime);
    engine::Routine DownloadDependenciesAsync(std::vector<std::string> label, std::string id,
                                              IdCb DownSuccess, IdCb DownFail, IdPercentCb DownPercent,
                                              int tryTime);
    std::optional<std::vector<std::string>> GetBundleHash();
    void FreeOldBuldles();
    int GetCurrentDownNumber();
    void AbortAllWebRequest();

    // The address of a location under a rewrite method and path.
    static std::string RewriteAddress(PathReplaceMethod method, const std::string& path,
                                      const engine::ResourceLocation& location);
    // Whether content may come from this address: an allowed host, over https unless plain http
    // is allowed.
    static bool IsContentHostAllowed(const std::string& address);

private:
    std::shared_ptr<AddressableHelp> Self();
    bool Start(engine::Routine routine);

    bool noNewDownload_ = false;
    std::optional<std::string> resVersion_;
};

void RegisterAddressableHelpTypes();

}  // namespace PModule
