/*
 * Turns a mask rectangle into the texture placement of soft-mask materials and registers the mask
 * classes with their bound names. A subclass puts the world corners of the mask area into
 * `worldCorners`, CanvasRectOf carries them into a canvas node's space, and WriteMaterial writes
 * the resulting rectangle with the texture and switches. MaskGraphic comes before that, since it
 * makes the material to be written.
 */
#include "scene/ui/widgets/PSoftMaskBase.h"

#include <cmath>

#include "base/Bind.h"
#include "core/PSltCtr.h"
#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"
#include "engine/render/SoftMaskShader.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "res/manager/PResCtr.h"
#include "scene/ui/widgets/PSoftMaskChild.h"
#include "scene/ui/widgets/PSoftMaskParent.h"

namespace PModule {

using engine::Rect;
using engine::Vector2;
namespace mask = engine::SoftMaskShader;

engine::AnyTexturePtr PSoftMaskBase::ChangeAlphaMask(const std::string& fileName, int resType,
                                                     const std::string& suffix) {
    auto res = PSltCtr::Slt<PResCtr>(true);
    auto tex = res ? res->LoadRes<engine::Texture2D>(fileName, resType, suffix) : nullptr;
    if (!tex) return nullptr;
    // Only the field changes here. A static mask isn't rewritten per frame, so its materials keep
    // the old texture until SetMask, SetMasks or ResetMaterial runs again.
    AlphaMask = tex;
    return tex;
}

Rect PSoftMaskBase::CanvasRectOf(const engine::Node* canvasNode) {
    if (!canvasNode) return Rect::zero;
    // Just the diagonal from corner 0 to corner 2 shapes the result, which presumes a mask area
    // that isn't rotated against the canvas.
    for (std::size_t i = 0; i < 4; ++i) canvasCorners[i] = canvasNode->InverseTransformPoint(worldCorners[i]);
    return {canvasCorners[0].x, canvasCorners[0].y, canvasCorners[2].x - canvasCorners[0].x,
            canvasCorners[2].y - canvasCorners[0].y};
}

void PSoftMaskBase::WriteMaterial(engine::Material& m, Rect r) const {
    // For a rectangle at (-100, -50) of size 200 × 100 the scale is (0.005, 0.01) and the offset
    // (0.5, 0.5): x = -100 maps to 0 and x = 100 to 1.
    Vector2 scale(1 / r.width, 1 / r.height);
    Vector2 offset(-r.x * scale.x, -r.y * scale.y);
    // A width or height of 0 makes the division infinite, and the offset infinite or NaN. One bad
    // axis zeroes both, so no such number reaches the shader.
    if (!std::isfinite(scale.x) || !std::isfinite(scale.y) || !std::isfinite(offset.x) ||
        !std::isfinite(offset.y))
        scale = offset = Vector2();
    m.SetTextureOffset(mask::kAlphaMask, offset);
    m.SetTextureScale(mask::kAlphaMask, scale);
    m.SetTexture(mask::kAlphaMask, AlphaMask);
    m.SetFloat(mask::kHardBlend, HardBlend ? 1.0f : 0.0f);
    m.SetInt(mask::kFlipAlphaMask, FlipAlphaMask ? 1 : 0);
    m.SetInt(mask::kNoOuterClip, OuterClipRepeat ? 1 : 0);
    m.SetFloat(mask::kCutOff, CutOff);
}

void PSoftMaskBase::DefaultMaskArea() {
    // An area that is already set is kept, so repeated calls, as on each enable of the parent
    // mask, don't replace it.
    if (MaskArea) return;
    if (engine::Node* n = GetNode()) MaskArea = n->GetComponent<engine::RectTransform>();
}

engine::MaterialPtr PSoftMaskBase::MaskGraphic(engine::Graphic& graphic, engine::Node* textParent) {
    // Each call puts a new material on the graphic. The caller has to keep the returned pointer,
    // and one from an earlier call no longer affects this graphic.
    auto material = std::make_shared<engine::Material>(kShader);
    graphic.SetMaterial(material);
    if (textParent) {
        auto stencil = textParent->GetComponent<engine::StencilMask>();
        if (!stencil) stencil = textParent->AddComponent<engine::StencilMask>();
        // This also switches off a stencil mask that was there before, not just an added one.
        if (stencil) stencil->SetEnabled(false);
    }
    return material;
}

engine::Graphic* PSoftMaskBase::GraphicOf(const engine::Node& node, bool& isText) {
    // Texts are looked up first because the caller treats their parent differently. `isText` is
    // set on both paths.
    if (auto t = node.GetComponent<engine::TextElement>(); t && t->IsLive()) {
        isText = true;
        return t.get();
    }
    isText = false;
    auto g = node.GetComponent<engine::Graphic>();
    return g && g->IsLive() ? g.get() : nullptr;
}

void RegisterSoftMaskTypes() {
    using B = PSoftMaskBase;
    // Params names the arguments of the method registered just before it, so the order in the
    // chain matters.
    engine::ComponentClass<B>("PModule.PSoftMaskBase")
        .Base<engine::Component>()
        .Field("MaskArea", &B::MaskArea)
        .Field("AlphaMask", &B::AlphaMask)
        .Field("IsStatic", &B::IsStatic)
        .Field("CutOff", &B::CutOff)
        .Field("HardBlend", &B::HardBlend)
        .Field("FlipAlphaMask", &B::FlipAlphaMask)
        .Field("OuterClipRepeat", &B::OuterClipRepeat)
        .Method("ChangeAlphaMask", &B::ChangeAlphaMask)
        .Params({"fileName", "resType", "suffix"});

    using P = PSoftMaskParent;
    engine::ComponentClass<P>("PModule.PSoftMaskParent")
        .Base<B>()
        .Field("targets", &P::targets)
        .Field("canvasTrList", &P::canvasTrList)
        .Field("matList", &P::matList)
        .Method("ResetMaterial", &P::ResetMaterial)
        .Method("SetMasks", &P::SetMasks)
        .Method("SetMask", &P::SetMask)
        .Params({"canvasNode", "material"})
        .Method("GetCanvasRect", &P::GetCanvasRect)
        .Params({"canvasNode"});

    using C = PSoftMaskChild;
    engine::ComponentClass<C>("PModule.PSoftMaskChild")
        .Base<B>()
        .Field("maskMaterial", &C::maskMaterial)
        .Field("targetCanvas", &C::targetCanvas)
        .Field("canvasTransform", &C::canvasTransform)
        .Method("ResetMaterial", &C::ResetMaterial)
        .Method("SetMask", &C::SetMask)
        .Method("GetCanvasRect", &C::GetCanvasRect);
}

}  // namespace PModule
