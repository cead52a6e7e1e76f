/*
 * Joins catalog state, loads, handle caches and preloading in one controller. Typed templates turn
 * their type argument into a type record and their callback into an untyped one, then hand over to
 * the record-based forms, so the loading itself is written once. Names go through the indexes and
 * the current quality to an address, so the catalog and the quality come first. Private static
 * routines take a weak pointer to the manager along with their own copies of the arguments, which
 * lets the manager be destroyed while they are still in progress.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/TypeRegistry.h"
#include "base/Value.h"
#include "core/PSlt.h"
#include "engine/assets/AssetSystem.h"
#include "engine/object/Routine.h"
#include "engine/object/SceneLoading.h"
#include "engine/object/Task.h"
#include "res/manager/AASCacheItem.h"
#include "res/manager/LoadIndicator.h"
#include "res/manager/MResAas.h"
#include "res/manager/MResCfg.h"
#include "res/manager/OrderedMap.h"

namespace PModule {

class PCoroutineCtr;

// The resource manager: the catalog indexes read from "MResCfg.txt", the label index files and
// "MResInner.txt"; the quality choice; every asset load from the catalog (outer store) and the
// packaged resources (inner store); and the handle caches that keep loaded assets alive until
// their label or key is released. Main thread only.
//
// Loads are typed (`LoadRes<T>`), by type record (`LoadRes(type, ...)`) or by type name for
// scripts. A load given a callback is asynchronous and returns null; without one it blocks and
// returns the asset (and still calls a given callback). Every callback runs once.
class PResCtr : public PSlt {
public:
    using ObjectPtr = base::ObjectPtr;
    using ObjList = std::shared_ptr<std::vector<ObjectPtr>>;
    using AssetCb = std::function<void(ObjectPtr)>;
    using PercentCb = std::function<void(float)>;
    using BoolCb = std::function<void(bool)>;
    // (asset, assets so far, number of keys)
    using EachCb = std::function<void(ObjectPtr, int, int)>;
    using ListCb = std::function<void(ObjList)>;
    // Stored as AssetCb by way of Untyped, so the callback gets null when the loaded asset is not
    // a T.
    template <class T>
    using Cb = std::function<void(std::shared_ptr<T>)>;
    using TypePtr = const base::TypeInfo*;
    using CacheList = std::vector<AASCacheItemPtr>;
    using CacheMap = OrderedMap<CacheList>;

    // Leaves both handle caches null; OnInitSlt makes them, so caching cannot start before that
    // call.
    PResCtr();
    // Call it only once a shared_ptr owns the manager: it needs Weak, which rests on
    // shared_from_this. It also hooks the engine's atlas requests when an engine exists.
    void OnInitSlt() override;
    // Clears the catalog, unhooks the atlas requests, drops the shaders and resets the label
    // references with nothing excluded.
    void OnDestroySlt() override;

    static constexpr bool labelAutoLower = false;

    // ---- state ----
    OrderedMap<std::int32_t> labelRefCount;
    // ResetData empties this, resIndex and srcIndex in one go, so no look-up is left with entries
    // of a catalog that is gone.
    OrderedMap<MResItemIndex> labelIndex;
    // Searched before srcIndex by GetResItemOuter, so where a name is in both, this entry is the
    // one found.
    MResItemIndex resIndex;
    std::shared_ptr<OrderedMap<std::string>> innerIndex;  // null until "MResInner.txt" is read
    MResItemIndex srcIndex;
    std::shared_ptr<std::vector<std::string>> lblArr;  // null: no configuration
    // Null after ResetData, as are lblArr and both label tables below, so test the pointer before
    // use.
    std::shared_ptr<std::vector<std::string>> lblArrLocal;
    std::shared_ptr<OrderedMap<std::string>> lblCfg;
    std::shared_ptr<OrderedMap<std::string>> lblCfgLocal;
    // ResetData leaves this member and those after it, down to encrypt, as they are, so their
    // values outlast a catalog reset until something overwrites them.
    OrderedMap<std::int32_t> preloadType;
    OrderedMap<std::vector<std::string>> PreloadType_Lv0;
    OrderedMap<std::vector<std::string>> PreloadType_Lv1;
    std::vector<std::string> sceneNameArr;
    std::int32_t resMode = 0;
    std::string pbFile;
    std::string pbJFile;
    std::string resVersion;
    std::vector<std::string> lblArrBasicUpdate;
    bool encrypt = false;
    // Type name to the asset type its loads use; null until first used.
    std::shared_ptr<OrderedMap<TypePtr>> loadResMethods;
    std::shared_ptr<OrderedMap<TypePtr>> loadResFromAasMethods;
    std::shared_ptr<OrderedMap<base::MethodPtr>> loadAssetsReflMethods;
    std::shared_ptr<CacheMap> cacheByLabel;  // made by OnInitSlt, never replaced
    // Null until OnInitSlt makes it along with cacheByLabel.
    std::shared_ptr<CacheMap> cacheByKey;
    // Not owned: it points at the shared table in MConfig. The map is walked in ascending id
    // order, so GetDefaultQuality returns the lowest id when two entries have the wanted key.
    const std::map<int, std::string>* qualityKeys;
    // Cleared by OnDestroySlt but not by ResetData, so a catalog reset keeps the shaders.
    OrderedMap<OrderedMap<engine::ShaderPtr>> shaderInstances;

    // ---- quality and names ----
    int QualityId() const { return qualityId_; }
    // Changes the number alone: no table check, no saving and no notification. CheckResLegal goes
    // by the id and GetResName fills in the key, so set both to the same quality or entries will
    // be picked for one and addressed for another.
    void SetQualityId(int id) { qualityId_ = id; }
    const std::string& QualityKey() const { return qualityKey_; }
    void SetQualityKey(std::string key) { qualityKey_ = std::move(key); }

    // Puts the label pointers back to null, which means no configuration. Pass false to keep the
    // packaged map; otherwise GetResPathInner reads it again on its next look-up.
    void ResetData(bool cleanDicInner);
    void InitInnerData();
    // Run it before addresses are resolved. Until a quality is set, an entry with ql above 0 has
    // {0} replaced with empty text, so ui_{0}.png would give ui_.png.
    void InitQuality();
    // Picks hd on devices with the needed texture support and ld on others. Gives -1 if the table
    // lacks the wanted key; that equals the starting id, so SetQuality refuses it on a fresh
    // manager.
    int GetDefaultQuality();
    // All three block sizes are required; a device with only 4x4 and 6x6 counts as unsupported.
    static bool IsSupportASTC();
    // Returns q after a change and -1 when nothing changed, be it for an unknown id or for the one
    // already set, so -1 alone does not mean failure. Saving and notifying happen only on a
    // change.
    int SetQuality(int q, bool save2Local, bool sendNotify);
    // Gives the index's own entry, not a copy, so a change to it shows in later look-ups. Null for
    // an empty or unknown name.
    MResItemAasPtr GetResItemOuter(const std::string& name) const;
    // The entry's address for the current quality; none when the entry does not serve it.
    std::optional<std::string> GetResName(const MResItemAas& item) const;
    // The packaged path: empty text without a map, none for a name the map lacks.
    std::optional<std::string> GetResPathInner(const std::string& fileName);
    // Type 2 asks the packaged map alone, type 1 the catalog alone, and another value the catalog
    // first and then the packaged map. An empty packaged path counts as missing. Not const because
    // the packaged map may be read on first use.
    bool CheckResExist(const std::string& fileName, int resType);
    bool CheckResLegal(const MResItemAas& item) const;
    // Also false for every label while lblArr is null.
    bool CheckLableExist(const std::string& label) const;
    // Keeps the order of the input, and its duplicates: asking for a, x, a with only a known gives
    // a, a.
    std::vector<std::string> CheckLableExist(const std::vector<std::string>& labels) const;
    // Starts the asset system if it is not initialized, then looks the key up without waiting on
    // the handle. AASCheckAssetExists skips that start and asks the locators as they are.
    static engine::LocationPtr CheckResExistAas(const std::string& key);
    static bool AASCheckAssetExists(const std::string& key);
    // A tag without a quality tail is used as it is, so icons gives icons.spriteatlas; with a
    // tail, InitQuality runs first if no quality key is set.
    void OnAtlasRequested(const std::string& tag, const engine::AssetSystem::AtlasCallback& callback);

    // ---- catalog files ----
    engine::Routine InitMRes(PercentCb callback = {});
    void InitMResQuick(std::optional<std::vector<std::string>> lblArrBasicUpdate, BoolCb callback = {},
                       PercentCb callbackPercent = {});
    void LoadMResSync(const std::vector<std::string>& keys, BoolCb callback = {},
                      PercentCb callbackPercent = {});
    engine::Routine InitMResConfig(PercentCb percentCb = {});
    // Applies the configuration text; false when there is none or it does not build a record.
    bool ApplyMResCfg(const std::shared_ptr<engine::TextAsset>& textAsset);
    engine::Routine InitMResOuter(PercentCb percentCb = {});
    // The label is taken by value, as in the other public routine members: a routine goes on after
    // the call that made it, when a reference to the caller's string might no longer hold.
    engine::Routine LoadMRes(std::string label, BoolCb callback = {}, PercentCb percentCb = {});
    void MergeLabelIndex(const std::string& label, const MResItemIndex& resDic, const MResItemIndex& srcDic);
    std::vector<std::string> GetPreloadTypes(const std::string& label) const;
    void InitSceneNames();
    void InitMResInner();

    // ---- loads ----
    ObjectPtr LoadRes(TypePtr type, const std::string& fileName, int resType = 1,
                      const std::string& suffix = "", AssetCb callback = {}, PercentCb percentCb = {});
    // Two plain strings land here: LoadRes("a", "b") loads file b as type a. The typed template
    // must have its T named and takes the file name first.
    ObjectPtr LoadRes(const std::string& typeName, const std::string& fileName, int resType = 1,
                      const std::string& suffix = "", AssetCb callback = {}, PercentCb percentCb = {});
    ObjectPtr LoadResOuter(TypePtr type, const std::string& fileName, const std::string& suffix = "",
                           AssetCb callback = {}, PercentCb percentCb = {});
    ObjectPtr LoadResFromAas(TypePtr type, const std::string& key, const std::string& suffix = "",
                             AssetCb callback = {}, PercentCb percentCb = {});
    // The type name comes first and the file name second; in the typed template, with T named, the
    // key is first and a suffix second, so the same two strings mean different things.
    ObjectPtr LoadResFromAas(const std::string& typeName, const std::string& fileName,
                             const std::string& suffix = "", AssetCb callback = {}, PercentCb percentCb = {});
    ObjectPtr LoadResInner(TypePtr type, const std::string& fileName, AssetCb cb = {},
                           PercentCb percentCb = {});
    // The caller states with isSync whether to wait; the LoadRes forms have no such flag and go by
    // whether a callback is given.
    ObjectPtr LoadAssetAsync(TypePtr type, const std::string& key, bool isSync, AssetCb callback = {},
                             const std::string& label = "", const std::string& name = "",
                             PercentCb percentCb = {});
    // Takes a location already found, such as the one CheckResExistAas returns, in place of a key
    // to be looked up. That call returns null when no locator knows the key, so test its result
    // before passing it on.
    ObjectPtr LoadAssetAsync(TypePtr type, const engine::LocationPtr& location, bool isSync,
                             AssetCb callback = {}, const std::string& label = "",
                             const std::string& name = "", PercentCb percentCb = {});
    ObjectPtr LoadAssetAsyncByKeys(TypePtr type, const std::vector<std::string>& keys, bool isSync,
                                   AssetCb callback = {}, const std::string& label = "",
                                   const std::string& name = "", PercentCb percentCb = {});
    engine::Routine LoadAssetAsync_CRT(TypePtr type, std::string key, AssetCb callback = {},
                                       std::string label = "", std::string name = "",
                                       PercentCb percentCb = {});
    engine::Task<ObjectPtr> LoadAssetAsync_Task(TypePtr type, const std::string& key, AssetCb callback = {},
                                                const std::string& label = "", const std::string& name = "",
                                                PercentCb percentCb = {});
    ObjList LoadAssetsAsync(TypePtr type, const std::vector<std::string>& keys, bool isSync,
                            EachCb percentCallback = {}, ListCb endCallback = {},
                            const std::string& label = "");
    engine::Routine LoadAssetsAsync_CRT(TypePtr type, std::vector<std::string> keys,
                                        EachCb percentCallback = {}, ListCb endCallback = {},
                                        std::string label = "", PercentCb percentCb = {});
    engine::Task<ObjList> LoadAssetsAsync_Task(TypePtr type, const std::vector<std::string>& keys,
                                               EachCb percentCallback = {}, ListCb endCallback = {},
                                               const std::string& label = "");
    base::Value LoadAssetAsync_Refl(const std::string& typeName, const std::string& resName,
                                    const base::Value& method = {});
    base::MethodPtr LoadAssetAsync_Refl_GetMethod();
    engine::Task<bool> InitMResOuterTest1();
    engine::Routine InitMResOuterTest2();
    void InitMResOuterTest3();
    engine::Routine InitMResOuterTest4();

    // The asset type a type name loads as (engine-qualified name first, then the name as given).
    TypePtr GetLoadResMethod(const std::string& typeName);
    bool InitLoadResMethods();
    TypePtr GetLoadResFromAasMethod(const std::string& typeName);
    bool InitLoadResFromAasMethods();
    // Static, with the handle held by value, so progress reports do not depend on the manager
    // staying alive.
    static engine::Routine ReportHandleProgress(engine::AssetHandle handle, PercentCb percentCb);
    static engine::Routine ReportOperationProgress(engine::AssetHandle request, PercentCb percentCb);

    // Typed forms.
    template <class T>
    std::shared_ptr<T> LoadRes(const std::string& fileName, int resType = 1, const std::string& suffix = "",
                               Cb<T> callback = {}, PercentCb percentCb = {}) {
        // Cast gives null for an asset of another type, so a null result can mean a failed load, a
        // wrong T, or an asynchronous load whose asset goes to the callback.
        return Cast<T>(
            LoadRes(TypeOf<T>(), fileName, resType, suffix, Untyped(std::move(callback)), percentCb));
    }
    template <class T>
    std::shared_ptr<T> LoadResFromAas(const std::string& key, const std::string& suffix = "",
                                      Cb<T> callback = {}, PercentCb percentCb = {}) {
        return Cast<T>(LoadResFromAas(TypeOf<T>(), key, suffix, Untyped(std::move(callback)), percentCb));
    }
    template <class T>
    std::shared_ptr<T> LoadResInner(const std::string& fileName, Cb<T> cb = {}, PercentCb percentCb = {}) {
        return Cast<T>(LoadResInner(TypeOf<T>(), fileName, Untyped(std::move(cb)), percentCb));
    }
    template <class T>
    std::shared_ptr<T> LoadAssetAsync(const std::string& key, bool isSync, Cb<T> callback = {},
                                      const std::string& label = "", const std::string& name = "",
                                      PercentCb percentCb = {}) {
        // The type record and the string key select the overload for keys; the template itself is
        // out of reach without an explicit T, so the call does not recurse.
        return Cast<T>(
            LoadAssetAsync(TypeOf<T>(), key, isSync, Untyped(std::move(callback)), label, name, percentCb));
    }
    template <class T>
    engine::Routine LoadAssetAsync_CRT(std::string key, Cb<T> callback = {}, std::string label = "",
                                       std::string name = "", PercentCb percentCb = {}) {
        return LoadAssetAsync_CRT(TypeOf<T>(), std::move(key), Untyped(std::move(callback)), std::move(label),
                                  std::move(name), std::move(percentCb));
    }

    // ---- handle cache ----
    void AddCacheAASBdl(const std::string& label, const engine::AssetHandle& bdl, const std::string& name,
                        const std::string& key);
    // Name comes first and label second, the reverse of AddCacheAASBdl; both are strings, so the
    // compiler will not catch a swap.
    bool RmvCacheAASBdlByName(const std::string& name, const std::string& label);
    bool RmvCacheAASBdlsByLabel(const std::string& label);
    void RmvCacheAASBdlsByLabels(const std::vector<std::string>& labels);
    void RmvCacheAASBdls(const std::vector<std::string>* excludes = nullptr);
    void RmvCacheAASBdlsNoLabel(const std::string& key = "");
    // labels and excludes have the same pointer type, so a swapped pair compiles; to give only
    // excludes, pass nullptr first.
    void ClearMemory_AAS(const std::vector<std::string>* labels = nullptr,
                         const std::vector<std::string>* excludes = nullptr);
    void ClearMemory(const std::vector<std::string>* labels = nullptr,
                     const std::vector<std::string>* excludes = nullptr);
    engine::ShaderPtr GetShader(const std::string& shaderName, const std::string& label);
    void RmvCacheShadersByLabel(const std::string& label);
    void RmvCacheShadersAll();
    bool ReleaseLabelRef(const std::string& label);
    std::vector<std::string> ReleaseLabelRefs(const std::vector<std::string>& labels);
    // OnDestroySlt calls this with null as its last step, after the catalog has been cleared, so
    // it cannot count on finding labels in the indexes there.
    void ResetLabelRefs(const std::vector<std::string>* excludes = nullptr);

    // ---- script sources and built-in panels ----
    MResItemAasPtr GetSrc(const std::string& fileName) const;
    base::BytesPtr GetSrcByteArr(const std::string& fileName, const std::string& label = "",
                                 Cb<engine::TextAsset> callback = {}, PercentCb percentCb = {});
    std::optional<std::string> GetSrcContent(const std::string& fileName, const std::string& label = "",
                                             Cb<engine::TextAsset> callback = {}, PercentCb percentCb = {});
    std::vector<std::string> GetSrcNameList() const;
    ObjectPtr GetPnlDataInner(const std::string& panelName) const;

    // ---- local images ----
    // Image files of the device become sprites of the whole picture; textures become ".png",
    // ".jpg" or ".tga" files (the extension chosen without regard to case; any other writes
    // nothing). Bytes that do not decode, and reads that fail, give none; only two-dimensional
    // textures with pixels are written, anything else is a warning. The manager keeps nothing:
    // the texture and sprite belong to the caller.
    using DoneCb = std::function<void()>;
    // Without `cb`: the sprite, pivot at the centre, or none. With `cb`: none, and `cb` gets the
    // sprite (pivot at the lower-left corner) or none from a routine.
    static std::shared_ptr<engine::Sprite> LoadSpriteLocal(const std::string& path,
                                                           Cb<engine::Sprite> cb = {});
    // Writes `tex` to the full path; with `cb`, in the background, and `cb` runs once the write
    // is over (whether it worked or not). An empty path does nothing, `cb` included.
    static void SaveImagePath(const engine::AnyTexturePtr& tex, const std::string& filePath, DoneCb cb = {});
    // The same below the persistent folder; a path that would leave it is refused.
    static void SaveImagePersistentDataPath(const engine::AnyTexturePtr& tex, const std::string& filePathRel,
                                            DoneCb cb = {});
    static engine::Routine LoadSpriteLocalCrt(std::string path, Cb<engine::Sprite> cb);
    static engine::Routine SaveImageCrt(engine::AnyTexturePtr tex, std::string filePath, DoneCb cb);

    static void RegisterTypes();

    // ---- preloading, scenes and node templates ----
    using StrList = std::vector<std::string>;
    using IndicatorPtr = std::shared_ptr<LoadIndicator>;
    // Called with the run's indicator after each step of a label preload.
    using IndicatorCb = std::function<void(IndicatorPtr)>;
    using EndCb = std::function<void()>;
    using NameCb = std::function<void(std::optional<std::string>)>;
    using NodePtr = std::shared_ptr<engine::Node>;
    using NodeCb = std::function<void(NodePtr)>;
    using CtrPtr = std::shared_ptr<PCoroutineCtr>;
    // One label's entries by type name, types in the order of their first entry.
    using TypeGroups = OrderedMap<std::vector<MResItemAasPtr>>;

    // Adds a reference to every label and preloads those that had none (one type at a time).
    void PreloadRes(const StrList& labels, IndicatorCb percentCallback = {}, EndCb endCallback = {},
                    std::optional<StrList> types = std::nullopt, float timeout = -1);
    engine::Routine PreloadResCrt(StrList labels, IndicatorCb percentCallback = {}, EndCb endCallback = {},
                                  std::optional<StrList> types = std::nullopt, float timeout = -1);
    engine::Routine PreloadResByLabels_ReflQueueSgl(StrList labels, IndicatorCb percentCallback = {},
                                                    EndCb endCallback = {},
                                                    std::optional<StrList> types = std::nullopt,
                                                    float timeout = -1);
    // data2Preload is taken by value, so the routine keeps its own grouping while callers go on
    // changing theirs; the entries themselves are shared pointers and remain common.
    engine::Routine PreloadResByLabel_ReflQueueSgl(std::string label, TypeGroups data2Preload,
                                                   IndicatorPtr indicator, IndicatorCb percentCallback = {},
                                                   std::optional<StrList> types = std::nullopt,
                                                   float timeout = -1);
    engine::Routine PreloadResByLabels(StrList keys, IndicatorCb percentCallback = {}, EndCb endCallback = {},
                                       float timeout = -1);
    void PreloadResByLabel(const CtrPtr& ctr, const std::string& label, IndicatorPtr indicator,
                           IndicatorCb percentCallback = {});
    engine::Routine PreloadResByLabelsQueue(StrList keys, IndicatorCb percentCallback = {},
                                            EndCb endCallback = {}, float timeout = -1);
    engine::Routine PreloadResByLabelQueue(CtrPtr ctr, std::string label, IndicatorPtr indicator,
                                           IndicatorCb percentCallback = {}, float timeout = -1);
    engine::Routine PreloadResByLabels_Refl(StrList labels, IndicatorCb percentCallback = {},
                                            EndCb endCallback = {}, float timeout = -1);
    void PreloadResByLabel_Refl(const std::string& label, IndicatorPtr indicator,
                                IndicatorCb percentCallback = {});
    engine::Routine PreloadResByLabels_ReflQueue(StrList labels, IndicatorCb percentCallback = {},
                                                 EndCb endCallback = {}, float timeout = -1);
    engine::Routine PreloadResByLabel_ReflQueue(std::string label, IndicatorPtr indicator,
                                                IndicatorCb percentCallback = {}, float timeout = -1);
    // Bulk loads by type name (or through a method from the method cache); an invalid handle
    // when the type is unknown. Nothing is cached.
    engine::AssetHandle LoadAssetsAsync_Refl(const std::string& typeName, const StrList& resNames,
                                             AssetCb callback, const base::MethodPtr& method = nullptr);
    engine::AssetHandle LoadAssetsAsync_ReflSgl(const std::string& typeName, const StrList& resNames,
                                                AssetCb callback, const base::MethodPtr& method = nullptr);
    // The caller has to hold on to the returned handle, since the manager keeps no record of it.
    static engine::AssetHandle LoadAssetsAsync_Refl_Tmp(TypePtr type, const StrList& keys, AssetCb callback,
                                                        engine::MergeMode mode);
    template <class T>
    static engine::AssetHandle LoadAssetsAsync_Refl_Tmp(const StrList& keys, AssetCb callback,
                                                        engine::MergeMode mode) {
        return LoadAssetsAsync_Refl_Tmp(TypeOf<T>(), keys, std::move(callback), mode);
    }
    bool AddLabelRef(const std::string& label);
    StrList AddLabelRefs(const StrList& labels);
    // The grouping goes into data2Load. Its nested ordered maps keep the order in which types are
    // first added, and a walk over them follows that order.
    std::int32_t GroupLabelItemsByType(const std::string& label, const MResItemIndex& items,
                                       OrderedMap<TypeGroups>& data2Load,
                                       const std::optional<StrList>& types);
    engine::Routine PreloadResByType(std::string label, std::string typeName, StrList namesArr,
                                     IndicatorPtr indicator, IndicatorCb percentCallback = {});
    template <class T>
    engine::Routine PreloadTyped(std::string label, StrList names, IndicatorPtr indicator,
                                 IndicatorCb percentCallback = {}) {
        return PreloadTyped(TypeOf<T>(), std::move(label), std::move(names), std::move(indicator),
                            std::move(percentCallback));
    }
    engine::Routine PreloadTyped(TypePtr type, std::string label, StrList names, IndicatorPtr indicator,
                                 IndicatorCb percentCallback = {});
    static engine::Routine PreloadScenes(StrList names, IndicatorCb percentCallback, IndicatorPtr indicator);
    bool InitLoadAssetsReflMethods();
    bool GetLoadAssetsReflMethod(const std::string& typeName, base::MethodPtr& method);

    // resType defaults to 0 here, not to 1 as for LoadRes and LoadPrefab; in CheckResExist such a
    // value looks in the catalog first and then among the packaged resources.
    std::optional<std::string> LoadScene(const std::string& name, NameCb callback = {}, int resType = 0,
                                         PercentCb percentCallback = {});
    std::optional<std::string> LoadSceneOuter(const std::string& name, NameCb callback = {},
                                              PercentCb percentCallback = {});
    std::optional<std::string> LoadSceneInner(const std::string& name, NameCb callback = {},
                                              PercentCb percentCb = {});
    engine::Routine LoadSceneOuterCrt(std::string key, NameCb callback = {}, PercentCb percentCb = {});
    // With `callback`, a template that cannot be loaded logs and calls back nothing; C++ callers
    // that must hear of it give `failed`, which runs instead.
    NodePtr LoadPrefab(const std::string& fileName, int resType = 1, engine::Node* t = nullptr,
                       NodeCb callback = {}, PercentCb percentCb = {}, std::function<void()> failed = {});
    static engine::Routine ReportSceneProgress(engine::SceneOperationPtr operation, PercentCb percentCb);

    // The timeout defaults to 5 here and to -1 in the label preloads, so calls that leave it out
    // do not run under the same limit.
    void PreloadResByNames(const std::string& label, const StrList& names, EndCb endCallback = {},
                           PercentCb percentCallback = {}, float timeout = 5);
    void PreloadResByName(const std::string& label, const std::string& name, AssetCb endCallback = {});
    engine::Routine PreloadResByNamesCrt(std::string label, StrList names, EndCb endCallback = {},
                                         PercentCb percentCallback = {}, float timeout = 5);
    engine::Routine PreloadResByNameCrt(std::string label, std::string name, AssetCb endCallback = {});
    // Ends once `flag` holds or `timeout` seconds have passed since `startTime` (frame time).
    static engine::Routine WaitFlagOrTimeout(float timeout, float startTime, std::function<bool()> flag);

    static void RegisterPreloadTypes();

    // The working data of one preload run, shared with the loads it starts.
    struct PreloadRun;

private:
    // The weak pointer lets the manager die while the routine waits. A routine of this kind has to
    // lock it again after every wait, treat null as the end of its work, and not hold the lock
    // across a wait, which would keep the manager alive.
    static engine::Routine PreloadTypedImpl(std::weak_ptr<PResCtr> self, TypePtr type, std::string label,
                                            StrList names, IndicatorPtr indicator,
                                            IndicatorCb percentCallback, std::shared_ptr<PreloadRun> run);
    static engine::Routine PreloadTypeImpl(std::weak_ptr<PResCtr> self, std::string label,
                                           std::string typeName, StrList names, IndicatorPtr indicator,
                                           IndicatorCb percentCallback, std::shared_ptr<PreloadRun> run);
    static engine::Routine GatherLabels(std::weak_ptr<PResCtr> self, StrList labels, IndicatorPtr indicator,
                                        std::shared_ptr<PreloadRun> run);
    static engine::Routine SglImpl(std::weak_ptr<PResCtr> self, StrList labels, IndicatorCb percentCallback,
                                   EndCb endCallback, std::optional<StrList> types, float timeout,
                                   std::shared_ptr<PreloadRun> run);
    static engine::Routine SglLabelImpl(std::weak_ptr<PResCtr> self, std::string label,
                                        TypeGroups data2Preload, IndicatorPtr indicator,
                                        IndicatorCb percentCallback, float timeout,
                                        std::shared_ptr<PreloadRun> run);
    static engine::Routine AllAtOnceImpl(std::weak_ptr<PResCtr> self, StrList labels,
                                         IndicatorCb percentCallback, EndCb endCallback, float timeout,
                                         bool reflective, std::shared_ptr<PreloadRun> run);
    static engine::Routine QueueImpl(std::weak_ptr<PResCtr> self, StrList labels, IndicatorCb percentCallback,
                                     EndCb endCallback, float timeout, bool reflective,
                                     std::shared_ptr<PreloadRun> run);
    static engine::Routine QueueLabelImpl(std::weak_ptr<PResCtr> self, CtrPtr ctr, std::string label,
                                          IndicatorPtr indicator, IndicatorCb percentCallback, float timeout,
                                          bool reflective, std::shared_ptr<PreloadRun> run);
    // Not a routine itself, so it does not wait for the loads. The run is passed as a shared
    // pointer so that those loads can hold on to it after this call.
    void StartTypedLoads(const CtrPtr& ctr, const std::string& label, const IndicatorPtr& indicator,
                         const IndicatorCb& percentCallback, const std::shared_ptr<PreloadRun>& run);
    void StartReflectiveLoads(const std::string& label, const IndicatorPtr& indicator,
                              const IndicatorCb& percentCallback, const std::shared_ptr<PreloadRun>& run);
    // Starts the reflective load of one type; a scene type gives the routine that counts it.
    engine::Routine StartReflectiveLoad(const std::string& label, const std::string& typeName,
                                        const StrList& addresses, const IndicatorPtr& indicator,
                                        const IndicatorCb& percentCallback,
                                        const std::shared_ptr<PreloadRun>& run);
    static engine::Routine SceneOuterImpl(std::weak_ptr<PResCtr> self, std::string key, NameCb callback,
                                          PercentCb percentCb);
    static engine::Routine NamesImpl(std::weak_ptr<PResCtr> self, std::string label, StrList names,
                                     EndCb endCallback, PercentCb percentCallback, float timeout);
    static engine::Routine NameImpl(std::weak_ptr<PResCtr> self, std::string label, std::string name,
                                    AssetCb endCallback);
    static engine::Routine EnsureLabelIndex(std::weak_ptr<PResCtr> self, std::string label);

private:
    static void RegisterImageTypes();
    template <class T>
    static TypePtr TypeOf() {
        return engine::AssetSystem::TypeOf<T>();
    }
    // Shares ownership with o, and gives null for a null o.
    template <class T>
    static std::shared_ptr<T> Cast(const ObjectPtr& o) {
        return std::dynamic_pointer_cast<T>(o);
    }
    template <class T>
    static AssetCb Untyped(Cb<T> cb) {
        // An empty callback has to stay empty. Wrapped in the lambda it would count as given, so a
        // blocking load would turn asynchronous, and calling it would throw.
        if (!cb) return {};
        // The lambda owns the callback, as the load may finish long after the caller has returned.
        return [cb = std::move(cb)](ObjectPtr o) { cb(std::dynamic_pointer_cast<T>(o)); };
    }
    // Used for callbacks and routines that may outlive the manager. Not for the constructor, where
    // no shared_ptr owns the object yet and shared_from_this fails.
    std::weak_ptr<PResCtr> Weak();
    // Needs a current engine. Where it may be missing, as in OnInitSlt and OnDestroySlt,
    // CurrentOrNull is tested first.
    static engine::AssetSystem& Assets();
    // Starts a routine on the routine controller; 0 when there is none.
    static std::uint32_t Start(engine::Routine r);
    TypePtr ResolveLoadType(const std::string& typeName, bool plainToo) const;
    // The table pointer is passed by reference, so that a table which is still null can be made in
    // place on first use.
    TypePtr TableLookup(std::shared_ptr<OrderedMap<TypePtr>>& table, bool prefillPlain,
                        const std::string* typeName);
    std::shared_ptr<engine::TextAsset> LoadConfigText(const std::string& fileName);
    static engine::Routine CrtImpl(std::weak_ptr<PResCtr> self, TypePtr type, std::string key,
                                   AssetCb callback, std::string label, std::string name,
                                   PercentCb percentCb);
    static engine::Routine BulkCrtImpl(std::weak_ptr<PResCtr> self, TypePtr type,
                                       std::vector<std::string> keys, EachCb percentCallback,
                                       ListCb endCallback, std::string label, PercentCb percentCb);
    static engine::Routine InitMResImpl(std::weak_ptr<PResCtr> self, PercentCb callback);
    static engine::Routine ConfigImpl(std::weak_ptr<PResCtr> self, PercentCb percentCb);
    static engine::Routine OuterImpl(std::weak_ptr<PResCtr> self, PercentCb percentCb);
    static engine::Routine LoadMResImpl(std::weak_ptr<PResCtr> self, std::string label, BoolCb callback,
                                        PercentCb percentCb);
    // list is a reference: if it lives in a cache map, that entry must stay put until the call
    // ends, since inserting into or erasing from an OrderedMap can move its entries.
    void ReleaseList(const std::string& label, const CacheList& list);

    // As bits, -1 is all ones, so before a quality is set CheckResLegal accepts every entry: 2 &
    // -1 is 2, not 0.
    int qualityId_ = -1;
    // Empty until a quality is set; OnAtlasRequested takes empty text as the sign to run
    // InitQuality.
    std::string qualityKey_;
    // Zero means no hook. The token is kept because the signal needs it to remove the handler.
    std::uint32_t atlasToken_ = 0;
    bool cfgApplied_ = false;
};

}  // namespace PModule
