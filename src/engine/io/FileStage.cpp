#include "engine/io/FileStage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {
[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
    throw std::filesystem::filesystem_error(what, std::filesystem::path(path),
                                            std::error_code(err, std::generic_category()));
}
}  // namespace

FileStage::FileStage(std::string target) : target_(std::move(target)) {
    static std::atomic<unsigned> counter{0};
    std::size_t slash = target_.find_last_of('/');
    std::string dir = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    // Part of the name is enough to tell the stage apart; all of it could pass the length limit.
    std::string name = (slash == std::string::npos ? target_ : target_.substr(slash + 1)).substr(0, 100);
    // A hidden name keeps the stage out of the walks, which skip dot names.
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temp_ =
            dir + "." + name + "." + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".tmp";
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt > 100)) Fail("Could not create file", target_, errno);
    }
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) (void)::fchmod(fd_, st.st_mode & 07777);
}

FileStage::~FileStage() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

void FileStage::SetMode(unsigned mode) {
    if (::fchmod(fd_, static_cast<mode_t>(mode & 07777)) != 0) Fail("Could not create file", target_, errno);
}

void FileStage::Write(const void* data, std::size_t size) {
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

void FileStage::Close() {
    if (::fsync(fd_) != 0) Fail("Could not write file", target_, errno);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail("Could not write file", target_, errno);
}

void FileStage::Commit() {
    Close();
    if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail("Could not replace file", target_, errno);
    temp_.clear();
}

void FileStage::CommitNoReplace() {
    Close();
    if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) {
        temp_.clear();
        return;
    }
    if (errno != EINVAL && errno != ENOSYS) Fail("Could not create file", target_, errno);
    // File systems without the no-replace rename: a hard link is just as exclusive.
    if (::link(temp_.c_str(), target_.c_str()) != 0) Fail("Could not create file", target_, errno);
}

}  // namespace engine
