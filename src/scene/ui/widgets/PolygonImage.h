#pragma once

#include <vector>

#include "engine/ui/Graphic.h"

namespace PModule {

// A regular polygon (3 to 32 corners) drawn as a fan around a movable centre, with a soft
// transparent rim and per-corner changes of radius, colour and position: radar and attribute
// charts, round or polygonal badges. The texture spans the node's rectangle; a centred pivot is
// assumed.
class PolygonImage : public engine::Image {
public:
    int GetCount() const { return m_Count; }
    // 3 .. 32.
    void SetCount(int v);
    engine::Vector2 GetCenter() const { return m_Center; }
    // Each coordinate -1 .. 1, fractions of the node's size.
    void SetCenter(engine::Vector2 v);
    float GetRadius() const { return m_Radius; }
    // 0 .. the rectangle's size-delta width now.
    void SetRadius(float v);
    float GetFadeOut() const { return m_FadeOut; }
    // 0 .. the radius stored now.
    void SetFadeOut(float v);
    float GetAngle() const { return m_Angle; }
    // 0 .. 120 degrees.
    void SetAngle(float v);

    void Awake() override;

    // Stored as the node templates name them. The corner lists apply to the corners whose
    // index they reach.
    int m_Count = 3;
    engine::Vector2 m_Center;
    float m_Radius = 100;
    float m_FadeOut = 1;
    float m_Angle = 0;
    std::vector<float> m_ModifierRadius;
    std::vector<engine::Color> m_ModifierColors;
    std::vector<engine::Vector2> m_ModifierPoints;

protected:
    void PopulateMesh(engine::VertexList& mesh) override;

private:
    // A corner at radius r along its direction from the centre; its texture coordinate moves
    // by the offset divided by the node's size.
    static void AddPolygonCorner(engine::VertexList& mesh, engine::Vector2 direction, float radius,
                                 engine::Rgba8 color, const engine::MeshVertex& centre, engine::Vector2 size);
};

void RegisterPolygonImageType();

}  // namespace PModule
