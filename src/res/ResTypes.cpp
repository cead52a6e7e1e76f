#include "res/ResTypes.h"

#include "base/Bind.h"
#include "core/PNodeScheduleBdl.h"
#include "core/PSltCtr.h"
#include "engine/AssetBind.h"
#include "res/MRes.h"
#include "res/PDynAtlasCtr.h"
#include "res/PEncode.h"
#include "res/PFileCtr.h"
#include "res/PResCtr.h"
#include "res/PResHooks.h"

namespace PModule {

namespace {

using base::Value;
using std::string;
using StrList = std::vector<string>;

base::ObjectPtr Routine(engine::Routine r) {
    return std::make_shared<PRoutineObj>(std::move(r));
}

std::optional<StrList> OptList(const Value& v) {
    if (v.IsNull()) return std::nullopt;
    return base::FromValue<StrList>(v);
}

// Null for none, else the list.
std::unique_ptr<StrList> ListArg(const Value& v) {
    return v.IsNull() ? nullptr : std::make_unique<StrList>(base::FromValue<StrList>(v));
}

Value TypeTable(const std::shared_ptr<OrderedMap<const base::TypeInfo*>>& m) {
    if (!m) return {};
    auto d = base::MakeDict();
    for (const auto& [name, t] : *m) d->Append(name, t ? Value(t->fullName) : Value());
    return d;
}

void RegisterRecords() {
    using base::ClassBuilder;
    using base::TypeKind;
    ClassBuilder<MResItemAas>("PModule.MResItemAas", TypeKind::Record)
        .Base<base::Object>()
        .Field("nm", &MResItemAas::nm)
        .Field("tp", &MResItemAas::tp)
        .Field("a1", &MResItemAas::a1)
        .Field("lb", &MResItemAas::lb)
        .Field("ql", &MResItemAas::ql)
        .Static("New", [](base::DictPtr data) { return std::make_shared<MResItemAas>(data); })
        .Params({"data"});
    ClassBuilder<MResAas>("PModule.MResAas", TypeKind::Record)
        .Base<base::Object>()
        .Field("resDic", &MResAas::resDic)
        .Field("srcDic", &MResAas::srcDic)
        .Static("New", [](base::DictPtr data) { return std::make_shared<MResAas>(data); })
        .Params({"data"});
    ClassBuilder<MResCfg>("PModule.MResCfg", TypeKind::Record)
        .Base<base::Object>()
        .Field("resMode", &MResCfg::resMode)
        .Field("encrypt", &MResCfg::encrypt)
        .Field("resVersion", &MResCfg::resVersion)
        .Field("lblArrBasicUpdate", &MResCfg::lblArrBasicUpdate)
        .Field("lblArrLocal", &MResCfg::lblArrLocal)
        .Field("lblArr", &MResCfg::lblArr)
        .Field("lblCfgLocal", &MResCfg::lblCfgLocal)
        .Field("lblCfg", &MResCfg::lblCfg)
        .Field("preloadType", &MResCfg::preloadType)
        .Field("PreloadType_Lv0", &MResCfg::PreloadType_Lv0)
        .Field("PreloadType_Lv1", &MResCfg::PreloadType_Lv1)
        .Field("pbFile", &MResCfg::pbFile)
        .Field("pbJFile", &MResCfg::pbJFile)
        .Static("New", [](base::DictPtr data) { return std::make_shared<MResCfg>(data); })
        .Params({"data"});
    ClassBuilder<MResItem>("PModule.MResItem", TypeKind::Record)
        .Base<base::Object>()
        .Field("path", &MResItem::path)
        .Field("aBPath", &MResItem::aBPath)
        .Field("depABNames", &MResItem::depABNames)
        .Static("New", [](base::DictPtr data) { return std::make_shared<MResItem>(data); })
        .Params({"data"});
    ClassBuilder<MRes>("PModule.MRes", TypeKind::Record)
        .Base<base::Object>()
        .Field("resMode", &MRes::resMode)
        .Field("encrypt", &MRes::encrypt)
        .Field("resDic", &MRes::resDic)
        .Field("srcDic", &MRes::srcDic)
        .Static("New", [](base::DictPtr data) { return std::make_shared<MRes>(data); })
        .Params({"data"});
    ClassBuilder<MResInnerIndex>("PModule.MResInnerIndex", TypeKind::Record)
        .Base<base::Object>()
        .Field("map", &MResInnerIndex::map);
    ClassBuilder<AASCacheItem>("PModule.AASCacheItem", TypeKind::Record)
        .Base<base::Object>()
        .NoFactory()
        .Field("nm", &AASCacheItem::nm)
        .Field("bd", &AASCacheItem::bd);
    ClassBuilder<InnerPanelRecord>("PModule.InnerPanelRecord", TypeKind::Record)
        .Base<base::Object>()
        .Field("panelName", &InnerPanelRecord::panelName)
        .Field("resType", &InnerPanelRecord::resType);
}

void RegisterManager() {
    using C = PResCtr;
    using Cb = C::AssetCb;
    using Pc = C::PercentCb;
    base::ClassBuilder<C>("PModule.PResCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .StaticProperty("labelAutoLower", [] { return C::labelAutoLower; })
        .Field("labelRefCount", &C::labelRefCount)
        .Field("labelIndex", &C::labelIndex)
        .Field("resIndex", &C::resIndex)
        .Field("innerIndex", &C::innerIndex)
        .Field("srcIndex", &C::srcIndex)
        .Field("lblArr", &C::lblArr)
        .Field("lblArrLocal", &C::lblArrLocal)
        .Field("lblCfg", &C::lblCfg)
        .Field("lblCfgLocal", &C::lblCfgLocal)
        .Field("preloadType", &C::preloadType)
        .Field("PreloadType_Lv0", &C::PreloadType_Lv0)
        .Field("PreloadType_Lv1", &C::PreloadType_Lv1)
        .Field("sceneNameArr", &C::sceneNameArr)
        .Field("resMode", &C::resMode)
        .Field("pbFile", &C::pbFile)
        .Field("pbJFile", &C::pbJFile)
        .Field("resVersion", &C::resVersion)
        .Field("lblArrBasicUpdate", &C::lblArrBasicUpdate)
        .Field("encrypt", &C::encrypt)
        .Property("loadResMethods", [](C& c) { return TypeTable(c.loadResMethods); })
        .Property("loadResFromAasMethods", [](C& c) { return TypeTable(c.loadResFromAasMethods); })
        .Field("cacheByLabel", &C::cacheByLabel)
        .Field("cacheByKey", &C::cacheByKey)
        .Property("qualityKeys",
                  [](C& c) {
                      auto d = base::MakeDict();
                      for (const auto& [id, key] : *c.qualityKeys) d->Append(std::to_string(id), key);
                      return d;
                  })
        .Field("shaderInstances", &C::shaderInstances)
        .Property(
            "QualityId", [](C& c) { return c.QualityId(); }, [](C& c, int id) { c.SetQualityId(id); })
        .Property(
            "QualityKey", [](C& c) { return c.QualityKey(); },
            [](C& c, string k) { c.SetQualityKey(std::move(k)); })
        // Lifecycle, quality and names.
        .Method("OnInitSlt", &C::OnInitSlt)
        .Method("OnDestroySlt", &C::OnDestroySlt)
        .Method("ResetData", &C::ResetData)
        .Params({"cleanDicInner"})
        .Method("InitInnerData", &C::InitInnerData)
        .Method("InitQuality", &C::InitQuality)
        .Method("GetDefaultQuality", &C::GetDefaultQuality)
        .Static("IsSupportASTC", &C::IsSupportASTC)
        .Method("SetQuality", &C::SetQuality)
        .Params({"q", "save2Local", "sendNotify"})
        .Method("GetResItemOuter", &C::GetResItemOuter)
        .Params({"name"})
        .Method("GetResName",
                [](C& c, std::shared_ptr<MResItemAas> item) {
                    auto n = item ? c.GetResName(*item) : std::nullopt;
                    return n ? Value(*n) : Value();
                })
        .Params({"item"})
        .Method("GetResPathInner",
                [](C& c, string fileName) {
                    auto p = c.GetResPathInner(fileName);
                    return p ? Value(*p) : Value();
                })
        .Params({"fileName"})
        .Method("CheckResExist", &C::CheckResExist)
        .Params({"fileName", "resType"})
        .Method("CheckResLegal",
                [](C& c, std::shared_ptr<MResItemAas> item) { return item && c.CheckResLegal(*item); })
        .Params({"item"})
        .Method("CheckLableExist", [](C& c, string label) { return c.CheckLableExist(label); })
        .Params({"label"})
        .Method("CheckLableExist", [](C& c, StrList labels) { return c.CheckLableExist(labels); })
        .Params({"labels"})
        .Static("CheckResExistAas", &C::CheckResExistAas)
        .Params({"key"})
        .Static("AASCheckAssetExists", &C::AASCheckAssetExists)
        .Params({"key"})
        .Method("OnAtlasRequested",
                [](C& c, string tag, base::FunctionPtr callback) {
                    c.OnAtlasRequested(
                        tag, [callback](const engine::SpriteAtlasPtr& a) { base::CallWith(callback, a); });
                })
        .Params({"tag", "callback"})
        // Catalog files.
        .Method("InitMRes", [](C& c, Pc callback) { return Routine(c.InitMRes(std::move(callback))); },
                {Value()})
        .Params({"callback"})
        .Method("InitMResQuick",
                [](C& c, Value basic, C::BoolCb callback, Pc percent) {
                    c.InitMResQuick(OptList(basic), std::move(callback), std::move(percent));
                },
                {Value(), Value()})
        .Params({"lblArrBasicUpdate", "callback", "callbackPercent"})
        .Method("LoadMResSync", &C::LoadMResSync, {Value(), Value()})
        .Params({"keys", "callback", "callbackPercent"})
        .Method("InitMResConfig", [](C& c, Pc p) { return Routine(c.InitMResConfig(std::move(p))); },
                {Value()})
        .Params({"percentCb"})
        .Method("ApplyMResCfg", [](C& c, std::shared_ptr<engine::TextAsset> t) { return c.ApplyMResCfg(t); })
        .Params({"textAsset"})
        .Method("InitMResOuter", [](C& c, Pc p) { return Routine(c.InitMResOuter(std::move(p))); }, {Value()})
        .Params({"percentCb"})
        .Method("LoadMRes",
                [](C& c, string label, C::BoolCb cb, Pc p) {
                    return Routine(c.LoadMRes(std::move(label), std::move(cb), std::move(p)));
                },
                {Value(), Value()})
        .Params({"label", "callback", "percentCb"})
        .Method("MergeLabelIndex", &C::MergeLabelIndex)
        .Params({"label", "resDic", "srcDic"})
        .Method("GetPreloadTypes", &C::GetPreloadTypes)
        .Params({"label"})
        .Method("InitSceneNames", &C::InitSceneNames)
        .Method("InitMResInner", &C::InitMResInner)
        // Loads by type name.
        .Method("LoadRes",
                [](C& c, string typeName, string fileName, int resType, string suffix, Cb cb, Pc p) {
                    return c.LoadRes(typeName, fileName, resType, suffix, std::move(cb), std::move(p));
                },
                {1, "", Value(), Value()})
        .Params({"typeName", "fileName", "resType", "suffix", "callback", "percentCb"})
        .Method("LoadResFromAas",
                [](C& c, string typeName, string fileName, string suffix, Cb cb, Pc p) {
                    return c.LoadResFromAas(typeName, fileName, suffix, std::move(cb), std::move(p));
                },
                {"", Value(), Value()})
        .Params({"typeName", "fileName", "suffix", "callback", "percentCb"})
        .Method("LoadAssetAsync_Refl", &C::LoadAssetAsync_Refl, {Value()})
        .Params({"typeName", "resName", "method"})
        .Method("LoadAssetAsync_Refl_GetMethod",
                [](C& c) -> Value {
                    base::MethodPtr m = c.LoadAssetAsync_Refl_GetMethod();
                    if (!m) return {};
                    return base::MakeFunction([m](std::span<const Value> args) {
                        std::vector<Value> a(args.begin(), args.end());
                        return m->Invoke(Value(), std::move(a));
                    });
                })
        .Method("InitMResOuterTest1", [](C& c) { c.InitMResOuterTest1(); })
        .Method("InitMResOuterTest2", [](C& c) { return Routine(c.InitMResOuterTest2()); })
        .Method("InitMResOuterTest3", &C::InitMResOuterTest3)
        .Method("InitMResOuterTest4", [](C& c) { return Routine(c.InitMResOuterTest4()); })
        .Method("GetLoadResMethod",
                [](C& c, string typeName) {
                    auto* t = c.GetLoadResMethod(typeName);
                    return t ? Value(t->fullName) : Value();
                })
        .Params({"typeName"})
        .Method("InitLoadResMethods", &C::InitLoadResMethods)
        .Method("GetLoadResFromAasMethod",
                [](C& c, string typeName) {
                    auto* t = c.GetLoadResFromAasMethod(typeName);
                    return t ? Value(t->fullName) : Value();
                })
        .Params({"typeName"})
        .Method("InitLoadResFromAasMethods", &C::InitLoadResFromAasMethods)
        .Static("ReportHandleProgress",
                [](engine::AssetHandle h, Pc p) { return Routine(C::ReportHandleProgress(h, std::move(p))); })
        .Params({"handle", "percentCb"})
        .Static(
            "ReportOperationProgress",
            [](engine::AssetHandle h, Pc p) { return Routine(C::ReportOperationProgress(h, std::move(p))); })
        .Params({"request", "percentCb"})
        // Handle cache.
        .Method("AddCacheAASBdl", &C::AddCacheAASBdl)
        .Params({"label", "bdl", "name", "key"})
        .Method("RmvCacheAASBdlByName", &C::RmvCacheAASBdlByName)
        .Params({"name", "label"})
        .Method("RmvCacheAASBdlsByLabel", &C::RmvCacheAASBdlsByLabel)
        .Params({"label"})
        .Method("RmvCacheAASBdlsByLabels", &C::RmvCacheAASBdlsByLabels)
        .Params({"labels"})
        .Method("RmvCacheAASBdls", [](C& c, Value excludes) { c.RmvCacheAASBdls(ListArg(excludes).get()); },
                {Value()})
        .Params({"excludes"})
        .Method("RmvCacheAASBdlsNoLabel", &C::RmvCacheAASBdlsNoLabel, {""})
        .Params({"key"})
        .Method("ClearMemory_AAS",
                [](C& c, Value labels, Value excludes) {
                    c.ClearMemory_AAS(ListArg(labels).get(), ListArg(excludes).get());
                },
                {Value(), Value()})
        .Params({"labels", "excludes"})
        .Method("ClearMemory",
                [](C& c, Value labels, Value excludes) {
                    c.ClearMemory(ListArg(labels).get(), ListArg(excludes).get());
                },
                {Value(), Value()})
        .Params({"labels", "excludes"})
        .Method("GetShader", &C::GetShader)
        .Params({"shaderName", "label"})
        .Method("RmvCacheShadersByLabel", &C::RmvCacheShadersByLabel)
        .Params({"label"})
        .Method("RmvCacheShadersAll", &C::RmvCacheShadersAll)
        .Method("ReleaseLabelRef", &C::ReleaseLabelRef)
        .Params({"label"})
        .Method("ReleaseLabelRefs", &C::ReleaseLabelRefs)
        .Params({"labels"})
        .Method("ResetLabelRefs", [](C& c, Value excludes) { c.ResetLabelRefs(ListArg(excludes).get()); },
                {Value()})
        .Params({"excludes"})
        // Script sources and built-in panels.
        .Method("GetSrc", &C::GetSrc)
        .Params({"fileName"})
        .Method("GetSrcByteArr",
                [](C& c, string fileName, string label, C::Cb<engine::TextAsset> cb, Pc p) {
                    return c.GetSrcByteArr(fileName, label, std::move(cb), std::move(p));
                },
                {"", Value(), Value()})
        .Params({"fileName", "label", "callback", "percentCb"})
        .Method("GetSrcContent",
                [](C& c, string fileName, string label, C::Cb<engine::TextAsset> cb, Pc p) {
                    auto text = c.GetSrcContent(fileName, label, std::move(cb), std::move(p));
                    return text ? Value(*text) : Value();
                },
                {"", Value(), Value()})
        .Params({"fileName", "label", "callback", "percentCb"})
        .Method("GetSrcNameList", &C::GetSrcNameList)
        .Method("GetPnlDataInner", &C::GetPnlDataInner)
        .Params({"panelName"});
}

}  // namespace

void PResCtr::RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterRecords();
    RegisterManager();
    RegisterImageTypes();
}

void RegisterResTypes() {
    RegisterCodecTypes();
    RegisterFileTypes();
    RegisterAtlasTypes();
    PResCtr::RegisterTypes();
    PResCtr::RegisterPreloadTypes();
    // The run-time atlas loads its source images through the manager: catalog, then packaged.
    PDynAtlasCtr::SetSpriteSource(
        [](const std::string& name, const std::string& suffix) -> engine::SpritePtr {
            auto res = PSltCtr::Slt<PResCtr>();
            return res ? res->LoadRes<engine::Sprite>(name, 0, suffix) : nullptr;
        });
}

}  // namespace PModule
