#pragma once

#include <string>
#include <vector>

namespace test {

// A certificate authority and server certificates made for one test run, as PEM files in a
// folder of their own (removed at the end).
class TestTls {
public:
    // A CA and a leaf for "localhost" and 127.0.0.1 signed by it.
    TestTls();
    ~TestTls();
    TestTls(const TestTls&) = delete;
    TestTls& operator=(const TestTls&) = delete;

    const std::string& CaFile() const { return caFile_; }
    const std::string& CertFile() const { return certFile_; }
    const std::string& KeyFile() const { return keyFile_; }

    // Another leaf signed by the same CA, valid only for `names` (DNS names).
    struct Leaf {
        std::string certFile;
        std::string keyFile;
    };
    Leaf IssueLeaf(const std::string& tag, const std::vector<std::string>& names, bool withLoopbackIp);

private:
    struct Impl;
    Impl* impl_;
    std::string dir_, caFile_, certFile_, keyFile_;
};

}  // namespace test
