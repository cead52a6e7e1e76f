#include "net/socket/AsyncUserToken.h"

namespace PModule {

void AsyncUserToken::Dispose() {
    if (!Socket) return;
    Socket->ShutdownSend();
    Socket->Close();
}

}  // namespace PModule
