/*
 * Turns received bytes into frame bodies in two ways that share the collecting of a body begun but
 * not finished. Received walks the fixed buffer through Next, while ReceivedRuns scans a pooled
 * block for frame ends and gives it away whole, taking only large bodies out. In both, a set
 * Result in the token means that the coming bytes belong to a body, and an empty one that a length
 * field comes next.
 */
#include "net/socket/FrameReassembler.h"

#include <algorithm>
#include <cstring>

#include "base/Limits.h"
#include "net/socket/BodyPool.h"
#include "net/socket/SocketFrame.h"

namespace PModule {

// A run short of full, the small frame begun after it and one more receive fit a block, so a
// receive always lands in the run.
static_assert(FrameReassembler::kRunBytes + SocketFrame::kLengthSize + FrameReassembler::kRunBodyMax +
                  FrameReassembler::kBufferSize <=
              BodyPool::kRunBlock);

// A negative maxLength is replaced by the configured limit as it stands now; a later change of the
// limit does not reach this object. Zero is kept and admits empty bodies only.
FrameReassembler::FrameReassembler(SocketPtr socket, std::int64_t maxLength)
    : token_(std::make_shared<AsyncUserToken>(std::move(socket))),
      maxLength_(maxLength < 0 ? base::GetLimits().socketFrameSize : maxLength) {}

void FrameReassembler::Compact() {
    AsyncUserToken& t = *token_;
    // Bytes move only when the window has shrunk to nothing. With BufferStart 1022 and BufferCur
    // 1024, the two bytes of a split length field go to the front and the next window is 1022
    // bytes.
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
    bool whole = false;
    t.BufferStart += CollectFrom(buffer_.data() + t.BufferStart, t.BufferCur - t.BufferStart, whole, body);
    return whole;
}

int FrameReassembler::CollectFrom(const std::uint8_t* at, int avail, bool& whole, FrameBody& body) {
    AsyncUserToken& t = *token_;
    int got = t.MsgSizeCur;
    // The head is filled first and may itself arrive in pieces; got counts head and rest together,
    // so it tells where to go on.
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
    const int used = got - t.MsgSizeCur;
    t.MsgSizeCur = got;
    // An empty body has need 0 and is whole at once, without a byte read.
    whole = take == need;
    if (!whole) return used;
    body.head = head_;
    body.headSize = headSize_;
    body.rest = std::move(t.Result);
    t.Result = nullptr;
    return used;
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
        // StartBody sets Result, so the loop comes back here straight away and an empty body is
        // delivered even when the buffer is used up.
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

bool FrameReassembler::ReceivedRuns(int n, std::vector<FrameRun>& out) {
    if (!runs_) {
        // The first receive went into the buffer; the next ones go straight into the run.
        runs_ = true;
        if (!run_) run_ = BodyPool::TakeRunBlock();
        std::memcpy(run_.get() + runSize_, buffer_.data() + token_->BufferCur, static_cast<std::size_t>(n));
    }
    runSize_ += static_cast<std::size_t>(n);
    for (;;) {
        std::uint8_t* const block = run_.get();
        if (token_->Result) {
            // Everything in the run continues the large body (the run holds no whole frame).
            FrameRun large;
            bool whole = false;
            const auto used =
                static_cast<std::size_t>(CollectFrom(block, static_cast<int>(runSize_), whole, large.body));
            // A body still unfinished has taken every byte, which leaves the run empty and the
            // next receive at its front.
            runSize_ -= used;
            if (!whole) return true;
            // The bytes behind the body move to the front, where the scan expects a length field.
            std::memmove(block, block + used, runSize_);
            large.bodyBytes = static_cast<std::int64_t>(large.body.Size());
            out.push_back(std::move(large));
            continue;
        }
        // The frames lie where they were received: finding their ends is all there is to do.
        std::size_t at = runWhole_;
        std::int64_t bodyBytes = 0;
        std::int32_t length = 0;
        enum class Stop : std::uint8_t { NeedMore, Full, Large, Bad } stop = Stop::NeedMore;
        while (runSize_ - at >= static_cast<std::size_t>(SocketFrame::kLengthSize)) {
            length = static_cast<std::int32_t>(SocketFrame::ReadLength(block + at));
            // Tested before the length is used: a negative one would turn into a huge size in the
            // cast below, and an oversized one would have StartBody reserve memory for it.
            if (length < 0 || length > maxLength_) {
                stop = Stop::Bad;
                break;
            }
            if (length > kRunBodyMax) {
                stop = Stop::Large;
                break;
            }
            const std::size_t frame = SocketFrame::kLengthSize + static_cast<std::size_t>(length);
            // A frame cut off by the end of the run stays uncounted and is looked at again when
            // more has come.
            if (runSize_ - at < frame) break;
            at += frame;
            bodyBytes += length;
            if (at >= kRunBytes) {
                stop = Stop::Full;
                break;
            }
        }
        runWhole_ = at;
        runBodyBytes_ += bodyBytes;
        switch (stop) {
            case Stop::NeedMore:
                return true;
            case Stop::Bad:
                // The frames in front of the bad field are already in runWhole_, so TakeRun can
                // still hand them on.
                badLength_ = length;
                return false;
            case Stop::Full:
                TakeRun(out);
                if (!run_) return true;  // nothing followed the run's last frame
                continue;
            case Stop::Large: {
                TakeRun(out);  // the frames before it go first; the large frame is now in front
                // run_ is set here: at least the large frame's length field was left over, so
                // TakeRun kept the block or took a new one.
                std::uint8_t* const front = run_.get();
                runSize_ -= SocketFrame::kLengthSize;
                std::memmove(front, front + SocketFrame::kLengthSize, runSize_);
                StartBody(length);
                continue;
            }
        }
    }
}

void FrameReassembler::TakeRun(std::vector<FrameRun>& out) {
    if (runWhole_ == 0) return;
    FrameRun run;
    run.frames = std::move(run_);
    run.size = runWhole_;
    run.bodyBytes = runBodyBytes_;
    // What follows the whole frames starts the next run.
    const std::size_t rest = runSize_ - runWhole_;
    // run_ is empty from the move until a rest fills it again; with no rest, ReceiveWindow takes a
    // block when one is needed.
    runSize_ = 0;
    if (rest > 0) {
        run_ = BodyPool::TakeRunBlock();
        std::memcpy(run_.get(), run.frames.get() + runWhole_, rest);
        runSize_ = rest;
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
