// Demo step: one message over UDP and one over a KCP connection, through the socket controller,
// with the game server's UDP and KCP sides running on 127.0.0.1.

#include <memory>
#include <string>

#include "Demo.h"
#include "core/PCoroutineCtr.h"
#include "core/PMTDispatcher.h"
#include "core/PSltCtr.h"
#include "net/socket/DatagramSettings.h"
#include "net/socket/PSocketCtr.h"
#include "servers/KcpServer.h"
#include "servers/UdpServer.h"

namespace player::demo {

namespace {

using PModule::PSltCtr;

// Shared by the coroutine and the socket callbacks through a shared_ptr captured by value, so a
// late callback still has somewhere to write. An id of -1 means no answer yet; message ids arrive
// as uint16_t, so a real one is never negative.
struct Exchange {
    std::string text;
    int id = -1;
    std::vector<int> states;
};

base::BytesPtr Text(const std::string& s) {
    return std::make_shared<base::Bytes>(s.begin(), s.end());
}

// A null payload prints as an empty pair of quotes instead of being dereferenced.
std::string Quote(const base::BytesPtr& b) {
    return "\"" + (b ? std::string(b->begin(), b->end()) : std::string()) + "\"";
}

}  // namespace

engine::Routine DemoKcp(Context& ctx) {
    auto udpServer = std::make_shared<servers::UdpServer>();
    auto kcpServer = std::make_shared<servers::KcpServer>(
        servers::KcpServer::Options{PModule::DatagramSettings::Current().kcpConv});
    ctx.Keep(udpServer);
    ctx.Keep(kcpServer);
    PSltCtr::Slt<PModule::PMTDispatcher>();
    PSltCtr::Slt<PModule::PCoroutineCtr>();
    std::shared_ptr<PModule::PSocketCtr> sockets = PSltCtr::Slt<PModule::PSocketCtr>();
    // One deadline covers the UDP wait and both KCP waits. It starts here, so time spent waiting
    // for UDP is no longer there for KCP.
    const auto overdue = ctx.Deadline(5.0);

    // UDP: a frame out, its body back, decoded by the controller.
    auto udp = std::make_shared<Exchange>();
    sockets->SendUdp("127.0.0.1", udpServer->Port(), 7, Text("hello over UDP"),
                     [udp](int, base::BytesPtr payload, std::uint16_t id) {
                         udp->text = Quote(payload);
                         udp->id = id;
                     });
    co_await engine::WaitUntil([&] { return udp->id >= 0 || overdue(); });
    if (udp->id < 0)
        ctx.Fail("no UDP answer within 5 s");
    else
        ctx.Say("UDP: " + udp->text + " came back from 127.0.0.1:" + std::to_string(udpServer->Port()) +
                " as message " + std::to_string(udp->id));
    // The client says "SocketClientUDP Dispose" on the framework's console.
    sockets->DisposeUdp();

    // KCP: connect, one message each way, dispose.
    auto kcp = std::make_shared<Exchange>();
    const double started = ctx.IoNow();
    sockets->ConnectKcp(
        "127.0.0.1", kcpServer->Port(), [kcp](int state) { kcp->states.push_back(state); },
        [kcp](int, base::BytesPtr payload, std::uint16_t id) {
            kcp->text = Quote(payload);
            kcp->id = id;
        });
    // Any reported state ends this wait, an error as much as a success, so the connection itself
    // has to be asked for next.
    co_await engine::WaitUntil([&] { return !kcp->states.empty() || overdue(); });
    if (!sockets->IsConnectedKcp()) {
        ctx.Fail("the KCP connection was not established");
        // This early exit needs its own dispose, since the co_return skips the one at the end.
        sockets->DisposeKcp();
        co_return;
    }
    ctx.Say("KCP: connected to 127.0.0.1:" + std::to_string(kcpServer->Port()) + " (conversation " +
            std::to_string(PModule::DatagramSettings::Current().kcpConv) + ") in " +
            std::to_string(static_cast<int>((ctx.IoNow() - started) * 1000)) + " ms");
    sockets->SendKcp(8, Text("hello over KCP"), PModule::KcpChannel::Reliable);
    co_await engine::WaitUntil([&] { return kcp->id >= 0 || overdue(); });
    if (kcp->id < 0)
        ctx.Fail("no KCP answer within 5 s");
    else
        ctx.Say("KCP: " + kcp->text + " came back as message " + std::to_string(kcp->id));
    // Disposed before the states are read, so that a state reported during the call is still
    // listed. States 1 and 0 give "1 (established), then 0 (ended)".
    sockets->DisposeKcp();
    std::string states;
    // The separator depends on the text built so far: it is left out before the first state and
    // put before each later one.
    for (int s : kcp->states)
        states += std::string(states.empty() ? "" : ", then ") + std::to_string(s) +
                  (s == 1   ? " (established)"
                   : s == 0 ? " (ended)"
                            : " (error)");
    ctx.Say("KCP: disposed; the state callback heard " + states);
}

}  // namespace player::demo
