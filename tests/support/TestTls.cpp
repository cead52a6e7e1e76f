#include "support/TestTls.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>

namespace test {

namespace {

EVP_PKEY* NewKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key) throw std::runtime_error("test key generation failed");
    return key;
}

void AddExt(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) throw std::runtime_error("test certificate extension failed: " + value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

X509* NewCert(const std::string& cn, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, long serial) {
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7 * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.c_str()),
                               -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    return cert;
}

void Sign(X509* cert, EVP_PKEY* key) {
    if (!X509_sign(cert, key, EVP_sha256())) throw std::runtime_error("test certificate signing failed");
}

void WriteCert(const std::string& path, X509* cert) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f || !PEM_write_X509(f, cert)) throw std::runtime_error("cannot write " + path);
    std::fclose(f);
}

void WriteKey(const std::string& path, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f || !PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr))
        throw std::runtime_error("cannot write " + path);
    std::fclose(f);
}

}  // namespace

struct TestTls::Impl {
    EVP_PKEY* caKey = nullptr;
    X509* ca = nullptr;
    long serial = 1;
    ~Impl() {
        X509_free(ca);
        EVP_PKEY_free(caKey);
    }
};

TestTls::TestTls() : impl_(new Impl) {
    static std::atomic<int> n{0};
    dir_ = (std::filesystem::temp_directory_path() /
            ("pmodule-tls-" + std::to_string(::getpid()) + "-" + std::to_string(n++)))
               .string();
    std::filesystem::create_directories(dir_);
    impl_->caKey = NewKey();
    impl_->ca = NewCert("PModule Test CA", impl_->caKey, nullptr, nullptr, impl_->serial++);
    AddExt(impl_->ca, impl_->ca, NID_basic_constraints, "critical,CA:TRUE");
    AddExt(impl_->ca, impl_->ca, NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExt(impl_->ca, impl_->ca, NID_subject_key_identifier, "hash");
    Sign(impl_->ca, impl_->caKey);
    caFile_ = dir_ + "/ca.pem";
    WriteCert(caFile_, impl_->ca);
    Leaf leaf = IssueLeaf("localhost", {"localhost"}, true);
    certFile_ = leaf.certFile;
    keyFile_ = leaf.keyFile;
}

TestTls::~TestTls() {
    delete impl_;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

TestTls::Leaf TestTls::IssueLeaf(const std::string& tag, const std::vector<std::string>& names,
                                 bool withLoopbackIp) {
    EVP_PKEY* key = NewKey();
    X509* cert = NewCert(names.empty() ? tag : names.front(), key, impl_->ca, impl_->caKey, impl_->serial++);
    std::string san;
    for (const std::string& name : names) san += (san.empty() ? "DNS:" : ",DNS:") + name;
    if (withLoopbackIp) san += san.empty() ? "IP:127.0.0.1" : ",IP:127.0.0.1";
    AddExt(cert, impl_->ca, NID_basic_constraints, "critical,CA:FALSE");
    AddExt(cert, impl_->ca, NID_key_usage, "critical,digitalSignature");
    AddExt(cert, impl_->ca, NID_ext_key_usage, "serverAuth");
    if (!san.empty()) AddExt(cert, impl_->ca, NID_subject_alt_name, san);
    Sign(cert, impl_->caKey);
    Leaf leaf{dir_ + "/" + tag + ".pem", dir_ + "/" + tag + ".key"};
    WriteCert(leaf.certFile, cert);
    WriteKey(leaf.keyFile, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    return leaf;
}

}  // namespace test
