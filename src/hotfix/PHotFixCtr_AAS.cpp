#include "hotfix/PHotFixCtr_AAS.h"

#include <memory>
#include <vector>

#include "base/Bind.h"
#include "core/PCoroutineCtr.h"
#include "core/PDebug.h"
#include "core/PNodeScheduleBdl.h"
#include "core/PSltCtr.h"
#include "engine/assets/AssetSystem.h"
#include "engine/object/Engine.h"
#include "engine/render/Texture.h"

namespace PModule {

namespace {

engine::AssetSystem& Assets() {
    return engine::Engine::Current().Assets();
}

std::uint32_t Started(engine::Routine r) {
    auto ctr = PSltCtr::Slt<PCoroutineCtr>(true);
    return ctr ? ctr->StartCRT(std::move(r)) : 0;
}

}  // namespace

void PHotFixCtr_AAS::LoadContentCatalogAsync_Test() {
    // The asset system keeps no run-time property values of its own, so there is nothing to clear.
    std::string error;
    Assets().LoadCatalog("", error);
}

engine::Routine PHotFixCtr_AAS::LoadResourceLocationsAsync_Test(std::string label) {
    auto keep = shared_from_this();
    engine::AssetSystem& assets = Assets();
    engine::AssetHandle found = assets.FindLocations({label}, engine::MergeMode::Union);
    co_await found;
    bool ok = found.Status() == engine::AsyncStatus::Succeeded;
    std::vector<engine::AssetHandle> loads;
    if (ok) {
        const base::TypeInfo* texture = engine::AssetSystem::TypeOf<engine::Texture2D>();
        for (const auto& o : found.Results())
            if (auto location = std::dynamic_pointer_cast<const engine::ResourceLocation>(o))
                loads.push_back(assets.LoadAsset(texture, location));
        ok = !loads.empty();
    }
    for (const auto& h : loads) {
        co_await h;
        ok = ok && h.Status() == engine::AsyncStatus::Succeeded;
    }
    PDebug::Log(ok ? "LoadAAS success" : "LoadAAS unsuccess");
}

engine::Routine PHotFixCtr_AAS::CheckUpdate() {
    auto keep = shared_from_this();
    engine::AssetSystem& assets = Assets();
    engine::AssetHandle init = assets.InitializeAsync();
    co_await init;
    engine::AssetHandle check = assets.CheckCatalogUpdates();
    co_await check;
    if (check.Status() != engine::AsyncStatus::Succeeded) {
        PDebug::Log("{0}", static_cast<int>(check.Status()));
    } else {
        std::vector<std::string> ids;
        const base::Value found = check.ResultValue();
        if (const base::ListPtr& l = found.AsList())
            for (const base::Value& v : *l) ids.push_back(v.AsString());
        if (ids.empty()) {
            PDebug::Log("不需要更新");
        } else {
            PDebug::Log("download catalogs start");
            engine::AssetHandle update = assets.UpdateCatalogs(ids, false);
            co_await update;
            PDebug::Log("download catalogs finish");
            std::vector<engine::LocationPtr> keys;
            for (const auto& o : update.Results())
                if (auto locator = std::dynamic_pointer_cast<const engine::ResourceLocator>(o))
                    for (auto& loc : locator->Locations()) keys.push_back(loc);
            PDebug::Log("download bundle start");
            engine::AssetHandle size = assets.MeasureDownload(keys);
            co_await size;
            const std::int64_t bytes = size.ResultValue().AsInt64();
            PDebug::Log("下载大小：" + std::to_string(bytes));
            if (bytes > 0) {
                engine::AssetHandle download = assets.DownloadBundles(keys);
                co_await download;
                PDebug::Log("download bundle finish");
            } else {
                PDebug::Log("不需要更新");
            }
        }
    }
    check.Release();
    PDebug::Log("CheckUpdate结束");
}

void PHotFixCtr_AAS2::CheckResource(IntCb callback, bool onlyCheck) {
    if (callback) callback(1);
}

engine::Routine PHotFixCtr_AAS2::changeToResourceUpdateScene() {
    co_await engine::NextFrame{};
}

void RegisterHotFixAasTypes() {
    using A = PHotFixCtr_AAS;
    base::ClassBuilder<A> a("PModule.PHotFixCtr_AAS", base::TypeKind::Singleton);
    a.Base<PSlt>()
        .Method("LoadContentCatalogAsync_Test",
                [](A& c, std::string path) { c.LoadContentCatalogAsync_Test(path); })
        .Params({"path"})
        .Method("LoadContentCatalogAsync_Test", [](A& c) { c.LoadContentCatalogAsync_Test(); })
        .Params({})
        .Method("CacheResources", &A::CacheResources)
        .Params({"labelName"})
        .Method("LoadResourceLocationsAsync_Test",
                [](A& c, std::string label) { return Started(c.LoadResourceLocationsAsync_Test(label)); })
        .Params({"label"})
        .Method("CheckUpdate", [](A& c) { return Started(c.CheckUpdate()); })
        .Params({});
    const_cast<base::MethodInfo&>(*a.Info()->methods.back()).isPublic = false;

    using B = PHotFixCtr_AAS2;
    base::ClassBuilder<B>("PModule.PHotFixCtr_AAS2", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Method("CheckResource", &B::CheckResource)
        .Params({"callback", "onlyCheck"})
        .Method("updateBasic", &B::updateBasic)
        .Params({"needChangeScene"})
        .Method("changeToResourceUpdateScene",
                [](B& c) { return std::make_shared<PRoutineObj>(c.changeToResourceUpdateScene()); })
        .Params({})
        .Property("NeedUpdateRes", &B::GetNeedUpdateRes, &B::SetNeedUpdateRes)
        .Property("TotalDownSize", &B::GetTotalDownSize, &B::SetTotalDownSize);
}

}  // namespace PModule
