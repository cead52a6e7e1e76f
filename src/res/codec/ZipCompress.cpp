#include "res/codec/ZipCompress.h"

#include <bzlib.h>
#include <zip.h>

#include <algorithm>
#include <memory>

#include "base/Text.h"
#include "core/PDebug.h"
#include "engine/io/FileStage.h"
#include "res/codec/Base64.h"
#include "res/codec/CodecFiles.h"

namespace PModule::PCompress {

namespace {

// bz_stream counts in unsigned int.
constexpr std::size_t kSlice = 1u << 30;

std::string BzMessage(int rc) {
    switch (rc) {
        case BZ_DATA_ERROR_MAGIC:
            return "The data is not in bzip2 format.";
        case BZ_DATA_ERROR:
            return "The bzip2 data is corrupt.";
        case BZ_MEM_ERROR:
            return "Out of memory for bzip2.";
        default:
            return "bzip2 error " + std::to_string(rc) + ".";
    }
}

class Compressor {
public:
    Compressor() {
        if (int rc = BZ2_bzCompressInit(&s_, 9, 0, 0); rc != BZ_OK) throw CodecError(BzMessage(rc));
    }
    ~Compressor() { BZ2_bzCompressEnd(&s_); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    template <class Sink>
    void Feed(const std::uint8_t* p, std::size_t n, Sink&& sink) {
        while (n > 0) {
            std::size_t m = std::min(n, kSlice);
            s_.next_in = const_cast<char*>(reinterpret_cast<const char*>(p));
            s_.avail_in = static_cast<unsigned>(m);
            while (s_.avail_in > 0) Step(BZ_RUN, BZ_RUN_OK, sink);
            p += m;
            n -= m;
        }
    }

    template <class Sink>
    void Finish(Sink&& sink) {
        while (Step(BZ_FINISH, BZ_FINISH_OK, sink) != BZ_STREAM_END) {
        }
    }

private:
    template <class Sink>
    int Step(int action, int okCode, Sink& sink) {
        s_.next_out = buf_;
        s_.avail_out = sizeof buf_;
        int rc = BZ2_bzCompress(&s_, action);
        if (rc != okCode && rc != BZ_STREAM_END) throw CodecError(BzMessage(rc));
        sink(reinterpret_cast<const std::uint8_t*>(buf_), sizeof buf_ - s_.avail_out);
        return rc;
    }

    bz_stream s_{};
    char buf_[1 << 16];
};

// Decodes one or more bzip2 streams that follow each other.
class Decompressor {
public:
    Decompressor() = default;
    ~Decompressor() {
        if (inited_) BZ2_bzDecompressEnd(&s_);
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    template <class Sink>
    void Feed(const std::uint8_t* p, std::size_t n, Sink&& sink) {
        while (n > 0) {
            std::size_t m = std::min(n, kSlice);
            s_.next_in = const_cast<char*>(reinterpret_cast<const char*>(p));
            s_.avail_in = static_cast<unsigned>(m);
            do {
                if (!inStream_) Begin();
                s_.next_out = buf_;
                s_.avail_out = sizeof buf_;
                int rc = BZ2_bzDecompress(&s_);
                if (rc != BZ_OK && rc != BZ_STREAM_END) throw CodecError(BzMessage(rc));
                sink(reinterpret_cast<const std::uint8_t*>(buf_), sizeof buf_ - s_.avail_out);
                if (rc == BZ_STREAM_END) {
                    inStream_ = false;
                    ++streams_;
                }
            } while (s_.avail_in > 0 || (inStream_ && s_.avail_out == 0));
            p += m;
            n -= m;
        }
    }

    void Finish() const {
        if (streams_ == 0 && !inStream_) throw CodecError("The bzip2 data is empty.");
        if (inStream_) throw CodecError("The bzip2 data ends before its end-of-stream marker.");
    }

private:
    void Begin() {
        char* in = s_.next_in;
        unsigned avail = s_.avail_in;
        if (inited_) BZ2_bzDecompressEnd(&s_);
        inited_ = false;
        s_ = bz_stream{};
        if (int rc = BZ2_bzDecompressInit(&s_, 0, 0); rc != BZ_OK) throw CodecError(BzMessage(rc));
        inited_ = true;
        inStream_ = true;
        s_.next_in = in;
        s_.avail_in = avail;
    }

    bz_stream s_{};
    bool inited_ = false;
    bool inStream_ = false;
    std::size_t streams_ = 0;
    char buf_[1 << 16];
};

auto AppendTo(base::Bytes& out) {
    return [&out](const std::uint8_t* p, std::size_t n) { out.insert(out.end(), p, p + n); };
}

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

base::BytesPtr ZipCompress::Compress(const base::BytesPtr& bytes) {
    return Compress(std::span(*codecfiles::NotNull(bytes)));
}

base::BytesPtr ZipCompress::Compress(std::span<const std::uint8_t> bytes) {
    auto out = std::make_shared<base::Bytes>();
    out->reserve(bytes.size() / 4 + 64);
    auto c = std::make_unique<Compressor>();
    c->Feed(bytes.data(), bytes.size(), AppendTo(*out));
    c->Finish(AppendTo(*out));
    return out;
}

base::BytesPtr ZipCompress::Decompress(const base::BytesPtr& bytes) {
    return Decompress(std::span(*codecfiles::NotNull(bytes)));
}

base::BytesPtr ZipCompress::Decompress(std::span<const std::uint8_t> bytes) {
    auto out = std::make_shared<base::Bytes>();
    out->reserve(std::min(bytes.size(), std::size_t{1} << 24) * 4);
    auto d = std::make_unique<Decompressor>();
    d->Feed(bytes.data(), bytes.size(), AppendTo(*out));
    d->Finish();
    return out;
}

base::BytesPtr ZipCompress::Decompress(std::span<const std::uint8_t> bytes, std::size_t maxBytes) {
    auto out = std::make_shared<base::Bytes>();
    out->reserve(std::min({bytes.size() * 4, maxBytes, std::size_t{1} << 24}));
    auto d = std::make_unique<Decompressor>();
    d->Feed(bytes.data(), bytes.size(), codecfiles::BoundedAppend(*out, maxBytes, "bzip2"));
    d->Finish();
    return out;
}

std::string ZipCompress::Compress(const std::string& inputString) {
    return codecfiles::CompressText<ZipCompress>(inputString);
}

std::string ZipCompress::Decompress(const std::string& inputString) {
    return codecfiles::DecompressText<ZipCompress>(inputString);
}

bool ZipCompress::Compress(const std::string& srcPath, const std::string& desPath) {
    try {
        auto c = std::make_unique<Compressor>();
        codecfiles::TransformFile(
            srcPath, desPath,
            [&](const std::uint8_t* p, std::size_t n, auto& write) { c->Feed(p, n, write); },
            [&](auto& write) { c->Finish(write); });
        return true;
    } catch (const std::exception& ex) {
        PDebug::LogError(std::string("ZipCompress Compress Error:") + ex.what());
        return false;
    }
}

bool ZipCompress::Decompress(const std::string& srcPath, const std::string& desPath) {
    return Decompress(srcPath, desPath, SIZE_MAX);
}

bool ZipCompress::Decompress(const std::string& srcPath, const std::string& desPath, std::size_t maxBytes) {
    try {
        int err = 0;
        std::unique_ptr<zip_t, ZipCloser> za(zip_open(srcPath.c_str(), ZIP_RDONLY, &err));
        if (!za) {
            zip_error_t ze;
            zip_error_init_with_code(&ze, err);
            std::string msg = std::string(zip_error_strerror(&ze)) + " '" + srcPath + "'";
            zip_error_fini(&ze);
            throw std::runtime_error(msg);
        }
        engine::FileStage out(desPath);
        if (zip_get_num_entries(za.get(), 0) > 0) {
            std::unique_ptr<zip_file_t, ZipCloser> entry(zip_fopen_index(za.get(), 0, 0));
            if (!entry) throw std::runtime_error(zip_strerror(za.get()));
            auto buf = std::make_unique_for_overwrite<std::uint8_t[]>(codecfiles::kFileChunk);
            std::size_t total = 0;
            for (;;) {
                zip_int64_t n = zip_fread(entry.get(), buf.get(), codecfiles::kFileChunk);
                if (n < 0) throw std::runtime_error(zip_file_strerror(entry.get()));
                if (n == 0) break;
                codecfiles::CountOutput(total, static_cast<std::size_t>(n), maxBytes, "zip");
                out.Write(buf.get(), static_cast<std::size_t>(n));
            }
        }
        out.Commit();
        return true;
    } catch (const std::exception& ex) {
        PDebug::LogError(std::string("ZipCompress Decompress Error:") + ex.what());
        return false;
    }
}

void ZipCompress::CopyTo(std::istream& input, std::ostream& output) {
    codecfiles::CopyStream(input, output);
}

}  // namespace PModule::PCompress
