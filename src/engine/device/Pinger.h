#pragma once

#include <memory>
#include <string>

namespace engine {

// One echo in flight. Dropping it releases what it holds.
class Ping {
public:
    explicit Ping(std::string address) : address_(std::move(address)) {}
    virtual ~Ping() = default;
    // The address the echo went to.
    const std::string& Address() const { return address_; }
    // Polled by the caller (once per frame); true once the answer came or the ping failed.
    virtual bool IsDone() = 0;
    // The round trip in milliseconds once done; negative when the ping failed.
    virtual int Time() const = 0;

private:
    std::string address_;
};

// Echoes to a numeric address (no name resolution). A ping that cannot even start is done at
// once with a negative time.
class Pinger {
public:
    virtual ~Pinger() = default;
    virtual std::shared_ptr<Ping> Start(const std::string& address) = 0;
};

// ICMP echo: over a raw socket, else over an ICMP datagram socket; null when the machine permits
// neither. IPv4 only.
std::shared_ptr<Pinger> MakeIcmpPinger();
// The time a TCP connection to `port` takes to be accepted or refused: either way the host
// answered. No answer (unreachable, or nothing before the caller gives up) is a failure.
std::shared_ptr<Pinger> MakeTcpPinger(int port);
// ICMP where permitted, TCP to `tcpPort` for the rest (IPv6 addresses included).
std::shared_ptr<Pinger> MakeSystemPinger(int tcpPort = 80);

}  // namespace engine
