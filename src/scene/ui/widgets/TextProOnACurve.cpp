/*
 * Moves the four vertices of each visible character from the straight layout onto a curve.
 * LateUpdate asks the text for a fresh mesh, and EditMesh gives each character a place from 0 to 1
 * along the text's width, then applies the matrix ComputeCharMatrix returns for it.
 * TextProOnACircle answers with a point on a circle and a turn to match. EditMesh must set ppu_
 * before it asks for matrices, because the circle's arithmetic divides by it.
 */
#include "scene/ui/widgets/TextProOnACurve.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"

namespace PModule {

namespace {

using engine::Matrix4;
using engine::Vector3;

bool Finite(const Matrix4& m) {
    return std::all_of(std::begin(m.m), std::end(m.m), [](float v) { return std::isfinite(v); });
}

}  // namespace

void TextProOnACurve::Awake() {
    if (engine::Node* n = GetNode()) textComponent = n->GetComponent<engine::RichText>();
}

void TextProOnACurve::LateUpdate() {
    // The mesh is made again every frame, from the unbent layout; EditMesh bends it.
    if (engine::RichText* text = textComponent.Get(); text && text->IsActiveAndEnabled()) text->RebuildMesh();
}

// Corner 3 of a quad is its bottom-left and corner 2 its bottom-right. The index `i` is not
// checked, so callers must pass one inside the layout.
float TextProOnACurve::BottomLeftX(const engine::TextLayoutResult& info, int i, float ppu) {
    const engine::TextCharInfo& c = info.characters[static_cast<std::size_t>(i)];
    if (c.vertexIndex >= 0 && static_cast<std::size_t>(c.vertexIndex) + 3 < info.vertices.size())
        return info.vertices[static_cast<std::size_t>(c.vertexIndex) + 3].position.x / ppu;
    return c.cursorPos.x / ppu;
}

float TextProOnACurve::BottomRightX(const engine::TextLayoutResult& info, int i, float ppu) {
    const engine::TextCharInfo& c = info.characters[static_cast<std::size_t>(i)];
    if (c.vertexIndex >= 0 && static_cast<std::size_t>(c.vertexIndex) + 2 < info.vertices.size())
        return info.vertices[static_cast<std::size_t>(c.vertexIndex) + 2].position.x / ppu;
    // With the pen at 30, an advance of 12 and a ppu of 2, this gives 21.
    return (c.cursorPos.x + c.charWidth) / ppu;
}

void TextProOnACurve::EditMesh(engine::VertexList& mesh) {
    engine::RichText* text = textComponent.Get();
    if (!text) return;
    const engine::TextLayoutResult& info = text->Layout();
    const int count = static_cast<int>(info.characters.size());
    if (count == 0) return;
    ppu_ = text->PixelsPerUnit();
    // The negated test also catches NaN, which fails every comparison.
    if (!(ppu_ > 0) || !std::isfinite(ppu_)) ppu_ = 1;
    const float left = BottomLeftX(info, 0, ppu_);
    const float width = BottomRightX(info, count - 1, ppu_) - left;
    const int vertexCount = static_cast<int>(mesh.Vertices().size());
    for (int i = 0; i < count; ++i) {
        const engine::TextCharInfo& c = info.characters[static_cast<std::size_t>(i)];
        // The mesh may hold fewer vertices than the layout promises, so the last corner is checked
        // before the quad is touched.
        if (!c.isVisible || c.vertexIndex < 0 || c.vertexIndex + 3 >= vertexCount) continue;
        engine::MeshVertex* v = &mesh.Vertex(c.vertexIndex);
        // Corners 0 and 2 are opposite, so their average is the quad's middle in x; y comes from
        // the pen, which keeps letters with descenders on the same baseline.
        const Vector3 mid{(v[0].position.x + v[2].position.x) * 0.5f, c.cursorPos.y / ppu_, 0};
        // A text one point wide sits at the middle of the curve.
        const float relative = width > 0 && std::isfinite(width) ? (mid.x - left) / width : 0.5f;
        const Matrix4 m = ComputeCharMatrix(mid, relative, info, i);
        // A curve that cannot place the character (a zero radius, say) leaves it where it was.
        if (!Finite(m)) continue;
        // Taking `mid` away first makes the matrix turn the glyph about its baseline midpoint and
        // then carry that point to the curve.
        for (int k = 0; k < 4; ++k) {
            const Vector3 p = v[k].position;
            v[k].position = m.TransformPoint({p.x - mid.x, p.y - mid.y, p.z});
        }
    }
}

Matrix4 TextProOnACircle::ComputeCharMatrix(Vector3 charMidBaseline, float relativePosition,
                                            const engine::TextLayoutResult& textInfo, int charIndex) {
    float arc = 0;
    if (m_useArcDegrees) {
        const auto chars = static_cast<std::int64_t>(textInfo.characters.size());
        const auto lines = std::max<std::int64_t>(1, static_cast<std::int64_t>(textInfo.lines.size()));
        // Whole characters per line set the arc, up to m_arcDegrees: 21 characters on 2 lines at 5
        // degrees each give 10 * 5 = 50. The 64-bit product cannot overflow.
        arc = std::min(m_arcDegrees, static_cast<float>((chars / lines) * m_maxDegreesPerLetter));
    } else {
        constexpr float kTwoPi = 6.2831855f;
        const int count = static_cast<int>(textInfo.characters.size());
        for (int i = 0; i < count; ++i) {
            if (!textInfo.characters[static_cast<std::size_t>(i)].isVisible) continue;
            const float w = BottomRightX(textInfo, i, ppu_) - BottomLeftX(textInfo, i, ppu_);
            // A width becomes its share of the circumference in degrees: width 1 on radius 10 is
            // about 5.73, plus the spacing. The sum covers the whole text, so every character gets
            // the same arc.
            arc += m_arcSpacing + w * 360.0f / (m_radius * kTwoPi);
        }
    }
    const float theta = ((relativePosition - 0.5f) * arc + m_angularOffset) * 0.017453292f;
    // Each further line lies one line height further in.
    const float lineHeight = textInfo.lines.empty() ? 0.0f : textInfo.lines.front().height / ppu_;
    const int line = textInfo.characters[static_cast<std::size_t>(charIndex)].lineNumber;
    const float r = m_radius - lineHeight * static_cast<float>(line);
    const float s = std::sin(theta), c = std::cos(theta);
    // At -90 degrees the sine is -1, so the point is r above the centre offset.
    const Vector3 position{c * r, m_centerOffset - s * r, 0};
    // That same angle gives 90 - 90 = 0, an upright letter; at -45 the letter stands to the right
    // and leans 45 degrees clockwise.
    const float degrees = std::atan2(s, c) * -57.29578f - 90.0f;
    (void)charMidBaseline;
    return Matrix4::Compose(position, engine::Quaternion::FromEuler(0, 0, degrees), Vector3::one);
}

// textComponent is registered with a getter alone, while the circle's settings are bound as
// fields.
void RegisterTextCurveTypes() {
    engine::ComponentClass<TextProOnACurve>("PModule.TextProOnACurve")
        .Base<engine::Component>()
        .Property("textComponent", [](TextProOnACurve& t) { return t.textComponent; });
    using C = TextProOnACircle;
    engine::ComponentClass<C>("PModule.TextProOnACircle")
        .Base<TextProOnACurve>()
        .Field("m_radius", &C::m_radius)
        .Field("m_centerOffset", &C::m_centerOffset)
        .Field("m_useArcDegrees", &C::m_useArcDegrees)
        .Field("m_arcDegrees", &C::m_arcDegrees)
        .Field("m_arcSpacing", &C::m_arcSpacing)
        .Field("m_angularOffset", &C::m_angularOffset)
        .Field("m_maxDegreesPerLetter", &C::m_maxDegreesPerLetter);
}

}  // namespace PModule
