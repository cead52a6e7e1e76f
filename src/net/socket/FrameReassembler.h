#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "net/socket/AsyncUserToken.h"
#include "net/socket/BodyPool.h"
#include "net/socket/SocketFrame.h"

namespace PModule {

// What the batched form of the reassembler hands on, in stream order: a run of whole small
// frames as they came (length fields included), to be cut into bodies by whoever takes it, or
// one large body collected in an array of its own.
struct FrameRun {
    BodyPool::RunBlock frames;
    std::size_t size = 0;        // bytes of `frames` used
    FrameBody body;              // set for a body on its own
    std::int64_t bodyBytes = 0;  // the bytes of the bodies it holds
};

// Cuts one connection's byte stream into frame bodies. Each receive goes into the free end of
// a fixed buffer; a body's head (its id and flags byte) is kept apart and the rest appended into
// an array that already holds the whole body's length as its bytes arrive, so only a partial
// length field (at most three bytes) is ever kept in the buffer.
class FrameReassembler {
public:
    static constexpr int kBufferSize = 1024;

    // `maxLength` bounds the length field; a frame that claims more is refused.
    explicit FrameReassembler(SocketPtr socket = nullptr, std::int64_t maxLength = kDefaultMax);

    AsyncUserToken& Token() { return *token_; }
    const std::shared_ptr<AsyncUserToken>& TokenPtr() const { return token_; }

    // Where the next receive goes: the free end of the buffer or, in the batched form, the free
    // end of the current run, which always has room for a whole buffer.
    std::span<std::uint8_t> ReceiveWindow() {
        if (runs_) {
            if (!run_) run_ = BodyPool::TakeRunBlock();
            return {run_.get() + runSize_, static_cast<std::size_t>(kBufferSize)};
        }
        return {buffer_.data() + token_->BufferCur,
                static_cast<std::size_t>(kBufferSize - token_->BufferCur)};
    }

    // A receive of `n` > 0 bytes into the window completed: hands every finished body to
    // `sink(FrameBody)` or, whole, to `sink(base::BytesPtr)`, in stream order. False when a
    // length field is negative or past the bound (BadLength tells which); the stream cannot be
    // followed after that.
    template <class Sink>
    bool Received(int n, Sink&& sink) {
        AsyncUserToken& t = *token_;
        t.BufferCur += n;
        for (;;) {
            FrameBody body;
            const Cut cut = Next(body);
            if (cut == Cut::Body) {
                if constexpr (std::is_invocable_v<Sink&, FrameBody&&>)
                    sink(std::move(body));
                else
                    sink(std::move(body).Join());
                continue;
            }
            if (cut == Cut::BadLength) return false;
            break;
        }
        Compact();
        return true;
    }
    std::int64_t BadLength() const { return badLength_; }

    // Frames with bodies up to this length travel in runs; longer bodies have their own arrays.
    static constexpr std::int32_t kRunBodyMax = 4096;
    // A run is handed on once its whole frames reach this size.
    static constexpr std::size_t kRunBytes = 64 * 1024;

    // Received in the batched form: from its first call on, receives land at the end of the
    // current run, where small frames stay; large bodies are copied out into arrays of their own.
    // Full runs and finished large bodies are added to `out`. Stream errors as for Received. A
    // reassembler serves one form only.
    bool ReceivedRuns(int n, std::vector<FrameRun>& out);
    // Adds the current run's whole frames to `out`, if it has any; a partial frame stays.
    void TakeRun(std::vector<FrameRun>& out);
    // The bytes of the bodies of the current run's whole frames.
    std::int64_t RunBodyBytes() const { return runBodyBytes_; }
    // Cuts a run's frames into bodies, in order, dropping what it has read from the caches as it
    // goes (BodyPool::EvictRun): the block is written next by another thread.
    template <class Sink>
    static void CutRun(const FrameRun& run, Sink&& sink) {
        const std::uint8_t* p = run.frames.get();
        const std::uint8_t* const end = p + run.size;
        const std::uint8_t* evicted = p;
        while (p < end) {
            const auto length = static_cast<int>(SocketFrame::ReadLength(p));
            p += SocketFrame::kLengthSize;
            sink(CopyBody(p, length));
            p += length;
            if (p - evicted >= kEvictStep) {
                // Not the line `p` is in: it holds the start of the next frame.
                const std::uint8_t* const upTo =
                    p - (reinterpret_cast<std::uintptr_t>(p) % BodyPool::kCacheLine);
                BodyPool::EvictRun(evicted, static_cast<std::size_t>(upTo - evicted));
                evicted = upTo;
            }
        }
        BodyPool::EvictRun(evicted, static_cast<std::size_t>(end - evicted));
    }

    // Bytes of a run read before they are dropped from the caches together.
    static constexpr std::ptrdiff_t kEvictStep = 1024;

    // The log line of a receive that ended the stream (n <= 0) or failed.
    static std::string ResetLine(int n, const char* errorName);
    // The log line of a refused length field.
    static std::string BadLengthLine(std::int64_t length);

private:
    static constexpr std::int64_t kDefaultMax = -1;  // the socketFrameSize limit
    enum class Cut : std::uint8_t { Body, NeedMore, BadLength };
    // Consumes buffered bytes up to the end of the next body (handed out in `body`).
    Cut Next(FrameBody& body);
    // Starts collecting a body of `length` bytes in an array of its own.
    void StartBody(std::int32_t length);
    // Adds buffered bytes to the body being collected; true once it is whole (handed out in `body`).
    bool Collect(FrameBody& body);
    // Adds up to `avail` bytes from `at` to the body being collected and returns how many it took;
    // `whole` tells whether that finished the body (handed out in `body`).
    int CollectFrom(const std::uint8_t* at, int avail, bool& whole, FrameBody& body);
    // A pooled body holding `length` bytes from `p`.
    static FrameBody CopyBody(const std::uint8_t* p, int length);
    // Makes room for the next receive.
    void Compact();

    std::array<std::uint8_t, kBufferSize> buffer_{};
    std::shared_ptr<AsyncUserToken> token_;
    std::int64_t maxLength_;
    std::int64_t badLength_ = 0;
    // The head of the body being collected (the rest goes into the token's Result).
    std::array<std::uint8_t, FrameBody::kHeadMax> head_{};
    std::uint8_t headSize_ = 0;
    // The batched form: the run being filled holds its whole frames, then what has come of the
    // next one (a small frame, or the start of a large one's length field).
    bool runs_ = false;
    BodyPool::RunBlock run_;
    std::size_t runSize_ = 0;   // bytes received into the run
    std::size_t runWhole_ = 0;  // bytes of its whole frames
    std::int64_t runBodyBytes_ = 0;
};

}  // namespace PModule
