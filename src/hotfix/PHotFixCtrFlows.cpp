#include "core/MConfig.h"
#include "core/PDebug.h"
#include "core/PSys.h"
#include "engine/object/Engine.h"
#include "hotfix/HotFixPath.h"
#include "hotfix/PHotFixCtr.h"
#include "native/NativePopUp.h"
#include "net/http/MURL.h"

namespace PModule {

using base::Value;

namespace {

std::function<void()>& RestartHook() {
    static std::function<void()> hook;
    return hook;
}

void Call(const PHotFixCtr::BoolCb& cb, bool v) {
    if (cb) cb(v);
}

}  // namespace

void PHotFixCtr::SetRestartGame(std::function<void()> restart) {
    RestartHook() = std::move(restart);
}

std::string PHotFixCtr::StoreLink() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    const Value* v = e && e->Settings() ? e->Settings()->Find(kStoreUrlSetting) : nullptr;
    return v && v->IsString() ? v->AsString() : MURL::APP_LINK();
}

void PHotFixCtr::Start(BoolCb) {
    PDebug::Log("PHotFixCtr Start");
    hfLevel = static_cast<int>(HF_LEVEL::NONE);
    levelResettable = true;
}

void PHotFixCtr::LoadLocalManifest() {
    if (levelResettable) hfLevel = static_cast<int>(HF_LEVEL::NONE);
    base::DictPtr manifest = ReadJsonFile(hotfix::Join(DestinationRoot(), MConfig::MANIFEST_NAME));
    if (!manifest) return;
    if (const Value* arr = manifest->Find(MHFMainKey::sectionArr); arr && arr->IsList()) {
        sectionDic.clear();
        for (const Value& e : *arr->AsList()) {
            if (!e.IsString()) continue;
            std::string name = hotfix::SectionName(e.AsString());
            if (!sectionDic.emplace(name, e.AsString()).second)
                PDebug::LogWarning("LoadLocalManifest: the section name {0} is used twice; {1} is left out",
                                   name, e.AsString());
        }
    }
    if (auto version = hotfix::TextOrNone(manifest, MHFMainKey::version)) MConfig::VERSION_RES = *version;
}

void PHotFixCtr::ReloadManifest() {
    const int level = hfLevel;
    LoadLocalManifest();
    hfLevel = level;
}

void PHotFixCtr::OfferRestart(const char* title, const char* message, std::function<void()> before,
                              std::function<void()> onLater) {
    auto keep = shared_from_this();
    NativePopUp::NativeDialog(
        [keep, before = std::move(before), onLater = std::move(onLater)](NativePopUpState s) {
            if (s != NativePopUpState::YES) {
                if (onLater) onLater();
                return;
            }
            if (before) before();
            if (RestartHook())
                RestartHook()();
            else
                PDebug::LogWarning("PHotFixCtr: no game restart is installed");
        },
        title, message, "Yes", "Later");
}

// ---- start-up ----

void PHotFixCtr::OnExtractResource(BoolCb extractCallback, bool onlyExtract) {
    PDebug::Log("OnExtractResource");
    Run(ExtractFlow(extractCallback, onlyExtract), extractCallback);
}

engine::Routine PHotFixCtr::ExtractFlow(BoolCb extractCallback, bool onlyExtract) {
    auto keep = shared_from_this();
    SetLevel(HF_LEVEL::EXTRACT);
    const std::string des = DestinationRoot();
    // An apply that a stopped process began is completed before anything is compared.
    FinishBegunApply(des, MainStaging());
    for (const auto& [name, path] : sectionDic) {
        try {
            FinishBegunApply(des, SectionStaging(path));
        } catch (const HotFixError& e) {
            PDebug::LogWarning("OnExtractResource: {0}", e.what());
        }
    }
    bool needUpdate = false, error = false;
    const std::string pkg = PackagedRoot();
    co_await HotFixUpdate(
        hotfix::Join(pkg, MConfig::MANIFEST_NAME), hotfix::Join(des, MConfig::MANIFEST_NAME), pkg, des, des,
        [&](bool n, bool e) {
            needUpdate = n;
            error = e;
        },
        true, false, std::nullopt);
    hfProgress->SetHFState(HF_LEVEL_Name(static_cast<int>(HF_LEVEL::EXTRACT)),
                           static_cast<int>(HF_STATE::HF_END));
    ReloadManifest();
    if (onlyExtract) {
        Call(extractCallback, needUpdate && !error);
        co_return;
    }
    co_await CheckAppStore(std::move(extractCallback));
}

engine::Routine PHotFixCtr::CheckAppStore(BoolCb extractCallback) {
    auto keep = shared_from_this();
    PDebug::Log("CheckAppStore");
    SetLevel(HF_LEVEL::STORE);
    base::DictPtr cfg;
    co_await FetchConfig([&cfg](base::DictPtr c) { cfg = std::move(c); });
    if (!cfg) {
        Call(extractCallback, false);
        co_return;
    }
    switch (StoreDecision(cfg, ConfigAddress())) {
        case StoreAnswer::Forced:
            ShowStoreDialog(true, nullptr);
            break;
        case StoreAnswer::Optional:
            ShowStoreDialog(false, [this, keep, extractCallback, cfg] {
                Run(OnUpdateResource(extractCallback, cfg), extractCallback);
            });
            break;
        case StoreAnswer::None:
            co_await OnUpdateResource(std::move(extractCallback), cfg);
            break;
    }
}

void PHotFixCtr::ShowStoreDialog(bool isForce, std::function<void()> onCancel) {
    NativePopUp::NativeDialog(
        [isForce, onCancel = std::move(onCancel)](NativePopUpState s) {
            if (s == NativePopUpState::YES) {
                engine::Engine::Current().Native().Urls().Open(StoreLink());
            } else if (isForce) {
                PSys::Quit();
            } else if (onCancel) {
                onCancel();
            }
        },
        "Update", "Do you want to update game from store?", "Update", isForce ? "Quit" : "Cancel");
}

engine::Routine PHotFixCtr::OnUpdateResource(BoolCb extractCallback, base::DictPtr cfgData) {
    auto keep = shared_from_this();
    PDebug::Log("OnUpdateResource");
    const bool forceFlag = forceNextUpdate;
    forceNextUpdate = false;
    bool need = false, isForce = false;
    co_await CheckHotFixCfg(
        [&](bool n, bool f) {
            need = n;
            isForce = f;
        },
        cfgData, forceFlag);
    if (!need) {
        Call(extractCallback, true);
        co_return;
    }
    if (isForce) {
        SetLevel(HF_LEVEL::FORCE);
    } else {
        SetLevel(HF_LEVEL::NORMAL);
        levelResettable = false;
        Call(extractCallback, true);
    }
    bool needUpdate = false, error = false;
    co_await StartNormalUpdate(isForce, [&](bool n, bool e) {
        needUpdate = n;
        error = e;
    });
    hfProgress->SetHFState(LevelKey(), static_cast<int>(HF_STATE::HF_END));
    if (isForce) {
        ReloadManifest();
        Call(extractCallback, needUpdate && !error);
    } else if (error) {
        PDebug::LogWarning("OnUpdateResource: the background update failed; it resumes at the next start");
    } else if (needUpdate) {
        hfLevel = static_cast<int>(HF_LEVEL::NONE);
        OfferRestart("Update Finished", "Do You Want To Restart Now?", nullptr, nullptr);
    }
}

engine::Routine PHotFixCtr::StartNormalUpdate(bool isForce, std::function<void(bool, bool)> callback) {
    const std::string channel = NormalChannel();
    const std::string des = DestinationRoot();
    co_await HotFixUpdate(hotfix::Join(channel, MConfig::MANIFEST_NAME),
                          hotfix::Join(des, MConfig::MANIFEST_NAME), channel, des, MainStaging(),
                          std::move(callback), isForce, true, std::nullopt);
}

// ---- preload ----

void PHotFixCtr::OnPreloadResource(BoolCb callback) {
    PDebug::Log("OnPreloadResource");
    if (hfLevel != static_cast<int>(HF_LEVEL::NONE)) {
        Call(callback, false);
        return;
    }
    Run(PreloadFlow(callback), callback);
}

engine::Routine PHotFixCtr::PreloadFlow(BoolCb callback) {
    auto keep = shared_from_this();
    const std::string staging = MainStaging();
    bool need = false;
    co_await IsPreloadResNeedUpdate(staging, [&need](bool n) { need = n; });
    if (!need || hfLevel != static_cast<int>(HF_LEVEL::NONE)) {
        Call(callback, false);
        co_return;
    }
    SetLevel(HF_LEVEL::PRELOAD);
    const std::string channel = PreloadChannel();
    const std::string des = DestinationRoot();
    bool needUpdate = false, error = false;
    co_await HotFixUpdate(
        hotfix::Join(channel, MConfig::MANIFEST_NAME), hotfix::Join(des, MConfig::MANIFEST_NAME), channel,
        des, staging,
        [&](bool n, bool e) {
            needUpdate = n;
            error = e;
        },
        false, true, std::nullopt);
    hfProgress->SetHFState(HF_LEVEL_Name(static_cast<int>(HF_LEVEL::PRELOAD)),
                           static_cast<int>(HF_STATE::HF_END));
    Call(callback, needUpdate && !error);
}

// ---- sections ----

bool PHotFixCtr::CheckResourceSection(const std::string& dirName, BoolCb callback, bool onlyCheck) {
    if (IsSectionNewest(dirName)) {
        Call(callback, true);
        return true;
    }
    if (onlyCheck) {
        Call(callback, false);
        return false;
    }
    Run(SectionFlow(dirName, callback), callback);
    return false;
}

engine::Routine PHotFixCtr::SectionFlow(std::string dirName, BoolCb callback) {
    auto keep = shared_from_this();
    bool need = false;
    co_await CheckHotFixCfg([&need](bool n, bool) { need = n; }, nullptr, true);
    if (need) {
        OfferRestart(
            "New version of game", "Do You Want To Update Now?", [this] { forceNextUpdate = true; },
            [callback] { Call(callback, false); });
        co_return;
    }
    co_await UpdateSection(std::move(dirName), std::move(callback));
}

engine::Routine PHotFixCtr::UpdateSection(std::string dirName, BoolCb sectionCallback) {
    auto keep = shared_from_this();
    auto it = sectionDic.find(dirName);
    std::string path = it == sectionDic.end() ? std::string() : it->second;
    std::string staging, rel;
    if (!path.empty()) {
        try {
            staging = SectionStaging(path);
            rel = hotfix::RelPath(path, true);
        } catch (const HotFixError& e) {
            PDebug::LogWarning("UpdateSection: {0}", e.what());
            path.clear();
        }
    }
    if (path.empty()) {
        Call(sectionCallback, false);
        co_return;
    }
    hfProgress->SetHFLevel(dirName, static_cast<int>(HF_LEVEL::SECTION));
    const std::string channel = NormalChannel();
    const std::string des = DestinationRoot();
    bool needUpdate = false, error = false;
    co_await HotFixUpdate(
        hotfix::Join(hotfix::Join(channel, rel), MConfig::MANIFEST_NAME),
        hotfix::Join(hotfix::Join(des, rel), MConfig::MANIFEST_NAME), channel, des, staging,
        [&](bool n, bool e) {
            needUpdate = n;
            error = e;
        },
        true, false, path);
    hfProgress->SetHFState(dirName, static_cast<int>(HF_STATE::HF_END));
    ReloadManifest();
    Call(sectionCallback, needUpdate && !error);
}

}  // namespace PModule
