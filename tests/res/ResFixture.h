/*
 * Builds the ground that resource manager tests stand on: JSON configuration and label indexes, a
 * catalog made of test bundles, and a world with its own temporary folder. ResWorld registers the
 * types, restarts the singleton registry and writes the packaged files, but leaves the catalog and
 * the manager to the test. ResFixture goes on from there, first packing the standard catalog and
 * then obtaining the manager. The helpers drive the manager by stepping the world and judge it by
 * its callbacks, its two caches and the captured console lines.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreTypes.h"
#include "core/PCoroutineCtr.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "core/PlayerPrefsCtr.h"
#include "engine/assets/AssetSystem.h"
#include "engine/object/Engine.h"
#include "engine/ui/Font.h"
#include "res/ResTypes.h"
#include "res/manager/PResCtr.h"
#include "res/manager/PResHooks.h"
#include "support/AssetFixtures.h"
#include "support/World.h"

namespace restest {

using PModule::PResCtr;
using test::Entry;

// The label tables differ on purpose-relevant points: "bad" has an index file but is absent from
// lblArr, and "extra" names idx_extra.txt, which Catalog() does not pack. Tests that rely on
// either case break if the lists are made to agree.
inline const char* kConfig = R"({
  "resMode": 2, "encrypt": true, "resVersion": 7,
  "lblArr": ["base", "ui", "extra"], "lblArrLocal": ["base"],
  "lblCfgLocal": {"base": "idx_base.txt"},
  "lblCfg": {"base": "idx_base.txt", "ui": "idx_ui.txt", "extra": "idx_extra.txt", "bad": "idx_bad.txt"},
  "preloadType": ["Sprite", "TemplateAsset"],
  "PreloadType_Lv0": {"ui": []},
  "PreloadType_Lv1": {"ex": ["TextAsset"]},
  "pbFile": "pb.bytes", "pbJFile": "pb.json"
})";

inline const char* kBaseIndex = R"({"resDic": {},
  "srcDic": {"Main.lua.txt": {"nm": "Main.lua.txt", "tp": "TextAsset", "lb": "base"},
             "cfg.json": {"nm": "cfg.json", "tp": "TextAsset", "lb": "base"},
             "Util.lua.txt": {"nm": "Util.lua.txt", "tp": "TextAsset", "lb": "base"},
             "HdOnly.lua.txt": {"nm": "HdOnly.lua.txt", "tp": "TextAsset", "lb": "base", "ql": 1}}})";

// "icon" has a {0} slot in its file name, and the catalog packs icon_hd.png and icon_ld.png to
// match it. "hdonly" and "never" name the same file and differ just in "ql", 1 against 2.
inline const char* kUiIndex = R"({"resDic": {
  "icon": {"nm": "icon_{0}.png", "tp": "Sprite", "a1": "icon", "lb": "ui", "ql": 5},
  "sheet": {"nm": "sheet.png", "tp": "Sprite", "lb": "ui"},
  "Panel": {"nm": "Panel.template", "tp": "TemplateAsset", "lb": "ui"},
  "hdonly": {"nm": "icon_hd.png", "tp": "Sprite", "lb": "ui", "ql": 1},
  "never": {"nm": "icon_hd.png", "tp": "Sprite", "lb": "ui", "ql": 2}}})";

// An 8 x 4 sheet of two sprites, "a" and "b", stored as `file`.
inline engine::PackEntry SheetOf(std::string address, std::vector<std::string> labels, std::string type,
                                 std::string file) {
    engine::PackEntry e = Entry(std::move(address), test::PngBytes(8, 4), std::move(labels), std::move(type));
    // The rectangles are x, y, width and height, so the two 4 x 4 halves fill the 8 x 4 image
    // without overlapping. The pivots differ, centre against corner, so a test can tell which half
    // it got.
    e.subAssets = {{"a", {0, 0, 4, 4}, {0.5f, 0.5f}}, {"b", {4, 0, 4, 4}, {0, 0}}};
    // Set after Entry() so that the stored file name can differ from the address the entry is
    // looked up by.
    e.name = std::move(file);
    return e;
}

// A catalog with the configuration, three label indexes (one not an object), scripts, sprites in
// both qualities, a sheet, atlases, a node template and a shader; and a packaged folder.
inline engine::PackSpec Catalog(const std::string& config = kConfig) {
    // A test can pass its own configuration text; the indexes and assets stay the same, so a
    // changed outcome comes from the configuration alone.
    engine::PackSpec s;
    s.bundles.push_back(
        {"base",
         "base.bundle",
         false,
         {Entry("MResCfg.txt", config), Entry("idx_base.txt", kBaseIndex, {"base"}),
          Entry("idx_ui.txt", kUiIndex, {"ui"}), Entry("idx_bad.txt", "[1, 2]", {"bad"}),
          Entry("Main.lua.txt", "print('catalog main')\nreturn 1", {"base"}),
          Entry("Util.lua.txt", "return {}", {"base"}), Entry("cfg.json", "{\"a\":1}", {"base"}),
          Entry("HdOnly.lua.txt", "return 'hd'", {"base"})}});
    auto sheet = Entry("sheet.png", test::PngBytes(8, 4), {"ui"}, "engine.Sprite");
    sheet.subAssets = {{"a", {0, 0, 4, 4}, {0.5f, 0.5f}}, {"b", {4, 0, 4, 4}, {0, 0}}};
    // The order of the copies matters: the low quality atlas takes the sheet's two sub-sprites,
    // and the high quality one then also takes the atlas type, leaving just address and name to
    // change.
    auto atlasLd = sheet;
    atlasLd.address = "atlas_ui_ld.spriteatlas";
    atlasLd.type = "engine.atlas.SpriteAtlas";
    atlasLd.name = "atlas_ui_ld.png";
    auto atlasHd = atlasLd;
    atlasHd.address = "atlas_ui_hd.spriteatlas";
    atlasHd.name = "atlas_ui_hd.png";
    auto shader = Entry("glow.shader", "shader source", {"ui"});
    s.bundles.push_back(
        {"ui",
         "ui.bundle",
         false,
         {Entry("icon_hd.png", test::PngBytes(4, 4), {"ui", "hd"}, "engine.Sprite"),
          Entry("icon_ld.png", test::PngBytes(2, 2), {"ui", "ld"}, "engine.Sprite"), sheet, atlasLd, atlasHd,
          Entry("Panel.template", R"({"name":"Panel","nodes":[{"name":"Panel"}]})", {"ui"}), shader}});
    return s;
}

// A world with a fresh singleton registry and a packaged folder; tests add their catalog.
struct ResWorld : ::testing::Test {
    // Declared first and therefore destroyed last, after the world and the manager whose files lie
    // in it.
    test::TempDir dir;
    test::World w;
    test::ConsoleCapture console;
    std::shared_ptr<PResCtr> res;

    ResWorld() {
        PModule::RegisterCoreTypes();
        PModule::RegisterResTypes();
        PModule::PSltCtr::RunOnStart();
        PModule::PDebug::SetDebugLevel(PModule::DebugLevel::Log);
        // Removes the stored quality setting, so a value saved by one test cannot steer the next.
        PModule::PSltCtr::Slt<PModule::PlayerPrefsCtr>()->DeleteKey("ui_setting_resquality");
        // The hooks are static and outlive a fixture, so each test starts by clearing them.
        PModule::PResHooks::clearAudioCache = nullptr;
        PModule::PResHooks::luaGC = nullptr;
        PModule::PResHooks::panelDataInner = nullptr;
        // The values leave out the last extension: "ui/Login" stands for both a template and a PNG
        // written below. "Gone" points to a file that is not written, and "Empty" has no path at
        // all.
        test::WriteFile(dir / "packaged/MResInner.txt",
                        R"({"Main.lua.txt": "Main.lua", "HdOnly.lua.txt": "HdOnly.lua", "Login": "ui/Login",
                           "Gone": "ui/Gone", "Empty": null})");
        test::WriteFile(dir / "packaged/HdOnly.lua.txt", "return 'packaged hd'");
        test::WriteFile(dir / "packaged/Main.lua.txt", "print('packaged main')");
        test::WriteFile(dir / "packaged/ui/Login.template", R"({"name":"Login","nodes":[{"name":"Login"}]})");
        test::WriteFile(dir / "packaged/ui/Login.png", test::PngBytes(2, 2));
        A().SetPackagedRoot(dir / "packaged");
        test::WriteFile(dir / "scenes.txt", "scenes/GameLogin.json\nscenes/Battle.scene.json\n");
        A().SetSceneListFile(dir / "scenes.txt");
    }
    ~ResWorld() override {
        // The fixture's own reference goes before the registry restarts, while the world, a
        // member, is still alive.
        res.reset();
        PModule::PSltCtr::RunOnStart();
    }

    engine::AssetSystem& A() { return w.Engine().Assets(); }
    // Packs into a subfolder of its own, so a test can add a second catalog by passing another
    // name.
    void UseCatalog(const engine::PackSpec& spec, const std::string& sub = "cat") {
        A().AddCatalogFile(test::PackInto(dir / sub, spec));
    }
    bool Logged(const std::string& part) const {
        auto lines = console.Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    int CountLogged(const std::string& part) const {
        auto lines = console.Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }
    // Runs InitMResQuick to its end and returns what it called back (-1: nothing).
    int Quick(std::optional<std::vector<std::string>> labels, std::vector<float>* percent = nullptr) {
        // The result stays -1 until the callback turns its bool into 0 or 1, which keeps "failed"
        // apart from "not called".
        int result = -1, calls = 0;
        res->InitMResQuick(
            std::move(labels),
            [&](bool ok) {
                result = ok;
                ++calls;
            },
            percent ? PResCtr::PercentCb([percent](float p) { percent->push_back(p); })
                    : PResCtr::PercentCb());
        // Gives the start-up at most 20 steps, so a callback that does not come ends in -1 and not
        // in a hang.
        for (int i = 0; i < 20 && result < 0; ++i) w.Step();
        // The extra steps leave time for a second callback, which the check on the count would
        // then report.
        w.Steps(3);
        EXPECT_LE(calls, 1);
        return result;
    }
    std::size_t Cached(const std::string& group, bool byLabel = true) const {
        // A missing group and an empty one both count as 0.
        const auto* list = (byLabel ? res->cacheByLabel : res->cacheByKey)->Find(group);
        return list ? list->size() : 0;
    }

    template <class T>
    static const base::TypeInfo* T_() {
        return engine::AssetSystem::TypeOf<T>();
    }
};

// The same with the standard catalog and the manager made.
struct ResFixture : ResWorld {
    ResFixture() {
        // The base constructor has already registered the types and packaged folder; the catalog
        // is added before the manager is obtained.
        UseCatalog(Catalog());
        res = PModule::PSltCtr::Slt<PResCtr>();
    }
};

}  // namespace restest
