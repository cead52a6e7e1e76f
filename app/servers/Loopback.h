#pragma once

#include <string>

struct ssl_ctx_st;

namespace servers {

// A listening TCP socket on 127.0.0.1 at a port the system picks (`port` receives it). A
// positive `receiveBuffer` sets the accepted sockets' receive buffer. Raises std::runtime_error.
int ListenOnLoopback(int backlog, int& port, int receiveBuffer = 0);

// A TLS server context presenting the certificate and key (PEM). Raises std::runtime_error.
ssl_ctx_st* NewServerTlsContext(const std::string& certPem, const std::string& keyPem);

}  // namespace servers
