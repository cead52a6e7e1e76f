#pragma once

#include <algorithm>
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

// Hands `n` bytes to a stream whose counters are 32 bits wide, in slices it can count:
// `take(data, size)` points the stream at one slice and runs it until the slice is used up.
template <class Take>
void InSlices(const std::uint8_t* p, std::size_t n, Take&& take) {
    constexpr std::size_t kSlice = std::size_t{1} << 30;
    while (n > 0) {
        const std::size_t m = n < kSlice ? n : kSlice;
        take(p, m);
        p += m;
        n -= m;
    }
}

// The bound of a decompression whose caller names none: the limits table's.
std::size_t DecompressedBound();
// The file forms' error line, through the framework's log.
void LogFileError(const std::string& line);

// The byte, text and file forms of a stream codec (gzip, bzip2) over its `Traits`: a
// `Compressor` (Bound(n) for the output's likely size, Feed(p, n, sink), Finish(sink)), a
// `Decompressor` (Feed(p, n, sink), Finish()), `kClass` (the class the file forms' log lines
// name) and `kFormat` (the data's name in errors). Every decompression is bounded, by the
// caller's bound or else by the limits table, so that outside data cannot grow without end.
// Byte and text forms raise CodecError; file forms log and answer false.
template <class Traits>
struct StreamCodec {
    using Compressor = typename Traits::Compressor;
    using Decompressor = typename Traits::Decompressor;

    static base::BytesPtr Compress(std::span<const std::uint8_t> bytes) {
        auto out = std::make_shared<base::Bytes>();
        auto c = std::make_unique<Compressor>();
        out->reserve(c->Bound(bytes.size()));
        auto append = [&out](const std::uint8_t* p, std::size_t n) { out->insert(out->end(), p, p + n); };
        c->Feed(bytes.data(), bytes.size(), append);
        c->Finish(append);
        return out;
    }

    static base::BytesPtr Decompress(std::span<const std::uint8_t> bytes, std::size_t maxBytes) {
        auto out = std::make_shared<base::Bytes>();
        out->reserve(std::min({bytes.size() * 4, maxBytes, std::size_t{1} << 24}));
        auto d = std::make_unique<Decompressor>();
        d->Feed(bytes.data(), bytes.size(), BoundedAppend(*out, maxBytes, Traits::kFormat));
        d->Finish();
        return out;
    }
    static base::BytesPtr Decompress(std::span<const std::uint8_t> bytes) {
        return Decompress(bytes, DecompressedBound());
    }

    // Compressed bytes travel as Base64, decompressed ones as UTF-8 (invalid sequences replaced).
    static std::string CompressText(const std::string& text) {
        return Base64Encode(
            *Compress(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
    }
    static std::string DecompressText(const std::string& base64) {
        base::BytesPtr b = Decompress(std::span<const std::uint8_t>(Base64Decode(base64)));
        return base::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(b->data()), b->size()));
    }

    static bool CompressFile(const std::string& srcPath, const std::string& desPath) {
        return Logged("Compress", [&] {
            auto c = std::make_unique<Compressor>();
            TransformFile(
                srcPath, desPath,
                [&](const std::uint8_t* p, std::size_t n, auto& write) { c->Feed(p, n, write); },
                [&](auto& write) { c->Finish(write); });
        });
    }
    static bool DecompressFile(const std::string& srcPath, const std::string& desPath, std::size_t maxBytes) {
        return Logged("Decompress", [&] {
            auto d = std::make_unique<Decompressor>();
            std::size_t total = 0;
            TransformFile(
                srcPath, desPath,
                [&](const std::uint8_t* p, std::size_t n, auto& write) {
                    d->Feed(p, n, [&](const std::uint8_t* q, std::size_t m) {
                        CountOutput(total, m, maxBytes, Traits::kFormat);
                        write(q, m);
                    });
                },
                [&](auto&) { d->Finish(); });
        });
    }

    // Runs a file operation: false, with "<class> <op> Error:<reason>" logged, when it throws.
    template <class F>
    static bool Logged(const char* op, F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& ex) {
            LogFileError(std::string(Traits::kClass) + " " + op + " Error:" + ex.what());
            return false;
        }
    }
};

// Copies until the input ends, kCopyBuffer bytes at a time. A stream error raises std::runtime_error.
inline constexpr std::size_t kCopyBuffer = 4096;
void CopyStream(std::istream& input, std::ostream& output);

}  // namespace PModule::codecfiles
