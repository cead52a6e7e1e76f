#include "scene/action/PEase.h"

#include "scene/action/EaseCurves.h"

namespace PModule {

namespace {

template <float (*F)(float)>
float Scaled(float t, float b, float c, float d) {
    return b + c * F(t / d);
}

}  // namespace

float PEase::Linear(float t, float b, float c, float d) {
    return Scaled<ease::Linear>(t, b, c, d);
}

float PEase::QuadEaseOut(float t, float b, float c, float d) {
    return Scaled<ease::QuadOut>(t, b, c, d);
}

float PEase::QuadEaseIn(float t, float b, float c, float d) {
    return Scaled<ease::QuadIn>(t, b, c, d);
}

float PEase::QuadEaseInOut(float t, float b, float c, float d) {
    return Scaled<ease::QuadInOut>(t, b, c, d);
}

float PEase::QuadEaseOutIn(float t, float b, float c, float d) {
    return Scaled<ease::OutIn<ease::QuadOut, ease::QuadIn>>(t, b, c, d);
}

float PEase::ExpoEaseOut(float t, float b, float c, float d) {
    return Scaled<ease::ExpoOut>(t, b, c, d);
}

float PEase::ExpoEaseIn(float t, float b, float c, float d) {
    return Scaled<ease::ExpoIn>(t, b, c, d);
}

float PEase::ExpoEaseInOut(float t, float b, float c, float d) {
    return Scaled<ease::ExpoInOut>(t, b, c, d);
}

float PEase::ExpoEaseOutIn(float t, float b, float c, float d) {
    return Scaled<ease::OutIn<ease::ExpoOut, ease::ExpoIn>>(t, b, c, d);
}

float PEase::CubicEaseOut(float t, float b, float c, float d) {
    return Scaled<ease::CubicOut>(t, b, c, d);
}

float PEase::CubicEaseIn(float t, float b, float c, float d) {
    return Scaled<ease::CubicIn>(t, b, c, d);
}

float PEase::CubicEaseInOut(float t, float b, float c, float d) {
    return Scaled<ease::CubicInOut>(t, b, c, d);
}

float PEase::CubicEaseOutIn(float t, float b, float c, float d) {
    return Scaled<ease::OutIn<ease::CubicOut, ease::CubicIn>>(t, b, c, d);
}

float PEase::QuartEaseOut(float t, float b, float c, float d) {
    return Scaled<ease::QuartOut>(t, b, c, d);
}

float PEase::QuartEaseIn(float t, float b, float c, float d) {
    return Scaled<ease::QuartIn>(t, b, c, d);
}

float PEase::QuartEaseInOut(float t, float b, float c, float d) {
    return Scaled<ease::QuartInOut>(t, b, c, d);
}

float PEase::QuartEaseOutIn(float t, float b, float c, float d) {
    return Scaled<ease::OutIn<ease::QuartOut, ease::QuartIn>>(t, b, c, d);
}

float PEase::QuintEaseOut(float t, float b, float c, float d) {
    return Scaled<ease::QuintOut>(t, b, c, d);
}

float PEase::QuintEaseIn(float t, float b, float c, float d) {
    return Scaled<ease::QuintIn>(t, b, c, d);
}

float PEase::QuintEaseInOut(float t, float b, float c, float d) {
    return Scaled<ease::QuintInOut>(t, b, c, d);
}

float PEase::QuintEaseOutIn(float t, float b, float c, float d) {
    return Scaled<ease::OutIn<ease::QuintOut, ease::QuintIn>>(t, b, c, d);
}

float PEase::CircEaseOut(float t, float b, float c, float d) {
    return Scaled<ease::CircOut>(t, b, c, d);
}

float PEase::CircEaseIn(float t, float b, float c, float d) {
    return Scaled<ease::CircIn>(t, b, c, d);
}

float PEase::CircEaseInOut(float t, float b, float c, float d) {
    return Scaled<ease::CircInOut>(t, b, c, d);
}

float PEase::CircEaseOutIn(float t, float b, float c, float d) {
    return Scaled<ease::OutIn<ease::CircOut, ease::CircIn>>(t, b, c, d);
}

float PEase::SineEaseOut(float t, float b, float c, float d) {
    return Scaled<ease::SineOut>(t, b, c, d);
}

float PEase::SineEaseIn(float t, float b, float c, float d) {
    return Scaled<ease::SineIn>(t, b, c, d);
}

float PEase::SineEaseInOut(float t, float b, float c, float d) {
    return Scaled<ease::SineInOut>(t, b, c, d);
}

float PEase::SineEaseOutIn(float t, float b, float c, float d) {
    return Scaled<ease::OutIn<ease::SineOut, ease::SineIn>>(t, b, c, d);
}

float PEase::ElasticEaseOut(float t, float b, float c, float d) {
    return Scaled<ease::ElasticOut>(t, b, c, d);
}

float PEase::ElasticEaseIn(float t, float b, float c, float d) {
    return Scaled<ease::ElasticIn>(t, b, c, d);
}

float PEase::ElasticEaseInOut(float t, float b, float c, float d) {
    return Scaled<ease::ElasticInOut>(t, b, c, d);
}

float PEase::ElasticEaseOutIn(float t, float b, float c, float d) {
    return Scaled<ease::OutIn<ease::ElasticOut, ease::ElasticIn>>(t, b, c, d);
}

float PEase::BounceEaseOut(float t, float b, float c, float d) {
    return Scaled<ease::BounceOut>(t, b, c, d);
}

float PEase::BounceEaseIn(float t, float b, float c, float d) {
    return Scaled<ease::BounceIn>(t, b, c, d);
}

float PEase::BounceEaseInOut(float t, float b, float c, float d) {
    return Scaled<ease::BounceInOut>(t, b, c, d);
}

float PEase::BounceEaseOutIn(float t, float b, float c, float d) {
    return Scaled<ease::OutIn<ease::BounceOut, ease::BounceIn>>(t, b, c, d);
}

float PEase::BackEaseOut(float t, float b, float c, float d) {
    return Scaled<ease::BackOut>(t, b, c, d);
}

float PEase::BackEaseIn(float t, float b, float c, float d) {
    return Scaled<ease::BackIn>(t, b, c, d);
}

float PEase::BackEaseInOut(float t, float b, float c, float d) {
    return Scaled<ease::BackInOut>(t, b, c, d);
}

float PEase::BackEaseOutIn(float t, float b, float c, float d) {
    return Scaled<ease::OutIn<ease::BackOut, ease::BackIn>>(t, b, c, d);
}

namespace {
// Indexed by the type's code.
constexpr PEaseFunc kCurves[] = {
    PEase::Linear,           PEase::QuadEaseOut,    PEase::QuadEaseIn,    PEase::QuadEaseInOut,
    PEase::QuadEaseOutIn,    PEase::ExpoEaseOut,    PEase::ExpoEaseIn,    PEase::ExpoEaseInOut,
    PEase::ExpoEaseOutIn,    PEase::CubicEaseOut,   PEase::CubicEaseIn,   PEase::CubicEaseInOut,
    PEase::CubicEaseOutIn,   PEase::QuartEaseOut,   PEase::QuartEaseIn,   PEase::QuartEaseInOut,
    PEase::QuartEaseOutIn,   PEase::QuintEaseOut,   PEase::QuintEaseIn,   PEase::QuintEaseInOut,
    PEase::QuintEaseOutIn,   PEase::CircEaseOut,    PEase::CircEaseIn,    PEase::CircEaseInOut,
    PEase::CircEaseOutIn,    PEase::SineEaseOut,    PEase::SineEaseIn,    PEase::SineEaseInOut,
    PEase::SineEaseOutIn,    PEase::ElasticEaseOut, PEase::ElasticEaseIn, PEase::ElasticEaseInOut,
    PEase::ElasticEaseOutIn, PEase::BounceEaseOut,  PEase::BounceEaseIn,  PEase::BounceEaseInOut,
    PEase::BounceEaseOutIn,  PEase::BackEaseOut,    PEase::BackEaseIn,    PEase::BackEaseInOut,
    PEase::BackEaseOutIn,
};
}  // namespace

PEaseFunc PEase::GetEaseFunc(PEaseType easeType) {
    const auto code = static_cast<std::int32_t>(easeType);
    if (code < 1 || code > 40) return &PEase::Linear;
    return kCurves[code];
}

PEaseType PEase::ReverseEaseType(PEaseType easeType) {
    const auto code = static_cast<std::int32_t>(easeType);
    if (code < 1 || code > 40) return PEaseType::Linear;
    // Codes 1 + 4k are Out, 2 + 4k In; the other two map to themselves.
    switch ((code - 1) % 4) {
        case 0:
            return static_cast<PEaseType>(code + 1);
        case 1:
            return static_cast<PEaseType>(code - 1);
        default:
            return easeType;
    }
}

}  // namespace PModule
