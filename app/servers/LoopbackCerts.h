#pragma once

#include <string>
#include <vector>

namespace servers {

// A certificate and its private key, both PEM.
struct CertAndKey {
    std::string certPem;
    std::string keyPem;
};

// Certificates for loopback TLS servers, made on the spot: a CA, and leaves it signs.
class LoopbackCerts {
public:
    static CertAndKey MakeCa(const std::string& commonName);
    // A server certificate for the given names and IP addresses, valid from `notBeforeDays` to
    // `notAfterDays` days from now (negative values lie in the past).
    static CertAndKey MakeLeaf(const CertAndKey& ca, const std::string& commonName,
                               const std::vector<std::string>& dnsNames, const std::vector<std::string>& ips,
                               int notBeforeDays = -1, int notAfterDays = 30);
};

}  // namespace servers
