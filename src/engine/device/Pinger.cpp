#include "engine/device/Pinger.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "engine/device/PingBind.h"
#include "engine/object/Engine.h"

namespace engine {

namespace {

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

class FailedPing final : public Ping {
public:
    using Ping::Ping;
    bool IsDone() override { return true; }
    int Time() const override { return -1; }
};

std::int64_t Ns(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::uint16_t Checksum(const std::uint8_t* p, std::size_t n) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < n; i += 2) sum += static_cast<std::uint32_t>(p[i] << 8 | p[i + 1]);
    if (n & 1) sum += static_cast<std::uint32_t>(p[n - 1] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

std::uint16_t Read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

// ---- ICMP ----

constexpr std::uint8_t kEchoRequest = 8;
constexpr std::uint8_t kEchoReply = 0;
constexpr std::size_t kEchoSize = 8 + 16;

class IcmpPing final : public Ping {
public:
    IcmpPing(const std::string& address, int fd, bool raw, in_addr target, std::uint16_t id,
             std::uint16_t seq, std::int64_t sentNs)
        : Ping(address), fd_(fd), raw_(raw), target_(target), id_(id), seq_(seq), sentNs_(sentNs) {}

    bool IsDone() override {
        while (!done_) {
            std::uint8_t buf[1500];
            alignas(cmsghdr) char control[256];
            sockaddr_in from{};
            iovec iov{buf, sizeof buf};
            msghdr msg{};
            msg.msg_name = &from;
            msg.msg_namelen = sizeof from;
            msg.msg_iov = &iov;
            msg.msg_iovlen = 1;
            msg.msg_control = control;
            msg.msg_controllen = sizeof control;
            const ssize_t n = ::recvmsg(fd_.Get(), &msg, MSG_DONTWAIT);
            if (n < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) return false;
                Finish(-1);
                break;
            }
            if (Matches(buf, static_cast<std::size_t>(n), from)) Finish(RoundTrip(msg));
        }
        return true;
    }
    int Time() const override { return time_; }

private:
    bool Matches(const std::uint8_t* p, std::size_t n, const sockaddr_in& from) const {
        if (from.sin_addr.s_addr != target_.s_addr) return false;
        if (raw_) {
            // A raw socket sees every ICMP packet of the host, behind its IP header.
            if (n < 20) return false;
            const std::size_t ihl = static_cast<std::size_t>(p[0] & 0x0F) * 4;
            if (ihl < 20 || n < ihl + 8) return false;
            p += ihl;
            n -= ihl;
        }
        if (n < 8 || p[0] != kEchoReply) return false;
        // A datagram socket's identifier is the kernel's, and its replies are its own.
        return (!raw_ || Read16(p + 4) == id_) && Read16(p + 6) == seq_;
    }

    int RoundTrip(msghdr& msg) const {
        timespec got{};
        bool stamped = false;
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
                std::memcpy(&got, CMSG_DATA(c), sizeof got);
                stamped = true;
            }
        if (!stamped) ::clock_gettime(CLOCK_REALTIME, &got);
        const std::int64_t ms = (Ns(got) - sentNs_) / 1'000'000;
        return ms < 0 ? 0 : static_cast<int>(ms);
    }

    void Finish(int time) {
        done_ = true;
        time_ = time;
        fd_.Close();
    }

    Fd fd_;
    bool raw_;
    in_addr target_;
    std::uint16_t id_, seq_;
    std::int64_t sentNs_;
    bool done_ = false;
    int time_ = -1;
};

int OpenIcmp(bool raw) {
    return ::socket(AF_INET, (raw ? SOCK_RAW : SOCK_DGRAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
}

class IcmpPinger final : public Pinger {
public:
    explicit IcmpPinger(bool raw) : raw_(raw) {}

    std::shared_ptr<Ping> Start(const std::string& address) override {
        in_addr target{};
        if (::inet_pton(AF_INET, address.c_str(), &target) != 1) return std::make_shared<FailedPing>(address);
        const int fd = OpenIcmp(raw_);
        if (fd < 0) return std::make_shared<FailedPing>(address);
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
        const auto id = static_cast<std::uint16_t>(::getpid() ^ nextId_.fetch_add(1));
        std::uint8_t packet[kEchoSize] = {kEchoRequest, 0, 0, 0};
        packet[4] = static_cast<std::uint8_t>(id >> 8);
        packet[5] = static_cast<std::uint8_t>(id);
        packet[6] = kSeq >> 8;
        packet[7] = kSeq & 0xFF;
        std::memcpy(packet + 8, "pmodule echo....", 16);
        const std::uint16_t sum = Checksum(packet, sizeof packet);
        packet[2] = static_cast<std::uint8_t>(sum >> 8);
        packet[3] = static_cast<std::uint8_t>(sum);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr = target;
        timespec sent{};
        ::clock_gettime(CLOCK_REALTIME, &sent);
        auto p = std::make_shared<IcmpPing>(address, fd, raw_, target, id, kSeq, Ns(sent));
        if (::sendto(fd, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0)
            return std::make_shared<FailedPing>(address);  // `p` closes the socket
        return p;
    }

private:
    static constexpr std::uint16_t kSeq = 1;
    bool raw_;
    std::atomic<std::uint16_t> nextId_{1};
};

// ---- TCP ----

class TcpPing final : public Ping {
public:
    TcpPing(const std::string& address, int fd, bool connected)
        : Ping(address), fd_(fd), connected_(connected), start_(std::chrono::steady_clock::now()) {}

    bool IsDone() override {
        if (done_) return true;
        int err = 0;
        if (!connected_) {
            pollfd p{fd_.Get(), POLLOUT, 0};
            const int r = ::poll(&p, 1, 0);
            if (r == 0 || (r < 0 && errno == EINTR)) return false;
            socklen_t len = sizeof err;
            if (r < 0 || ::getsockopt(fd_.Get(), SOL_SOCKET, SO_ERROR, &err, &len) < 0) err = errno;
        }
        if (err == 0)
            Finish(HandshakeMs());
        else if (err == ECONNREFUSED)
            Finish(ElapsedMs());
        else
            Finish(-1);
        return true;
    }
    int Time() const override { return time_; }

private:
    int ElapsedMs() const {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
                .count());
    }
    // The kernel measured the handshake itself; the poll only saw it later.
    int HandshakeMs() const {
        tcp_info info{};
        socklen_t len = sizeof info;
        if (::getsockopt(fd_.Get(), IPPROTO_TCP, TCP_INFO, &info, &len) == 0 && info.tcpi_rtt > 0)
            return static_cast<int>(info.tcpi_rtt / 1000);
        return ElapsedMs();
    }
    void Finish(int time) {
        done_ = true;
        time_ = time;
        fd_.Close();
    }

    Fd fd_;
    bool connected_;
    std::chrono::steady_clock::time_point start_;
    bool done_ = false;
    int time_ = -1;
};

class TcpPinger final : public Pinger {
public:
    explicit TcpPinger(int port) : port_(port) {}

    std::shared_ptr<Ping> Start(const std::string& address) override {
        sockaddr_storage to{};
        socklen_t toLen = 0;
        auto* v4 = reinterpret_cast<sockaddr_in*>(&to);
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&to);
        if (::inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
            v4->sin_family = AF_INET;
            v4->sin_port = htons(static_cast<std::uint16_t>(port_));
            toLen = sizeof *v4;
        } else if (::inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
            v6->sin6_family = AF_INET6;
            v6->sin6_port = htons(static_cast<std::uint16_t>(port_));
            toLen = sizeof *v6;
        } else {
            return std::make_shared<FailedPing>(address);
        }
        const int fd = ::socket(to.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return std::make_shared<FailedPing>(address);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&to), toLen) == 0)
            return std::make_shared<TcpPing>(address, fd, true);
        if (errno == EINPROGRESS || errno == ECONNREFUSED)
            return std::make_shared<TcpPing>(address, fd, false);
        ::close(fd);
        return std::make_shared<FailedPing>(address);
    }

private:
    int port_;
};

class SystemPinger final : public Pinger {
public:
    SystemPinger(std::shared_ptr<Pinger> icmp, std::shared_ptr<Pinger> tcp)
        : icmp_(std::move(icmp)), tcp_(std::move(tcp)) {}

    std::shared_ptr<Ping> Start(const std::string& address) override {
        in_addr v4{};
        if (icmp_ && ::inet_pton(AF_INET, address.c_str(), &v4) == 1) return icmp_->Start(address);
        return tcp_->Start(address);
    }

private:
    std::shared_ptr<Pinger> icmp_, tcp_;
};

}  // namespace

std::shared_ptr<Pinger> MakeIcmpPinger() {
    for (bool raw : {true, false}) {
        const int fd = OpenIcmp(raw);
        if (fd >= 0) {
            ::close(fd);
            return std::make_shared<IcmpPinger>(raw);
        }
    }
    return nullptr;
}

std::shared_ptr<Pinger> MakeTcpPinger(int port) {
    return std::make_shared<TcpPinger>(port);
}

std::shared_ptr<Pinger> MakeSystemPinger(int tcpPort) {
    return std::make_shared<SystemPinger>(MakeIcmpPinger(), MakeTcpPinger(tcpPort));
}

void RegisterPingTypes() {
    base::ClassBuilder<PingBox>("engine.Ping", base::TypeKind::Plain, "engine")
        .Base<base::Object>()
        .NoFactory()
        .Static("New", [](std::string address) { return Engine::Current().GetPinger().Start(address); })
        .Params({"address"})
        .Property("Address", [](PingBox& b) { return b.ping ? b.ping->Address() : std::string(); })
        .Property("IsDone", [](PingBox& b) { return !b.ping || b.ping->IsDone(); })
        .Property("Time", [](PingBox& b) { return b.ping ? b.ping->Time() : -1; });
}

}  // namespace engine
