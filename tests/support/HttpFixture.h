#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "HttpServer.h"
#include "support/TestTls.h"
#include "support/World.h"

namespace test {

// One request as the server saw it.
struct SeenRequest {
    std::string method;
    std::string path;                                          // without the query
    std::string target;                                        // as sent, query included
    std::vector<std::pair<std::string, std::string>> headers;  // sorted by name
    std::string body;
    struct Part {
        std::string name, fileName, contentType, content;
    };
    std::vector<Part> parts;  // of a multipart form

    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

// The loopback HTTP server of the tests: records every request it sees (unknown paths answer
// 404), and offers canned routes. With `tls`, an HTTPS twin whose certificate comes from a CA
// made for the test (CaFile() is what a client must trust).
class HttpFixture {
public:
    explicit HttpFixture(bool tls = false);
    ~HttpFixture();

    servers::HttpServer& Server() { return *server_; }
    std::string Url(const std::string& path) const { return server_->BaseUrl() + path; }
    const std::string& CaFile() const { return tls_->CaFile(); }
    TestTls& Tls() { return *tls_; }

    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    void Get(const std::string& path, Handler h);
    void Post(const std::string& path, Handler h);
    void Put(const std::string& path, Handler h);
    // A fixed answer to every method.
    void Answer(const std::string& path, int status, std::string body, std::string type = "text/plain");
    void Redirect(const std::string& path, const std::string& location, int status = 302);
    // Answers only once Release() is called (or the fixture ends).
    void Hold(const std::string& path, std::string body = "late");
    void Release();

    // Requests that arrived for a path (query left out), whether routed or not; and the routed
    // ones as they were seen, in order.
    int Attempts(const std::string& path) const;
    std::vector<SeenRequest> Seen() const;
    SeenRequest Last(const std::string& path) const;

private:
    void Route(const std::string& method, const std::string& path, Handler h);

    std::unique_ptr<TestTls> tls_;
    std::unique_ptr<servers::HttpServer> server_;
    mutable std::mutex mu_;
    std::condition_variable cv_;
    std::vector<SeenRequest> seen_;
    std::map<std::string, int> arrivals_;
    bool released_ = false;
};

// Media bytes for download tests.
std::string PngBytes(int width, int height);
// A 16-bit PCM WAV of `frames` frames of silence (made with the asset fixtures).
std::string WavBytes(int channels, int rate, int frames);

// A bare TCP peer on 127.0.0.1 for what an HTTP server library hides: it reads one request
// (headers and a Content-Length body) as raw bytes, answers with the given bytes and closes.
class RawHttpPeer {
public:
    explicit RawHttpPeer(std::string reply);
    ~RawHttpPeer();
    int Port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The raw request, once it has arrived (waits with a generous deadline; empty on none).
    std::string Request();

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mu_;
    std::condition_variable cv_;
    std::string request_;
    bool done_ = false;
};

// A port on 127.0.0.1 where nothing listens (connections are refused).
int ClosedPort();

// Runs frames without moving the clock until `done` holds; false when a generous deadline of
// wall time passes first (the peers run on threads of their own).
inline bool StepUntil(World& world, const std::function<bool()>& done) {
    return world.StepUntil(done, 20, 0);
}

}  // namespace test
