#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace PModule {

// Bends the rich text on its node along a curve: every frame the text's mesh is made again from
// its layout and each visible character's quad is moved so that its baseline midpoint follows
// the curve, turned by the matrix the subclass gives for it.
class TextProOnACurve : public engine::Component, public engine::MeshEffect {
public:
    engine::Ref<engine::RichText> textComponent;

    void Awake() override;
    void LateUpdate() override;
    void EditMesh(engine::VertexList& mesh) override;

    // Where the character whose baseline midpoint is `charMidBaseline` goes; `relativePosition`
    // is that midpoint's place along the text's width, 0 at its left, 1 at its right.
    virtual engine::Matrix4 ComputeCharMatrix(engine::Vector3 charMidBaseline, float relativePosition,
                                              const engine::TextLayoutResult& textInfo, int charIndex) = 0;

    // The bottom-left and bottom-right x of a character (its quad's corners when it has one,
    // else its pen position and advance), in mesh units.
    static float BottomLeftX(const engine::TextLayoutResult& info, int i, float ppu);
    static float BottomRightX(const engine::TextLayoutResult& info, int i, float ppu);

protected:
    // The layout's units per mesh unit of the text being bent.
    float ppu_ = 1;
};

// Bends the text along an arc of a circle; with the default offset of -90 degrees its middle sits
// upright at the top of the circle.
class TextProOnACircle : public TextProOnACurve {
public:
    float m_radius = 10;
    float m_centerOffset = 0;
    bool m_useArcDegrees = false;
    float m_arcDegrees = 90;
    float m_arcSpacing = 0.5f;
    float m_angularOffset = -90;
    std::int32_t m_maxDegreesPerLetter = 360;

    engine::Matrix4 ComputeCharMatrix(engine::Vector3 charMidBaseline, float relativePosition,
                                      const engine::TextLayoutResult& textInfo, int charIndex) override;
};

void RegisterTextCurveTypes();

}  // namespace PModule
