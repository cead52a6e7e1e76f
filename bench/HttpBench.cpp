// The frame-pumped HTTP transport against bare libcurl loops, on one loopback server in the same
// run: many small GETs with a window in flight, small GETs one at a time, and one large download.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

#include "HttpServer.h"
#include "engine/object/Engine.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebTransport.h"

namespace {

// Requests per iteration of the two windowed runs. They start kWindow requests before comparing
// with this total, so it must not be smaller than kWindow, or the byte check would no longer add
// up.
constexpr int kRequests = 2000;
constexpr int kWindow = 64;
constexpr std::size_t kSmall = 4 * 1024;
constexpr std::size_t kLarge = 64u * 1024 * 1024;

servers::HttpServer& Server() {
    static std::unique_ptr<servers::HttpServer> server = [] {
        servers::HttpServer::Options o;
        // 64 + 8 = 72 threads. In cpp-httplib a kept connection occupies its worker thread, so a
        // pool smaller than the window would leave requests queued behind idle connections.
        o.threads = kWindow + 8;
        o.keepAliveRequests = 1000000;
        o.keepAliveSeconds = 5;
        auto s = std::make_unique<servers::HttpServer>(o);
        // Static, so the captureless handlers below can name them. Both strings are complete
        // before the server's own static is, and statics are destroyed in reverse order, so they
        // outlive the server that reads from them.
        static const std::string small(kSmall, 's');
        static const std::string large(kLarge, 'L');
        s->Routes().Get("/4k", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(small, "application/octet-stream");
        });
        // httplib calls the provider again with a higher offset until kLarge bytes are out. At 1
        // MiB a call at most, the 64 MiB body takes 64 calls or more, and the min keeps the last
        // piece inside the string.
        s->Routes().Get("/64m", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kLarge, "application/octet-stream",
                                     [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                         sink.write(large.data() + offset,
                                                    std::min<std::size_t>(length, 1 << 20));
                                         // Returning false would end the transfer early.
                                         return true;
                                     });
        });
        if (!s->Start()) std::abort();
        return s;
    }();
    return *server;
}

// libcurl write callback, with ud the string given as CURLOPT_WRITEDATA. Returning anything other
// than size * n makes libcurl fail the transfer.
std::size_t Append(char* p, std::size_t size, std::size_t n, void* ud) {
    auto* body = static_cast<std::string*>(ud);
    body->append(p, size * n);
    return size * n;
}

// The caller owns the handle and must clean it up. libcurl copies the URL but keeps only the
// pointer to body, so the string must stay at one address until the transfer is over.
CURL* NewEasy(const std::string& url, std::string* body) {
    CURL* h = curl_easy_init();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, body);
    // The same pointer again, so that a finished handle leads CurlMultiPollGets back to its body.
    curl_easy_setopt(h, CURLOPT_PRIVATE, body);
    return h;
}

// Each completion sends the next request from inside its own callback, so 64 stay in flight until
// 2000 have been started, and then the window drains.
void TransportGets(benchmark::State& state) {
    const std::string url = Server().BaseUrl() + "/4k";
    engine::Engine eng(engine::EngineOptions{std::make_shared<engine::ManualClock>(), nullptr});
    for (auto _ : state) {
        int started = 0, finished = 0;
        std::size_t bytes = 0;
        std::vector<std::shared_ptr<engine::WebRequest>> live;
        // A named std::function, because the completion callback calls it again. It captures this
        // iteration's locals by reference, so the callbacks must have run before the iteration
        // ends.
        std::function<void()> next = [&] {
            auto r = engine::WebRequest::Get(url);
            r->OnCompleted([&](engine::WebRequest& done) {
                ++finished;
                bytes += done.Data()->size();
                if (started < kRequests) next();
            });
            r->Send();
            live.push_back(std::move(r));
            ++started;
        };
        for (int i = 0; i < kWindow; ++i) next();
        while (finished < kRequests) {
            eng.RunFrame(0);
            // Tested again, since the frame may have completed the last request and a wait would
            // then only add idle time.
            if (finished < kRequests) eng.Web().Wait(0.1);
        }
        // 2000 * 4096 = 8,192,000 bytes are due. A missing or short body marks the run as an
        // error, so its time is not taken for a result.
        if (bytes != kRequests * kSmall) state.SkipWithError("short bodies");
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void CurlMultiPollGets(benchmark::State& state) {
    const std::string url = Server().BaseUrl() + "/4k";
    // Made once for all iterations: the multi handle owns the connection cache, so a new easy
    // handle per request can still pick up an open connection.
    CURLM* multi = curl_multi_init();
    for (auto _ : state) {
        int started = 0, finished = 0;
        std::size_t bytes = 0;
        // Each string has its own allocation, because libcurl holds its address and that must not
        // change when the vector grows.
        std::vector<std::unique_ptr<std::string>> bodies;
        auto add = [&] {
            bodies.push_back(std::make_unique<std::string>());
            curl_multi_add_handle(multi, NewEasy(url, bodies.back().get()));
            ++started;
        };
        for (int i = 0; i < kWindow; ++i) add();
        while (finished < kRequests) {
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                std::string* body = nullptr;
                // Gives back the pointer stored by NewEasy; it has to be read before the handle is
                // cleaned up.
                curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&body));
                bytes += body->size();
                curl_multi_remove_handle(multi, m->easy_handle);
                curl_easy_cleanup(m->easy_handle);
                ++finished;
                if (started < kRequests) add();
            }
            // Sleeps until a socket is ready or 100 ms have passed, and is left out once
            // everything has finished.
            if (finished < kRequests) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        if (bytes != kRequests * kSmall) state.SkipWithError("short bodies");
    }
    curl_multi_cleanup(multi);
    state.SetItemsProcessed(state.iterations() * kRequests);
}

// Small GETs one after another: each is sent once the one before has completed.
constexpr int kInTurn = 1000;

void TransportGetsInTurn(benchmark::State& state) {
    const std::string url = Server().BaseUrl() + "/4k";
    engine::Engine eng(engine::EngineOptions{std::make_shared<engine::ManualClock>(), nullptr});
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (int i = 0; i < kInTurn; ++i) {
            auto r = engine::WebRequest::Get(url);
            r->Send();
            while (!r->IsDone()) {
                eng.RunFrame(0);
                if (!r->IsDone()) eng.Web().Wait(0.1);
            }
            bytes += r->Data()->size();
        }
        if (bytes != kInTurn * kSmall) state.SkipWithError("short bodies");
    }
    state.SetItemsProcessed(state.iterations() * kInTurn);
}

// The reference: one easy handle, performed again for every request (its connection kept).
void CurlEasyReusedGets(benchmark::State& state) {
    const std::string url = Server().BaseUrl() + "/4k";
    std::string body;
    CURL* h = NewEasy(url, &body);
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (int i = 0; i < kInTurn; ++i) {
            // Empties the string but in practice keeps its capacity, so later bodies are appended
            // without a new allocation.
            body.clear();
            curl_easy_perform(h);
            bytes += body.size();
        }
        if (bytes != kInTurn * kSmall) state.SkipWithError("short bodies");
    }
    curl_easy_cleanup(h);
    state.SetItemsProcessed(state.iterations() * kInTurn);
}

std::size_t SkipHeader(char*, std::size_t size, std::size_t n, void*) {
    return size * n;
}

// Where the in-turn figure's difference lies: libcurl driven as the transport drives it (a kept
// handle on a multi handle, the same options set per request, the same wait), without the
// engine; and the same with one empty engine frame before each round, as the frame hook runs.
void CurlMultiAsTransport(benchmark::State& state, bool withFrames) {
    const std::string url = Server().BaseUrl() + "/4k";
    // Built in both variants, so that the RunFrame call is the only difference between them.
    engine::Engine eng(engine::EngineOptions{std::make_shared<engine::ManualClock>(), nullptr});
    CURLM* multi = curl_multi_init();
    CURL* h = curl_easy_init();
    // A header name with nothing after the colon makes libcurl leave out its default Accept
    // header. libcurl does not copy the list, so it is freed only after the handle is gone.
    curl_slist* quiet = curl_slist_append(nullptr, "Accept:");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, 64L * 1024);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &SkipHeader);
    char error[CURL_ERROR_SIZE];
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (int i = 0; i < kInTurn; ++i) {
            // A new string each round, unlike in CurlEasyReusedGets, so every option that points
            // to it must be set again before the handle is added.
            std::string body;
            curl_easy_setopt(h, CURLOPT_URL, url.c_str());
            curl_easy_setopt(h, CURLOPT_PRIVATE, &body);
            curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
            curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
            curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
            // With header data set but no header function, libcurl would pass the headers to the
            // write function. SkipHeader keeps them out of body, and so out of the byte count.
            curl_easy_setopt(h, CURLOPT_HEADERDATA, &body);
            curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
            curl_easy_setopt(h, CURLOPT_HTTPHEADER, quiet);
            curl_multi_add_handle(multi, h);
            for (bool done = false; !done;) {
                // One frame for every pass, including those that follow a poll: a request that
                // needs three passes costs three frames.
                if (withFrames) eng.RunFrame(0);
                int running = 0, left = 0;
                curl_multi_perform(multi, &running);
                while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                    if (m->msg != CURLMSG_DONE) continue;
                    long status = 0;
                    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
                    // The handle must leave the multi handle before the next round can add it
                    // again; the connection stays in the multi handle's cache.
                    curl_multi_remove_handle(multi, h);
                    done = true;
                }
                if (!done) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
            }
            curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
            curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
            bytes += body.size();
        }
        if (bytes != kInTurn * kSmall) state.SkipWithError("short bodies");
    }
    curl_easy_cleanup(h);
    curl_multi_cleanup(multi);
    curl_slist_free_all(quiet);
    state.SetItemsProcessed(state.iterations() * kInTurn);
}

void TransportLarge(benchmark::State& state) {
    const std::string url = Server().BaseUrl() + "/64m";
    engine::Engine eng(engine::EngineOptions{std::make_shared<engine::ManualClock>(), nullptr});
    for (auto _ : state) {
        auto r = engine::WebRequest::Get(url);
        r->Send();
        while (!r->IsDone()) {
            eng.RunFrame(0);
            if (!r->IsDone()) eng.Web().Wait(0.1);
        }
        if (r->Data()->size() != kLarge) state.SkipWithError("short body");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kLarge));
}

void CurlEasyLarge(benchmark::State& state) {
    const std::string url = Server().BaseUrl() + "/64m";
    for (auto _ : state) {
        std::string body;
        // curl_easy_perform keeps connections with the easy handle, so a new handle means a new
        // connection. Connecting and the growth of body are both part of the measured time.
        CURL* h = NewEasy(url, &body);
        curl_easy_perform(h);
        curl_easy_cleanup(h);
        if (body.size() != kLarge) state.SkipWithError("short body");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kLarge));
}

}  // namespace

// Wall-clock time sets the iteration count and the rates, because much of a transfer passes asleep
// or in server threads, which the CPU time of the benchmark thread leaves out.
BENCHMARK(TransportGets)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CurlMultiPollGets)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TransportGetsInTurn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CurlEasyReusedGets)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(CurlMultiAsTransport, Alone, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(CurlMultiAsTransport, WithFrames, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TransportLarge)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CurlEasyLarge)->Unit(benchmark::kMillisecond)->UseRealTime();
