#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "net/socket/AsyncUserToken.h"

namespace PModule {

// Cuts one connection's byte stream into frame bodies. Each receive goes into the free end of
// a fixed buffer; a body is copied out into an array of exactly its length as its bytes
// arrive, so only a partial length field (at most three bytes) is ever kept in the buffer.
class FrameReassembler {
public:
    static constexpr int kBufferSize = 1024;
    using BodySink = std::function<void(base::BytesPtr body)>;

    // `maxLength` bounds the length field; a frame that claims more is refused.
    explicit FrameReassembler(SocketPtr socket = nullptr, std::int64_t maxLength = kDefaultMax);

    AsyncUserToken& Token() { return *token_; }
    const std::shared_ptr<AsyncUserToken>& TokenPtr() const { return token_; }

    // The free end of the buffer, where the next receive goes.
    std::span<std::uint8_t> ReceiveWindow() {
        return {buffer_.data() + token_->BufferCur,
                static_cast<std::size_t>(kBufferSize - token_->BufferCur)};
    }

    // A receive of `n` > 0 bytes into the window completed: hands every finished body to `sink`
    // in stream order. False when a length field is negative or past the bound (BadLength
    // tells which); the stream cannot be followed after that.
    bool Received(int n, const BodySink& sink);
    std::int64_t BadLength() const { return badLength_; }

    // The log line of a receive that ended the stream (n <= 0) or failed.
    static std::string ResetLine(int n, const char* errorName);
    // The log line of a refused length field.
    static std::string BadLengthLine(std::int64_t length);

private:
    static constexpr std::int64_t kDefaultMax = -1;  // the socketFrameSize limit
    bool Split(const BodySink& sink);

    std::array<std::uint8_t, kBufferSize> buffer_{};
    std::shared_ptr<AsyncUserToken> token_;
    std::int64_t maxLength_;
    std::int64_t badLength_ = 0;
};

}  // namespace PModule
