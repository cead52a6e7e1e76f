#include "net/socket/FrameReassembler.h"

#include <algorithm>
#include <cstring>

#include "base/Limits.h"
#include "net/socket/BodyPool.h"
#include "net/socket/SocketFrame.h"

namespace PModule {

// A full run and one more frame fit a block, so a frame never has to wait for the next block.
static_assert(FrameReassembler::kRunBytes + SocketFrame::kLengthSize + FrameReassembler::kRunBodyMax <=
              BodyPool::kRunBlock);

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

void FrameReassembler::StartBody(std::int32_t length) {
    AsyncUserToken& t = *token_;
    t.MsgSizeCur = 0;
    t.MsgSizeMax = length;
    headSize_ = static_cast<std::uint8_t>(std::min(length, FrameBody::kHeadMax));
    t.Result = BodyPool::TakeEmpty(static_cast<std::size_t>(length));
}

bool FrameReassembler::Collect(FrameBody& body) {
    AsyncUserToken& t = *token_;
    int avail = t.BufferCur - t.BufferStart;
    const std::uint8_t* at = buffer_.data() + t.BufferStart;
    int got = t.MsgSizeCur;
    if (got < headSize_) {
        const int take = std::min(avail, headSize_ - got);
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
    if (take < need) return false;
    body.head = head_;
    body.headSize = headSize_;
    body.rest = std::move(t.Result);
    t.Result = nullptr;
    return true;
}

FrameBody FrameReassembler::CopyBody(const std::uint8_t* p, int length) {
    FrameBody body;
    body.headSize = static_cast<std::uint8_t>(std::min(length, FrameBody::kHeadMax));
    std::memcpy(body.head.data(), p, body.headSize);
    body.rest = BodyPool::TakeEmpty(static_cast<std::size_t>(length));
    body.rest->insert(body.rest->end(), p + body.headSize, p + length);
    return body;
}

FrameReassembler::Cut FrameReassembler::Next(FrameBody& body) {
    AsyncUserToken& t = *token_;
    for (;;) {
        if (t.Result) return Collect(body) ? Cut::Body : Cut::NeedMore;
        if (t.BufferCur - t.BufferStart < SocketFrame::kLengthSize) return Cut::NeedMore;
        const auto length =
            static_cast<std::int32_t>(SocketFrame::ReadLength(buffer_.data() + t.BufferStart));
        if (length < 0 || length > maxLength_) {
            badLength_ = length;
            return Cut::BadLength;
        }
        StartBody(length);
        t.BufferStart += SocketFrame::kLengthSize;
    }
}

void FrameReassembler::CopyPending() {
    if (copied_ == runSize_) return;
    std::memcpy(run_.get() + copied_, buffer_.data() + pendingAt_, runSize_ - copied_);
    copied_ = runSize_;
}

bool FrameReassembler::ReceivedRuns(int n, std::vector<FrameRun>& out) {
    AsyncUserToken& t = *token_;
    t.BufferCur += n;
    bool ok = true;
    for (;;) {
        if (t.Result) {
            FrameRun large;
            if (!Collect(large.body)) break;
            large.bodyBytes = static_cast<std::int64_t>(large.body.Size());
            out.push_back(std::move(large));
            continue;
        }
        const int avail = t.BufferCur - t.BufferStart;
        const std::uint8_t* at = buffer_.data() + t.BufferStart;
        if (runLeft_ > 0) {
            // The rest of a small frame begun in an earlier receive.
            const int take = std::min(avail, runLeft_);
            AddToRun(at, take);
            t.BufferStart += take;
            runLeft_ -= take;
            if (runLeft_ > 0) break;
        } else {
            if (avail < SocketFrame::kLengthSize) break;
            const auto length = static_cast<std::int32_t>(SocketFrame::ReadLength(at));
            if (length < 0 || length > maxLength_) {
                badLength_ = length;
                ok = false;
                break;
            }
            if (length > kRunBodyMax) {
                TakeRun(out);  // the frames before it go first
                StartBody(length);
                t.BufferStart += SocketFrame::kLengthSize;
                continue;
            }
            if (!run_) run_ = BodyPool::TakeRunBlock();
            const int frame = SocketFrame::kLengthSize + length;
            const int take = std::min(avail, frame);
            AddToRun(at, take);
            t.BufferStart += take;
            runLength_ = length;
            runLeft_ = frame - take;
            if (runLeft_ > 0) break;
        }
        runWhole_ = runSize_;
        runBodyBytes_ += runLength_;
        if (runWhole_ >= kRunBytes) TakeRun(out);
    }
    CopyPending();
    Compact();
    return ok;
}

void FrameReassembler::TakeRun(std::vector<FrameRun>& out) {
    if (runWhole_ == 0) return;
    CopyPending();
    FrameRun run;
    run.frames = std::move(run_);
    run.size = runWhole_;
    run.bodyBytes = runBodyBytes_;
    // A partial frame at the end starts the next run.
    const std::size_t partial = runSize_ - runWhole_;
    runSize_ = copied_ = 0;
    if (partial > 0) {
        run_ = BodyPool::TakeRunBlock();
        std::memcpy(run_.get(), run.frames.get() + runWhole_, partial);
        runSize_ = copied_ = partial;
    }
    runWhole_ = 0;
    runBodyBytes_ = 0;
    out.push_back(std::move(run));
}

std::string FrameReassembler::ResetLine(int n, const char* errorName) {
    return "ProcessReceive ResetSocket e.BytesTransferred:" + std::to_string(n) +
           "  e.SocketError :" + errorName;
}

std::string FrameReassembler::BadLengthLine(std::int64_t length) {
    return "ProcessReceive bad frame length:" + std::to_string(length) + ", closing the socket";
}

}  // namespace PModule
