#pragma once

#include <cstdint>

namespace PModule {

// Within a family the order is Out, In, InOut, OutIn; the family order is fixed by the codes
// that scripts and configuration texts store.
enum class PEaseType : std::int32_t {
    Linear = 0,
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
    BackEaseOutIn = 40,
};

// An easing curve: elapsed time t, begin value b, total change c, duration d.
using PEaseFunc = float (*)(float t, float b, float c, float d);

// The easing curves, in single precision. Each gives b at t = 0 (the Elastic In and InOut
// curves a hair away from it) and b + c at t = d.
class PEase {
public:
    static float Linear(float t, float b, float c, float d);
    static float QuadEaseOut(float t, float b, float c, float d);
    static float QuadEaseIn(float t, float b, float c, float d);
    static float QuadEaseInOut(float t, float b, float c, float d);
    static float QuadEaseOutIn(float t, float b, float c, float d);
    static float ExpoEaseOut(float t, float b, float c, float d);
    static float ExpoEaseIn(float t, float b, float c, float d);
    static float ExpoEaseInOut(float t, float b, float c, float d);
    static float ExpoEaseOutIn(float t, float b, float c, float d);
    static float CubicEaseOut(float t, float b, float c, float d);
    static float CubicEaseIn(float t, float b, float c, float d);
    static float CubicEaseInOut(float t, float b, float c, float d);
    static float CubicEaseOutIn(float t, float b, float c, float d);
    static float QuartEaseOut(float t, float b, float c, float d);
    static float QuartEaseIn(float t, float b, float c, float d);
    static float QuartEaseInOut(float t, float b, float c, float d);
    static float QuartEaseOutIn(float t, float b, float c, float d);
    static float QuintEaseOut(float t, float b, float c, float d);
    static float QuintEaseIn(float t, float b, float c, float d);
    static float QuintEaseInOut(float t, float b, float c, float d);
    static float QuintEaseOutIn(float t, float b, float c, float d);
    static float CircEaseOut(float t, float b, float c, float d);
    static float CircEaseIn(float t, float b, float c, float d);
    static float CircEaseInOut(float t, float b, float c, float d);
    static float CircEaseOutIn(float t, float b, float c, float d);
    static float SineEaseOut(float t, float b, float c, float d);
    static float SineEaseIn(float t, float b, float c, float d);
    static float SineEaseInOut(float t, float b, float c, float d);
    static float SineEaseOutIn(float t, float b, float c, float d);
    static float ElasticEaseOut(float t, float b, float c, float d);
    static float ElasticEaseIn(float t, float b, float c, float d);
    static float ElasticEaseInOut(float t, float b, float c, float d);
    static float ElasticEaseOutIn(float t, float b, float c, float d);
    static float BounceEaseOut(float t, float b, float c, float d);
    static float BounceEaseIn(float t, float b, float c, float d);
    static float BounceEaseInOut(float t, float b, float c, float d);
    static float BounceEaseOutIn(float t, float b, float c, float d);
    static float BackEaseOut(float t, float b, float c, float d);
    static float BackEaseIn(float t, float b, float c, float d);
    static float BackEaseInOut(float t, float b, float c, float d);
    static float BackEaseOutIn(float t, float b, float c, float d);

    // The curve of a type; Linear for 0 and for every code outside 1 to 40.
    static PEaseFunc GetEaseFunc(PEaseType easeType);
    // The time mirror: Out and In of a family swap, InOut and OutIn stay, anything else is Linear.
    static PEaseType ReverseEaseType(PEaseType easeType);
};

}  // namespace PModule
