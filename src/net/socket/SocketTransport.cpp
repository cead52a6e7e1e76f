/*
 * Moves bytes over a plain TCP socket: Read makes one non-blocking attempt, while Write loops,
 * polling for room whenever the send buffer is full, until everything is sent or the socket fails.
 */
#include "net/socket/SocketTransport.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace PModule::SocketAsyncClient {

SocketTransport::ReadResult PlainTransport::Read(SocketHandle& socket, std::span<std::uint8_t> into) {
    for (;;) {
        const ssize_t n = ::recv(socket.Fd(), into.data(), into.size(), MSG_DONTWAIT);
        if (n >= 0) return {static_cast<int>(n), 0, {}};
        if (errno == EINTR) continue;
        // Both names for "nothing yet" become EAGAIN, so callers test one value.
        return {-1, errno == EWOULDBLOCK ? EAGAIN : errno, {}};
    }
}

bool PlainTransport::Write(SocketHandle& socket, std::span<const std::uint8_t> bytes, int& err) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(socket.Fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            // send may take only part: after 300 of 1000 bytes, the loop goes on with the last
            // 700.
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Closing the socket wakes this wait; the next send then fails.
            socket.Wait(POLLOUT, -1);
            continue;
        }
        err = n < 0 ? errno : EPIPE;
        return false;
    }
    return true;
}

}  // namespace PModule::SocketAsyncClient
