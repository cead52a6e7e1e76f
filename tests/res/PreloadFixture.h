#pragma once

#include <string>
#include <vector>

#include "res/ResFixture.h"
#include "res/manager/LoadIndicator.h"

namespace restest {

inline const char* kPreloadConfig = R"({
  "lblArr": ["ui", "fx", "odd", "kinds", "scenes", "broken"], "lblArrLocal": [],
  "lblCfgLocal": {},
  "lblCfg": {"ui": "idx_ui.txt", "fx": "idx_fx.txt", "odd": "idx_odd.txt", "kinds": "idx_kinds.txt",
             "broken": "idx_gone.txt"},
  "preloadType": ["Sprite", "TemplateAsset", "TextAsset", "scenes.SceneAsset"],
  "PreloadType_Lv0": {"odd": [], "kinds": []}
})";

// Two sprites (one a sheet of two), a template and a text, in that order.
inline const char* kPreloadUi = R"({"resDic": {
  "icon": {"nm": "icon_{0}.png", "tp": "Sprite", "a1": "icon", "lb": "ui", "ql": 5},
  "sheet": {"nm": "sheet.png", "tp": "Sprite", "a1": "sheet", "lb": "ui"},
  "Panel": {"nm": "Panel.template", "tp": "TemplateAsset", "a1": "Panel", "lb": "ui"}},
  "srcDic": {"readme.txt": {"nm": "readme.txt", "tp": "TextAsset", "a1": "readme", "lb": "ui"}}})";

inline const char* kPreloadFx = R"({"resDic": {
  "spark": {"nm": "spark.png", "tp": "Sprite", "a1": "spark", "lb": "fx"},
  "fxcfg": {"nm": "fx.txt", "tp": "TextAsset", "a1": "fxcfg", "lb": "fx"}}})";

// A type nothing loads, an entry only the low quality has, and two scenes.
inline const char* kPreloadOdd = R"({"resDic": {
  "weird": {"nm": "weird.txt", "tp": "Nonsense", "a1": "weird", "lb": "odd"},
  "ldonly": {"nm": "icon_ld.png", "tp": "Sprite", "a1": "ldonly", "lb": "odd", "ql": 4},
  "Arena": {"nm": "Arena.scene", "tp": "scenes.SceneAsset", "a1": "Arena", "lb": "odd"},
  "Lobby": {"nm": "Lobby", "tp": "scenes.SceneAsset", "a1": "Lobby", "lb": "odd"}}})";

inline const char* kPreloadKinds = R"({"resDic": {
  "warm": {"nm": "warm.shadervariants", "tp": "ShaderVariantCollection", "a1": "warm", "lb": "kinds"},
  "run": {"nm": "run.anim", "tp": "AnimationClip", "a1": "run", "lb": "kinds"},
  "hero": {"nm": "hero.controller", "tp": "AnimatorController", "a1": "hero", "lb": "kinds"},
  "game": {"nm": "game.inputactions", "tp": "InputActionAsset", "a1": "game", "lb": "kinds"},
  "beep": {"nm": "beep.wav", "tp": "AudioClip", "a1": "beep", "lb": "kinds"},
  "glow": {"nm": "glow.mat", "tp": "Material", "a1": "glow", "lb": "kinds"},
  "cfg": {"nm": "cfg.asset", "tp": "DataAsset", "a1": "cfg", "lb": "kinds"},
  "fog": {"nm": "fog.shader", "tp": "Shader", "a1": "fog", "lb": "kinds"},
  "atlas": {"nm": "atlas_fx.spriteatlas", "tp": "atlas.SpriteAtlas", "a1": "atlas", "lb": "kinds"}}})";

inline engine::PackSpec PreloadCatalog() {
    engine::PackSpec s;
    s.bundles.push_back({"base",
                         "base.bundle",
                         false,
                         {Entry("MResCfg.txt", kPreloadConfig), Entry("idx_ui.txt", kPreloadUi, {"ui"}),
                          Entry("idx_fx.txt", kPreloadFx, {"fx"}), Entry("idx_odd.txt", kPreloadOdd, {"odd"}),
                          Entry("idx_kinds.txt", kPreloadKinds, {"kinds"})}});
    auto sheet = SheetOf("sheet.png", {"ui"}, "engine.Sprite", "sheet.png");
    auto atlas = SheetOf("atlas_fx.spriteatlas", {"kinds"}, "engine.atlas.SpriteAtlas", "atlas_fx.png");
    s.bundles.push_back(
        {"ui",
         "ui.bundle",
         false,
         {Entry("icon_hd.png", test::PngBytes(4, 4), {"ui", "hd"}, "engine.Sprite"),
          Entry("icon_ld.png", test::PngBytes(2, 2), {"ui", "ld"}, "engine.Sprite"), sheet,
          Entry("Panel.template",
                R"({"name":"Panel","nodes":[{"name":"Panel","children":[{"name":"Title"}]}]})", {"ui"}),
          Entry("readme.txt", "read me", {"ui"}),
          Entry("spark.png", test::PngBytes(2, 2), {"fx"}, "engine.Sprite"), Entry("fx.txt", "fx", {"fx"}),
          Entry("Arena.scene", R"({"name":"Arena","nodes":[{"name":"Floor"},{"name":"Sky"}]})",
                {"scenes"})}});
    s.bundles.push_back({"kinds",
                         "kinds.bundle",
                         false,
                         {Entry("warm.shadervariants", "variants", {"kinds"}),
                          Entry("run.anim", R"({"length": 1})", {"kinds"}),
                          Entry("hero.controller", R"({"layers": []})", {"kinds"}),
                          Entry("game.inputactions", "{}", {"kinds"}),
                          Entry("beep.wav", test::WavBytes(1, 8000, 80), {"kinds"}),
                          Entry("glow.mat", R"({"shader": "Standard/UI"})", {"kinds"}),
                          Entry("cfg.asset", R"({"speed": 3})", {"kinds"}, "engine.DataAsset"),
                          Entry("fog.shader", "fog source", {"kinds"}), atlas}});
    return s;
}

// What a progress callback saw of the indicator.
struct Seen {
    std::string section;
    int cur, total, curSection, totalSection;
    bool operator==(const Seen&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << s.section << " " << s.curSection << "/" << s.totalSection << " " << s.cur << "/" << s.total;
}

// The manager over the preload catalog, its configuration applied and no label index read.
struct PreloadWorld : ResWorld {
    std::vector<Seen> seen;
    int ends = 0;
    std::size_t baseline = 0;

    PreloadWorld() {
        UseCatalog(PreloadCatalog());
        res = PModule::PSltCtr::Slt<PResCtr>();
        res->SetQuality(4, false, false);
        EXPECT_EQ(Quick(std::vector<std::string>{}), 1);
        baseline = A().LiveOperationCount();
    }

    PResCtr::IndicatorCb Record() {
        return [this](PResCtr::IndicatorPtr i) {
            seen.push_back({i->SecName, i->NumCur, i->NumTotal, i->NumCurSection, i->NumTotalSection});
        };
    }
    PResCtr::EndCb Ended() {
        return [this] { ++ends; };
    }
    // Steps until the end callback has run (or `frames` frames have passed).
    int StepToEnd(int frames = 60, double dt = 1.0 / 60) {
        int n = 0;
        while (ends == 0 && n < frames) {
            w.Step(dt);
            ++n;
        }
        return n;
    }
    std::shared_ptr<PModule::PCoroutineCtr> Ctr() { return PModule::PSltCtr::Slt<PModule::PCoroutineCtr>(); }
    std::vector<std::string> Sections() const {
        std::vector<std::string> out;
        for (const auto& s : seen)
            if (out.empty() || out.back() != s.section) out.push_back(s.section);
        return out;
    }
    // Every handle the manager keeps is under a label or a key; the rest went back.
    std::size_t KeptHandles() const {
        std::size_t n = 0;
        for (const auto& [label, list] : *res->cacheByLabel) n += list.size();
        for (const auto& [key, list] : *res->cacheByKey) n += list.size();
        return n;
    }
};

}  // namespace restest
