#include <gmock/gmock.h>

#include <cmath>
#include <memory>

#include "engine/object/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/ui/widgets/TextProOnACurve.h"
#include "support/World.h"

namespace {

using engine::Node;
using engine::Vector3;
using PModule::TextProOnACircle;

struct TextOnCircleTest : ::testing::Test {
    test::World world;
    std::shared_ptr<Node> canvas = Node::Create("canvas");
    std::shared_ptr<Node> node = Node::Create("title", canvas.get());
    std::shared_ptr<engine::RichText> text;
    std::shared_ptr<TextProOnACircle> curve;

    TextOnCircleTest() {
        canvas->AddComponent<engine::Canvas>();
        text = node->AddComponent<engine::RichText>();
        text->GetRectTransform()->SetSizeDelta({400, 200});
        text->SetFontSize(20);
        curve = node->AddComponent<TextProOnACircle>();
        curve->m_radius = 100;
    }
    // The baseline midpoints of the visible characters after a frame, and their turn in degrees.
    struct Placed {
        float x, y, degrees;
        int line;
    };
    std::vector<Placed> Frame() {
        world.Step();
        std::vector<Placed> out;
        const auto& info = text->Layout();
        const auto& mesh = text->GetMesh();
        for (const auto& c : info.characters) {
            if (!c.isVisible) continue;
            const auto* v = &mesh.Vertices()[static_cast<std::size_t>(c.vertexIndex)];
            // Bottom right minus bottom left gives the turned baseline's direction.
            const float dx = v[2].position.x - v[3].position.x, dy = v[2].position.y - v[3].position.y;
            // Where the quad's centre went: near enough to its baseline midpoint for places on
            // a circle of this size.
            const float mx = (v[0].position.x + v[2].position.x) * 0.5f;
            const float my = (v[0].position.y + v[2].position.y) * 0.5f;
            out.push_back({mx, my, std::atan2(dy, dx) * 57.29578f, c.lineNumber});
        }
        return out;
    }
};

TEST_F(TextOnCircleTest, TheMiddleSitsUprightAtTheTopAndTheRestTurnsClockwiseDownTheSides) {
    text->SetText("ABCDEFG");
    const auto placed = Frame();
    ASSERT_EQ(placed.size(), 7u);
    // The middle letter is at the top, upright; letters to its right go down the right side,
    // turned clockwise (negative degrees), those to its left the other way.
    EXPECT_NEAR(placed[3].x, 0, 3);
    EXPECT_GT(placed[3].y, 90);
    EXPECT_NEAR(placed[3].degrees, 0, 3);
    for (std::size_t i = 4; i < placed.size(); ++i) {
        EXPECT_GT(placed[i].x, placed[i - 1].x);
        EXPECT_LT(placed[i].y, placed[i - 1].y);
        EXPECT_LT(placed[i].degrees, placed[i - 1].degrees);
    }
    EXPECT_NEAR(placed[0].degrees, -placed[6].degrees, 1);

    // Bent again from the layout every frame: a second frame lands in the same places.
    const auto again = Frame();
    for (std::size_t i = 0; i < placed.size(); ++i) EXPECT_NEAR(again[i].x, placed[i].x, 1e-3);
}

TEST_F(TextOnCircleTest, AGivenArcBoundsTheSpreadAndFurtherLinesLieOneLineHeightIn) {
    curve->m_useArcDegrees = true;
    curve->m_arcDegrees = 60;
    text->SetText("ABCDE\nABCDE");
    const auto placed = Frame();
    ASSERT_EQ(placed.size(), 10u);
    // Angles about the centre, from the top; the spread of a line stays within the arc.
    auto angle = [](const Placed& p) { return std::atan2(p.x, p.y) * 57.29578f; };
    EXPECT_LT(angle(placed[4]) - angle(placed[0]), 60.5f);
    EXPECT_GT(angle(placed[4]) - angle(placed[0]), 20);
    const float line0 = std::hypot(placed[2].x, placed[2].y);
    const float line1 = std::hypot(placed[7].x, placed[7].y);
    const float lineHeight = text->Layout().lines.at(0).height;
    EXPECT_NEAR(line0 - line1, lineHeight, 2);
}

TEST_F(TextOnCircleTest, DegenerateTextsAndCirclesGiveNoNotANumber) {
    struct Case {
        const char* text;
        float radius;
    } cases[] = {{"", 100}, {"A", 100}, {"AB", 0}, {"  ", 100}, {"A\n\nB", -5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        curve->m_radius = c.radius;
        text->SetText(c.text);
        Frame();
        for (const auto& v : text->GetMesh().Vertices()) {
            EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
                        std::isfinite(v.position.z));
        }
    }
}

}  // namespace
