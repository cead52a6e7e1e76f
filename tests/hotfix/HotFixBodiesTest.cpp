#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HotFixFixture.h"
#include "HotFixTree.h"

namespace {

namespace fs = std::filesystem;
using hftest::Contents;
using hftest::File;
using hftest::Section;
using hftest::Tree;

// Bodies the update takes are bounded as they arrive: a file by its item's size, manifests and the
// configuration by limits of their own, and the files fetched at once by a shared budget.
class HotFixBodies : public hftest::HotFixTest {
public:
    static constexpr std::size_t kHuge = 128 * 1024 * 1024;

    // The server's folder under "/r", except the one answer that is too large.
    HotFixBodies() {
        Setting("limits", base::MakeDict({{"hotFixManifestBytes", 64 * 1024}, {"hotFixConfigBytes", 4096}}));
        Setting("hotFixBaseUrl", server.Url("/r"));
        auto piece = std::make_shared<std::string>(64 * 1024, 'b');
        server.Server().Routes().Get(R"(/r/(.*))", [this, piece](const httplib::Request& req,
                                                                 httplib::Response& res) {
            const std::string rel = req.matches[1];
            if (rel != oversized) {
                if (!fs::is_regular_file(Served(rel))) {
                    res.status = 404;
                    return;
                }
                res.set_content(test::ReadFile(Served(rel)), "application/octet-stream");
                return;
            }
            auto write = [piece, sent = sent](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= kHuge) {
                    sink.done();
                    return true;
                }
                *sent += piece->size();
                return sink.write(piece->data(), piece->size());
            };
            if (announced)
                res.set_content_provider(kHuge, "application/octet-stream",
                                         [write](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                             return write(offset, sink);
                                         });
            else
                res.set_chunked_content_provider("application/octet-stream", write);
        });
    }

    std::string Channel() { return server.Url("/r/HotFix_Normal"); }
    static Tree V2() {
        return Tree{
            "1.0.0.2",
            {"/a"},
            {Section{"/a",
                     {File{"a/x.txt", std::string(1000, 'x')}, File{"a/y.txt", std::string(1000, 'y')}}}}};
    }

    // Far more than anyone should take, its length announced or not; what was written is counted.
    std::string oversized;
    bool announced = false;
    std::shared_ptr<std::atomic<std::uint64_t>> sent = std::make_shared<std::atomic<std::uint64_t>>(0);
};

TEST_F(HotFixBodies, ABodyOverItsBoundIsRefusedAsItArrivesAndNotAskedForAgain) {
    hftest::WriteTree(V2(), Served("HotFix_Normal"), true);
    Config("0.0.0.1", "0.0.0.1", "1.0.0.2", "1.0.0.2", "1.0.0.2");
    struct Case {
        const char* name;
        const char* rel;
        bool announced;
    };
    for (const Case& c : {Case{"a file's announced length", "HotFix_Normal/a/x.txt", true},
                          Case{"a file's streamed bytes", "HotFix_Normal/a/y.txt", false},
                          Case{"a manifest", "HotFix_Normal/AssetManifest.txt", false},
                          Case{"the configuration", "HotFixConfig.txt", false}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Data());
        fs::remove_all(Cache(""));
        hftest::WriteTree(V2(), Served("HotFix_Normal"), true);
        oversized = c.rel;
        announced = c.announced;
        *sent = 0;
        const int asked = server.Attempts("/r/" + std::string(c.rel));
        bool ran = false, error = false;
        engine::RoutineHandle h;
        if (std::string(c.rel) == "HotFixConfig.txt")
            h = Run(
                Ctr()->CheckHotFixCfg([&](bool need, bool) { ran = true, error = !need; }, nullptr, false));
        else
            h = Run(Ctr()->HotFixUpdate(
                Channel() + "/AssetManifest.txt", Data("AssetManifest.txt"), Channel(), Data(),
                Cache("TCDir"), [&](bool, bool e) { ran = true, error = e; }, true, false, std::nullopt));
        ASSERT_TRUE(world.StepUntil([&] { return !h.IsRunning(); }, test::kRetryFlowSeconds, 1.0))
            << console.Text();
        EXPECT_TRUE(ran && error);
        EXPECT_LT(sent->load(), 16u * 1024 * 1024) << "taken whole before it was judged";
        EXPECT_EQ(server.Attempts("/r/" + std::string(c.rel)), asked + 1);
        EXPECT_FALSE(fs::exists(Data("AssetManifest.txt")));
    }
}

TEST_F(HotFixBodies, FilesFetchedAtOnceShareTheBudget) {
    Section s{"/a", {}};
    for (int i = 0; i < 6; ++i)
        s.files.push_back(File{"a/f" + std::to_string(i) + ".txt", std::string(1000, 'a' + i)});
    const Tree t{"1.0.0.2", {"/a"}, {s}};
    hftest::WriteTree(t, Served("HotFix_Normal"), true);
    Setting("limits", base::MakeDict({{"hotFixInFlightBytes", 2500}}));
    // The served folder, whose answers can be held.
    const std::string channel = server.Url("/hf/HotFix_Normal");
    for (const auto& f : s.files)
        server.Server().SetKnob("/hf/HotFix_Normal/" + f.name, servers::HttpServer::Knob::Stall);
    bool error = true;
    auto h = Run(Ctr()->HotFixUpdate(
        channel + "/AssetManifest.txt", Data("AssetManifest.txt"), channel, Data(), Cache("TCDir"),
        [&](bool, bool e) { error = e; }, true, false, std::nullopt));
    ASSERT_TRUE(Until([&] { return server.Server().StallsHeld() == 2; }));
    world.Steps(10, 0);
    EXPECT_EQ(server.Server().StallsHeld(), 2) << "two files of 1000 bytes fit a budget of 2500";
    server.Server().ClearKnobs();
    server.Server().ReleaseStalls();
    ASSERT_TRUE(world.StepUntil([&] { return !h.IsRunning(); }, test::kRetryFlowSeconds, 1.0))
        << console.Text();
    EXPECT_FALSE(error);
    test::TempDir d;
    hftest::WriteTree(t, d.Path(), false);
    EXPECT_EQ(Contents(Data()), Contents(d.Path()));
}

}  // namespace
