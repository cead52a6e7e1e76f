#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "net/socket/SocketHandle.h"

namespace PModule::SocketAsyncClient {

// What a connection does on top of its TCP socket: nothing (plain TCP) or a TLS session. The
// client's threads call it: Negotiate on the I/O thread, Read there too, Write on the send
// worker, Closing on the main thread.
class SocketTransport {
public:
    virtual ~SocketTransport() = default;

    // Waits until the socket has the poll `events`; false when the connection was given up.
    using WaitFor = std::function<bool(short events)>;

    // Runs once the TCP connect succeeded. False when the connection cannot be used; `lines` then
    // holds what to write to the console, in order.
    virtual bool Negotiate(SocketHandle& socket, const WaitFor& waitFor, std::vector<std::string>& lines) {
        return true;
    }

    struct ReadResult {
        int n = 0;         // > 0 bytes read, 0 the peer ended the stream, < 0 failed with `err`
        int err = 0;       // EAGAIN: nothing to read yet
        std::string what;  // a description of the failure beyond `err`, if any
    };
    // Reads what is there without waiting.
    virtual ReadResult Read(SocketHandle& socket, std::span<std::uint8_t> into) = 0;
    // True while bytes already taken from the socket wait to be read.
    virtual bool HasBuffered(SocketHandle& socket) { return false; }
    // Writes all of `bytes`, waiting for room as long as it takes; false (with the system error
    // in `err`) when the connection fails or is closed meanwhile.
    virtual bool Write(SocketHandle& socket, std::span<const std::uint8_t> bytes, int& err) = 0;
    // The connection is about to be closed by this side.
    virtual void Closing(SocketHandle& socket) {}
};

// Plain TCP.
class PlainTransport : public SocketTransport {
public:
    ReadResult Read(SocketHandle& socket, std::span<std::uint8_t> into) override;
    bool Write(SocketHandle& socket, std::span<const std::uint8_t> bytes, int& err) override;
};

}  // namespace PModule::SocketAsyncClient
