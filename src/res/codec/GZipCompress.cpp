#include "res/codec/GZipCompress.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

#include "base/Text.h"
#include "core/PDebug.h"
#include "res/codec/Base64.h"
#include "res/codec/CodecFiles.h"

namespace PModule::PCompress {

namespace {

// z_stream counts in uInt.
constexpr std::size_t kSlice = 1u << 30;
constexpr int kGzipWindow = 15 + 16;

std::string ZMessage(const z_stream& s, int rc) {
    if (rc == Z_MEM_ERROR) return "Out of memory for zlib.";
    return std::string("The gzip data is corrupt: ") + (s.msg ? s.msg : zError(rc)) + ".";
}

class Compressor {
public:
    Compressor() {
        if (int rc = deflateInit2(&s_, GZipCompress::kLevel, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY);
            rc != Z_OK)
            throw CodecError(ZMessage(s_, rc));
    }
    ~Compressor() { deflateEnd(&s_); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    std::size_t Bound(std::size_t n) { return deflateBound(&s_, static_cast<uLong>(n)); }

    template <class Sink>
    void Feed(const std::uint8_t* p, std::size_t n, Sink&& sink) {
        while (n > 0) {
            std::size_t m = std::min(n, kSlice);
            s_.next_in = const_cast<Bytef*>(p);
            s_.avail_in = static_cast<uInt>(m);
            while (s_.avail_in > 0) Step(Z_NO_FLUSH, sink);
            p += m;
            n -= m;
        }
    }

    template <class Sink>
    void Finish(Sink&& sink) {
        while (Step(Z_FINISH, sink) != Z_STREAM_END) {
        }
    }

private:
    template <class Sink>
    int Step(int flush, Sink& sink) {
        s_.next_out = buf_;
        s_.avail_out = sizeof buf_;
        int rc = deflate(&s_, flush);
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) throw CodecError(ZMessage(s_, rc));
        sink(buf_, sizeof buf_ - s_.avail_out);
        return rc;
    }

    z_stream s_{};
    Bytef buf_[1 << 16];
};

// Decodes one or more gzip members that follow each other.
class Decompressor {
public:
    Decompressor() {
        if (int rc = inflateInit2(&s_, kGzipWindow); rc != Z_OK) throw CodecError(ZMessage(s_, rc));
    }
    ~Decompressor() { inflateEnd(&s_); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    template <class Sink>
    void Feed(const std::uint8_t* p, std::size_t n, Sink&& sink) {
        while (n > 0) {
            std::size_t m = std::min(n, kSlice);
            s_.next_in = const_cast<Bytef*>(p);
            s_.avail_in = static_cast<uInt>(m);
            do {
                if (!inMember_) {
                    if (members_ > 0) inflateReset(&s_);
                    inMember_ = true;
                }
                s_.next_out = buf_;
                s_.avail_out = sizeof buf_;
                int rc = inflate(&s_, Z_NO_FLUSH);
                if (rc == Z_NEED_DICT) rc = Z_DATA_ERROR;
                if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) throw CodecError(ZMessage(s_, rc));
                sink(buf_, sizeof buf_ - s_.avail_out);
                if (rc == Z_STREAM_END) {
                    inMember_ = false;
                    ++members_;
                }
            } while (s_.avail_in > 0 || (inMember_ && s_.avail_out == 0));
            p += m;
            n -= m;
        }
    }

    void Finish() const {
        if (members_ == 0 && !inMember_) throw CodecError("The gzip data is empty.");
        if (inMember_) throw CodecError("The gzip data ends before its trailer.");
    }

private:
    z_stream s_{};
    bool inMember_ = false;
    std::size_t members_ = 0;
    Bytef buf_[1 << 16];
};

}  // namespace

base::BytesPtr GZipCompress::Compress(const base::BytesPtr& bytes) {
    return Compress(std::span(*codecfiles::NotNull(bytes)));
}

base::BytesPtr GZipCompress::Compress(std::span<const std::uint8_t> bytes) {
    auto out = std::make_shared<base::Bytes>();
    auto c = std::make_unique<Compressor>();
    out->reserve(c->Bound(bytes.size()));
    auto append = [&out](const Bytef* p, std::size_t n) { out->insert(out->end(), p, p + n); };
    c->Feed(bytes.data(), bytes.size(), append);
    c->Finish(append);
    return out;
}

base::BytesPtr GZipCompress::Decompress(const base::BytesPtr& bytes) {
    return Decompress(std::span(*codecfiles::NotNull(bytes)));
}

base::BytesPtr GZipCompress::Decompress(std::span<const std::uint8_t> bytes) {
    auto out = std::make_shared<base::Bytes>();
    out->reserve(std::min(bytes.size(), std::size_t{1} << 24) * 4);
    auto d = std::make_unique<Decompressor>();
    d->Feed(bytes.data(), bytes.size(),
            [&out](const Bytef* p, std::size_t n) { out->insert(out->end(), p, p + n); });
    d->Finish();
    return out;
}

base::BytesPtr GZipCompress::Decompress(std::span<const std::uint8_t> bytes, std::size_t maxBytes) {
    auto out = std::make_shared<base::Bytes>();
    out->reserve(std::min({bytes.size() * 4, maxBytes, std::size_t{1} << 24}));
    auto d = std::make_unique<Decompressor>();
    auto sink = codecfiles::BoundedAppend(*out, maxBytes, "gzip");
    d->Feed(bytes.data(), bytes.size(), [&sink](const Bytef* p, std::size_t n) { sink(p, n); });
    d->Finish();
    return out;
}

std::string GZipCompress::Compress(const std::string& inputString) {
    return codecfiles::CompressText<GZipCompress>(inputString);
}

std::string GZipCompress::Decompress(const std::string& inputString) {
    return codecfiles::DecompressText<GZipCompress>(inputString);
}

bool GZipCompress::Compress(const std::string& srcPath, const std::string& desPath) {
    try {
        auto c = std::make_unique<Compressor>();
        codecfiles::TransformFile(
            srcPath, desPath,
            [&](const std::uint8_t* p, std::size_t n, auto& write) { c->Feed(p, n, write); },
            [&](auto& write) { c->Finish(write); });
        return true;
    } catch (const std::exception& ex) {
        PDebug::LogError(std::string("GZipCompress Compress Error:") + ex.what());
        return false;
    }
}

bool GZipCompress::Decompress(const std::string& srcPath, const std::string& desPath) {
    return Decompress(srcPath, desPath, SIZE_MAX);
}

bool GZipCompress::Decompress(const std::string& srcPath, const std::string& desPath, std::size_t maxBytes) {
    try {
        auto d = std::make_unique<Decompressor>();
        std::size_t total = 0;
        codecfiles::TransformFile(
            srcPath, desPath,
            [&](const std::uint8_t* p, std::size_t n, auto& write) {
                d->Feed(p, n, [&](const std::uint8_t* q, std::size_t m) {
                    codecfiles::CountOutput(total, m, maxBytes, "gzip");
                    write(q, m);
                });
            },
            [&](auto&) { d->Finish(); });
        return true;
    } catch (const std::exception& ex) {
        PDebug::LogError(std::string("GZipCompress Decompress Error:") + ex.what());
        return false;
    }
}

void GZipCompress::CopyTo(std::istream& input, std::ostream& output) {
    codecfiles::CopyStream(input, output);
}

}  // namespace PModule::PCompress
