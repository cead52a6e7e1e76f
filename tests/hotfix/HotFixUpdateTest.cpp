/*
 * Drives the whole update against a local HTTP server or a package folder and compares the
 * installed folder, the staging folder, the task record and the log with what the published tree
 * should give. Most tests write an old tree into the data folder and a new one into the channel
 * folder, then call Update: unforced, it stages the files and writes a record; forced, it also
 * applies them and removes the staging folder. Further tests cut this path at chosen points, by
 * stopping the run, leaving an apply mark or spoiling files, and check that the next run recovers
 * or leaves the installed content alone.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HotFixFixture.h"
#include "HotFixTree.h"
#include "res/codec/ZipCompress.h"

namespace {

namespace fs = std::filesystem;
using base::Value;
using hftest::Contents;
using hftest::File;
using hftest::Form;
using hftest::Paths;
using hftest::Section;
using hftest::Tree;
using PModule::PHotFixCtr;
using Strings = std::vector<std::string>;

// What the callback reported. The flag ran stays false when the callback never came, so a silent
// run cannot equal an expected result that has it set.
struct Outcome {
    bool ran = false, needUpdate = false, error = false;
    bool operator==(const Outcome&) const = default;
};

class HotFixUpdate : public hftest::HotFixTest {
public:
    std::string Channel() { return server.Url("/hf/HotFix_Normal"); }
    std::string ChannelDir(const std::string& rel = {}) { return Served("HotFix_Normal/" + rel); }
    // Without an argument this is the folder itself, with no trailing slash, as the update takes
    // it; the record and the apply mark lie directly in it, beside TCFiles.
    std::string Staging(const std::string& rel = {}) {
        return Cache("TCDir" + (rel.empty() ? "" : "/" + rel));
    }
    // Where a staged file lies.
    std::string StagedFile(const std::string& rel) { return Staging("TCFiles/" + rel); }

    // Runs one update from the channel to its end. The value dt is the time that each step adds: 0
    // is enough for runs that need no waiting, while a run that must get through retries needs
    // 1.0, as these come once a second.
    Outcome Update(bool isForce, bool onlyBasic = false, double dt = 0) {
        Outcome o;
        auto h = Run(Ctr()->HotFixUpdate(
            Channel() + "/AssetManifest.txt", Data("AssetManifest.txt"), Channel(), Data(), Staging(),
            [&o](bool n, bool e) {
                o = {true, n, e};
            },
            isForce, onlyBasic, std::nullopt));
        // The callback writes into the local o, so the run has to end before o is returned.
        EXPECT_TRUE(world.StepUntil([&] { return !h.IsRunning(); }, test::kRetryFlowSeconds, dt))
            << console.Text();
        EXPECT_TRUE(o.ran);
        return o;
    }
    // Rewrites one JSON file in place: f changes the parsed object, which is then written back
    // whole. A failed read ends this method but not the calling test, since ASSERT returns from
    // the function it stands in.
    void Edit(const std::string& path, const std::function<void(base::DictPtr&)>& f) {
        base::DictPtr d = PHotFixCtr::ReadJsonFile(path);
        ASSERT_TRUE(d) << path;
        f(d);
        test::WriteFile(path, PModule::PDataParse::JSONStringify(Value(d)));
    }
    base::DictPtr Item(const std::string& manifest, const std::string& name) {
        return PHotFixCtr::ReadJsonFile(manifest)->Get("hFDic").AsDict()->Get(name).AsDict();
    }
    // Writes the tree in its installed form to a temporary folder and reads it back, so the result
    // can be compared directly with the contents of the data folder, manifests included.
    std::map<std::string, std::string> Expected(const Tree& t) {
        test::TempDir d;
        hftest::WriteTree(t, d.Path(), false);
        return Contents(d.Path());
    }

    // One file for each stored form: plain, bzip2 and scrambled. The directory /a is in the tree's
    // own list and /pack/b is not, yet a full update fetches both.
    static Tree V2() {
        return Tree{
            "1.0.0.2",
            {"/a"},
            {Section{"/a", {File{"a/x.txt", "ex"}, File{"a/y.bin", std::string(3000, 'y'), Form::Bzip}}},
             Section{"/pack/b", {File{"pack/b/s.lua", "print(1)", Form::Scrambled}}}}};
    }
};

TEST_F(HotFixUpdate, AFreshDestinationFetchesEveryFileThenAppliesFromTheFinishedRecord) {
    const Tree t = V2();
    hftest::WriteTree(t, ChannelDir(), true);

    EXPECT_EQ(Update(false), (Outcome{true, true, false}));
    auto rec = PHotFixCtr::ReadJsonFile(Staging("TCData.txt"));
    ASSERT_TRUE(rec);
    // Each section's files come before its manifest, and the main manifest comes last of all, so a
    // manifest is listed after the files it describes.
    EXPECT_EQ(Paths(rec, "updateList"),
              (Strings{"a/x.txt", "a/y.bin", "a/AssetManifest.txt", "pack/b/s.lua",
                       "pack/b/AssetManifest.txt", "MRes.txt", "AssetManifest.txt"}));
    EXPECT_TRUE(Paths(rec, "removeList").empty());
    EXPECT_TRUE(rec->Get("updateFinish").AsBool());
    // Three content files, two section manifests, the resource index and the main manifest make 7.
    EXPECT_EQ(rec->Get("totalNum").AsInt(), 7);
    // The destination had no main manifest, so there is no old version to record.
    EXPECT_TRUE(rec->Get("versionOld").IsNull());
    EXPECT_FALSE(fs::exists(Data("AssetManifest.txt"))) << "a background fetch applies nothing";
    // The file is scrambled, so the staged bytes are compared with what Stored gives and not with
    // the source text.
    EXPECT_EQ(test::ReadFile(StagedFile("pack/b/s.lua")), hftest::Stored(t.sections[1].files[0]));

    console.Clear();
    // The forced run finds the finished record and applies from it. The record was read into rec
    // beforehand, because this run deletes the staging folder it lies in.
    EXPECT_EQ(Update(true), (Outcome{true, true, false}));
    EXPECT_TRUE(Logged("MTCData is exist, update continue from MTCData."));
    EXPECT_EQ(Contents(Data()), Expected(t));
    EXPECT_FALSE(fs::exists(Staging()));
    auto progress = Ctr()->hfProgress->GetMHFProItem("NONE", false);
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->curNum, 7);
    EXPECT_EQ(progress->curSize, progress->totalSize);
    EXPECT_EQ(progress->totalSize, rec->Get("totalSize").AsInt64());
    EXPECT_EQ(progress->hotFixStage, static_cast<int>(PModule::HF_STATE::TCFILE_RMVFILES));

    console.Clear();
    // With the installed tree now current, a third run must report that no update is needed; the
    // unchanged count shows that it did not download the file again either.
    const int fetches = Fetches("HotFix_Normal/a/x.txt");
    EXPECT_EQ(Update(true), (Outcome{true, false, false}));
    EXPECT_TRUE(Logged("HotFixUpdate No Need To HotFix, srcManifestPath: " + Channel()));
    EXPECT_EQ(Fetches("HotFix_Normal/a/x.txt"), fetches);
}

TEST_F(HotFixUpdate, ChangedTreesListChangesAndRemovalsInTheirOrderAndApplyThem) {
    Tree v1{
        "1.0.0.1",
        {"/a"},
        {Section{"/a",
                 {File{"a/x.txt", "old"}, File{"a/y.txt", "same"}, File{"a/z.txt", "gone"},
                  File{"a/p.txt", "moves"}}},
         Section{"/b", {File{"b/q.txt", "dropped"}}}, Section{"/c", {File{"c/k.txt", "kept"}}, "1.0.0.1"}}};
    hftest::WriteTree(v1, Data(), false);
    // Damages the installed copy of /c to show that a section of equal version is not looked into.
    fs::remove(Data("c/k.txt"));
    // The new section /d stands first, so the update list below also shows that the order follows
    // the published tree and not the installed one.
    Tree v2{"1.0.0.2",
            {"/a"},
            {Section{"/d", {File{"d/n.txt", "new", Form::Bzip}}},
             Section{"/a",
                     {File{"a/x.txt", "new x"}, File{"a/y.txt", "same"}, File{"a/w.txt", "w"},
                      File{"a/p.txt", "moved", Form::Plain, "a/p2.txt"}}},
             Section{"/c", {File{"c/k.txt", "kept"}}, "1.0.0.1"}}};
    hftest::WriteTree(v2, ChannelDir(), true);
    // Only the size of a/y.txt differs after this, and the file must still be missing from the
    // update list: the digests decide, not the size.
    Edit(ChannelDir("a/AssetManifest.txt"), [](base::DictPtr& d) {
        d->Get("hFDic").AsDict()->Get("a/y.txt").AsDict()->Set("size", 999);  // digests unchanged
    });

    EXPECT_EQ(Update(false), (Outcome{true, true, false}));
    auto rec = PHotFixCtr::ReadJsonFile(Staging("TCData.txt"));
    ASSERT_TRUE(rec);
    // The file p is listed by its new path a/p2.txt, not by its name a/p.txt. Nothing of /c
    // appears, because its version is unchanged.
    EXPECT_EQ(Paths(rec, "updateList"),
              (Strings{"d/n.txt", "d/AssetManifest.txt", "a/x.txt", "a/w.txt", "a/p2.txt",
                       "a/AssetManifest.txt", "MRes.txt", "AssetManifest.txt"}));
    // The old a/z.txt has no entry in the new /a, and /b has no successor, so its file goes and
    // then its manifest. Removal goes by entry name, which is why a/p.txt is not listed though its
    // path changed.
    EXPECT_EQ(Paths(rec, "removeList"), (Strings{"a/z.txt", "b/q.txt", "b/AssetManifest.txt"}));
    EXPECT_EQ(rec->Get("versionOld").AsString(), "1.0.0.1");

    EXPECT_EQ(Update(true), (Outcome{true, true, false}));
    auto got = Contents(Data());
    EXPECT_EQ(got["a/x.txt"], "new x");
    EXPECT_EQ(got["a/p2.txt"], "moved");
    EXPECT_EQ(got["a/p.txt"], "moves") << "a member whose name stays is not removed";
    EXPECT_EQ(got["d/n.txt"], "new");
    EXPECT_EQ(got.count("a/z.txt") + got.count("b/q.txt") + got.count("b/AssetManifest.txt"), 0u);
    EXPECT_EQ(got.count("c/k.txt"), 0u) << "a current section is skipped whatever it misses";
    EXPECT_EQ(got["AssetManifest.txt"], hftest::MainManifest(v2));
}

TEST_F(HotFixUpdate, OnlyBasicLeavesTheOtherSectionsAlone) {
    // Both trees list just /a as basic. Section /s exists only in the old tree and /t only in the
    // new one, so a full update would remove the first and fetch the second; here neither may
    // happen.
    Tree v1{
        "1.0.0.1", {"/a"}, {Section{"/a", {File{"a/x.txt", "1"}}}, Section{"/s", {File{"s/f.txt", "1"}}}}};
    hftest::WriteTree(v1, Data(), false);
    Tree v2{
        "1.0.0.2", {"/a"}, {Section{"/a", {File{"a/x.txt", "2"}}}, Section{"/t", {File{"t/f.txt", "2"}}}}};
    hftest::WriteTree(v2, ChannelDir(), true);
    EXPECT_EQ(Update(true, true), (Outcome{true, true, false}));
    auto got = Contents(Data());
    EXPECT_EQ(got["a/x.txt"], "2");
    EXPECT_EQ(got["s/f.txt"], "1");
    EXPECT_EQ(got.count("t/f.txt"), 0u);
}

// Bad published trees and damaged local ones: the update reports an error, the installed content
// stays as it was and nothing outside the roots is touched.
TEST_F(HotFixUpdate, BadInputEndsWithAnErrorAndKeepsTheInstalledContent) {
    // The warning is the text that the log must contain. It is null for a case that is judged by
    // its error alone and needs the clock to move for its retries.
    struct Case {
        const char* name;
        std::function<void(HotFixUpdate&)> spoil;
        const char* warning;
    };
    // Changes the entry of a/x.txt in the published section manifest. The entry is held by shared
    // pointer, so a change made through f reaches d, which Edit then writes back. The const_cast
    // is there only because AsDict gives a const reference to that pointer.
    auto sectionItem = [](HotFixUpdate& t, const std::function<void(base::DictPtr&)>& f) {
        t.Edit(t.ChannelDir("a/AssetManifest.txt"), [&](base::DictPtr& d) {
            f(const_cast<base::DictPtr&>(d->Get("hFDic").AsDict()->Get("a/x.txt").AsDict()));
        });
    };
    const std::vector<Case> cases = {
        {"a new directory that climbs out",
         [](HotFixUpdate& t) {
             t.Edit(t.ChannelDir("AssetManifest.txt"),
                    [](base::DictPtr& d) { d->Get("sectionArr").AsList()->push_back(Value("/../../evil")); });
         },
         "leaves its root"},
        {"a file path that climbs out",
         [&](HotFixUpdate& t) {
             // The entry keeps its name a/x.txt and only its path climbs out, so the check has to
             // look at the path as well.
             sectionItem(t, [](base::DictPtr& i) { i->Set("path", "../../../../evil.txt"); });
         },
         "leaves its root"},
        {"an old section naming the root",
         [](HotFixUpdate& t) {
             // This spoils the installed manifest. A directory that the new tree lacks is one to
             // remove, so accepting "/" here would put the whole data folder up for removal.
             t.Edit(t.Data("AssetManifest.txt"),
                    [](base::DictPtr& d) { d->Get("sectionArr").AsList()->push_back(Value("/")); });
         },
         "names the root itself"},
        {"an old member outside the root",
         [](HotFixUpdate& t) {
             t.Edit(t.Data("a/AssetManifest.txt"), [](base::DictPtr& d) {
                 // The published section has no such member, so it would count as a file to
                 // remove; outside.txt is compared after the run to show that it survived.
                 d->Get("hFDic").AsDict()->Set("../../../outside.txt",
                                               Value(base::MakeDict({{"path", "../../../outside.txt"}})));
             });
         },
         "leaves its root"},
        {"a changed byte",
         [](HotFixUpdate& t) {
             t.server.Server().SetKnob("/hf/HotFix_Normal/a/x.txt", servers::HttpServer::Knob::WrongHash);
         },
         "MD5"},
        {"bytes that are not bzip2",
         [&](HotFixUpdate& t) {
             // The entry's mD5Z is set to match the bad bytes, so the download itself passes and
             // the failure comes from the decompressing step.
             test::WriteFile(t.ChannelDir("a/x.txt"), "not bzip2");
             sectionItem(t, [](base::DictPtr& i) { i->Set("mD5Z", PModule::PEncode::MD5Str("not bzip2")); });
         },
         "After Decompress MD5"},
        {"a compressed file without its stored digest",
         [&](HotFixUpdate& t) {
             // Here the bytes are good bzip2 and mD5Z fits them, but mD5 is null, so the
             // decompressed content has nothing to be checked against and must be refused.
             const std::string bz = hftest::S(PModule::ZipCompress::Compress(hftest::B("two")));
             test::WriteFile(t.ChannelDir("a/x.txt"), bz);
             sectionItem(t, [&](base::DictPtr& i) {
                 i->Set("mD5Z", PModule::PEncode::MD5Str(bz));
                 i->Set("mD5", Value());
             });
         },
         "After Decompress MD5"},
        {"a main manifest without its directories",
         [](HotFixUpdate& t) {
             t.Edit(t.ChannelDir("AssetManifest.txt"), [](base::DictPtr& d) { d->Erase("sectionArr"); });
         },
         "\"sectionArr\" is missing"},
        {"a section manifest without its files",
         [](HotFixUpdate& t) {
             // The new directory /n is listed and its manifest can be fetched, so the run gets as
             // far as the missing hFDic.
             t.Edit(t.ChannelDir("AssetManifest.txt"),
                    [](base::DictPtr& d) { d->Get("sectionArr").AsList()->push_back(Value("/n")); });
             test::WriteFile(t.ChannelDir("n/AssetManifest.txt"), R"({"version":"1.0.0.2"})");
         },
         "CopyAllFiles2Des Error: No srcHFDic"},
        {"a member that is not an object",
         [](HotFixUpdate& t) {
             t.Edit(t.ChannelDir("AssetManifest.txt"),
                    [](base::DictPtr& d) { d->Get("sectionArr").AsList()->push_back(Value("/n")); });
             // This manifest does have an hFDic, but its one member is the number 3 where an entry
             // object is needed.
             test::WriteFile(t.ChannelDir("n/AssetManifest.txt"),
                             R"({"version":"1.0.0.2","hFDic":{"n/a":3}})");
         },
         "is not an object"},
        {"a body over the limit",
         [](HotFixUpdate& t) {
             // Even a/x.txt, with the three bytes of "two", is over this limit of 2. The loop puts
             // the usual settings back at the start of each round.
             t.world.Engine().SetSettings(
                 base::MakeDict({{"scrambleKey", hftest::ScrambleKey()},
                                 {"hotFixBaseUrl", t.server.Url("/hf")},
                                 {"limits", base::MakeDict({{"hotFixFileBytes", 2}})}}));
         },
         "is larger than 2 bytes"},
        {"a cut body",
         [](HotFixUpdate& t) {
             t.server.Server().SetKnob("/hf/HotFix_Normal/a/x.txt", servers::HttpServer::Knob::Partial);
         },
         nullptr},
    };
    const Tree v1{"1.0.0.1", {"/a"}, {Section{"/a", {File{"a/x.txt", "one"}}}}};
    const Tree v2{"1.0.0.2", {"/a"}, {Section{"/a", {File{"a/x.txt", "two"}}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Folders, server knobs and settings are all put back before each case, because a case may
        // change any of them and the next must start from clean v1 and v2 trees.
        fs::remove_all(Data());
        fs::remove_all(Served(""));
        fs::remove_all(Cache(""));
        server.Server().ClearKnobs();
        world.Engine().SetSettings(settings);
        hftest::WriteTree(v1, Data(), false);
        hftest::WriteTree(v2, ChannelDir(), true);
        test::WriteFile(tmp / "outside.txt", "outside");
        c.spoil(*this);
        // Taken after the spoiling, since some cases change the installed manifests and those
        // changes must also be left as they are.
        const auto before = Contents(Data());
        console.Clear();
        const Outcome o = Update(true, false, c.warning ? 0 : 1.0);
        EXPECT_TRUE(o.error);
        if (c.warning) {
            EXPECT_TRUE(Logged(c.warning)) << console.Text();
        }
        EXPECT_EQ(Contents(Data()), before);
        EXPECT_EQ(test::ReadFile(tmp / "outside.txt"), "outside");
        EXPECT_FALSE(fs::exists(tmp / "evil.txt"));
        EXPECT_FALSE(fs::exists(tmp / "evil"));
        // Not every bad input gets as far as deciding that an update is needed. Those that do must
        // also log the failed comparison.
        if (o.needUpdate) {
            EXPECT_TRUE(Logged("HotFixUpdate Error: CompareMnfstMain Error, srcManifestPath: " + Channel()));
        }
        // A record may be left behind, but not one marked as finished, as a later forced run would
        // apply from it.
        if (auto rec = PHotFixCtr::ReadJsonFile(Staging("TCData.txt"))) {
            EXPECT_FALSE(rec->Get("updateFinish").AsBool());
        }
        if (!c.warning) break;  // the cut body retries, once a second: the last case
    }
}

TEST_F(HotFixUpdate, AnInterruptedFetchResumesWithOnlyWhatIsMissing) {
    Tree t{
        "1.0.0.2",
        {"/a"},
        {Section{"/a",
                 {File{"a/1.txt", "one"}, File{"a/2.txt", "two"}, File{"a/3.txt", std::string(4000, '3')}}}}};
    hftest::WriteTree(t, ChannelDir(), true);
    // A 404 is retried, not taken as final, so the run stays busy with this file while the other
    // two land.
    server.Server().SetKnob("/hf/HotFix_Normal/a/3.txt", servers::HttpServer::Knob::NotFound);
    auto h = Run(Ctr()->HotFixUpdate(Channel() + "/AssetManifest.txt", Data("AssetManifest.txt"), Channel(),
                                     Data(), Staging(), nullptr, false, false, std::nullopt));
    // Stop it while the missing file is being retried, as a quit would.
    // Both files it finds again must have landed.
    ASSERT_TRUE(Until([&] {
        return Fetches("HotFix_Normal/a/3.txt") >= 1 && fs::exists(StagedFile("a/1.txt")) &&
               fs::exists(StagedFile("a/2.txt"));
    }));
    // The coroutine queues are stopped as well as the run, so the next update has to start from
    // what lies on disk.
    h.Stop();
    PModule::PSltCtr::Slt<PModule::PCoroutineCtr>()->StopCRTQueueAll();
    auto rec = PHotFixCtr::ReadJsonFile(Staging("TCData.txt"));
    ASSERT_TRUE(rec);
    // The record is on disk before the fetch is complete, with updateFinish still false; that is
    // what makes resuming possible.
    EXPECT_FALSE(rec->Get("updateFinish").AsBool());

    server.Server().ClearKnobs();
    // The missing file may have been asked for several times by now, so the checks below use
    // differences.
    const int one = Fetches("HotFix_Normal/a/1.txt"), three = Fetches("HotFix_Normal/a/3.txt");
    console.Clear();
    EXPECT_EQ(Update(true), (Outcome{true, true, false}));
    EXPECT_TRUE(Logged("MTCData is exist, update continue from MTCData."));
    // Both a/1.txt and a/2.txt are found staged and are not fetched again; a/3.txt costs exactly
    // one more request.
    EXPECT_EQ(LinesWith("Is Already Newest").size(), 2u);
    EXPECT_EQ(Fetches("HotFix_Normal/a/1.txt"), one);
    EXPECT_EQ(Fetches("HotFix_Normal/a/3.txt"), three + 1);
    EXPECT_EQ(Contents(Data()), Expected(t));
}

TEST_F(HotFixUpdate, TenFetchesRunAtOnceAndTheCountsFollowTheFilesThatLanded) {
    // Fourteen files are more than the ten that may run at once, so four have to wait. Their sizes
    // all differ, from 100 bytes for f0 to 581 for f13, so a wrong file in the sum would show.
    Section s{"/a", {}};
    for (int i = 0; i < 14; ++i)
        s.files.push_back(File{"a/f" + std::to_string(i) + ".txt", std::string(100 + 37 * i, 'a' + i)});
    Tree t{"1.0.0.2", {"/a"}, {s}};
    hftest::WriteTree(t, ChannelDir(), true);
    // A server of its own, with threads enough to hold every stalled answer.
    servers::HttpServer::Options options;
    options.threads = 32;
    servers::HttpServer wide(options);
    wide.ServeFolder("/hf", Served(""));
    ASSERT_TRUE(wide.Start());
    const std::string channel = wide.BaseUrl() + "/hf/HotFix_Normal";
    // Only the content files stall. The manifests are answered at once, so the run can reach the
    // point where it fetches files.
    for (const auto& f : s.files)
        wide.SetKnob("/hf/HotFix_Normal/" + f.name, servers::HttpServer::Knob::Stall);
    Outcome o;
    auto h = Run(Ctr()->HotFixUpdate(
        channel + "/AssetManifest.txt", Data("AssetManifest.txt"), channel, Data(), Staging(),
        [&o](bool n, bool e) {
            o = {true, n, e};
        },
        true, false, std::nullopt));
    ASSERT_TRUE(Until([&] { return wide.StallsHeld() == 10; }));
    // Further steps give an eleventh request the chance to start, which it must not do while ten
    // are held.
    world.Steps(5, 0);
    EXPECT_EQ(wide.StallsHeld(), 10);
    // The knobs are cleared before the release; otherwise the four files still waiting would stall
    // in their turn when they are asked for.
    wide.ClearKnobs();
    wide.ReleaseStalls();
    // Whatever lands, the counted bytes are those of the staged files.
    auto item = Ctr()->hfProgress->GetMHFProItem("NONE", false);
    ASSERT_TRUE(item);
    // Sums the content sizes of the files that have landed. This works because they are all plain,
    // so their published size is that of the content.
    auto staged = [&] {
        std::int64_t sum = 0;
        for (const auto& f : s.files)
            if (fs::exists(StagedFile(f.name))) sum += static_cast<std::int64_t>(f.content.size());
        return sum;
    };
    // The loop ends when the section manifest lands, because staged() leaves manifests out and the
    // two sums would part from there on.
    while (h.IsRunning() && !fs::exists(StagedFile("a/AssetManifest.txt"))) {
        world.Step(1.0);
        ASSERT_EQ(item->curSize, staged());
    }
    ASSERT_TRUE(world.StepUntil([&] { return !h.IsRunning(); }, 20, 1.0));
    EXPECT_EQ(o, (Outcome{true, true, false}));
    // The 14 content files, the section manifest, the resource index and the main manifest.
    EXPECT_EQ(item->curNum, 17);
    world.Steps(2);
    wide.Stop();
    EXPECT_EQ(item->curSize, item->totalSize);
    EXPECT_EQ(Contents(Data()), Expected(t));
}

TEST_F(HotFixUpdate, AnApplyThatBeganIsCompletedBeforeTheNextComparison) {
    const Tree v1{"1.0.0.1", {"/a"}, {Section{"/a", {File{"a/x.txt", "one"}, File{"a/old.txt", "old"}}}}};
    const Tree v2{"1.0.0.2", {"/a"}, {Section{"/a", {File{"a/x.txt", "two"}}}}};
    hftest::WriteTree(v1, Data(), false);
    hftest::WriteTree(v2, ChannelDir(), true);
    EXPECT_EQ(Update(false), (Outcome{true, true, false}));
    // The process ended after the mark and the first copy.
    test::WriteFile(Staging(PHotFixCtr::kApplyMark), "");
    test::WriteFile(Data("a/x.txt"), "two");
    fs::remove_all(ChannelDir());  // the server is gone: only the staged files can finish it
    // The begun apply is completed first, although this run is not forced. The comparison after it
    // then fails because the channel is gone, hence an error with no update needed, while the data
    // folder already equals v2.
    EXPECT_EQ(Update(false), (Outcome{true, false, true}));
    auto got = Contents(Data());
    EXPECT_EQ(got, Expected(v2));
    EXPECT_FALSE(fs::exists(Staging()));
}

TEST_F(HotFixUpdate, TheExtractionPlacesFilesInPlaceAndItsManifestsOnlyAfterThem) {
    const Tree t{
        "1.0.0.3",
        {"/a"},
        {Section{"/a", {File{"a/x.txt", "ex"}}}, Section{"/b", {File{"b/y.txt", "why", Form::Bzip}}}}};
    const std::string pkg = tmp / "pkg";
    hftest::WriteTree(t, pkg, true);
    // The broken file is in the second section, so the files of the first can land before the
    // failure.
    test::WriteFile(pkg + "/b/y.txt", "broken");
    Outcome o;
    auto run = [&] {
        // Cleared so that a run whose callback never comes cannot pass with the outcome of the run
        // before it.
        o = {};
        RunToEnd(Ctr()->HotFixUpdate(
            pkg + "/AssetManifest.txt", Data("AssetManifest.txt"), pkg, Data(), Data(),
            [&o](bool n, bool e) {
                o = {true, n, e};
            },
            true, false, std::nullopt));
    };
    world.Engine().SetSettings(settings);
    // A broken packaged file: the files before it may land, no manifest does.
    auto h = Run(Ctr()->HotFixUpdate(
        pkg + "/AssetManifest.txt", Data("AssetManifest.txt"), pkg, Data(), Data(),
        [&o](bool n, bool e) {
            o = {true, n, e};
        },
        true, false, std::nullopt));
    ASSERT_TRUE(world.StepUntil([&] { return !h.IsRunning(); }, test::kRetryFlowSeconds, 1.0));
    EXPECT_TRUE(o.error);
    auto got = Contents(Data());
    // This covers a/AssetManifest.txt as well, although the only file of /a is intact: manifests
    // wait for the files of all sections. A manifest placed early would claim content that is not
    // there.
    for (const auto& [path, text] : got) EXPECT_EQ(path.find("AssetManifest.txt"), std::string::npos) << path;

    // Writing the package again mends b/y.txt, and a second run over the half-filled folder must
    // complete it.
    hftest::WriteTree(t, pkg, true);
    run();
    EXPECT_EQ(o, (Outcome{true, true, false}));
    got = Contents(Data());
    EXPECT_EQ(got, Expected(t));
}

// The staging folder lies under a cache the system may purge: before an apply, every staged file
// is checked, what is missing or changed is fetched again, and an apply that cannot get it
// reports an error and changes nothing.
TEST_F(HotFixUpdate, StagedFilesThatWentOrChangedAreFetchedAgainBeforeTheApply) {
    const Tree v1{"1.0.0.1", {"/a"}, {Section{"/a", {File{"a/x.txt", "one"}, File{"a/y.txt", "why"}}}}};
    const Tree v2{
        "1.0.0.2",
        {"/a"},
        {Section{"/a", {File{"a/x.txt", "two"}, File{"a/y.txt", std::string(2000, 'y'), Form::Bzip}}}}};
    // In the last case file is null, as no successful fetch is expected there.
    struct Case {
        const char* name;
        const char* file;  // fetched again
        std::function<void(HotFixUpdate&)> spoil;
        bool serverLost = false;  // the server no longer has the file either
    };
    const std::vector<Case> cases = {
        {"a staged file deleted", "a/x.txt", [](HotFixUpdate& t) { fs::remove(t.StagedFile("a/x.txt")); }},
        {"a staged file overwritten", "a/y.txt",
         [](HotFixUpdate& t) { test::WriteFile(t.StagedFile("a/y.txt"), std::string(2000, 'z')); }},
        {"a staged manifest overwritten", "a/AssetManifest.txt",
         [](HotFixUpdate& t) {
             // The replacement is well-formed JSON, so it has to be caught by its bytes and not by
             // a failed parse.
             test::WriteFile(t.StagedFile("a/AssetManifest.txt"), R"({"version":"9.9.9.9"})");
         }},
        {"a begun apply whose staged file went", "a/y.txt",
         [](HotFixUpdate& t) {
             // The apply is left half done, with a/x.txt already copied, and the file it still
             // needs is gone. It has to be fetched again before the apply can be completed.
             test::WriteFile(t.Staging(PHotFixCtr::kApplyMark), "");
             test::WriteFile(t.Data("a/x.txt"), "two");
             fs::remove(t.StagedFile("a/y.txt"));
         }},
        {"a staged file deleted that the server lost", nullptr,
         [](HotFixUpdate& t) { fs::remove(t.StagedFile("a/y.txt")); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Data());
        fs::remove_all(Served(""));
        fs::remove_all(Cache(""));
        hftest::WriteTree(v1, Data(), false);
        hftest::WriteTree(v2, ChannelDir(), true);
        // Each round begins with a complete staging and a finished record; the installed tree is
        // still v1.
        ASSERT_EQ(Update(false), (Outcome{true, true, false}));
        c.spoil(*this);
        // The file is taken from the server only now, because the staging above had to fetch it.
        if (c.serverLost) fs::remove(ChannelDir("a/y.txt"));
        const auto before = Contents(Data());
        // The null check matters, as a string must not be built from a null pointer.
        const int fetched = c.file ? Fetches(std::string("HotFix_Normal/") + c.file) : 0;
        console.Clear();
        // One second per step lets the retries for a lost file run out.
        const Outcome o = Update(true, false, 1.0);
        if (c.serverLost) {
            EXPECT_TRUE(o.error);
            EXPECT_EQ(Contents(Data()), before) << "nothing of a partial apply";
            continue;
        }
        EXPECT_EQ(o, (Outcome{true, true, false})) << console.Text();
        EXPECT_EQ(Contents(Data()), Expected(v2));
        // One more request and no more: the spoiled file is fetched again once.
        EXPECT_EQ(Fetches(std::string("HotFix_Normal/") + c.file), fetched + 1);
        EXPECT_FALSE(fs::exists(Staging()));
    }
}

// The task record and the apply mark lie outside the tree they stage, so content files with their
// names are installed with their own bytes, and a staged one marks nothing.
TEST_F(HotFixUpdate, ContentNamedLikeTheBookkeepingIsInstalledWithItsOwnBytes) {
    // Two content files bear names of the bookkeeping. Once staged they lie under TCFiles, so the
    // content TCData.txt is at TCDir/TCFiles/TCData.txt while the record is at TCDir/TCData.txt.
    const Tree t{"1.0.0.2",
                 {"/a"},
                 {Section{"/a",
                          {File{"a/x.txt", "ex"}, File{"TCData.txt", "content, not a record"},
                           File{"TCApply.txt", "content, not a mark"}}}}};
    hftest::WriteTree(t, ChannelDir(), true);
    EXPECT_EQ(Update(false), (Outcome{true, true, false}));
    auto rec = PHotFixCtr::ReadJsonFile(Staging("TCData.txt"));
    // The content file of this name is not JSON, so a record that parses shows that it was not
    // overwritten.
    ASSERT_TRUE(rec);
    EXPECT_TRUE(rec->Get("updateFinish").AsBool());
    EXPECT_FALSE(fs::exists(Staging(PHotFixCtr::kApplyMark)));
    EXPECT_EQ(Update(true), (Outcome{true, true, false}));
    EXPECT_EQ(Contents(Data()), Expected(t));

    // The extraction fetches in place; its record lies outside the tree too.
    fs::remove_all(Data());
    const std::string pkg = tmp / "pkg";
    hftest::WriteTree(t, pkg, true);
    Outcome o;
    RunToEnd(Ctr()->HotFixUpdate(
        pkg + "/AssetManifest.txt", Data("AssetManifest.txt"), pkg, Data(), Data(),
        [&o](bool n, bool e) {
            o = {true, n, e};
        },
        true, false, std::nullopt));
    EXPECT_EQ(o, (Outcome{true, true, false}));
    EXPECT_EQ(Contents(Data()), Expected(t));
}

// Writes that a kill interrupted leave hidden temporaries beside their targets; the update sweeps
// those whose writer is gone when it starts, and leaves those of live writers alone.
TEST_F(HotFixUpdate, TemporariesOfDeadWritersAreSweptAtStart) {
    // The child exits at once and is reaped, which gives a process number that has just gone out
    // of use. Without waitpid it would remain as a zombie and could still pass for a live process.
    // The child uses _exit so that it does not run the exit handlers copied from the test process.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child), self = std::to_string(getpid());
    // A temporary is named with a leading dot, the target's name, the writer's process number, an
    // underscore, a number and ".tmp". The three cover the data folder, a folder below it and the
    // staged tree.
    const std::vector<std::string> gone = {Data(".x.txt." + dead + "_0.tmp"),
                                           Data("a/.y.bin." + dead + "_7.tmp"),
                                           Cache("TCDir/TCFiles/a/.z.txt." + dead + "_2.tmp")};
    // Left alone are a file of this process, one of process 1, which is running, one with a dead
    // number but no leading dot, and an ordinary content file.
    const std::vector<std::string> kept = {Data(".w.txt." + self + "_0.tmp"), Data(".v.txt.1_0.tmp"),
                                           Data("a/plain." + dead + "_0.tmp"), Data("a/y.bin")};
    for (const auto& f : gone) test::WriteFile(f, "torn");
    for (const auto& f : kept) test::WriteFile(f, "kept");
    // The sweep happens within this call, so the files have to exist before it, and no update
    // needs to run.
    Ctr();
    for (const auto& f : gone) EXPECT_FALSE(fs::exists(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
}

}  // namespace
