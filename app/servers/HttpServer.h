#pragma once

#include <memory>
#include <string>
#include <thread>

#include <httplib.h>

namespace servers {

// An HTTP or HTTPS server on 127.0.0.1, on a port the system picks, answering on threads of its
// own. Routes are the user's: add them through Routes() before Start().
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
    // Binds and starts listening; false when the server cannot start (a bad certificate, say).
    bool Start();
    // Stops listening and waits for the threads; requests still being answered finish first.
    void Stop();

    bool IsTls() const { return tls_; }
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" (or https), without a trailing slash.
    std::string BaseUrl() const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    bool tls_ = false;
    int port_ = 0;
    int listener_ = -1;
};

}  // namespace servers
