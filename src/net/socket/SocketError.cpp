/*
 * Translates system error numbers into fixed names with one stateless switch; the results are
 * string literals, so callers may keep the pointer and must not free it.
 */
#include "net/socket/SocketError.h"

#include <cerrno>

namespace PModule {

// Several numbers can share a name, as EPIPE and ESHUTDOWN do, so a name cannot be turned back
// into its number. Callers should pass a saved errno if other calls come in between.
const char* SocketErrorName(int err) {
    switch (err) {
        case 0:
            return "Success";
        case ECONNREFUSED:
            return "ConnectionRefused";
        case ETIMEDOUT:
            return "TimedOut";
        case ECONNRESET:
            return "ConnectionReset";
        case ECONNABORTED:
            return "ConnectionAborted";
        case ENETUNREACH:
            return "NetworkUnreachable";
        case ENETDOWN:
            return "NetworkDown";
        case ENETRESET:
            return "NetworkReset";
        case EHOSTUNREACH:
            return "HostUnreachable";
        case EHOSTDOWN:
            return "HostDown";
        case ENOTCONN:
            return "NotConnected";
        case EISCONN:
            return "IsConnected";
        case EPIPE:
        case ESHUTDOWN:
            return "Shutdown";
        case ECANCELED:
            return "OperationAborted";
        case EINPROGRESS:
            return "InProgress";
        case EALREADY:
            return "AlreadyInProgress";
        // EWOULDBLOCK has the same value on Linux, where a case of its own would be a duplicate
        // label.
        case EAGAIN:
            return "WouldBlock";
        case EINTR:
            return "Interrupted";
        case EMSGSIZE:
            return "MessageSize";
        case ENOBUFS:
        case ENOMEM:
            return "NoBufferSpaceAvailable";
        case EADDRINUSE:
            return "AddressAlreadyInUse";
        case EADDRNOTAVAIL:
            return "AddressNotAvailable";
        case EAFNOSUPPORT:
            return "AddressFamilyNotSupported";
        case EPROTONOSUPPORT:
            return "ProtocolNotSupported";
        case EACCES:
        case EPERM:
            return "AccessDenied";
        case EINVAL:
            return "InvalidArgument";
        case EBADF:
        case ENOTSOCK:
            return "NotSocket";
        case EMFILE:
        case ENFILE:
            return "TooManyOpenSockets";
        // Also catches negative values: a caller passing -1 gets "SocketError", not a null
        // pointer.
        default:
            return "SocketError";
    }
}

}  // namespace PModule
