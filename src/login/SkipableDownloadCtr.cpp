/*
 * Fetches optional content in the background as an asynchronous loop whose shared state is the
 * pending, in-flight and finished label lists plus a status. Once SkipableLabelInit has filled the
 * pending list, StartDownloadSizeAsync measures it, and the answer either finishes at once or
 * enters the loop: NextLabel downloads a label, AddFinishedBatch registers it, and
 * DealWithCurrentLabel moves it to the finished list and calls NextLabel again. A failed download
 * or registration leaves the loop through RetryLater, which asks for the server settings before
 * measuring afresh. Callbacks that touch this state carry the generation they started under and
 * change nothing once an init or restart has raised it.
 */
#include "login/SkipableDownloadCtr.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/MPlayerPrefs.h"
#include "core/NotifyKey.h"
#include "core/PCoroutineCtr.h"
#include "core/PDebug.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "core/PlayerPrefsCtr.h"
#include "engine/device/Console.h"
#include "engine/io/Json.h"
#include "engine/object/Engine.h"
#include "hotfix/AddressableHelp.h"
#include "native/NativeCommonFunc.h"
#include "net/http/MURL.h"
#include "res/manager/PResCtr.h"

namespace PModule {

namespace {

std::string Lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// The remaining labels keep their order, which the pending list relies on as its download order.
// Labels in `gone` that the list lacks are ignored.
void Remove(std::vector<std::string>& list, const std::vector<std::string>& gone) {
    std::erase_if(list, [&](const std::string& s) { return Contains(gone, s); });
}

std::string JsonList(const std::vector<std::string>& list) {
    return nlohmann::json(list).dump();
}

// A JSON array of strings; none for anything else.
std::optional<std::vector<std::string>> ParseLabels(const std::string& text) {
    nlohmann::json j;
    std::string error;
    if (!engine::ParseJsonBounded(text, j, error) || !j.is_array()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& e : j) {
        // One element of another kind rejects the whole text: ["a", 1] gives none, not a list with
        // just "a".
        if (!e.is_string()) return std::nullopt;
        out.push_back(e.get<std::string>());
    }
    return out;
}

bool Logging() {
    return PDebug::GetDebugLevel() >= DebugLevel::Log;
}

// Measuring and downloading both pass this key, so the measured size and the fetched content
// belong to the same quality. It is empty while there is no resource manager.
std::string QualityKey() {
    auto res = PSltCtr::Slt<PResCtr>(true);
    return res ? res->QualityKey() : std::string();
}

}  // namespace

const char* SkipableDownloadCtr::StatusName(SkipableDownloadStatus s) {
    switch (s) {
        case SkipableDownloadStatus::Init:
            return "Init";
        case SkipableDownloadStatus::Downloading:
            return "Downloading";
        case SkipableDownloadStatus::Finish:
            return "Finish";
        case SkipableDownloadStatus::Fail:
            return "Fail";
        case SkipableDownloadStatus::Pause:
            return "Pause";
    }
    // Reached only by a number outside the enumeration, since each named status returns above.
    return "Init";
}

// Callbacks capture this strong pointer, so the controller stays alive until their answers have
// come in. It needs an object already owned by a shared_ptr.
std::shared_ptr<SkipableDownloadCtr> SkipableDownloadCtr::Self() {
    return std::static_pointer_cast<SkipableDownloadCtr>(shared_from_this());
}

// Answers still under way hold the object through Self(), so it can outlive this call; the raised
// generation is what makes them return early. finishedLabels and the status stay as they are until
// the next SkipableLabelInit.
void SkipableDownloadCtr::OnDestroySlt() {
    ++generation_;
    retryPending_ = false;
    statusCallback = nullptr;
    loginLayer.reset();
    lblArrSkipableUpdate.clear();
    CurrentLabels.clear();
    // The dropped answers will never reach OnLabelsDownloaded to count themselves down, so the
    // counter has to go to zero together with CurrentLabels.
    CurrentDownloadNumber = 0;
    downProgress.clear();
}

// Rebuilds the pending list from two JSON texts and resets the flags, the retry budget and the
// status. With skippable ["UI","Map","map"] and basic ["UI"], "UI" is left out, "Map" is stored as
// "map" and the later "map" is dropped with a warning. A listener set through
// SetSkipdownStatusCallback stays registered.
void SkipableDownloadCtr::SkipableLabelInit(std::optional<std::string> SysSkipableUpdateLabel,
                                            std::shared_ptr<base::Object> LoginLayerInner,
                                            std::string SysBasicUpdateLabel) {
    // Work of an earlier login answers into nothing.
    ++generation_;
    retryPending_ = false;
    loginLayer = LoginLayerInner;
    labelCaseMap.clear();
    lblArrSkipableUpdate.clear();
    if (SysSkipableUpdateLabel && !SysSkipableUpdateLabel->empty()) {
        auto skippable = ParseLabels(*SysSkipableUpdateLabel);
        auto basic = ParseLabels(SysBasicUpdateLabel);
        if (!skippable) {
            PDebug::LogWarning("SkipableDownloadCtr SkipableLabelInit labels unreadable:" +
                               *SysSkipableUpdateLabel);
        } else {
            for (const std::string& label : *skippable) {
                // Basic labels are compared in the server's spelling, before lower-casing, so "ui"
                // in one list does not match "UI" in the other. If the basic text is unreadable,
                // nothing is filtered out.
                if (basic && Contains(*basic, label)) continue;
                const std::string lower = Lower(label);
                if (auto it = labelCaseMap.find(lower); it != labelCaseMap.end()) {
                    // Catalog keys are lower-case: the second spelling names the same content.
                    if (it->second != label)
                        PDebug::LogWarning("SkipableDownloadCtr label dropped, same as " + it->second + ":" +
                                           label);
                    continue;
                }
                // Both entries must be made together: AddAllMres later turns the lower-case label
                // back into the server's spelling through this map and skips labels it cannot find
                // there.
                labelCaseMap[lower] = label;
                lblArrSkipableUpdate.push_back(lower);
            }
        }
    }
    pauseFlag = false;
    LeaveUpdate = false;
    retryLeft = 3;
    initMResFinish = false;
    finishedLabels.clear();
    finishedSet_.clear();
    CurrentLabels.clear();
    CurrentDownloadNumber = 0;
    downProgress.clear();
    lblArrSkipableQuickCheck.clear();
    skipableDownloadStatus = SkipableDownloadStatus::Init;
}

// Asks for the size of one label at a time and adds the answers up, then hands the sum to
// OnQucikResCheck. With nothing pending it finishes on the spot and answers 0. The retry path
// calls it again without a callback, which changes how a failure is handled.
void SkipableDownloadCtr::StartDownloadSizeAsync(LongCb callback, int, FloatCb) {
    if (lblArrSkipableUpdate.empty()) {
        DownloadFinish();
        if (callback) callback(0);
        return;
    }
    lblArrSkipableQuickCheck.clear();
    PDebug::Log("SkipableDownloadCtr QucikResCheck begin");
    totalDownSize = 0;
    auto self = Self();
    const std::uint64_t gen = generation_;
    // The check measures a copy: the list may change while the answers come in.
    auto labels = std::make_shared<std::vector<std::string>>(lblArrSkipableUpdate);
    auto done = [self, gen, callback](std::int64_t result) {
        if (gen == self->generation_) self->OnQucikResCheck(result, callback);
    };
    // The function refers to itself only weakly, because a strong reference stored inside it would
    // form a cycle and never be freed.
    auto step = std::make_shared<std::function<void(std::size_t)>>();
    *step = [self, gen, labels, done, weakStep = std::weak_ptr(step)](std::size_t i) {
        if (gen != self->generation_) return;
        if (i >= labels->size()) {
            engine::Console::Write("BuildContentUpdate finish");
            return done(self->totalDownSize);
        }
        auto help = PSltCtr::Slt<AddressableHelp>(true);
        // A missing helper counts as a failed measurement and takes the same negative path as a
        // size below zero.
        if (!help) return done(-1);
        auto next = weakStep.lock();
        const std::string label = (*labels)[i];
        help->StartDownloadSizeAsync(
            {label}, QualityKey(),
            [self, gen, label, i, next, done](std::int64_t size) {
                if (gen != self->generation_ || !next) return;
                // The first negative size ends the measurement; the labels after it are not asked
                // for.
                if (size < 0) return done(size);
                // A size of 0 means there is nothing left to fetch for this label, so it goes to
                // the quick-check list and can be registered without a download.
                if (size > 0)
                    self->totalDownSize += size;
                else
                    self->lblArrSkipableQuickCheck.push_back(label);
                (*next)(i + 1);
            },
            1, {}, false);
    };
    // The chain holds itself through each answer's capture; the first step starts it.
    auto first = step;
    (*first)(0);
}

void SkipableDownloadCtr::OnQucikResCheck(std::int64_t result, LongCb callback) {
    PDebug::Log("SkipableDownloadCtr QucikResCheckResult:" + std::to_string(result) +
                ",skipableDownloadStatus:" + StatusName(skipableDownloadStatus));
    if (result < 0) {
        skipableDownloadStatus = SkipableDownloadStatus::Fail;
        // A caller that passed a callback gets the negative result and decides for itself; only a
        // start without a callback retries on its own.
        if (callback)
            callback(result);
        else
            RetryLater();
        return;
    }
    if (result == 0) {
        DownloadFinish();
        // Registering is a no-op before the basic index is loaded; after it, labels found
        // complete must still reach the resource manager.
        auto self = Self();
        const std::uint64_t gen = generation_;
        AddAllMres(finishedLabels, [self, gen, callback](bool) {
            if (gen != self->generation_) return;
            if (callback)
                callback(0);
            else
                self->ReportStatus();
        });
        return;
    }
    // The shown total is the measured size divided by 0.99, so 990 measured bytes become 1000.
    // When all 990 have arrived, the reported figures are 990 of 1000.
    totalDownSize = static_cast<std::int64_t>(std::ceil(static_cast<double>(result) / 0.99));
    // Each measurement covers only what is still pending, so the byte counts start again from zero
    // after a retry.
    TotalHasDownSizeAll_begin = 0;
    TotalHasDownSizeAll = 0;
    if (callback) callback(totalDownSize);
    // Labels found complete are registered first, and DealWithCurrentLabel then carries on to the
    // downloads. Without any, the first download starts here, and the signal 1 is posted only when
    // coming from Init, so a retry does not post it again at this point.
    if (lblArrSkipableQuickCheck.empty()) {
        if (skipableDownloadStatus == SkipableDownloadStatus::Init) {
            PDebug::Log("SkipableDownloadCtr send SkipableDownloadStatus.Downloading sig");
            skipableDownloadStatus = SkipableDownloadStatus::Downloading;
            Post(1);
        }
        skipableDownloadStatus = SkipableDownloadStatus::Downloading;
        ReportStatus();
        NextLabel(false);
    } else {
        skipableDownloadStatus = SkipableDownloadStatus::Downloading;
        ReportStatus();
        PDebug::Log("SkipableDownloadCtr lblArrSkipableQuickCheck:" + JsonList(lblArrSkipableQuickCheck));
        AddFinishedBatch(lblArrSkipableQuickCheck);
    }
}

// Starts at most one download per call; the loop goes on because every finished batch calls it
// again. An urgent request calls it with true to start one next to those already running.
void SkipableDownloadCtr::NextLabel(bool priorityDownload) {
    const std::string flag = priorityDownload ? "True" : "False";
    PDebug::Log(std::string("NextLabel pauseFlag:") + (pauseFlag ? "True" : "False") +
                ",CurrentDownloadNumber:" + std::to_string(CurrentDownloadNumber) +
                ",priorityDownload:" + flag);
    // Pausing stops new downloads only. One already running goes on to its end, is registered, and
    // its follow-up call then stops here.
    if (pauseFlag) {
        skipableDownloadStatus = SkipableDownloadStatus::Pause;
        return;
    }
    if (lblArrSkipableUpdate.empty()) {
        PDebug::Log("SkipableDownloadCtr NextLabel all download finished");
        auto self = Self();
        const std::uint64_t gen = generation_;
        AddAllMres(finishedLabels, [self, gen](bool) {
            if (gen != self->generation_) return;
            PDebug::Log("SkipableDownloadCtr send finish signal");
            // Finish first, so that the listener sees the final status.
            self->DownloadFinish();
            self->ReportStatus();
        });
        return;
    }
    // Ordinary calls start a download only when none is running, urgent ones while fewer than four
    // are. If three run after urgent requests and one ends, the follow-up sees 2 >= 1 and starts
    // nothing, so the number falls back to one at a time.
    const int limit = priorityDownload ? 4 : 1;
    if (CurrentDownloadNumber >= limit) {
        PDebug::Log("NextLabel return new download, priorityDownload:" + flag +
                    "CurrentDownloadNumber:" + std::to_string(CurrentDownloadNumber));
        return;
    }
    // Labels stay in the pending list while they download, so those in CurrentLabels have to be
    // passed over here or they would be fetched twice.
    auto it = std::find_if(lblArrSkipableUpdate.begin(), lblArrSkipableUpdate.end(),
                           [&](const std::string& l) { return !Contains(CurrentLabels, l); });
    if (it == lblArrSkipableUpdate.end()) return;
    std::vector<std::string> batch{*it};
    CurrentLabels.push_back(*it);
    // The whole list goes into this line: built only when it is shown.
    if (Logging())
        PDebug::Log("NextLabel CurrentList:" + JsonList(batch) + ",CurrentLabels:" + JsonList(CurrentLabels) +
                    ",lblArrSkipableUpdate:" + JsonList(lblArrSkipableUpdate));
    // Counted before the helper is looked up, because OnLabelsDownloaded counts down on every
    // outcome, including the missing helper below.
    ++CurrentDownloadNumber;
    auto help = PSltCtr::Slt<AddressableHelp>(true);
    if (!help) {
        OnLabelsDownloaded(false, -1, batch);
        return;
    }
    auto self = Self();
    const std::uint64_t gen = generation_;
    help->StartDownloadDependenciesAsync(
        batch, QualityKey(),
        [self, gen, batch](bool ok, int id) {
            if (gen == self->generation_) self->OnLabelsDownloaded(ok, id, batch);
        },
        {},
        [self, gen](float fraction, std::int64_t downloaded, std::int64_t total, int id) {
            if (gen == self->generation_) self->OnDownloadProgress(fraction, downloaded, total, id);
        },
        -1);
}

// Keeps the latest byte count per download id and adds them to the bytes of completed downloads.
// With 300 completed and two running at 50 and 20, the result is 370.
void SkipableDownloadCtr::OnDownloadProgress(float, std::int64_t downloaded, std::int64_t total, int id) {
    downProgress[id] = std::min(downloaded, total);
    std::int64_t running = 0;
    for (const auto& [k, v] : downProgress) running += v;
    TotalHasDownSizeAll = TotalHasDownSizeAll_begin + running;
    ReportStatus();
}

// Ends one download: its slot is freed and its progress entry removed on success and failure
// alike. Only a success moves its bytes into the completed sum; the partial bytes of a failure are
// dropped.
void SkipableDownloadCtr::OnLabelsDownloaded(bool ok, int id, std::vector<std::string> batch) {
    --CurrentDownloadNumber;
    std::int64_t bytes = 0;
    if (auto it = downProgress.find(id); it != downProgress.end()) {
        bytes = it->second;
        downProgress.erase(it);
    }
    if (!ok) {
        PDebug::Log("SkipableDownloadCtr DownloadDependenciesAsync fail");
        // Released, so that the retry's measure picks the batch up again.
        Remove(CurrentLabels, batch);
        RetryLater();
        return;
    }
    TotalHasDownSizeAll_begin += bytes;
    PDebug::Log("SkipableDownloadCtr DownloadDependenciesAsync success,downID:" + std::to_string(id) +
                ",TotalHasDownSizeAll:" + std::to_string(TotalHasDownSizeAll) +
                ",TotalHasDownSizeAll_begin:" + std::to_string(TotalHasDownSizeAll_begin) +
                ",CurrentList:" + JsonList(batch));
    // The retry budget counts failures in a row, so one successful download restores it in full.
    retryLeft = 3;
    AddFinishedBatch(std::move(batch));
}

// Registers a batch and only then counts it as finished. If registration fails, the batch leaves
// CurrentLabels but stays pending, so the retry takes it up again.
void SkipableDownloadCtr::AddFinishedBatch(std::vector<std::string> batch) {
    auto self = Self();
    const std::uint64_t gen = generation_;
    AddAllMres(batch, [self, gen, batch](bool ok) {
        if (gen != self->generation_) return;
        if (!ok) {
            self->skipableDownloadStatus = SkipableDownloadStatus::Fail;
            Remove(self->CurrentLabels, batch);
            self->RetryLater();
            return;
        }
        self->DealWithCurrentLabel(batch);
    });
}

// Translates the labels to the server's spelling and loads their index files. `next` may run
// before this returns and may change the very list passed as `labels`, which is why the keys are
// copied out first and `labels` is not read afterwards.
void SkipableDownloadCtr::AddAllMres(const std::vector<std::string>& labels, std::function<void(bool)> next,
                                     FloatCb percent) {
    PDebug::Log(std::string("SkipableDownloadCtr AddAllMres,initMResFinish:") +
                (initMResFinish ? "True" : "False"));
    std::vector<std::string> keys;
    for (const std::string& l : labels)
        if (auto it = labelCaseMap.find(l); it != labelCaseMap.end()) keys.push_back(it->second);
    if (Logging()) {
        std::string joined;
        for (const std::string& k : keys) joined += (joined.empty() ? "" : ", ") + k;
        PDebug::Log("SkipableDownloadCtr keys:" + joined);
    }
    // Before SetMresReady there is nothing to register with, and that counts as success so
    // downloads can go on. SetMresReady registers the labels finished until then.
    if (!initMResFinish || keys.empty()) {
        if (next) next(true);
        return;
    }
    auto res = PSltCtr::Slt<PResCtr>(true);
    if (!res) {
        if (next) next(false);
        return;
    }
    res->LoadMResSync(
        keys,
        [next](bool ok) {
            PDebug::Log(std::string("SkipableDownloadCtr AddAllMres,result:") + (ok ? "True" : "False"));
            if (next) next(ok);
        },
        percent);
}

void SkipableDownloadCtr::DealWithCurrentLabel(const std::vector<std::string>& batch) {
    bool signal = false;
    // True only for the first batch finished since the init, which is when the signal 1 goes out.
    // The batch is a copy of its own, so clearing the quick-check list does not empty it.
    if (finishedLabels.empty()) {
        lblArrSkipableQuickCheck.clear();
        signal = true;
    }
    for (const std::string& l : batch) AddFinished(l);
    Remove(lblArrSkipableUpdate, batch);
    Remove(CurrentLabels, batch);
    PDebug::Log("DealWithCurrentLabel CurrentList:" + JsonList(batch));
    if (signal) Post(1);
    NextLabel(false);
}

// Waits, checks the server settings and measures again. With a budget of 3, three attempts follow
// at 2 seconds each; the next failure shows tip 11 and stops if the game is not yet entered.
// Afterwards it reports the status and keeps trying every 10 seconds.
void SkipableDownloadCtr::RetryLater() {
    skipableDownloadStatus = SkipableDownloadStatus::Fail;
    // Several batches may fail together: one retry chain serves them all.
    if (retryPending_) return;
    float wait = 2.0f;
    if (retryLeft <= 0) {
        if (!LeaveUpdate) {
            ShowLoginTip(11);
            return;
        }
        ReportStatus();
        wait = 10.0f;
    }
    auto ctr = PSltCtr::Slt<PCoroutineCtr>(true);
    if (!ctr) return;
    retryPending_ = true;
    auto self = Self();
    const std::uint64_t gen = generation_;
    ctr->ScheduleOnce(wait, [self, gen](std::uint32_t) {
        if (gen != self->generation_) return;
        --self->retryLeft;
        auto native = PSltCtr::Slt<NativeCommonFunc>(true);
        PDebug::Log("GetServerSettings Platform:" + (native ? native->getPlatform() : std::string()));
        auto help = PSltCtr::Slt<AddressableHelp>(true);
        const auto urls = MURL::URL_ResServerSetting();
        auto answer = [self, gen](std::optional<std::map<std::string, std::string>> settings) {
            if (gen != self->generation_) return;
            // Cleared before the answer is handled, because OnRecheckSettings may call RetryLater,
            // which would return at once while the flag is set.
            self->retryPending_ = false;
            self->OnRecheckSettings(settings);
        };
        if (!help)
            answer(std::nullopt);
        else
            help->GetServerSettings(urls.size() > 3 ? urls[3] : std::string(), answer);
    });
}

// Decides whether downloading may go on. No answer counts as another failure and retries; an
// answer that says no ends the chain without a new timer.
void SkipableDownloadCtr::OnRecheckSettings(
    const std::optional<std::map<std::string, std::string>>& settings) {
    if (!settings) {
        PDebug::Log("SkipableDownloadCtr OnRecheckSettings no answer");
        RetryLater();
        return;
    }
    auto get = [&](const char* key) {
        auto it = settings->find(key);
        return it == settings->end() ? std::string() : it->second;
    };
    PDebug::Log("SkipableDownloadCtr OnRecheckSettings SysStopServer:" + get("SysStopServer") +
                ",SysResVer:" + get("SysResVer"));
    auto help = PSltCtr::Slt<AddressableHelp>(true);
    const std::optional<std::string> version = help ? help->ResVersion() : std::nullopt;
    // Resumes only if the server is not stopped and its resource version still equals the local
    // one. A missing key reads as empty text, and an unknown local version never matches.
    if (get("SysStopServer") != "1" && version && *version == get("SysResVer")) {
        StartDownloadSizeAsync();
        return;
    }
    if (LeaveUpdate) {
        skipableDownloadStatus = SkipableDownloadStatus::Fail;
        ReportStatus();
    } else {
        ShowLoginTip(10);
    }
}

// Marks every pending label as finished without checking its content, so the caller must know that
// nothing is left to fetch. The signal goes out last, when a listener asking IsLabelReady already
// gets true.
void SkipableDownloadCtr::DownloadFinish() {
    skipableDownloadStatus = SkipableDownloadStatus::Finish;
    if (auto prefs = PSltCtr::Slt<PlayerPrefsCtr>(true))
        prefs->SetData(MPlayerPrefs::SkipableAssetDownFinish, "1");
    for (const std::string& l : lblArrSkipableUpdate) AddFinished(l);
    lblArrSkipableUpdate.clear();
    Post(static_cast<int>(skipableDownloadStatus));
}

// The set decides whether a label is new, while the vector keeps the order of finishing. Both must
// change together, and a repeated label is ignored.
void SkipableDownloadCtr::AddFinished(const std::string& label) {
    if (finishedSet_.insert(label).second) finishedLabels.push_back(label);
}

// The flag has to be set before AddAllMres, which would otherwise skip the registration. The
// callback runs whether registration succeeded or not, but not after a newer init or restart.
void SkipableDownloadCtr::SetMresReady(VoidCb callback, FloatCb callbackPercent) {
    initMResFinish = true;
    auto self = Self();
    const std::uint64_t gen = generation_;
    AddAllMres(
        finishedLabels,
        [self, gen, callback](bool) {
            if (gen == self->generation_ && callback) callback();
        },
        std::move(callbackPercent));
}

void SkipableDownloadCtr::DownloadPause(bool pause) {
    PDebug::Log(std::string("DownloadPause pause:") + (pause ? "True" : "False") +
                ",pauseFlag:" + (pauseFlag ? "True" : "False") +
                ",skipableDownloadStatus:" + StatusName(skipableDownloadStatus));
    if (skipableDownloadStatus == SkipableDownloadStatus::Finish || pause == pauseFlag) return;
    pauseFlag = pause;
    // If pausing is undone before NextLabel noticed it, the status never became Pause and the
    // running download continues the loop by itself, so there is nothing to start.
    if (!pause && skipableDownloadStatus == SkipableDownloadStatus::Pause) {
        skipableDownloadStatus = SkipableDownloadStatus::Downloading;
        NextLabel(false);
    }
}

// A label is ready when it is not pending, so unknown labels count as ready too. An urgent request
// moves the missing ones to the front: with a, b, c, d pending and a downloading, asking for c and
// a gives c, a, b, d and starts c if a slot is free.
bool SkipableDownloadCtr::IsLabelReady(const std::vector<std::string>& labels, bool upgradePriority) {
    if (labels.empty()) return true;
    bool ready = true;
    std::vector<std::string> front;
    for (const std::string& label : labels) {
        const std::string l = Lower(label);
        if (!Contains(lblArrSkipableUpdate, l)) continue;
        ready = false;
        if (!Contains(CurrentLabels, l) && !Contains(front, l)) front.push_back(l);
    }
    if (ready || !upgradePriority) return ready;
    // The pending list cannot be empty here, since a label that is not ready was just found in it.
    const std::string oldFirst = lblArrSkipableUpdate.front();
    std::vector<std::string> order = front;
    for (const std::string& l : lblArrSkipableUpdate)
        if (!Contains(front, l)) order.push_back(l);
    lblArrSkipableUpdate = std::move(order);
    // Each urgent request raises the engine's request limit by one, from 2 up to 5, and it is not
    // lowered again here.
    if (maxConcurrent <= 4) {
        ++maxConcurrent;
        if (auto* e = engine::Engine::CurrentOrNull()) e->Assets().SetMaxConcurrentRequests(maxConcurrent);
    }
    if (!front.empty() && lblArrSkipableUpdate.front() != oldFirst) NextLabel(true);
    return false;
}

bool SkipableDownloadCtr::IsLabelReady(const std::string& label, bool upgradePriority) {
    // The list holds lower-case labels; the server's spelling must find them too.
    const std::string l = Lower(label);
    if (!Contains(lblArrSkipableUpdate, l)) return true;
    // Unlike the list form, this only reorders: the label is picked when the next download starts,
    // and the request limit stays the same.
    if (upgradePriority) {
        std::vector<std::string> order{l};
        for (const std::string& other : lblArrSkipableUpdate)
            if (other != l) order.push_back(other);
        lblArrSkipableUpdate = std::move(order);
    }
    return false;
}

// The downloaded figure is capped at the total, so a listener is not shown more bytes than the
// whole.
int SkipableDownloadCtr::GetSkipDownStatus(StatusCb callback) {
    if (callback)
        callback(static_cast<int>(skipableDownloadStatus), std::min(totalDownSize, TotalHasDownSizeAll),
                 totalDownSize);
    return static_cast<int>(skipableDownloadStatus);
}

void SkipableDownloadCtr::ReportStatus() {
    if (!statusCallback) return;
    // The listener may replace itself while it runs.
    StatusCb cb = statusCallback;
    cb(static_cast<int>(skipableDownloadStatus), std::min(totalDownSize, TotalHasDownSizeAll), totalDownSize);
}

// Listeners of this one notification tell the cases apart by the number: 1 while downloading, 2
// when finished.
void SkipableDownloadCtr::Post(int value) {
    auto bus = PSltCtr::Slt<PNotifyCtr>(true);
    if (!bus) return;
    auto args = std::make_shared<base::List>();
    args->push_back(base::Value(value));
    bus->SendNotify(NotifyKey::sys_skipabledownload_finish, args);
}

// Finds the panel's method by name and by the arguments given, so this code needs no knowledge of
// the panel's class. If the panel is gone or has no matching method, only a warning is logged.
void SkipableDownloadCtr::ShowLoginTip(int code) {
    auto layer = loginLayer.lock();
    const base::TypeInfo* type = layer ? layer->Type() : nullptr;
    std::vector<base::Value> args{base::Value(code), base::Value(true), base::Value(std::string()),
                                  base::Value()};
    base::MethodPtr tip;
    if (type)
        tip = base::SelectOverload(
            type->FindMethods("ShowTipError", base::Bind::Instance | base::Bind::Public), args);
    if (!tip) {
        PDebug::LogWarning("SkipableDownloadCtr no login panel for error tip " + std::to_string(code));
        return;
    }
    tip->Invoke(base::Value(layer), args);
}

}  // namespace PModule
