/*
 * Maps the numeric ease codes to curve functions and to their mirrored codes. Both lookups rest on
 * the numbering of PEaseType, so the table order, the enum and the bounds of 1 and 40 must change
 * together.
 */
#include "scene/action/PEase.h"

namespace PModule {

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
    // An enum with a fixed underlying type can hold any integer, so the range is tested before the
    // table is indexed. Code 10, for example, picks entry 10, CubicEaseIn.
    if (code < 1 || code > 40) return &PEase::Linear;
    return kCurves[code];
}

PEaseType PEase::ReverseEaseType(PEaseType easeType) {
    const auto code = static_cast<std::int32_t>(easeType);
    if (code < 1 || code > 40) return PEaseType::Linear;
    // Codes 1 + 4k are Out, 2 + 4k In; the other two map to themselves.
    switch ((code - 1) % 4) {
        // Code 9 (CubicEaseOut) gives 8 % 4 = 0 and becomes 10, and 10 gives 1 and goes back to 9,
        // so reversing twice restores a valid code.
        case 0:
            return static_cast<PEaseType>(code + 1);
        case 1:
            return static_cast<PEaseType>(code - 1);
        default:
            return easeType;
    }
}

}  // namespace PModule
