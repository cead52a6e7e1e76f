/*
 * Simulates an unreliable link by deciding a datagram's fate when it is sent: Send may drop or
 * double it, Schedule picks its arrival time, and Take hands over what is due. All random choices
 * draw from one generator, so adding, removing or reordering a draw changes every later outcome
 * for a seed.
 */
#include "support/SimLink.h"

#include <limits>

namespace test {

std::uint64_t SimLink::Next() {
    // splitmix64: small, and the same on every platform.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double SimLink::Chance() {
    // The top 53 bits scaled by 2^-53 give a value in [0, 1), so a chance of 1 always hits.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

// With delay 10 and no jitter, a datagram held back at time 0 arrives at 35, behind those sent up
// to 25.
void SimLink::Schedule(int to, std::vector<std::uint8_t> datagram, std::uint64_t at) {
    std::uint64_t delay = options_.delay;
    if (options_.jitter > 0) delay += Next() % (std::uint64_t(options_.jitter) + 1);
    // Held back long enough that datagrams sent after it overtake it.
    if (options_.reorder > 0 && Chance() < options_.reorder) delay += 2 * std::uint64_t(options_.delay) + 5;
    // The counter keeps keys unique and makes equal arrival times come out in scheduling order.
    inFlight_[to].emplace(std::make_pair(at + delay, order_++), std::move(datagram));
}

void SimLink::Send(int from, std::span<const std::uint8_t> datagram, std::uint64_t now) {
    ++stats_.sent;
    if (cut_[from] || (options_.loss > 0 && Chance() < options_.loss)) {
        ++stats_.lost;
        return;
    }
    int to = 1 - from;
    std::vector<std::uint8_t> copy(datagram.begin(), datagram.end());
    if (options_.duplicate > 0 && Chance() < options_.duplicate) {
        ++stats_.duplicated;
        Schedule(to, copy, now);
    }
    Schedule(to, std::move(copy), now);
}

std::vector<std::vector<std::uint8_t>> SimLink::Take(int to, std::uint64_t now) {
    std::vector<std::vector<std::uint8_t>> out;
    auto& q = inFlight_[to];
    while (!q.empty() && q.begin()->first.first <= now) {
        stats_.bytes += q.begin()->second.size();
        out.push_back(std::move(q.begin()->second));
        q.erase(q.begin());
    }
    stats_.delivered += out.size();
    return out;
}

std::uint64_t SimLink::NextArrival() const {
    std::uint64_t next = std::numeric_limits<std::uint64_t>::max();
    for (const auto& q : inFlight_)
        if (!q.empty() && q.begin()->first.first < next) next = q.begin()->first.first;
    return next;
}

}  // namespace test
