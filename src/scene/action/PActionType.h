#pragma once

#include <cstdint>

namespace PModule {

// The kind of an action, as stored in it and as the host stops actions by it.
enum class PActionType : std::int32_t {
    Delay = 0,
    MoveTo = 1,
    MoveBy = 2,
    ScaleTo = 3,
    ScaleBy = 4,
    RotateTo = 5,
    RotateBy = 6,
    FadeTo = 7,
    FadeBy = 8,
    TintTo = 9,
    TintBy = 10,
    BezierTo = 11,
    BezierBy = 12,
    CardinalSplineTo = 13,
    CardinalSplineBy = 14,
    Follow = 15,
    CountTo = 16,
    JumpTo = 17,
    JumpBy = 18,
    Shake = 19,
    Func = 20,
    Place = 21,
    Scale = 22,
    Rotate = 23,
    Visible = 24,
    Fade = 25,
    Sequence = 26,
    Spawn = 27,
};

}  // namespace PModule
