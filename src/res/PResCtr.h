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
#include "engine/AssetSystem.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "res/AASCacheItem.h"
#include "res/MResAas.h"
#include "res/MResCfg.h"
#include "res/OrderedMap.h"

namespace PModule {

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
    template <class T>
    using Cb = std::function<void(std::shared_ptr<T>)>;
    using TypePtr = const base::TypeInfo*;
    using CacheList = std::vector<AASCacheItemPtr>;
    using CacheMap = OrderedMap<CacheList>;

    PResCtr();
    void OnInitSlt() override;
    void OnDestroySlt() override;

    static constexpr bool labelAutoLower = false;

    // ---- state ----
    OrderedMap<std::int32_t> labelRefCount;
    OrderedMap<MResItemIndex> labelIndex;
    MResItemIndex resIndex;
    std::shared_ptr<OrderedMap<std::string>> innerIndex;  // null until "MResInner.txt" is read
    MResItemIndex srcIndex;
    std::shared_ptr<std::vector<std::string>> lblArr;  // null: no configuration
    std::shared_ptr<std::vector<std::string>> lblArrLocal;
    std::shared_ptr<OrderedMap<std::string>> lblCfg;
    std::shared_ptr<OrderedMap<std::string>> lblCfgLocal;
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
    std::shared_ptr<OrderedMap<TypePtr>> loadAssetsReflMethods;
    std::shared_ptr<CacheMap> cacheByLabel;  // made by OnInitSlt, never replaced
    std::shared_ptr<CacheMap> cacheByKey;
    const std::map<int, std::string>* qualityKeys;
    OrderedMap<OrderedMap<engine::ShaderPtr>> shaderInstances;

    // ---- quality and names ----
    int QualityId() const { return qualityId_; }
    void SetQualityId(int id) { qualityId_ = id; }
    const std::string& QualityKey() const { return qualityKey_; }
    void SetQualityKey(std::string key) { qualityKey_ = std::move(key); }

    void ResetData(bool cleanDicInner);
    void InitInnerData();
    void InitQuality();
    int GetDefaultQuality();
    static bool IsSupportASTC();
    int SetQuality(int q, bool save2Local, bool sendNotify);
    MResItemAasPtr GetResItemOuter(const std::string& name) const;
    // The entry's address for the current quality; none when the entry does not serve it.
    std::optional<std::string> GetResName(const MResItemAas& item) const;
    // The packaged path: empty text without a map, none for a name the map lacks.
    std::optional<std::string> GetResPathInner(const std::string& fileName);
    bool CheckResExist(const std::string& fileName, int resType);
    bool CheckResLegal(const MResItemAas& item) const;
    bool CheckLableExist(const std::string& label) const;
    std::vector<std::string> CheckLableExist(const std::vector<std::string>& labels) const;
    static engine::LocationPtr CheckResExistAas(const std::string& key);
    static bool AASCheckAssetExists(const std::string& key);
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
    engine::Routine LoadMRes(std::string label, BoolCb callback = {}, PercentCb percentCb = {});
    void MergeLabelIndex(const std::string& label, const MResItemIndex& resDic, const MResItemIndex& srcDic);
    std::vector<std::string> GetPreloadTypes(const std::string& label) const;
    void InitSceneNames();
    void InitMResInner();

    // ---- loads ----
    ObjectPtr LoadRes(TypePtr type, const std::string& fileName, int resType = 1,
                      const std::string& suffix = "", AssetCb callback = {}, PercentCb percentCb = {});
    ObjectPtr LoadRes(const std::string& typeName, const std::string& fileName, int resType = 1,
                      const std::string& suffix = "", AssetCb callback = {}, PercentCb percentCb = {});
    ObjectPtr LoadResOuter(TypePtr type, const std::string& fileName, const std::string& suffix = "",
                           AssetCb callback = {}, PercentCb percentCb = {});
    ObjectPtr LoadResFromAas(TypePtr type, const std::string& key, const std::string& suffix = "",
                             AssetCb callback = {}, PercentCb percentCb = {});
    ObjectPtr LoadResFromAas(const std::string& typeName, const std::string& fileName,
                             const std::string& suffix = "", AssetCb callback = {}, PercentCb percentCb = {});
    ObjectPtr LoadResInner(TypePtr type, const std::string& fileName, AssetCb cb = {},
                           PercentCb percentCb = {});
    ObjectPtr LoadAssetAsync(TypePtr type, const std::string& key, bool isSync, AssetCb callback = {},
                             const std::string& label = "", const std::string& name = "",
                             PercentCb percentCb = {});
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
    static engine::Routine ReportHandleProgress(engine::AssetHandle handle, PercentCb percentCb);
    static engine::Routine ReportOperationProgress(engine::AssetHandle request, PercentCb percentCb);

    // Typed forms.
    template <class T>
    std::shared_ptr<T> LoadRes(const std::string& fileName, int resType = 1, const std::string& suffix = "",
                               Cb<T> callback = {}, PercentCb percentCb = {}) {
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
    bool RmvCacheAASBdlByName(const std::string& name, const std::string& label);
    bool RmvCacheAASBdlsByLabel(const std::string& label);
    void RmvCacheAASBdlsByLabels(const std::vector<std::string>& labels);
    void RmvCacheAASBdls(const std::vector<std::string>* excludes = nullptr);
    void RmvCacheAASBdlsNoLabel(const std::string& key = "");
    void ClearMemory_AAS(const std::vector<std::string>* labels = nullptr,
                         const std::vector<std::string>* excludes = nullptr);
    void ClearMemory(const std::vector<std::string>* labels = nullptr,
                     const std::vector<std::string>* excludes = nullptr);
    engine::ShaderPtr GetShader(const std::string& shaderName, const std::string& label);
    void RmvCacheShadersByLabel(const std::string& label);
    void RmvCacheShadersAll();
    bool ReleaseLabelRef(const std::string& label);
    std::vector<std::string> ReleaseLabelRefs(const std::vector<std::string>& labels);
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

private:
    static void RegisterImageTypes();
    template <class T>
    static TypePtr TypeOf() {
        return engine::AssetSystem::TypeOf<T>();
    }
    template <class T>
    static std::shared_ptr<T> Cast(const ObjectPtr& o) {
        return std::dynamic_pointer_cast<T>(o);
    }
    template <class T>
    static AssetCb Untyped(Cb<T> cb) {
        if (!cb) return {};
        return [cb = std::move(cb)](ObjectPtr o) { cb(std::dynamic_pointer_cast<T>(o)); };
    }
    std::weak_ptr<PResCtr> Weak();
    static engine::AssetSystem& Assets();
    // Starts a routine on the routine controller; 0 when there is none.
    static std::uint32_t Start(engine::Routine r);
    TypePtr ResolveLoadType(const std::string& typeName, bool plainToo) const;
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
    void ReleaseList(const std::string& label, const CacheList& list);

    int qualityId_ = -1;
    std::string qualityKey_;
    std::uint32_t atlasToken_ = 0;
    bool cfgApplied_ = false;
};

}  // namespace PModule
