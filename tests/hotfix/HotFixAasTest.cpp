#include <gtest/gtest.h>

#include <string>

#include "HotFixFixture.h"
#include "engine/assets/AssetSystem.h"
#include "hotfix/PHotFixCtr_AAS.h"
#include "support/AssetFixtures.h"

namespace {

// The two asset-system facades, reached by scripts through their registered names.
class HotFixAas : public hftest::HotFixTest {
public:
    HotFixAas() {
        engine::PackSpec spec;
        engine::PackBundle art;
        art.name = "art";
        art.path = "art.bundle";
        art.entries = {
            test::Entry("a.png", test::PngBytes(4, 4, 255, 0, 0, 255), {"tex"}, "engine.Texture2D"),
            test::Entry("b.png", test::PngBytes(2, 2, 0, 255, 0, 255), {"tex"}, "engine.Texture2D"),
            test::Entry("note.txt", "not an image", {"txt"})};
        spec.bundles.push_back(art);
        world.Engine().Assets().AddCatalogFile(test::PackInto(tmp / "cat", spec));
        auto init = world.Engine().Assets().InitializeAsync();
        EXPECT_TRUE(Until([&] { return init.IsDone(); }));
    }
};

TEST_F(HotFixAas, TheTrialOperationsLoadTexturesByLabelAndChangeNothingElse) {
    const auto locators = world.Engine().Assets().Locators().size();
    RunLua(R"(
        aas = PSltCtr.Slt("PHotFixCtr_AAS", true)
        aas:LoadContentCatalogAsync_Test()
        aas:LoadContentCatalogAsync_Test("ignored")
        aas:CacheResources("tex")
        ids = {aas:LoadResourceLocationsAsync_Test("tex")}
    )");
    EXPECT_GT(Eval("ids[1]").AsInt(), 0);
    ASSERT_TRUE(Until([&] { return Logged("LoadAAS success"); }));
    EXPECT_EQ(world.Engine().Assets().Locators().size(), locators);
    for (const char* label : {"txt", "missing"}) {
        SCOPED_TRACE(label);
        console.Clear();
        RunLua(std::string("aas:LoadResourceLocationsAsync_Test('") + label + "')");
        ASSERT_TRUE(Until([&] { return Logged("LoadAAS unsuccess"); }));
        EXPECT_FALSE(Logged("LoadAAS success"));
    }
    // The catalog update pass of a catalog without a remote side.
    console.Clear();
    RunToEnd(PModule::PSltCtr::Slt<PModule::PHotFixCtr_AAS>()->CheckUpdate());
    EXPECT_TRUE(Logged("不需要更新"));
    EXPECT_TRUE(Logged("CheckUpdate结束"));
}

TEST_F(HotFixAas, TheContentCheckPlaceholderAlwaysFindsTheContentCurrent) {
    RunLua(R"(
        aas2 = PSltCtr.Slt("PHotFixCtr_AAS2", true)
        got = {}
        aas2:CheckResource(function(v) got[#got + 1] = v end, false)
        aas2:CheckResource(nil, true)
        aas2:updateBasic(true)
        before = {aas2.NeedUpdateRes, aas2.TotalDownSize}
        aas2.NeedUpdateRes = true
        aas2.TotalDownSize = 5000000000
        crt = PSltCtr.Slt("PCoroutineCtr", true)
        ended = false
        crt:StartCRT(function()
            coroutine.yield(aas2:changeToResourceUpdateScene())
            ended = true
        end)
    )");
    EXPECT_EQ(Eval("#got .. ' ' .. got[1]").AsString(), "1 1");
    EXPECT_EQ(Eval("tostring(before[1]) .. ' ' .. before[2]").AsString(), "false 0");
    EXPECT_EQ(Eval("tostring(aas2.NeedUpdateRes) .. ' ' .. aas2.TotalDownSize").AsString(),
              "true 5000000000");
    ASSERT_TRUE(Until([&] { return Eval("ended").AsBool(); }));
}

}  // namespace
