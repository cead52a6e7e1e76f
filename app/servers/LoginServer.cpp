#include "LoginServer.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

#include "res/codec/PEncode.h"

namespace servers {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string FormDecode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The fields of a form body, in their order.
std::vector<std::pair<std::string, std::string>> FormFields(std::string_view body) {
    std::vector<std::pair<std::string, std::string>> out;
    while (!body.empty()) {
        const std::size_t amp = body.find('&');
        const std::string_view item = body.substr(0, amp);
        const std::size_t eq = item.find('=');
        if (!item.empty())
            out.emplace_back(FormDecode(item.substr(0, eq)),
                             eq == std::string_view::npos ? std::string() : FormDecode(item.substr(eq + 1)));
        if (amp == std::string_view::npos) break;
        body.remove_prefix(amp + 1);
    }
    return out;
}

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
    const auto form = FormFields(req.body);
    const std::string opt = req.has_param("Opt") ? req.get_param_value("Opt") : std::string();
    auto field = [&form](const char* name) {
        for (const auto& [k, v] : form)
            if (k == name) return v;
        return std::string();
    };
    auto has = [&form](const char* name) {
        for (const auto& [k, v] : form)
            if (k == name) return true;
        return false;
    };
    if (opt == "AddEvents") {
        {
            std::string line = field("Event");
            for (const char* f : {"TrackID", "DeviceID"})
                if (has(f)) line += std::string(" ") + f + "=" + field(f);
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
