#pragma once

#include <stdexcept>

namespace PModule {

// Raised to the caller of a socket operation that cannot start or fails where the caller must
// know: an address that is no address, a socket the system refuses to make, a failed send.
class SocketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace PModule
