#pragma once

#include <array>
#include <cstdint>

#include "engine/ui/Graphic.h"

namespace PModule {

// An image cut in from each side by a fraction of its size, its texture window cut by the same
// fractions. The window can scroll inside the cut-away margins, the rectangle can lean (shear),
// fade its edges out, round its corners, or show the centred square of any sprite. The mesh
// assumes a centred pivot and works from the rectangle's size delta.
class RectMaskImage : public engine::Image {
public:
    float GetMaskTop() const { return m_MaskTop; }
    void SetMaskTop(float v);
    float GetMaskBottom() const { return m_MaskBottom; }
    void SetMaskBottom(float v);
    float GetMaskLeft() const { return m_MaskLeft; }
    void SetMaskLeft(float v);
    float GetMaskRight() const { return m_MaskRight; }
    void SetMaskRight(float v);
    float GetLeanHorizontal() const { return m_LeanHorizontal; }
    void SetLeanHorizontal(float v);
    float GetLeanVertical() const { return m_LeanVertical; }
    void SetLeanVertical(float v);
    // Clamped to 0 .. the radius stored now.
    float GetFadeOut() const { return m_FadeOut; }
    void SetFadeOut(float v);
    float GetScrollX() const { return m_ScrollX; }
    void SetScrollX(float v);
    float GetScrollY() const { return m_ScrollY; }
    void SetScrollY(float v);
    std::uint32_t GetRadius() const { return m_Radius; }
    // At most 512 (below 0 or not a number: 0).
    void SetRadius(float v);
    std::uint32_t GetSmoothness() const { return m_Smoothness; }
    // 2 .. 128, the fraction dropped.
    void SetSmoothness(float v);

    // Top, bottom, left, right at once.
    void Mask(engine::Vector4 tblr);
    void Scroll(engine::Vector2 xy);
    // Shows the centred square of the shown sprite, `sideLength` units a side (0: the smaller
    // of the rectangle's sides), by setting the masks and the size.
    void SetSquareThumbnail(float sideLength);

    void Awake() override;

    // Stored as the node templates name them; the setters above clamp, template values are
    // clamped once when the image wakes.
    float m_MaskTop = 0.25f, m_MaskBottom = 0.25f, m_MaskLeft = 0.25f, m_MaskRight = 0.25f;
    float m_LeanHorizontal = 0, m_LeanVertical = 0;
    float m_FadeOut = 0;
    float m_ScrollX = 0, m_ScrollY = 0;
    std::uint32_t m_Radius = 0;
    std::uint32_t m_Smoothness = 4;
    bool m_SupportNoneSprite = true;

protected:
    void PopulateMesh(engine::VertexList& mesh) override;

private:
    struct Window {
        float uMin = 0, vMin = 0, uMax = 0, vMax = 0, ox = 0, oy = 0;
    };
    std::array<engine::MeshVertex, 4> AddMaskedQuad(engine::VertexList& mesh, int quad, bool triangles,
                                                    float mL, float mR, float mB, float mT,
                                                    const Window& w) const;
    void PlainMesh(engine::VertexList& mesh, const Window& w);
    void RoundedMesh(engine::VertexList& mesh, const Window& w);
    void ClampAll();

    float a_ = 0, b_ = 0;  // half the size, for the rebuild under way
    engine::Color m_DrawColor;
};

void RegisterRectMaskImageType();

}  // namespace PModule
