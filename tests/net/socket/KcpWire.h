#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace test {

// The segment layout, read here on its own so that the core is checked against the wire and not
// against itself: 24 bytes little-endian (conv u32, cmd u8, frg u8, wnd u16, ts u32, sn u32,
// una u32, len u32), then len bytes of data; a datagram holds whole segments and nothing else.
struct WireSegment {
    std::uint32_t conv = 0;
    std::uint8_t cmd = 0;
    std::uint8_t frg = 0;
    std::uint16_t wnd = 0;
    std::uint32_t ts = 0, sn = 0, una = 0, len = 0;
    std::vector<std::uint8_t> data = {};

    // "push frg=0 wnd=128 ts=0 sn=0 una=0 len=2": the form golden exchanges are written in.
    std::string Text() const {
        static const char* const names[] = {"push", "ack", "wask", "wins"};
        std::string name = cmd >= 81 && cmd <= 84 ? names[cmd - 81] : "cmd" + std::to_string(cmd);
        return name + " frg=" + std::to_string(frg) + " wnd=" + std::to_string(wnd) +
               " ts=" + std::to_string(ts) + " sn=" + std::to_string(sn) + " una=" + std::to_string(una) +
               " len=" + std::to_string(len);
    }
};

inline std::uint32_t WireLe(std::span<const std::uint8_t> d, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | d[at + static_cast<std::size_t>(i)];
    return v;
}

// Every segment of a datagram; anything that is not a sequence of whole segments with known
// commands fails the calling test.
inline std::vector<WireSegment> DecodeStrict(std::span<const std::uint8_t> d) {
    std::vector<WireSegment> out;
    std::size_t at = 0;
    while (at < d.size()) {
        if (d.size() - at < 24) {
            ADD_FAILURE() << "datagram ends inside a segment header at byte " << at;
            return out;
        }
        WireSegment s;
        s.conv = WireLe(d, at, 4);
        s.cmd = d[at + 4];
        s.frg = d[at + 5];
        s.wnd = static_cast<std::uint16_t>(WireLe(d, at + 6, 2));
        s.ts = WireLe(d, at + 8, 4);
        s.sn = WireLe(d, at + 12, 4);
        s.una = WireLe(d, at + 16, 4);
        s.len = WireLe(d, at + 20, 4);
        at += 24;
        if (s.cmd < 81 || s.cmd > 84) ADD_FAILURE() << "unknown command " << int(s.cmd);
        if (s.len > d.size() - at) {
            ADD_FAILURE() << "segment data runs past the datagram";
            return out;
        }
        s.data.assign(d.begin() + static_cast<std::ptrdiff_t>(at),
                      d.begin() + static_cast<std::ptrdiff_t>(at + s.len));
        at += s.len;
        out.push_back(std::move(s));
    }
    return out;
}

// A segment as a peer would write it.
inline std::vector<std::uint8_t> WireEncode(const WireSegment& s) {
    std::vector<std::uint8_t> out;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put(s.conv, 4);
    out.push_back(s.cmd);
    out.push_back(s.frg);
    put(s.wnd, 2);
    put(s.ts, 4);
    put(s.sn, 4);
    put(s.una, 4);
    put(s.len, 4);
    out.insert(out.end(), s.data.begin(), s.data.end());
    return out;
}

}  // namespace test
