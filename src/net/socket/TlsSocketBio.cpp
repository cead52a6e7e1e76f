#include "net/socket/TlsSocketBio.h"

#include <openssl/bio.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdint>

namespace PModule {

namespace {

int FdOf(BIO* b) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(BIO_get_data(b)));
}

bool Retryable(int err) {
    return err == EAGAIN || err == EWOULDBLOCK || err == EINTR || err == EINPROGRESS;
}

int Write(BIO* b, const char* data, int len) {
    BIO_clear_retry_flags(b);
    const ssize_t n = ::send(FdOf(b), data, static_cast<std::size_t>(len), MSG_NOSIGNAL);
    if (n < 0 && Retryable(errno)) BIO_set_retry_write(b);
    return static_cast<int>(n);
}

int Read(BIO* b, char* data, int len) {
    BIO_clear_retry_flags(b);
    const ssize_t n = ::recv(FdOf(b), data, static_cast<std::size_t>(len), 0);
    if (n < 0 && Retryable(errno)) BIO_set_retry_read(b);
    return static_cast<int>(n);
}

long Ctrl(BIO*, int cmd, long, void*) {
    return cmd == BIO_CTRL_FLUSH ? 1 : 0;
}

int Create(BIO* b) {
    BIO_set_init(b, 1);
    return 1;
}

BIO_METHOD* Method() {
    static BIO_METHOD* method = [] {
        BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "pmodule socket");
        BIO_meth_set_write(m, Write);
        BIO_meth_set_read(m, Read);
        BIO_meth_set_ctrl(m, Ctrl);
        BIO_meth_set_create(m, Create);
        return m;
    }();
    return method;
}

}  // namespace

bio_st* NewTlsSocketBio(int fd) {
    BIO* b = BIO_new(Method());
    if (b) BIO_set_data(b, reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)));
    return b;
}

}  // namespace PModule
