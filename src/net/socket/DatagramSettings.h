#pragma once

#include <cstdint>

namespace PModule {

// The deployment's settings of the datagram transports ("kcpConv", "udpAnyPort" in the
// settings file), with their defaults when a key is absent or there is no engine.
struct DatagramSettings {
    // The KCP conversation id; client and server must use the same.
    std::uint32_t kcpConv = 1;
    // UDP normally takes datagrams only from an address and port it has sent to; this takes them
    // from any port of such an address (servers that answer from another port).
    bool udpAnyPort = false;

    static DatagramSettings Current();
};

}  // namespace PModule
