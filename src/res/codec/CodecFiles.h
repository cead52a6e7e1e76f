#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <span>
#include <string>

#include "base/Text.h"
#include "base/Value.h"
#include "engine/io/FileStage.h"
#include "res/codec/Base64.h"
#include "res/codec/CodecError.h"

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

// The byte-array operations refuse a null array, naming the parameter.
inline const base::BytesPtr& NotNull(const base::BytesPtr& b, const char* param = "bytes") {
    if (!b) throw CodecError(std::string("The byte array '") + param + "' is null.");
    return b;
}

// Counts `n` more output bytes into `total` and raises CodecError when that passes `maxBytes`
// (a decompression of outside data; `format` names the data in the message).
inline void CountOutput(std::size_t& total, std::size_t n, std::size_t maxBytes, const char* format) {
    if (n > maxBytes - total)
        throw CodecError(std::string("The ") + format + " data decompresses to more than " +
                         std::to_string(maxBytes) + " bytes.");
    total += n;
}

// A sink that appends to `out`, bounded as CountOutput says.
inline auto BoundedAppend(base::Bytes& out, std::size_t maxBytes, const char* format) {
    return [&out, maxBytes, format, total = std::size_t{0}](const std::uint8_t* p, std::size_t n) mutable {
        CountOutput(total, n, maxBytes, format);
        out.insert(out.end(), p, p + n);
    };
}

// The text forms of a codec: compressed bytes travel as Base64, decompressed bytes as UTF-8
// (invalid sequences replaced).
template <class Codec>
std::string CompressText(const std::string& text) {
    return Base64Encode(
        *Codec::Compress(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
}
template <class Codec>
std::string DecompressText(const std::string& base64) {
    base::BytesPtr b = Codec::Decompress(std::span<const std::uint8_t>(Base64Decode(base64)));
    return base::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(b->data()), b->size()));
}

// Copies until the input ends, kCopyBuffer bytes at a time. A stream error raises std::runtime_error.
inline constexpr std::size_t kCopyBuffer = 4096;
void CopyStream(std::istream& input, std::ostream& output);

}  // namespace PModule::codecfiles
