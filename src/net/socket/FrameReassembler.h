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

    // The free end of the buffer, where the next receive goes.
    std::span<std::uint8_t> ReceiveWindow() {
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

    // Received in the batched form: whole small frames are copied into the current run and large
    // bodies collected in arrays of their own; full runs and finished large bodies are added to
    // `out`. Stream errors as for Received.
    bool ReceivedRuns(int n, std::vector<FrameRun>& out);
    // Adds the current run's whole frames to `out`, if it has any; a partial frame stays.
    void TakeRun(std::vector<FrameRun>& out);
    // The bytes of the bodies of the current run's whole frames.
    std::int64_t RunBodyBytes() const { return runBodyBytes_; }
    // Cuts a run's frames into bodies, in order.
    template <class Sink>
    static void CutRun(const FrameRun& run, Sink&& sink) {
        const std::uint8_t* p = run.frames.get();
        const std::uint8_t* const end = p + run.size;
        while (p < end) {
            const auto length = static_cast<int>(SocketFrame::ReadLength(p));
            p += SocketFrame::kLengthSize;
            sink(CopyBody(p, length));
            p += length;
        }
    }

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
    // A pooled body holding `length` bytes from `p`.
    static FrameBody CopyBody(const std::uint8_t* p, int length);
    // Frames of one receive lie end to end in the buffer: they are copied into the run in one go
    // (CopyPending) before the buffer moves, the run is handed on or a large body starts.
    void AddToRun(const std::uint8_t* p, int n) {
        if (copied_ == runSize_) pendingAt_ = static_cast<int>(p - buffer_.data());
        runSize_ += static_cast<std::size_t>(n);
    }
    void CopyPending();
    // Makes room for the next receive.
    void Compact();

    std::array<std::uint8_t, kBufferSize> buffer_{};
    std::shared_ptr<AsyncUserToken> token_;
    std::int64_t maxLength_;
    std::int64_t badLength_ = 0;
    // The head of the body being collected (the rest goes into the token's Result).
    std::array<std::uint8_t, FrameBody::kHeadMax> head_{};
    std::uint8_t headSize_ = 0;
    // The run being filled: its whole frames, what they hold, and what the partial frame at its
    // end still lacks.
    BodyPool::RunBlock run_;
    std::size_t runSize_ = 0;
    std::size_t copied_ = 0;  // bytes of the run already in its block; the rest are at pendingAt_
    int pendingAt_ = 0;
    std::size_t runWhole_ = 0;
    std::int64_t runBodyBytes_ = 0;
    int runLeft_ = 0;
    int runLength_ = 0;
};

}  // namespace PModule
