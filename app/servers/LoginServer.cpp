#include "LoginServer.h"

#include <algorithm>
#include <cctype>

#include "res/codec/PEncode.h"

namespace servers {

namespace {

std::string LowerHex(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

void LoginServer::Mount(HttpServer& http) {
    http.Routes().Post(kApiPath,
                       [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
    http.Routes().Get(std::string(kApiPath) + "events",
                      [this](const httplib::Request&, httplib::Response& res) {
                          res.set_content(EventsText(), "text/plain");
                      });
}

std::string LoginServer::EventsText() const {
    std::lock_guard lock(mu_);
    std::string all;
    for (const std::string& l : events_) all += (all.empty() ? "" : "; ") + l;
    return all;
}

std::string LoginServer::ApiBase(const HttpServer& http) {
    std::string path = kApiPath;
    path.pop_back();
    return http.BaseUrl() + path;
}

void LoginServer::SetSettingsBody(std::string body) {
    std::lock_guard lock(mu_);
    settingsBody_ = std::move(body);
}

void LoginServer::SetSettings(const std::string& resultJson) {
    SetSettingsBody(R"({"Err":0,"Result":)" + resultJson + "}");
}

int LoginServer::SettingsPosts() const {
    std::lock_guard lock(mu_);
    return posts_;
}

int LoginServer::BadSignatures() const {
    std::lock_guard lock(mu_);
    return badSignatures_;
}

void LoginServer::ServeContent(HttpServer& http, const std::string& folder, const std::string& channel,
                               const std::string& buildKey, const std::string& platformFolder) {
    http.ServeFolder("/A", folder);
    if (!channel.empty() && channel != "A") http.ServeFolder("/" + channel, folder);
    http.ServeFolder("/cdn/" + buildKey + "/" + channel + "/Release/" + platformFolder, folder);
}

std::string LoginServer::ContentHead(const HttpServer& http) {
    return http.BaseUrl() + "/cdn";
}

std::vector<int> LoginServer::Tracks() const {
    std::lock_guard lock(mu_);
    return tracks_;
}

void LoginServer::ClearTracks() {
    std::lock_guard lock(mu_);
    tracks_.clear();
}

void LoginServer::Answer(const httplib::Request& req, httplib::Response& res) {
    // The query says what is asked; the form in the body is what is signed.
    httplib::Params form;
    httplib::detail::parse_query_text(req.body, form);
    const std::string opt = req.has_param("Opt") ? req.get_param_value("Opt") : std::string();
    auto field = [&form](const char* name) {
        auto it = form.find(name);
        return it == form.end() ? std::string() : it->second;
    };
    if (opt == "AddEvents") {
        {
            std::string line = field("Event");
            for (const char* f : {"TrackID", "DeviceID"})
                if (form.count(f)) line += std::string(" ") + f + "=" + field(f);
            std::lock_guard lock(mu_);
            events_.push_back(line);
        }
        if (field("Event") == "login_time") {
            try {
                const int track = std::stoi(field("TrackID"));
                std::lock_guard lock(mu_);
                tracks_.push_back(track);
            } catch (const std::exception&) {
            }
        }
        res.set_content(R"({"Err":0})", "application/json");
        return;
    }
    if (opt != "GetVerConfig") {
        res.status = 404;
        return;
    }
    std::vector<std::pair<std::string, std::string>> items;
    std::string check;
    for (const auto& [k, v] : form) {
        if (k == "CheckStr")
            check = v;
        else
            items.emplace_back(k, v);
    }
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string signedText;
    for (const auto& [k, v] : items) signedText += v;
    signedText += salt_;
    const bool good = !check.empty() && LowerHex(check) == LowerHex(PModule::PEncode::MD5Str(signedText));
    std::lock_guard lock(mu_);
    ++posts_;
    if (!good) {
        ++badSignatures_;
        res.set_content(R"({"Err":403,"Result":{}})", "application/json");
        return;
    }
    res.set_content(settingsBody_, "application/json");
}

}  // namespace servers
