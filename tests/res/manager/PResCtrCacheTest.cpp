/*
 * Checks how the resource manager keeps asset handles, shaders and label references, and how it
 * gives them up again. Handles are filed under a label or, without one, under a key; releasing a
 * group must end each of its handles exactly once. Reference counts decide when a label may go,
 * and clearing the memory applies them or empties everything. The Sources tests then look up
 * scripts and built-in panels, with attention to which source wins.
 */
#include <gtest/gtest.h>

#include "res/ResFixture.h"
#include "res/atlas/PDynAtlasCtr.h"

namespace {

using namespace restest;
using engine::AssetHandle;

struct Caches : ResFixture {
    // A finished handle of its own operation on a text of the catalog.
    AssetHandle Loaded(const std::string& key) {
        AssetHandle h = A().LoadAsset(T_<engine::TextAsset>(), key);
        // Finishes the load at once, so the tests can file the handle without stepping frames.
        h.CompleteNow();
        EXPECT_TRUE(h.IsDone());
        return h;
    }
    bool Live(const AssetHandle& h) { return h.IsValid(); }
};

TEST_F(Caches, HandlesAreListedOncePerOperationAndNeverWithoutLabelOrKey) {
    AssetHandle a = Loaded("Util.lua.txt");
    AssetHandle again = A().LoadAsset(T_<engine::TextAsset>(), "Util.lua.txt");
    // Loading the same type and key again gives an equal handle, which the duplicate check below
    // depends on.
    ASSERT_TRUE(again == a);
    res->AddCacheAASBdl("lbl", a, "util", "");
    res->AddCacheAASBdl("lbl", again, "util2", "");
    EXPECT_EQ(Cached("lbl"), 1u);  // the equal one was released at once
    EXPECT_TRUE(res->RmvCacheAASBdlsByLabel("lbl"));
    EXPECT_FALSE(Live(a));  // released once, by the label

    AssetHandle loose = Loaded("cfg.json");
    res->AddCacheAASBdl("", loose, "x", "");
    // With neither label nor key there is no group that could release the handle later, so it is
    // released at once.
    EXPECT_FALSE(Live(loose));
    EXPECT_EQ(res->cacheByKey->Size(), 0u);

    // A key's first item carries the key, later ones their name.
    AssetHandle k1 = Loaded("Main.lua.txt");
    // Asking for another type makes a separate operation on the same key, so both handles are
    // listed.
    AssetHandle k2 = A().LoadAsset(T_<engine::Object>(), "Main.lua.txt");
    k2.CompleteNow();
    res->AddCacheAASBdl("", k1, "ignored", "Main.lua.txt");
    res->AddCacheAASBdl("", k2, "asObject", "Main.lua.txt");
    const auto& list = *res->cacheByKey->Find("Main.lua.txt");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->nm, "Main.lua.txt");
    EXPECT_EQ(list[1]->nm, "asObject");
    // A key that was never filed is passed over without effect.
    res->RmvCacheAASBdlsNoLabel("unknown");
    res->RmvCacheAASBdlsNoLabel("Main.lua.txt");
    EXPECT_FALSE(Live(k1));
    EXPECT_FALSE(Live(k2));
}

TEST_F(Caches, ReleasingByNameOrLabel) {
    res->AddCacheAASBdl("ui", Loaded("Main.lua.txt"), "main", "");
    res->AddCacheAASBdl("ui", Loaded("Util.lua.txt"), "util", "");
    res->AddCacheAASBdl("base", Loaded("cfg.json"), "cfg", "");
    // Puts a shader under the same label, to show which of the releases below also drop the
    // label's shaders.
    ASSERT_TRUE(res->GetShader("Standard/UI", "ui"));
    EXPECT_FALSE(res->RmvCacheAASBdlByName("other", "ui"));
    EXPECT_TRUE(res->shaderInstances.Contains("ui"));  // a missing name leaves the shaders alone
    EXPECT_TRUE(res->RmvCacheAASBdlByName("util", "ui"));
    EXPECT_EQ(Cached("ui"), 1u);
    EXPECT_TRUE(res->RmvCacheAASBdlByName("cfg", ""));  // found in whichever label holds it
    EXPECT_TRUE(res->cacheByLabel->Contains("base"));   // the list stays, empty
    // With neither name nor label there is nothing to search for, and no group is touched.
    EXPECT_FALSE(res->RmvCacheAASBdlByName("", ""));
    // An empty name with a label stands for the whole label, shaders included.
    EXPECT_TRUE(res->RmvCacheAASBdlByName("", "ui"));
    EXPECT_FALSE(res->shaderInstances.Contains("ui"));
    EXPECT_FALSE(res->RmvCacheAASBdlsByLabel("ui"));

    // A whole label releases every handle even when one of them is already stale.
    AssetHandle stale = Loaded("HdOnly.lua.txt");
    res->AddCacheAASBdl("gone", stale, "stale", "");
    res->AddCacheAASBdl("gone", Loaded("cfg.json"), "fine", "");
    // Ends the handle while the list still holds it, so the release of the label meets an invalid
    // entry and must carry on to the next.
    stale.Release();
    res->RmvCacheAASBdlsByLabels({"gone"});
    EXPECT_TRUE(Logged("RmvCacheAASBdlByName error label:gone  name:stale"));
    EXPECT_FALSE(res->cacheByLabel->Contains("gone"));
}

TEST_F(Caches, LabelReferencesFreeALabelWithTheirLastReference) {
    res->labelRefCount.Set("a", 2);
    res->labelRefCount.Set("b", 1);
    res->labelRefCount.Set("c", 0);
    // The count falls from 2 to 1, so the label is still in use and the result is false.
    EXPECT_FALSE(res->ReleaseLabelRef("a"));
    EXPECT_EQ(*res->labelRefCount.Find("a"), 1);
    // A label without a count has no user left and is reported as free.
    EXPECT_TRUE(res->ReleaseLabelRef("unknown"));
    // Walked from the last to the first.
    EXPECT_EQ(res->ReleaseLabelRefs({"a", "b", "c"}), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(*res->labelRefCount.Find("a"), 0);

    res->labelRefCount.Set("a", 3);
    res->labelRefCount.Set("b", 3);
    std::vector<std::string> keep{"a"};
    // Labels outside the list are set to 0 but keep their entry; without a list, as below, the
    // table itself is emptied.
    res->ResetLabelRefs(&keep);
    EXPECT_EQ(*res->labelRefCount.Find("a"), 3);
    EXPECT_EQ(*res->labelRefCount.Find("b"), 0);
    res->ResetLabelRefs(nullptr);
    EXPECT_TRUE(res->labelRefCount.Empty());
}

TEST_F(Caches, ClearingMemoryReleasesByReferenceOrWholesaleAndCallsTheOtherLayersInOrder) {
    std::vector<std::string> order;
    // The hooks record what is still cached when they run, so the texts prove the order of the
    // steps as well as the calls.
    PModule::PResHooks::clearAudioCache = [&] { order.push_back("audio " + std::to_string(Cached("a"))); };
    auto atlas = PModule::PSltCtr::Slt<PModule::PDynAtlasCtr>();
    PModule::PResHooks::luaGC = [&] {
        order.push_back("lua " + std::to_string(Cached("a")) + " " + std::to_string(atlas->items.size()));
    };
    // Leaves one handle in each kind of group and counts under which a survives one release while
    // b does not.
    auto fill = [&] {
        res->AddCacheAASBdl("a", Loaded("Main.lua.txt"), "m", "");
        res->AddCacheAASBdl("b", Loaded("Util.lua.txt"), "u", "");
        res->AddCacheAASBdl("", Loaded("cfg.json"), "", "cfg.json");
        res->labelRefCount.Set("a", 2);
        res->labelRefCount.Set("b", 1);
    };
    fill();
    std::vector<std::string> labels{"a", "b"};
    // Takes one reference from each listed label: a goes from 2 to 1 and stays, b from 1 to 0 and
    // is released.
    res->ClearMemory_AAS(&labels, nullptr);
    EXPECT_EQ(Cached("a"), 1u);  // one reference left
    EXPECT_EQ(Cached("b"), 0u);

    std::vector<std::string> excludes{"a"};
    // Without a label list the labels outside the exclusions are cleared; a keeps both its handle
    // and its count of 1.
    res->ClearMemory_AAS(nullptr, &excludes);
    EXPECT_EQ(Cached("a"), 1u);
    EXPECT_EQ(*res->labelRefCount.Find("a"), 1);
    EXPECT_EQ(Cached("cfg.json", false), 1u);  // key groups stay

    // Read just before the full clear, so that unloads caused by the calls above do not enter the
    // comparison.
    const auto unloads = A().UnloadUnusedCount();
    res->GetShader("Standard/UI", "a");
    // The run-time atlas packs a sprite it loads through the manager.
    ASSERT_TRUE(atlas->GetSprite("icon_ld.png"));
    ASSERT_EQ(atlas->items.size(), 1u);
    res->ClearMemory();
    // The audio layer is called while a is still cached; the script collection runs after the
    // handles and the atlas items are gone.
    EXPECT_EQ(order, (std::vector<std::string>{"audio 1", "lua 0 0"}));
    EXPECT_EQ(atlas->atlasSize, 512);
    EXPECT_EQ(res->cacheByLabel->Size() + res->cacheByKey->Size(), 0u);
    EXPECT_TRUE(res->labelRefCount.Empty());
    EXPECT_TRUE(res->shaderInstances.Empty());
    // The whole clear asks for exactly one unload of unused assets, however many groups it
    // empties.
    EXPECT_EQ(A().UnloadUnusedCount(), unloads + 1);
    EXPECT_EQ(A().ResidentCount(), 0u);
}

TEST_F(Caches, ShadersAreFoundOncePerLabel) {
    auto s = res->GetShader("Standard/UI", "l1");
    ASSERT_TRUE(s);
    EXPECT_EQ(res->GetShader("Standard/UI", "l1"), s);
    EXPECT_EQ(res->shaderInstances.Find("l1")->Size(), 1u);
    EXPECT_EQ(res->GetShader("Standard/UI", "l2"), s);  // looked up again, same built-in
    EXPECT_EQ(res->GetShader("Nope", "l1"), nullptr);
    // The failed lookup of Nope left no entry behind.
    EXPECT_EQ(res->shaderInstances.Find("l1")->Size(), 1u);
    auto fromCatalog = res->GetShader("glow.shader", "l1");
    ASSERT_TRUE(fromCatalog);
    // A name that is not built in is loaded from the catalog.
    EXPECT_EQ(fromCatalog->Source(), "shader source");
    res->RmvCacheShadersByLabel("l1");
    EXPECT_FALSE(res->shaderInstances.Contains("l1"));
}

using Sources = ResFixture;

TEST_F(Sources, ScriptSourcesAreListedAndReadCatalogFirst) {
    res->SetQuality(4, false, false);
    // No script names are known until the catalog has been set up by the Quick call below.
    EXPECT_TRUE(res->GetSrcNameList().empty());
    ASSERT_EQ(Quick(std::nullopt), 1);
    // The names come without .lua.txt. HdOnly is listed too, although the quality chosen above
    // keeps its catalog text from being used.
    EXPECT_EQ(res->GetSrcNameList(), (std::vector<std::string>{"Main", "Util", "HdOnly"}));
    EXPECT_EQ(res->GetSrc("cfg.json")->tp, "TextAsset");
    EXPECT_EQ(res->GetSrcContent("Main.lua.txt"), "print('catalog main')\nreturn 1");
    auto bytes = res->GetSrcByteArr("Util.lua.txt", "ignored");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "return {}");
    // A source the quality excludes comes from the packaged store.
    EXPECT_EQ(res->GetSrcContent("HdOnly.lua.txt"), "return 'packaged hd'");
    // Neither the catalog nor the packaged store has it, which gives no value instead of an empty
    // text.
    EXPECT_EQ(res->GetSrcContent("Nothing.lua.txt"), std::nullopt);

    int calls = 0;
    std::string text;
    // With a callback the call returns nothing itself; the text arrives during the later steps,
    // and the counter checks that it arrives once.
    EXPECT_EQ(res->GetSrcByteArr("cfg.json", "",
                                 [&](std::shared_ptr<engine::TextAsset> t) {
                                     ++calls;
                                     text = t ? t->Text() : "";
                                 }),
              nullptr);
    w.Steps(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(text, "{\"a\":1}");
}

TEST_F(Sources, BuiltInPanelsAreFoundByTheirExactName) {
    auto login = res->GetPnlDataInner("LoginLayerInner");
    ASSERT_TRUE(login);
    EXPECT_EQ(std::dynamic_pointer_cast<PModule::InnerPanelRecord>(login)->resType, 2);
    // The comparison respects case.
    EXPECT_EQ(res->GetPnlDataInner("loginlayerinner"), nullptr);
    EXPECT_TRUE(res->GetPnlDataInner("Bp_policy_inner"));

    auto mine = std::make_shared<PModule::InnerPanelRecord>();
    mine->panelName = "Custom";
    // The hook's list replaces the built-in panels instead of adding to them, so LoginLayerInner
    // is no longer found.
    PModule::PResHooks::panelDataInner = [mine] { return std::vector<base::ObjectPtr>{mine}; };
    EXPECT_EQ(res->GetPnlDataInner("Custom"), mine);
    EXPECT_EQ(res->GetPnlDataInner("LoginLayerInner"), nullptr);
}

}  // namespace
