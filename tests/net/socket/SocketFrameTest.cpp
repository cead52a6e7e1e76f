#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "base/Limits.h"
#include "net/socket/BodyPool.h"
#include "net/socket/FrameReassembler.h"
#include "net/socket/SocketFrame.h"
#include "res/codec/CodecError.h"
#include "res/codec/GZipCompress.h"

namespace {

using base::Bytes;
using PModule::FrameReassembler;
using PModule::SocketFrame;

Bytes Hex(std::initializer_list<int> v) {
    Bytes b;
    for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
    return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A frame as a server writes it: length, id, flags while compression support is on, payload.
Bytes Frame(std::uint16_t id, const Bytes& payload, bool zip = true, std::uint8_t flags = 0) {
    Bytes f(SocketFrame::FrameSize(payload.size(), zip));
    SocketFrame::Write(id, payload, zip, f);
    if (zip) f[6] = flags;
    return f;
}

TEST(SocketFrame, BuildWritesLengthIdFlagsAndPayload) {
    const Bytes five = Hex({0x41, 0x42, 0x43, 0x44, 0x45});
    struct Case {
        std::uint16_t id;
        Bytes payload;
        bool zip;
        Bytes want;
    } cases[] = {
        {0x0102, five, true, Cat({Hex({0, 0, 0, 8, 1, 2, 0}), five})},
        {0x0102, five, false, Cat({Hex({0, 0, 0, 7, 1, 2}), five})},
        {0x0102, {}, true, Hex({0, 0, 0, 3, 1, 2, 0})},
        {0x0102, {}, false, Hex({0, 0, 0, 2, 1, 2})},
        {0xFFFF, {}, true, Hex({0, 0, 0, 3, 0xFF, 0xFF, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.zip ? " zip" : " plain") + " " +
                     std::to_string(c.payload.size()));
        EXPECT_EQ(*SocketFrame::Build(c.id, c.payload, c.zip), c.want);
    }
}

TEST(SocketFrame, DecodeReadsIdAndPayloadAndGunzipsOnlyFlagBitZero) {
    const Bytes ab = Hex({0x41, 0x42});
    const Bytes zipped = *PModule::GZipCompress::Compress(ab);
    struct Case {
        const char* name;
        Bytes body;
        bool zip;
        std::uint16_t id;
        Bytes payload;
    } cases[] = {
        {"no flags byte without compression support", Hex({0x00, 0x2A, 0x41, 0x42}), false, 42, ab},
        {"flags 0", Cat({Hex({0x00, 0x07, 0x00}), ab}), true, 7, ab},
        {"flags 1 is gzip", Cat({Hex({0x00, 0x07, 0x01}), zipped}), true, 7, ab},
        {"flags 2 is no gzip", Cat({Hex({0x00, 0x07, 0x02}), ab}), true, 7, ab},
        {"empty payload", Hex({0xFF, 0xFF, 0x00}), true, 65535, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint16_t id = 0;
        EXPECT_EQ(*SocketFrame::Decode(c.body, c.zip, id), c.payload);
        EXPECT_EQ(id, c.id);
    }
}

TEST(SocketFrame, BadBodiesRaiseCodecErrors) {
    const Bytes huge(64 * 1024, 'x');
    struct Case {
        const char* name;
        Bytes body;
        bool zip;
    } cases[] = {
        {"empty, compression on", {}, true},
        {"id only, compression on", Hex({0, 1}), true},
        {"one byte, compression off", Hex({0}), false},
        {"flagged but not gzip", Hex({0, 1, 1, 0x41, 0x42}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint16_t id = 0;
        EXPECT_THROW(SocketFrame::Decode(c.body, c.zip, id), PModule::CodecError);
    }
    // A payload that inflates past the bound is refused like bad gzip.
    auto limits = base::MakeDict();
    limits->Set("socketPayloadSize", std::int64_t{1024});
    base::ApplyLimits(limits);
    const Bytes body = Cat({Hex({0, 1, 1}), *PModule::GZipCompress::Compress(huge)});
    std::uint16_t id = 0;
    EXPECT_THROW(SocketFrame::Decode(body, true, id), PModule::CodecError);
    base::ApplyLimits(nullptr);
    EXPECT_EQ(SocketFrame::Decode(body, true, id)->size(), huge.size());
}

// Feeds a stream to the reassembler in receives of at most `readSize` bytes (a receive never
// takes more than the free end of the buffer) and records the bodies with the receive that
// finished each.
struct Feeder {
    FrameReassembler r{nullptr, 1 << 20};
    std::vector<Bytes> bodies;
    std::vector<int> finishedAt;
    int reads = 0;

    bool Feed(const Bytes& stream, std::size_t readSize) {
        std::size_t at = 0;
        while (at < stream.size()) {
            auto window = r.ReceiveWindow();
            const std::size_t n = std::min({readSize, window.size(), stream.size() - at});
            std::memcpy(window.data(), stream.data() + at, n);
            at += n;
            ++reads;
            if (!r.Received(static_cast<int>(n), [&](base::BytesPtr b) {
                    bodies.push_back(*b);
                    finishedAt.push_back(reads);
                }))
                return false;
        }
        return true;
    }
};

TEST(FrameReassembler, CutsStreamsIntoBodiesInOrderWhateverTheReads) {
    const Bytes a = Frame(1, Hex({0x0A}));
    const Bytes b = Frame(2, Bytes(300, 0xBB));
    const Bytes c = Frame(3, {});
    const Bytes stream = Cat({a, b, c});
    const std::vector<Bytes> want = {Bytes(a.begin() + 4, a.end()), Bytes(b.begin() + 4, b.end()),
                                     Bytes(c.begin() + 4, c.end())};
    for (std::size_t readSize : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5},
                                 std::size_t{7}, std::size_t{64}, std::size_t{1024}}) {
        SCOPED_TRACE("reads of " + std::to_string(readSize));
        Feeder f;
        ASSERT_TRUE(f.Feed(stream, readSize));
        EXPECT_EQ(f.bodies, want);
        EXPECT_EQ(f.r.Token().Result, nullptr);
    }
}

TEST(FrameReassembler, HandsABodyOnOnceWhenItsLastByteArrives) {
    Feeder f;
    const Bytes frame = Frame(9, Bytes(5000 - 3, 0x5A));  // a body of 5000 bytes
    ASSERT_TRUE(f.Feed(frame, 1024));
    EXPECT_EQ(f.reads, 5);
    ASSERT_EQ(f.bodies.size(), 1u);
    EXPECT_EQ(f.finishedAt[0], 5);
    EXPECT_EQ(f.bodies[0].size(), 5000u);

    // A length field split over two receives waits for the rest of it.
    Feeder g;
    const Bytes two = Frame(4, Hex({0x44}));
    ASSERT_TRUE(g.Feed(Bytes(two.begin(), two.begin() + 2), 1024));
    EXPECT_TRUE(g.bodies.empty());
    EXPECT_EQ(g.r.Token().Result, nullptr);
    ASSERT_TRUE(g.Feed(Bytes(two.begin() + 2, two.end()), 1024));
    ASSERT_EQ(g.bodies.size(), 1u);
    EXPECT_EQ(g.bodies[0], Hex({0, 4, 0, 0x44}));
}

TEST(FrameReassembler, MovesAPartialLengthFieldToTheFrontOfAFullBuffer) {
    Feeder f;
    const Bytes first = Frame(1, Bytes(1018 - 3, 0x11));  // 1022 bytes
    const Bytes second = Frame(2, Hex({0x22, 0x23}));
    const Bytes stream = Cat({first, second});
    // One receive fills the buffer: the first frame and two bytes of the next length field.
    ASSERT_TRUE(f.Feed(Bytes(stream.begin(), stream.begin() + 1024), 1024));
    ASSERT_EQ(f.bodies.size(), 1u);
    EXPECT_EQ(f.r.Token().BufferStart, 0);
    EXPECT_EQ(f.r.Token().BufferCur, 2);
    EXPECT_EQ(f.r.ReceiveWindow().size(), 1022u);
    ASSERT_TRUE(f.Feed(Bytes(stream.begin() + 1024, stream.end()), 1024));
    ASSERT_EQ(f.bodies.size(), 2u);
    EXPECT_EQ(f.bodies[1], Hex({0, 2, 0, 0x22, 0x23}));
}

TEST(FrameReassembler, AZeroLengthIsAnEmptyBodyAndHostileLengthsStopTheStream) {
    Feeder f;
    ASSERT_TRUE(f.Feed(Cat({Hex({0, 0, 0, 0}), Frame(5, {})}), 1024));
    ASSERT_EQ(f.bodies.size(), 2u);
    EXPECT_TRUE(f.bodies[0].empty());

    struct Case {
        const char* name;
        Bytes length;
        std::int64_t reported;
    } cases[] = {
        {"negative", Hex({0xFF, 0xFF, 0xFF, 0xFE}), -2},
        {"top bit set", Hex({0x80, 0, 0, 0}), INT32_MIN},
        {"one past the bound", Hex({0, 0x10, 0, 1}), (1 << 20) + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Feeder g;
        // A good frame before the bad length still arrives; nothing after it does.
        EXPECT_FALSE(g.Feed(Cat({Frame(1, {}), c.length, Frame(2, {})}), 1024));
        EXPECT_EQ(g.bodies.size(), 1u);
        EXPECT_EQ(g.r.BadLength(), c.reported);
    }
    Feeder atBound;
    EXPECT_TRUE(atBound.Feed(Frame(1, Bytes((1 << 20) - 3, 0)), 1024));
    EXPECT_EQ(atBound.bodies.size(), 1u);
}

// The clients take bodies with their head apart; decoding one gives what decoding the whole
// body gives, or fails with the same message, in either mode and however the reads fall.
TEST(FrameReassembler, BodiesCutInTwoDecodeAsTheWholeBodies) {
    const Bytes zipped = *PModule::GZipCompress::Compress(Bytes(40, 0x61));
    const std::vector<Bytes> bodies = {
        {},
        Hex({7}),
        Hex({0, 7}),
        Hex({0, 7, 0}),
        Hex({1, 2, 0, 0x41, 0x42}),
        Cat({Hex({0, 9, 1}), zipped}),
        Hex({0, 9, 1, 0x41}),  // flagged, not gzip
        Hex({0, 9, 2, 0x41}),
    };
    Bytes stream;
    for (const Bytes& b : bodies) {
        Bytes length(4);
        SocketFrame::WriteLength(length.data(), static_cast<std::uint32_t>(b.size()));
        stream = Cat({stream, length, b});
    }
    auto decode = [](auto&& body, bool zip) {
        std::uint16_t id = 0;
        try {
            base::BytesPtr payload;
            if constexpr (std::is_same_v<std::decay_t<decltype(body)>, PModule::FrameBody>)
                payload = SocketFrame::DecodeBody(std::move(body), zip, id);
            else
                payload = SocketFrame::Decode(body, zip, id);
            return std::to_string(id) + ":" + std::string(payload->begin(), payload->end());
        } catch (const PModule::CodecError& e) {
            return std::string("error ") + e.what();
        }
    };
    for (bool zip : {true, false}) {
        for (std::size_t readSize : {std::size_t{1}, std::size_t{2}, std::size_t{1024}}) {
            SCOPED_TRACE(std::string(zip ? "zip" : "plain") + ", reads of " + std::to_string(readSize));
            FrameReassembler r{nullptr, 1 << 20};
            std::vector<std::string> got;
            for (std::size_t at = 0; at < stream.size();) {
                auto window = r.ReceiveWindow();
                const std::size_t n = std::min({readSize, window.size(), stream.size() - at});
                std::memcpy(window.data(), stream.data() + at, n);
                at += n;
                ASSERT_TRUE(r.Received(static_cast<int>(n), [&](PModule::FrameBody&& b) {
                    ASSERT_GE(b.rest->capacity(), b.Size());
                    got.push_back(decode(std::move(b), zip));
                }));
            }
            ASSERT_EQ(got.size(), bodies.size());
            for (std::size_t i = 0; i < bodies.size(); ++i) EXPECT_EQ(got[i], decode(bodies[i], zip)) << i;
        }
    }
}

// The batched form cuts the same bodies in the same order, whatever the reads: small frames in
// runs (cut afterwards), large ones on their own, a run handed on once it is full and before a
// large body, and a bad length still lets the frames before it through.
TEST(FrameReassembler, RunsHoldTheSameBodiesInTheSameOrder) {
    constexpr int kLarge = FrameReassembler::kRunBodyMax + 1;
    Bytes stream = Cat({Hex({0, 0, 0, 0}), Frame(1, Hex({0x11}))});
    for (int i = 0; i < 300; ++i)  // more than one full run
        stream = Cat(
            {stream, Frame(static_cast<std::uint16_t>(i), Bytes(250 + i % 7, static_cast<std::uint8_t>(i)))});
    stream = Cat({stream, Frame(2, Bytes(kLarge - 3, 0x22)),
                  Frame(3, Bytes(FrameReassembler::kRunBodyMax - 3, 0x33)), Frame(4, Bytes(70000, 0x44)),
                  Frame(5, {})});
    const Bytes bad = Cat({Frame(6, Hex({0x66})), Hex({0xFF, 0xFF, 0xFF, 0xFF}), Frame(7, {})});

    const Bytes* const inputs[] = {&stream, &bad};
    for (const Bytes* input : inputs) {
        for (std::size_t readSize : {std::size_t{1}, std::size_t{3}, std::size_t{700}, std::size_t{1024}}) {
            SCOPED_TRACE((input == &bad ? "bad length, reads of " : "reads of ") + std::to_string(readSize));
            Feeder whole;
            const bool wholeOk = whole.Feed(*input, readSize);
            FrameReassembler r{nullptr, 1 << 20};
            std::vector<PModule::FrameRun> runs;
            bool ok = true;
            for (std::size_t at = 0; at < input->size() && ok;) {
                auto window = r.ReceiveWindow();
                const std::size_t n = std::min({readSize, window.size(), input->size() - at});
                std::memcpy(window.data(), input->data() + at, n);
                at += n;
                ok = r.ReceivedRuns(static_cast<int>(n), runs);
            }
            r.TakeRun(runs);
            EXPECT_EQ(ok, wholeOk);
            std::vector<Bytes> bodies;
            std::int64_t counted = 0, cut = 0;
            for (const PModule::FrameRun& run : runs) {
                EXPECT_LE(run.size, FrameReassembler::kRunBytes + 4 + FrameReassembler::kRunBodyMax);
                counted += run.bodyBytes;
                auto add = [&](PModule::FrameBody&& b) {
                    cut += static_cast<std::int64_t>(b.Size());
                    bodies.push_back(*std::move(b).Join());
                };
                if (run.body.rest) {
                    EXPECT_GT(run.body.Size(), static_cast<std::size_t>(FrameReassembler::kRunBodyMax));
                    add(PModule::FrameBody(run.body));
                } else {
                    FrameReassembler::CutRun(run, add);
                }
            }
            EXPECT_EQ(bodies, whole.bodies);
            EXPECT_EQ(counted, cut);
        }
    }
}

// In the batched form every receive may take a whole buffer, whatever is pending: a partial
// length field, a small frame short of its end just as the run fills, or a large body. Bodies of
// the largest size a run keeps, next to one-byte ones, put the most in a block before it is
// handed on.
TEST(FrameReassembler, BatchedReceivesAlwaysTakeAWholeBuffer) {
    Bytes stream;
    auto append = [&stream](const Bytes& frame) { stream.insert(stream.end(), frame.begin(), frame.end()); };
    for (int i = 0; i < 200; ++i) {
        const int payload = i % 3 == 0 ? FrameReassembler::kRunBodyMax - 3 : i % 3 == 1 ? 0 : i * 13 % 900;
        append(Frame(static_cast<std::uint16_t>(i), Bytes(payload, static_cast<std::uint8_t>(i))));
        if (i % 50 == 49) append(Frame(7, Bytes(3 * FrameReassembler::kBufferSize, 0x77)));
    }
    Feeder whole;
    ASSERT_TRUE(whole.Feed(stream, FrameReassembler::kBufferSize));
    FrameReassembler r{nullptr, 1 << 20};
    std::vector<PModule::FrameRun> runs;
    for (std::size_t at = 0; at < stream.size();) {
        auto window = r.ReceiveWindow();
        ASSERT_EQ(window.size(), static_cast<std::size_t>(FrameReassembler::kBufferSize)) << at;
        const std::size_t n = std::min(window.size(), stream.size() - at);
        std::memcpy(window.data(), stream.data() + at, n);
        at += n;
        ASSERT_TRUE(r.ReceivedRuns(static_cast<int>(n), runs));
    }
    r.TakeRun(runs);
    std::vector<Bytes> bodies;
    auto add = [&](PModule::FrameBody&& b) { bodies.push_back(*std::move(b).Join()); };
    for (const PModule::FrameRun& run : runs) {
        if (run.body.rest)
            add(PModule::FrameBody(run.body));
        else
            FrameReassembler::CutRun(run, add);
    }
    EXPECT_EQ(bodies, whole.bodies);
}

}  // namespace

namespace {

// Bodies move between threads that come and go: one that takes arrays and exits while others
// still hold them, one that lets arrays go as it exits.
TEST(BodyPool, ArraysOutliveTheThreadsThatTookOrReleasedThem) {
    std::vector<base::BytesPtr> held;
    std::thread([&] {
        for (std::size_t i = 0; i < 300; ++i) {
            auto b = PModule::BodyPool::Take(i % 3 == 0 ? 70000 : 16 + i);
            std::fill(b->begin(), b->end(), static_cast<std::uint8_t>(i));
            held.push_back(std::move(b));
        }
    }).join();
    for (std::size_t i = 0; i < held.size(); ++i) {
        ASSERT_EQ(held[i]->size(), i % 3 == 0 ? 70000u : 16 + i);
        EXPECT_EQ((*held[i])[0], static_cast<std::uint8_t>(i));
    }
    std::thread([list = std::move(held)]() mutable { list.clear(); }).join();
    auto again = PModule::BodyPool::Take(100);
    EXPECT_EQ(again->size(), 100u);
    std::thread([again]() mutable { again.reset(); }).join();
}

}  // namespace
