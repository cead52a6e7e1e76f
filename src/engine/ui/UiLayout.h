#pragma once

#include "engine/object/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Node;

enum class SizeFit { Unchanged = 0, Minimum = 1, Preferred = 2 };

// Sizes its node's rectangle to the content on the node (the layout values of its texts and
// images), per axis: left alone, the minimum or the preferred size; the width first, since a
// wrapped text's height follows its width. It applies in the frame's pass when the content's
// layout is dirty or a fit mode changed, and at once through UiLayout::RebuildNow.
class SizeToContent : public Component {
public:
    SizeFit GetWidthFit() const { return widthFit_; }
    void SetWidthFit(SizeFit m);
    SizeFit GetHeightFit() const { return heightFit_; }
    void SetHeightFit(SizeFit m);
    // Sizes the rectangle now.
    void Apply();
    void OnEnable() override;

private:
    SizeFit widthFit_ = SizeFit::Unchanged;
    SizeFit heightFit_ = SizeFit::Unchanged;
};

class UiLayout {
public:
    // The layout values of a node: each the largest among its enabled layout sources of the
    // highest priority.
    static LayoutValues Of(const Node& node);
    // The enabled size-to-content components on a node apply now.
    static void ApplyFitters(Node& node);
    // Every enabled size-to-content component in the subtree of `rect` applies now, children
    // first, and the dirty graphics there rebuild at once.
    static void RebuildNow(RectTransform& rect);
};

// Clips what is drawn below its node to its node's rectangle on the target (the rectangle's
// bounding box in target pixels); the node's own graphics are not clipped by it.
class RectClip : public Component {};

// Shows what is drawn below its node only where the node's first enabled graphic draws (its
// shape, fully transparent pixels left out); that graphic itself shows when `showGraphic`.
// Without an enabled graphic it masks nothing. Masks nest up to 255 deep.
class StencilMask : public Component {
public:
    bool showGraphic = true;
};

void RegisterUiLayoutTypes();

}  // namespace engine
