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

// Each forwarder has the name and C linkage of the OpenSSL function it stands for, so callers use
// the ordinary headers and link to these definitions. The name in PM_FORWARD is looked up in the
// table that OpenSsl() returns, so a function forwarded here also needs its X() entry in
// PM_OPENSSL_FUNCTIONS. The last argument is the result given without the library:
// decltype(f(a0))() names the return type without calling f and makes its zero value, a null
// pointer for BIO_get_data and 0 for an int. The VOID form has nothing to return and takes no such
// argument.
PM_FORWARD_VOID(OpenSsl, BIO_clear_flags, (BIO * a0, int a1), (a0, a1))
PM_FORWARD(OpenSsl, void*, BIO_get_data, (BIO * a0), (a0), decltype(f(a0))())
PM_FORWARD(OpenSsl, int, BIO_get_new_index, (), (), decltype(f())())
PM_FORWARD(OpenSsl, BIO_METHOD*, BIO_meth_new, (int a0, const char* a1), (a0, a1), decltype(f(a0, a1))())

int BIO_meth_set_create(BIO_METHOD* a0, int (*a1)(BIO*)) {
    // The member is the library's own function of the same name. The call has to go through this
    // pointer, as a plain BIO_meth_set_create(a0, a1) here would call this definition again
    // without end.
    auto f = OpenSsl().BIO_meth_set_create;
    // The operand of decltype is not evaluated, so the second branch never calls the null f. It
    // yields int(), which is 0, and the BIO_meth_set functions return 0 for failure and 1 for
    // success.
    return f ? f(a0, a1) : decltype(f(a0, a1))();
}

// The callback is handed over unchanged and is later called from inside the library with a command
// number and its two arguments. A method that carries TLS has to answer BIO_CTRL_FLUSH with a
// positive value, since libssl flushes its write BIO through this callback and takes 0 or less as
// a failed write.
int BIO_meth_set_ctrl(BIO_METHOD* a0, long int (*a1)(BIO*, int, long int, void*)) {
    auto f = OpenSsl().BIO_meth_set_ctrl;
    return f ? f(a0, a1) : decltype(f(a0, a1))();
}

// The read callback gets a buffer and its size and returns the number of bytes it stored. When no
// data is there yet it returns a value of 0 or less and marks the BIO for retry through
// BIO_set_flags, which is how SSL_get_error tells "wait for more" from a broken connection.
int BIO_meth_set_read(BIO_METHOD* a0, int (*a1)(BIO*, char*, int)) {
    auto f = OpenSsl().BIO_meth_set_read;
    return f ? f(a0, a1) : decltype(f(a0, a1))();
}

// The write callback mirrors the read one: it returns how many bytes it took, which may be fewer
// than offered, and clears old retry flags with BIO_clear_flags before it tries, so that a past
// "would block" is not taken for the present result.
int BIO_meth_set_write(BIO_METHOD* a0, int (*a1)(BIO*, const char*, int)) {
    auto f = OpenSsl().BIO_meth_set_write;
    return f ? f(a0, a1) : decltype(f(a0, a1))();
}

// BIO_new runs the method's create callback, so the callbacks have to be set on the method before
// the first BIO is made from it. A BIO whose method has a create callback starts uninitialised,
// and reads and writes on it fail until BIO_set_init is given a non-zero value. BIO_set_data
// stores a bare pointer that the callbacks fetch with BIO_get_data; the BIO does not own what it
// points to.
PM_FORWARD(OpenSsl, BIO*, BIO_new, (const BIO_METHOD* a0), (a0), decltype(f(a0))())
PM_FORWARD_VOID(OpenSsl, BIO_set_data, (BIO * a0, void* a1), (a0, a1))
PM_FORWARD_VOID(OpenSsl, BIO_set_flags, (BIO * a0, int a1), (a0, a1))
PM_FORWARD_VOID(OpenSsl, BIO_set_init, (BIO * a0, int a1), (a0, a1))

int CRYPTO_get_ex_new_index(int a0, long int a1, void* a2, CRYPTO_EX_new(*a3), CRYPTO_EX_dup(*a4),
                            CRYPTO_EX_free(*a5)) {
    // SSL_get_ex_new_index is a macro over this function, with the object class as the first
    // argument, so a slot reserved for SSL objects comes through here as well. The index is what
    // SSL_set_ex_data and SSL_get_ex_data later take to store and find the caller's pointer.
    // CRYPTO_EX_new, CRYPTO_EX_dup and CRYPTO_EX_free are function types, hence the pointer
    // declarators in the parameter list.
    auto f = OpenSsl().CRYPTO_get_ex_new_index;
    return f ? f(a0, a1, a2, a3, a4, a5) : decltype(f(a0, a1, a2, a3, a4, a5))();
}

// The error queue belongs to the calling thread, and SSL_get_error looks at it as well as at the
// return value. An entry left by an earlier call can therefore make a later read or write look
// failed, unless the queue is cleared before that call.
PM_FORWARD_VOID(OpenSsl, ERR_clear_error, (), ())

void ERR_error_string_n(long unsigned int a0, char* a1, size_t a2) {
    // This one returns nothing, so a missing library has to show in the buffer: leaving it alone
    // would let the caller print uninitialised bytes. snprintf cuts the text to fit and ends it
    // with a zero byte, so a buffer of 8 receives "OpenSSL" and its terminator. A null buffer or a
    // size of 0 is left untouched, as there is no room even for the terminator.
    if (auto f = OpenSsl().ERR_error_string_n)
        f(a0, a1, a2);
    else if (a1 && a2 > 0)
        std::snprintf(a1, a2, "%s", kMissing);
}

// ERR_get_error removes the oldest entry and ERR_peek_error leaves it in place; both return 0 for
// an empty queue, so a loop that drains errors ends at once when the library is absent. Further
// down, SSL_CTX_ctrl and SSL_ctrl also serve header macros such as SSL_CTX_set_min_proto_version
// and SSL_set_tlsext_host_name, which expand to them. X509_verify_cert_error_string falls back to
// kMissing instead of null, so its result can still be printed as text.
PM_FORWARD(OpenSsl, long unsigned int, ERR_get_error, (), (), decltype(f())())
PM_FORWARD(OpenSsl, long unsigned int, ERR_peek_error, (), (), decltype(f())())
PM_FORWARD_VOID(OpenSsl, EVP_CIPHER_CTX_free, (EVP_CIPHER_CTX * a0), (a0))
PM_FORWARD(OpenSsl, EVP_CIPHER_CTX*, EVP_CIPHER_CTX_new, (), (), decltype(f())())
PM_FORWARD(OpenSsl, int, EVP_CipherFinal_ex, (EVP_CIPHER_CTX * a0, unsigned char* a1, int* a2), (a0, a1, a2),
           decltype(f(a0, a1, a2))())
PM_FORWARD(OpenSsl, int, EVP_CipherInit_ex,
           (EVP_CIPHER_CTX * a0, const EVP_CIPHER* a1, ENGINE* a2, const unsigned char* a3,
            const unsigned char* a4, int a5),
           (a0, a1, a2, a3, a4, a5), decltype(f(a0, a1, a2, a3, a4, a5))())
PM_FORWARD(OpenSsl, int, EVP_CipherUpdate,
           (EVP_CIPHER_CTX * a0, unsigned char* a1, int* a2, const unsigned char* a3, int a4),
           (a0, a1, a2, a3, a4), decltype(f(a0, a1, a2, a3, a4))())
PM_FORWARD(OpenSsl, int, EVP_DecodeBlock, (unsigned char* a0, const unsigned char* a1, int a2), (a0, a1, a2),
           decltype(f(a0, a1, a2))())
PM_FORWARD(OpenSsl, int, EVP_Digest,
           (const void* a0, size_t a1, unsigned char* a2, unsigned int* a3, const EVP_MD* a4, ENGINE* a5),
           (a0, a1, a2, a3, a4, a5), decltype(f(a0, a1, a2, a3, a4, a5))())
PM_FORWARD(OpenSsl, int, EVP_DigestFinal_ex, (EVP_MD_CTX * a0, unsigned char* a1, unsigned int* a2),
           (a0, a1, a2), decltype(f(a0, a1, a2))())
PM_FORWARD(OpenSsl, int, EVP_DigestInit_ex, (EVP_MD_CTX * a0, const EVP_MD* a1, ENGINE* a2), (a0, a1, a2),
           decltype(f(a0, a1, a2))())
PM_FORWARD(OpenSsl, int, EVP_DigestSign,
           (EVP_MD_CTX * a0, unsigned char* a1, size_t* a2, const unsigned char* a3, size_t a4),
           (a0, a1, a2, a3, a4), decltype(f(a0, a1, a2, a3, a4))())
PM_FORWARD(OpenSsl, int, EVP_DigestSignInit,
           (EVP_MD_CTX * a0, EVP_PKEY_CTX** a1, const EVP_MD* a2, ENGINE* a3, EVP_PKEY* a4),
           (a0, a1, a2, a3, a4), decltype(f(a0, a1, a2, a3, a4))())
PM_FORWARD(OpenSsl, int, EVP_DigestUpdate, (EVP_MD_CTX * a0, const void* a1, size_t a2), (a0, a1, a2),
           decltype(f(a0, a1, a2))())
PM_FORWARD(OpenSsl, int, EVP_DigestVerify,
           (EVP_MD_CTX * a0, const unsigned char* a1, size_t a2, const unsigned char* a3, size_t a4),
           (a0, a1, a2, a3, a4), decltype(f(a0, a1, a2, a3, a4))())
PM_FORWARD(OpenSsl, int, EVP_DigestVerifyInit,
           (EVP_MD_CTX * a0, EVP_PKEY_CTX** a1, const EVP_MD* a2, ENGINE* a3, EVP_PKEY* a4),
           (a0, a1, a2, a3, a4), decltype(f(a0, a1, a2, a3, a4))())
PM_FORWARD(OpenSsl, int, EVP_EncodeBlock, (unsigned char* a0, const unsigned char* a1, int a2), (a0, a1, a2),
           decltype(f(a0, a1, a2))())
PM_FORWARD_VOID(OpenSsl, EVP_MD_CTX_free, (EVP_MD_CTX * a0), (a0))
PM_FORWARD(OpenSsl, EVP_MD_CTX*, EVP_MD_CTX_new, (), (), decltype(f())())
PM_FORWARD_VOID(OpenSsl, EVP_PKEY_free, (EVP_PKEY * a0), (a0))
PM_FORWARD(OpenSsl, int, EVP_PKEY_get_raw_public_key, (const EVP_PKEY* a0, unsigned char* a1, size_t* a2),
           (a0, a1, a2), decltype(f(a0, a1, a2))())
PM_FORWARD(OpenSsl, EVP_PKEY*, EVP_PKEY_new_raw_private_key,
           (int a0, ENGINE* a1, const unsigned char* a2, size_t a3), (a0, a1, a2, a3),
           decltype(f(a0, a1, a2, a3))())
PM_FORWARD(OpenSsl, EVP_PKEY*, EVP_PKEY_new_raw_public_key,
           (int a0, ENGINE* a1, const unsigned char* a2, size_t a3), (a0, a1, a2, a3),
           decltype(f(a0, a1, a2, a3))())
PM_FORWARD(OpenSsl, const EVP_CIPHER*, EVP_aes_256_cbc, (), (), decltype(f())())
PM_FORWARD(OpenSsl, const EVP_MD*, EVP_md5, (), (), decltype(f())())
PM_FORWARD(OpenSsl, const EVP_MD*, EVP_sha1, (), (), decltype(f())())
PM_FORWARD_VOID(OpenSsl, OPENSSL_cleanse, (void* a0, size_t a1), (a0, a1))
PM_FORWARD(OpenSsl, int, RAND_bytes, (unsigned char* a0, int a1), (a0, a1), decltype(f(a0, a1))())
PM_FORWARD(OpenSsl, long int, SSL_CTX_ctrl, (SSL_CTX * a0, int a1, long int a2, void* a3), (a0, a1, a2, a3),
           decltype(f(a0, a1, a2, a3))())
PM_FORWARD_VOID(OpenSsl, SSL_CTX_free, (SSL_CTX * a0), (a0))
PM_FORWARD(OpenSsl, int, SSL_CTX_load_verify_locations, (SSL_CTX * a0, const char* a1, const char* a2),
           (a0, a1, a2), decltype(f(a0, a1, a2))())
PM_FORWARD(OpenSsl, SSL_CTX*, SSL_CTX_new, (const SSL_METHOD* a0), (a0), decltype(f(a0))())
PM_FORWARD(OpenSsl, int, SSL_CTX_set_default_verify_paths, (SSL_CTX * a0), (a0), decltype(f(a0))())
PM_FORWARD_VOID(OpenSsl, SSL_CTX_set_verify, (SSL_CTX * a0, int a1, SSL_verify_cb a2), (a0, a1, a2))
PM_FORWARD(OpenSsl, int, SSL_connect, (SSL * a0), (a0), decltype(f(a0))())
PM_FORWARD(OpenSsl, long int, SSL_ctrl, (SSL * a0, int a1, long int a2, void* a3), (a0, a1, a2, a3),
           decltype(f(a0, a1, a2, a3))())
PM_FORWARD_VOID(OpenSsl, SSL_free, (SSL * a0), (a0))
PM_FORWARD(OpenSsl, X509_VERIFY_PARAM*, SSL_get0_param, (SSL * a0), (a0), decltype(f(a0))())
PM_FORWARD(OpenSsl, int, SSL_get_error, (const SSL* a0, int a1), (a0, a1), decltype(f(a0, a1))())
PM_FORWARD(OpenSsl, void*, SSL_get_ex_data, (const SSL* a0, int a1), (a0, a1), decltype(f(a0, a1))())
PM_FORWARD(OpenSsl, int, SSL_get_ex_data_X509_STORE_CTX_idx, (), (), decltype(f())())
PM_FORWARD(OpenSsl, long int, SSL_get_verify_result, (const SSL* a0), (a0), decltype(f(a0))())
PM_FORWARD(OpenSsl, int, SSL_is_init_finished, (const SSL* a0), (a0), decltype(f(a0))())
PM_FORWARD(OpenSsl, SSL*, SSL_new, (SSL_CTX * a0), (a0), decltype(f(a0))())
PM_FORWARD(OpenSsl, int, SSL_pending, (const SSL* a0), (a0), decltype(f(a0))())
PM_FORWARD(OpenSsl, int, SSL_read, (SSL * a0, void* a1, int a2), (a0, a1, a2), decltype(f(a0, a1, a2))())
PM_FORWARD(OpenSsl, int, SSL_set1_host, (SSL * a0, const char* a1), (a0, a1), decltype(f(a0, a1))())
PM_FORWARD_VOID(OpenSsl, SSL_set_bio, (SSL * a0, BIO* a1, BIO* a2), (a0, a1, a2))
PM_FORWARD(OpenSsl, int, SSL_set_ex_data, (SSL * a0, int a1, void* a2), (a0, a1, a2),
           decltype(f(a0, a1, a2))())
PM_FORWARD(OpenSsl, int, SSL_shutdown, (SSL * a0), (a0), decltype(f(a0))())
PM_FORWARD(OpenSsl, int, SSL_write, (SSL * a0, const void* a1, int a2), (a0, a1, a2),
           decltype(f(a0, a1, a2))())
PM_FORWARD(OpenSsl, const SSL_METHOD*, TLS_client_method, (), (), decltype(f())())
PM_FORWARD(OpenSsl, int, X509_STORE_CTX_get_error, (const X509_STORE_CTX* a0), (a0), decltype(f(a0))())
PM_FORWARD(OpenSsl, void*, X509_STORE_CTX_get_ex_data, (const X509_STORE_CTX* a0, int a1), (a0, a1),
           decltype(f(a0, a1))())
PM_FORWARD(OpenSsl, int, X509_VERIFY_PARAM_set1_ip_asc, (X509_VERIFY_PARAM * a0, const char* a1), (a0, a1),
           decltype(f(a0, a1))())
PM_FORWARD_VOID(OpenSsl, X509_VERIFY_PARAM_set_hostflags, (X509_VERIFY_PARAM * a0, unsigned int a1), (a0, a1))
PM_FORWARD(OpenSsl, const char*, X509_verify_cert_error_string, (long int a0), (a0), kMissing)

}  // extern "C"
