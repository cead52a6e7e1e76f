#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "net/socket/KcpCore.h"
#include "net/socket/KcpPair.h"

namespace {

using PModule::KcpCore;
constexpr std::size_t kMessage = 1024;

KcpCore::Settings Config() {
    KcpCore::Settings s;
    s.conv = 7;
    return s;
}

// Two cores wired back to back: every datagram reaches the other side at once, nothing lost.
// Each round the sender tops its queue up, flushes, the receiver reads and acknowledges.
void BM_KcpLossless(benchmark::State& state) {
    std::uint32_t now = 0;
    KcpCore* receiver = nullptr;
    KcpCore* sender = nullptr;
    KcpCore a(Config(), [&](std::span<const std::uint8_t> d) { receiver->Input(d, now); });
    KcpCore b(Config(), [&](std::span<const std::uint8_t> d) { sender->Input(d, now); });
    sender = &a;
    receiver = &b;
    const std::vector<std::uint8_t> message(kMessage, 0x5A);
    std::vector<std::uint8_t> got;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        while (a.Waiting() < 64) a.Send(message);
        a.Flush(now);
        while (b.Receive(got) == KcpCore::ReceiveResult::Message)
            bytes += static_cast<std::int64_t>(got.size());
        b.Flush(now);
        ++now;
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_KcpLossless)->MeasureProcessCPUTime();

// The same bytes through a TCP connection on 127.0.0.1: 1 KiB writes, reads of what is there.
void BM_TcpLoopback(benchmark::State& state) {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        state.SkipWithError("no loopback listener");
        return;
    }
    int writer = socket(AF_INET, SOCK_STREAM, 0);
    if (connect(writer, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        state.SkipWithError("no loopback connection");
        return;
    }
    int reader = accept(listener, nullptr, nullptr);
    int one = 1;
    setsockopt(writer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const std::vector<std::uint8_t> message(kMessage, 0x5A);
    std::vector<std::uint8_t> buffer(64 * 1024);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        // As many messages per round as the KCP round carries at most.
        for (int i = 0; i < 32; ++i)
            if (send(writer, message.data(), message.size(), MSG_NOSIGNAL) < 0)
                state.SkipWithError("send failed");
        std::int64_t want = 32 * static_cast<std::int64_t>(kMessage);
        while (want > 0) {
            ssize_t n = recv(reader, buffer.data(), buffer.size(), 0);
            if (n <= 0) {
                state.SkipWithError("receive failed");
                break;
            }
            want -= n;
            bytes += n;
        }
    }
    state.SetBytesProcessed(bytes);
    close(reader);
    close(writer);
    close(listener);
}
BENCHMARK(BM_TcpLoopback)->MeasureProcessCPUTime();

// N messages of 1 KiB over a link that loses, duplicates and reorders, fed as the window takes
// them. Reported: simulated milliseconds per delivered message, goodput in payload bytes per
// simulated second; the time column is CPU per run, so divide by N for CPU per message.
void RunLossy(benchmark::State& state, double loss, std::int64_t n) {
    double simMs = 0;
    for (auto _ : state) {
        test::KcpPair p(
            {.loss = loss, .duplicate = 0.01, .reorder = 0.05, .delay = 20, .jitter = 5, .seed = 11},
            Config());
        std::int64_t delivered = 0, queued = 0;
        p.onMessage = [&](int, const std::vector<std::uint8_t>&) { ++delivered; };
        const std::vector<std::uint8_t> message(kMessage, 0x33);
        bool done = p.RunUntil(
            [&] {
                while (queued < n && p.End(0).Waiting() < 128) {
                    p.End(0).Send(message);
                    ++queued;
                }
                return delivered >= n;
            },
            std::uint64_t(n) * 10000);
        if (!done || delivered != n) state.SkipWithError("not every message arrived");
        simMs = static_cast<double>(p.Elapsed());
    }
    state.counters["sim_ms_per_msg"] = simMs / static_cast<double>(n);
    state.counters["goodput_KiB_per_sim_s"] = static_cast<double>(n) * kMessage / 1024.0 / (simMs / 1000.0);
    state.counters["cpu_per_msg"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_KcpTenPercentLoss(benchmark::State& state) {
    RunLossy(state, 0.10, state.range(0));
}
BENCHMARK(BM_KcpTenPercentLoss)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_KcpGoodput(benchmark::State& state) {
    RunLossy(state, static_cast<double>(state.range(0)) / 100.0, 10000);
}
BENCHMARK(BM_KcpGoodput)->Arg(0)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
