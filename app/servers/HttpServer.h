#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace servers {

// An HTTP or HTTPS server on 127.0.0.1, on a port the system picks, answering on threads of its
// own. Routes are the user's: add them through Routes() before Start(). Scripted answers and
// served folders come before the routes; every answered request is recorded.
class HttpServer {
public:
    struct Options {
        int threads = 8;              // requests answered at once
        int keepAliveSeconds = 2;     // an idle connection is closed after this long
        int keepAliveRequests = 100;  // requests on one connection
        // HTTPS with this certificate chain and key (PEM files) when both are set.
        std::string certFile;
        std::string keyFile;
    };

    HttpServer();
    explicit HttpServer(Options options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    httplib::Server& Routes() { return *server_; }
    // Called on the server's threads for every request as it arrives, before it is answered.
    // Before Start().
    void OnArrival(std::function<void(const httplib::Request&)> f);

    // A folder served for GET under a path prefix ("/content" serves "/content/a/b.bundle" from
    // "<folder>/a/b.bundle"), files streamed in pieces. Paths with an empty, "."
    // or ".." segment, or that leave the folder through a link, answer 404.
    void ServeFolder(std::string prefix, std::string folder);
    // An answer for a path (query left out), to every method, that can be replaced while the
    // server runs: a scripted settings answer, say. It comes before the folders.
    void Script(const std::string& path, int status, std::string body, std::string type = "application/json");

    // How a served file answers.
    enum class Knob {
        None,
        Stall,      // the headers and half the body, then the connection is held until released
        Partial,    // the full length announced, half the body sent, the connection closed
        NotFound,   // 404
        WrongHash,  // the whole length with one byte changed
    };
    void SetKnob(const std::string& path, Knob knob);
    void ClearKnobs();
    // Ends every held answer (Stop() does too).
    void ReleaseStalls();
    // Answers being held now.
    int StallsHeld() const;

    struct Served {
        std::string method;
        std::string path;    // without the query
        std::string target;  // as sent
        int status = 0;
    };
    // Every answered request, in the order their answers ended.
    std::vector<Served> Requests() const;
    // Answered requests for a path.
    int Count(const std::string& path) const;
    // Binds and starts listening; false when the server cannot start (a bad certificate, say).
    bool Start();
    // Stops listening and waits for the threads; requests still being answered finish first.
    void Stop();

    bool IsTls() const { return tls_; }
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" (or https), without a trailing slash.
    std::string BaseUrl() const;

private:
    bool Answer(const httplib::Request& req, httplib::Response& res);
    bool ServeFile(const std::string& path, httplib::Response& res);

    struct Scripted {
        int status;
        std::string body, type;
    };

    std::unique_ptr<httplib::Server> server_;
    std::vector<std::pair<std::string, std::string>> folders_;
    std::function<void(const httplib::Request&)> arrival_;
    mutable std::mutex mu_;
    std::condition_variable stallCv_;
    std::map<std::string, Knob> knobs_;
    std::map<std::string, Scripted> scripted_;
    std::vector<Served> served_;
    std::uint64_t stallEpoch_ = 0;
    int stallsHeld_ = 0;
    bool stopping_ = false;
    std::thread thread_;
    bool tls_ = false;
    int port_ = 0;
    int listener_ = -1;
};

}  // namespace servers
