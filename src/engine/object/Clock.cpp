/*
 * Reads the platform's clocks: steady time as fractional seconds, system time as whole
 * milliseconds since the epoch, and the local zone's offset at a given instant, daylight saving
 * included.
 */
#include "engine/object/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

double SystemClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SystemWallClock::NowUnixMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SystemWallClock::LocalOffsetSeconds(std::int64_t unixMs) const {
    std::time_t t = static_cast<std::time_t>(unixMs / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    return static_cast<int>(tm.tm_gmtoff);
}

}  // namespace engine
