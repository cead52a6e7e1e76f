#pragma once

#include <cstdint>
#include <string>

#include "net/socket/SocketClientTCP.h"

struct x509_store_ctx_st;

namespace PModule::SocketAsyncClient {

// The TCP client with its bytes carried by TLS. The server's certificate is always verified:
// its chain up to a trusted root (the system's, plus the file the "tlsCAFile" setting names)
// and its name: the server name when one is set (also sent for name-based hosting), else the
// IP address. Negotiation runs on the I/O thread; its failures are written to the console, the
// socket closed, and the connect answered 0.
class SocketClientTCP_Ssl : public SocketClientTCP {
public:
    // `ip` must be an IP address text; raises SocketError otherwise.
    SocketClientTCP_Ssl(const std::string& ip, int port);
    ~SocketClientTCP_Ssl() override;

    // The host name the certificate must carry; empty checks the IP address instead. Takes
    // effect at the next connect.
    void SetServerName(const std::string& name);
    std::string GetServerName() const;

    // The certificate check of a negotiation: accepts only a certificate the standard checks
    // found no error in, and writes "Certificate error: ..." for the first error otherwise.
    static int ValidateServerCertificate(int preverifyOk, x509_store_ctx_st* store);

    // Bodies handed to the main thread by every TLS client of this process.
    static std::int64_t ReceivedCount();

protected:
    void PrepareConnect() override;
    void ReportReceiveEnd(const std::string& line) override;
    void AfterBodyPosted(std::size_t bodySize) override;

private:
    class Tls;
    Tls& TlsTransport();
};

}  // namespace PModule::SocketAsyncClient

namespace PModule {
using SocketAsyncClient::SocketClientTCP_Ssl;
}
