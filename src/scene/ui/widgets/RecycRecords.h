#pragma once

#include <string>

#include "base/Bind.h"
#include "engine/math/Math.h"
#include "scene/ui/widgets/RecycScrollEnum.h"

namespace PModule {

// Inner margins of a content rectangle, in whole units.
struct RectPadding : base::Object {
    int left = 0, right = 0, top = 0, bottom = 0;
    RectPadding() = default;
    RectPadding(int l, int r, int t, int b) : left(l), right(r), top(t), bottom(b) {}
};

// The placement settings of a recyclable list, as its component holds them. A value: every
// holder has its own copy.
struct LayoutInfo : base::Object {
    RecycScrollEnum::LayoutType layoutType = RecycScrollEnum::LayoutType::List;
    RectPadding padding;
    float spacing = 0;
    RecycScrollEnum::VerticalChildAlignment verticalChildAlignment =
        RecycScrollEnum::VerticalChildAlignment::VerticalLeft;
    RecycScrollEnum::HorizontalChildAlignment horizontalChildAlignment =
        RecycScrollEnum::HorizontalChildAlignment::HorizontalTop;
    engine::Vector2 gridSpacing;
    engine::Vector2 gridXy;

    LayoutInfo() = default;
    LayoutInfo(RecycScrollEnum::LayoutType type, RectPadding pad, float space, engine::Vector2 xy,
               engine::Vector2 gridSpace, RecycScrollEnum::VerticalChildAlignment v,
               RecycScrollEnum::HorizontalChildAlignment h)
        : layoutType(type),
          padding(pad),
          spacing(space),
          verticalChildAlignment(v),
          horizontalChildAlignment(h),
          gridSpacing(gridSpace),
          gridXy(xy) {}
};

// One rule that sizes an item by a text of its table: the text node and its frame inside the
// item, the key of the text, the widest the text may grow, and the frame's space around it.
struct DynamicInfo : base::Object {
    std::string transformName;
    std::string transformParentName;
    std::string valueKey;
    float lengthLimit = 0;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
};

// The text size of one item as a rule measured it; all zero when no rule applied.
struct DynamicSetInfo : base::Object {
    engine::Vector2 textFinalSize;
    engine::Vector2 finalParentSize;
    engine::Vector2 textAnchoredPos;
    engine::Vector2 result;
    DynamicInfo info;

    void SetValues(engine::Vector2 textFinal, engine::Vector2 parentFinal, engine::Vector2 textPos,
                   engine::Vector2 res, const DynamicInfo& rule) {
        textFinalSize = textFinal;
        finalParentSize = parentFinal;
        textAnchoredPos = textPos;
        result = res;
        info = rule;
    }
};

// Four corners in world space: bottom left, top left, top right, bottom right.
struct RectInfo : base::Object {
    engine::Vector2 pos0, pos1, pos2, pos3;
    RectInfo() = default;
    RectInfo(engine::Vector2 p0, engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3)
        : pos0(p0), pos1(p1), pos2(p2), pos3(p3) {}
};

}  // namespace PModule

namespace base {
template <>
struct Conv<PModule::RectPadding> : CopiedRecordConv<PModule::RectPadding> {};
template <>
struct Conv<PModule::LayoutInfo> : CopiedRecordConv<PModule::LayoutInfo> {};
template <>
struct Conv<PModule::DynamicInfo> : CopiedRecordConv<PModule::DynamicInfo> {};
template <>
struct Conv<PModule::DynamicSetInfo> : CopiedRecordConv<PModule::DynamicSetInfo> {};
template <>
struct Conv<PModule::RectInfo> : CopiedRecordConv<PModule::RectInfo> {};
}  // namespace base
