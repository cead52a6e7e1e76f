#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/object/Routine.h"

namespace PModule {

class MResCfg;
class Script_Login_Special;

// The spine of start-up, on the root of the login panel: policy consent, the native services,
// the asset system, the server settings and what they decide, the content path, the catalog
// update, the basic labels, the resource version, the skippable labels, and the hand-over to
// the Lua environment. Every step starts the next from its own completion.
class Script_LoginLayerInner : public engine::Component {
public:
    using Settings = std::map<std::string, std::string>;
    using NumberCb = std::function<void(int)>;
    using VoidCb = std::function<void()>;

    // Error codes beyond the table of the flow: the Lua environment did not start.
    static constexpr int kLuaStartFailed = 12;

    std::string uid;
    std::optional<Settings> serverSettings;
    std::optional<std::vector<std::string>> basicLabels;
    std::optional<std::vector<std::string>> basicLabelsLower;
    std::shared_ptr<MResCfg> mRes;
    float offlineProgressTime = 0.8f;
    engine::Ref<Script_Login_Special> login_Special;
    bool keepWaiting = false;
    std::string canOfflineValue;

    void Start() override;

    void DealServerSettings(int step);
    void GetServerSettings();
    void ShowTip(const std::string& title, const std::string& content, const std::string& button,
                 NumberCb callback, bool showCloseBtn);
    void ShowTipError(int errCode, bool isForceTip, std::optional<std::string> errMsg, VoidCb cb);
    void ProgressUpdate(float percent, std::int64_t donwload, std::int64_t total);
    void ProgressUpdate(float percent, const std::string& prefix);
    static std::vector<std::string> ListToLow(const std::vector<std::string>& listIn);

    // The settings keys an answer with "SysMinCLIVersion" must carry.
    static const std::vector<std::string>& RequiredKeys();
    // The text a whitelisted user's settings line shows for a value: secrets and the player's
    // record are not written out.
    static std::string LoggedValue(const std::string& key, const std::string& value);

    // The foreground wait for the skippable labels: the flow takes it instead of the background
    // download when the skippable controller asks for it.
    void CheckSkipableAsset();
    // What the measures of the basic and of the skippable labels answer: a size, 0 for nothing
    // to download, negative for a failed measure.
    void OnBasicDownloadSize(std::int64_t size);
    void OnSkipableDownloadSize(std::int64_t size);

    static void RegisterTypes();

private:
    engine::Ref<Script_LoginLayerInner> Self();
    Script_Login_Special* Special() const;
    const std::string& Setting(const std::string& key) const;
    void Track(int trackId);
    void OpenPanel(const std::string& name, std::function<void(engine::Node*)> then = nullptr);

    void OnPolicyAnswer(int agree, int ageRange);
    void StartSdk(int agree, int ageRange);
    void InitAddressable();
    void OnAddressableInit(bool ok);
    void OnServerSettings(std::optional<Settings> settings);
    void UpdatePathOnServer();
    void UpdateCatalog();
    void OnCatalogUpdate(int result);
    void CheckBasicDownloadSize();
    void DownloadBasicLabels();
    void BeginUpdateCheck();
    engine::Routine LoadMResCfg();
    void EndUpdateCheck();
    void ShowDynaloadButton();
    void StartEnterGame();
    engine::Routine EnterGame();
    void OnMResReady();
    void EnterOffline();
    void OpenStorePage(const std::string& url);

    bool entering_ = false;
    // Login tracks waiting to be posted: one at a time, so they arrive in the order of the steps.
    struct TrackQueue;
    std::shared_ptr<TrackQueue> tracks_;
};

}  // namespace PModule
