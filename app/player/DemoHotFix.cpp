// The content-update step: a packaged tree is extracted, the store check offers a newer client
// (declined), the content updates in the background from the embedded update server with its
// progress polled as scripts poll it, the restart is offered (later), and the next start applies
// what was fetched. The step works in folders of its own, so the other steps' content is left
// alone.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Demo.h"
#include "HotFixTrees.h"
#include "HttpServer.h"
#include "core/PSltCtr.h"
#include "engine/device/Console.h"
#include "engine/device/PopUpPlugin.h"
#include "engine/io/FileUtil.h"
#include "hotfix/PHotFixCtr.h"
#include "res/files/PFileCtr.h"

namespace player::demo {

namespace {

namespace fs = std::filesystem;
namespace hf = servers::hotfix;
using PModule::PHotFixCtr;

hf::Tree Packaged() {
    return hf::Tree{"1.0.0.1",
                    {"/base"},
                    {hf::Section{"/base",
                                 {hf::File{"base/readme.txt", "version one"},
                                  hf::File{"base/level.json", std::string(2000, '1'), hf::Form::Bzip}}},
                     hf::Section{"/extra/maps", {hf::File{"extra/maps/m1.txt", "map one"}}}}};
}

hf::Tree Published() {
    return hf::Tree{"1.0.0.2",
                    {"/base"},
                    {hf::Section{"/base",
                                 {hf::File{"base/readme.txt", "version two"},
                                  hf::File{"base/level.json", std::string(4000, '2'), hf::Form::Bzip},
                                  hf::File{"base/logic.lua.txt", "return 2", hf::Form::Scrambled}}},
                     hf::Section{"/extra/maps", {hf::File{"extra/maps/m1.txt", "map one"}}}}};
}

// Where the step's application folders point while it runs; put back when it ends.
struct Folders {
    engine::ApplicationInfo& app;
    engine::ApplicationInfo saved;
    base::DictPtr settings;
    explicit Folders(engine::Engine& e, const std::string& root)
        : app(e.Application()), saved(e.Application()) {
        app.contentDir = root + "/package";
        app.persistentDir = root + "/persistent";
        app.cacheDir = root + "/cache";
        PModule::PSltCtr::DestroySlt<PModule::PFileCtr>();
        PModule::PSltCtr::DestroySlt<PHotFixCtr>();
    }
    ~Folders() {
        app.contentDir = saved.contentDir;
        app.persistentDir = saved.persistentDir;
        app.cacheDir = saved.cacheDir;
        PModule::PSltCtr::DestroySlt<PHotFixCtr>();
        PModule::PSltCtr::DestroySlt<PModule::PFileCtr>();
    }
};

std::string LevelName(int level) {
    return PModule::HF_LEVEL_Name(level);
}

}  // namespace

engine::Routine DemoHotFix(Context& ctx) {
    engine::Engine& e = ctx.Engine();
    const std::string root = ctx.DataDir() + "/hotfix-demo";
    std::error_code ec;
    fs::remove_all(root, ec);
    Folders folders(e, root);
    // The framework's lines are shown only when the step fails.
    auto lines = std::make_shared<std::vector<std::string>>();
    struct SinkBack {
        engine::Console::Sink previous;
        ~SinkBack() { engine::Console::SetSink(std::move(previous)); }
    } sinkBack{engine::Console::SetSink([lines](std::string_view l) { lines->emplace_back(l); })};
    hf::WriteTree(Packaged(), root + "/package", true);
    hf::WriteTree(Published(), root + "/server/HotFix_Normal", true);
    engine::WriteFileAtomic(root + "/server/HotFixConfig.txt",
                            hf::Config("0.0.0.1", "0.0.0.2", "1.0.0.1", "1.0.0.2", "1.0.0.2"));

    servers::HttpServer::Options options;
    options.threads = 12;
    options.keepAliveRequests = 1;
    auto server = std::make_shared<servers::HttpServer>(options);
    server->ServeFolder("/hf", root + "/server");
    if (!server->Start()) {
        ctx.Fail("the update server did not start");
        co_return;
    }
    ctx.Keep(server);
    auto settings = std::make_shared<base::Dict>(e.Settings() ? *e.Settings() : base::Dict());
    const base::DictPtr savedSettings = e.Settings();
    settings->Set(PHotFixCtr::kBaseUrlSetting, server->BaseUrl() + "/hf");
    e.SetSettings(settings);
    // The player declines every offer: the store's second button, then "Later".
    const auto [savedButton, savedFrames] = e.Native().PopUps().AutoPressing();
    e.Native().PopUps().AutoPress(1, 2);

    auto ctr = PModule::PSltCtr::Slt<PHotFixCtr>();
    int answers = 0;
    bool answer = false;
    ctr->OnExtractResource(
        [&](bool ok) {
            ++answers;
            answer = ok;
        },
        false);
    // The update screen a script would draw: a line per level and stage, a bar while files come.
    std::string lastStage, barDone;
    auto poll = [&] {
        std::vector<std::string> v;
        ctr->LuaGetProgress(base::MakeFunction([&v](std::span<const base::Value> args) {
            for (const auto& a : args) v.push_back(a.IsString() ? a.AsString() : std::to_string(a.AsInt64()));
        }));
        if (v.size() == 6 && v[1] == std::to_string(static_cast<int>(PModule::HF_STATE::HF_GETFILES)) &&
            barDone != v[0]) {
            const double total = std::stod(v[5]);
            const double part = total > 0 ? std::stod(v[4]) / total : 0;
            ctx.Progress(LevelName(std::stoi(v[0])) + " files", part);
            if (part >= 1) barDone = v[0];
        }
        const std::string stage = v.size() == 6 ? LevelName(std::stoi(v[0])) + " stage " + v[1] : "no level";
        if (stage != lastStage) {
            // The six values a script gets: level, stage, files done and in all, bytes done and in all.
            ctx.Say(v.size() == 6
                        ? "LuaGetProgress: level " + v[0] + " (" + LevelName(std::stoi(v[0])) + "), stage " +
                              v[1] + ", files " + v[2] + "/" + v[3] + ", bytes " + v[4] + "/" + v[5]
                        : std::string("LuaGetProgress: no level"));
            lastStage = stage;
        }
    };
    const auto late = ctx.Deadline(60);
    while (answers == 0 && !late()) {
        poll();
        co_await engine::NextFrame{};
    }
    ctx.Say(std::string("start-up goes on: ") + (answer ? "true" : "false") + ", the version on disk is " +
            PHotFixCtr::GetVersionRes() + ", the update goes on in the background");
    // The background fetch ends with the restart offer.
    const std::string record = ctr->MainStaging() + "/TCData.txt";
    auto fetched = [&] {
        base::DictPtr r = PHotFixCtr::ReadJsonFile(record);
        return r && r->Get("updateFinish").AsBool();
    };
    while (!fetched() && !late()) {
        poll();
        co_await engine::NextFrame{};
    }
    for (int i = 0; i < 5; ++i) co_await engine::NextFrame{};
    ctx.Say("fetched into the staging folder; the restart was offered and put off");

    // The next start finds the finished fetch and applies it before the game goes on.
    PModule::PSltCtr::DestroySlt<PHotFixCtr>();
    ctr = PModule::PSltCtr::Slt<PHotFixCtr>();
    engine::WriteFileAtomic(root + "/server/HotFixConfig.txt",
                            hf::Config("0.0.0.1", "0.0.0.1", "1.0.0.1", "1.0.0.2", "1.0.0.2"));
    answers = 0;
    ctr->OnExtractResource(
        [&](bool ok) {
            ++answers;
            answer = ok;
        },
        false);
    while (answers == 0 && !late()) co_await engine::NextFrame{};
    std::string readme;
    engine::ReadWholeFile(ctr->DestinationRoot() + "/base/readme.txt", readme);
    ctx.Say("next start: applied " + std::string(answer ? "" : "NOT ") + "before the game went on; version " +
            PHotFixCtr::GetVersionRes() + ", base/readme.txt says \"" + readme + "\"");
    if (!answer || readme != "version two") {
        for (const auto& l : *lines) ctx.Say(l);
        ctx.Fail("the update was not applied");
    }
    e.Native().PopUps().AutoPress(savedButton, savedFrames);
    e.SetSettings(savedSettings);
}

}  // namespace player::demo
