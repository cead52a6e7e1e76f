#include "net/socket/FrameReassembler.h"

#include <cstring>

#include "base/Limits.h"
#include "net/socket/BodyPool.h"
#include "net/socket/SocketFrame.h"

namespace PModule {

FrameReassembler::FrameReassembler(SocketPtr socket, std::int64_t maxLength)
    : token_(std::make_shared<AsyncUserToken>(std::move(socket))),
      maxLength_(maxLength < 0 ? base::GetLimits().socketFrameSize : maxLength) {}

bool FrameReassembler::Received(int n, const BodySink& sink) {
    AsyncUserToken& t = *token_;
    t.BufferCur += n;
    const bool ok = Split(sink);
    if (!ok) return false;
    if (t.BufferCur == kBufferSize) {
        const int left = t.BufferCur - t.BufferStart;
        std::memmove(buffer_.data(), buffer_.data() + t.BufferStart, static_cast<std::size_t>(left));
        t.BufferCur = left;
        t.BufferStart = 0;
    } else if (t.BufferStart == t.BufferCur) {
        // Nothing is left to keep, so the next receive may use the whole buffer.
        t.BufferStart = t.BufferCur = 0;
    }
    return true;
}

bool FrameReassembler::Split(const BodySink& sink) {
    AsyncUserToken& t = *token_;
    for (;;) {
        const int avail = t.BufferCur - t.BufferStart;
        const std::uint8_t* at = buffer_.data() + t.BufferStart;
        if (t.Result) {
            const int need = t.MsgSizeMax - t.MsgSizeCur;
            if (avail < need) {
                if (avail > 0)
                    std::memcpy(t.Result->data() + t.MsgSizeCur, at, static_cast<std::size_t>(avail));
                t.MsgSizeCur += avail;
                t.BufferStart += avail;
                return true;
            }
            if (need > 0) std::memcpy(t.Result->data() + t.MsgSizeCur, at, static_cast<std::size_t>(need));
            t.MsgSizeCur += need;
            t.BufferStart += need;
            base::BytesPtr body = std::move(t.Result);
            t.Result = nullptr;
            sink(std::move(body));
            if (need == avail) return true;
            continue;
        }
        if (avail < SocketFrame::kLengthSize) return true;
        const auto length = static_cast<std::int32_t>(SocketFrame::ReadLength(at));
        if (length < 0 || length > maxLength_) {
            badLength_ = length;
            return false;
        }
        t.MsgSizeCur = 0;
        t.MsgSizeMax = length;
        t.Result = BodyPool::Take(static_cast<std::size_t>(length));
        t.BufferStart += SocketFrame::kLengthSize;
    }
}

std::string FrameReassembler::ResetLine(int n, const char* errorName) {
    return "ProcessReceive ResetSocket e.BytesTransferred:" + std::to_string(n) +
           "  e.SocketError :" + errorName;
}

std::string FrameReassembler::BadLengthLine(std::int64_t length) {
    return "ProcessReceive bad frame length:" + std::to_string(length) + ", closing the socket";
}

}  // namespace PModule
