/*
 * Compresses and decompresses bzip2 data, and extracts the first entry of zip archives. The byte,
 * text and file-compressing forms go through one shared codec template, which is given a
 * compressor and a decompressor for bzip2; both drive the same small owner of the library's stream
 * state. Extraction from a zip file takes its own path through libzip and copies chunks to a
 * staged file that is committed only after the last read has succeeded.
 */
#include "res/codec/ZipCompress.h"

#include <bzlib.h>
#include <zip.h>

#include <memory>

#include "engine/io/FileStage.h"
#include "res/codec/CodecFiles.h"

namespace PModule::PCompress {

namespace {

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

// One bzip2 stream of either direction: set up, pointed at input and ended the same way for
// both, and begun again for each stream of concatenated input.
class BzStream {
public:
    enum class Mode { Compress, Decompress };
    explicit BzStream(Mode mode) : mode_(mode) {}
    ~BzStream() { End(); }
    BzStream(const BzStream&) = delete;
    BzStream& operator=(const BzStream&) = delete;

    // A fresh stream; the input it was pointed at stays.
    void Begin() {
        // Resetting s_ wipes the input pointer and count, so both are saved first. Without this,
        // the bytes left over after one stream's end would be lost when the next stream begins.
        char* in = s_.next_in;
        unsigned avail = s_.avail_in;
        End();
        s_ = bz_stream{};
        // 9 selects bzip2's largest block size, 900 kB; the zeros ask for no messages and the
        // default work factor. live_ is set only after success, so End() never closes a stream
        // that failed to open.
        int rc = mode_ == Mode::Compress ? BZ2_bzCompressInit(&s_, 9, 0, 0) : BZ2_bzDecompressInit(&s_, 0, 0);
        if (rc != BZ_OK) throw CodecError(BzMessage(rc));
        live_ = true;
        s_.next_in = in;
        s_.avail_in = avail;
    }
    void Point(const std::uint8_t* p, std::size_t n) {
        // The library's field is not const, though it only reads the input. The bytes are not
        // copied and must outlive the Run calls that consume them. The count narrows to unsigned,
        // which is why Feed passes slices and not its whole length.
        s_.next_in = const_cast<char*>(reinterpret_cast<const char*>(p));
        s_.avail_in = static_cast<unsigned>(n);
    }
    // One call into the library with a fresh output buffer; the bytes it wrote go to `sink`.
    template <class Sink>
    int Run(int action, Sink& sink) {
        s_.next_out = buf_;
        s_.avail_out = sizeof buf_;
        const int rc = mode_ == Mode::Compress ? BZ2_bzCompress(&s_, action) : BZ2_bzDecompress(&s_);
        // Negative codes are errors and deliver nothing. Otherwise the bytes written are the
        // buffer size less the room left: 65000 free of 65536 means 536 bytes for the sink.
        if (rc >= 0) sink(reinterpret_cast<const std::uint8_t*>(buf_), sizeof buf_ - s_.avail_out);
        return rc;
    }
    unsigned InputLeft() const { return s_.avail_in; }
    // A full buffer may mean that the library still holds output, even when no input is left.
    bool OutputFull() const { return s_.avail_out == 0; }

private:
    void End() {
        if (!live_) return;
        if (mode_ == Mode::Compress)
            BZ2_bzCompressEnd(&s_);
        else
            BZ2_bzDecompressEnd(&s_);
        live_ = false;
    }

    Mode mode_;
    bz_stream s_{};
    bool live_ = false;
    char buf_[1 << 16];
};

class Compressor {
public:
    // Starting the stream here lets Finish work without any Feed, so empty input still gives a
    // valid bzip2 stream.
    Compressor() { s_.Begin(); }

    std::size_t Bound(std::size_t n) const { return n / 4 + 64; }

    template <class Sink>
    void Feed(const std::uint8_t* p, std::size_t n, Sink&& sink) {
        // Each run may stop early on a full output buffer, so a slice is run until it is used up.
        // The input is tested before the call because BZ_RUN without any progress returns an error
        // code. Compressed bytes may stay inside the library until a block fills or Finish is
        // called.
        codecfiles::InSlices(p, n, [&](const std::uint8_t* q, std::size_t m) {
            s_.Point(q, m);
            while (s_.InputLeft() > 0) Check(s_.Run(BZ_RUN, sink), BZ_RUN_OK);
        });
    }

    template <class Sink>
    void Finish(Sink&& sink) {
        // One call writes at most one buffer, so BZ_FINISH is repeated until the library reports
        // the end of the stream. No Feed may follow.
        while (Check(s_.Run(BZ_FINISH, sink), BZ_FINISH_OK) != BZ_STREAM_END) {
        }
    }

private:
    static int Check(int rc, int okCode) {
        if (rc != okCode && rc != BZ_STREAM_END) throw CodecError(BzMessage(rc));
        return rc;
    }

    BzStream s_{BzStream::Mode::Compress};
};

// Decodes one or more bzip2 streams that follow each other.
class Decompressor {
public:
    template <class Sink>
    void Feed(const std::uint8_t* p, std::size_t n, Sink&& sink) {
        codecfiles::InSlices(p, n, [&](const std::uint8_t* q, std::size_t m) {
            s_.Point(q, m);
            // The loop goes on while input remains, or while an open stream has filled the buffer.
            // A block that expands to 200000 bytes needs at least four runs of 65536, even if its
            // input was consumed in the first.
            do {
                // A stream is begun only when a slice is there to decode. If the data stops
                // exactly at a stream's end, no new stream is opened and Finish accepts it; if
                // bytes remain, they must start another bzip2 stream or the run fails.
                if (!inStream_) {
                    s_.Begin();
                    inStream_ = true;
                }
                const int rc = s_.Run(0, sink);
                if (rc != BZ_OK && rc != BZ_STREAM_END) throw CodecError(BzMessage(rc));
                if (rc == BZ_STREAM_END) {
                    inStream_ = false;
                    ++streams_;
                }
            } while (s_.InputLeft() > 0 || (inStream_ && s_.OutputFull()));
        });
    }

    void Finish() const {
        // No stream ended and none open means that nothing was fed. An open stream is an error
        // even after earlier complete ones, so a cut second stream is not ignored.
        if (streams_ == 0 && !inStream_) throw CodecError("The bzip2 data is empty.");
        if (inStream_) throw CodecError("The bzip2 data ends before its end-of-stream marker.");
    }

private:
    BzStream s_{BzStream::Mode::Decompress};
    bool inStream_ = false;
    std::size_t streams_ = 0;
};

struct Bzip2 {
    using Compressor = PCompress::Compressor;
    using Decompressor = PCompress::Decompressor;
    static constexpr const char* kClass = "ZipCompress";
    static constexpr const char* kFormat = "bzip2";
};
using Forms = codecfiles::StreamCodec<Bzip2>;

struct ZipCloser {
    // Discarding closes the archive without writing anything back. In Decompress the entry lives
    // in an inner scope, so it is closed before its archive.
    void operator()(zip_t* z) const { zip_discard(z); }
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

base::BytesPtr ZipCompress::Compress(const base::BytesPtr& bytes) {
    return Forms::Compress(std::span(*codecfiles::NotNull(bytes)));
}

base::BytesPtr ZipCompress::Compress(std::span<const std::uint8_t> bytes) {
    return Forms::Compress(bytes);
}

base::BytesPtr ZipCompress::Decompress(const base::BytesPtr& bytes) {
    return Forms::Decompress(std::span(*codecfiles::NotNull(bytes)));
}

base::BytesPtr ZipCompress::Decompress(std::span<const std::uint8_t> bytes) {
    return Forms::Decompress(bytes);
}

base::BytesPtr ZipCompress::Decompress(std::span<const std::uint8_t> bytes, std::size_t maxBytes) {
    return Forms::Decompress(bytes, maxBytes);
}

std::string ZipCompress::Compress(const std::string& inputString) {
    return Forms::CompressText(inputString);
}

std::string ZipCompress::Decompress(const std::string& inputString) {
    return Forms::DecompressText(inputString);
}

bool ZipCompress::Compress(const std::string& srcPath, const std::string& desPath) {
    return Forms::CompressFile(srcPath, desPath);
}

bool ZipCompress::Decompress(const std::string& srcPath, const std::string& desPath) {
    return Decompress(srcPath, desPath, codecfiles::DecompressedBound());
}

bool ZipCompress::Decompress(const std::string& srcPath, const std::string& desPath, std::size_t maxBytes) {
    try {
        int err = 0;
        std::unique_ptr<zip_t, ZipCloser> za(zip_open(srcPath.c_str(), ZIP_RDONLY, &err));
        if (!za) {
            // With no archive handle to ask, the message is built from the error code alone. Its
            // text is copied into msg before zip_error_fini, which may free it.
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
            // A negative count is an error and zero is the end of the entry. Damage may show only
            // on a late read, after earlier chunks have been written, so Commit has to wait until
            // the loop is over.
            for (;;) {
                zip_int64_t n = zip_fread(entry.get(), buf.get(), codecfiles::kFileChunk);
                if (n < 0) throw std::runtime_error(zip_file_strerror(entry.get()));
                if (n == 0) break;
                // The bytes really inflated are counted, not the size the archive declares, and
                // they are counted before the chunk is written.
                codecfiles::CountOutput(total, static_cast<std::size_t>(n), maxBytes, "zip");
                out.Write(buf.get(), static_cast<std::size_t>(n));
            }
        }
        out.Commit();
        return true;
    } catch (const std::exception& ex) {
        codecfiles::LogFileError(std::string("ZipCompress Decompress Error:") + ex.what());
        return false;
    }
}

void ZipCompress::CopyTo(std::istream& input, std::ostream& output) {
    codecfiles::CopyStream(input, output);
}

}  // namespace PModule::PCompress
