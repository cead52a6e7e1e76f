/*
 * Gives tests control over when pings and name look-ups finish, and offers a real listening
 * socket. Pings compare the engine's clock with a due time, so they finish only as that clock
 * moves. Look-ups complete inside Resolve, or in Release when the name is held.
 */
#include "support/FakeNet.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "Loopback.h"

namespace test {

namespace {

class ScriptedPing final : public engine::Ping {
public:
    ScriptedPing(const std::string& address, const engine::Clock& clock, double due, int timeMs)
        : Ping(address), clock_(clock), due_(due), time_(timeMs) {}
    // Due is an absolute time: a ping started at 5.0 with a delay of 0.5 is done from 5.5 on.
    bool IsDone() override { return due_ >= 0 && clock_.Now() >= due_; }
    int Time() const override { return time_; }

private:
    // Held by reference, so the clock must outlive every ping that is still polled.
    const engine::Clock& clock_;
    double due_;  // negative: never
    int time_;
};

bool IsNumeric(const std::string& host) {
    // in6_addr is large enough for either family; only the return codes matter.
    in6_addr buf{};
    return inet_pton(AF_INET, host.c_str(), &buf) == 1 || inet_pton(AF_INET6, host.c_str(), &buf) == 1;
}

}  // namespace

std::shared_ptr<engine::Ping> FakePinger::Start(const std::string& address) {
    started_.push_back(address);
    auto it = scripts_.find(address);
    // The script is read once, at the start, so changing it later does not affect a running ping.
    std::shared_ptr<engine::Ping> p =
        it == scripts_.end() ? std::make_shared<ScriptedPing>(address, clock_, -1.0, -1)
                             : std::make_shared<ScriptedPing>(
                                   address, clock_, clock_.Now() + it->second.seconds, it->second.timeMs);
    pings_.push_back(p);
    return p;
}

long FakePinger::Held() const {
    long n = 0;
    // Weak pointers let a ping die with its last owner, which is what this count observes.
    for (const auto& w : pings_) n += !w.expired();
    return n;
}

std::vector<std::string> FakeResolver::Answer(const std::string& host) const {
    // The table comes first, so a numeric address can be scripted too.
    if (auto it = table_.find(host); it != table_.end()) return it->second;
    if (IsNumeric(host)) return {host};
    return {};
}

std::shared_ptr<engine::Resolution> FakeResolver::Resolve(const std::string& host) {
    auto r = std::make_shared<engine::Resolution>();
    if (auto it = held_.find(host); it != held_.end())
        it->second.push_back(r);
    else
        r->Complete(Answer(host));
    return r;
}

void FakeResolver::Release(const std::string& host) {
    auto it = held_.find(host);
    if (it == held_.end()) return;
    // The list is taken out and the name unheld before completing, so a new look-up started
    // meanwhile is answered at once. Answers are looked up now, so a Script call made during the
    // hold counts.
    auto pending = std::move(it->second);
    held_.erase(it);
    for (auto& r : pending) r->Complete(Answer(host));
}

LoopbackListener::LoopbackListener() {
    fd_ = servers::ListenOnLoopback(16, port_);
}

LoopbackListener::~LoopbackListener() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace test
