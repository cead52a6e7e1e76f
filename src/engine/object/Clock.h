#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// Monotonic seconds, for real time since start-up.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

class SystemClock final : public Clock {
public:
    double Now() const override;
};

// A clock that only moves when told to: tests and fixed-step runs.
class ManualClock final : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double seconds) { now_ = seconds; }

private:
    double now_ = 0;
};

// Calendar time: UTC now and the local zone's offset.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::int64_t NowUnixMs() const = 0;
    // Offset of local time from UTC, in seconds, at the given instant.
    virtual int LocalOffsetSeconds(std::int64_t unixMs) const = 0;
};

// The system's clock and time zone (TZ applies).
class SystemWallClock final : public WallClock {
public:
    std::int64_t NowUnixMs() const override;
    int LocalOffsetSeconds(std::int64_t unixMs) const override;
};

class FixedWallClock final : public WallClock {
public:
    FixedWallClock(std::int64_t unixMs = 0, int offsetSeconds = 0) : ms_(unixMs), offset_(offsetSeconds) {}
    std::int64_t NowUnixMs() const override { return ms_; }
    int LocalOffsetSeconds(std::int64_t) const override { return offset_; }
    void Set(std::int64_t unixMs) { ms_ = unixMs; }
    void Advance(std::int64_t ms) { ms_ += ms; }
    void SetOffset(int seconds) { offset_ = seconds; }

private:
    std::int64_t ms_;
    int offset_;
};

}  // namespace engine
