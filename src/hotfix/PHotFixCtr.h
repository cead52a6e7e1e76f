#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "core/PSlt.h"
#include "engine/object/Routine.h"
#include "hotfix/MHFMain.h"
#include "hotfix/MHFProgress.h"

namespace PModule {

// Keeps the content tree under the persistent data root in step with the packaged tree and the
// trees the update server publishes: extraction at first start, the store check, forced and
// background updates, the preload of the next version and on-demand section updates. Scripts
// call it and poll its progress; everything runs on the main thread as routines.
class PHotFixCtr : public PSlt {
public:
    using Opt = std::optional<std::string>;
    using BoolCb = std::function<void(bool)>;
    using ErrorCb = std::function<void(bool error)>;

    // ---- state ----
    int hfLevel = static_cast<int>(HF_LEVEL::NONE);
    bool forceNextUpdate = false;
    bool levelResettable = true;
    std::map<std::string, std::string> sectionDic;
    std::shared_ptr<MHFProgress> hfProgress = std::make_shared<MHFProgress>();

    void OnInitSlt() override;

    // ---- versions ----
    // `version` itself, untrimmed, when it is four dot-separated decimal parts (after trimming),
    // each fitting a 32-bit signed integer; none otherwise.
    static Opt CheckVersionFormat(const Opt& version);
    // 2: the local `verSrc` is older; 1: newer, or the published `verDes` unusable; 3: equal;
    // 0: neither usable.
    static int VersionCheck(const Opt& verSrc, const Opt& verDes);
    static std::string GetVersionClient();
    static std::string GetVersionRes();

    // ---- progress ----
    int GetHotFixLevel() const { return hfLevel; }
    // The record of the current level's name, never made here.
    std::shared_ptr<MHFProItem> GetHFProgressItem();
    // Calls back at once: level, stage, counts and sizes (as decimal text), or the single 0.
    void LuaGetProgress(const base::FunctionPtr& callback);

    // ---- places ----
    std::string PackagedRoot() const;
    std::string DestinationRoot() const;
    std::string MainStaging() const;
    std::string SectionStaging(const std::string& sectionPath) const;
    // Where an update between these places keeps its task record and its apply mark: the staging
    // folder, or for an update fetched in place (the extraction) "TCEDir" below the temporary
    // cache root. Never inside the tree the update mirrors.
    std::string Books(const std::string& tCRTPath, const std::string& desRTPath) const;
    // Where an update stages its files: "TCFiles" in the staging folder, or the destination
    // itself for an update fetched in place.
    static std::string Staged(const std::string& tCRTPath, const std::string& desRTPath);
    // The update server's base address (setting "hotFixBaseUrl"); empty when not set.
    static std::string BaseAddress();
    static std::string ConfigAddress();
    static std::string NormalChannel();
    static std::string PreloadChannel();
    // False (with a warning) for a plain-http address whose host is not the loopback, unless the
    // setting "allowInsecureHttp" is true: manifests carry no digest of their own.
    static bool AddressAllowed(const std::string& url);

    // ---- task records ----
    // Writes the record to `books`/TCData.txt, creating the folder; with `recount`, first sets
    // "totalNum" and "totalSize" from "updateList" (each only when the record has the key).
    static void SaveMTCData(const base::DictPtr& mTCData, const std::string& books, bool recount);
    // A record for exactly these versions, whatever else it holds.
    static bool RecordMatches(const base::DictPtr& rec, const Opt& versionNew, const Opt& versionOld);
    // The record in `books` when it exists, is a JSON object and is for exactly these versions
    // (none matches none); null otherwise.
    static base::DictPtr LoadMTCData(const std::string& books, const Opt& versionNew, const Opt& versionOld);
    // A JSON object read from a file; null when there is none or it is no object.
    static base::DictPtr ReadJsonFile(const std::string& path);

    // ---- fetches ----
    // The bytes at `url`, with `retries`; a body over `maxBytes` is refused as it is announced or
    // arrives. With the setting "hotFixPublicKey", bytes from off this machine must also carry a
    // valid Ed25519 signature in "<url>.sig" when `mustBeSigned`. Null when any of it fails.
    engine::Routine FetchBytes(std::string url, int retries, std::uint64_t maxBytes, bool mustBeSigned,
                               std::function<void(base::BytesPtr)> callback);
    // The signed JSON object at `url`; null when it is not fetched, not signed or no object.
    engine::Routine FetchJson(std::string url, int retries, std::uint64_t maxBytes,
                              std::function<void(base::DictPtr)> callback);

    // ---- decisions ----
    // The configuration, fetched anew with one request and no retry; null when it fails.
    engine::Routine FetchConfig(std::function<void(base::DictPtr)> callback);
    // The "version" of the destination root's main manifest.
    Opt LocalVersion() const;
    enum class StoreAnswer { Forced, Optional, None };
    // What the configuration asks of the client version, with the warnings of an unusable one.
    StoreAnswer StoreDecision(const base::DictPtr& cfg, const std::string& cfgUrl) const;
    engine::Routine CheckHotFixCfg(std::function<void(bool needUpdate, bool isForce)> callback,
                                   base::DictPtr cfgData, bool forceFlag);
    engine::Routine IsPreloadResNeedUpdate(std::string tCRTPath, BoolCb callback);
    bool IsSectionNewest(const std::string& dirName);

    // ---- comparison and task list ----
    engine::Routine HotFixUpdate(std::string srcManifestPath, std::string desManifestPath,
                                 std::string srcRTPath, std::string desRTPath, std::string tCRTPath,
                                 std::function<void(bool needUpdate, bool error)> callback, bool isForce,
                                 bool onlyBasic, Opt sectionRelPath);
    engine::Routine CompareMnfstMain(base::DictPtr srcManifest, base::DictPtr desManifest,
                                     std::string srcRTPath, std::string desRTPath, std::string tCRTPath,
                                     bool isForce, bool onlyBasic, ErrorCb callback);
    engine::Routine CompareMnfstSection(base::DictPtr srcManifest, base::DictPtr desManifest,
                                        std::string srcRTPath, std::string desRTPath, std::string tCRTPath,
                                        std::string sectionRelPath, ErrorCb callback);
    engine::Routine ContinueMTCData(std::string progressKey, Opt srcVersion, Opt desVersion,
                                    std::string srcRTPath, std::string desRTPath, std::string tCRTPath,
                                    bool isForce, std::function<void(base::DictPtr, bool error)> callback);
    engine::Routine AddDirs(std::vector<std::string> dirs, std::string srcRTPath, base::DictPtr mTCData,
                            ErrorCb callback);
    engine::Routine CompareDirs(std::vector<std::string> dirs, std::string srcRTPath, std::string desRTPath,
                                base::DictPtr mTCData, ErrorCb callback);
    engine::Routine DelDirs(std::vector<std::string> dirs, std::string desRTPath, base::DictPtr mTCData);
    engine::Routine CompareSectionDir(std::string srcRTPath, std::string desRTPath, std::string pathRelative,
                                      base::DictPtr mTCData, ErrorCb callback);
    engine::Routine CompareHFDic(base::DictPtr srcHFDic, base::DictPtr desHFDic, std::string srcRTPath,
                                 std::string pathRelative, base::DictPtr mTCData, ErrorCb callback);
    engine::Routine CopyAllFiles2Des(std::string srcRTPath, std::string pathRelative, base::DictPtr srcHFDic,
                                     base::DictPtr mTCData, ErrorCb callback);
    engine::Routine DelDir(std::string desRTPath, std::string pathRelative, base::DictPtr mTCData,
                           std::function<void(bool found, Opt path)> callback);
    static void AddUpdateItem(const std::string& pathRelative, const base::DictPtr& mTCData);
    static bool SameItemField(const std::string& key, const base::DictPtr& src, const base::DictPtr& des);

    // ---- download and commit ----
    engine::Routine CommitMTCData(std::string progressKey, base::DictPtr mTCData, std::string srcRTPath,
                                  std::string desRTPath, std::string tCRTPath, bool isForce,
                                  ErrorCb callback);
    engine::Routine CopyFile2Des(base::DictPtr item, std::string srcRTPath, std::string desRTPath,
                                 ErrorCb callback);
    // Completes an apply that began in `tCRTPath` and did not end (the process stopped); false
    // when none had begun. When staged files have gone missing meanwhile, the mark is dropped
    // and the record stays: the next update fetches them again before it applies.
    bool FinishBegunApply(const std::string& desRTPath, const std::string& tCRTPath);
    // How each file of the record stands before an apply: staged and whole, already in the
    // destination (an apply that a stop interrupted had copied it), or neither.
    enum class StagedFile { Ready, Installed, Missing };
    std::vector<StagedFile> CheckStaged(const base::DictPtr& mTCData, const std::string& tCRTPath,
                                        const std::string& desRTPath) const;

    // ---- flows ----
    void Start(BoolCb onHotFixCallback);
    void OnExtractResource(BoolCb extractCallback, bool onlyExtract);
    void OnPreloadResource(BoolCb callback);
    bool CheckResourceSection(const std::string& dirName, BoolCb callback, bool onlyCheck);
    engine::Routine CheckAppStore(BoolCb extractCallback);
    void ShowStoreDialog(bool isForce, std::function<void()> onCancel);
    engine::Routine OnUpdateResource(BoolCb extractCallback, base::DictPtr cfgData);
    engine::Routine StartNormalUpdate(bool isForce,
                                      std::function<void(bool needUpdate, bool error)> callback);
    engine::Routine UpdateSection(std::string dirName, BoolCb sectionCallback);
    void LoadLocalManifest();

    // The game restart that the dialogs offer; start-up fills it when it registers.
    static void SetRestartGame(std::function<void()> restart);

    static constexpr const char* kBaseUrlSetting = "hotFixBaseUrl";
    static constexpr const char* kInsecureSetting = "allowInsecureHttp";
    static constexpr const char* kStoreUrlSetting = "hotFixStoreUrl";
    // The base64 of the raw 32-byte Ed25519 key that signs the configuration and manifests.
    static constexpr const char* kPublicKeySetting = "hotFixPublicKey";
    // Marks, beside a task record, an apply that has begun.
    static constexpr const char* kApplyMark = "TCApply.txt";
    static constexpr const char* kStagedFiles = "TCFiles";
    static constexpr const char* kExtractBooks = "TCEDir";
    // The ending of a signature's address and file name.
    static constexpr const char* kSignatureEnding = ".sig";

    // The store page that the store dialog opens (setting "hotFixStoreUrl", else "APP_LINK").
    static std::string StoreLink();

private:
    engine::Routine ExtractFlow(BoolCb extractCallback, bool onlyExtract);
    engine::Routine PreloadFlow(BoolCb callback);
    engine::Routine SectionFlow(std::string dirName, BoolCb callback);
    // The record of these versions carried on (`rec` null, its outcome in `error`), or a new one.
    engine::Routine ResumeOrNew(std::string key, std::string srcVersion, Opt desVersion,
                                std::string srcRTPath, std::string desRTPath, std::string tCRTPath,
                                bool isForce, base::DictPtr& rec, bool& error);
    // The local manifest read again after content changed; the flow keeps its level.
    void ReloadManifest();
    void OfferRestart(const char* title, const char* message, std::function<void()> before,
                      std::function<void()> onLater);
    std::string LevelKey() const { return HF_LEVEL_Name(hfLevel); }
    void SetLevel(HF_LEVEL level);
    // Starts a flow on the routine controller. Once the singletons are being torn down there is
    // none: the flow does not run and `refused` is told false instead.
    engine::RoutineHandle Run(engine::Routine r, const BoolCb& refused = {});
    // Fetches the listed entries of "updateList" into `staged`, files up to ten at a time, then
    // manifests one at a time in list order; `error` is set when one fails.
    engine::Routine FetchEntries(std::string progressKey, base::ListPtr list,
                                 std::vector<std::size_t> indices, std::string srcRTPath, std::string staged,
                                 bool& error);
    void Apply(const base::DictPtr& mTCData, const std::string& progressKey, const std::string& desRTPath,
               const std::string& tCRTPath, const std::vector<StagedFile>& states);

    // Bytes the files being fetched hold together (the limit "hotFixInFlightBytes").
    std::uint64_t inFlightBytes_ = 0;
};

// Registers the update records, the progress table and the controller.
void RegisterHotFixCtrTypes();

}  // namespace PModule
