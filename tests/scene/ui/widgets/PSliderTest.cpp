/*
 * Drives a slider by setters, screen presses, drags, navigation moves and directly written fields,
 * and checks what it stores, draws and announces. The fixture builds a canvas holding the slider
 * with its fill and handle, and a listener appends each announced value to heard. Pointer helpers
 * queue one input and then step the world a frame, so a value is read only after that step. Some
 * tests clear heard partway, so that only later announcements are compared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/object/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Displays.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"
#include "scene/ui/widgets/PSlider.h"
#include "support/World.h"

namespace {

using engine::Input;
using engine::Node;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using PModule::PSlider;
using Dir = PSlider::Direction;

// Reuses a RectTransform the node already has, so callers may add an Image first. The zero
// anchored position puts the pivot on the anchor point.
std::shared_ptr<RectTransform> Rect(Node& n, Vector2 aMin, Vector2 aMax, Vector2 size) {
    auto rt = n.GetComponent<RectTransform>();
    if (!rt) rt = n.AddComponent<RectTransform>();
    rt->SetAnchorMin(aMin);
    rt->SetAnchorMax(aMax);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(Vector2::zero);
    return rt;
}

// A 200 x 20 slider in the middle of a 1080 x 1920 overlay canvas (its track from x 440 to 640),
// with a fill and a 20-pixel handle; every value it announces is recorded.
struct SliderFixture : ::testing::Test {
    // Declared first, so the world exists before the initialisers below create nodes and is
    // destroyed after the pointers to them.
    test::World world;
    std::shared_ptr<Node> canvas = Node::Create("Canvas");
    std::shared_ptr<Node> node;
    std::shared_ptr<PSlider> slider;
    std::shared_ptr<RectTransform> fill, handle;
    std::vector<float> heard;

    SliderFixture() {
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::UiRaycaster>();
        engine::EventSystem::Current();
        node = Node::Create("Slider", canvas.get());
        // The node stays inactive until the rectangles and the listener are set, so that enabling
        // the slider finds them in place.
        node->SetActive(false);
        node->AddComponent<engine::Image>();
        Rect(*node, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 20});
        auto fillArea = Node::Create("Fill Area", node.get());
        Rect(*fillArea, {0, 0}, {1, 1}, {0, 0});
        auto fillNode = Node::Create("Fill", fillArea.get());
        fillNode->AddComponent<engine::Image>();
        fill = Rect(*fillNode, {0, 0}, {1, 1}, {0, 0});
        auto slide = Node::Create("Handle Slide Area", node.get());
        Rect(*slide, {0, 0}, {1, 1}, {0, 0});
        auto handleNode = Node::Create("Handle", slide.get());
        handleNode->AddComponent<engine::Image>();
        // Equal x anchors make 20 the full width, while y anchors 0 and 1 with a size of 0 stretch
        // it to the track's height. Moving both x anchors together moves the handle without
        // resizing it.
        handle = Rect(*handleNode, {0, 0}, {0, 1}, {20, 0});
        slider = node->AddComponent<PSlider>();
        slider->m_FillRect = fill;
        slider->m_HandleRect = handle;
        slider->m_OnValueChanged->AddListener([this](float v) { heard.push_back(v); });
        node->SetActive(true);
    }
    float FillScale() const { return fill->GetNode()->GetLocalScale().x; }
    void Press(Vector2 at) {
        Input::Current().Press(0, at);
        world.Step();
    }
    void MoveTo(Vector2 at) {
        Input::Current().Move(0, at);
        world.Step();
    }
    void Lift() {
        Input::Current().Release(0);
        world.Step();
    }
};

TEST_F(SliderFixture, ValuesAreClampedRoundedAndAnnouncedOnlyWhenTheyChange) {
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    // The repeated 0.5 adds no entry, and 3 is clamped to the upper bound 1 before it is
    // announced.
    slider->SetValue(3);
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1}));
    slider->SetValueWithoutNotify(0.25f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);

    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);  // 0.25 becomes 0, announced
    EXPECT_FLOAT_EQ(heard.back(), 0);
    // Exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The out-of-range -1
    // is clamped to 0, and 9.6 rounds up to the maximum itself.
    for (auto [in, stored] : {std::pair{2.5f, 2.0f}, {3.5f, 4.0f}, {-1.0f, 0.0f}, {9.6f, 10.0f}}) {
        slider->SetValue(in);
        EXPECT_FLOAT_EQ(slider->m_Value, stored) << in;
    }
    slider->SetNormalizedValue(0.25f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 2);  // 2.5, whole: halves go to the even number

    // Enabling clamps a value written into the field without a word.
    heard.clear();
    node->SetActive(false);
    // Writing the field bypasses the setter, so 42 stands unclamped until the node is enabled
    // again.
    slider->m_Value = 42;
    node->SetActive(true);
    EXPECT_FLOAT_EQ(slider->m_Value, 10);
    EXPECT_TRUE(heard.empty());

    // Equal bounds: the normalised value is 0, the fill is hidden, the handle at the start.
    slider->SetMinValue(10);
    // Both bounds are 10, so a plain division by the span would be 0 / 0; the expected answer is
    // 0, not NaN.
    EXPECT_FLOAT_EQ(slider->GetNormalizedValue(), 0);
    EXPECT_FLOAT_EQ(FillScale(), 0);
    EXPECT_FLOAT_EQ(handle->GetAnchorMin().x, 0);
    // A minimum above the maximum gives one of the two, never something else.
    slider->SetMinValue(12);
    slider->SetValue(11);
    // With bounds 12 and 10 the result depends on which bound is applied first, so the test
    // accepts either.
    EXPECT_TRUE(slider->m_Value == 12 || slider->m_Value == 10);
}

TEST_F(SliderFixture, NearZeroTheFillKeepsItsLengthAndShrinksByScale) {
    struct Case {
        float v, anchorMax, scale;
    };
    // Up to 0.06 the upper anchor stays at 0.06 and the scale is the value over 0.06: 0.045 / 0.06
    // is 0.75. The scale has a floor of 0.5, which 0.03 meets exactly and 0.01, with a ratio near
    // 0.17, is raised to. Only zero goes below the floor and hides the fill.
    for (const Case& c : {Case{0.045f, 0.06f, 0.75f}, Case{0.01f, 0.06f, 0.5f}, Case{0.03f, 0.06f, 0.5f},
                          Case{0, 0.06f, 0}, Case{0.06f, 0.06f, 1}, Case{0.5f, 0.5f, 1}}) {
        slider->SetValue(c.v);
        EXPECT_FLOAT_EQ(fill->GetAnchorMax().x, c.anchorMax) << c.v;
        EXPECT_FLOAT_EQ(FillScale(), c.scale) << c.v;
        EXPECT_FLOAT_EQ(handle->GetAnchorMin().x, c.v);
    }
    // Reversed, the fill grows from the right by its lower anchor and keeps its scale.
    slider->SetValue(0.01f);
    // Passing false leaves the rectangles unturned. The lower anchor becomes 1 - 0.01 = 0.99, and
    // the scale of 0.5 is the one set before the turn.
    slider->SetDirection(Dir::RightToLeft, false);
    EXPECT_FLOAT_EQ(fill->GetAnchorMin().x, 0.99f);
    EXPECT_FLOAT_EQ(fill->GetAnchorMax().x, 1);
    EXPECT_FLOAT_EQ(FillScale(), 0.5f);
    EXPECT_FLOAT_EQ(handle->GetAnchorMin().x, 0.99f);
    // A filled image takes the value as its fill amount.
    slider->SetDirection(Dir::LeftToRight, false);
    fill->GetNode()->GetComponent<engine::Image>()->SetImageType(engine::ImageType::Filled);
    slider->SetValue(0.02f);
    EXPECT_FLOAT_EQ(fill->GetNode()->GetComponent<engine::Image>()->GetFillAmount(), 0.02f);
    // The image cuts itself by its fill amount, so the rectangle spans the whole track instead of
    // stopping at 0.06.
    EXPECT_FLOAT_EQ(fill->GetAnchorMax().x, 1);
}

TEST_F(SliderFixture, APressOnTheHandleKeepsItsGrabOffsetAndOneOnTheTrackJumps) {
    slider->SetValue(0.5f);  // the handle's centre at x 540
    heard.clear();
    // The handle covers x 530 to 550, so this press lands on it, 5 right of its centre, and leaves
    // the value alone.
    Press({545, 960});
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(slider->GrabOffset().x, 5);
    // The grab offset is taken off first: 565 - 5 = 560, and (560 - 440) / 200 = 0.6. Without it
    // the value would be 0.625.
    MoveTo({565, 960});  // 20 pixels on: a tenth of the track
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.6f);
    Lift();

    // The handle now covers 550 to 570, so 490 is bare track and the value jumps to (490 - 440) /
    // 200 = 0.25.
    Press({490, 960});
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
    Lift();
    EXPECT_EQ(heard, (std::vector<float>{0.6f, 0.25f}));

    // A drag that moves to another display changes nothing.
    engine::Displays::Current().Set(
        {{{1080, 1920}, {1080, 1920}, {0, 0}}, {{800, 600}, {800, 600}, {1080, 0}}});
    Press({540, 960});
    // The second display starts at x 1080, so this point lies on it, and the 0.5 set by the press
    // stays.
    MoveTo({1200, 100});
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    Lift();
    // The x becomes 1200 - 1080 = 120 within the second display, and z carries that display's
    // zero-based index.
    EXPECT_EQ(PSlider::RelativeMouseAtScaled({1200, 100}), Vector3(120, 100, 1));
    engine::Displays::Current().Set({});
}

TEST_F(SliderFixture, MovesAlongTheAxisChangeTheValueAndOthersLeave) {
    auto above = Node::Create("Above", canvas.get());
    Rect(*above, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50})->SetAnchoredPosition({0, 200});
    auto other = above->AddComponent<engine::Selectable>();
    slider->SetValue(0.5f);
    slider->Select();
    auto& nav = engine::Navigator::Current();
    nav.Move(engine::MoveDirection::Right);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.6f);
    nav.Move(engine::MoveDirection::Left);
    nav.Move(engine::MoveDirection::Left);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.4f);
    // Reversed, a move to the left raises the value, so 0.4 becomes 0.5.
    slider->SetDirection(Dir::RightToLeft, false);
    nav.Move(engine::MoveDirection::Left);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    // Rounding takes 0.5 to the even 0. In whole numbers the next move steps by 1, not by a tenth,
    // and so reaches 1.
    slider->SetWholeNumbers(true);
    slider->SetMaxValue(5);
    nav.Move(engine::MoveDirection::Left);
    EXPECT_FLOAT_EQ(slider->GetValue(), 1);
    // Left lies on the slider's own axis, so it offers no neighbour there and keeps the move for
    // its value.
    EXPECT_EQ(slider->FindSelectableOnLeft(), nullptr);
    nav.Move(engine::MoveDirection::Up);  // off the slider's axis: to the control above
    EXPECT_EQ(nav.Selected(), other.get());
}

TEST_F(SliderFixture, SetDirectionTurnsTheRectanglesWhenAsked) {
    slider->SetValue(0.25f);
    // Passing true swaps width and height along with the axis: 200 x 20 becomes 20 x 200, and the
    // handle's (20, 0) becomes (0, 20).
    slider->SetDirection(Dir::BottomToTop, true);
    auto rt = node->GetComponent<RectTransform>();
    EXPECT_EQ(rt->GetSizeDelta(), Vector2(20, 200));
    EXPECT_EQ(handle->GetSizeDelta(), Vector2(0, 20));
    EXPECT_FLOAT_EQ(handle->GetAnchorMin().y, 0.25f);
    EXPECT_FLOAT_EQ(fill->GetAnchorMax().y, 0.25f);
    EXPECT_FLOAT_EQ(fill->GetAnchorMax().x, 1);
    // The axis stays vertical, so only the end it counts from changes: both lower anchors go to 1
    // - 0.25 = 0.75.
    slider->SetDirection(Dir::TopToBottom, true);
    EXPECT_FLOAT_EQ(handle->GetAnchorMin().y, 0.75f);
    EXPECT_FLOAT_EQ(fill->GetAnchorMin().y, 0.75f);
    EXPECT_FLOAT_EQ(handle->GetPivot().y, 0.5f);
}

TEST_F(SliderFixture, FieldsWrittenByAnAnimationAreAnnouncedWhenTheyMovedTheFill) {
    slider->SetValue(0.5f);
    heard.clear();
    slider->m_Value = 0.7f;
    slider->HandleAnimationApplied();
    EXPECT_EQ(heard, std::vector<float>{0.7f});
    EXPECT_FLOAT_EQ(fill->GetAnchorMax().x, 0.7f);
    // The fill already stands at 0.7, so a second call finds no movement and announces nothing.
    slider->HandleAnimationApplied();
    EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
