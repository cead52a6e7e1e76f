#include "scene/ui/widgets/PButton.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "scene/SceneFixture.h"
#include "scene/ui/PUICtr.h"

namespace {

using engine::Node;
using engine::PointerEventKind;
using engine::TouchPhase;
using engine::Vector2;
using PModule::PButton;
using PModule::PUICtr;
using Evt = PModule::PButtonEvtType;

// Records the pointer events it takes.
class Below : public engine::Component, public engine::PointerHandler {
public:
    std::vector<PointerEventKind> seen;
    bool HandlesPointer(PointerEventKind k) const override {
        return k == PointerEventKind::Down || k == PointerEventKind::Up || k == PointerEventKind::Click ||
               k == PointerEventKind::BeginDrag || k == PointerEventKind::Drag ||
               k == PointerEventKind::EndDrag;
    }
    void OnPointerEvent(PointerEventKind k, engine::PointerEventData&) override { seen.push_back(k); }
};

// An overlay canvas on a 1080 × 1920 screen: a back panel with a recorder, and a 200 × 100 button
// drawn over it at the screen's centre.
struct PButtonTest : scenetest::SceneFixture {
    std::shared_ptr<Node> canvas = Node::Create("Canvas");
    std::shared_ptr<Node> back, node;
    std::shared_ptr<Below> below;
    std::shared_ptr<PButton> button;
    std::vector<std::pair<int, std::pair<int, int>>> events;
    int clicks = 0;
    engine::EventSystem& es = engine::EventSystem::Current();

    PButtonTest() {
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasScaler>();
        canvas->AddComponent<engine::UiRaycaster>();
        back = Image("back", {800, 800});
        below = back->AddComponent<Below>();
        node = Image("btn", {200, 100});
        button = node->AddComponent<PButton>();
        button->OnClick().Add([this] { ++clicks; });
        PUICtr::BindBtnExt(node.get(), [this](int type, PUICtr::NodeRef n, auto data, int pass, int touch) {
            EXPECT_EQ(n.Get(), node.get());
            EXPECT_TRUE(data);
            events.push_back({type, {pass, touch}});
        });
        es.followFirstTouch = false;
        world.Step();
    }
    std::shared_ptr<Node> Image(const char* name, Vector2 size) {
        auto n = Node::Create(name, canvas.get());
        n->AddComponent<engine::Image>();
        n->GetComponent<engine::RectTransform>()->SetSizeDelta(size);
        return n;
    }
    void Touch(TouchPhase p, Vector2 at) {
        engine::Touch t;
        t.phase = p;
        t.position = at;
        es.ProcessTouch(t);
    }
    std::vector<int> Types() const {
        std::vector<int> out;
        for (const auto& e : events) out.push_back(e.first);
        return out;
    }
    static int I(Evt e) { return static_cast<int>(e); }
};

TEST_F(PButtonTest, ANewButtonClicksAndPassesEveryEventBelow) {
    EXPECT_EQ(button->GetButtonType(), 2);
    EXPECT_EQ(button->GetLongPressTime(), 1.0f);
    EXPECT_EQ(button->GetDragDistance(), 5.0f);
    EXPECT_TRUE(button->GetPassThrough());
    Touch(TouchPhase::Began, {540, 960});
    Touch(TouchPhase::Ended, {540, 960});
    EXPECT_EQ(Types(), std::vector<int>{I(Evt::Click)}) << "Press is not in the type";
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(below->seen, (std::vector<PointerEventKind>{PointerEventKind::Down, PointerEventKind::Up,
                                                          PointerEventKind::Click}));
    button->ClearPassThroughAreas();
    EXPECT_FALSE(button->GetPassThrough());
    below->seen.clear();
    Touch(TouchPhase::Began, {540, 960});
    Touch(TouchPhase::Ended, {540, 960});
    EXPECT_TRUE(below->seen.empty());
    button->AddPassThrough(0, 0, 10, 10, false);
    EXPECT_TRUE(button->GetPassThrough());
}

TEST_F(PButtonTest, ALongPressOnTheFrameClockCancelsTheClick) {
    button->SetButtonType(1 | 2 | 8);
    Touch(TouchPhase::Began, {540, 960});
    world.Steps(30);
    EXPECT_EQ(Types(), std::vector<int>{I(Evt::Press)});
    world.Steps(40);
    EXPECT_EQ(Types(), (std::vector<int>{I(Evt::Press), I(Evt::LongPress), I(Evt::ClickCancel)}));
    EXPECT_EQ(events[2].second, (std::pair<int, int>{0, 0}))
        << "the cancel after a long press carries the indices";
    Touch(TouchPhase::Ended, {540, 960});
    EXPECT_EQ(events.size(), 3u) << "no click";
    EXPECT_EQ(clicks, 0) << "the engine's click does not fire either";
}

TEST_F(PButtonTest, ADragPastTheThresholdStartsOnceAndCancelsTheClick) {
    button->SetButtonType(2 | 4);
    button->SetDragDirection(3);
    button->SetDragDistance(30);
    Touch(TouchPhase::Began, {540, 960});
    Touch(TouchPhase::Moved, {560, 960});  // past the event system's threshold, not the button's
    EXPECT_EQ(Types(), std::vector<int>{I(Evt::ClickCancel)});
    Touch(TouchPhase::Moved, {560, 980});  // 28.3 px: under 30
    EXPECT_EQ(events.size(), 1u);
    Touch(TouchPhase::Moved, {562, 982});  // 31.1 px
    Touch(TouchPhase::Moved, {600, 990});
    Touch(TouchPhase::Ended, {600, 990});
    EXPECT_EQ(Types(), (std::vector<int>{I(Evt::ClickCancel), I(Evt::DragStart), I(Evt::Drag), I(Evt::Drag),
                                         I(Evt::DragEnd)}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(std::count(below->seen.begin(), below->seen.end(), PointerEventKind::BeginDrag), 1);
    EXPECT_EQ(std::count(below->seen.begin(), below->seen.end(), PointerEventKind::EndDrag), 1);
}

TEST_F(PButtonTest, TouchAreasRefusePressesOutsideButOrdinaryDragsStillReport) {
    button->SetButtonType(1 | 2 | 4 | 16);
    button->AddTouchArea(-50, 0, 100, 100, false);  // the left half
    Touch(TouchPhase::Began, {590, 960});
    Touch(TouchPhase::Moved, {620, 960});
    Touch(TouchPhase::Moved, {700, 960});
    Touch(TouchPhase::Ended, {700, 960});
    EXPECT_EQ(Types(), (std::vector<int>{I(Evt::DragStartOrdinary), I(Evt::DragOrdinary),
                                         I(Evt::DragOrdinary), I(Evt::DragEndOrdinary)}));
    EXPECT_EQ(button->TouchIndex(), -2);

    // Inside the touch area, outside every pass-through area: not passed.
    events.clear();
    below->seen.clear();
    button->AddPassThrough(-80, 0, 10, 10, false);
    Touch(TouchPhase::Began, {480, 960});
    EXPECT_EQ(button->TouchIndex(), 0);
    EXPECT_EQ(button->PassIndex(), -2);
    Touch(TouchPhase::Ended, {480, 960});
    EXPECT_TRUE(below->seen.empty());
    EXPECT_EQ(Types(), (std::vector<int>{I(Evt::Press), I(Evt::Click)}));
    EXPECT_EQ(events[0].second, (std::pair<int, int>{-2, 0}));
}

TEST_F(PButtonTest, BindingCopiesTheConfigByItsRulesAndReplacesTheCallback) {
    auto config = std::make_shared<PModule::PButtonConfig>();
    config->pButtonType = 1;
    config->longPressTime = 0;
    config->dragDistance = 12;
    config->passThrough = false;
    int second = 0;
    EXPECT_EQ(PUICtr::BindBtnExt(
                  node.get(), [&](int, PUICtr::NodeRef, auto, int, int) { ++second; }, config),
              node.get());
    EXPECT_EQ(button->GetButtonType(), 1);
    EXPECT_EQ(button->GetDragDirection(), 1) << "0 keeps it";
    EXPECT_EQ(button->GetLongPressTime(), 1.0f) << "0 keeps it";
    EXPECT_EQ(button->GetDragDistance(), 12.0f);
    EXPECT_FALSE(button->GetPassThrough()) << "always written";
    Touch(TouchPhase::Began, {540, 960});
    Touch(TouchPhase::Ended, {540, 960});
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(events.empty()) << "the first callback is gone";
    EXPECT_EQ(PUICtr::BindBtnExt(nullptr, nullptr), nullptr);
    EXPECT_EQ(PUICtr::BindBtnExt(back.get(), nullptr), nullptr) << "no extended button";

    // The node's end clears the callback, and with it the script's function.
    auto held = std::make_shared<int>(0);
    PUICtr::BindBtnExt(node.get(), [held](int, PUICtr::NodeRef, auto, int, int) {});
    EXPECT_EQ(held.use_count(), 3);  // here, the button, the slot
    world.Engine().DestroyImmediate(node.get());
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(PButtonTest, AButtonDestroyedByItsOwnCallbackStopsThere) {
    button->SetButtonType(1 | 2 | 8);
    PUICtr::BindBtnExt(node.get(), [&](int type, PUICtr::NodeRef n, auto, int, int) {
        events.push_back({type, {0, 0}});
        if (type == I(Evt::Press)) world.Engine().DestroyImmediate(n.Get());
    });
    Touch(TouchPhase::Began, {540, 960});
    world.Steps(90);
    Touch(TouchPhase::Ended, {540, 960});
    EXPECT_EQ(Types(), std::vector<int>{I(Evt::Press)});
}

}  // namespace
