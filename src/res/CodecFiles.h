#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "base/Value.h"
#include "engine/FileStage.h"

namespace PModule::codecfiles {

// A file opened for reading. Errors raise std::runtime_error with the path and the system's reason.
class Reader {
public:
    explicit Reader(const std::string& path);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Up to `size` bytes; 0 at the end of the file.
    std::size_t Read(void* buf, std::size_t size);
    // The rest of the file.
    base::Bytes ReadAll();

private:
    std::string path_;
    int fd_ = -1;
};

inline constexpr std::size_t kFileChunk = 1 << 16;

// Streams a file through a codec into a staged destination: `feed(data, size, write)` for each
// chunk, then `finish(write)`, where `write(data, size)` appends to the destination. The
// destination is replaced only when everything succeeded. Errors raise std::runtime_error.
template <class Feed, class Finish>
void TransformFile(const std::string& srcPath, const std::string& desPath, Feed&& feed, Finish&& finish) {
    Reader in(srcPath);
    engine::FileStage out(desPath);
    auto write = [&out](const std::uint8_t* p, std::size_t n) { out.Write(p, n); };
    auto buf = std::make_unique_for_overwrite<std::uint8_t[]>(kFileChunk);
    while (std::size_t n = in.Read(buf.get(), kFileChunk)) feed(buf.get(), n, write);
    finish(write);
    out.Commit();
}

// Copies until the input ends, kCopyBuffer bytes at a time. A stream error raises std::runtime_error.
inline constexpr std::size_t kCopyBuffer = 4096;
void CopyStream(std::istream& input, std::ostream& output);

}  // namespace PModule::codecfiles
