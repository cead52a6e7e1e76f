#pragma once

#include "engine/render/Rasterizer.h"

namespace engine {

// The soft-mask program of UI graphics: the graphic's colour with its alpha multiplied by the
// mask's. The mask texture "_AlphaMask" is read at the fragment's canvas position × the
// texture's scale + its offset, which runs from 0 to 1 across the mask rectangle:
// - outside 0..1 the graphic is cut away, unless "_NoOuterClip" is 1: then the mask repeats;
// - "_FlipAlphaMask" 1 reads 1 − the mask's alpha;
// - a value at or below "_CutOff" counts as 0;
// - "_HardBlend" 1 makes every value above the cut-off count as 1 (a hard edge).
// Without a mask texture (or with a destroyed one) the mask is opaque inside its rectangle. A
// scale of 0 on an axis, what a mask rectangle of no size gives, hides the graphic.
namespace SoftMaskShader {
inline constexpr const char* kName = "UI/Default/SoftMask";
inline constexpr const char* kAlphaMask = "_AlphaMask";
inline constexpr const char* kCutOff = "_CutOff";
inline constexpr const char* kHardBlend = "_HardBlend";
inline constexpr const char* kFlipAlphaMask = "_FlipAlphaMask";
inline constexpr const char* kNoOuterClip = "_NoOuterClip";

// The mask's value (0..1) at a canvas position, for a material of this shader.
float MaskAt(const Material& material, Vector2 canvasPosition);
void Shade(Fragment& f);
}  // namespace SoftMaskShader

}  // namespace engine
