#pragma once

#include <stdexcept>

namespace PModule {

// Raised to the caller of a socket operation that cannot start: an address that is no address,
// a host name the resolver does not know, a socket the system refuses to make.
class SocketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The name the socket lines use for a system error number: "Success" for 0, "ConnectionRefused",
// "TimedOut", ... and "SocketError" for a number the table does not know.
const char* SocketErrorName(int err);

}  // namespace PModule
