// The game player's OpenSSL, loaded at its first use (see LibraryLoader.h): a run that hashes,
// signs, encrypts and opens no TLS connection never maps libssl and libcrypto, whose thousands of
// symbol bindings otherwise come before main. The player exports none of these definitions, so
// OpenSSL's own calls stay inside OpenSSL.

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <cstdio>

#include "LibraryLoader.h"

namespace {

// clang-format off
#define PM_OPENSSL_FUNCTIONS(X) \
    X(BIO_clear_flags) X(BIO_get_data) X(BIO_get_new_index) X(BIO_meth_new) X(BIO_meth_set_create) \
    X(BIO_meth_set_ctrl) X(BIO_meth_set_read) X(BIO_meth_set_write) X(BIO_new) X(BIO_set_data) \
    X(BIO_set_flags) X(BIO_set_init) X(CRYPTO_get_ex_new_index) X(ERR_clear_error) X(ERR_error_string_n) \
    X(ERR_get_error) X(ERR_peek_error) X(EVP_CIPHER_CTX_free) X(EVP_CIPHER_CTX_new) X(EVP_CipherFinal_ex) \
    X(EVP_CipherInit_ex) X(EVP_CipherUpdate) X(EVP_DecodeBlock) X(EVP_Digest) X(EVP_DigestFinal_ex) \
    X(EVP_DigestInit_ex) X(EVP_DigestSign) X(EVP_DigestSignInit) X(EVP_DigestUpdate) X(EVP_DigestVerify) \
    X(EVP_DigestVerifyInit) X(EVP_EncodeBlock) X(EVP_MD_CTX_free) X(EVP_MD_CTX_new) X(EVP_PKEY_free) \
    X(EVP_PKEY_get_raw_public_key) X(EVP_PKEY_new_raw_private_key) X(EVP_PKEY_new_raw_public_key) \
    X(EVP_aes_256_cbc) X(EVP_md5) X(EVP_sha1) X(OPENSSL_cleanse) X(RAND_bytes) X(SSL_CTX_ctrl) \
    X(SSL_CTX_free) X(SSL_CTX_load_verify_locations) X(SSL_CTX_new) X(SSL_CTX_set_default_verify_paths) \
    X(SSL_CTX_set_verify) X(SSL_connect) X(SSL_ctrl) X(SSL_free) X(SSL_get0_param) X(SSL_get_error) \
    X(SSL_get_ex_data) X(SSL_get_ex_data_X509_STORE_CTX_idx) X(SSL_get_verify_result) \
    X(SSL_is_init_finished) X(SSL_new) X(SSL_pending) X(SSL_read) X(SSL_set1_host) X(SSL_set_bio) \
    X(SSL_set_ex_data) X(SSL_shutdown) X(SSL_write) X(TLS_client_method) X(X509_STORE_CTX_get_error) \
    X(X509_STORE_CTX_get_ex_data) X(X509_VERIFY_PARAM_set1_ip_asc) X(X509_VERIFY_PARAM_set_hostflags) \
    X(X509_verify_cert_error_string)
// clang-format on

// libssl needs libcrypto, so one handle reaches both.
PM_LAZY_LIBRARY(OpenSslFunctions, OpenSsl, "libssl.so.3", PM_OPENSSL_FUNCTIONS)

constexpr const char* kMissing = "OpenSSL is not available";

}  // namespace

// Without the library every call fails as OpenSSL reports a failure: a null object, 0 or nothing.
extern "C" {

void BIO_clear_flags(BIO* a0, int a1) {
    if (auto f = OpenSsl().BIO_clear_flags) f(a0, a1);
}

void* BIO_get_data(BIO* a0) {
    auto f = OpenSsl().BIO_get_data;
    return f ? f(a0) : decltype(f(a0))();
}

int BIO_get_new_index() {
    auto f = OpenSsl().BIO_get_new_index;
    return f ? f() : decltype(f())();
}

BIO_METHOD* BIO_meth_new(int a0, const char* a1) {
    auto f = OpenSsl().BIO_meth_new;
    return f ? f(a0, a1) : decltype(f(a0, a1))();
}

int BIO_meth_set_create(BIO_METHOD* a0, int (*a1)(BIO*)) {
    auto f = OpenSsl().BIO_meth_set_create;
    return f ? f(a0, a1) : decltype(f(a0, a1))();
}

int BIO_meth_set_ctrl(BIO_METHOD* a0, long int (*a1)(BIO*, int, long int, void*)) {
    auto f = OpenSsl().BIO_meth_set_ctrl;
    return f ? f(a0, a1) : decltype(f(a0, a1))();
}

int BIO_meth_set_read(BIO_METHOD* a0, int (*a1)(BIO*, char*, int)) {
    auto f = OpenSsl().BIO_meth_set_read;
    return f ? f(a0, a1) : decltype(f(a0, a1))();
}

int BIO_meth_set_write(BIO_METHOD* a0, int (*a1)(BIO*, const char*, int)) {
    auto f = OpenSsl().BIO_meth_set_write;
    return f ? f(a0, a1) : decltype(f(a0, a1))();
}

BIO* BIO_new(const BIO_METHOD* a0) {
    auto f = OpenSsl().BIO_new;
    return f ? f(a0) : decltype(f(a0))();
}

void BIO_set_data(BIO* a0, void* a1) {
    if (auto f = OpenSsl().BIO_set_data) f(a0, a1);
}

void BIO_set_flags(BIO* a0, int a1) {
    if (auto f = OpenSsl().BIO_set_flags) f(a0, a1);
}

void BIO_set_init(BIO* a0, int a1) {
    if (auto f = OpenSsl().BIO_set_init) f(a0, a1);
}

int CRYPTO_get_ex_new_index(int a0, long int a1, void* a2, CRYPTO_EX_new(*a3), CRYPTO_EX_dup(*a4),
                            CRYPTO_EX_free(*a5)) {
    auto f = OpenSsl().CRYPTO_get_ex_new_index;
    return f ? f(a0, a1, a2, a3, a4, a5) : decltype(f(a0, a1, a2, a3, a4, a5))();
}

void ERR_clear_error() {
    if (auto f = OpenSsl().ERR_clear_error) f();
}

void ERR_error_string_n(long unsigned int a0, char* a1, size_t a2) {
    if (auto f = OpenSsl().ERR_error_string_n)
        f(a0, a1, a2);
    else if (a1 && a2 > 0)
        std::snprintf(a1, a2, "%s", kMissing);
}

long unsigned int ERR_get_error() {
    auto f = OpenSsl().ERR_get_error;
    return f ? f() : decltype(f())();
}

long unsigned int ERR_peek_error() {
    auto f = OpenSsl().ERR_peek_error;
    return f ? f() : decltype(f())();
}

void EVP_CIPHER_CTX_free(EVP_CIPHER_CTX* a0) {
    if (auto f = OpenSsl().EVP_CIPHER_CTX_free) f(a0);
}

EVP_CIPHER_CTX* EVP_CIPHER_CTX_new() {
    auto f = OpenSsl().EVP_CIPHER_CTX_new;
    return f ? f() : decltype(f())();
}

int EVP_CipherFinal_ex(EVP_CIPHER_CTX* a0, unsigned char* a1, int* a2) {
    auto f = OpenSsl().EVP_CipherFinal_ex;
    return f ? f(a0, a1, a2) : decltype(f(a0, a1, a2))();
}

int EVP_CipherInit_ex(EVP_CIPHER_CTX* a0, const EVP_CIPHER* a1, ENGINE* a2, const unsigned char* a3,
                      const unsigned char* a4, int a5) {
    auto f = OpenSsl().EVP_CipherInit_ex;
    return f ? f(a0, a1, a2, a3, a4, a5) : decltype(f(a0, a1, a2, a3, a4, a5))();
}

int EVP_CipherUpdate(EVP_CIPHER_CTX* a0, unsigned char* a1, int* a2, const unsigned char* a3, int a4) {
    auto f = OpenSsl().EVP_CipherUpdate;
    return f ? f(a0, a1, a2, a3, a4) : decltype(f(a0, a1, a2, a3, a4))();
}

int EVP_DecodeBlock(unsigned char* a0, const unsigned char* a1, int a2) {
    auto f = OpenSsl().EVP_DecodeBlock;
    return f ? f(a0, a1, a2) : decltype(f(a0, a1, a2))();
}

int EVP_Digest(const void* a0, size_t a1, unsigned char* a2, unsigned int* a3, const EVP_MD* a4, ENGINE* a5) {
    auto f = OpenSsl().EVP_Digest;
    return f ? f(a0, a1, a2, a3, a4, a5) : decltype(f(a0, a1, a2, a3, a4, a5))();
}

int EVP_DigestFinal_ex(EVP_MD_CTX* a0, unsigned char* a1, unsigned int* a2) {
    auto f = OpenSsl().EVP_DigestFinal_ex;
    return f ? f(a0, a1, a2) : decltype(f(a0, a1, a2))();
}

int EVP_DigestInit_ex(EVP_MD_CTX* a0, const EVP_MD* a1, ENGINE* a2) {
    auto f = OpenSsl().EVP_DigestInit_ex;
    return f ? f(a0, a1, a2) : decltype(f(a0, a1, a2))();
}

int EVP_DigestSign(EVP_MD_CTX* a0, unsigned char* a1, size_t* a2, const unsigned char* a3, size_t a4) {
    auto f = OpenSsl().EVP_DigestSign;
    return f ? f(a0, a1, a2, a3, a4) : decltype(f(a0, a1, a2, a3, a4))();
}

int EVP_DigestSignInit(EVP_MD_CTX* a0, EVP_PKEY_CTX** a1, const EVP_MD* a2, ENGINE* a3, EVP_PKEY* a4) {
    auto f = OpenSsl().EVP_DigestSignInit;
    return f ? f(a0, a1, a2, a3, a4) : decltype(f(a0, a1, a2, a3, a4))();
}

int EVP_DigestUpdate(EVP_MD_CTX* a0, const void* a1, size_t a2) {
    auto f = OpenSsl().EVP_DigestUpdate;
    return f ? f(a0, a1, a2) : decltype(f(a0, a1, a2))();
}

int EVP_DigestVerify(EVP_MD_CTX* a0, const unsigned char* a1, size_t a2, const unsigned char* a3, size_t a4) {
    auto f = OpenSsl().EVP_DigestVerify;
    return f ? f(a0, a1, a2, a3, a4) : decltype(f(a0, a1, a2, a3, a4))();
}

int EVP_DigestVerifyInit(EVP_MD_CTX* a0, EVP_PKEY_CTX** a1, const EVP_MD* a2, ENGINE* a3, EVP_PKEY* a4) {
    auto f = OpenSsl().EVP_DigestVerifyInit;
    return f ? f(a0, a1, a2, a3, a4) : decltype(f(a0, a1, a2, a3, a4))();
}

int EVP_EncodeBlock(unsigned char* a0, const unsigned char* a1, int a2) {
    auto f = OpenSsl().EVP_EncodeBlock;
    return f ? f(a0, a1, a2) : decltype(f(a0, a1, a2))();
}

void EVP_MD_CTX_free(EVP_MD_CTX* a0) {
    if (auto f = OpenSsl().EVP_MD_CTX_free) f(a0);
}

EVP_MD_CTX* EVP_MD_CTX_new() {
    auto f = OpenSsl().EVP_MD_CTX_new;
    return f ? f() : decltype(f())();
}

void EVP_PKEY_free(EVP_PKEY* a0) {
    if (auto f = OpenSsl().EVP_PKEY_free) f(a0);
}

int EVP_PKEY_get_raw_public_key(const EVP_PKEY* a0, unsigned char* a1, size_t* a2) {
    auto f = OpenSsl().EVP_PKEY_get_raw_public_key;
    return f ? f(a0, a1, a2) : decltype(f(a0, a1, a2))();
}

EVP_PKEY* EVP_PKEY_new_raw_private_key(int a0, ENGINE* a1, const unsigned char* a2, size_t a3) {
    auto f = OpenSsl().EVP_PKEY_new_raw_private_key;
    return f ? f(a0, a1, a2, a3) : decltype(f(a0, a1, a2, a3))();
}

EVP_PKEY* EVP_PKEY_new_raw_public_key(int a0, ENGINE* a1, const unsigned char* a2, size_t a3) {
    auto f = OpenSsl().EVP_PKEY_new_raw_public_key;
    return f ? f(a0, a1, a2, a3) : decltype(f(a0, a1, a2, a3))();
}

const EVP_CIPHER* EVP_aes_256_cbc() {
    auto f = OpenSsl().EVP_aes_256_cbc;
    return f ? f() : decltype(f())();
}

const EVP_MD* EVP_md5() {
    auto f = OpenSsl().EVP_md5;
    return f ? f() : decltype(f())();
}

const EVP_MD* EVP_sha1() {
    auto f = OpenSsl().EVP_sha1;
    return f ? f() : decltype(f())();
}

void OPENSSL_cleanse(void* a0, size_t a1) {
    if (auto f = OpenSsl().OPENSSL_cleanse) f(a0, a1);
}

int RAND_bytes(unsigned char* a0, int a1) {
    auto f = OpenSsl().RAND_bytes;
    return f ? f(a0, a1) : decltype(f(a0, a1))();
}

long int SSL_CTX_ctrl(SSL_CTX* a0, int a1, long int a2, void* a3) {
    auto f = OpenSsl().SSL_CTX_ctrl;
    return f ? f(a0, a1, a2, a3) : decltype(f(a0, a1, a2, a3))();
}

void SSL_CTX_free(SSL_CTX* a0) {
    if (auto f = OpenSsl().SSL_CTX_free) f(a0);
}

int SSL_CTX_load_verify_locations(SSL_CTX* a0, const char* a1, const char* a2) {
    auto f = OpenSsl().SSL_CTX_load_verify_locations;
    return f ? f(a0, a1, a2) : decltype(f(a0, a1, a2))();
}

SSL_CTX* SSL_CTX_new(const SSL_METHOD* a0) {
    auto f = OpenSsl().SSL_CTX_new;
    return f ? f(a0) : decltype(f(a0))();
}

int SSL_CTX_set_default_verify_paths(SSL_CTX* a0) {
    auto f = OpenSsl().SSL_CTX_set_default_verify_paths;
    return f ? f(a0) : decltype(f(a0))();
}

void SSL_CTX_set_verify(SSL_CTX* a0, int a1, SSL_verify_cb a2) {
    if (auto f = OpenSsl().SSL_CTX_set_verify) f(a0, a1, a2);
}

int SSL_connect(SSL* a0) {
    auto f = OpenSsl().SSL_connect;
    return f ? f(a0) : decltype(f(a0))();
}

long int SSL_ctrl(SSL* a0, int a1, long int a2, void* a3) {
    auto f = OpenSsl().SSL_ctrl;
    return f ? f(a0, a1, a2, a3) : decltype(f(a0, a1, a2, a3))();
}

void SSL_free(SSL* a0) {
    if (auto f = OpenSsl().SSL_free) f(a0);
}

X509_VERIFY_PARAM* SSL_get0_param(SSL* a0) {
    auto f = OpenSsl().SSL_get0_param;
    return f ? f(a0) : decltype(f(a0))();
}

int SSL_get_error(const SSL* a0, int a1) {
    auto f = OpenSsl().SSL_get_error;
    return f ? f(a0, a1) : decltype(f(a0, a1))();
}

void* SSL_get_ex_data(const SSL* a0, int a1) {
    auto f = OpenSsl().SSL_get_ex_data;
    return f ? f(a0, a1) : decltype(f(a0, a1))();
}

int SSL_get_ex_data_X509_STORE_CTX_idx() {
    auto f = OpenSsl().SSL_get_ex_data_X509_STORE_CTX_idx;
    return f ? f() : decltype(f())();
}

long int SSL_get_verify_result(const SSL* a0) {
    auto f = OpenSsl().SSL_get_verify_result;
    return f ? f(a0) : decltype(f(a0))();
}

int SSL_is_init_finished(const SSL* a0) {
    auto f = OpenSsl().SSL_is_init_finished;
    return f ? f(a0) : decltype(f(a0))();
}

SSL* SSL_new(SSL_CTX* a0) {
    auto f = OpenSsl().SSL_new;
    return f ? f(a0) : decltype(f(a0))();
}

int SSL_pending(const SSL* a0) {
    auto f = OpenSsl().SSL_pending;
    return f ? f(a0) : decltype(f(a0))();
}

int SSL_read(SSL* a0, void* a1, int a2) {
    auto f = OpenSsl().SSL_read;
    return f ? f(a0, a1, a2) : decltype(f(a0, a1, a2))();
}

int SSL_set1_host(SSL* a0, const char* a1) {
    auto f = OpenSsl().SSL_set1_host;
    return f ? f(a0, a1) : decltype(f(a0, a1))();
}

void SSL_set_bio(SSL* a0, BIO* a1, BIO* a2) {
    if (auto f = OpenSsl().SSL_set_bio) f(a0, a1, a2);
}

int SSL_set_ex_data(SSL* a0, int a1, void* a2) {
    auto f = OpenSsl().SSL_set_ex_data;
    return f ? f(a0, a1, a2) : decltype(f(a0, a1, a2))();
}

int SSL_shutdown(SSL* a0) {
    auto f = OpenSsl().SSL_shutdown;
    return f ? f(a0) : decltype(f(a0))();
}

int SSL_write(SSL* a0, const void* a1, int a2) {
    auto f = OpenSsl().SSL_write;
    return f ? f(a0, a1, a2) : decltype(f(a0, a1, a2))();
}

const SSL_METHOD* TLS_client_method() {
    auto f = OpenSsl().TLS_client_method;
    return f ? f() : decltype(f())();
}

int X509_STORE_CTX_get_error(const X509_STORE_CTX* a0) {
    auto f = OpenSsl().X509_STORE_CTX_get_error;
    return f ? f(a0) : decltype(f(a0))();
}

void* X509_STORE_CTX_get_ex_data(const X509_STORE_CTX* a0, int a1) {
    auto f = OpenSsl().X509_STORE_CTX_get_ex_data;
    return f ? f(a0, a1) : decltype(f(a0, a1))();
}

int X509_VERIFY_PARAM_set1_ip_asc(X509_VERIFY_PARAM* a0, const char* a1) {
    auto f = OpenSsl().X509_VERIFY_PARAM_set1_ip_asc;
    return f ? f(a0, a1) : decltype(f(a0, a1))();
}

void X509_VERIFY_PARAM_set_hostflags(X509_VERIFY_PARAM* a0, unsigned int a1) {
    if (auto f = OpenSsl().X509_VERIFY_PARAM_set_hostflags) f(a0, a1);
}

const char* X509_verify_cert_error_string(long int a0) {
    auto f = OpenSsl().X509_verify_cert_error_string;
    return f ? f(a0) : kMissing;
}

}  // extern "C"
