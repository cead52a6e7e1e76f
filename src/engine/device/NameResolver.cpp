/*
 * Turns a host name into address texts with getaddrinfo on the shared worker pool. Resolve
 * completes empty and numeric hosts before it returns and leaves other names to a pool task that
 * runs Lookup. A failed look-up completes with an empty list, so waiting callers are released
 * either way.
 */
#include "engine/device/NameResolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include "engine/object/TaskPool.h"

namespace engine {

namespace {

bool IsNumeric(const std::string& host) {
    // The IPv6 buffer also has room for the four bytes of an IPv4 address.
    in6_addr buf{};
    return ::inet_pton(AF_INET, host.c_str(), &buf) == 1 || ::inet_pton(AF_INET6, host.c_str(), &buf) == 1;
}

std::vector<std::string> Lookup(const std::string& host) {
    std::vector<std::string> out;
    if (host.empty()) return out;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo may list the same address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0) return out;
    for (addrinfo* a = res; a; a = a->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        const void* where =
            a->ai_family == AF_INET
                ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr)
                : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr);
        if (::inet_ntop(a->ai_family, where, text, sizeof text)) out.emplace_back(text);
    }
    ::freeaddrinfo(res);
    return out;
}

class SystemResolver final : public NameResolver {
public:
    std::shared_ptr<Resolution> Resolve(const std::string& host) override {
        auto r = std::make_shared<Resolution>();
        if (IsNumeric(host) || host.empty()) {
            r->Complete(host.empty() ? std::vector<std::string>{} : std::vector<std::string>{host});
            return r;
        }
        // The task shares ownership of the Resolution, so the caller may drop its pointer before
        // the look-up ends.
        TaskPool::Shared().Post([r, host] { r->Complete(Lookup(host)); });
        return r;
    }
};

}  // namespace

std::shared_ptr<NameResolver> MakeSystemResolver() {
    return std::make_shared<SystemResolver>();
}

}  // namespace engine
