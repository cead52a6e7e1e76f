#pragma once

#include "engine/math/Math.h"

namespace PModule {

// The design screen of the user interface.
struct MGameCfg {
    static inline engine::Int2 ScreenSize{1080, 1920};
    // Extra padding of the safe area (x left, y top, z right, w bottom).
    static inline engine::Vector4 ScreenSafeAreaPadding{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace PModule
