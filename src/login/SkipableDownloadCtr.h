#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/Value.h"
#include "core/PSlt.h"

namespace PModule {

enum class SkipableDownloadStatus : std::int32_t {
    Init = 0,
    Downloading = 1,
    Finish = 2,
    Fail = 3,
    Pause = 4
};

// Downloads the skippable labels in the background while the game runs: measures them one by
// one, downloads one batch after another (up to four at once after an urgent request),
// registers the index file of every finished label with the resource manager, reports its
// status and byte counts, retries after failures and pauses on request.
//
// The login component is held weakly as a plain object; error tips are shown by calling its
// registered method "ShowTipError(errCode, isForceTip, errMsg, cb)".
class SkipableDownloadCtr : public PSlt {
public:
    using LongCb = std::function<void(std::int64_t)>;
    using FloatCb = std::function<void(float)>;
    using VoidCb = std::function<void()>;
    using StatusCb = std::function<void(int status, std::int64_t downloaded, std::int64_t total)>;

    // Lower-case labels not yet finished, in download order (the front is next).
    std::vector<std::string> lblArrSkipableUpdate;
    // Lower-case label -> the label as the server sent it.
    std::map<std::string, std::string> labelCaseMap;
    std::vector<std::string> finishedLabels;
    std::vector<std::string> lblArrSkipableQuickCheck;
    std::vector<std::string> CurrentLabels;
    std::int32_t CurrentDownloadNumber = 0;
    std::map<std::int32_t, std::int64_t> downProgress;
    std::int64_t totalDownSize = 0;
    std::int64_t TotalHasDownSizeAll_begin = 0;
    std::int64_t TotalHasDownSizeAll = 0;
    SkipableDownloadStatus skipableDownloadStatus = SkipableDownloadStatus::Init;
    bool pauseFlag = false;
    // Set by the login flow once the game is entered; from then on failures raise no tips.
    bool LeaveUpdate = false;
    bool initMResFinish = false;
    std::int32_t retryLeft = 3;
    std::int32_t maxConcurrent = 2;
    std::weak_ptr<base::Object> loginLayer;
    StatusCb statusCallback;

    // A null skippable text means no skippable labels.
    void SkipableLabelInit(std::optional<std::string> SysSkipableUpdateLabel,
                           std::shared_ptr<base::Object> LoginLayerInner, std::string SysBasicUpdateLabel);
    // Measures and starts the download; `tryTime` and `DownPercent_file` are not used.
    void StartDownloadSizeAsync(LongCb callback = {}, int tryTime = 1, FloatCb DownPercent_file = {});
    void DownloadFinish();
    void SetMresReady(VoidCb callback = {}, FloatCb callbackPercent = {});
    void DownloadPause(bool pause);
    bool IsLabelReady(const std::vector<std::string>& labels, bool upgradePriority);
    bool IsLabelReady(const std::string& label, bool upgradePriority);
    int GetSkipDownStatus(StatusCb callback = {});
    void SetSkipdownStatusCallback(StatusCb callback) { statusCallback = std::move(callback); }
    void ClearSkipdownStatusCallback() { statusCallback = nullptr; }
    bool getsDownSkipMethod() const { return true; }

    // A restart forgets the running work: late answers of the old downloads are dropped.
    void OnDestroySlt() override;

    static const char* StatusName(SkipableDownloadStatus s);

private:
    std::shared_ptr<SkipableDownloadCtr> Self();
    void QucikResCheck(std::size_t index, LongCb done);
    void OnQucikResCheck(std::int64_t result, LongCb callback);
    void NextLabel(bool priorityDownload);
    void OnDownloadProgress(float fraction, std::int64_t downloaded, std::int64_t total, int id);
    void OnLabelsDownloaded(bool ok, int id, std::vector<std::string> batch);
    void AddFinishedBatch(std::vector<std::string> batch);
    void AddAllMres(const std::vector<std::string>& labels, std::function<void(bool)> next,
                    FloatCb percent = {});
    void DealWithCurrentLabel(const std::vector<std::string>& batch);
    void RetryLater();
    void OnRecheckSettings(const std::optional<std::map<std::string, std::string>>& settings);
    void ReportStatus();
    void Post(int value);
    void ShowLoginTip(int code);
    void AddFinished(const std::string& label);

    // Bumped by every init and restart; answers of older work carry a smaller one and are dropped.
    std::uint64_t generation_ = 0;
    // One retry chain at a time: failures while one waits only mark the status.
    bool retryPending_ = false;
    // The members of finishedLabels, so that long lists stay cheap to finish.
    std::unordered_set<std::string> finishedSet_;
};

void RegisterSkipableDownloadTypes();

}  // namespace PModule
