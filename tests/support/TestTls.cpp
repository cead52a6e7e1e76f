/*
 * Creates a throwaway certificate authority in memory and writes its certificate, plus the leaves
 * it signs, to a temporary folder. The authority must exist before IssueLeaf runs, and its files
 * last as long as the object.
 */
#include "support/TestTls.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "LoopbackCerts.h"

namespace test {

namespace {

void Write(const std::string& path, const std::string& pem) {
    std::ofstream f(path, std::ios::binary);
    if (!(f << pem)) throw std::runtime_error("cannot write " + path);
}

}  // namespace

struct TestTls::Impl {
    servers::CertAndKey ca;
};

TestTls::TestTls() : impl_(new Impl) {
    static std::atomic<int> n{0};
    // The process id separates parallel test processes and the counter separates objects within
    // one: the second in process 41 gets "pmodule-tls-41-1".
    dir_ = (std::filesystem::temp_directory_path() /
            ("pmodule-tls-" + std::to_string(::getpid()) + "-" + std::to_string(n++)))
               .string();
    std::filesystem::create_directories(dir_);
    impl_->ca = servers::LoopbackCerts::MakeCa("PModule Test CA");
    caFile_ = dir_ + "/ca.pem";
    Write(caFile_, impl_->ca.certPem);
    Leaf leaf = IssueLeaf("localhost", {"localhost"}, true);
    certFile_ = leaf.certFile;
    keyFile_ = leaf.keyFile;
}

TestTls::~TestTls() {
    delete impl_;
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

TestTls::Leaf TestTls::IssueLeaf(const std::string& tag, const std::vector<std::string>& names,
                                 bool withLoopbackIp) {
    std::vector<std::string> ips;
    if (withLoopbackIp) ips.push_back("127.0.0.1");
    servers::CertAndKey made =
        servers::LoopbackCerts::MakeLeaf(impl_->ca, names.empty() ? tag : names.front(), names, ips);
    // The tag names the files, so reusing one, "localhost" included, overwrites the earlier leaf.
    Leaf leaf{dir_ + "/" + tag + ".pem", dir_ + "/" + tag + ".key"};
    Write(leaf.certFile, made.certPem);
    Write(leaf.keyFile, made.keyPem);
    return leaf;
}

}  // namespace test
