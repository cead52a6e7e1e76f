/*
 * Runs the login panel's flow end to end inside a test process, with the game server, the content
 * and the native part played by fakes. The constructor does the whole set-up in a fixed order, so
 * a test or derived fixture just adjusts settings or stored preferences, calls `Open()` and then
 * steps frames with `Until()`. Requests are handled on server threads while the test thread steps
 * the engine, so the gate that delays analytics posts keeps its counters under a mutex. The
 * destructor opens that gate before the members go.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "LoginServer.h"
#include "base/Text.h"
#include "core/EngineExt.h"
#include "core/PlayerPrefsCtr.h"
#include "engine/ui/EventSystem.h"
#include "login/LoginPanelView.h"
#include "login/Script_LoginLayerInner.h"
#include "native/NativeAdSys.h"
#include "native/NativeAppsflyerCtr.h"
#include "native/NativeCSAihelp.h"
#include "native/NativeCommonFunc.h"
#include "native/NativeFirebase.h"
#include "native/NativePrivayCtr.h"
#include "res/manager/PResCtr.h"
#include "scene/SceneFixture.h"
#include "scene/ui/PPnlCtr.h"
#include "scene/ui/PUICtr.h"
#include "support/FakeNative.h"
#include "support/HttpFixture.h"
#include "support/RemoteContent.h"

namespace logintest {

// A file that cannot be opened yields an empty string, so a wrong `PM_SOURCE_DIR` shows up later,
// as an empty template. Without the variable the path is taken from the working directory.
inline std::string SourceFile(const std::string& rel) {
    const char* dir = std::getenv("PM_SOURCE_DIR");
    std::ifstream in(std::string(dir ? dir : ".") + "/" + rel);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sends a click to every handler of the node, as the pointer dispatcher would.
inline bool Click(engine::Node* node) {
    // A null node gives false, so a lookup that found nothing can be passed straight in. Whether
    // the node is active is not checked here.
    if (!node || !node->IsLive()) return false;
    bool handled = false;
    for (auto& c : node->GetComponents<engine::Component>())
        if (auto* h = dynamic_cast<engine::PointerHandler*>(c.get());
            h && h->HandlesPointer(engine::PointerEventKind::Click)) {
            // A fresh event per handler: nothing one handler writes into it reaches the next.
            auto data = std::make_shared<engine::PointerEventData>();
            h->OnPointerEvent(engine::PointerEventKind::Click, *data);
            // True means that at least one handler took the click, not that the click had an
            // effect.
            handled = true;
        }
    return handled;
}

// The server's settings, every key the flow reads; `extra` members ("\"K\":\"V\"") are added and
// replace those of the same name.
inline std::string SettingsJson(const std::vector<std::pair<std::string, std::string>>& change = {},
                                const std::vector<std::string>& drop = {}) {
    // These defaults describe a run that enters the game. `SysResVer` must equal the `resVersion`
    // that `Bundles()` writes, or the flow stops with code 8.
    std::vector<std::pair<std::string, std::string>> s = {
        {"SysMinCLIVersion", "1.0.0"},
        {"SysStoreURL", "https://store.example.com/app"},
        {"IsSpecialUser", "1"},
        {"SysStopServer", "0"},
        {"SysStopNotice", ""},
        {"LoginUrl", "https://login.example.com"},
        {"SysControlModules", "{\"chat\":1}"},
        {"SysResAddrActive", "A"},
        {"SysBasicUpdateLabel", "[\"Basic\"]"},
        {"SysSkipableUpdateLabel", "[\"Story\",\"Map\"]"},
        {"SysResVer", "2.0.0"},
    };
    // With `change` {SysStopServer: "1", PushToken: "t"}, the first replaces "0" in its place and
    // the second is appended. A name given twice ends with its last value, as the second pass
    // finds the appended pair.
    for (const auto& [k, v] : change) {
        bool found = false;
        for (auto& [k2, v2] : s)
            if (k2 == k) {
                v2 = v;
                found = true;
            }
        if (!found) s.emplace_back(k, v);
    }
    std::string out = "{";
    for (const auto& [k, v] : s) {
        // Dropping comes after the changes, so a name in both lists is absent from the result.
        if (std::find(drop.begin(), drop.end(), k) != drop.end()) continue;
        // The text's length tells whether a member has been written, which an index could not: if
        // the first key is dropped, `out` is still "{" with size 1 and the next key gets no
        // leading comma.
        if (out.size() > 1) out += ",";
        base::AppendJsonString(out, k);
        out += ":";
        // Values are written as JSON strings, so one that holds JSON itself, such as {"chat":1},
        // arrives as escaped text and not as a nested object.
        base::AppendJsonString(out, v);
    }
    return out + "}";
}

// The demo's login templates and boxes in the packaged folder, a loopback game server (settings,
// events and content), a scripted native part and real Lua scripts. The flow starts when
// `Open()` opens the login panel as start-up does.
struct LoginFixture : scenetest::SceneFixture {
    // Given both to the server and, as `webTransKey`, to the engine's settings; the two sides must
    // agree.
    static constexpr const char* kSalt = "salt-of-the-test";
    // Shared by the content route and the native answer for the key, so that client and server
    // hold the same one.
    static constexpr const char* kKey = "k9";

    // The game server's answers outlive the HTTP server that calls them.
    servers::LoginServer login{kSalt};
    // While closed, the analytics posts wait at the server (and count as held) until it opens or
    // lets through the posts that came before a given one.
    struct EventGate {
        std::mutex mu;
        std::condition_variable cv;
        bool closed = false;
        // With the gate open, a post raises and lowers this under one lock, so a reader never sees
        // it counted.
        int held = 0;
        // Never reset; its value before the increment is the post's ticket, starting at 0.
        int arrived = 0;
        // Tickets below this pass even while the gate is closed. After four arrivals a release
        // sets it to 4: tickets 0 to 3 go on and ticket 4 waits.
        int letThrough = 0;
    } events;
    // Declared after `login` and `events`, hence destroyed before them: the handler registered
    // below uses both.
    test::HttpFixture server;
    test::RemoteContent content{server, dir / "content"};
    test::FakeNative fake{world.Engine()};
    std::shared_ptr<PModule::PPnlCtr> pnl;

    // `stillIo`: no request times out unless the test moves the outside world's clock.
    explicit LoginFixture(bool stillIo = false) : SceneFixture(stillIo) {
        server.Post(
            servers::LoginServer::kApiPath, [this](const httplib::Request& req, httplib::Response& res) {
                // The gate applies to analytics posts alone; a settings request is answered even
                // while it is closed.
                if (req.has_param("Opt") && req.get_param_value("Opt") == "AddEvents") {
                    std::unique_lock lock(events.mu);
                    const int ticket = events.arrived++;
                    ++events.held;
                    // Waiting gives up the mutex, which lets the test thread count the held posts
                    // or open the gate meanwhile.
                    events.cv.wait(lock, [&] { return !events.closed || ticket < events.letThrough; });
                    --events.held;
                }
                // The lock is already released here, so posts let through together may be answered
                // in any order.
                login.Answer(req, res);
            });
        servers::LoginServer::ServeContent(server.Server(), content.Folder(), "v2", kKey);
        using N = PModule::NativeCommonFunc;
        fake.Answer(N::kJavaClass, N::kGetCRC_key, {base::Value(kKey)});
        fake.Answer(N::kJavaClass, N::kGetDID, {base::Value("dev-1")});
        fake.Answer(N::kJavaClass, N::kGetClientVersion, {base::Value("1.2.3")});
        fake.Answer(N::kJavaClass, N::kGetClientBuild, {base::Value(7)});
        for (const char* cls : {PModule::NativePrivayCtr::kJavaClass, PModule::NativeCSAihelp::kJavaClass,
                                PModule::NativeFirebase::kJavaClass, PModule::NativeAdSys::kJavaClass,
                                PModule::NativeAppsflyerCtr::kJavaClass})
            fake.Class(cls);
        Settings(server.Url("/res"));
        world.Engine().Device().reachability = 2;
        content.Publish(Bundles());
        auto& a = world.Engine().Assets();
        a.SetCacheFolders(content.BundleCache(), content.CatalogCache());
        a.AddCatalogFile(content.PackagedCatalog());
        // `index` maps a resource's file name to its address, and `files` holds the text under
        // address plus extension: "prefab_loginLayerInner.prefab" leads to "ui/LoginLayerInner",
        // stored as "ui/LoginLayerInner.template".
        std::vector<std::pair<std::string, std::string>> index, files;
        for (const auto& [file, n] : std::vector<std::pair<std::string, std::string>>{
                 {"prefab_loginLayerInner.prefab", "LoginLayerInner"},
                 {"prefab_loginLayer_topbtn.prefab", "LoginLayer_TopBtn"},
                 {"prefab_bp_tipsgl1_inner.prefab", "Bp_tipsgl1_inner"},
                 {"prefab_bp_tipdbl1_inner.prefab", "Bp_tipdbl1_inner"},
                 {"prefab_bp_policy_inner.prefab", "Bp_policy_inner"}}) {
            index.emplace_back(file, "ui/" + n);
            files.emplace_back("ui/" + n + ".template",
                               SourceFile("content/demo/packaged/ui/" + n + ".template"));
        }
        index.emplace_back("ENML_InnerSysTips.js.txt", "lang/ENML_InnerSysTips.js");
        files.emplace_back("lang/ENML_InnerSysTips.js.txt",
                           SourceFile("content/demo/packaged/lang/ENML_InnerSysTips.js.txt"));
        Packaged(index, files);
        PModule::PSltCtr::Slt<PModule::PResCtr>()->InitQuality();
        PModule::PSltCtr::Slt<PModule::PResCtr>()->InitInnerData();
        Module("Slt", "return {}");
        // The script counts its runs in a global, so a test can tell a second entry (2) from a
        // single one (1).
        Module("Main", R"(mainRan = (mainRan or 0) + 1
print("Main: resource version " .. PSltCtr.Slt("PResCtr", true).resVersion))");
        login.SetSettings(SettingsJson());
        engine::EventSystem::Current();
        pnl = PModule::PSltCtr::Slt<PModule::PPnlCtr>();
    }
    ~LoginFixture() override {
        // A handler still waiting at the gate would otherwise keep its server thread blocked when
        // `server` is destroyed.
        HoldEvents(false);
        // Done in the destructor's body, while the server, the fake native part and the engine
        // still exist.
        PModule::PSltCtr::DestroySltAll();
    }

    void HoldEvents(bool hold) {
        {
            std::lock_guard lock(events.mu);
            events.closed = hold;
        }
        // Woken posts check the condition again, so waking them when the gate has just closed
        // changes nothing.
        events.cv.notify_all();
    }
    // The posts held now go on; later ones wait while the gate stays closed.
    void ReleaseHeld() {
        {
            std::lock_guard lock(events.mu);
            events.letThrough = events.arrived;
        }
        events.cv.notify_all();
    }
    // A snapshot: posts arrive on other threads, so poll it through `Until()` instead of reading
    // it once.
    int EventsHeld() {
        std::lock_guard lock(events.mu);
        return events.held;
    }

    // The engine's settings: loopback content allowed over http, the salt, the settings address.
    void Settings(const std::string& api, base::DictPtr more = nullptr) {
        auto hosts = base::MakeList({base::Value("127.0.0.1")});
        // The settings address belongs at index 3, after three empty entries.
        auto urls = base::MakeList({base::Value(""), base::Value(""), base::Value(""), base::Value(api)});
        auto d = base::MakeDict({{"allowedContentHosts", base::Value(hosts)},
                                 {"allowInsecureHttp", base::Value(true)},
                                 {"webTransKey", base::Value(std::string(kSalt))},
                                 {"URL_ResServerSetting", base::Value(urls)}});
        // Applied last, so an entry of `more` replaces a default of the same name; null adds
        // nothing.
        if (more)
            for (const auto& [k, v] : *more) d->Set(k, v);
        world.Engine().SetSettings(d);
    }

    // The remote content: the basic label (with the configuration and the label index files) and
    // two skippable labels, each in both qualities where it matters.
    static std::vector<engine::PackBundle> Bundles(const std::string& resVersion = "2.0.0",
                                                   std::size_t size = 20000) {
        // The version is spliced in unescaped, so it must not contain quotes or backslashes.
        const std::string cfg = R"({"resVersion": ")" + resVersion + R"(",
            "lblCfg": {"Basic": "lbl_basic.txt", "Story": "lbl_story.txt", "Map": "lbl_map.txt"},
            "lblCfgLocal": {}})";
        const std::string index = R"({"resDic": {}, "srcDic": {}})";
        auto text = [](std::string address, std::string data, std::vector<std::string> labels) {
            engine::PackEntry e;
            e.address = std::move(address);
            e.data = std::move(data);
            e.labels = std::move(labels);
            e.type = "engine.TextAsset";
            return e;
        };
        auto bundle = [](std::string name, std::vector<engine::PackEntry> entries) {
            engine::PackBundle b;
            b.name = std::move(name);
            b.entries = std::move(entries);
            b.remote = true;
            return b;
        };
        std::vector<engine::PackBundle> out;
        // Tests break the configuration through `bundles[0].entries[0]`, so this bundle and its
        // first entry must stay in front.
        out.push_back(bundle("remote_basic", {text("MResCfg.txt", cfg, {"basic", "hd", "ld"}),
                                              text("lbl_basic.txt", index, {"basic", "hd", "ld"})}));
        // Gives remote_basic_hd and remote_basic_ld, whose text carries one quality label, unlike
        // the other entries, which carry both. Another `size` changes the content while the
        // version stays the same, which is how a test brings about a catalog update.
        for (const char* q : {"hd", "ld"})
            out.push_back(
                bundle(std::string("remote_basic_") + q,
                       {test::RemoteContent::Text(std::string("hero_") + q + ".txt", size, {"basic", q})}));
        out.push_back(
            bundle("remote_story", {text("lbl_story.txt", index, {"story", "hd", "ld"}),
                                    test::RemoteContent::Text("story.txt", size, {"story", "hd", "ld"})}));
        out.push_back(
            bundle("remote_map", {text("lbl_map.txt", index, {"map", "hd", "ld"}),
                                  test::RemoteContent::Text("map.txt", size, {"map", "hd", "ld"})}));
        return out;
    }

    // Opens the login panel as start-up does.
    engine::Node* Open() {
        auto data = std::dynamic_pointer_cast<PModule::PnlData>(
            PModule::PSltCtr::Slt<PModule::PResCtr>()->GetPnlDataInner("LoginLayerInner"));
        auto node = pnl->PanelOn(data);
        // Records a failure but does not end the test; the caller gets null and has to assert on
        // it.
        if (!node) ADD_FAILURE() << "the login panel did not open:\n" << console.Text();
        // The raw pointer does not keep the node alive, so don't use it after the panel has
        // closed.
        return node.get();
    }
    engine::Node* Panel(const std::string& name) const { return pnl->GetPanelByName(name); }
    // Null when the panel is not open or lacks the component.
    PModule::Script_LoginLayerInner* Flow() const {
        engine::Node* p = Panel("LoginLayerInner");
        return p ? p->GetComponent<PModule::Script_LoginLayerInner>().get() : nullptr;
    }
    PModule::Script_Login_Special* View() const {
        engine::Node* p = Panel("LoginLayerInner");
        return p ? p->GetComponent<PModule::Script_Login_Special>().get() : nullptr;
    }

    // Frames until `done` holds: most without moving the clock (the peers answer on their own
    // threads), every tenth moving it a little, so that the flow's own waits pass too.
    bool Until(const std::function<bool()>& done, double dt = 0.05) {
        int i = 0;
        return world.StepUntil(
            [&] {
                // Checked before the clock moves, so no time is added once the condition holds.
                if (done()) return true;
                // With the default `dt`, 100 failed checks move the clock ten times, by 0.5 in
                // total. The condition is judged again at the next check, not right after this
                // step.
                if (++i % 10 == 0) world.Step(dt);
                return false;
            },
            60, 0);
    }
    // False while the global is nil, so a test that sets `mainRan = nil` can wait for the next
    // entry in the same Lua state.
    bool LuaStarted() { return Eval("mainRan").IsInteger(); }
    std::string Pref(const std::string& key) {
        return PModule::PSltCtr::Slt<PModule::PlayerPrefsCtr>()->GetData(key).value_or("<none>");
    }
    void SetPref(const std::string& key, const std::string& value) {
        PModule::PSltCtr::Slt<PModule::PlayerPrefsCtr>()->SetData(key, value);
    }
    // Consent stored, and a catalog update since the last entry (error tips show).
    void Consented(const std::string& age = "2") {
        SetPref("PlayerPrefs_AgreePolicy", "1");
        SetPref("PlayerPrefs_AgeRange", age);
    }
    // The open single-button tip box's texts.
    std::string TipText(const std::string& child) {
        engine::Node* box = Panel("Bp_tipsgl1_inner");
        auto* t = box ? PModule::PUICtr::GetText(box, child) : nullptr;
        return t ? t->GetText() : "<none>";
    }
    // Null when the panel is closed, which `Click()` turns into false, so asserting on the click
    // covers both.
    engine::Node* TipButton(const std::string& panel, const std::string& name) {
        engine::Node* box = Panel(panel);
        return box ? PModule::EngineExt::GetNodeFromChild(box, name) : nullptr;
    }
    // Keeps the order of the recorded calls and their repeats.
    std::vector<std::string> NativeMethods(const std::string& cls) {
        std::vector<std::string> out;
        for (const auto& c : fake.Calls(cls)) out.push_back(c.method);
        return out;
    }
};

}  // namespace logintest
