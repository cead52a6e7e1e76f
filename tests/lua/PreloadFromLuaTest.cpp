/*
 * Runs resource loading from Lua scripts: preloads with their indicator, loads through the method
 * cache, prefabs and font fallbacks. The fixture registers the types, packs a catalog and
 * initialises the resource controller before any script runs. Loads need frames to finish, so
 * scripts leave their results in globals, and the tests step the world before reading them with
 * Eval.
 */
#include <gtest/gtest.h>

#include "LuaTestSupport.h"
#include "res/PreloadFixture.h"
#include "res/ResTypes.h"
#include "res/manager/TMP_ResCtr.h"

namespace {

// Scripts preload, read the load indicator and switch fonts through the registered names.
struct PreloadFromLua : luatest::LuaFixture {
    PreloadFromLua() {
        PModule::RegisterResTypes();
        auto& a = world.Engine().Assets();
        a.AddCatalogFile(test::PackInto(dir / "cat", restest::PreloadCatalog()));
        auto res = PModule::PSltCtr::Slt<PModule::PResCtr>();
        res->SetQuality(4, false, false);
        // -1 tells a callback that never came from one that reported failure, 0. It has to come
        // within the five steps, since it writes to this local.
        int ok = -1;
        res->InitMResQuick(std::vector<std::string>{}, [&ok](bool r) { ok = r; });
        world.Steps(5);
        EXPECT_EQ(ok, 1);
    }
    // Runs before the base fixture is destroyed, so the singletons go while the world still
    // exists.
    ~PreloadFromLua() override {
        PModule::TMP_ResCtr::RollBack();
        PModule::PSltCtr::DestroySltAll();
    }
};

TEST_F(PreloadFromLua, APreloadReportsItsIndicatorAndEndsOnce) {
    Run(R"(
        seen, ended = {}, 0
        local res = PSltCtr.Slt("PResCtr", true)
        res:PreloadRes({"fx"}, function(i)
            seen[#seen + 1] = i.SecName .. " " .. i.NumCurSection .. "/" .. i.NumTotalSection .. " of " .. i.NumTotal
        end, function() ended = ended + 1 end, nil, 5)
    )");
    world.Steps(5);
    EXPECT_EQ(Eval("ended").AsInt(), 1);
    // fx covers two files of different types, hence two sections of one file each: 1/1 counts
    // within the section and 2 is the overall total.
    EXPECT_EQ(Eval("seen[1]").AsString(), "Sprite 1/1 of 2");
    EXPECT_EQ(Eval("seen[2]").AsString(), "TextAsset 1/1 of 2");
    EXPECT_EQ(Eval("PSltCtr.Slt('PResCtr').labelRefCount.fx").AsInt(), 1);
}

TEST_F(PreloadFromLua, TheMethodCacheAndTheIndicatorAreReachable) {
    Run(R"(
        local res = PSltCtr.Slt("PResCtr", true)
        local found, method = res:GetLoadAssetsReflMethod("TextAsset")
        assert(found and method, "a method for text assets")
        got = {}
        handle = res:LoadAssetsAsync_Refl("", {"fx.txt"}, function(a) got[#got + 1] = a.text end, method)
        assert(handle ~= nil)
        assert(res:LoadAssetsAsync_Refl("engine.Nothing", {"fx.txt"}, nil) == nil)
        assert(res.loadAssetsReflMethods.TextAsset == "engine.TextAsset")

        local i = LoadIndicator()
        assert(i.timeout == 5 and i.pendingFiles == nil)
        assert(i:ResetSection("s", {"a", "b"}, 10) == i)
        assert(i.timeout == 10 and i.NumTotalSection == 2)
        i.logEnabled = true
        i:AddNum(1):LogSuccess("a")
    )");
    world.Steps(2);
    EXPECT_EQ(Eval("got[1]").AsString(), "fx");
    // s is 1 of the 2 files given to ResetSection; a is the overall count, 1 of 0, as the script
    // set no total.
    EXPECT_TRUE(Logged("Load success s:1/2 a:1/0"));
    Run("assert(handle:Release())");
}

TEST_F(PreloadFromLua, ScenesTemplatesAndFontsFromScripts) {
    Run(R"(
        local res = PSltCtr.Slt("PResCtr", true)
        PSltCtr.Slt("PCoroutineCtr", true):StartCRT(res:LoadMRes("ui"))
    )");
    // The coroutine needs these frames to load ui before the next script asks for a prefab.
    world.Steps(3);
    Run(R"(
        local res = PSltCtr.Slt("PResCtr")
        copy = nil
        res:LoadPrefab("Panel", 1, nil, function(n) copy = n end)
        assert(res:LoadScene("Nowhere", nil, 2) == nil)
        TMP_ResCtr.ChangeFallBackList({"Missing"})
        assert(#TMP_ResCtr.savedFallbacks == 0)
        -- The one font that did not load is an empty entry, which a Lua list cannot hold.
        assert(type(engine.RichText.fallbackFontAssets) == "table")
        TMP_ResCtr.RollBack()
        assert(TMP_ResCtr.savedFallbacks == nil)
        assert(TMP_ResCtr.IsValid(nil) == false)
    )");
    world.Steps(3);
    EXPECT_EQ(Eval("copy.name").AsString(), "Panel");
    EXPECT_TRUE(Logged("LoadSceneInner Error:"));
}

}  // namespace
