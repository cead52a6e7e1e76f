#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "net/socket/KcpCore.h"
#include "support/SimLink.h"

namespace test {

// Two KCP cores joined by a simulated link, on a manual millisecond clock that starts at
// `clockStart` (32-bit, so a run may cross the wrap). Messages each end receives are collected.
class KcpPair {
public:
    struct Datagram {
        int from;
        std::uint32_t at;
        std::vector<std::uint8_t> bytes;
    };

    KcpPair(SimLink::Options link, const PModule::KcpCore::Settings& settings, std::uint32_t clockStart = 0)
        : link_(link), start_(clockStart) {
        for (int i = 0; i < 2; ++i)
            ends_[i] =
                std::make_unique<PModule::KcpCore>(settings, [this, i](std::span<const std::uint8_t> d) {
                    if (tap) sent.push_back({i, Now32(), {d.begin(), d.end()}});
                    link_.Send(i, d, now_);
                });
    }

    PModule::KcpCore& End(int i) { return *ends_[i]; }
    SimLink& Link() { return link_; }
    std::uint32_t Now32() const { return static_cast<std::uint32_t>(start_ + now_); }
    std::uint64_t Elapsed() const { return now_; }

    // Runs the current millisecond: arrivals go in, whole messages come out, both ends update.
    void Step() {
        for (int i = 0; i < 2; ++i)
            for (auto& d : link_.Take(i, now_)) ends_[i]->Input(d, Now32());
        for (int i = 0; i < 2; ++i) {
            if (!reading[i]) continue;
            std::vector<std::uint8_t> m;
            PModule::KcpCore::ReceiveResult r;
            while ((r = ends_[i]->Receive(m)) == PModule::KcpCore::ReceiveResult::Message) {
                if (onMessage)
                    onMessage(i, m);
                else
                    received[i].push_back(std::move(m));
            }
            if (r == PModule::KcpCore::ReceiveResult::Broken) broken[i] = true;
        }
        for (int i = 0; i < 2; ++i) ends_[i]->Update(Now32());
    }

    // Steps from event to event (arrivals, flushes, resends) until `done` holds or `limitMs` of
    // simulated time have passed. Every millisecond in between would change nothing.
    bool RunUntil(const std::function<bool()>& done, std::uint64_t limitMs) {
        std::uint64_t end = now_ + limitMs;
        Step();
        while (!done()) {
            if (now_ >= end) return false;
            std::uint64_t next = std::min(link_.NextArrival(), now_ + 1000);
            for (auto& e : ends_) {
                std::uint32_t due = e->Check(Now32());
                next = std::min(next, now_ + static_cast<std::uint32_t>(due - Now32()));
            }
            now_ = std::clamp(next, now_ + 1, end);
            Step();
        }
        return true;
    }
    bool RunFor(std::uint64_t ms) {
        return RunUntil([] { return false; }, ms);
    }

    std::vector<std::vector<std::uint8_t>> received[2];
    // When set, messages go here instead of into `received` (long runs).
    std::function<void(int, const std::vector<std::uint8_t>&)> onMessage;
    bool reading[2] = {true, true};
    bool broken[2] = {false, false};
    bool tap = false;
    std::vector<Datagram> sent;

private:
    SimLink link_;
    std::uint64_t start_;
    std::uint64_t now_ = 0;
    std::unique_ptr<PModule::KcpCore> ends_[2];
};

}  // namespace test
