#pragma once

#include <array>
#include <string>

#include "engine/object/Component.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"

namespace PModule {

// What both soft masks share: the mask rectangle, its texture and the shader switches, and how
// a mask material is written. Each masked graphic gets a material of its own of the soft-mask
// shader, told where the mask rectangle lies in its canvas.
class PSoftMaskBase : public engine::Component {
public:
    static constexpr const char* kShader = "UI/Default/SoftMask";

    // The rectangle the mask texture is stretched over; empty at start: the own node's.
    engine::Ref<engine::RectTransform> MaskArea;
    engine::AnyTexturePtr AlphaMask;
    // True: the mask is placed once when the materials are made; false: every frame.
    bool IsStatic = false;
    float CutOff = 0;
    bool HardBlend = false;
    bool FlipAlphaMask = false;
    bool OuterClipRepeat = false;

    // Loads a texture at once through the resource manager; on success it becomes the mask
    // (the materials get it at their next update). None, with the old mask kept, otherwise.
    engine::AnyTexturePtr ChangeAlphaMask(const std::string& fileName, int resType,
                                          const std::string& suffix);

protected:
    // The world corners of the mask area (bottom left, top left, top right, bottom right) in a
    // canvas node's space, as a rectangle from corner 0 to corner 2; all zero without a node.
    engine::Rect CanvasRectOf(const engine::Node* canvasNode);
    // The seven writes: texture placement (canvas position × scale + offset runs 0..1 across
    // the rectangle), texture, switches. A rectangle of no size (or not a number) gets a scale of
    // 0, which the shader reads as "nothing inside".
    void WriteMaterial(engine::Material& material, engine::Rect r) const;
    void DefaultMaskArea();
    // Makes a soft-mask material for a graphic; a text's parent (`textParent`) gets a disabled
    // stencil mask, added when missing.
    static engine::MaterialPtr MaskGraphic(engine::Graphic& graphic, engine::Node* textParent);
    // The text graphic of a node, else any graphic of it.
    static engine::Graphic* GraphicOf(const engine::Node& node, bool& isText);

    std::array<engine::Vector3, 4> worldCorners{};
    std::array<engine::Vector3, 4> canvasCorners{};
};

void RegisterSoftMaskTypes();

}  // namespace PModule
