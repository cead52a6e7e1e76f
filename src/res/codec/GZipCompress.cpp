#include "res/codec/GZipCompress.h"

#include <zlib.h>

#include "res/codec/CodecFiles.h"

namespace PModule::PCompress {

namespace {

constexpr int kGzipWindow = 15 + 16;

std::string ZMessage(const z_stream& s, int rc) {
    if (rc == Z_MEM_ERROR) return "Out of memory for zlib.";
    return std::string("The gzip data is corrupt: ") + (s.msg ? s.msg : zError(rc)) + ".";
}

// Points a zlib stream at one slice of input.
void Point(z_stream& s, const std::uint8_t* p, std::size_t n) {
    s.next_in = const_cast<Bytef*>(p);
    s.avail_in = static_cast<uInt>(n);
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
        codecfiles::InSlices(p, n, [&](const std::uint8_t* q, std::size_t m) {
            Point(s_, q, m);
            while (s_.avail_in > 0) Step(Z_NO_FLUSH, sink);
        });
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
        codecfiles::InSlices(p, n, [&](const std::uint8_t* q, std::size_t m) {
            Point(s_, q, m);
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
        });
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

struct Gzip {
    using Compressor = PCompress::Compressor;
    using Decompressor = PCompress::Decompressor;
    static constexpr const char* kClass = "GZipCompress";
    static constexpr const char* kFormat = "gzip";
};
using Forms = codecfiles::StreamCodec<Gzip>;

}  // namespace

base::BytesPtr GZipCompress::Compress(const base::BytesPtr& bytes) {
    return Forms::Compress(std::span(*codecfiles::NotNull(bytes)));
}

base::BytesPtr GZipCompress::Compress(std::span<const std::uint8_t> bytes) {
    return Forms::Compress(bytes);
}

base::BytesPtr GZipCompress::Decompress(const base::BytesPtr& bytes) {
    return Forms::Decompress(std::span(*codecfiles::NotNull(bytes)));
}

base::BytesPtr GZipCompress::Decompress(std::span<const std::uint8_t> bytes) {
    return Forms::Decompress(bytes);
}

base::BytesPtr GZipCompress::Decompress(std::span<const std::uint8_t> bytes, std::size_t maxBytes) {
    return Forms::Decompress(bytes, maxBytes);
}

std::string GZipCompress::Compress(const std::string& inputString) {
    return Forms::CompressText(inputString);
}

std::string GZipCompress::Decompress(const std::string& inputString) {
    return Forms::DecompressText(inputString);
}

bool GZipCompress::Compress(const std::string& srcPath, const std::string& desPath) {
    return Forms::CompressFile(srcPath, desPath);
}

bool GZipCompress::Decompress(const std::string& srcPath, const std::string& desPath) {
    return Forms::DecompressFile(srcPath, desPath, codecfiles::DecompressedBound());
}

bool GZipCompress::Decompress(const std::string& srcPath, const std::string& desPath, std::size_t maxBytes) {
    return Forms::DecompressFile(srcPath, desPath, maxBytes);
}

void GZipCompress::CopyTo(std::istream& input, std::ostream& output) {
    codecfiles::CopyStream(input, output);
}

}  // namespace PModule::PCompress
