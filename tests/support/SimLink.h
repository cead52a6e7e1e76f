#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

namespace test {

// A datagram link between two ends (0 and 1) on a manual millisecond clock, with seeded loss,
// delay, duplication and reordering. The same seed and the same traffic give the same run.
class SimLink {
public:
    struct Options {
        double loss = 0;           // chance that a datagram is lost
        double duplicate = 0;      // chance that it arrives twice
        double reorder = 0;        // chance that it is held back behind later ones
        std::uint32_t delay = 10;  // milliseconds, one way
        std::uint32_t jitter = 0;  // extra milliseconds, uniform in [0, jitter]
        std::uint64_t seed = 1;
    };
    struct Stats {
        std::uint64_t sent = 0, lost = 0, duplicated = 0, delivered = 0, bytes = 0;
    };

    explicit SimLink(Options options) : options_(options), rng_(options.seed) {}

    // A datagram that end `from` sends at `now`.
    void Send(int from, std::span<const std::uint8_t> datagram, std::uint64_t now);
    // The datagrams that have reached end `to` by `now`, in the order they arrived.
    std::vector<std::vector<std::uint8_t>> Take(int to, std::uint64_t now);
    // When the next datagram arrives anywhere; UINT64_MAX when none is under way.
    std::uint64_t NextArrival() const;
    bool Idle() const { return inFlight_[0].empty() && inFlight_[1].empty(); }

    // Stops carrying datagrams from `from` (a one-way dead link) until told otherwise.
    void Cut(int from, bool cut) { cut_[from] = cut; }
    Options& Settings() { return options_; }
    const Stats& GetStats() const { return stats_; }

private:
    double Chance();
    std::uint64_t Next();
    void Schedule(int to, std::vector<std::uint8_t> datagram, std::uint64_t at);

    Options options_;
    std::uint64_t rng_;
    std::uint64_t order_ = 0;
    bool cut_[2] = {false, false};
    // Per receiving end: (arrival time, order sent) -> datagram.
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::vector<std::uint8_t>> inFlight_[2];
    Stats stats_;
};

}  // namespace test
