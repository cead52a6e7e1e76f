#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The phone's vibration and haptic feedback. Here it only records what it was asked to do, one
// line per request, so tests and the demo can read it back.
class Vibrator {
public:
    void Init() { Record("init"); }
    void Vibrate() { Record("vibrate"); }
    // One of the three short preset patterns, 0 to 2.
    void Preset(int index) { Record("preset " + std::to_string(index)); }
    enum class Haptic { Light, Medium, Heavy };
    void Feedback(Haptic level);
    // Alternating off and on durations in milliseconds, repeated from `repeat` (-1: once).
    void Pattern(const std::vector<std::int64_t>& pattern, int repeat);
    void Once(std::int64_t milliseconds) { Record("once " + std::to_string(milliseconds)); }
    void Cancel() { Record("cancel"); }

    const std::vector<std::string>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }

private:
    void Record(std::string line) { calls_.push_back(std::move(line)); }
    std::vector<std::string> calls_;
};

}  // namespace engine
