/*
 * Checks the decisions made before a download: whether content must be updated, whether the store
 * comes first, whether a preload is due, whether a section is current and which addresses may be
 * asked. Versions reach the code under test from a local manifest on disk, a configuration served
 * or handed over, and update records in the cache folder. Decisions that fetch run as routines
 * stepped to their end, with the answer caught in a callback. The last test reads progress through
 * Lua while C++ changes the same controller.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HotFixFixture.h"
#include "res/files/MTCData.h"

namespace {

using base::Value;
using PModule::PHotFixCtr;

class HotFixDecisions : public hftest::HotFixTest {
protected:
    // Writes the installed version with one basic directory and two sections. It has to be on disk
    // before the first Ctr() of a test that relies on it, because the controller loads the
    // manifest as it starts.
    void LocalManifest(const std::string& version) {
        test::WriteFile(
            Data("AssetManifest.txt"),
            R"({"version":")" + version + R"(","basicDir":["/a"],"sectionArr":["/a","/pack/b"]})");
    }
    std::pair<bool, bool> Decide(base::DictPtr cfg = nullptr, bool forceFlag = false) {
        // Starts from {true, true}, a pair that a missing callback would leave behind, so the
        // cases that expect false also prove that the callback ran.
        std::pair<bool, bool> got{true, true};
        RunToEnd(Ctr()->CheckHotFixCfg([&](bool n, bool f) { got = {n, f}; }, cfg, forceFlag));
        return got;
    }
};

TEST_F(HotFixDecisions, TheUpdateDecisionReadsTheConfigurationAnewAndFindsAWaitingRecord) {
    struct Case {
        const char* local;  // null: a fresh installation
        const char* force;
        const char* normal;
        bool waitingRecord;
        bool needUpdate, isForce;
    };
    const std::vector<Case> cases = {
        {nullptr, "x", "1.0.0.1", false, true, false},
        {nullptr, "1.0.0.0", "1.0.0.1", false, true, true},
        {"1.0.0.5", "1.0.0.6", "1.0.0.5", false, false, false},
        {"1.0.0.5", "1.0.0.1", "1.0.0.6", false, true, false},
        {"1.0.0.5", "1.0.0.1", "1.0.0.6", true, true, true},
        {"1.0.0.5", "1.0.0.1", "bad", false, false, false},
    };
    int fetches = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.local ? c.local : "(fresh)") + " " + c.force + " " + c.normal);
        // Both folders are emptied for each case, since a manifest or record left by the case
        // before would change the decision.
        std::filesystem::remove_all(Data());
        std::filesystem::remove_all(Cache("TCDir"));
        if (c.local) LocalManifest(c.local);
        if (c.waitingRecord)
            PHotFixCtr::SaveMTCData(PModule::MTCData::GetJsonData(c.normal, c.local), Cache("TCDir"), true);
        Config("0.0.0.1", "0.0.0.1", c.force, c.normal, "9.9.9.9");
        EXPECT_EQ(Decide(), std::make_pair(c.needUpdate, c.isForce));
        EXPECT_EQ(Fetches("HotFixConfig.txt"), ++fetches) << "read anew each time";
    }
    // A configuration handed over is not fetched again; the force flag forces.
    auto cfg = base::MakeDict({{"version_force", "0.0.0.0"}, {"version_normal", "1.0.0.9"}});
    EXPECT_EQ(Decide(cfg, true), std::make_pair(true, true));
    EXPECT_EQ(Fetches("HotFixConfig.txt"), fetches);

    // No configuration: one request, no retry, nothing to do.
    std::filesystem::remove(Served("HotFixConfig.txt"));
    // With the file gone the request fails, and the attempt counter rises by exactly one over the
    // earlier fetches, which rules out a retry. A JSON list in place of an object, as in the next
    // step, ends in the same answer.
    EXPECT_EQ(Decide(), std::make_pair(false, false));
    EXPECT_EQ(server.Attempts("/hf/HotFixConfig.txt"), fetches + 1);
    test::WriteFile(Served("HotFixConfig.txt"), "[1,2]");
    EXPECT_EQ(Decide(), std::make_pair(false, false));
}

TEST_F(HotFixDecisions, APreloadIsFetchedOnceAndWaitsForItsVersion) {
    LocalManifest("1.0.0.1");
    Config("0.0.0.1", "0.0.0.1", "1.0.0.0", "1.0.0.1", "1.0.0.2");
    auto ask = [&] {
        // The value -1 marks a callback that never came, which keeps it apart from the answers 0
        // and 1.
        int got = -1;
        RunToEnd(Ctr()->IsPreloadResNeedUpdate(Cache("TCDir"), [&](bool b) { got = b; }));
        return got;
    };
    EXPECT_EQ(ask(), 1);
    EXPECT_TRUE(Logged("IsPreloadResNeedUpdate Tips: MTCData Is Null, Need To Download Preload Files"));
    auto rec = PModule::MTCData::GetJsonData("1.0.0.2", "1.0.0.1");
    rec->Set("updateFinish", true);
    PHotFixCtr::SaveMTCData(rec, Cache("TCDir"), true);
    EXPECT_EQ(ask(), 0);
    EXPECT_TRUE(
        Logged("IsPreloadResNeedUpdate Tips: MTCData Has Existed, No Need To Download Preload Files"));
    EXPECT_EQ(Decide(), std::make_pair(false, false)) << "the normal version has not reached it";
    Config("0.0.0.1", "0.0.0.1", "1.0.0.0", "1.0.0.2", "1.0.0.2");
    EXPECT_EQ(Decide(), std::make_pair(true, true)) << "the waiting record forces the update";
    Config("0.0.0.1", "0.0.0.1", "1.0.0.0", "1.0.0.1", "1.0.0.1");
    EXPECT_EQ(ask(), 0);
}

TEST_F(HotFixDecisions, TheStoreDecisionWarnsOfUnusableVersionsAndTreatsTheClientAsOld) {
    struct Case {
        const char* clientf;
        const char* client;
        PHotFixCtr::StoreAnswer answer;
        const char* warning;
    };
    using A = PHotFixCtr::StoreAnswer;
    const std::vector<Case> cases = {
        {"0.0.0.2", "0.0.0.2", A::Forced, nullptr}, {"0.0.0.1", "0.0.0.2", A::Optional, nullptr},
        {"0.0.0.1", "0.0.0.1", A::None, nullptr},   {"0.0.0.0", "0.0.0.0", A::None, nullptr},
        {"0.0.0.1", "0.0", A::None, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.clientf) + " " + c.client);
        auto cfg = base::MakeDict({{"version_clientf", c.clientf}, {"version_client", c.client}});
        EXPECT_EQ(Ctr()->StoreDecision(cfg, "u"), c.answer);
    }
    // The client's own version is always valid, so only an absent one reaches the warnings; a
    // client version outside the format is what such a build would carry.
    console.Clear();
    EXPECT_EQ(Ctr()->StoreDecision(base::MakeDict({{"version_client", "0.0.0.1"}}), "u"), A::None);
    EXPECT_TRUE(Logged("CheckAppStore: No Need To Update From AppStore Force"));
    EXPECT_TRUE(Logged("CheckAppStore: No Need To Update From AppStore"));
}

TEST_F(HotFixDecisions, ASectionIsCurrentWhenItsManifestCarriesTheResourceVersion) {
    LocalManifest("1.0.0.7");
    test::WriteFile(Data("a/AssetManifest.txt"), R"({"version":"1.0.0.7","hFDic":{}})");
    test::WriteFile(Data("pack/b/AssetManifest.txt"), R"({"version":"1.0.0.6","hFDic":{}})");
    auto ctr = Ctr();  // loads the local manifest as it starts
    EXPECT_EQ(PHotFixCtr::GetVersionRes(), "1.0.0.7");
    // Sections are keyed by the last part of their path, so "/pack/b" is found as "b" and its
    // directory is kept as the value.
    EXPECT_EQ(ctr->sectionDic, (std::map<std::string, std::string>{{"a", "/a"}, {"b", "/pack/b"}}));
    EXPECT_TRUE(ctr->IsSectionNewest("a"));
    EXPECT_FALSE(ctr->IsSectionNewest("b"));
    EXPECT_FALSE(ctr->IsSectionNewest("c"));
    // Paths that climb out of the data folder or name its root are planted straight into the
    // dictionary. They must answer false, not let an exception reach the caller.
    ctr->sectionDic["up"] = "../data";
    ctr->sectionDic["root"] = "/";
    EXPECT_FALSE(ctr->IsSectionNewest("up"));
    EXPECT_FALSE(ctr->IsSectionNewest("root"));
    // The section manifest is read again at each question: "a" was current a moment ago and stops
    // being so once its file holds a list.
    test::WriteFile(Data("a/AssetManifest.txt"), "[]");
    EXPECT_FALSE(ctr->IsSectionNewest("a"));
}

TEST_F(HotFixDecisions, PlainHttpIsUsedOnlyForTheLoopbackOrWhenAllowed) {
    EXPECT_TRUE(PHotFixCtr::AddressAllowed("http://127.0.0.1:9/x"));
    EXPECT_TRUE(PHotFixCtr::AddressAllowed("http://localhost/x"));
    EXPECT_TRUE(PHotFixCtr::AddressAllowed("https://cdn.example/x"));
    EXPECT_TRUE(PHotFixCtr::AddressAllowed("/local/folder/x"));
    EXPECT_FALSE(PHotFixCtr::AddressAllowed("http://cdn.example/x"));
    EXPECT_FALSE(PHotFixCtr::AddressAllowed("http://127.0.0.1.evil.example/x"));
    EXPECT_FALSE(PHotFixCtr::AddressAllowed("http://user@127.0.0.1@cdn.example/x"));
    EXPECT_FALSE(PHotFixCtr::AddressAllowed("ftp://127.0.0.1/x"));
    // The setting takes effect on the next call, without a new controller.
    Setting("allowInsecureHttp", true);
    EXPECT_TRUE(PHotFixCtr::AddressAllowed("http://cdn.example/x"));
}

TEST_F(HotFixDecisions, ARedirectOfTheConfigurationIsJudgedLikeItsFirstAddress) {
    Config("1.0.0.0", "1.0.0.0", "", "", "");
    const std::string port = std::to_string(server.Server().Port());
    // The .invalid domain is reserved and never resolves, so the log check at the end is needed to
    // tell a refusal from a failed lookup. The second redirect goes to localhost on the server's
    // own port and may be followed.
    server.Redirect("/moved/HotFixConfig.txt", "http://pmodule-test.invalid/HotFixConfig.txt");
    server.Redirect("/local/HotFixConfig.txt", "http://localhost:" + port + "/hf/HotFixConfig.txt");
    struct Case {
        const char* base;
        bool fetched;
    };
    for (const Case& c : {Case{"/moved", false}, Case{"/local", true}}) {
        SCOPED_TRACE(c.base);
        Setting("hotFixBaseUrl", server.Url(c.base));
        // The optional separates a callback that never ran from one that ran with a null
        // configuration, which is the expected answer to a refused redirect.
        std::optional<base::DictPtr> got;
        RunToEnd(Ctr()->FetchConfig([&](base::DictPtr d) { got = d; }));
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got != nullptr, c.fetched);
    }
    EXPECT_TRUE(Logged("PHotFixCtr refused the address http://pmodule-test.invalid/HotFixConfig.txt"));
}

TEST_F(HotFixDecisions, ScriptsReadTheProgressOfTheCurrentLevel) {
    auto ctr = Ctr();
    // The script gets the same controller instance that ctr holds, so changes made from C++ below
    // show up in its next call. table.pack keeps the number of arguments in n: 1 before a level is
    // set, 6 afterwards.
    RunLua(R"(
        hf = PSltCtr.Slt("PHotFixCtr", true)
        function grab(...) got = table.pack(...) end
        hf:LuaGetProgress(grab)
    )");
    EXPECT_EQ(Eval("got.n").AsInt(), 1);
    EXPECT_EQ(Eval("got[1]").AsInt(), 0);
    EXPECT_EQ(Eval("hf:GetHFProgressItem()").IsNull(), true);

    // A section's record does not change what the main level reports.
    ctr->hfLevel = ctr->hfProgress->SetHFLevel("NORMAL", static_cast<int>(PModule::HF_LEVEL::NORMAL));
    // The returned level is not stored in hfLevel here, so NORMAL stays current, and the 3 and 3
    // reported for "b" must not appear in the script's values.
    ctr->hfProgress->SetHFLevel("b", static_cast<int>(PModule::HF_LEVEL::SECTION));
    ctr->hfProgress->InitTotalNumSize("NORMAL", 4, 6000000000LL);
    ctr->hfProgress->UpdateCurNumSize("NORMAL", 1, 5000000000LL);
    ctr->hfProgress->SetHFState("NORMAL", static_cast<int>(PModule::HF_STATE::HF_GETFILES));
    ctr->hfProgress->UpdateCurNumSize("b", 3, 3);
    RunLua("hf:LuaGetProgress(grab)");
    EXPECT_EQ(Eval("got.n").AsInt(), 6);
    EXPECT_EQ(Eval("table.concat({got[1], got[2], got[3], got[4]}, ' ')").AsString(), "2 4 1 4");
    EXPECT_EQ(Eval("math.type(got[1])").AsString(), "integer");
    // Byte counts reach the script as decimal strings, unlike the integers before them. Both
    // samples are too large for 32 bits, so a narrowed size would show.
    EXPECT_EQ(Eval("type(got[5]) .. ' ' .. got[5] .. ' ' .. type(got[6]) .. ' ' .. got[6]").AsString(),
              "string 5000000000 string 6000000000");
    EXPECT_EQ(Eval("hf:GetHFProgressItem().progressKey").AsString(), "NORMAL");
    EXPECT_EQ(Eval("HF_LEVEL.SECTION").AsInt(), 6);

    // A level set again starts over at the first stage and keeps its counts.
    ctr->hfProgress->SetHFLevel("NORMAL", 2);
    auto item = ctr->GetHFProgressItem();
    EXPECT_EQ(item->hotFixStage, static_cast<int>(PModule::HF_STATE::HF_START));
    EXPECT_EQ(item->curNum, 1);
    // With false as second argument an unknown key gives null and adds nothing, so the dictionary
    // still holds just "NORMAL" and "b".
    EXPECT_FALSE(ctr->hfProgress->GetMHFProItem("none", false));
    EXPECT_EQ(ctr->hfProgress->progressDic.size(), 2u);
}

}  // namespace
