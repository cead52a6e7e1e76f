#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "scene/ui/widgets/RecycItem.h"
#include "scene/ui/widgets/RecycRecords.h"

namespace PModule {

// Helpers of the recyclable lists: rectangle tests, and the size of items that grow with a
// text of their table.
class RecycScrollTool : public base::Object {
public:
    // Open overlap: rectangles that only share an edge do not overlap; no node never does.
    static bool IsOverLap(const RectInfo& rectInfo, const engine::RectTransform* t);
    static bool IsOverLap(const RectInfo& a, const RectInfo& b);
    // Whether `smaller` lies wholly inside `bigger`, edges included.
    static bool IsCover(const engine::RectTransform* bigger, const engine::RectTransform* smaller);
    // Layout pixels per canvas unit of a text: the main canvas's scale factor (every font here
    // is an outline font, measured at any size), 1 without a canvas.
    static float GetPixelsPerUnit(const engine::TextLayoutSettings& settings);
    // The size of an item shaped like `t` whose text is `table`'s: the first rule that finds a
    // non-empty text (its "<u>" tags taken out) and both of its nodes wins; (0, 0) when none
    // does. `dynamicSetInfo` gets the measured sizes (all zero when none).
    static engine::Vector2 GetVerDynItemSize(engine::Node* t, const RecycItem& table,
                                             const std::vector<DynamicInfo>& dynamicInfos,
                                             DynamicSetInfo& dynamicSetInfo);
    // Puts measured sizes on an item node: the text, its frame and the item.
    static void SetDynItem(const DynamicSetInfo& dynamicSetInfo, engine::Node* t);
    // The world corners of a rectangle as a RectInfo.
    static RectInfo WorldRect(const engine::RectTransform& t);
};

}  // namespace PModule
