// The HTTP step: an embedded server on 127.0.0.1 stands in for the game's servers (analytics
// events included). The server
// addresses and the look-up services point at it through the settings, as a deployment's
// settings file would point them at real hosts.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Demo.h"
#include "HttpServer.h"
#include "core/PSltCtr.h"
#include "core/PSys.h"
#include "engine/io/FileUtil.h"
#include "net/http/MURL.h"
#include "net/http/PHttpCtr.h"
#include "res/codec/PEncode.h"

namespace player::demo {

namespace {

// The server's side of the request signature: the sorted values, the salt, MD5.
bool SignatureHolds(const httplib::Request& req, const std::string& salt) {
    // For "/sign?player=ann&level=3" the sorted keys are level, then player, so the signed text is
    // "3ann" followed by the salt. The signature's own value is kept out of it.
    std::string signedText;
    std::string given;
    for (const auto& [key, value] : req.params) {  // a std::multimap: sorted by key
        if (key == PModule::PHttpCtr::checkKey)
            given = value;
        else
            signedText += value;
    }
    // A request without a signature is refused before any hash is compared.
    return !given.empty() && given == PModule::PEncode::MD5Str(signedText + salt);
}

// Registers every route before the server starts, and returns null if it cannot start. The
// handlers run after this function has returned, so they capture copies or shared pointers, not
// references to its locals.
std::shared_ptr<servers::HttpServer> StartServer(const std::string& contentDir, const std::string& salt) {
    servers::HttpServer::Options options;
    options.threads = 4;
    options.keepAliveRequests = 1;  // the demo ends without waiting for idle connections
    auto server = std::make_shared<servers::HttpServer>(options);
    auto& r = server->Routes();
    r.Get("/ip", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.remote_addr, "text/plain");
    });
    // The pattern admits hex digits, colons and '%' as well as dots, so IPv6 addresses match too.
    r.Get(R"(/geo/([0-9a-fA-F.:%]+)/json/)", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(
            "{\"ip\":\"" + req.matches[1].str() + "\",\"city\":\"Loopback\",\"country_name\":\"Demo Land\"}",
            "application/json");
    });
    r.Get("/sign", [salt](const httplib::Request& req, httplib::Response& res) {
        const bool ok = SignatureHolds(req, salt);
        res.status = ok ? 200 : 403;
        res.set_content(ok ? "signature accepted for " + req.get_param_value("player") : "signature refused",
                        "text/plain");
    });
    // Analytics events: recorded, and listed back on "/events".
    struct Events {
        std::mutex mu;
        std::vector<std::string> lines;
    };
    // Shared by the two handlers below, which may run on different server threads; the mutex
    // guards the list.
    auto events = std::make_shared<Events>();
    r.Post("/", [events](const httplib::Request& req, httplib::Response& res) {
        // Any other operation posted to the root path gets 404 and is not recorded.
        if (req.get_param_value("Opt") != "AddEvents") {
            res.status = 404;
            return;
        }
        std::string line = req.get_param_value("Event");
        // Fields that were not sent are left out: an event "start" with only Version 1 is stored
        // as "start Version=1".
        for (const char* field : {"TrackID", "Duration", "DeviceID", "Version"})
            if (req.has_param(field)) line += std::string(" ") + field + "=" + req.get_param_value(field);
        std::lock_guard lock(events->mu);
        events->lines.push_back(line);
        res.set_content("{\"code\":0}", "application/json");
    });
    r.Get("/events", [events](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(events->mu);
        std::string all;
        for (const std::string& l : events->lines) all += (all.empty() ? "" : "; ") + l;
        res.set_content(all, "text/plain");
    });
    std::string badge;
    // Read once before the start, so requests are answered from memory.
    engine::ReadWholeFile(contentDir + "/web/badge.png", badge);
    r.Get("/badge.png",
          [badge](const httplib::Request&, httplib::Response& res) { res.set_content(badge, "image/png"); });
    if (!server->Start()) return nullptr;
    return server;
}

}  // namespace

// Makes three requests in turn, each finished before the next begins: the location, a signed URL
// and a picture. The settings must point at the embedded server first, since the look-ups take
// their addresses from there. All three share one Answers object and one wait condition.
engine::Routine HttpStep(Context& ctx) {
    engine::Engine& eng = ctx.Engine();
    // A copy is edited and then installed, so the dictionary in use is not changed entry by entry;
    // with no settings yet, it starts empty.
    auto settings =
        eng.Settings() ? std::make_shared<base::Dict>(*eng.Settings()) : std::make_shared<base::Dict>();
    const std::string salt = PModule::PHttpCtr::WebTransKey();
    auto server = StartServer(ctx.ContentDir(), salt);
    if (!server) {
        ctx.Fail("the embedded HTTP server does not start");
        co_return;
    }
    ctx.Keep(server);
    const std::string base = server->BaseUrl();
    // Four equal entries, because the signed request below reads index 3.
    auto bases = std::make_shared<base::List>(4, base::Value(base));
    settings->Set("URL_ResServerSetting", base::Value(bases));
    settings->Set(PModule::PSys::kIpEchoSetting, base + "/ip");
    // Ends with a slash, so that an address can follow it directly.
    settings->Set(PModule::PSys::kIpLocationSetting, base + "/geo/");
    eng.SetSettings(settings);
    ctx.Say("embedded HTTP server at " + base);

    // Callbacks write here; shared, so a callback that comes late finds it alive.
    struct Answers {
        bool done = false;
        std::string text;
        engine::SpritePtr sprite;
    };
    auto a = std::make_shared<Answers>();
    // Named, not a temporary inside co_await, which the compiler mishandles.
    const engine::WaitUntil answered([a] { return a->done; });

    PModule::PSys::GetIpApiDataStr([a](const base::Value& text) {
        // The text is stored before the flag is set, because the flag is what ends the wait. An
        // answer that is not a string still sets it, and the check below then fails.
        a->text = text.IsString() ? text.AsString() : "(no answer)";
        a->done = true;
    });
    co_await answered;
    ctx.Say("location answer: " + a->text);
    // This text comes only from the "/geo/" route, so finding it shows that the look-up got that
    // far.
    if (a->text.find("Demo Land") == std::string::npos) ctx.Fail("the location look-up did not answer");

    auto http = PModule::PSltCtr::Slt<PModule::PHttpCtr>();
    const std::string url = PModule::PHttpCtr::Md5CheckData(PModule::MURL::URL_ResServerSetting()[3] +
                                                            "/sign?player=ann&level=3");
    // Must be reset before each new request: the wait condition reads this flag, and one left true
    // would end the wait before the answer came.
    a->done = false;
    http->Get(
        url,
        [a](int status, const base::Value& text) {
            a->text = status == 1 ? text.AsString() : "(failed)";
            a->done = true;
        },
        5, 0);
    co_await answered;
    // The base address is cut off the front, leaving the path, the parameters and the signature
    // that was added.
    ctx.Say("signed URL " + url.substr(base.size()));
    ctx.Say("  reply: " + a->text);
    // rfind from position 0 is a test for a prefix, so the phrase must open the reply.
    if (a->text.rfind("signature accepted", 0) != 0) ctx.Fail("the signed request was refused");

    a->done = false;
    http->LoadSprite(base + "/badge.png", [a](int status, engine::SpritePtr s) {
        // Any status other than 1 leaves the sprite null, which is tested before it is
        // dereferenced.
        a->sprite = status == 1 ? s : nullptr;
        a->done = true;
    });
    co_await answered;
    if (!a->sprite) {
        ctx.Fail("the web sprite did not load");
        co_return;
    }
    const engine::Sprite& sp = *a->sprite;
    char line[128];
    // snprintf cuts an overlong line at the buffer's size instead of writing past it.
    std::snprintf(line, sizeof line, "web sprite: %dx%d pixels, %.2f x %.2f units, pivot (%.0f, %.0f)",
                  sp.Texture()->Width(), sp.Texture()->Height(), sp.Size().x, sp.Size().y, sp.Pivot().x,
                  sp.Pivot().y);
    ctx.Say(line);
}

}  // namespace player::demo
