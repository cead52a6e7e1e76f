/*
 * Maps a normalised time to an eased fraction through pure functions that share only the
 * constants, so calls can come in any order. Most curves are direct formulas, while BounceIn and
 * BounceInOut are derived from BounceOut, and OutIn joins two curves passed as template arguments.
 * The InOut curves and OutIn split at x = 0.5, run a curve over each part and halve it. Elastic
 * and Back results leave the range 0 to 1 on the way, so whatever receives them must accept that.
 */
#pragma once

// The unit easing curves f(x), x = elapsed / duration, in single precision. PEase scales them to
// b + c·f(t/d); benchmarks compare against these inline forms.

#include <algorithm>
#include <cmath>

namespace PModule::ease {

inline constexpr float kHalfPi = 1.5707964f;
inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kBack = 1.70158f;
// Must stay kBack + 1: BackIn(1) is kBack1 - kBack, which has to be 1. The InOut pair below keeps
// the same relation.
inline constexpr float kBack1 = 2.70158f;
inline constexpr float kBackInOut = 2.5949094f;
inline constexpr float kBackInOut1 = 3.5949094f;
inline constexpr float kElasticPeriod = 0.3f;
inline constexpr float kElasticInOutPeriod = 0.45000002f;

inline float Linear(float x) {
    return x;
}

inline float QuadOut(float x) {
    return -x * (x - 2.0f);
}
inline float QuadIn(float x) {
    return x * x;
}
inline float QuadInOut(float x) {
    const float u = 2.0f * x;
    if (u < 1.0f) return u * u / 2.0f;
    // Meets the first half at u = 1, where both give 0.5; x = 0.75 gives u = 1.5 and 0.875.
    return -((u - 1.0f) * (u - 3.0f) - 1.0f) / 2.0f;
}

inline float ExpoOut(float x) {
    // The exponential only approaches 1: at x = 1 it would stop at 1 - 2^-10, about 0.999. The
    // test is exact, so only x == 1 lands on the target.
    return x == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * x);
}
inline float ExpoIn(float x) {
    // Without the test the curve would start at 2^-10, about 0.001, instead of 0.
    return x == 0.0f ? 0.0f : std::exp2(10.0f * (x - 1.0f));
}
inline float ExpoInOut(float x) {
    if (x == 0.0f) return 0.0f;
    if (x == 1.0f) return 1.0f;
    const float u = 2.0f * x;
    if (u < 1.0f) return std::exp2(10.0f * (u - 1.0f)) / 2.0f;
    return (2.0f - std::exp2(-10.0f * (u - 1.0f))) / 2.0f;
}

inline float CubicOut(float x) {
    const float v = x - 1.0f;
    return v * v * v + 1.0f;
}
inline float CubicIn(float x) {
    return x * x * x;
}
inline float CubicInOut(float x) {
    const float u = 2.0f * x;
    if (u < 1.0f) return u * u * u / 2.0f;
    const float v = u - 2.0f;
    return (v * v * v + 2.0f) / 2.0f;
}

inline float QuartOut(float x) {
    const float v = x - 1.0f;
    return 1.0f - v * v * v * v;
}
inline float QuartIn(float x) {
    return x * x * x * x;
}
inline float QuartInOut(float x) {
    const float u = 2.0f * x;
    if (u < 1.0f) return u * u * u * u / 2.0f;
    const float v = u - 2.0f;
    return -(v * v * v * v - 2.0f) / 2.0f;
}

inline float QuintOut(float x) {
    const float v = x - 1.0f;
    return v * v * v * v * v + 1.0f;
}
inline float QuintIn(float x) {
    return x * x * x * x * x;
}
inline float QuintInOut(float x) {
    const float u = 2.0f * x;
    if (u < 1.0f) return u * u * u * u * u / 2.0f;
    const float v = u - 2.0f;
    return (v * v * v * v * v + 2.0f) / 2.0f;
}

// The Circ curves clamp the time to the duration so that a late step never takes the root of a
// negative number.
inline float CircOut(float x) {
    // Only the upper end is clamped, so x must not be negative.
    const float m = std::min(x, 1.0f) - 1.0f;
    return std::sqrt(1.0f - m * m);
}
inline float CircIn(float x) {
    const float m = std::min(x, 1.0f);
    return 1.0f - std::sqrt(1.0f - m * m);
}
inline float CircInOut(float x) {
    const float u = 2.0f * std::min(x, 1.0f);
    if (u < 1.0f) return (1.0f - std::sqrt(1.0f - u * u)) / 2.0f;
    // v runs from -1 to 0 here, so the root grows from 0 to 1 and the result from 0.5 to 1.
    const float v = u - 2.0f;
    return (std::sqrt(1.0f - v * v) + 1.0f) / 2.0f;
}

inline float SineOut(float x) {
    return std::sin(x * kHalfPi);
}
inline float SineIn(float x) {
    return 1.0f - std::cos(x * kHalfPi);
}
inline float SineInOut(float x) {
    const float u = 2.0f * x;
    if (u < 1.0f) return std::sin(kPi * u / 2.0f) / 2.0f;
    return -(std::cos(kPi * (u - 1.0f) / 2.0f) - 2.0f) / 2.0f;
}

// Amplitude is the whole change; only the end is special-cased.
inline float ElasticOut(float x) {
    if (x == 1.0f) return 1.0f;
    // The quarter-period shift s makes the sine -1 at x = 0, so the curve starts at 0. It peaks
    // early: x = 0.15 gives about 1.35.
    constexpr float p = kElasticPeriod, s = p / 4.0f;
    return std::exp2(-10.0f * x) * std::sin((x - s) * kTwoPi / p) + 1.0f;
}
inline float ElasticIn(float x) {
    if (x == 1.0f) return 1.0f;
    constexpr float p = kElasticPeriod, s = p / 4.0f;
    // v runs from -1 to 0, so the swing grows towards the end. At x = 0 the result is about
    // -0.0005, not exactly 0.
    const float v = x - 1.0f;
    return -std::exp2(10.0f * v) * std::sin((v - s) * kTwoPi / p);
}
inline float ElasticInOut(float x) {
    const float u = 2.0f * x;
    if (u == 2.0f) return 1.0f;
    constexpr float p = kElasticInOutPeriod, s = p / 4.0f;
    // At v = 0 the sine is -1 and both branches give 0.5, so the halves join.
    const float v = u - 1.0f;
    if (u < 1.0f) return -std::exp2(10.0f * v) * std::sin((v - s) * kTwoPi / p) / 2.0f;
    return std::exp2(-10.0f * v) * std::sin((v - s) * kTwoPi / p) / 2.0f + 1.0f;
}

// The breakpoints are six-digit cuts of the usual fractions of 2.75, kept as they are.
inline float BounceOut(float x) {
    if (x < 0.363636f) return 7.5625f * x * x;
    if (x < 0.727272f) {
        // Each later arc is the same parabola moved to its own low point, here 0.75 at x =
        // 0.545454. The offsets and breakpoints belong together: neighbouring arcs meet at about
        // 1, and changing one alone makes a jump.
        const float v = x - 0.545454f;
        return 7.5625f * v * v + 0.75f;
    }
    if (x < 0.90909f) {
        const float v = x - 0.818181f;
        return 7.5625f * v * v + 0.9375f;
    }
    const float v = x - 0.9545454f;
    return 7.5625f * v * v + 0.984375f;
}
inline float BounceIn(float x) {
    return 1.0f - BounceOut(1.0f - x);
}
inline float BounceInOut(float x) {
    // The first half is BounceIn at double speed: x = 0.25 gives (1 - 0.765625) / 2, about 0.117.
    if (x < 0.5f) return (1.0f - BounceOut(1.0f - 2.0f * x)) / 2.0f;
    return BounceOut(2.0f * x - 1.0f) / 2.0f + 0.5f;
}

inline float BackOut(float x) {
    const float v = x - 1.0f;
    return v * v * (kBack1 * v + kBack) + 1.0f;
}
inline float BackIn(float x) {
    // Negative while x < kBack / kBack1, about 0.63, with a low of about -0.1 near x = 0.42.
    return x * x * (kBack1 * x - kBack);
}
inline float BackInOut(float x) {
    const float u = 2.0f * x;
    if (u < 1.0f) return u * u * (kBackInOut1 * u - kBackInOut) / 2.0f;
    const float v = u - 2.0f;
    return (v * v * (kBackInOut1 * v + kBackInOut) + 2.0f) / 2.0f;
}

// Out over the first half, In over the second, each with its own special cases.
template <float (*Out)(float), float (*In)(float)>
inline float OutIn(float x) {
    // With QuadOut and QuadIn, x = 0.25 gives 0.75 / 2 = 0.375 and x = 0.75 gives 0.5 + 0.25 / 2 =
    // 0.625. The midpoint itself goes to In(0).
    if (x < 0.5f) return Out(2.0f * x) / 2.0f;
    return 0.5f + In(2.0f * x - 1.0f) / 2.0f;
}

}  // namespace PModule::ease
