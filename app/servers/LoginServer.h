#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "HttpServer.h"

namespace servers {

// The game's server as the login flow meets it, on loopback: the signed settings post (the
// signature checked with the salt), the analytics events (their login track ids recorded), and
// the content under the three forms of the content path. Answers are scripted by the user and
// may change while it runs; the stall, cut and 404 knobs are the HTTP server's.
class LoginServer {
public:
    // The folder the settings and the events are posted to; its address is the base address.
    static constexpr const char* kApiPath = "/res/";

    explicit LoginServer(std::string salt) : salt_(std::move(salt)) {}
    LoginServer(const LoginServer&) = delete;
    LoginServer& operator=(const LoginServer&) = delete;

    // Adds the settings and events route to a server that has not started, and "<api>/events",
    // which lists the events received.
    void Mount(HttpServer& http);
    // Answers a post to the settings and events folder (for servers that route themselves).
    void Answer(const httplib::Request& req, httplib::Response& res);
    // The settings base address of a server ("http://127.0.0.1:<port>/res").
    static std::string ApiBase(const HttpServer& http);

    // The whole answer to a well-signed settings post, as it is sent.
    void SetSettingsBody(std::string body);
    // An answer {"Err": 0, "Result": <result>} for a JSON object text of settings.
    void SetSettings(const std::string& resultJson);
    // A post whose signature does not hold is answered {"Err": 403, ...}.
    int SettingsPosts() const;
    int BadSignatures() const;

    // Serves a content folder (catalog and bundles) under the plain path "/A", under
    // "/<channel>" and under "/cdn/<buildKey>/<channel>/Release/<platform>" (a server head).
    static void ServeContent(HttpServer& http, const std::string& folder, const std::string& channel,
                             const std::string& buildKey, const std::string& platformFolder = "Android");
    // The head for the third form ("http://127.0.0.1:<port>/cdn").
    static std::string ContentHead(const HttpServer& http);

    // Every event received ("login_time TrackID=3 DeviceID=dev-1"), joined by "; ".
    std::string EventsText() const;
    // The login track ids of the "login_time" events, in arrival order.
    std::vector<int> Tracks() const;
    void ClearTracks();

private:
    std::string salt_;
    mutable std::mutex mu_;
    std::string settingsBody_ = R"({"Err":1,"Result":{}})";
    std::vector<int> tracks_;
    std::vector<std::string> events_;
    int posts_ = 0;
    int badSignatures_ = 0;
};

}  // namespace servers
