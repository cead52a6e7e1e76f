#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "net/socket/AsyncUserToken.h"
#include "net/socket/SocketFrame.h"

namespace PModule {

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

    // The log line of a receive that ended the stream (n <= 0) or failed.
    static std::string ResetLine(int n, const char* errorName);
    // The log line of a refused length field.
    static std::string BadLengthLine(std::int64_t length);

private:
    static constexpr std::int64_t kDefaultMax = -1;  // the socketFrameSize limit
    enum class Cut : std::uint8_t { Body, NeedMore, BadLength };
    // Consumes buffered bytes up to the end of the next body (handed out in `body`).
    Cut Next(FrameBody& body);
    // Makes room for the next receive.
    void Compact();

    std::array<std::uint8_t, kBufferSize> buffer_{};
    std::shared_ptr<AsyncUserToken> token_;
    std::int64_t maxLength_;
    std::int64_t badLength_ = 0;
    // The head of the body being collected (the rest goes into the token's Result).
    std::array<std::uint8_t, FrameBody::kHeadMax> head_{};
    std::uint8_t headSize_ = 0;
};

}  // namespace PModule
