/*
 * Defines the ease codes and the curve functions behind them. A code is turned into a function
 * pointer by GetEaseFunc, and the caller then evaluates the curve through that pointer without
 * knowing its kind. This works because the curves are static and share the exact signature of
 * PEaseFunc. Each one scales time to t / d, passes it to a unit curve and stretches the result
 * from b over the change c; they keep no state, so calls may come in any order.
 */
#pragma once

#include <cstdint>

#include "scene/action/EaseCurves.h"

namespace PModule {

// Within a family the order is Out, In, InOut, OutIn; the family order is fixed by the codes
// that scripts and configuration texts store.
enum class PEaseType : std::int32_t {
    // Stands outside the families: it has no Out or In partner, and it is also what both lookups
    // fall back to for an unknown code.
    Linear = 0,
    // Family k, counted from 0, takes the codes 1 + 4k to 4 + 4k. Quad is family 0 with 1 to 4,
    // and Sine is family 6 with 25 to 28. ReverseEaseType depends on this spacing to find the
    // partner of a code.
    QuadEaseOut = 1,
    QuadEaseIn = 2,
    QuadEaseInOut = 3,
    QuadEaseOutIn = 4,
    ExpoEaseOut = 5,
    ExpoEaseIn = 6,
    ExpoEaseInOut = 7,
    ExpoEaseOutIn = 8,
    CubicEaseOut = 9,
    CubicEaseIn = 10,
    CubicEaseInOut = 11,
    CubicEaseOutIn = 12,
    QuartEaseOut = 13,
    QuartEaseIn = 14,
    QuartEaseInOut = 15,
    QuartEaseOutIn = 16,
    QuintEaseOut = 17,
    QuintEaseIn = 18,
    QuintEaseInOut = 19,
    QuintEaseOutIn = 20,
    CircEaseOut = 21,
    CircEaseIn = 22,
    CircEaseInOut = 23,
    CircEaseOutIn = 24,
    SineEaseOut = 25,
    SineEaseIn = 26,
    SineEaseInOut = 27,
    SineEaseOutIn = 28,
    ElasticEaseOut = 29,
    ElasticEaseIn = 30,
    ElasticEaseInOut = 31,
    ElasticEaseOutIn = 32,
    BounceEaseOut = 33,
    BounceEaseIn = 34,
    BounceEaseInOut = 35,
    BounceEaseOutIn = 36,
    BackEaseOut = 37,
    BackEaseIn = 38,
    BackEaseInOut = 39,
    // The highest code, which both lookups test against as the literal 40. A further family needs
    // four codes from 41 in the same inner order, matching entries at the end of the curve table
    // and a higher bound in both functions.
    BackEaseOutIn = 40,
};

// An easing curve: elapsed time t, begin value b, total change c, duration d.
using PEaseFunc = float (*)(float t, float b, float c, float d);

// The easing curves, in single precision: b + c·f(t/d) with the unit curves of EaseCurves.h.
// Each gives b at t = 0 (the Elastic In and InOut curves a hair away from it) and b + c at t = d.
class PEase {
public:
    // `c` is the change and not the end value: going from 10 to 30 in 2 seconds takes b = 10, c =
    // 20, d = 2, and at t = 0.5 the result is 10 + 20 · 0.25 = 15. Here and in the curves below
    // `d` must not be zero, and t / d is handed on without being clamped.
    static float Linear(float t, float b, float c, float d) { return b + c * ease::Linear(t / d); }
    static float QuadEaseOut(float t, float b, float c, float d) { return b + c * ease::QuadOut(t / d); }
    static float QuadEaseIn(float t, float b, float c, float d) { return b + c * ease::QuadIn(t / d); }
    static float QuadEaseInOut(float t, float b, float c, float d) { return b + c * ease::QuadInOut(t / d); }
    // Built from the family's own Out and In unit curves, so a change to either of them changes
    // this curve too. The InOut curves call a unit function of their own instead.
    static float QuadEaseOutIn(float t, float b, float c, float d) {
        return b + c * ease::OutIn<ease::QuadOut, ease::QuadIn>(t / d);
    }
    static float ExpoEaseOut(float t, float b, float c, float d) { return b + c * ease::ExpoOut(t / d); }
    static float ExpoEaseIn(float t, float b, float c, float d) { return b + c * ease::ExpoIn(t / d); }
    static float ExpoEaseInOut(float t, float b, float c, float d) { return b + c * ease::ExpoInOut(t / d); }
    static float ExpoEaseOutIn(float t, float b, float c, float d) {
        return b + c * ease::OutIn<ease::ExpoOut, ease::ExpoIn>(t / d);
    }
    static float CubicEaseOut(float t, float b, float c, float d) { return b + c * ease::CubicOut(t / d); }
    static float CubicEaseIn(float t, float b, float c, float d) { return b + c * ease::CubicIn(t / d); }
    // A falling value needs a negative `c`: from 8 down to 2, b = 8 and c = −6, and a unit value
    // of 0.5 gives 5.
    static float CubicEaseInOut(float t, float b, float c, float d) {
        return b + c * ease::CubicInOut(t / d);
    }
    static float CubicEaseOutIn(float t, float b, float c, float d) {
        return b + c * ease::OutIn<ease::CubicOut, ease::CubicIn>(t / d);
    }
    static float QuartEaseOut(float t, float b, float c, float d) { return b + c * ease::QuartOut(t / d); }
    static float QuartEaseIn(float t, float b, float c, float d) { return b + c * ease::QuartIn(t / d); }
    static float QuartEaseInOut(float t, float b, float c, float d) {
        return b + c * ease::QuartInOut(t / d);
    }
    static float QuartEaseOutIn(float t, float b, float c, float d) {
        return b + c * ease::OutIn<ease::QuartOut, ease::QuartIn>(t / d);
    }
    static float QuintEaseOut(float t, float b, float c, float d) { return b + c * ease::QuintOut(t / d); }
    static float QuintEaseIn(float t, float b, float c, float d) { return b + c * ease::QuintIn(t / d); }
    static float QuintEaseInOut(float t, float b, float c, float d) {
        return b + c * ease::QuintInOut(t / d);
    }
    static float QuintEaseOutIn(float t, float b, float c, float d) {
        return b + c * ease::OutIn<ease::QuintOut, ease::QuintIn>(t / d);
    }
    static float CircEaseOut(float t, float b, float c, float d) { return b + c * ease::CircOut(t / d); }
    static float CircEaseIn(float t, float b, float c, float d) { return b + c * ease::CircIn(t / d); }
    static float CircEaseInOut(float t, float b, float c, float d) { return b + c * ease::CircInOut(t / d); }
    static float CircEaseOutIn(float t, float b, float c, float d) {
        return b + c * ease::OutIn<ease::CircOut, ease::CircIn>(t / d);
    }
    static float SineEaseOut(float t, float b, float c, float d) { return b + c * ease::SineOut(t / d); }
    static float SineEaseIn(float t, float b, float c, float d) { return b + c * ease::SineIn(t / d); }
    static float SineEaseInOut(float t, float b, float c, float d) { return b + c * ease::SineInOut(t / d); }
    static float SineEaseOutIn(float t, float b, float c, float d) {
        return b + c * ease::OutIn<ease::SineOut, ease::SineIn>(t / d);
    }
    static float ElasticEaseOut(float t, float b, float c, float d) {
        return b + c * ease::ElasticOut(t / d);
    }
    // Because the start is not met exactly, a caller that needs the precise begin value should use
    // `b` itself and not compare the result at t = 0 with it.
    static float ElasticEaseIn(float t, float b, float c, float d) { return b + c * ease::ElasticIn(t / d); }
    static float ElasticEaseInOut(float t, float b, float c, float d) {
        return b + c * ease::ElasticInOut(t / d);
    }
    static float ElasticEaseOutIn(float t, float b, float c, float d) {
        return b + c * ease::OutIn<ease::ElasticOut, ease::ElasticIn>(t / d);
    }
    static float BounceEaseOut(float t, float b, float c, float d) { return b + c * ease::BounceOut(t / d); }
    static float BounceEaseIn(float t, float b, float c, float d) { return b + c * ease::BounceIn(t / d); }
    static float BounceEaseInOut(float t, float b, float c, float d) {
        return b + c * ease::BounceInOut(t / d);
    }
    static float BounceEaseOutIn(float t, float b, float c, float d) {
        return b + c * ease::OutIn<ease::BounceOut, ease::BounceIn>(t / d);
    }
    // Nothing here holds the result between b and b + c. If a unit curve returns 1.1, then b = 10
    // and c = 20 give 32, so callers must cope with values beyond either end.
    static float BackEaseOut(float t, float b, float c, float d) { return b + c * ease::BackOut(t / d); }
    static float BackEaseIn(float t, float b, float c, float d) { return b + c * ease::BackIn(t / d); }
    static float BackEaseInOut(float t, float b, float c, float d) { return b + c * ease::BackInOut(t / d); }
    static float BackEaseOutIn(float t, float b, float c, float d) {
        return b + c * ease::OutIn<ease::BackOut, ease::BackIn>(t / d);
    }

    // The curve of a type; Linear for 0 and for every code outside 1 to 40.
    static PEaseFunc GetEaseFunc(PEaseType easeType);
    // The time mirror: Out and In of a family swap, InOut and OutIn stay, anything else is Linear.
    static PEaseType ReverseEaseType(PEaseType easeType);
};

}  // namespace PModule
