/*
 * Holds the shared choices of the recyclable lists for direction, layout kind, start edge and
 * child alignment; RecycTypes.cpp repeats the numbers when it registers the names.
 */
#pragma once

namespace PModule {

// The enumerations of the recyclable lists.
struct RecycScrollEnum {
    enum class DirectionType { Vertical = 0, Horizontal = 1 };
    enum class LayoutType { List = 0, Grid = 1 };
    enum class VerticalStartPos { Top = 0, Bottom = 1 };
    enum class HorizontalStartPos { Left = 0, Right = 1 };
    enum class VerticalChildAlignment { VerticalLeft = 0, VerticalMiddle = 1, VerticalRight = 2 };
    enum class HorizontalChildAlignment { HorizontalTop = 0, HorizontalMiddle = 1, HorizontalBottom = 2 };
};

}  // namespace PModule
