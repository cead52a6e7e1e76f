// The login step: the demo's game server (signed settings, analytics, content) starts before the
// login panel's flow does; the policy box is answered by a tap, the server's tracks are printed as
// they arrive, the bar is drawn while the basic labels download, two skippable labels follow in
// the background, and the game's "Main" runs. A later run finds the consent and the content in
// place: no box and no measure of the skippable labels.

#include <filesystem>
#include <memory>
#include <string>

#include "Demo.h"
#include "HttpServer.h"
#include "LoginServer.h"
#include "core/EngineExt.h"
#include "core/NotifyKey.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetPacker.h"
#include "engine/assets/AssetSystem.h"
#include "engine/io/FileUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "hotfix/AddressableHelp.h"
#include "login/LoginPanelView.h"
#include "login/SkipableDownloadCtr.h"
#include "lua/PLuaCtr.h"
#include "scene/ui/PPnlCtr.h"

namespace player::demo {

namespace {

constexpr const char* kChannel = "login";
// 4 << 20 is 4,194,304 bytes for each quality of the basic label.
constexpr std::size_t kBasicBytes = 4 << 20;
constexpr std::size_t kSkippableBytes = 2 << 20;

engine::PackEntry Entry(std::string address, std::size_t size, std::vector<std::string> labels, char fill) {
    engine::PackEntry e;
    e.address = std::move(address);
    e.data = std::string(size, fill);
    e.labels = std::move(labels);
    e.type = "engine.TextAsset";
    return e;
}

engine::PackBundle Bundle(std::string name, std::vector<engine::PackEntry> entries) {
    engine::PackBundle b;
    b.name = std::move(name);
    b.entries = std::move(entries);
    b.remote = true;
    return b;
}

// The server's content: the basic label in both qualities and two skippable labels.
engine::PackSpec LoginContent() {
    engine::PackSpec spec;
    spec.remoteUrl = "https://content.invalid/A/";
    spec.remoteHash = "https://content.invalid/A/catalog/catalog_login.hash";
    spec.catalogPath = "catalog/catalog_login.json";
    spec.hashFile = true;
    // Each quality gets a bundle of its own, whose entry carries "loginbasic" and that quality's
    // label. The skippable entries below carry both "hd" and "ld", so one copy serves either
    // quality.
    for (const char* q : {"hd", "ld"})
        spec.bundles.push_back(
            Bundle(std::string("remote_loginbasic_") + q,
                   {Entry(std::string("intro_") + q + ".txt", kBasicBytes, {"loginbasic", q}, 'b')}));
    spec.bundles.push_back(Bundle(
        "remote_storypack", {Entry("story_pack.txt", kSkippableBytes, {"storypack", "hd", "ld"}, 's')}));
    spec.bundles.push_back(
        Bundle("remote_mappack", {Entry("map_pack.txt", kSkippableBytes, {"mappack", "hd", "ld"}, 'm')}));
    return spec;
}

// Builds the JSON by joining strings without escaping, so resVersion and head must not contain
// quotes or backslashes. The two label lists and SysControlModules are JSON held inside a string:
// the backslashes in the raw literals reach the output, and a reader has to parse those values a
// second time.
std::string Settings(const std::string& resVersion, const std::string& head) {
    return std::string(
               R"({"SysMinCLIVersion":"1.0.0","SysStoreURL":"https://store.example.com/apps/pmodule-demo",)") +
           R"("IsSpecialUser":"1","SysStopServer":"0","SysStopNotice":"","LoginUrl":"https://login.example.com",)" +
           R"("SysControlModules":"{}","SysResAddrActive":")" + kChannel +
           R"(","SysBasicUpdateLabel":"[\"LoginBasic\"]","SysSkipableUpdateLabel":"[\"StoryPack\",\"MapPack\"]",)" +
           R"("SysResVer":")" + resVersion + R"(","DownloadUrl":")" + head + R"("})";
}

// Presses the middle of a node as a user would. The event camera comes from the nearest canvas at
// or above the node, and the middle is the mean of two opposite corners: (0, 0) and (200, 80) give
// (100, 40). Press and release fall in different frames so that the input system sees both. A null
// node, or one without a rect or canvas, is skipped quietly.
engine::Routine Tap(engine::Node* node) {
    auto rect = node ? node->GetComponent<engine::RectTransform>() : nullptr;
    std::shared_ptr<engine::Canvas> canvas;
    for (engine::Node* n = node; n && !canvas; n = n->GetParent()) canvas = n->GetComponent<engine::Canvas>();
    if (!rect || !canvas) co_return;
    const auto c = rect->WorldCorners();
    const engine::Vector2 at = engine::RectScreen::WorldToScreen(canvas->EventCamera(), (c[0] + c[2]) * 0.5f);
    engine::Input::Current().Press(0, at);
    co_await engine::NextFrame{};
    engine::Input::Current().Release(0);
    co_await engine::NextFrame{};
}

// Takes an int because the caller keeps the last status as one, with -1 for "none shown yet".
const char* StatusName(int s) {
    return PModule::SkipableDownloadCtr::StatusName(static_cast<PModule::SkipableDownloadStatus>(s));
}

}  // namespace

// Everything up to the first NextFrame runs without giving up control. An await added earlier
// would let the login flow start before the server, the settings and the catalog are in place.
engine::Routine LoginStep(Context& ctx) {
    using namespace PModule;
    namespace fs = std::filesystem;
    engine::Engine& eng = ctx.Engine();
    // All of this happens before the login panel's flow starts, in this frame.
    const std::string root = ctx.DataDir() + "/login";
    engine::PackSpec spec = LoginContent();
    std::string error;
    if (!engine::Pack(spec, root + "/server", error)) {
        ctx.Fail("cannot pack the login content: " + error);
        co_return;
    }
    // The server is given the salt from the same settings that the client side reads, so both work
    // from one value. BadSignatures at the end shows whether they agreed.
    const base::Value* salt = eng.Settings() ? eng.Settings()->Find("webTransKey") : nullptr;
    auto login = std::make_shared<servers::LoginServer>(salt && salt->IsString() ? salt->AsString() : "");
    auto http = std::make_shared<servers::HttpServer>();
    login->Mount(*http);
    if (!http->Start()) {
        ctx.Fail("the game server did not start");
        co_return;
    }
    // The content's addresses come whole from the server's head, so the packed catalog stays the
    // same from run to run whatever port the server gets.
    login->SetSettings(Settings("1.0.0", servers::LoginServer::ContentHead(*http)));
    const base::Value* key = eng.Settings() && eng.Settings()->Find("native")
                                 ? eng.Settings()->Find("native")->AsDict()->Find("buildKey")
                                 : nullptr;
    servers::LoginServer::ServeContent(*http, root + "/server", kChannel,
                                       key && key->IsString() ? key->AsString() : "");
    ctx.Keep(http);
    ctx.Keep(login);
    // The change is made on a copy of the settings, which then replaces the old one, so a holder
    // of the previous dictionary does not see it change. The API address goes into the fourth
    // place of the list; the first three stay blank.
    auto settings = std::make_shared<base::Dict>(*eng.Settings());
    const std::string api = servers::LoginServer::ApiBase(*http);
    settings->Set("URL_ResServerSetting", base::Value(base::MakeList({"", "", "", api})));
    eng.SetSettings(settings);
    // The catalog on the game's side has no entries, just the remote hash address. What to
    // download must therefore come from the server's catalog. It is written under /game, apart
    // from the server's files.
    engine::CatalogData shipped;
    shipped.remoteHash = spec.remoteHash;
    const std::string shippedFile = root + "/game/catalog_login.json";
    if (!engine::WriteFileAtomic(shippedFile, engine::WriteCatalog(shipped))) {
        ctx.Fail("cannot write " + shippedFile);
        co_return;
    }
    eng.Assets().AddCatalogFile(shippedFile);
    ctx.Say("game server on " + http->BaseUrl() + ": settings and analytics at /res/, content under /cdn/");

    // The background downloader's announcements.
    auto bus = PSltCtr::Slt<PNotifyCtr>(true);
    // The vector is shared with the listener by value, so the listener holds its own reference to
    // it. The id 0 stands for "not registered", and the removal below tests for it.
    auto events = std::make_shared<std::vector<int>>();
    std::uint32_t listener = 0;
    if (bus)
        listener = bus->AddNotify(NotifyKey::sys_skipabledownload_finish,
                                  [events](const std::string&, std::uint32_t, const base::Args& a) {
                                      if (a && !a->empty() && (*a)[0].IsInteger())
                                          events->push_back((*a)[0].AsInt());
                                  });

    // The framework's own lines stay quiet; the scripts' "Main" lines are shown.
    std::vector<std::string> mainLines;
    // The sink refers to mainLines, a local of this coroutine, so the previous sink has to be put
    // back before the coroutine ends. No path between here and that call returns early; a new exit
    // added there would have to restore the sink too. The filter works on the plain text of a
    // line, so that "Main:" can be matched at its very start.
    auto previous = engine::Console::SetSink([&mainLines](std::string_view line) {
        const std::string plain = Plain(std::string(line));
        if (plain.rfind("Main:", 0) == 0 || plain.find("OOPS") != std::string::npos)
            mainLines.push_back(plain);
    });
    PDebuger::PDebug::SetDebugLevel(PDebuger::DebugLevel::Log);

    // This first pause lets the login flow begin, which may put up the policy box looked for next.
    co_await engine::NextFrame{};
    auto pnl = PSltCtr::Slt<PPnlCtr>(false);
    if (engine::Node* box = pnl ? pnl->GetPanelByName("Bp_policy_inner") : nullptr) {
        ctx.Say("the policy box asks for consent: a scripted tap accepts it");
        co_await Tap(EngineExt::GetNodeFromChild(box, "Button_1"));
    } else {
        ctx.Say("consent is stored: no policy box");
    }

    // These three remember what has been shown, so that print can run each frame and still report
    // just what is new. Both -1 values lie below any first reading, so that one is shown as well.
    std::size_t shownTracks = 0;
    int lastStatus = -1;
    float lastBar = -1;
    auto lua = PSltCtr::Slt<PLuaCtr>(true);
    auto skip = PSltCtr::Slt<SkipableDownloadCtr>(true);
    auto help = PSltCtr::Slt<AddressableHelp>(true);
    auto deadline = ctx.Deadline(60);
    // The captures are by reference, so this must not outlive the step.
    auto print = [&] {
        for (const std::string& l : mainLines) ctx.Say("game: " + l);
        mainLines.clear();
        const auto tracks = login->Tracks();
        for (; shownTracks < tracks.size(); ++shownTracks)
            ctx.Say("server: login_time track " + std::to_string(tracks[shownTracks]));
        engine::Node* panel = pnl ? pnl->GetPanelByName("LoginLayerInner") : nullptr;
        auto view = panel ? panel->GetComponent<Script_Login_Special>() : nullptr;
        // The bar while the basic labels download (the background ones start after the entry).
        const bool downloading = help && help->GetCurrentDownNumber() > 0 && !(skip && skip->LeaveUpdate);
        // Once the bar has been drawn it may go on after the download count falls to zero, which
        // lets the last value appear. It moves forward only: after 0.5, a reading of 0.4 is
        // ignored. It stops at 1 or once the Lua state exists.
        if (view && (downloading || lastBar >= 0) && view->oneWayPercent > lastBar && lastBar < 1 &&
            !(lua && lua->luaState)) {
            lastBar = view->oneWayPercent;
            ctx.Progress("basic labels", view->oneWayPercent);
        }
        if (skip && static_cast<int>(skip->skipableDownloadStatus) != lastStatus) {
            lastStatus = static_cast<int>(skip->skipableDownloadStatus);
            // The byte count is capped at the total, so the line cannot claim more than the whole:
            // 2,100,000 of 2,000,000 is shown as 2,000,000.
            ctx.Say(std::string("skippable labels: ") + StatusName(lastStatus) + ", " +
                    std::to_string(std::min(skip->TotalHasDownSizeAll, skip->totalDownSize)) + " of " +
                    std::to_string(skip->totalDownSize) + " bytes");
        }
    };
    auto entered = [&] { return lua && lua->luaState; };
    auto finished = [&] { return skip && skip->skipableDownloadStatus == SkipableDownloadStatus::Finish; };
    // The parts finish independently, so the loop waits for the Lua state, the skippable labels
    // and 13 tracks together, or for the 60 s deadline.
    while (!(entered() && finished() && login->Tracks().size() >= 13) && !deadline()) {
        print();
        co_await engine::NextFrame{};
    }
    // The loop tests before it prints, so whatever arrived in the frame that ended it is still
    // waiting to be shown.
    print();
    engine::Console::SetSink(std::move(previous));
    PDebuger::PDebug::SetDebugLevel(PDebuger::DebugLevel::Warning);
    if (bus && listener) bus->RemoveNotify(listener);
    std::string announced;
    for (int e : *events) announced += (announced.empty() ? "" : ", ") + std::to_string(e);
    ctx.Say("background download events: " + (announced.empty() ? std::string("none") : announced));
    // The checks do not exclude each other: after a timeout, each goal that was missed gets its
    // own message.
    if (!entered()) ctx.Fail("the login flow did not start the game");
    if (!finished()) ctx.Fail("the skippable labels did not finish");
    if (login->BadSignatures() != 0) ctx.Fail("the settings post was not signed");
    if (login->Tracks().size() < 13) ctx.Fail("the server did not see every track");
}

}  // namespace player::demo
