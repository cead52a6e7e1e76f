#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/SocketError.h"

namespace PModule {

// An IPv4 or IPv6 address with a port, in the form a socket of one family takes it.
struct DatagramAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;

    int Family() const { return storage.ss_family; }
    std::uint16_t Port() const;
    // The address bytes without the port (IPv4-mapped addresses as their IPv4 form).
    std::string Host() const;
    // "127.0.0.1:7001", "[::1]:7001".
    std::string Text() const;
    const sockaddr* Raw() const { return reinterpret_cast<const sockaddr*>(&storage); }

    // A numeric address for a socket of `family` (AF_INET6 takes IPv4 as mapped addresses);
    // none when the text is no IP address or the family cannot carry it.
    static std::optional<DatagramAddress> Parse(std::string_view ip, int port, int family);
    // From what the system gave (a resolver answer, a receive), converted for `family`.
    static std::optional<DatagramAddress> From(const sockaddr* addr, socklen_t length, int family);
};

// One UDP socket, closed with its owner. Dual: an IPv6 socket that also exchanges datagrams with
// IPv4 addresses; an IPv4 socket when the host has no IPv6 (or when not dual).
class DatagramSocket {
public:
    DatagramSocket() = default;
    ~DatagramSocket() { Close(); }
    DatagramSocket(DatagramSocket&& o) noexcept : fd_(o.fd_), family_(o.family_) { o.fd_ = -1; }
    DatagramSocket& operator=(DatagramSocket&& o) noexcept;
    DatagramSocket(const DatagramSocket&) = delete;
    DatagramSocket& operator=(const DatagramSocket&) = delete;

    // Throws SocketError when no socket can be made.
    static DatagramSocket Open(bool dual = true);

    int Fd() const { return fd_; }
    int Family() const { return family_; }
    bool IsOpen() const { return fd_ >= 0; }
    void Close();

    // Asks for buffers of this many bytes; the system may grant less.
    void SetBuffers(int receiveBytes, int sendBytes);
    void SetNonBlocking();

private:
    int fd_ = -1;
    int family_ = AF_INET6;
};

// The text of the calling thread's last system error.
std::string SystemErrorText(int error);

}  // namespace PModule
