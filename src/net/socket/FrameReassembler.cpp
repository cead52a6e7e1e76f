#include "net/socket/FrameReassembler.h"

#include <cstring>

#include "base/Limits.h"
#include "net/socket/BodyPool.h"
#include "net/socket/SocketFrame.h"

namespace PModule {

FrameReassembler::FrameReassembler(SocketPtr socket, std::int64_t maxLength)
    : token_(std::make_shared<AsyncUserToken>(std::move(socket))),
      maxLength_(maxLength < 0 ? base::GetLimits().socketFrameSize : maxLength) {}

void FrameReassembler::Compact() {
    AsyncUserToken& t = *token_;
    if (t.BufferCur == kBufferSize) {
        const int left = t.BufferCur - t.BufferStart;
        std::memmove(buffer_.data(), buffer_.data() + t.BufferStart, static_cast<std::size_t>(left));
        t.BufferCur = left;
        t.BufferStart = 0;
    } else if (t.BufferStart == t.BufferCur) {
        // Nothing is left to keep, so the next receive may use the whole buffer.
        t.BufferStart = t.BufferCur = 0;
    }
}

FrameReassembler::Cut FrameReassembler::Next(base::BytesPtr& body) {
    AsyncUserToken& t = *token_;
    for (;;) {
        const int avail = t.BufferCur - t.BufferStart;
        const std::uint8_t* at = buffer_.data() + t.BufferStart;
        if (t.Result) {
            const int need = t.MsgSizeMax - t.MsgSizeCur;
            const int take = avail < need ? avail : need;
            // The array holds the whole length already, so appending never moves it.
            if (take > 0) t.Result->insert(t.Result->end(), at, at + take);
            t.MsgSizeCur += take;
            t.BufferStart += take;
            if (take < need) return Cut::NeedMore;
            body = std::move(t.Result);
            t.Result = nullptr;
            return Cut::Body;
        }
        if (avail < SocketFrame::kLengthSize) return Cut::NeedMore;
        const auto length = static_cast<std::int32_t>(SocketFrame::ReadLength(at));
        if (length < 0 || length > maxLength_) {
            badLength_ = length;
            return Cut::BadLength;
        }
        t.MsgSizeCur = 0;
        t.MsgSizeMax = length;
        t.Result = BodyPool::TakeEmpty(static_cast<std::size_t>(length));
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
