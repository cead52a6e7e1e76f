#pragma once

#include <cstdint>

#include "base/Value.h"
#include "net/socket/SocketHandle.h"

namespace PModule {

// Where the reassembly of one connection's byte stream stands: the body being collected and
// the consumed and filled parts of the connection's receive buffer.
class AsyncUserToken : public base::Object {
public:
    explicit AsyncUserToken(SocketPtr socket = nullptr) : Socket(std::move(socket)) {}

    // Ends the sending side of the socket, then closes it; failures are ignored.
    void Dispose();

    SocketPtr Socket;
    // Bytes of the current body collected so far, and its length from the length field.
    int MsgSizeCur = 0;
    int MsgSizeMax = 0;
    // The first byte of the receive buffer not yet consumed, and the end of what was received.
    int BufferStart = 0;
    int BufferCur = 0;
    // The body being collected; none between bodies.
    base::BytesPtr Result;
};

}  // namespace PModule
