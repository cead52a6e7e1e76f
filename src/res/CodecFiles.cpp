#include "res/CodecFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace PModule::codecfiles {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
    throw std::runtime_error(what + " '" + path + "': " + std::strerror(err));
}

}  // namespace

Reader::Reader(const std::string& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) Fail("Could not open file", path, errno);
}

Reader::~Reader() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t Reader::Read(void* buf, std::size_t size) {
    for (;;) {
        ssize_t n = ::read(fd_, buf, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) Fail("Could not read file", path_, errno);
    }
}

base::Bytes Reader::ReadAll() {
    constexpr std::size_t kChunk = 1 << 16;
    base::Bytes out;
    struct stat st {};
    // Room for the whole file and the read that finds its end, so a regular file is not copied.
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        out.reserve(static_cast<std::size_t>(st.st_size) + kChunk);
    for (;;) {
        std::size_t have = out.size();
        out.resize(have + kChunk);
        std::size_t n = Read(out.data() + have, kChunk);
        out.resize(have + n);
        if (n == 0) break;
    }
    return out;
}

StagedWriter::StagedWriter(std::string target) : target_(std::move(target)) {
    static std::atomic<unsigned> counter{0};
    auto slash = target_.find_last_of('/');
    std::string dir = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temp_ = dir + "." + name + "." + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".part";
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt > 100)) Fail("Could not create file", target_, errno);
    }
    // A replaced file keeps its permissions, as rewriting it in place would.
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) (void)::fchmod(fd_, st.st_mode & 07777);
}

StagedWriter::~StagedWriter() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temp_.c_str());
    }
}

void StagedWriter::Write(const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Could not write file", target_, errno);
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

void StagedWriter::Commit() {
    if (::fsync(fd_) != 0) Fail("Could not write file", target_, errno);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp_.c_str());
        Fail("Could not write file", target_, err);
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        int err = errno;
        ::unlink(temp_.c_str());
        Fail("Could not replace file", target_, err);
    }
}

void CopyStream(std::istream& input, std::ostream& output) {
    char buf[kCopyBuffer];
    for (;;) {
        input.read(buf, sizeof buf);
        std::streamsize n = input.gcount();
        if (n > 0 && !output.write(buf, n)) throw std::runtime_error("Could not write to the output stream");
        if (!input) {
            if (input.bad()) throw std::runtime_error("Could not read from the input stream");
            break;
        }
    }
}

}  // namespace PModule::codecfiles
