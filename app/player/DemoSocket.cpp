#include <chrono>
#include <memory>
#include <string>

#include "Demo.h"
#include "core/PMTDispatcher.h"
#include "core/PSltCtr.h"
#include "net/socket/PSocketCtr.h"
#include "servers/FramedGameServer.h"

namespace player::demo {

namespace {

// How long the step waits for the local server before it gives up.
constexpr auto kPatience = std::chrono::seconds(10);

struct Exchange {
    int connected = 2;  // not answered yet
    bool replied = false;
    std::uint16_t id = 0;
    std::string payload;
};

}  // namespace

// Starts the embedded game server and sends it one frame through the socket controller, as the
// scripts would; the server answers with a compressed frame of the same id.
engine::Routine DemoSocket(Context& ctx) {
    servers::FramedGameServer::Options options;
    options.gzipReplies = true;
    auto server = std::make_shared<servers::FramedGameServer>(
        options, [](std::uint16_t id, const base::Bytes& payload, servers::FramedGameServer::Replies& out) {
            const std::string text = "welcome, " + std::string(payload.begin(), payload.end());
            out.Send(id, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        });
    ctx.Keep(server);
    const std::string ip = "127.0.0.1";
    const int port = server->Port();
    ctx.Shared().Set("gameServerPort", port);
    ctx.Say("game server on " + ip + ":" + std::to_string(port));

    PModule::PSltCtr::Slt<PModule::PMTDispatcher>();
    auto ctr = PModule::PSltCtr::Slt<PModule::PSocketCtr>();
    auto state = std::make_shared<Exchange>();
    ctr->ConnectTcp(
        ip, port, [state](int v) { state->connected = v; },
        [state](int flag, base::BytesPtr payload, std::uint16_t id) {
            if (flag != 1 || !payload) return;
            state->replied = true;
            state->id = id;
            state->payload.assign(payload->begin(), payload->end());
        });
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    auto late = [giveUp] { return std::chrono::steady_clock::now() > giveUp; };
    // The waits are named locals: the compiler mishandles capturing temporaries inside co_await.
    const engine::WaitUntil answered([state, late] { return state->connected != 2 || late(); });
    co_await answered;
    if (state->connected != 1) {
        ctx.Fail("could not connect to the game server");
        ctr->DisposeTcp(ip, port);
        co_return;
    }
    ctx.Say("connected; state " + std::to_string(ctr->GetConnStat(ip, port)));

    const std::string hello = "player one";
    const std::uint16_t id = 1001;
    ctr->SendTcp(ip, port, id, std::make_shared<base::Bytes>(hello.begin(), hello.end()));
    ctx.Say("sent frame id " + std::to_string(id) + ": \"" + hello + "\"");
    const engine::WaitUntil replied([state, late] { return state->replied || late(); });
    co_await replied;
    if (!state->replied) {
        ctx.Fail("the game server did not answer");
    } else {
        ctx.Say("reply id " + std::to_string(state->id) + ": \"" + state->payload + "\" (sent compressed)");
    }
    ctr->DisposeTcp(ip, port);
}

}  // namespace player::demo
