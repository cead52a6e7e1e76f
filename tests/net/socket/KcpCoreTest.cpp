/*
 * Checks the KCP protocol core without sockets or real time. Some tests join two cores through a
 * KcpPair: messages go in with Send, RunUntil or RunFor moves the simulated clock, and the outcome
 * is read from the messages received and, where the tap is on, from the datagrams recorded. Others
 * drive a single core by hand, feeding it encoded segments through Input, calling Flush with a
 * chosen time and looking at what it puts out. Expected times and numbers are exact, so a change
 * to the flush interval, the windows, the header size or the time-out rules shows up here as
 * changed figures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/socket/KcpCore.h"
#include "net/socket/KcpPair.h"
#include "net/socket/KcpWire.h"

namespace {

using PModule::KcpCore;
using test::KcpPair;
using test::SimLink;
using test::WireSegment;
using Bytes = std::vector<std::uint8_t>;

// Four different bytes, so the first golden datagram (04 03 02 01) shows the byte order as well as
// the value.
constexpr std::uint32_t kConv = 0x01020304;

// Both ends of a pair get the same settings and so share the conversation id; a segment with
// another id is refused as ForeignConv.
KcpCore::Settings Config() {
    KcpCore::Settings s;
    s.conv = kConv;
    return s;
}

// The content depends only on index and seed, so a failing run repeats exactly. Pattern(2, 1)
// gives 7919 >> 3 = 989, cut to 221, then 8050 >> 3 = 1006, cut to 238. A size of 0 gives an empty
// message, which is a valid one to send.
Bytes Pattern(std::size_t n, std::uint32_t seed) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 131 + seed * 7919) >> 3);
    return b;
}

// Every datagram of the exchange so far, segment by segment: "A@0 push frg=0 ...".
std::vector<std::string> Exchange(const KcpPair& p, std::size_t from = 0) {
    // `from` is an index into p.sent, not an end: pass the size noted earlier to list only what
    // was sent since. Without p.tap the list stays empty.
    std::vector<std::string> out;
    for (std::size_t i = from; i < p.sent.size(); ++i) {
        const auto& d = p.sent[i];
        std::string line = std::string(d.from == 0 ? "A@" : "B@") + std::to_string(d.at) + ":";
        for (const WireSegment& s : test::DecodeStrict(d.bytes)) {
            EXPECT_EQ(s.conv, kConv);
            line += " [" + s.Text() + "]";
        }
        out.push_back(line);
    }
    return out;
}

TEST(KcpCore, GoldenExchangeOfAMessageItsFragmentsAndAWindowAsk) {
    KcpPair p({.delay = 5}, Config(), 1000);
    // The pair records datagrams only while this is set, so it has to come before the first step.
    p.tap = true;
    const Bytes hi = {'h', 'i'};
    ASSERT_EQ(p.End(0).Send(hi), KcpCore::SendResult::Queued);
    // The push leaves at 1000 and lands at 1005; B answers at its next 10 ms flush, 1010, and the
    // answer is back at 1015, inside the 20 ms.
    ASSERT_TRUE(p.RunUntil([&] { return p.Elapsed() >= 20; }, 100));

    // The first datagram byte for byte: the layout is little-endian, with nothing around it.
    const Bytes first = {
        0x04, 0x03, 0x02, 0x01,  // conv
        81,   0,    128,  0,     // cmd, frg, wnd
        0xE8, 0x03, 0,    0,     // ts 1000
        0,    0,    0,    0,     // sn
        0,    0,    0,    0,     // una
        2,    0,    0,    0,     // len
        'h',  'i',
    };
    ASSERT_FALSE(p.sent.empty());
    EXPECT_EQ(p.sent[0].bytes, first);
    // The ack repeats the push's ts and sn, which lets the sender measure the round trip, while
    // una=1 names the next segment B expects.
    EXPECT_EQ(Exchange(p), (std::vector<std::string>{
                               "A@1000: [push frg=0 wnd=128 ts=1000 sn=0 una=0 len=2]",
                               "B@1010: [ack frg=0 wnd=128 ts=1000 sn=0 una=1 len=0]",
                           }));
    ASSERT_EQ(p.received[1], std::vector<Bytes>{hi});

    // A message of 3000 bytes is three fragments of at most MTU - 24 bytes, counting down; one
    // segment of 1176 bytes fills a datagram. B does not read yet, so its window shrinks.
    std::size_t mark = p.sent.size();
    // Unread fragments stay in B's receive queue, so the window it announces falls from 128 to
    // 125.
    p.reading[1] = false;
    const Bytes big = Pattern(3000, 1);
    ASSERT_EQ(p.End(0).Send(big), KcpCore::SendResult::Queued);
    // The flush of 1020 ran before this send, so the fragments wait for the one at 1030. This run
    // ends just after the flush of 1050, which is why the window ask below goes out at 1060.
    p.RunFor(30);
    p.End(0).AskWindow();
    p.RunFor(30);
    EXPECT_EQ(Exchange(p, mark), (std::vector<std::string>{
                                     "A@1030: [push frg=2 wnd=128 ts=1030 sn=1 una=0 len=1176]",
                                     "A@1030: [push frg=1 wnd=128 ts=1030 sn=2 una=0 len=1176]",
                                     "A@1030: [push frg=0 wnd=128 ts=1030 sn=3 una=0 len=648]",
                                     "B@1040: [ack frg=0 wnd=125 ts=1030 sn=1 una=4 len=0] "
                                     "[ack frg=0 wnd=125 ts=1030 sn=2 una=4 len=0] "
                                     "[ack frg=0 wnd=125 ts=1030 sn=3 una=4 len=0]",
                                     "A@1060: [wask frg=0 wnd=128 ts=1060 sn=0 una=0 len=0]",
                                     "B@1070: [wins frg=0 wnd=125 ts=1070 sn=0 una=4 len=0]",
                                 }));
    p.reading[1] = true;
    p.RunFor(20);
    // The earlier two-byte message is still the first entry, so the three fragments must have come
    // out as one more message, not three.
    ASSERT_EQ(p.received[1].size(), 2u);
    EXPECT_EQ(p.received[1][1], big);
    EXPECT_EQ(p.End(0).InFlight(), 0u);
}

TEST(KcpCore, MessagesOfEverySizeUpToTheWindowArriveWholeAndLargerOnesAreRefused) {
    const std::size_t mss = 1200 - 24;
    struct Case {
        std::size_t size;
        std::size_t fragments;
    };
    // Sizes sit on both sides of a fragment boundary: 1176 bytes fit one fragment, 1177 need two,
    // and 10 * 1176 + 7 = 11767 need eleven. An empty message still costs one push, or the
    // receiver would never learn of it.
    const Case cases[] = {{0, 1},       {1, 1},       {mss - 1, 1},       {mss, 1},
                          {mss + 1, 2}, {2 * mss, 2}, {10 * mss + 7, 11}, {127 * mss, 127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        KcpPair p({.delay = 3}, Config());
        p.tap = true;
        Bytes m = Pattern(c.size, static_cast<std::uint32_t>(c.size));
        ASSERT_EQ(p.End(0).Send(m), KcpCore::SendResult::Queued);
        ASSERT_TRUE(p.RunUntil([&] { return !p.received[1].empty(); }, 10000));
        EXPECT_EQ(p.received[1], std::vector<Bytes>{m});
        // A resent push would be counted too, so equality with the fragment count also shows that
        // nothing was sent twice.
        std::size_t pushes = 0;
        for (const auto& d : p.sent)
            for (const WireSegment& s : test::DecodeStrict(d.bytes))
                if (d.from == 0 && s.cmd == KcpCore::Push) ++pushes;
        EXPECT_EQ(pushes, c.fragments);
    }
    KcpCore core(Config(), [](std::span<const std::uint8_t>) {});
    // 127 * 1176 = 149352 bytes is the limit. One byte more is refused as a whole, so no fragment
    // of it may be left waiting.
    EXPECT_EQ(core.MaxMessageSize(), 127 * mss);
    EXPECT_EQ(core.Send(Pattern(127 * mss + 1, 0)), KcpCore::SendResult::TooLarge);
    EXPECT_EQ(core.Waiting(), 0u);
}

// The loss is a fraction from 0 to 1. The seed fixes the link's random choices, so each case can
// be replayed.
struct LossCase {
    double loss;
    std::uint64_t seed;
};

class KcpLossy : public ::testing::TestWithParam<LossCase> {};

// Loss both ways, with duplicated, delayed and overtaken datagrams: every message arrives once,
// in order and byte-equal.
TEST_P(KcpLossy, EveryMessageArrivesOnceInOrderByteEqual) {
    SimLink::Options link{.loss = GetParam().loss,
                          .duplicate = 0.1,
                          .reorder = 0.1,
                          .delay = 15,
                          .jitter = 10,
                          .seed = GetParam().seed};
    KcpPair p(link, Config());
    std::vector<Bytes> sent;
    // All 300 messages are queued before the clock moves. Their sizes run from 0 to under 4000
    // bytes (0, 977, 1954, ...), so empty, single-fragment and four-fragment messages are mixed.
    for (std::uint32_t i = 0; i < 300; ++i) {
        sent.push_back(Pattern((i * 977) % 4000, i));
        ASSERT_EQ(p.End(0).Send(sent.back()), KcpCore::SendResult::Queued);
    }
    // The limit is simulated time, not waiting time. The condition stops at the 300th message, so
    // a message delivered twice shows only in the comparison after the extra run.
    ASSERT_TRUE(p.RunUntil([&] { return p.received[1].size() >= sent.size(); }, 600000));
    p.RunFor(2000);  // late duplicates change nothing
    EXPECT_EQ(p.received[1], sent);
    EXPECT_FALSE(p.End(0).Dead());
    EXPECT_EQ(p.End(0).Waiting(), 0u);
    if (GetParam().loss > 0) {
        EXPECT_GT(p.End(0).Retransmissions(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Loss, KcpLossy,
                         ::testing::Values(LossCase{0, 1}, LossCase{0.1, 2}, LossCase{0.3, 3},
                                           LossCase{0.3, 4}),
                         [](const auto& info) {
                             // Test names must be unique and free of dots, so the loss becomes a
                             // percentage and the seed is added: the two cases at 0.3 become
                             // loss30_seed3 and loss30_seed4.
                             return "loss" + std::to_string(int(info.param.loss * 100)) + "_seed" +
                                    std::to_string(info.param.seed);
                         });

// The estimate of the round trip sets the time-out: smoothed time plus four deviations (at
// least one interval), never under the no-delay floor of 30 ms nor over 60 s.
TEST(KcpCore, RetransmissionTimeOutFollowsTheRoundTripEstimate) {
    struct Case {
        std::vector<std::uint32_t> rtts;
        std::uint32_t srtt, rto;
    };
    // Each new sample weighs one eighth in the smoothed time and one quarter in the deviation, in
    // whole numbers. For {100, 20} the time is (7 * 100 + 20) / 8 = 90 and the time-out 90 + 4 *
    // 57 = 318; for four samples of 50 it is 50 + 4 * 9 = 86.
    const Case cases[] = {
        {{100}, 100, 300},           // 100 + 4 * 50
        {{5}, 5, 30},                // 5 + max(10, 8) under the floor
        {{100, 20}, 90, 318},        // deviation (3 * 50 + 80) / 4 = 57
        {{40000}, 40000, 60000},     // capped
        {{50, 50, 50, 50}, 50, 86},  // deviation decays: 25, 18, 13, 9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rto);
        Bytes out;
        KcpCore a(Config(), [&](std::span<const std::uint8_t> d) { out.assign(d.begin(), d.end()); });
        std::uint32_t now = 5000;
        // Each turn makes one sample: a push is flushed at `now`, the clock moves on by the wanted
        // round trip, and a hand-made ack returns the push's own ts. Flush is called directly, so
        // the 10 ms grid does not round the samples.
        for (std::size_t i = 0; i < c.rtts.size(); ++i) {
            ASSERT_EQ(a.Send(Bytes{1}), KcpCore::SendResult::Queued);
            a.Flush(now);
            WireSegment push = test::DecodeStrict(out).at(0);
            WireSegment ack{
                .conv = kConv, .cmd = KcpCore::Ack, .wnd = 128, .ts = push.ts, .sn = push.sn, .una = 0};
            now += c.rtts[i];
            ASSERT_EQ(a.Input(test::WireEncode(ack), now), KcpCore::InputResult::Ok);
            EXPECT_EQ(a.InFlight(), 0u);
        }
        EXPECT_EQ(a.Srtt(), c.srtt);
        EXPECT_EQ(a.Rto(), c.rto);
    }
}

// With nothing getting through, one segment goes out at the start time plus its time-out, the
// time-out growing by half at each resend, on the 10 ms flush grid; the 20th transmission
// makes the link dead, not one before.
TEST(KcpCore, ResendsHoldTheirTimesToTheMillisecondAndTheTwentiethMakesTheLinkDead) {
    // The 32-bit clock reaches 0 after 3001 ms, between the sixth transmission at 2650 and the
    // seventh at 4170.
    const std::uint32_t start = 0xFFFFFFFFu - 3000;  // the clock wraps on the way
    KcpPair p({.delay = 5}, Config(), start);
    p.tap = true;
    // The tap records a datagram before handing it to the link, so transmissions on the cut link
    // are still seen.
    p.Link().Cut(0, true);
    ASSERT_EQ(p.End(0).Send(Bytes{42}), KcpCore::SendResult::Queued);
    std::vector<std::uint64_t> times;
    bool deadBeforeTwentieth = false;
    ASSERT_TRUE(p.RunUntil(
        [&] {
            // The condition runs after each step, so the elapsed time is still the moment at which
            // the new datagrams left.
            for (; times.size() < p.sent.size();) times.push_back(p.Elapsed());
            if (p.End(0).Dead()) return true;
            // Reached only when the link is still alive after the step that sent the twentieth. A
            // link that dies too early is caught by the count of 20 below instead.
            if (times.size() >= 20) deadBeforeTwentieth = true;
            return false;
        },
        2000000));
    EXPECT_FALSE(deadBeforeTwentieth);
    ASSERT_EQ(times.size(), 20u);
    // The waits are 200, 300, 450, 675, 1012, 1518 and 2277 ms. The fourth falls due at 950 + 675
    // = 1625 and goes out at 1630; the next wait counts from 1630, not from 1625.
    const std::vector<std::uint64_t> firstTimes = {0, 200, 500, 950, 1630, 2650, 4170, 6450};
    EXPECT_EQ(std::vector<std::uint64_t>(times.begin(), times.begin() + 8), firstTimes);
    // From there on each wait is half again the one before (rounded down), then up to the grid.
    std::uint64_t rto = 3415, expected = 6450;
    for (std::size_t i = 8; i < times.size(); ++i) {
        // For the ninth transmission 6450 + 3415 = 9865 rounds up to 9870. The waits are not held
        // to the 60 s cap of the estimate: the seventeenth transmission comes after 87508 ms.
        expected = (expected + rto + 9) / 10 * 10;
        EXPECT_EQ(times[i], expected) << "transmission " << i + 1;
        rto += rto / 2;
    }
    for (std::size_t i = 0; i < times.size(); ++i) {
        auto segs = test::DecodeStrict(p.sent[i].bytes);
        ASSERT_EQ(segs.size(), 1u);
        EXPECT_EQ(segs[0].sn, 0u);
        // A resend keeps its sn but carries its own sending time, in 32 bits: the one at 4170 ms
        // has ts 1169.
        EXPECT_EQ(segs[0].ts, static_cast<std::uint32_t>(start + times[i]));
    }
}

// The receiver that stops reading fills its window; the sender keeps at most the smaller of its
// own window and the peer's in flight, stops at a closed window, probes it after 7 s, and
// resumes when the reader tells it the window opened.
TEST(KcpCore, InFlightStaysWithinBothWindowsAndAClosedWindowIsProbed) {
    KcpPair p({.delay = 5}, Config());
    p.tap = true;
    p.reading[1] = false;
    std::vector<Bytes> sent;
    for (std::uint32_t i = 0; i < 300; ++i) {
        sent.push_back(Pattern(100, i));
        p.End(0).Send(sent.back());
    }
    std::size_t maxInFlight = 0;
    ASSERT_TRUE(p.RunUntil(
        [&] {
            // Sampled after every step, so a brief overshoot of the window is seen too, not just
            // the final state.
            maxInFlight = std::max(maxInFlight, p.End(0).InFlight());
            return p.End(0).RemoteWindow() == 0 && p.End(0).InFlight() == 0;
        },
        10000));
    // The sender's own window of 32 is the smaller one here. B's 128 sets the total instead: 128
    // segments are taken in unread and 172 stay queued.
    EXPECT_EQ(maxInFlight, 32u);
    EXPECT_EQ(p.End(0).Waiting(), 300u - 128u);

    // The first window ask goes out 7000 ms after the first flush that saw the closed window.
    std::uint64_t closedSeen = 0;
    for (const auto& d : p.sent)
        if (d.from == 1 && test::DecodeStrict(d.bytes).back().wnd == 0) {
            // When B's datagram reaches A, 5 ms after it left, rounded up to A's next flush: one
            // sent at 60 lands at 65 and is seen at 70. The pair's clock starts at 0, so these
            // times compare directly with Elapsed().
            closedSeen = (d.at + 5 + 9) / 10 * 10;
            break;
        }
    ASSERT_GT(closedSeen, 0u);
    std::size_t mark = p.sent.size();
    // The last step of the run falls exactly on the expected millisecond, so the ask is included.
    // An earlier ask or any data sent into the closed window would add entries to the list.
    p.RunFor(closedSeen + 7000 - p.Elapsed());
    std::vector<std::string> asks;
    for (std::size_t i = mark; i < p.sent.size(); ++i) {
        auto segs = test::DecodeStrict(p.sent[i].bytes);
        for (const auto& s : segs)
            if (p.sent[i].from == 0) asks.push_back(std::to_string(p.sent[i].at) + " " + s.Text());
    }
    EXPECT_EQ(asks, (std::vector<std::string>{std::to_string(closedSeen + 7000) + " wask frg=0 wnd=128 ts=" +
                                              std::to_string(closedSeen + 7000) + " sn=0 una=0 len=0"}));
    p.reading[1] = true;
    ASSERT_TRUE(p.RunUntil([&] { return p.received[1].size() == sent.size(); }, 10000));
    EXPECT_EQ(p.received[1], sent);
}

TEST(KcpCore, SequenceNumbersAndTimesWrapAroundUnderLoss) {
    KcpCore::Settings s = Config();
    // Sixteen segments in each direction use up the numbers before the wrap to 0. The clock wraps
    // after 501 ms.
    s.firstSn = 0xFFFFFFF0u;
    KcpPair p({.loss = 0.1, .duplicate = 0.05, .reorder = 0.1, .delay = 20, .jitter = 5, .seed = 9}, s,
              0xFFFFFFFFu - 500);
    std::vector<Bytes> sent;
    for (std::uint32_t i = 0; i < 200; ++i) {
        // The remainder is taken before the 50 is added, so sizes run from 50 to 2546 bytes, one
        // to three fragments.
        sent.push_back(Pattern(50 + i * 13 % 2500, i));
        p.End(0).Send(sent.back());
        p.End(1).Send(sent.back());
    }
    ASSERT_TRUE(
        p.RunUntil([&] { return p.received[0].size() == 200 && p.received[1].size() == 200; }, 300000));
    EXPECT_EQ(p.received[1], sent);
    EXPECT_EQ(p.received[0], sent);
    // A round trip measured wrongly across the clock's wrap would come out huge and drive the
    // time-out towards its 60 s cap.
    EXPECT_LT(p.End(0).Rto(), 1000u);
    EXPECT_LT(p.End(1).Rto(), 1000u);
}

// What a receiver must not take: each bad datagram is dropped whole and changes nothing.
TEST(KcpCore, MalformedAndForeignDatagramsAreDroppedWhole) {
    WireSegment push{
        .conv = kConv, .cmd = KcpCore::Push, .wnd = 128, .ts = 1, .sn = 0, .len = 3, .data = {7, 8, 9}};
    const Bytes good = test::WireEncode(push);
    // Changes one field of a copy of the valid push and encodes it again. The length field is
    // separate from the data, so a case can announce 4 bytes and carry 3.
    auto with = [&](auto change) {
        WireSegment s = push;
        change(s);
        return test::WireEncode(s);
    };
    auto joined = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        Bytes datagram;
        KcpCore::InputResult result;
    };
    // The valid datagram is 24 + 3 = 27 bytes. Commands 80 and 85 lie just outside KCP's 81 to 84,
    // and 24 + 0xFFFFFFFF wraps to 23 in 32 bits, which a careless length sum would accept. Where
    // a good segment comes first, it must have no effect either.
    const Case cases[] = {
        {"shorter than a header", Bytes(good.begin(), good.begin() + 23), KcpCore::InputResult::Short},
        {"stray bytes after a segment", joined(good, {1, 2, 3}), KcpCore::InputResult::Short},
        {"len past the end", with([](WireSegment& s) { s.len = 4; }), KcpCore::InputResult::BadLength},
        {"huge len", with([](WireSegment& s) { s.len = 0xFFFFFFFFu; }), KcpCore::InputResult::BadLength},
        {"command 80", with([](WireSegment& s) { s.cmd = 80; }), KcpCore::InputResult::BadCommand},
        {"command 85", joined(good, with([](WireSegment& s) { s.cmd = 85; })),
         KcpCore::InputResult::BadCommand},
        {"foreign conv", with([](WireSegment& s) { s.conv = kConv + 1; }), KcpCore::InputResult::ForeignConv},
        {"foreign conv after a good segment", joined(good, with([](WireSegment& s) { s.conv = 0; })),
         KcpCore::InputResult::ForeignConv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Bytes> out;
        KcpCore b(Config(), [&](std::span<const std::uint8_t> d) { out.emplace_back(d.begin(), d.end()); });
        EXPECT_EQ(b.Input(c.datagram, 10), c.result);
        // An accepted push would leave an acknowledgement to send, so a silent flush shows that
        // nothing of the datagram was kept.
        b.Flush(10);
        EXPECT_TRUE(out.empty()) << "answered a bad datagram";
        Bytes m;
        EXPECT_EQ(b.Receive(m), KcpCore::ReceiveResult::Nothing);
        // The good segment still goes in afterwards, once.
        EXPECT_EQ(b.Input(joined(good, good), 11), KcpCore::InputResult::Ok);
        EXPECT_EQ(b.Receive(m), KcpCore::ReceiveResult::Message);
        EXPECT_EQ(m, (Bytes{7, 8, 9}));
        EXPECT_EQ(b.Receive(m), KcpCore::ReceiveResult::Nothing);
        b.Flush(12);
        ASSERT_EQ(out.size(), 1u);
        // The repeated copy is delivered only once but still acknowledged, since a copy may mean
        // that the first acknowledgement was lost.
        EXPECT_EQ(test::DecodeStrict(out[0]).size(), 2u) << "each copy of a push is acknowledged";
    }
}

// Acknowledgements of segments never sent move neither the window nor the round-trip estimate.
TEST(KcpCore, AcknowledgementsOfSegmentsNeverSentAreIgnored) {
    Bytes out;
    KcpCore a(Config(), [&](std::span<const std::uint8_t> d) { out.assign(d.begin(), d.end()); });
    a.Send(Bytes{1});
    a.Send(Bytes{2});
    a.Flush(100);
    ASSERT_EQ(a.InFlight(), 2u);
    // Segments 0 and 1 are in flight, so 2 is the first number not yet sent. The acks carry a ts
    // that would give a round trip of 50 ms if they were believed. The datagrams are well formed,
    // hence the result Ok.
    const WireSegment bogus[] = {
        {.conv = kConv, .cmd = KcpCore::Ack, .wnd = 128, .ts = 100, .sn = 7, .una = 0},       // never sent
        {.conv = kConv, .cmd = KcpCore::Ack, .wnd = 128, .ts = 100, .sn = 2, .una = 0},       // next to send
        {.conv = kConv, .cmd = KcpCore::WindowTell, .wnd = 128, .ts = 0, .sn = 0, .una = 9},  // una ahead
    };
    for (const WireSegment& s : bogus) EXPECT_EQ(a.Input(test::WireEncode(s), 150), KcpCore::InputResult::Ok);
    EXPECT_EQ(a.InFlight(), 2u);
    EXPECT_EQ(a.Srtt(), 0u);
    EXPECT_EQ(a.Rto(), 200u);
    // Acknowledges segment 1 ahead of segment 0: with una=0 only segment 1 leaves the flight, and
    // 150 - 100 = 50 becomes the first sample.
    WireSegment real{.conv = kConv, .cmd = KcpCore::Ack, .wnd = 128, .ts = 100, .sn = 1, .una = 0};
    a.Input(test::WireEncode(real), 150);
    EXPECT_EQ(a.InFlight(), 1u);
    EXPECT_EQ(a.Srtt(), 50u);
}

// Fragments that cannot end in a whole message break the stream instead of stalling it.
TEST(KcpCore, FragmentsThatNeverEndBreakTheStream) {
    auto push = [](std::uint32_t sn, std::uint8_t frg) {
        return test::WireEncode({.conv = kConv,
                                 .cmd = KcpCore::Push,
                                 .frg = frg,
                                 .wnd = 128,
                                 .ts = 0,
                                 .sn = sn,
                                 .len = 1,
                                 .data = {1}});
    };
    struct Case {
        const char* what;
        std::vector<Bytes> datagrams;
        KcpCore::ReceiveResult result;
    };
    // frg tells how many fragments are still to follow, so it must fall by one each time: after 2
    // comes 1, not 0, and after 1 comes 0, not 1 again. A first fragment announcing 200 more could
    // never fit in a window of 128.
    const Case cases[] = {
        {"count jumps", {push(0, 2), push(1, 0)}, KcpCore::ReceiveResult::Broken},
        {"count restarts", {push(0, 1), push(1, 1)}, KcpCore::ReceiveResult::Broken},
        {"more fragments than a window", {push(0, 200)}, KcpCore::ReceiveResult::Broken},
        {"still arriving", {push(0, 2), push(1, 1)}, KcpCore::ReceiveResult::Nothing},
        {"whole", {push(0, 2), push(1, 1), push(2, 0)}, KcpCore::ReceiveResult::Message},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KcpCore b(Config(), [](std::span<const std::uint8_t>) {});
        // Input takes these segments as valid; the break is reported only when Receive tries to
        // put the message together.
        for (const Bytes& d : c.datagrams) ASSERT_EQ(b.Input(d, 0), KcpCore::InputResult::Ok);
        Bytes m;
        EXPECT_EQ(b.Receive(m), c.result);
    }
}

TEST(KcpCore, SendQueueAndReceiveMemoryAreBounded) {
    KcpCore::Settings s = Config();
    s.maxSendSegments = 10;
    KcpCore a(s, [](std::span<const std::uint8_t>) {});
    // Nothing is flushed, so the queue only grows. With 8 of 10 places taken, three fragments are
    // refused without queuing part of them, which is why two still fit afterwards and a further
    // one does not.
    for (int i = 0; i < 8; ++i) ASSERT_EQ(a.Send(Bytes{1}), KcpCore::SendResult::Queued);
    EXPECT_EQ(a.Send(Pattern(3 * 1176, 0)), KcpCore::SendResult::QueueFull);
    EXPECT_EQ(a.Send(Pattern(2 * 1176, 0)), KcpCore::SendResult::Queued);
    EXPECT_EQ(a.Send(Bytes{1}), KcpCore::SendResult::QueueFull);

    // A receiver that holds its bound of unread bytes leaves further segments unacknowledged;
    // they come again once it has read.
    KcpCore::Settings r = Config();
    // Two unread segments make 2352 bytes; a third would make 3528, over the bound.
    r.maxReceiveBytes = 2500;
    KcpPair p({.delay = 5}, r);
    p.reading[1] = false;
    std::vector<Bytes> sent;
    for (std::uint32_t i = 0; i < 4; ++i) {
        sent.push_back(Pattern(1176, i));
        p.End(0).Send(sent.back());
    }
    p.RunFor(1000);
    // The two refused segments are still in flight after a second of resends, because the receiver
    // acknowledges only what it has kept.
    EXPECT_EQ(p.End(0).InFlight(), 2u);
    p.reading[1] = true;
    ASSERT_TRUE(p.RunUntil([&] { return p.received[1].size() == 4; }, 10000));
    EXPECT_EQ(p.received[1], sent);
}

}  // namespace
