#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/NameResolver.h"
#include "engine/device/Pinger.h"
#include "engine/object/Clock.h"

namespace test {

// Echoes on the engine's (manual) clock: an address answers after a scripted delay with a
// scripted time, or never.
class FakePinger final : public engine::Pinger {
public:
    explicit FakePinger(const engine::Clock& clock) : clock_(clock) {}

    // Pings to `address` are done `seconds` after they start, with `timeMs` (negative: failed).
    void Script(const std::string& address, double seconds, int timeMs) {
        scripts_[address] = {seconds, timeMs};
    }
    std::shared_ptr<engine::Ping> Start(const std::string& address) override;

    // Addresses pinged so far, in order.
    const std::vector<std::string>& Started() const { return started_; }
    // Pings not yet released by their owners.
    long Held() const;

private:
    struct Answer {
        double seconds;
        int timeMs;
    };
    const engine::Clock& clock_;
    std::map<std::string, Answer> scripts_;
    std::vector<std::string> started_;
    std::vector<std::weak_ptr<engine::Ping>> pings_;
};

// Name look-ups from a table: a scripted name gives its addresses, a numeric address itself,
// anything else nothing. Held names stay pending until released.
class FakeResolver final : public engine::NameResolver {
public:
    void Script(const std::string& host, std::vector<std::string> addresses) {
        table_[host] = std::move(addresses);
    }
    void Hold(const std::string& host) { held_[host]; }
    void Release(const std::string& host);
    std::shared_ptr<engine::Resolution> Resolve(const std::string& host) override;

private:
    std::vector<std::string> Answer(const std::string& host) const;

    std::map<std::string, std::vector<std::string>> table_;
    std::map<std::string, std::vector<std::shared_ptr<engine::Resolution>>> held_;
};

// A TCP socket listening on 127.0.0.1 at an ephemeral port; the kernel completes connections
// to it without anyone accepting them. (A port nothing listens on: test::ClosedPort.)
class LoopbackListener {
public:
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace test
