#include "res/ResTypes.h"

#include "base/Bind.h"
#include "core/PNodeScheduleBdl.h"
#include "core/PSltCtr.h"
#include "engine/assets/AssetBind.h"
#include "res/atlas/PDynAtlasCtr.h"
#include "res/codec/PEncode.h"
#include "res/files/PFileCtr.h"
#include "res/manager/MRes.h"
#include "res/manager/PResCtr.h"
#include "res/manager/PResHooks.h"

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

Value ResultValue(const PResCtr::ObjectPtr& asset) {
    return Value(asset);
}

Value ResultValue(const PResCtr::ObjList& list) {
    return list ? base::ToValue(*list) : Value();
}

// A catalog task as the scripts' task record.
template <class T>
base::ObjectPtr TaskRecord(engine::Task<T> task) {
    auto record = std::make_shared<PFileTask>();
    task.WhenDone([task, record] {
        if (task.HasFailed())
            record->SetError(task.Error());
        else
            record->SetResult(ResultValue(task.Result()));
    });
    return record;
}

using TypedCall = std::function<Value(PResCtr&, const base::TypeInfo*, std::span<Value>)>;

// A typed load (T given as the type argument) as an open generic method of the manager.
base::MethodInfo TypedLoad(string name, std::vector<base::ParamInfo> params, base::TypeRef ret,
                           TypedCall call) {
    base::MethodInfo m;
    m.name = std::move(name);
    m.params = std::move(params);
    m.ret = std::move(ret);
    m.genericArity = 1;
    m.genericBounds = {base::TypeRegistry::Instance().Find(typeid(engine::Object))};
    m.genericInvoke = [call = std::move(call)](const Value& self, std::span<Value> args,
                                               std::span<const base::TypeInfo* const> types) -> Value {
        auto c = self.As<PResCtr>();
        return c ? call(*c, types[0], args) : Value();
    };
    return m;
}

template <class A>
base::ParamInfo Param(const char* name) {
    return {name, base::Conv<A>::Type(), false, {}};
}

template <class A>
base::ParamInfo Optional(const char* name, Value def = {}) {
    return {name, base::Conv<A>::Type(), true, std::move(def)};
}

template <class A>
A Arg(std::span<Value> args, std::size_t i) {
    return i < args.size() && !args[i].IsNull() ? base::FromValue<A>(args[i]) : A();
}

// The blocking-or-not loads of one asset: by key, location or keys, then the same arguments.
template <class Where, class Form>
base::MethodInfo OneLoad(string name, const char* where, Form form) {
    using Cb = PResCtr::AssetCb;
    using Pc = PResCtr::PercentCb;
    return TypedLoad(std::move(name),
                     {Param<Where>(where), Param<bool>("isSync"), Optional<Cb>("callback"),
                      Optional<string>("label", ""), Optional<string>("name", ""), Optional<Pc>("percentCb")},
                     base::Conv<base::ObjectPtr>::Type(),
                     [form](PResCtr& c, const base::TypeInfo* t, std::span<Value> a) {
                         return Value(form(c, t, Arg<Where>(a, 0), Arg<bool>(a, 1), Arg<Cb>(a, 2),
                                           Arg<string>(a, 3), Arg<string>(a, 4), Arg<Pc>(a, 5)));
                     });
}

// The routine and task forms of one load by key share their arguments.
template <class Form>
base::MethodInfo KeyLoad(string name, Form form) {
    using Cb = PResCtr::AssetCb;
    using Pc = PResCtr::PercentCb;
    return TypedLoad(std::move(name),
                     {Param<string>("key"), Optional<Cb>("callback"), Optional<string>("label", ""),
                      Optional<string>("name", ""), Optional<Pc>("percentCb")},
                     base::Conv<base::ObjectPtr>::Type(),
                     [form](PResCtr& c, const base::TypeInfo* t, std::span<Value> a) {
                         return Value(form(c, t, Arg<string>(a, 0), Arg<Cb>(a, 1), Arg<string>(a, 2),
                                           Arg<string>(a, 3), Arg<Pc>(a, 4)));
                     });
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
        .Raw(TypedLoad("LoadResInner",
                       {Param<string>("fileName"), Optional<Cb>("cb"), Optional<Pc>("percentCb")},
                       base::Conv<base::ObjectPtr>::Type(),
                       [](C& c, const base::TypeInfo* t, std::span<Value> a) {
                           return Value(c.LoadResInner(t, Arg<string>(a, 0), Arg<Cb>(a, 1), Arg<Pc>(a, 2)));
                       }))
        .Params({"fileName", "cb", "percentCb"})
        .Raw(OneLoad<string>("LoadAssetAsync", "key",
                             [](C& c, auto&&... a) { return c.LoadAssetAsync(std::move(a)...); }))
        .Params({"key", "isSync", "callback", "label", "name", "percentCb"})
        .Raw(
            OneLoad<engine::LocationPtr>("LoadAssetAsync", "location",
                                         [](C& c, auto&&... a) { return c.LoadAssetAsync(std::move(a)...); }))
        .Params({"location", "isSync", "callback", "label", "name", "percentCb"})
        .Raw(OneLoad<StrList>("LoadAssetAsyncByKeys", "keys",
                              [](C& c, auto&&... a) { return c.LoadAssetAsyncByKeys(std::move(a)...); }))
        .Params({"keys", "isSync", "callback", "label", "name", "percentCb"})
        .Raw(KeyLoad("LoadAssetAsync_CRT",
                     [](C& c, auto&&... a) { return Routine(c.LoadAssetAsync_CRT(std::move(a)...)); }))
        .Params({"key", "callback", "label", "name", "percentCb"})
        .Raw(KeyLoad("LoadAssetAsync_Task",
                     [](C& c, auto&&... a) { return TaskRecord(c.LoadAssetAsync_Task(std::move(a)...)); }))
        .Params({"key", "callback", "label", "name", "percentCb"})
        .Raw(TypedLoad("LoadAssetsAsync",
                       {Param<StrList>("keys"), Param<bool>("isSync"), Optional<C::EachCb>("percentCallback"),
                        Optional<C::ListCb>("endCallback"), Optional<string>("label", "")},
                       base::Conv<base::ListPtr>::Type(),
                       [](C& c, const base::TypeInfo* t, std::span<Value> a) {
                           return ResultValue(c.LoadAssetsAsync(t, Arg<StrList>(a, 0), Arg<bool>(a, 1),
                                                                Arg<C::EachCb>(a, 2), Arg<C::ListCb>(a, 3),
                                                                Arg<string>(a, 4)));
                       }))
        .Params({"keys", "isSync", "percentCallback", "endCallback", "label"})
        .Raw(TypedLoad(
            "LoadAssetsAsync_CRT",
            {Param<StrList>("keys"), Optional<C::EachCb>("percentCallback"),
             Optional<C::ListCb>("endCallback"), Optional<string>("label", ""), Optional<Pc>("percentCb")},
            base::Conv<base::ObjectPtr>::Type(),
            [](C& c, const base::TypeInfo* t, std::span<Value> a) {
                return Value(
                    Routine(c.LoadAssetsAsync_CRT(t, Arg<StrList>(a, 0), Arg<C::EachCb>(a, 1),
                                                  Arg<C::ListCb>(a, 2), Arg<string>(a, 3), Arg<Pc>(a, 4))));
            }))
        .Params({"keys", "percentCallback", "endCallback", "label", "percentCb"})
        .Raw(TypedLoad("LoadAssetsAsync_Task",
                       {Param<StrList>("keys"), Optional<C::EachCb>("percentCallback"),
                        Optional<C::ListCb>("endCallback"), Optional<string>("label", "")},
                       base::Conv<base::ObjectPtr>::Type(),
                       [](C& c, const base::TypeInfo* t, std::span<Value> a) {
                           return Value(
                               TaskRecord(c.LoadAssetsAsync_Task(t, Arg<StrList>(a, 0), Arg<C::EachCb>(a, 1),
                                                                 Arg<C::ListCb>(a, 2), Arg<string>(a, 3))));
                       }))
        .Params({"keys", "percentCallback", "endCallback", "label"})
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
