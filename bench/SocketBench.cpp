// Socket receive paths against their floor, measured in the same run:
// - the reassembler over a 256 MiB stream of 64 B to 16 KiB frames received in 1024-byte reads,
//   against one memcpy of the stream;
// - 200 000 frames of 256 B from the local game server to the scripts' callback (the engine
//   stepping frames without waiting), against a raw recv loop on a second connection to the
//   same server, against the same loop cutting the frames and handing them to a second thread,
//   and over TLS against a raw SSL_read loop.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "FramedGameServer.h"
#include "LoopbackCerts.h"
#include "core/PMTDispatcher.h"
#include "core/PSltCtr.h"
#include "engine/EngineTypes.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "net/socket/FrameReassembler.h"
#include "net/socket/PSocketCtr.h"
#include "net/socket/SocketFrame.h"

namespace {

using base::Bytes;

// ---- the reassembler ----

constexpr std::size_t kStreamPart = 32u << 20;
constexpr int kStreamRepeats = 8;  // 256 MiB in all

const Bytes& StreamPart() {
    static const Bytes stream = [] {
        std::mt19937 rng(7);
        std::uniform_int_distribution<std::size_t> size(64, 16 * 1024);
        Bytes s;
        s.reserve(kStreamPart + 32 * 1024);
        while (s.size() < kStreamPart) {
            Bytes payload(size(rng), static_cast<std::uint8_t>(s.size()));
            Bytes frame = *PModule::SocketFrame::Build(1, payload, true);
            s.insert(s.end(), frame.begin(), frame.end());
        }
        return s;
    }();
    return stream;
}

void BM_Reassembler(benchmark::State& state) {
    const Bytes& part = StreamPart();
    std::size_t bodies = 0;
    for (auto _ : state) {
        PModule::FrameReassembler r(nullptr, 16 << 20);
        for (int rep = 0; rep < kStreamRepeats; ++rep) {
            for (std::size_t at = 0; at < part.size();) {
                auto window = r.ReceiveWindow();
                const std::size_t n = std::min<std::size_t>({1024, window.size(), part.size() - at});
                std::memcpy(window.data(), part.data() + at, n);
                at += n;
                r.Received(static_cast<int>(n), [&](PModule::FrameBody&& b) {
                    benchmark::DoNotOptimize(b.rest->data());
                    ++bodies;
                });
            }
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kStreamRepeats *
                            static_cast<std::int64_t>(part.size()));
    state.counters["bodies"] = static_cast<double>(bodies) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Reassembler)->Unit(benchmark::kMillisecond);

void BM_StreamMemcpy(benchmark::State& state) {
    const Bytes& part = StreamPart();
    Bytes out(part.size());
    for (auto _ : state) {
        for (int rep = 0; rep < kStreamRepeats; ++rep) {
            std::memcpy(out.data(), part.data(), part.size());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kStreamRepeats *
                            static_cast<std::int64_t>(part.size()));
}
BENCHMARK(BM_StreamMemcpy)->Unit(benchmark::kMillisecond);

// ---- frames from the game server ----

constexpr int kFrames = 200000;
constexpr std::size_t kPayload = 256;
constexpr std::uint16_t kBurst = 1;

// The server answers a request frame with kFrames frames of kPayload bytes, as fast as it can.
void Burst(std::uint16_t id, const Bytes&, servers::FramedGameServer::Replies& out) {
    if (id != kBurst) return;
    const Bytes payload(kPayload, 0x42);
    for (int i = 0; i < kFrames; ++i) out.Send(static_cast<std::uint16_t>(i), payload);
}

std::size_t BurstBytes() {
    return static_cast<std::size_t>(kFrames) * PModule::SocketFrame::FrameSize(kPayload, true);
}

Bytes Request() {
    return *PModule::SocketFrame::Build(kBurst, {}, true);
}

struct Pki {
    servers::CertAndKey ca = servers::LoopbackCerts::MakeCa("Bench CA");
    servers::CertAndKey leaf =
        servers::LoopbackCerts::MakeLeaf(ca, "localhost", {"localhost"}, {"127.0.0.1"});
    std::string caFile;
    Pki() {
        caFile = (std::filesystem::temp_directory_path() / ("pmodule-bench-ca-" + std::to_string(::getpid())))
                     .string();
        std::ofstream(caFile) << ca.certPem;
    }
    ~Pki() { std::filesystem::remove(caFile); }
};
Pki& Certs() {
    static Pki pki;
    return pki;
}

// The framework on a manual clock with the socket controller, connected to a server.
struct Framework {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<PModule::PSocketCtr> ctr;
    std::int64_t received = 0;

    Framework(int port, bool tls) {
        engine::RegisterEngineTypes();
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{clock, nullptr});
        engine->SetSettings(base::MakeDict({{"tlsCAFile", Certs().caFile}}));
        PModule::PSltCtr::RunOnStart();
        PModule::PSltCtr::Slt<PModule::PMTDispatcher>();
        ctr = PModule::PSltCtr::Slt<PModule::PSocketCtr>();
        int answer = 2;
        auto onConnect = [&answer](int v) { answer = v; };
        auto onBody = [this](int flag, base::BytesPtr payload, std::uint16_t) {
            if (flag == 1 && payload) ++received;
        };
        if (tls)
            ctr->ConnectTcpSsl("127.0.0.1", port, "localhost", onConnect, onBody);
        else
            ctr->ConnectTcp("127.0.0.1", port, onConnect, onBody);
        while (answer == 2) Step();
        if (answer != 1) throw std::runtime_error("bench: cannot connect");
    }
    ~Framework() {
        ctr->Dispose();
        while (PModule::PMTDispatcher::Pending() > 0) Step();
        PModule::PSltCtr::RunOnStart();
    }
    void Step() {
        clock->Advance(1.0 / 60);
        engine->RunFrame(1.0 / 60);
    }
    void Receive(int port) {
        received = 0;
        ctr->SendTcp("127.0.0.1", port, kBurst, std::make_shared<Bytes>());
        while (received < kFrames) Step();
    }
};

void RunThroughScripts(benchmark::State& state, bool tls) {
    servers::FramedGameServer::Options options;
    if (tls) {
        options.certPem = Certs().leaf.certPem;
        options.keyPem = Certs().leaf.keyPem;
    }
    servers::FramedGameServer server(options, Burst);
    Framework fw(server.Port(), tls);
    for (auto _ : state) fw.Receive(server.Port());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kFrames);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BurstBytes()));
}

void BM_TcpFramesToScripts(benchmark::State& state) {
    RunThroughScripts(state, false);
}
BENCHMARK(BM_TcpFramesToScripts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TlsFramesToScripts(benchmark::State& state) {
    RunThroughScripts(state, true);
}
BENCHMARK(BM_TlsFramesToScripts)->Unit(benchmark::kMillisecond)->UseRealTime();

int ConnectRaw(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        throw std::runtime_error("bench: connect");
    return fd;
}

// The floor: the same burst read with plain recv calls into a buffer of `state.range(0)` bytes
// (1024 is the client's receive window).
void BM_RawRecv(benchmark::State& state) {
    servers::FramedGameServer server({}, Burst);
    const int fd = ConnectRaw(server.Port());
    const Bytes request = Request();
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
            throw std::runtime_error("bench: send");
        std::size_t got = 0;
        while (got < BurstBytes()) {
            const ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
            if (n <= 0) throw std::runtime_error("bench: recv");
            got += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kFrames);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BurstBytes()));
}
BENCHMARK(BM_RawRecv)->Arg(1024)->Arg(64 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same reads doing the same work as the client: each frame cut into an array of its own
// payload, handed in batches of 256 to a second thread that gives each to a callback. The floor
// above counts none of that.
void BM_RawRecvFramesToThread(benchmark::State& state) {
    servers::FramedGameServer server({}, Burst);
    const int fd = ConnectRaw(server.Port());
    const Bytes request = Request();
    std::mutex mu;
    std::condition_variable cv;
    std::deque<std::vector<base::BytesPtr>> queue;
    bool stop = false;
    std::atomic<std::int64_t> delivered{0};
    std::function<void(const base::BytesPtr&)> callback = [&](const base::BytesPtr& payload) {
        if (payload) delivered.fetch_add(1, std::memory_order_relaxed);
    };
    std::thread consumer([&] {
        std::deque<std::vector<base::BytesPtr>> taken;
        for (;;) {
            {
                std::unique_lock lock(mu);
                cv.wait(lock, [&] { return stop || !queue.empty(); });
                if (queue.empty()) return;
                taken.swap(queue);
            }
            for (auto& batch : taken)
                for (auto& payload : batch) callback(payload);
            taken.clear();
        }
    });
    std::vector<std::uint8_t> buf(1024);
    for (auto _ : state) {
        delivered = 0;
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
            throw std::runtime_error("bench: send");
        std::vector<base::BytesPtr> batch;
        base::BytesPtr body;
        std::uint8_t length[4];
        std::size_t lengthGot = 0, headLeft = 0, bodyGot = 0, bodyLength = 0, got = 0;
        while (got < BurstBytes()) {
            const ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
            if (n <= 0) throw std::runtime_error("bench: recv");
            got += static_cast<std::size_t>(n);
            const auto end = static_cast<std::size_t>(n);
            for (std::size_t at = 0; at < end;) {
                if (!body) {
                    length[lengthGot++] = buf[at++];
                    if (lengthGot < 4) continue;
                    lengthGot = 0;
                    headLeft = 3;  // the id and the flags byte
                    bodyLength = PModule::SocketFrame::ReadLength(length) - headLeft;
                    body = std::make_shared<Bytes>(bodyLength);
                    bodyGot = 0;
                }
                const std::size_t skip = std::min(headLeft, end - at);
                headLeft -= skip;
                at += skip;
                const std::size_t take = std::min(bodyLength - bodyGot, end - at);
                std::memcpy(body->data() + bodyGot, buf.data() + at, take);
                bodyGot += take;
                at += take;
                if (headLeft > 0 || bodyGot < bodyLength) continue;
                batch.push_back(std::move(body));
                body = nullptr;
                if (batch.size() == 256) {
                    std::lock_guard lock(mu);
                    queue.push_back(std::move(batch));
                    batch = {};
                    cv.notify_one();
                }
            }
        }
        {
            std::lock_guard lock(mu);
            queue.push_back(std::move(batch));
            cv.notify_one();
        }
        while (delivered.load() < kFrames) std::this_thread::yield();
    }
    {
        std::lock_guard lock(mu);
        stop = true;
        cv.notify_one();
    }
    consumer.join();
    ::close(fd);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kFrames);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BurstBytes()));
}
BENCHMARK(BM_RawRecvFramesToThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawSslRead(benchmark::State& state) {
    servers::FramedGameServer::Options options;
    options.certPem = Certs().leaf.certPem;
    options.keyPem = Certs().leaf.keyPem;
    servers::FramedGameServer server(options, Burst);
    const int fd = ConnectRaw(server.Port());
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    SSL_CTX_load_verify_locations(ctx, Certs().caFile.c_str(), nullptr);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    SSL_set1_host(ssl, "localhost");
    if (SSL_connect(ssl) != 1) throw std::runtime_error("bench: TLS connect");
    const Bytes request = Request();
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        if (SSL_write(ssl, request.data(), static_cast<int>(request.size())) <= 0)
            throw std::runtime_error("bench: SSL_write");
        std::size_t got = 0;
        while (got < BurstBytes()) {
            const int n = SSL_read(ssl, buf.data(), static_cast<int>(buf.size()));
            if (n <= 0) throw std::runtime_error("bench: SSL_read");
            got += static_cast<std::size_t>(n);
        }
    }
    SSL_shutdown(ssl);
    SSL_free(ssl);
    SSL_CTX_free(ctx);
    ::close(fd);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kFrames);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BurstBytes()));
}
BENCHMARK(BM_RawSslRead)->Arg(1024)->Arg(16 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
