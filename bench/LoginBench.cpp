// The login flow over loopback with a 64 MiB basic label: from the login panel opening to the
// scripts' "Main" running (settings, catalog check, measure, download, index, Lua), against the
// download of that label alone by the label downloader on the same server, in the same run. The
// figure to watch is bytes_per_second of the flow over that of the download (aim: 0.9 or more).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "HttpServer.h"
#include "LoginServer.h"
#include "boot/Boot.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "core/PlayerPrefsCtr.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetPacker.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/BundleCache.h"
#include "engine/device/Console.h"
#include "engine/io/FileUtil.h"
#include "engine/object/Engine.h"
#include "hotfix/AddressableHelp.h"
#include "lua/LuaSource.h"
#include "lua/PLuaCtr.h"
#include "native/PhoneNative.h"
#include "res/manager/PResCtr.h"
#include "scene/ui/PPnlCtr.h"
#include "scene/ui/PnlData.h"

namespace {

namespace fs = std::filesystem;
using PModule::PSltCtr;

constexpr std::size_t kLabelBytes = 64u << 20;
constexpr const char* kSalt = "bench-salt";

[[noreturn]] void Die(const std::string& why) {
    std::fprintf(stderr, "bench_login: %s\n", why.c_str());
    std::abort();
}

engine::PackEntry Text(std::string address, std::string data) {
    engine::PackEntry e;
    e.address = std::move(address);
    e.data = std::move(data);
    e.labels = {"basic", "hd"};
    e.type = "engine.TextAsset";
    return e;
}

struct Stage {
    std::string dir;
    std::unique_ptr<servers::HttpServer> server;
    servers::LoginServer login{kSalt};
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;

    Stage() {
        dir = (fs::temp_directory_path() / ("pm-bench-login-" + std::to_string(::getpid()))).string();
        fs::remove_all(dir);
        server = std::make_unique<servers::HttpServer>();
        login.Mount(*server);
        server->ServeFolder("/A", dir + "/server");
        if (!server->Start()) Die("the server did not start");
        PModule::RegisterAllTypes();
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{clock, nullptr});
        auto hosts = base::MakeList({base::Value("127.0.0.1")});
        auto urls = base::MakeList({"", "", "", servers::LoginServer::ApiBase(*server)});
        auto settings = base::MakeDict({{"allowedContentHosts", base::Value(hosts)},
                                        {"allowInsecureHttp", base::Value(true)},
                                        {"webTransKey", base::Value(kSalt)},
                                        {"URL_ResServerSetting", base::Value(urls)}});
        engine->SetSettings(settings);
        PModule::InstallPhoneNative(*engine, settings);

        engine::PackSpec spec;
        spec.remoteUrl = server->BaseUrl() + "/A/";
        spec.remoteHash = spec.remoteUrl + "catalog/catalog_main.hash";
        spec.catalogPath = "catalog/catalog_main.json";
        spec.hashFile = true;
        engine::PackBundle cfg;
        cfg.name = "remote_cfg";
        cfg.remote = true;
        cfg.entries = {
            Text("MResCfg.txt", R"({"resVersion": "1.0.0", "lblCfg": {"Basic": "lbl_basic.txt"}})"),
            Text("lbl_basic.txt", R"({"resDic": {}, "srcDic": {}})")};
        engine::PackBundle big;
        big.name = "remote_basic_hd";
        big.remote = true;
        big.entries = {Text("big.txt", std::string(kLabelBytes, 'b'))};
        spec.bundles = {cfg, big};
        std::string error;
        if (!engine::Pack(spec, dir + "/server", error)) Die(error);
        engine::CatalogData packaged;
        packaged.remoteHash = spec.remoteHash;
        if (!engine::WriteFileAtomic(dir + "/packaged/catalog.json", engine::WriteCatalog(packaged)))
            Die("cannot write the packaged catalog");
        engine->Assets().SetPackagedRoot(std::string(PM_SOURCE_DIR) + "/content/demo/packaged");
        engine->Assets().SetCacheFolders(dir + "/cache/bundles", dir + "/cache/catalogs");
        engine->Assets().AddCatalogFile(dir + "/packaged/catalog.json");
        engine::WriteFileAtomic(dir + "/lua/Main.lua.txt", "mainRan = true");
        engine::WriteFileAtomic(dir + "/lua/ClassExt.lua.txt", "ClassExt = {} return ClassExt");
        PModule::LuaSources::Set(PModule::LuaSources::Folder(dir + "/lua"));
        login.SetSettings(
            R"({"SysMinCLIVersion":"0.0.1","SysStoreURL":"","IsSpecialUser":"1","SysStopServer":"0",)"
            R"("SysStopNotice":"","LoginUrl":"","SysControlModules":"","SysResAddrActive":"A",)"
            R"("SysBasicUpdateLabel":"[\"Basic\"]","SysSkipableUpdateLabel":"[]","SysResVer":"1.0.0"})");

        PSltCtr::RunOnStart();
        PModule::PDebug::SetDebugLevel(PModule::DebugLevel::None);
        engine::Console::SetSink([](std::string_view) {});
        auto res = PSltCtr::Slt<PModule::PResCtr>();
        res->InitInnerData();
        res->SetQualityKey("hd");
        bool inited = false;
        PSltCtr::Slt<PModule::AddressableHelp>()->StartAddressableInit([&](bool) { inited = true; });
        if (!StepUntil([&] { return inited; })) Die("the asset system did not start");
        int updated = -2;
        PSltCtr::Slt<PModule::AddressableHelp>()->StartCatalogUpdate([&](int v) { updated = v; });
        if (!StepUntil([&] { return updated != -2; }) || updated != 1) Die("the catalog did not update");
    }

    template <class F>
    bool StepUntil(F done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            clock->Advance(1.0 / 60.0);
            engine->RunFrame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        return true;
    }
    void Fresh() {
        if (!engine->Assets().Cache().ClearCache()) Die("the bundle cache stayed");
        auto prefs = PSltCtr::Slt<PModule::PlayerPrefsCtr>();
        prefs->DeleteKeyAll();
        prefs->SetData("PlayerPrefs_AgreePolicy", "1");
        prefs->SetData("PlayerPrefs_AgeRange", "2");
    }
};

Stage& TheStage() {
    // Never destroyed: at exit the registries it points into may be gone first. Its folder goes.
    static Stage* stage = [] {
        auto* s = new Stage();
        static std::string dir = s->dir;
        std::atexit([] { fs::remove_all(dir); });
        return s;
    }();
    return *stage;
}

void BM_LabelDownloadAlone(benchmark::State& state) {
    Stage& s = TheStage();
    auto help = PSltCtr::Slt<PModule::AddressableHelp>();
    for (auto _ : state) {
        s.Fresh();
        bool done = false, ok = false;
        const auto start = std::chrono::steady_clock::now();
        help->StartDownloadDependenciesAsync(
            {"basic"}, "hd",
            [&](bool r, int) {
                ok = r;
                done = true;
            },
            nullptr, nullptr, 1);
        if (!s.StepUntil([&] { return done; }) || !ok) Die("the label download failed");
        if (s.engine->Assets().Cache().Entries(s.engine->Assets().Cache().Folder()).empty())
            Die("nothing was downloaded");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLabelBytes));
}

void BM_LoginToMain(benchmark::State& state) {
    Stage& s = TheStage();
    auto pnl = PSltCtr::Slt<PModule::PPnlCtr>();
    auto res = PSltCtr::Slt<PModule::PResCtr>();
    auto record = std::dynamic_pointer_cast<PModule::PnlData>(res->GetPnlDataInner("LoginLayerInner"));
    for (auto _ : state) {
        s.Fresh();
        pnl->PanelOffAll("", false);
        auto lua = PSltCtr::Slt<PModule::PLuaCtr>();
        lua->luaState = nullptr;
        const auto start = std::chrono::steady_clock::now();
        if (!pnl->PanelOn(record)) Die("the login panel did not open");
        if (!s.StepUntil([&] { return lua->luaState && lua->luaState->GetPath("mainRan").IsBool(); }))
            Die("the flow did not reach Main");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLabelBytes));
}

BENCHMARK(BM_LabelDownloadAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoginToMain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
