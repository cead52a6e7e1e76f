/*
 * Echoes frames over KCP, with one session per peer endpoint. OnDatagram() feeds a datagram to the
 * peer's session and queues an echo of each whole frame that comes out; OnIdle() then flushes the
 * sessions that heard something, drops idle or dead ones and returns how long to wait until the
 * next call.
 */
#include "servers/KcpServer.h"

#include <algorithm>
#include <vector>

#include "net/socket/SocketFrame.h"

namespace servers {

namespace {

PModule::KcpCore::Settings CoreSettings(std::uint32_t conv) {
    PModule::KcpCore::Settings s;
    s.conv = conv;
    return s;
}

}  // namespace

KcpServer::KcpServer() : KcpServer(Options{}) {}

KcpServer::KcpServer(Options options) : options_(options) {
    Start();
}

KcpServer::~KcpServer() {
    Stop();
}

std::size_t KcpServer::Sessions() const {
    return sessionCount_;
}

std::uint64_t KcpServer::MessagesAnswered() const {
    return answered_;
}

void KcpServer::OnDatagram(std::span<const std::uint8_t> datagram, const PModule::SocketAddress& from,
                           std::uint32_t now) {
    std::string key = from.Endpoint();
    auto it = sessions_.find(key);
    bool fresh = it == sessions_.end();
    if (fresh) {
        Session s;
        s.peer = from;
        // Copied because the session's output callback outlives the reference passed in.
        PModule::SocketAddress peer = from;
        s.core = std::make_unique<PModule::KcpCore>(
            CoreSettings(options_.conv), [this, peer](std::span<const std::uint8_t> d) { SendTo(d, peer); });
        it = sessions_.emplace(key, std::move(s)).first;
    }
    Session& s = it->second;
    if (s.core->Input(datagram, now) != PModule::KcpCore::InputResult::Ok) {
        // A sender whose first datagram is refused leaves no session behind; a known peer keeps
        // its session, but its idle time is not reset.
        if (fresh) sessions_.erase(it);
        return;
    }
    s.lastHeard = now;
    s.heard = true;
    std::vector<std::uint8_t> message;
    PModule::KcpCore::ReceiveResult r;
    while ((r = s.core->Receive(message)) == PModule::KcpCore::ReceiveResult::Message) {
        if (!IsWholeFrame(message)) continue;
        // The echo is sent without the received length prefix.
        s.core->Send(std::span<const std::uint8_t>(message).subspan(PModule::SocketFrame::kLengthSize));
        ++answered_;
    }
    // The reference s is invalid after this.
    if (r == PModule::KcpCore::ReceiveResult::Broken) sessions_.erase(it);
    sessionCount_ = sessions_.size();
}

int KcpServer::OnIdle(std::uint32_t now) {
    std::int32_t wait = 1000;
    for (auto it = sessions_.begin(); it != sessions_.end();) {
        Session& s = it->second;
        // The signed difference survives a wrap of the clock: heard at 0xFFFFFFF0 and checked at
        // 0x10 gives 32 ms.
        if (static_cast<std::int32_t>(now - s.lastHeard) >= static_cast<std::int32_t>(options_.idleMs) ||
            s.core->Dead()) {
            it = sessions_.erase(it);
            continue;
        }
        // What was heard is answered at once (acknowledgements, window tells, echoes).
        if (s.heard)
            s.core->Flush(now);
        else
            s.core->Update(now);
        s.heard = false;
        wait = std::min(wait, static_cast<std::int32_t>(s.core->Check(now) - now));
        ++it;
    }
    sessionCount_ = sessions_.size();
    // The wait lies between 1 and 1000 ms: sessions due in 40 and 15 give 15, an overdue one gives
    // 1, and no sessions give 1000.
    return std::max(wait, 1);
}

}  // namespace servers
