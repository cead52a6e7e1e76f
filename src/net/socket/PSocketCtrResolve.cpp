/*
 * Looks up host names through the system resolver and runs one plain request and answer over a TCP
 * socket. Both lookups and the exchange get an owned address list from Resolve and copy or use
 * what they need before it is freed. They differ on failure: one lookup gives an empty text, the
 * other throws, and the exchange writes a console line. No controller state is read or changed,
 * but the resolver blocks the calling thread.
 */
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/PUtil.h"
#include "engine/device/Console.h"
#include "engine/object/TaskPool.h"
#include "net/socket/PSocketCtr.h"
#include "net/socket/SocketError.h"
#include "net/socket/SocketHandle.h"

namespace PModule {

namespace {

// freeaddrinfo releases the whole chain from its head, so entries reached through ai_next are
// valid only while the owning pointer lives.
struct AddrInfoDeleter {
    void operator()(addrinfo* a) const { freeaddrinfo(a); }
};
using AddrInfoPtr = std::unique_ptr<addrinfo, AddrInfoDeleter>;

// All addresses of a host, in the resolver's order; null with the resolver's code on failure.
AddrInfoPtr Resolve(const std::string& host, int family, int& code) {
    addrinfo hints{};
    hints.ai_family = family;
    // Without a socket type the resolver would list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    code = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (code != 0) return nullptr;
    return AddrInfoPtr(found);
}

// Sixteen bytes make 32 digits, with a colon before each even byte but the first: 39 characters.
// Zeros are not shortened, so ::1 ends in ":0001" after seven groups of "0000".
std::string FullIPv6(const sockaddr_in6& a) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(39);
    for (int i = 0; i < 16; ++i) {
        if (i > 0 && i % 2 == 0) out += ':';
        out += hex[a.sin6_addr.s6_addr[i] >> 4];
        out += hex[a.sin6_addr.s6_addr[i] & 0xF];
    }
    return out;
}

std::string AddressText(const addrinfo* a) {
    SocketAddress s;
    std::memcpy(&s.storage, a->ai_addr, a->ai_addrlen);
    s.length = a->ai_addrlen;
    return s.Text();
}

// The family numbers the scripts know: 2 for IPv4, 23 for IPv6.
int FamilyNumber(int family) {
    if (family == AF_INET) return 2;
    if (family == AF_INET6) return 23;
    // Linux numbers AF_INET6 as 10, which is why the system's value cannot simply be passed on for
    // IPv6.
    return family;
}

}  // namespace

std::string PSocketCtr::ResolveHostNameToIP(const std::string& host, int& af) {
    af = -1;
    int code = 0;
    AddrInfoPtr all = Resolve(host, AF_UNSPEC, code);
    for (const addrinfo* a = all.get(); a; a = a->ai_next) {
        af = FamilyNumber(a->ai_family);
        if (a->ai_family == AF_INET) return AddressText(a);
        if (a->ai_family == AF_INET6) return FullIPv6(*reinterpret_cast<const sockaddr_in6*>(a->ai_addr));
    }
    // Entries of other families may have left their number in `af`. A failed lookup also ends
    // here, since a null list skips the loop.
    af = -1;
    return "";
}

std::string PSocketCtr::Dns2Ip(const std::string& host, int type, int isLocal) {
    std::string name = host;
    if (isLocal == 1) {
        // Zeroed and offered one byte short, so even a name that fills it stays terminated.
        char buf[256] = {};
        if (::gethostname(buf, sizeof buf - 1) != 0)
            throw SocketError(std::string("Dns2Ip: no host name: ") + SocketErrorName(errno));
        name = buf;
    }
    int code = 0;
    AddrInfoPtr all = Resolve(name, AF_UNSPEC, code);
    if (!all) throw SocketError("Dns2Ip: cannot resolve '" + name + "': " + ::gai_strerror(code));
    // IPv6 is tried first: type 3 on a host with only IPv4 addresses finds nothing in the first
    // pass and answers from the second. Type 0 skips both, yet the name must still have resolved
    // above.
    for (int family : {AF_INET6, AF_INET}) {
        if (!(type & (family == AF_INET6 ? 2 : 1))) continue;
        for (const addrinfo* a = all.get(); a; a = a->ai_next)
            if (a->ai_family == family) return AddressText(a);
    }
    return host;
}

void PSocketCtr::ReadSocketData(const std::string& ip, int port, const std::string& requestData) {
    auto fail = [](const std::string& what) { engine::Console::Write("Socket connect fail.\r\n" + what); };
    int code = 0;
    AddrInfoPtr all = Resolve(ip, AF_INET, code);
    if (!all) return fail(std::string("cannot resolve '") + ip + "': " + ::gai_strerror(code));
    auto* v4 = reinterpret_cast<sockaddr_in*>(all->ai_addr);
    // The lookup was given no service, so the port is written into the list's own address, in
    // network byte order, before connect uses it.
    v4->sin_port = htons(static_cast<std::uint16_t>(port));
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return fail(std::strerror(errno));
    // Shared with the background task, so the descriptor outlives this method while the answer is
    // awaited.
    auto socket = std::make_shared<SocketHandle>(fd, AF_INET);
    // On Linux the send timeout bounds connect as well, so each blocking call on this socket waits
    // about five seconds at most.
    timeval fiveSeconds{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &fiveSeconds, sizeof fiveSeconds);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &fiveSeconds, sizeof fiveSeconds);
    if (::connect(fd, all->ai_addr, all->ai_addrlen) != 0) return fail(std::strerror(errno));

    // The answer is awaited in the background; the socket closes when the wait ends.
    engine::TaskPool::Shared().Post([socket] {
        std::vector<std::uint8_t> buffer(40960);
        ssize_t n;
        do {
            // One successful read is all that is shown, up to 40960 bytes; a longer answer is not
            // gathered. A peer that closes without answering gives 0 and still prints the prefix.
            n = ::recv(socket->Fd(), buffer.data(), buffer.size(), 0);
        } while (n < 0 && errno == EINTR);
        if (n < 0) return;  // timed out or failed: nothing to show
        engine::Console::Write(
            "response:" + PUtil::ByteArray2String(std::span(buffer.data(), static_cast<std::size_t>(n))));
    });

    const auto n = static_cast<std::uint32_t>(requestData.size());
    engine::Console::Write("haha no equal 222 " + std::to_string(n) + "     " + std::to_string(n));
    std::vector<std::uint8_t> out(4 + requestData.size());
    // Lowest byte first, counting the text without these four bytes: 300 becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(n >> (8 * i));
    std::memcpy(out.data() + 4, requestData.data(), requestData.size());
    std::size_t sent = 0;
    while (sent < out.size()) {
        // send may take only part of the data, so the loop goes on from `sent`. MSG_NOSIGNAL turns
        // a closed peer into an error instead of a SIGPIPE that could end the process.
        const ssize_t w = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return fail(std::strerror(errno));
        sent += static_cast<std::size_t>(w);
    }
}

}  // namespace PModule
