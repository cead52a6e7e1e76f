/*
 * Runs whole update flows from start to answer: extracting the package, the store gate, background
 * and forced updates, preloads, single sections and the same start-up driven from Lua. Each test
 * publishes a configuration and file trees on the local server, starts a flow, steps the engine
 * and presses dialog buttons where the flow waits for the player. The callback's answers, the
 * restart count, the files on disk and the request counts show which way it went. Restarting the
 * singletons stands for the next start of the game, since only what lies on disk carries over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HotFixFixture.h"
#include "HotFixTree.h"
#include "engine/device/PopUpPlugin.h"

namespace {

namespace fs = std::filesystem;
using base::Value;
using hftest::File;
using hftest::Form;
using hftest::Section;
using hftest::Tree;
using PModule::HF_LEVEL;
using PModule::PHotFixCtr;

// The start-up, background, preload and section flows against the update server, with the
// player answering the native dialogs.
class HotFixFlows : public hftest::HotFixTest {
public:
    HotFixFlows() {
        // The hook is static and captures this object, so the destructor has to clear it before
        // the object goes away.
        PHotFixCtr::SetRestartGame([this] { ++restarts; });
        Setting("hotFixStoreUrl", "market://details?id=demo");
        hftest::WriteTree(Packaged(), tmp / "pkg", true);
    }
    ~HotFixFlows() override { PHotFixCtr::SetRestartGame(nullptr); }

    // The installed state at version 1.0.0.1. "/a" is a basic directory, while "/s/b" is only a
    // section and packed with bzip, so the flows can be seen to treat the two differently.
    static Tree Packaged() {
        return Tree{"1.0.0.1",
                    {"/a"},
                    {Section{"/a", {File{"a/x.txt", "one"}}},
                     Section{"/s/b", {File{"s/b/y.txt", "why", Form::Bzip}}}}};
    }
    // Has the same two sections as the package, with "/a" scrambled and "/s/b" plain, so an update
    // changes both the content and the stored form.
    static Tree Published(const std::string& version, const std::string& x, const std::string& y) {
        return Tree{
            version,
            {"/a"},
            {Section{"/a", {File{"a/x.txt", x, Form::Scrambled}}}, Section{"/s/b", {File{"s/b/y.txt", y}}}}};
    }

    // The callback's answers, in order.
    PHotFixCtr::BoolCb Record() {
        return [this](bool b) { answers.push_back(b); };
    }
    // Returns as soon as n answers are in. To catch a surplus answer, a test steps on and then
    // compares the whole list.
    bool UntilAnswered(std::size_t n = 1, double dt = 0) {
        return world.StepUntil([&] { return answers.size() >= n; }, 20, dt);
    }
    std::vector<engine::PopUp> Dialogs() { return world.Engine().Native().PopUps().Showing(); }
    bool UntilDialog() {
        return Until([&] { return !Dialogs().empty(); });
    }
    // Presses a button of the first dialog showing, by its position: with {"Update", "Quit"}, 0 is
    // Update and 1 is Quit.
    void Press(int button) {
        auto d = Dialogs();
        ASSERT_FALSE(d.empty());
        ASSERT_TRUE(world.Engine().Native().PopUps().Press(d.front().id, button));
    }
    // Only starts the flow; the caller has to step the engine for its answer. Old answers are
    // dropped first, so UntilAnswered cannot be satisfied by an earlier flow.
    void Extract(bool onlyExtract) {
        answers.clear();
        Ctr()->OnExtractResource(Record(), onlyExtract);
    }

    // Reads a JSON file, lets the caller change it and writes it back whole. The callback gets the
    // pointer by reference and may also replace the dictionary.
    void Edit(const std::string& path, const std::function<void(base::DictPtr&)>& f) {
        base::DictPtr d = PHotFixCtr::ReadJsonFile(path);
        ASSERT_TRUE(d) << path;
        f(d);
        test::WriteFile(path, PModule::PDataParse::JSONStringify(Value(d)));
    }

    std::vector<bool> answers;
    int restarts = 0;
};

// Once the singletons are torn down there is no routine controller: a flow asked for then
// does not run and says so to its caller.
TEST_F(HotFixFlows, AFlowAskedForAfterTheTearDownAnswersFalse) {
    // The local pointer keeps the controller alive after the registry has let go of it, which is
    // what allows the two calls below.
    auto ctr = Ctr();
    ASSERT_TRUE(ctr);
    PModule::PSltCtr::DestroySltAll();
    answers.clear();
    ctr->OnExtractResource(Record(), true);
    ctr->OnPreloadResource(Record());
    world.Steps(3);
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
}

TEST_F(HotFixFlows, TheExtractionAloneCopiesThePackageOnceAndNeverReadsTheConfiguration) {
    Extract(true);
    ASSERT_TRUE(UntilAnswered());
    // The extra steps leave time for a second answer to arrive, which the comparison of the whole
    // list would then expose.
    world.Steps(3);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // The section was packed with bzip, so reading "why" here shows that extraction unpacks it.
    EXPECT_EQ(test::ReadFile(Data("s/b/y.txt")), "why");
    EXPECT_EQ(PHotFixCtr::GetVersionRes(), "1.0.0.1");
    EXPECT_EQ(Ctr()->sectionDic.at("b"), "/s/b");
    EXPECT_EQ(Ctr()->hfProgress->GetMHFProItem("EXTRACT", false)->hotFixStage,
              static_cast<int>(PModule::HF_STATE::HF_END));
    EXPECT_EQ(server.Attempts("/hf/HotFixConfig.txt"), 0);
    // The package is already in place, so the second extraction copies nothing and reports false.
    Extract(true);
    ASSERT_TRUE(UntilAnswered());
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(HotFixFlows, AClientBelowTheLowestVersionMustUpdateFromTheStore) {
    Config("0.0.0.2", "0.0.0.2", "1.0.0.1", "1.0.0.1", "1.0.0.1");
    for (int button : {1, 0}) {
        SCOPED_TRACE(button);
        Extract(false);
        ASSERT_TRUE(UntilDialog());
        auto d = Dialogs().front();
        EXPECT_EQ(d.title, "Update");
        EXPECT_EQ(d.message, "Do you want to update game from store?");
        EXPECT_EQ(d.buttons, (std::vector<std::string>{"Update", "Quit"}));
        Press(button);
        world.Steps(3);
        // Neither button lets the start-up go on, so the callback stays silent. Button 1 asks the
        // engine to quit and button 0 opens the store address, which is why exactly one address is
        // opened after both passes.
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(Ctr()->GetHotFixLevel(), static_cast<int>(HF_LEVEL::STORE));
    }
    EXPECT_TRUE(world.Engine().QuitRequested());
    EXPECT_EQ(world.Engine().Native().Urls().Opened(), std::vector<std::string>{"market://details?id=demo"});
}

TEST_F(HotFixFlows, ABackgroundUpdateLetsTheGameGoOnAndIsAppliedAtTheNextStart) {
    // The optional store update is declined: the content update goes on with the same configuration.
    Config("0.0.0.1", "0.0.0.2", "1.0.0.1", "1.0.0.2", "1.0.0.2");
    const Tree v2 = Published("1.0.0.2", "two", "why 2");
    hftest::WriteTree(v2, Served("HotFix_Normal"), true);
    Extract(false);
    ASSERT_TRUE(UntilDialog());
    EXPECT_EQ(Dialogs().front().buttons, (std::vector<std::string>{"Update", "Cancel"}));
    Press(1);
    ASSERT_TRUE(UntilAnswered());
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Fetches("HotFix_Normal/a/x.txt"), 0) << "the game goes on before any file is fetched";
    EXPECT_EQ(Ctr()->GetHotFixLevel(), static_cast<int>(HF_LEVEL::NORMAL));
    EXPECT_FALSE(Ctr()->levelResettable);
    // The store and content decisions share one fetched configuration, so they cannot judge by
    // different versions.
    EXPECT_EQ(server.Attempts("/hf/HotFixConfig.txt"), 1);

    ASSERT_TRUE(UntilDialog());
    auto d = Dialogs().front();
    EXPECT_EQ(d.title, "Update Finished");
    EXPECT_EQ(d.message, "Do You Want To Restart Now?");
    EXPECT_EQ(d.buttons, (std::vector<std::string>{"Yes", "Later"}));
    EXPECT_EQ(Ctr()->GetHotFixLevel(), static_cast<int>(HF_LEVEL::NONE));
    EXPECT_EQ(test::ReadFile(Data("a/x.txt")), "one") << "applied at the next start";
    Press(0);
    world.Steps(3);
    EXPECT_EQ(restarts, 1);

    // The next start: the waiting record forces the update, and the start-up waits for it.
    PModule::PSltCtr::RestartSltAll();
    Config("0.0.0.1", "0.0.0.1", "1.0.0.1", "1.0.0.2", "1.0.0.2");
    Extract(false);
    ASSERT_TRUE(UntilAnswered());
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Ctr()->GetHotFixLevel(), static_cast<int>(HF_LEVEL::FORCE));
    // Scrambled files keep their stored form on disk, so the comparison is with the bytes as
    // published, not with "two".
    EXPECT_EQ(test::ReadFile(Data("a/x.txt")), hftest::Stored(v2.sections[0].files[0]));
    EXPECT_EQ(test::ReadFile(Data("s/b/y.txt")), "why") << "only the basic directories";
    EXPECT_EQ(PHotFixCtr::GetVersionRes(), "1.0.0.2");
    // The record folder is gone once the update is applied. Left in place, it would still describe
    // a finished step.
    EXPECT_FALSE(fs::exists(Cache("TCDir")));
}

TEST_F(HotFixFlows, AFailedUpdateReportsFalseAndOffersNoRestart) {
    hftest::WriteTree(Published("1.0.0.2", "two", "why 2"), Served("HotFix_Normal"), true);
    // The server now delivers this file so that it fails its hash check, which makes the update
    // fail after the manifests were read.
    server.Server().SetKnob("/hf/HotFix_Normal/a/x.txt", servers::HttpServer::Knob::WrongHash);
    struct Case {
        const char* force;
        std::vector<bool> answers;
    };
    for (const Case& c : {Case{"1.0.0.1", {true}}, Case{"1.0.0.2", {false}}}) {
        SCOPED_TRACE(c.force);
        Config("0.0.0.1", "0.0.0.1", c.force, "1.0.0.2", "1.0.0.2");
        Extract(false);
        // Progress is kept under the name of the level, so the key to look for depends on which
        // way the flow went. The log line marks the moment of failure in both cases.
        ASSERT_TRUE(Until([&] {
            return Ctr()->hfProgress->GetMHFProItem(
                       Ctr()->GetHotFixLevel() == static_cast<int>(HF_LEVEL::FORCE) ? "FORCE" : "NORMAL",
                       false) &&
                   Logged("HotFixUpdate Error: CompareMnfstMain Error");
        }));
        world.Steps(5);
        EXPECT_EQ(answers, c.answers);
        EXPECT_TRUE(Dialogs().empty());
        EXPECT_EQ(test::ReadFile(Data("a/x.txt")), "one");
        // Without clearing, the error line of the first pass would end the wait of the second
        // before its update had failed.
        console.Clear();
        PModule::PSltCtr::RestartSltAll();
    }
}

TEST_F(HotFixFlows, APreloadRunsOnlyWithoutALevelAndWaitsForItsVersion) {
    Extract(true);
    ASSERT_TRUE(UntilAnswered());
    Config("0.0.0.1", "0.0.0.1", "1.0.0.1", "1.0.0.1", "1.0.0.3");
    const Tree v3 = Published("1.0.0.3", "three", "why 3");
    hftest::WriteTree(v3, Served("HotFix_Preload"), true);
    auto ctr = Ctr();
    // Sets a level by hand to look like an update in progress. The refusal comes within the call,
    // with no step of the engine and no request to the server.
    ctr->hfLevel = static_cast<int>(HF_LEVEL::NORMAL);
    answers.clear();
    ctr->OnPreloadResource(Record());
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(server.Attempts("/hf/HotFixConfig.txt"), 0);

    // Starting the controller again clears the level set by hand; otherwise the next preload would
    // be refused as well.
    ctr->Start(nullptr);
    answers.clear();
    ctr->OnPreloadResource(Record());
    ASSERT_TRUE(UntilAnswered());
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(ctr->GetHotFixLevel(), static_cast<int>(HF_LEVEL::PRELOAD));
    // A preload only stages its files: the data folder keeps the old content and the finished
    // record waits in the cache folder.
    EXPECT_EQ(test::ReadFile(Data("a/x.txt")), "one");
    auto rec = PHotFixCtr::ReadJsonFile(Cache("TCDir/TCData.txt"));
    ASSERT_TRUE(rec);
    EXPECT_TRUE(rec->Get("updateFinish").AsBool());

    // Once the normal version reaches it, the next start applies it without fetching again.
    const int fetched = Fetches("HotFix_Preload/a/x.txt");
    hftest::WriteTree(v3, Served("HotFix_Normal"), true);
    PModule::PSltCtr::RestartSltAll();
    Config("0.0.0.1", "0.0.0.1", "1.0.0.1", "1.0.0.3", "1.0.0.3");
    Extract(false);
    ASSERT_TRUE(UntilAnswered());
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(test::ReadFile(Data("a/x.txt")), hftest::Stored(v3.sections[0].files[0]));
    EXPECT_EQ(Fetches("HotFix_Preload/a/x.txt") + Fetches("HotFix_Normal/a/x.txt"), fetched);
}

TEST_F(HotFixFlows, ASectionIsCheckedAndUpdatedOnDemand) {
    Extract(true);
    ASSERT_TRUE(UntilAnswered());
    Edit(Data("s/b/AssetManifest.txt"), [](base::DictPtr& d) { d->Set("version", "1.0.0.0"); });
    auto ctr = Ctr();
    Config("0.0.0.1", "0.0.0.1", "1.0.0.1", "1.0.0.1", "1.0.0.1");
    Tree served = Published("1.0.0.1", "one", "why");
    served.sections[1].version = "1.0.0.4";
    served.sections[1].files.push_back(File{"s/b/z.txt", "zed", Form::Bzip});
    hftest::WriteTree(served, Served("HotFix_Normal"), true);

    answers.clear();
    // Both answers arrive within the call. For "a" the section is current; for "b" the last
    // argument limits the call to checking, so no update starts.
    EXPECT_TRUE(ctr->CheckResourceSection("a", Record(), false));
    EXPECT_FALSE(ctr->CheckResourceSection("b", Record(), true));
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));

    answers.clear();
    // The return value speaks for the moment of the call and is false while the section is behind.
    // The callback brings true once the update is done.
    EXPECT_FALSE(ctr->CheckResourceSection("b", Record(), false));
    ASSERT_TRUE(UntilAnswered());
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(test::ReadFile(Data("s/b/z.txt")), "zed");
    EXPECT_EQ(ctr->hfProgress->GetMHFProItem("b", false)->hotFixLevel, static_cast<int>(HF_LEVEL::SECTION));
    EXPECT_EQ(ctr->GetHotFixLevel(), static_cast<int>(HF_LEVEL::EXTRACT)) << "a section keeps the level";
    EXPECT_FALSE(fs::exists(Cache("TCSDir/s/b")));

    // A name the local manifest lacks: the configuration is asked, then nothing is updated.
    const int asked = server.Attempts("/hf/HotFixConfig.txt");
    answers.clear();
    EXPECT_FALSE(ctr->CheckResourceSection("nope", Record(), false));
    ASSERT_TRUE(UntilAnswered());
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(server.Attempts("/hf/HotFixConfig.txt"), asked + 1);

    // The main content is behind: the player is asked to restart for it first.
    Config("0.0.0.1", "0.0.0.1", "1.0.0.1", "1.0.0.9", "1.0.0.9");
    // Button 1 postpones and leaves things as they are. Button 0 restarts the game and sets
    // forceNextUpdate, so one restart is counted after both passes.
    for (int button : {1, 0}) {
        answers.clear();
        ctr->CheckResourceSection("nope", Record(), false);
        ASSERT_TRUE(UntilDialog());
        EXPECT_EQ(Dialogs().front().title, "New version of game");
        EXPECT_EQ(Dialogs().front().message, "Do You Want To Update Now?");
        Press(button);
        world.Steps(3);
    }
    EXPECT_EQ(answers, std::vector<bool>{});
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(ctr->forceNextUpdate);
}

TEST_F(HotFixFlows, ScriptsRunTheStartUpAndPollItsProgress) {
    Config("0.0.0.1", "0.0.0.1", "1.0.0.2", "1.0.0.2", "1.0.0.2");
    hftest::WriteTree(Published("1.0.0.2", "two", "why 2"), Served("HotFix_Normal"), true);
    RunLua(R"(
        hf = PSltCtr.Slt("PHotFixCtr", true)
        hf:Start(nil)
        seen = {}
        hf:OnExtractResource(function(ok) done = ok end, false)
        function poll()
            hf:LuaGetProgress(function(...) seen[#seen + 1] = table.concat({...}, ",") end)
        end
    )");
    // Polls once per check while the flow runs. Comparing done with nil ends the wait on false
    // too, so a failed update shows up in the next check, not as a timeout.
    ASSERT_TRUE(Until([&] {
        RunLua("poll()");
        return Eval("done ~= nil").AsBool();
    }));
    EXPECT_TRUE(Eval("done").AsBool());
    EXPECT_EQ(Eval("hf:GetVersionRes()").AsString(), "1.0.0.2");
    EXPECT_EQ(Eval("hf:GetHotFixLevel()").AsInt(), static_cast<int>(HF_LEVEL::FORCE));
    // One more poll after the end records the final state, because the last poll inside the loop
    // may have come before it.
    RunLua("poll()");
    const std::string last = Eval("seen[#seen]").AsString();
    EXPECT_EQ(last.substr(0, 4), "3,7,") << last;
    // The text comes back with its spaces: the check accepts a version but does not trim it.
    EXPECT_TRUE(Eval("PHotFixCtr.CheckVersionFormat(' 1.2.3.4 ') == ' 1.2.3.4 '").AsBool());
}

}  // namespace
