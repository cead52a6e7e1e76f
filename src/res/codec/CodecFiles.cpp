/*
 * Gives the codecs their file and stream access: a reader that owns one descriptor from
 * construction to destruction, a chunked stream copy, the size limit for decompressed data and an
 * error log call. Failed opens, reads and writes surface as std::runtime_error.
 */
#include "res/codec/CodecFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "base/Limits.h"
#include "base/Text.h"
#include "core/PDebug.h"

namespace PModule::codecfiles {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
    // The path goes into log lines: a script may pass any text as one.
    throw std::runtime_error(what + " '" + base::Abbreviate(path) + "': " + std::strerror(err));
}

}  // namespace

Reader::Reader(const std::string& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) Fail("Could not open file", path, errno);
}

Reader::~Reader() {
    if (fd_ >= 0) ::close(fd_);
}

// May return fewer bytes than asked for; 0 means the end of the file when size is not 0. A read
// interrupted by a signal is retried.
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
        // Trims the chunk to what arrived, so short reads leave no gap.
        out.resize(have + n);
        if (n == 0) break;
    }
    return out;
}

std::size_t DecompressedBound() {
    // A negative limit becomes 0; cast directly, it would turn into a huge unsigned bound.
    return static_cast<std::size_t>(std::max<std::int64_t>(0, base::GetLimits().decompressedSize));
}

void LogFileError(const std::string& line) {
    PDebug::LogError(line);
}

void CopyStream(std::istream& input, std::ostream& output) {
    char buf[kCopyBuffer];
    for (;;) {
        input.read(buf, sizeof buf);
        std::streamsize n = input.gcount();
        // The last, partly filled read already sets the stream's fail state, so its bytes are
        // written before that state is tested.
        if (n > 0 && !output.write(buf, n)) throw std::runtime_error("Could not write to the output stream");
        if (!input) {
            if (input.bad()) throw std::runtime_error("Could not read from the input stream");
            break;
        }
    }
}

}  // namespace PModule::codecfiles
