#pragma once

#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"

namespace PModule {

// A nine-slice sprite cut by a fill amount: the fill walks the slices in mesh space, so a bar
// with rounded ends keeps its corners while it grows. Each slice the fill reaches is drawn whole
// or cut, its texture coordinates cut by the same ratio. Slices come column by column, bottom to
// top within a column, four vertices and two triangles each.
class SlicedFilledImage : public engine::Graphic {
public:
    enum class FillDirection { Right = 0, Left = 1, Up = 2, Down = 3 };

    SlicedFilledImage() = default;

    const engine::SpritePtr& GetSprite() const { return m_Sprite; }
    void SetSprite(engine::SpritePtr s);
    // The shown sprite (the override when one is set).
    const engine::SpritePtr& GetOverrideSprite() const { return ShownSprite(); }
    void SetOverrideSprite(engine::SpritePtr s);
    const engine::SpritePtr& ShownSprite() const { return m_OverrideSprite ? m_OverrideSprite : m_Sprite; }

    FillDirection GetFillDirection() const { return m_FillDirection; }
    void SetFillDirection(FillDirection d);
    float GetFillAmount() const { return m_FillAmount; }
    // Clamped to 0..1 (not a number is 0).
    void SetFillAmount(float f);
    bool GetFillCenter() const { return m_FillCenter; }
    void SetFillCenter(bool on);
    float GetPixelsPerUnitMultiplier() const { return m_PixelsPerUnitMultiplier; }
    // At least 0.01; marks nothing dirty, as authored content expects.
    void SetPixelsPerUnitMultiplier(float m);
    float GetAlphaHitTestMinimumThreshold() const { return alphaHitTestMinimumThreshold; }
    void SetAlphaHitTestMinimumThreshold(float t) { alphaHitTestMinimumThreshold = t; }

    float PixelsPerUnit() const;
    bool HasBorder() const;
    bool IsWaitingForAtlas() const { return m_WaitingForAtlas; }

    engine::AnyTexturePtr MainTexture() const override;
    engine::LayoutValues GetLayoutValues() override;
    bool IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera* camera) const override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The images waiting for an atlas now (for leak checks).
    static std::size_t WaitingCount();

protected:
    void PopulateMesh(engine::VertexList& mesh) override;

private:
    // The four slice positions along each axis, or false without a border.
    bool SlicePositions(engine::Rect r, float xs[4], float ys[4]) const;
    // Fits the border (in units) to the rectangle R.
    engine::Vector4 FitBorder(engine::Vector4 border, engine::Rect r) const;
    // Writes one quad's four corners at `out`; returns the corners written (0 below the least fill).
    int AddQuad(engine::MeshVertex* out, engine::Rgba8 c, float xMin, float yMin, float xMax, float yMax,
                float uMin, float vMin, float uMax, float vMax, float ratio) const;
    void WatchForAtlas();
    void LeaveAtlasWait();
    static void OnAtlasRegistered(const engine::LateAtlas& atlas);

    engine::SpritePtr m_Sprite;
    FillDirection m_FillDirection = FillDirection::Right;
    float m_FillAmount = 1.0f;
    bool m_FillCenter = true;
    float m_PixelsPerUnitMultiplier = 1.0f;
    engine::SpritePtr m_OverrideSprite;
    float alphaHitTestMinimumThreshold = 0.0f;
    bool m_WaitingForAtlas = false;
};

void RegisterSlicedFilledImageType();

}  // namespace PModule
