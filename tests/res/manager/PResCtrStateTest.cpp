/*
 * Drives the resource controller behind `res` through its quality choice, its name lookups, its
 * answers to atlas requests and its teardown. Three parts of the quality state are watched: the
 * id, its key such as "ld" or "hd", and the preference the choice is saved under. Name lookups
 * need the label indexes, so those tests call `Quick` first and go on only if it returns 1. Atlas
 * requests reach the controller through the engine's asset system, and the last test shows that
 * this link is cut by the teardown and made again by the next initialisation.
 */
#include <gtest/gtest.h>

#include "core/PNotifyCtr.h"
#include "engine/assets/AssetKinds.h"
#include "res/ResFixture.h"

namespace {

using namespace restest;
using PModule::MResItemAas;
using PModule::PSltCtr;

using Quality = ResFixture;

// Collects quality notifications as "id key" strings, for example "1 hd". The listener captures
// `this`, so the object must stay alive at one address while notifications can arrive; create it
// before the calls whose posts are to be counted.
struct Posted {
    std::vector<std::string> events;
    Posted() {
        PSltCtr::Slt<PModule::PNotifyCtr>()->AddNotify(
            "sys_resctr_setquality", [this](const std::string&, std::uint32_t, const base::Args& a) {
                events.push_back(std::to_string((*a)[0].AsInt()) + " " + (*a)[1].AsString());
            });
    }
};

// Reads the preference back through the controller, so a test sees what was stored and not just
// the id held in memory.
std::optional<std::string> Saved() {
    return PSltCtr::Slt<PModule::PlayerPrefsCtr>()->GetData("ui_setting_resquality");
}

TEST_F(Quality, ASavedChoiceIsTakenWithoutSavingOrPosting) {
    Posted posted;
    w.Engine().Prefs().SetString("ui_setting_resquality", "4");
    res->InitQuality();
    EXPECT_EQ(res->QualityId(), 4);
    EXPECT_EQ(res->QualityKey(), "ld");
    EXPECT_TRUE(posted.events.empty());
    // The missing log line shows that a usable saved choice ends the decision before the device is
    // asked about ASTC.
    EXPECT_FALSE(Logged("ISSupportASTC"));
}

TEST_F(Quality, WithoutAUsableChoiceTheDeviceDecidesAndTheChoiceIsSaved) {
    // A null `saved` means no stored value at all. "2" is a number and is still rejected, so
    // parsing alone does not make a choice usable. The device then decides: 4 without ASTC, 1 with
    // it.
    struct Case {
        const char* saved;
        bool astc;
        int id;
        const char* log;
    } cases[] = {
        {nullptr, false, 4, "GetDefaultQuality Value:hd,defaultQ:ld"},
        {"2", false, 4, "ISSupportASTC isSupport:False"},
        {"not a number", true, 1, "ISSupportASTC isSupport:True"},
    };
    for (const auto& c : cases) {
        auto& dev = w.Engine().Device();
        dev.supportsAstc4x4 = dev.supportsAstc6x6 = dev.supportsAstc8x8 = c.astc;
        auto prefs = PSltCtr::Slt<PModule::PlayerPrefsCtr>();
        // Every pass leaves a saved id behind, so a row without a choice has to delete the key
        // instead of just skipping the write.
        if (c.saved)
            prefs->SetData("ui_setting_resquality", c.saved);
        else
            prefs->DeleteKey("ui_setting_resquality");
        // Clears the id left by the row before, and the console with it; otherwise an old result
        // or log line could satisfy this row's checks.
        res->SetQualityId(-1);
        console.Clear();
        res->InitQuality();
        EXPECT_EQ(res->QualityId(), c.id);
        EXPECT_EQ(Saved(), std::to_string(c.id));
        EXPECT_TRUE(Logged(c.log)) << c.log;
    }
}

TEST_F(Quality, SetQualityChangesSavesAndPostsOnlyRealChanges) {
    Posted posted;
    // With both flags false the quality changes silently: the event list checked below has no
    // entry for 4.
    EXPECT_EQ(res->SetQuality(4, false, false), 4);
    EXPECT_EQ(res->SetQuality(1, true, true), 1);
    EXPECT_EQ(Saved(), "1");
    EXPECT_EQ(posted.events, (std::vector<std::string>{"1 hd"}));
    // -1 reports that nothing changed, here because 1 is already current and on the next line
    // because 2 is not accepted. Neither call posts, so the count stays at one.
    EXPECT_EQ(res->SetQuality(1, true, true), -1);
    EXPECT_EQ(res->SetQuality(2, true, true), -1);
    EXPECT_EQ(posted.events.size(), 1u);
    EXPECT_EQ(res->QualityKey(), "hd");
    // Writing the properties sets the value alone.
    res->SetQualityId(4);
    EXPECT_EQ(res->QualityKey(), "hd");
}

// The rows fit ids used as bits tested against `ql`: 4 & 5 is 4 and resolves, 4 & 1 is 0 and gives
// nullopt. A `ql` of 0 is accepted at any quality tried here and leaves the name as it stands.
// Each "{0}" is replaced while "{1}" and "{{" stay, which a format function would not do.
TEST_F(Quality, AddressesResolveForTheCurrentQualityByPlainReplacement) {
    auto item = [](const char* nm, int ql) {
        MResItemAas i;
        i.nm = nm;
        i.ql = ql;
        return i;
    };
    struct Case {
        int quality;
        MResItemAas entry;
        std::optional<std::string> expect;
    } cases[] = {
        {-1, item("icon_{0}.png", 1), "icon_.png"},
        {-1, item("icon_{0}.png", 0), "icon_{0}.png"},
        {4, item("icon_{0}.png", 5), "icon_ld.png"},
        {4, item("{0}/{1}_{0}{{.png", 4), "ld/{1}_ld{{.png"},
        {4, item("icon_{0}.png", 1), std::nullopt},
        {1, item("icon_{0}.png", 2), std::nullopt},
        {1, item("a.png", -1), "a.png"},
        {4, item("", 0), ""},
        {4, item("", 5), ""},
        {1, item("", 4), std::nullopt},
    };
    for (const auto& c : cases) {
        // Rows with -1 keep the fixture's starting state, whose key is empty, so "icon_{0}.png"
        // becomes "icon_.png". They must stay ahead of the rows that set a quality, since nothing
        // resets it in between.
        if (c.quality > 0) res->SetQuality(c.quality, false, false);
        EXPECT_EQ(res->GetResName(c.entry), c.expect) << c.entry.nm << " ql " << c.entry.ql;
        // Legal means that a name came back, even an empty one; nullopt is the illegal case.
        EXPECT_EQ(res->CheckResLegal(c.entry), c.expect.has_value());
    }
}

using Lookups = ResFixture;

TEST_F(Lookups, NamesAreFoundInTheCatalogIndexesThenThePackagedMap) {
    res->SetQuality(4, false, false);
    ASSERT_EQ(Quick(std::vector<std::string>{"base", "ui"}), 1);
    // The item still holds the unreplaced pattern; the quality key goes in when the name is
    // resolved, not at lookup.
    EXPECT_EQ(res->GetResItemOuter("icon")->nm, "icon_{0}.png");
    EXPECT_EQ(res->GetResItemOuter("Main.lua.txt")->lb, "base");
    EXPECT_EQ(res->GetResItemOuter(""), nullptr);
    // Type 1 finds "icon" but not "Login", type 2 the reverse, and type 0 finds "Login" as well,
    // so it is not limited to the source of type 1.
    struct Case {
        const char* name;
        int type;
        bool exists;
    } cases[] = {{"icon", 1, true},   {"Login", 1, false}, {"Login", 2, true}, {"Gone", 2, true},
                 {"Empty", 2, false}, {"icon", 2, false},  {"Login", 0, true}, {"nothing", 3, false}};
    for (const auto& c : cases)
        EXPECT_EQ(res->CheckResExist(c.name, c.type), c.exists) << c.name << " " << c.type;
    EXPECT_TRUE(res->CheckLableExist("extra"));
    // The list form filters its argument and keeps its order: "x" drops out and "ui" stays before
    // "base".
    EXPECT_EQ(res->CheckLableExist(std::vector<std::string>{"x", "ui", "base"}),
              (std::vector<std::string>{"ui", "base"}));
    auto where = PResCtr::CheckResExistAas("sheet.png");
    ASSERT_TRUE(where);
    EXPECT_EQ(where->primaryKey, "sheet.png");
    // Addresses match in full, extension included. The next line shows that a label is accepted as
    // a key too.
    EXPECT_FALSE(PResCtr::CheckResExistAas("sheet"));
    EXPECT_TRUE(PResCtr::AASCheckAssetExists("ui"));
}

TEST_F(Lookups, AtlasRequestsByTagFollowTheQuality) {
    engine::PackSpec more;
    auto plain = Catalog().bundles[1].entries[2];
    for (const char* address : {"abc.spriteatlas", "atlas_ui_xx.spriteatlas"}) {
        auto e = plain;
        e.address = address;
        e.type = "engine.atlas.SpriteAtlas";
        e.name = engine::AssetNameOf(address) + ".png";
        more.files.push_back(e);
    }
    // This pack comes on top of the fixture's catalog: the "atlas_ui_ld" rows below are answered
    // with an atlas it does not contain.
    UseCatalog(more, "more");
    // A quality suffix in the tag gives way to the current key, so "_hd" becomes "_ld". "_xx" is
    // no quality and stays, as does a tag without a suffix.
    struct Case {
        const char* tag;
        const char* atlas;
    } cases[] = {{"atlas_ui_hd", "atlas_ui_ld"},  // the quality is chosen first (ld without ASTC)
                 {"atlas_ui_ld", "atlas_ui_ld"},
                 {"abc", "abc"},
                 {"atlas_ui_xx", "atlas_ui_xx"},
                 {"atlas_none_hd", ""}};
    for (const auto& c : cases) {
        // Tells a callback that never ran from one that ran with a null atlas, which leaves an
        // empty string.
        std::string got = "(no answer)";
        A().RequestAtlas(c.tag, [&](const engine::SpriteAtlasPtr& a) { got = a ? a->GetName() : ""; });
        EXPECT_EQ(got, c.atlas) << c.tag;
    }
    EXPECT_EQ(res->QualityKey(), "ld");
}

TEST_F(Lookups, DestroyingForgetsTheIndexesAndTheAtlasRequestsButKeepsTheHandles) {
    ASSERT_EQ(Quick(std::nullopt), 1);
    // Gives the stores something to lose first; on empty ones the checks after the teardown would
    // prove nothing.
    res->labelRefCount.Set("base", 2);
    res->GetShader("Standard/UI", "base");
    res->GetResPathInner("Login");
    const std::size_t keyed = res->cacheByKey->Size();
    res->OnDestroySlt();
    EXPECT_TRUE(res->labelIndex.Empty());
    EXPECT_TRUE(res->srcIndex.Empty());
    EXPECT_FALSE(res->innerIndex);
    EXPECT_FALSE(res->lblCfg);
    EXPECT_TRUE(res->labelRefCount.Empty());
    EXPECT_TRUE(res->shaderInstances.Empty());
    EXPECT_EQ(res->cacheByKey->Size(), keyed);
    bool answered = false;
    A().RequestAtlas("atlas_ui", [&](const engine::SpriteAtlasPtr&) { answered = true; });
    EXPECT_FALSE(answered);
    // Initialising again registers the request once.
    res->OnInitSlt();
    res->OnInitSlt();
    int answers = 0;
    A().RequestAtlas("atlas_ui", [&](const engine::SpriteAtlasPtr&) { ++answers; });
    EXPECT_EQ(answers, 1);
}

}  // namespace
