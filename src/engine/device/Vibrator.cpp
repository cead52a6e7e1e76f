#include "engine/device/Vibrator.h"

namespace engine {

void Vibrator::Feedback(Haptic level) {
    Record(level == Haptic::Light    ? "haptic light"
           : level == Haptic::Medium ? "haptic medium"
                                     : "haptic heavy");
}

void Vibrator::Pattern(const std::vector<std::int64_t>& pattern, int repeat) {
    std::string line = "pattern";
    for (std::size_t i = 0; i < pattern.size(); ++i) line += (i ? "," : " ") + std::to_string(pattern[i]);
    Record(line + " repeat " + std::to_string(repeat));
}

}  // namespace engine
