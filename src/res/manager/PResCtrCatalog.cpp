#include <algorithm>
#include <set>
#include <unordered_set>

#include "base/Text.h"
#include "core/MConfig.h"
#include "core/PCoroutineCtr.h"
#include "core/PDataParse.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "res/files/PFileCtr.h"
#include "res/manager/PResCtr.h"

namespace PModule {

namespace {

// Configuration texts hold JSON when their name has ".txt" in it, else the binary record form.
bool IsJsonName(const std::string& name) {
    return name.find(".txt") != std::string::npos;
}

const base::TypeInfo* TextType() {
    return engine::AssetSystem::TypeOf<engine::TextAsset>();
}

// A label's index from its text; RecordError or a decoding error when it does not build.
MResAas ReadIndex(const std::string& fileName, const engine::TextAsset& text) {
    if (IsJsonName(fileName)) {
        base::Value v = PDataParse::JSONParse(text.Text());
        return v.IsDict() ? MResAas(v.AsDict()) : MResAas();
    }
    auto r = PFileCtr::BinaryDeserialize<MResAas>(text.Bytes());
    return r ? *r : MResAas();
}

}  // namespace

// ---- reading the configuration ----

engine::Routine PResCtr::InitMRes(PercentCb callback) {
    return InitMResImpl(Weak(), std::move(callback));
}

engine::Routine PResCtr::InitMResImpl(std::weak_ptr<PResCtr> w, PercentCb callback) {
    if (auto self = w.lock()) self->InitSceneNames();
    PercentCb first, second;
    if (callback) {
        first = [callback](float p) { callback(p / 2); };
        second = [callback](float p) { callback((p + 1) / 2); };
    }
    engine::Routine config = ConfigImpl(w, first);
    co_await std::move(config);
    engine::Routine outer = OuterImpl(w, second);
    co_await std::move(outer);
}

engine::Routine PResCtr::InitMResConfig(PercentCb percentCb) {
    return ConfigImpl(Weak(), std::move(percentCb));
}

engine::Routine PResCtr::ConfigImpl(std::weak_ptr<PResCtr> w, PercentCb percentCb) {
    if (auto self = w.lock()) self->cfgApplied_ = false;
    AssetCb apply = [w](ObjectPtr o) {
        if (auto self = w.lock()) self->ApplyMResCfg(std::dynamic_pointer_cast<engine::TextAsset>(o));
    };
    // No lambda inside a co_await expression: the compiler destroys such temporaries twice.
    engine::Routine load =
        CrtImpl(w, TextType(), MConfig::MRES_CONFIG_NAME, std::move(apply), "", "", std::move(percentCb));
    co_await std::move(load);
}

bool PResCtr::ApplyMResCfg(const std::shared_ptr<engine::TextAsset>& textAsset) {
    const std::string& name = MConfig::MRES_CONFIG_NAME;
    const bool json = IsJsonName(name);
    if (json) PDebug::Log("InitMResConfig LoadAssetAsync finished");
    if (!textAsset) return false;
    MResCfg cfg;
    try {
        if (json) {
            cfg = MResCfg(PDataParse::JSONParse(textAsset->Text()).AsDict());
        } else if (auto r = PFileCtr::BinaryDeserialize<MResCfg>(textAsset->Bytes())) {
            cfg = std::move(*r);
        }
    } catch (const std::exception& e) {
        // Nothing of a configuration that does not build is applied.
        PDebug::LogError(std::string("InitMResConfig error: ") + e.what());
        return false;
    }
    resMode = cfg.resMode;
    encrypt = cfg.encrypt;
    resVersion = std::move(cfg.resVersion);
    lblArrBasicUpdate = std::move(cfg.lblArrBasicUpdate);
    lblArr = std::make_shared<std::vector<std::string>>(std::move(cfg.lblArr));
    lblArrLocal = std::make_shared<std::vector<std::string>>(std::move(cfg.lblArrLocal));
    lblCfg = std::make_shared<OrderedMap<std::string>>(std::move(cfg.lblCfg));
    lblCfgLocal = std::make_shared<OrderedMap<std::string>>(std::move(cfg.lblCfgLocal));
    // A type named twice is one entry of the set.
    preloadType.Clear();
    for (auto& t : cfg.preloadType) preloadType.Set(std::move(t), 1);
    PreloadType_Lv0 = std::move(cfg.PreloadType_Lv0);
    PreloadType_Lv1 = std::move(cfg.PreloadType_Lv1);
    pbFile = std::move(cfg.pbFile);
    pbJFile = std::move(cfg.pbJFile);
    cfgApplied_ = true;
    return true;
}

// ---- index files ----

engine::Routine PResCtr::InitMResOuter(PercentCb percentCb) {
    return OuterImpl(Weak(), std::move(percentCb));
}

engine::Routine PResCtr::OuterImpl(std::weak_ptr<PResCtr> w, PercentCb percentCb) {
    std::vector<std::pair<std::string, std::string>> files;
    if (auto self = w.lock(); self && self->lblCfgLocal) files = self->lblCfgLocal->Entries();
    const double total = static_cast<double>(files.size());
    int finished = 0;
    for (const auto& [label, file] : files) {
        PercentCb pc;
        if (percentCb)
            pc = [percentCb, total, before = finished](float p) {
                percentCb(static_cast<float>(p / total + before / total));
            };
        ObjectPtr got;
        AssetCb keep = [&got](ObjectPtr o) { got = std::move(o); };
        engine::Routine load = CrtImpl(w, TextType(), file, std::move(keep), "", "", pc);
        co_await std::move(load);
        ++finished;
        auto self = w.lock();
        if (!self) co_return;
        auto text = std::dynamic_pointer_cast<engine::TextAsset>(got);
        if (!text) continue;
        if (IsJsonName(file) && !PDataParse::JSONParse(text->Text()).IsDict()) {
            PDebug::LogError("InitMResOuter error:" + file);
            continue;
        }
        try {
            MResAas index = ReadIndex(file, *text);
            self->MergeLabelIndex(label, index.resDic, index.srcDic);
        } catch (const std::exception&) {
            PDebug::LogError("InitMResOuter error:" + file);
        }
    }
}

engine::Routine PResCtr::LoadMRes(std::string label, BoolCb callback, PercentCb percentCb) {
    return LoadMResImpl(Weak(), std::move(label), std::move(callback), std::move(percentCb));
}

engine::Routine PResCtr::LoadMResImpl(std::weak_ptr<PResCtr> w, std::string label, BoolCb callback,
                                      PercentCb percentCb) {
    auto answer = [&callback](bool ok) {
        if (callback) callback(ok);
    };
    std::string file;
    {
        auto self = w.lock();
        if (!self) {
            answer(false);
            co_return;
        }
        const std::string* found = self->lblCfg ? self->lblCfg->Find(label) : nullptr;
        if (!found) {
            PDebug::Log("LoadMRes error lblCfg.Count:" +
                        std::to_string(self->lblCfg ? self->lblCfg->Size() : 0) + ",key:" + label);
            answer(false);
            co_return;
        }
        file = *found;
    }
    ObjectPtr got;
    AssetCb keep = [&got](ObjectPtr o) { got = std::move(o); };
    engine::Routine load = CrtImpl(w, TextType(), file, std::move(keep), label, file, percentCb);
    co_await std::move(load);
    auto self = w.lock();
    auto text = std::dynamic_pointer_cast<engine::TextAsset>(got);
    if (!self || !text) {
        if (IsJsonName(file)) PDebug::Log("LoadMRes ret null,fileName:" + file);
        answer(false);
        co_return;
    }
    bool ok = true;
    try {
        MResAas index = ReadIndex(file, *text);
        self->MergeLabelIndex(label, index.resDic, index.srcDic);
    } catch (const std::exception& e) {
        PDebug::LogError("LoadMRes error fileName:" + file + " " + e.what());
        ok = false;
    }
    answer(ok);
}

void PResCtr::LoadMResSync(const std::vector<std::string>& keys, BoolCb callback, PercentCb callbackPercent) {
    struct Run {
        int total = 0;
        int finished = 0;
        std::vector<std::uint32_t> ids;
        bool over = false;  // the callback has run
        BoolCb callback;
        PercentCb percent;
        void Report() {
            if (percent) percent(static_cast<float>(finished) / static_cast<float>(total));
        }
        void End(bool ok) {
            if (over) return;
            over = true;
            if (!ok)
                if (auto ctr = PSltCtr::Slt<PCoroutineCtr>(false))
                    for (auto id : ids) ctr->StopCRT(id, true);
            ids.clear();
            if (callback) callback(ok);
        }
    };
    auto run = std::make_shared<Run>();
    run->total = static_cast<int>(keys.size());
    run->callback = std::move(callback);
    run->percent = std::move(callbackPercent);
    auto log = [run](const char* form, const std::string& label) {
        PDebug::Log(std::string(form) + label + ",num:" + std::to_string(run->finished) +
                    ",total:" + std::to_string(run->total));
    };
    for (const auto& label : keys) {
        // A label that fails inside its own start has already answered; nothing more starts.
        if (run->over) return;
        if (labelIndex.Contains(label)) {
            ++run->finished;
            log("LoadMResSync fileName1:", label);
            run->Report();
            continue;
        }
        auto id = Start(LoadMRes(label, [run, label, log](bool ok) {
            if (run->over) return;
            if (!ok) {
                run->End(false);
                return;
            }
            ++run->finished;
            log("LoadMResSync fileName2:", label);
            run->Report();
            if (run->finished == run->total) run->End(true);
        }));
        if (run->over) return;
        if (!id) {
            PDebug::LogError("LoadMResSync error: no routine controller for " + label);
            run->End(false);
            return;
        }
        run->ids.push_back(id);
    }
    if (run->finished == run->total) run->End(true);
}

void PResCtr::InitMResQuick(std::optional<std::vector<std::string>> basic, BoolCb callback,
                            PercentCb callbackPercent) {
    InitSceneNames();
    PercentCb first, second;
    if (callbackPercent) {
        first = [callbackPercent](float p) { callbackPercent(p / 2); };
        second = [callbackPercent](float p) { callbackPercent((p + 1) / 2); };
    }
    std::weak_ptr<PResCtr> w = Weak();
    auto ended = [w, basic = std::move(basic), callback, second](std::uint32_t) {
        auto self = w.lock();
        if (!self || !self->cfgApplied_) {
            // Without a configuration there is no table of labels: the start-up cannot go on.
            PDebug::LogError("InitMResQuick error: " + MConfig::MRES_CONFIG_NAME + " was not applied");
            if (callback) callback(false);
            return;
        }
        bool allKnown = basic.has_value();
        if (basic)
            for (const auto& l : *basic)
                if (!self->lblCfg || !self->lblCfg->Contains(l)) allKnown = false;
        if (allKnown) {
            PDebug::Log("InitMResQuick use lblArrBasicUpdate");
            self->LoadMResSync(*basic, callback, second);
        } else {
            self->LoadMResSync(self->lblCfgLocal ? self->lblCfgLocal->Keys() : std::vector<std::string>{},
                               callback, second);
        }
    };
    auto ctr = PSltCtr::Slt<PCoroutineCtr>();
    if (!ctr || !ctr->StartCRT(ConfigImpl(w, first), 0, ended)) {
        PDebug::LogError("InitMResQuick error: no routine controller");
        if (callback) callback(false);
    }
}

// ---- merging ----

void PResCtr::MergeLabelIndex(const std::string& label, const MResItemIndex& resDic,
                              const MResItemIndex& srcDic) {
    MResItemIndex& mine = labelIndex.Set(label, MResItemIndex());
    std::vector<std::string> list = GetPreloadTypes(label);
    std::unordered_set<std::string> types(list.begin(), list.end());
    auto wanted = [&](const MResItemAasPtr& e) { return types.empty() || types.count(e->tp) > 0; };
    for (const auto& [key, entry] : resDic) {
        if (!entry || !CheckResLegal(*entry)) continue;
        resIndex.Set(key, entry);
        if (wanted(entry)) mine.Set(key, entry);
    }
    for (const auto& [key, entry] : srcDic) {
        if (!entry) continue;
        srcIndex.Set(key, entry);
        if (wanted(entry)) mine.Set(key, entry);
    }
}

std::vector<std::string> PResCtr::GetPreloadTypes(const std::string& label) const {
    auto unique = [](const std::vector<std::string>& v) {
        std::vector<std::string> out;
        std::set<std::string> seen;
        for (const auto& t : v)
            if (seen.insert(t).second) out.push_back(t);
        return out;
    };
    if (const auto* exact = PreloadType_Lv0.Find(label)) return unique(*exact);
    for (const auto& [prefix, types] : PreloadType_Lv1)
        if (label.compare(0, prefix.size(), prefix) == 0) return unique(types);
    return preloadType.Keys();
}

void PResCtr::InitSceneNames() {
    sceneNameArr.clear();
    for (const auto& path : Assets().ScenePaths()) {
        auto slash = path.find_last_of("/\\");
        sceneNameArr.push_back(slash == std::string::npos ? path : path.substr(slash + 1));
    }
}

void PResCtr::InitMResInner() {
    const std::string& name = MConfig::MRES_INNER_NAME;
    auto dot = name.rfind('.');
    std::string path = dot == std::string::npos ? name : name.substr(0, dot);
    auto text = std::dynamic_pointer_cast<engine::TextAsset>(Assets().LoadPackaged(TextType(), path));
    if (!text) {
        PDebug::LogError("InitMResInner error");
        return;
    }
    if (IsJsonName(name)) {
        base::Value v = PDataParse::JSONParse(text->Text());
        if (!v.IsDict()) return;
        auto map = std::make_shared<OrderedMap<std::string>>();
        for (const auto& [k, e] : *v.AsDict()) map->Set(k, e.IsNull() ? std::string() : base::ToText(e));
        innerIndex = std::move(map);
        return;
    }
    try {
        auto r = PFileCtr::BinaryDeserialize<MResInnerIndex>(text->Bytes());
        if (!r) return;
        innerIndex = std::make_shared<OrderedMap<std::string>>(std::move(r->map));
        PDebug::Log("InitMResInner binary:" + PDataParse::JSONStringify(base::ToValue(*innerIndex)));
    } catch (const std::exception&) {
        PDebug::LogError("InitMResInner error");
    }
}

}  // namespace PModule
