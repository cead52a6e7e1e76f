#include "net/socket/FrameReassembler.h"

#include <algorithm>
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

FrameReassembler::Cut FrameReassembler::Next(FrameBody& body) {
    AsyncUserToken& t = *token_;
    for (;;) {
        int avail = t.BufferCur - t.BufferStart;
        const std::uint8_t* at = buffer_.data() + t.BufferStart;
        if (t.Result) {
            int got = t.MsgSizeCur;
            const int headSize = headSize_;
            if (got < headSize) {
                const int take = std::min(avail, headSize - got);
                std::memcpy(head_.data() + got, at, static_cast<std::size_t>(take));
                got += take;
                at += take;
                avail -= take;
            }
            const int need = t.MsgSizeMax - got;
            const int take = avail < need ? avail : need;
            // The array has room for the whole body already, so appending never moves it.
            if (take > 0) t.Result->insert(t.Result->end(), at, at + take);
            got += take;
            t.BufferStart += got - t.MsgSizeCur;
            t.MsgSizeCur = got;
            if (take < need) return Cut::NeedMore;
            body.head = head_;
            body.headSize = headSize_;
            body.rest = std::move(t.Result);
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
        headSize_ = static_cast<std::uint8_t>(std::min(length, FrameBody::kHeadMax));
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
