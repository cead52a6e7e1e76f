#include "core/ConfigTypes.h"

#include "engine/object/TypeBinding.h"

#include "base/Bind.h"
#include "core/HF_ResMode.h"
#include "core/MCFGData.h"
#include "core/MCFGDataKey.h"
#include "core/MConfig.h"
#include "core/MGameCfg.h"
#include "core/MPlayerPrefs.h"
#include "core/PBaseCtr.h"
#include "core/PReadOnlyAttribute.h"
#include "core/PReflectCtr.h"
#include "core/PSingleton.h"
#include "core/PlayerPrefsCtr.h"
#include "core/SysCfgKeys.h"

namespace PModule {

namespace {

using base::Value;

Value FromInt2(const engine::Int2& v) {
    return base::ToValue(v);
}
Value FromVector4(const engine::Vector4& v) {
    return base::ToValue(v);
}
float Component(const Value& v, const char* key, float fallback) {
    const base::DictPtr& d = v.AsDict();
    const Value* c = d ? d->Find(key) : nullptr;
    return c && c->IsNumber() ? c->AsFloat() : fallback;
}

// A method of the IPSingleton contract, called on whatever object implements it.
base::MethodInfo SingletonMethod(std::string name, std::function<void(IPSingleton&, std::span<Value>)> call,
                                 std::vector<base::ParamInfo> params = {}) {
    base::MethodInfo m;
    m.name = std::move(name);
    m.params = std::move(params);
    m.ret = base::TypeRef::Of(base::TypeRegistry::Instance().Declare(typeid(void)));
    m.invoke = [call = std::move(call)](const Value& self, std::span<Value> args) -> Value {
        if (auto* s = dynamic_cast<IPSingleton*>(self.AsObject().get())) call(*s, args);
        return {};
    };
    return m;
}

void RegisterRecords() {
    base::RegisterEnum<HF_ResMode>("PModule.HF_ResMode",
                                   {{"IDE", 0}, {"Debug_Test", 1}, {"Debug_Normal", 2}, {"Release", 3}});
    base::ClassBuilder<MConfig>("PModule.MConfig", base::TypeKind::Static)
        .StaticField("SLT_PREORITY", &MConfig::SLT_PREORITY)
        .StaticProperty("HF_ResMode_Name",
                        [] {
                            return std::vector<std::string>(MConfig::HF_ResMode_Name.begin(),
                                                            MConfig::HF_ResMode_Name.end());
                        })
        .StaticField("HF_TYPE", &MConfig::HF_TYPE)
        .StaticField("VERSION_CLIENT", &MConfig::VERSION_CLIENT)
        .StaticField("VERSION_RES", &MConfig::VERSION_RES)
        .StaticField("ASSET_DIR", &MConfig::ASSET_DIR)
        .StaticField("MRES_NAME", &MConfig::MRES_NAME)
        .StaticField("MRES_CONFIG_NAME", &MConfig::MRES_CONFIG_NAME)
        .StaticField("MRES_INNER_NAME", &MConfig::MRES_INNER_NAME)
        .StaticField("SCENE_FIRST", &MConfig::SCENE_FIRST)
        .StaticField("MANIFEST_NAME", &MConfig::MANIFEST_NAME)
        .StaticField("TC_NAME", &MConfig::TC_NAME)
        .StaticField("TCDIR", &MConfig::TCDIR)
        .StaticField("TCSDIR", &MConfig::TCSDIR)
        .StaticField("CFG_NAME", &MConfig::CFG_NAME)
        // Scripts see the quality ids as text keys: {"1": "hd", "4": "ld"}.
        .StaticProperty("QUALITY_KEYS",
                        [] {
                            auto d = base::MakeDict();
                            for (const auto& [id, key] : MConfig::QUALITY_KEYS)
                                d->Append(std::to_string(id), key);
                            return d;
                        })
        .StaticField("URP_SUPPORT", &MConfig::URP_SUPPORT)
        .StaticField("SCENE_CLEAN", &MConfig::SCENE_CLEAN)
        .StaticField("SOCKET_VERSION", &MConfig::SOCKET_VERSION)
        .StaticField("SOCKET_BCID_MAX", &MConfig::SOCKET_BCID_MAX);
    base::ClassBuilder<MGameCfg>("PModule.MGameCfg", base::TypeKind::Static)
        .StaticProperty(
            "ScreenSize", [] { return FromInt2(MGameCfg::ScreenSize); },
            [](Value v) {
                MGameCfg::ScreenSize = {
                    static_cast<int>(Component(v, "x", static_cast<float>(MGameCfg::ScreenSize.x))),
                    static_cast<int>(Component(v, "y", static_cast<float>(MGameCfg::ScreenSize.y)))};
            })
        .StaticProperty(
            "ScreenSafeAreaPadding", [] { return FromVector4(MGameCfg::ScreenSafeAreaPadding); },
            [](Value v) {
                const engine::Vector4& p = MGameCfg::ScreenSafeAreaPadding;
                MGameCfg::ScreenSafeAreaPadding = {Component(v, "x", p.x), Component(v, "y", p.y),
                                                   Component(v, "z", p.z), Component(v, "w", p.w)};
            });
    base::ClassBuilder<MPlayerPrefs>("PModule.MPlayerPrefs", base::TypeKind::Static)
        .StaticField("GameSoundEffects", &MPlayerPrefs::GameSoundEffects)
        .StaticField("GameMusic", &MPlayerPrefs::GameMusic)
        .StaticField("GameSoundEffectsValue", &MPlayerPrefs::GameSoundEffectsValue)
        .StaticField("GameMusicValue", &MPlayerPrefs::GameMusicValue)
        .StaticField("GameVibrate", &MPlayerPrefs::GameVibrate)
        .StaticField("AgreePolicy", &MPlayerPrefs::AgreePolicy)
        .StaticField("AgeRange", &MPlayerPrefs::AgeRange)
        .StaticField("login_didwhitelist", &MPlayerPrefs::login_didwhitelist)
        .StaticField("ptipctr_fontsize", &MPlayerPrefs::ptipctr_fontsize)
        .StaticField("skipable_labels_downloaded", &MPlayerPrefs::skipable_labels_downloaded)
        .StaticField("CacheCleanFlag", &MPlayerPrefs::CacheCleanFlag)
        .StaticField("LocalServerZone", &MPlayerPrefs::LocalServerZone)
        .StaticField("BasicAssetDownFinish", &MPlayerPrefs::BasicAssetDownFinish)
        .StaticField("SkipableAssetDownFinish", &MPlayerPrefs::SkipableAssetDownFinish)
        .StaticField("analy_login_num", &MPlayerPrefs::analy_login_num)
        .StaticField("canOffline", &MPlayerPrefs::canOffline);
    base::ClassBuilder<MCFGDataKey>("PModule.MCFGDataKey", base::TypeKind::Static)
        .StaticField("version_clientf", &MCFGDataKey::version_clientf)
        .StaticField("version_client", &MCFGDataKey::version_client)
        .StaticField("version_force", &MCFGDataKey::version_force)
        .StaticField("version_normal", &MCFGDataKey::version_normal)
        .StaticField("version_preload", &MCFGDataKey::version_preload);
    base::ClassBuilder<MCFGData>("PModule.MCFGData", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("version_clientf", &MCFGData::version_clientf)
        .Field("version_client", &MCFGData::version_client)
        .Field("version_force", &MCFGData::version_force)
        .Field("version_normal", &MCFGData::version_normal)
        .Field("version_preload", &MCFGData::version_preload);
    base::ClassBuilder<SysCfgKeys>("PModule.SysCfgKeys", base::TypeKind::Static)
        .StaticField("sys_getLoginUrl", &SysCfgKeys::sys_getLoginUrl);
    base::ClassBuilder<PReadOnlyAttribute>("PModule.PReadOnlyAttribute", base::TypeKind::Record)
        .Base<base::Object>();
    base::ClassBuilder<PBeginReadOnlyGroupAttribute>("PModule.PBeginReadOnlyGroupAttribute",
                                                     base::TypeKind::Record)
        .Base<base::Object>();
    base::ClassBuilder<PEndReadOnlyGroupAttribute>("PModule.PEndReadOnlyGroupAttribute",
                                                   base::TypeKind::Record)
        .Base<base::Object>();
}

void RegisterPlayerPrefsCtr() {
    base::ClassBuilder<PlayerPrefsCtr>("PModule.PlayerPrefsCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Method("GetData",
                [](PlayerPrefsCtr& c, std::string key) {
                    auto v = c.GetData(key);
                    return v ? Value(std::move(*v)) : Value();
                })
        .Params({"key"})
        .Method("SetData", [](PlayerPrefsCtr& c, std::string key,
                              std::string value) { c.SetData(key, std::move(value)); })
        .Params({"key", "value"})
        .Method("HasKey", [](PlayerPrefsCtr& c, std::string key) { return c.HasKey(key); })
        .Params({"key"})
        .Method("DeleteKey", [](PlayerPrefsCtr& c, std::string key) { c.DeleteKey(key); })
        .Params({"key"})
        .Method("DeleteKeyAll", &PlayerPrefsCtr::DeleteKeyAll)
        .Method("Save", &PlayerPrefsCtr::Save);
}

void RegisterSingletonBases() {
    auto& reg = base::TypeRegistry::Instance();
    base::ParamInfo destroyNode{"destroyNode", base::Conv<bool>::Type(), false, Value()};
    base::ClassBuilder<IPSingleton>("PModule.IPSingleton", base::TypeKind::Interface)
        .Raw(SingletonMethod("InitSingleton", [](IPSingleton& s, std::span<Value>) { s.InitSingleton(); }))
        .Raw(SingletonMethod("OnDestroySingleton",
                             [](IPSingleton& s, std::span<Value>) { s.OnDestroySingleton(); }))
        .Raw(SingletonMethod(
            "DestroySingleton",
            [](IPSingleton& s, std::span<Value> a) { s.DestroySingleton(!a.empty() && a[0].AsBool()); },
            {destroyNode}));
    base::ClassBuilder<PSingleton<>>("PModule.PSingleton", base::TypeKind::Static)
        .StaticProperty(
            "isAppRunning", [] { return PSingleton<>::isAppRunning.load(); },
            [](bool v) { PSingleton<>::isAppRunning = v; });
    // The generic bases, as definitions; a closed one is a class of its own.
    for (const char* name : {"PModule.PSingleton<T>", "PModule.PSingletonMB<T>"}) {
        base::TypeInfo* t = reg.Add(name, base::TypeKind::Plain, nullptr, "PModule");
        t->genericArity = 1;
        t->interfaces = {reg.Declare(typeid(IPSingleton))};
    }
    base::ClassBuilder<PBaseCtr>("PModule.PBaseCtr", base::TypeKind::Plain)
        .Base<base::Object>()
        .Method("Init", &PBaseCtr::Init)
        .Method("Dispose", [](PBaseCtr& c) { c.Dispose(); })
        .Method("Close", &PBaseCtr::Close);
}

}  // namespace

void RegisterConfigTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterRecords();
    RegisterPlayerPrefsCtr();
    PReflectCtr::RegisterTypes();
    RegisterSingletonBases();
}

}  // namespace PModule
