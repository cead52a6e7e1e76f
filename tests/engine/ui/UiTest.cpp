/*
 * These tests run small UI scenes in a test world and check canvas scaling, group and graphic
 * state, text elements, touch input and event dispatch. Input takes part in two steps: calls such
 * as Press queue touches, and stepping the world turns them into phases that the event system
 * sends to the nodes under the finger. Recorder components write what they receive into a log
 * shared by the scene, so the tests can compare the order of events as well as their number.
 * Layout tests change the screen or a rectangle, step the world where the scaler has to follow,
 * and compare sizes in canvas units with sizes in pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Engine.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "support/World.h"

namespace {

using engine::Canvas;
using engine::EventSystem;
using engine::Image;
using engine::Input;
using engine::Node;
using engine::PointerEventKind;
using engine::RectTransform;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

// Counts size changes of its node's rectangle.
class SizeWatcher : public engine::Component, public engine::RectSizeObserver {
public:
    // Starts at zero when the component is added, so sizes set earlier are not counted.
    int changes = 0;
    void OnRectSizeChanged() override { ++changes; }
};

// Records the pointer events it takes as "node:kind".
class Recorder : public engine::Component, public engine::PointerHandler {
public:
    // Not owned. It must be set before the first event arrives, because the handler writes through
    // it unchecked, and the vector must stay where it is meanwhile.
    std::vector<std::string>* log = nullptr;
    std::vector<PointerEventKind> kinds;
    // An event kind missing from the list is declined, which lets the event go on to a handler
    // further up the tree.
    bool HandlesPointer(PointerEventKind k) const override {
        return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
    }
    void OnPointerEvent(PointerEventKind k, engine::PointerEventData&) override {
        // Indexed by the numeric value of the event kind, so the order must match the enum. The
        // empty strings hold the places of values 8 to 11, which no recorder here asks for.
        static const char* names[] = {"enter", "exit", "down", "up", "click", "drag",  "drop", "scroll",
                                      "",      "",     "",     "",   "init",  "begin", "end"};
        log->push_back(GetNode()->GetName() + ":" + names[static_cast<int>(k)]);
    }
};

// The scaler makes the canvas follow the screen, and the ray caster lets its elements be found
// under a point. The caller must keep the returned pointer, as the root has no parent to hold it.
std::shared_ptr<Node> MakeCanvas(const char* name = "Canvas") {
    auto n = Node::Create(name);
    n->AddComponent<Canvas>();
    n->AddComponent<engine::CanvasScaler>();
    n->AddComponent<engine::UiRaycaster>();
    return n;
}

// An image of `size` at `pos` (canvas units from the canvas centre).
std::shared_ptr<Node> MakeImage(const char* name, Node* parent, Vector2 pos, Vector2 size) {
    auto n = Node::Create(name, parent);
    n->AddComponent<Image>();
    // The rectangle is not added by hand but comes with the image, so it is looked up after the
    // image has been added.
    auto rt = n->GetComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return n;
}

TEST(CanvasTest, ARootCanvasFollowsTheScreenThroughItsScaler) {
    test::World w;
    auto canvas = MakeCanvas();
    auto c = canvas->GetComponent<Canvas>();
    auto rt = canvas->GetComponent<RectTransform>();
    auto watcher = canvas->AddComponent<SizeWatcher>();
    EXPECT_FLOAT_EQ(c->scaleFactor, 1);
    EXPECT_EQ(rt->GetRect().size(), Vector2(1080, 1920));
    // The canvas is centred on the screen and one world unit is one pixel, hence half of 1080 ×
    // 1920.
    EXPECT_EQ(canvas->GetPosition(), Vector3(540, 960, 0));

    // A child anchored to the top-right corner follows it; a stretched one resizes.
    auto corner = Node::Create("corner", canvas.get());
    auto crt = corner->AddComponent<RectTransform>();
    crt->SetAnchorMin({1, 1});
    crt->SetAnchorMax({1, 1});
    crt->SetAnchoredPosition({-10, -10});
    auto fill = Node::Create("fill", canvas.get());
    auto frt = fill->AddComponent<RectTransform>();
    frt->SetAnchorMin({0, 0});
    frt->SetAnchorMax({1, 1});
    // With the anchors in opposite corners the size delta is what is added to the parent's size,
    // so zero means exactly as large as the canvas.
    frt->SetSizeDelta({0, 0});
    auto fillWatcher = fill->AddComponent<SizeWatcher>();

    struct Case {
        int width, height;
        float match, scale;
        Vector2 size;
    };
    // The scale is measured against 1080 × 1920, by width at match 0 and by height at match 1. For
    // example 2400 / 1920 = 1.25, and the canvas is then 1080 / 1.25 = 864 by 2400 / 1.25 = 1920
    // units.
    const Case cases[] = {
        {540, 960, 0, 0.5f, {1080, 1920}},
        {1080, 2400, 0, 1, {1080, 2400}},
        {1080, 2400, 1, 1.25f, {864, 1920}},
    };
    for (const Case& k : cases) {
        w.Engine().Screen().width = k.width;
        w.Engine().Screen().height = k.height;
        canvas->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight = k.match;
        // The scaler reads the new screen size during the step; before it, the canvas still has
        // the previous case's size.
        w.Step();
        EXPECT_FLOAT_EQ(c->scaleFactor, k.scale) << k.width << "x" << k.height;
        EXPECT_EQ(rt->GetRect().size(), k.size) << k.width << "x" << k.height;
        EXPECT_EQ(canvas->GetLocalScale(), Vector3(k.scale, k.scale, k.scale));
        EXPECT_EQ(frt->GetRect().size(), k.size);
        EXPECT_EQ(crt->GetAnchoredPosition(), Vector2(-10, -10)) << "still 10 units in from the corner";
        const Vector3 world = corner->GetPosition();
        // The 10 units inwards are scaled to pixels: in the last case 12.5, which puts the node at
        // 1067.5, 2387.5.
        EXPECT_NEAR(world.x, k.width - 10 * k.scale, 1e-2);
        EXPECT_NEAR(world.y, k.height - 10 * k.scale, 1e-2);
        EXPECT_EQ(watcher->changes, fillWatcher->changes);
    }
    // 1080 × 1920 → the same canvas size at half scale (no change) → 1080 × 2400 → 864 × 1920.
    EXPECT_EQ(watcher->changes, 2) << "only real size changes are told";
    w.Steps(3);
    EXPECT_EQ(watcher->changes, 2) << "following the screen every frame tells nothing new";
}

TEST(CanvasTest, CanvasGroupsCombineDownTheTreeUntilOneIgnoresItsParents) {
    test::World w;
    auto a = Node::Create("a");
    auto ga = a->AddComponent<engine::CanvasGroup>();
    ga->alpha = 0.5f;
    // One group that refuses is enough: b's own group still blocks ray casts, yet c below it is
    // refused because of a.
    ga->blocksRaycasts = false;
    auto b = Node::Create("b", a.get());
    auto gb = b->AddComponent<engine::CanvasGroup>();
    gb->alpha = 0.5f;
    auto c = Node::Create("c", b.get());
    EXPECT_FLOAT_EQ(engine::CanvasGroup::CombinedAlpha(c.get()), 0.25f);
    EXPECT_FALSE(engine::CanvasGroup::AllowsRaycasts(c.get()));
    // The walk up from c now ends at b, so a's alpha and its refusal no longer count and b's 0.5
    // remains.
    gb->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(engine::CanvasGroup::CombinedAlpha(c.get()), 0.5f);
    EXPECT_TRUE(engine::CanvasGroup::AllowsRaycasts(c.get()));
    gb->interactable = false;
    EXPECT_FALSE(engine::CanvasGroup::AllowsInteraction(c.get()));
    // A disabled group is passed over, so its refusal to interact goes with it.
    gb->SetEnabled(false);
    EXPECT_TRUE(engine::CanvasGroup::AllowsInteraction(c.get()));
}

TEST(GraphicTest, ImagesShowTheirOverrideAndTakeTheSpriteSize) {
    test::World w;
    auto canvas = MakeCanvas();
    auto img = MakeImage("img", canvas.get(), {0, 0}, {10, 10})->GetComponent<Image>();
    auto tex = std::make_shared<engine::Texture2D>(64, 32);
    auto sprite = engine::Sprite::Create(tex, {0, 0, 64, 32}, {0.5f, 0.5f});
    // 50 pixels per unit is half the usual density, so the 16-pixel sprite takes 16 × 100 / 50 =
    // 32 units.
    auto other = engine::Sprite::Create(tex, {0, 0, 16, 16}, {0.5f, 0.5f}, 50);
    img->SetSprite(sprite);
    img->SizeToPixels();
    EXPECT_EQ(img->GetRectTransform()->GetRect().size(), Vector2(64, 32));
    img->SetOverrideSprite(other);
    EXPECT_EQ(img->ActiveSprite(), other);
    img->SizeToPixels();
    EXPECT_EQ(img->GetRectTransform()->GetRect().size(), Vector2(32, 32)) << "50 pixels per unit against 100";
    // Both sprites are cut from one texture, so the override changes the size but not the texture.
    EXPECT_EQ(img->MainTexture(), tex);
    EXPECT_EQ(img->GetMaterial(), engine::Graphic::DefaultMaterial());
    EXPECT_EQ(img->GetCanvas(), canvas->GetComponent<Canvas>().get());

    // A mesh renderer's own material is a copy made on first use.
    auto mr = Node::Create("mesh")->AddComponent<engine::MeshRenderer>();
    auto shared = std::make_shared<engine::Material>("Lit");
    mr->SetSharedMaterial(shared);
    auto own = mr->GetMaterial();
    EXPECT_NE(own, shared);
    own->SetMainColor(engine::Color::red);
    // The colour went into the copy; other users of the shared material would not see it.
    EXPECT_EQ(shared->GetMainColor(), engine::Color::white);
    EXPECT_EQ(mr->GetMaterial(), own);
    // The copy has also replaced the shared material on this renderer, so from now on both getters
    // return it and no second copy is made.
    EXPECT_EQ(mr->GetSharedMaterial(), own);
}

TEST(TextElementTest, LayoutFollowsTheCanvasScaleAndIsMadeAgainOnlyOnChange) {
    test::World w;
    // Twice the reference size in both directions gives a scale factor of 2. It is set before the
    // canvas is made, so the text is laid out at that scale without a step.
    w.Engine().Screen().width = 2160;
    w.Engine().Screen().height = 3840;
    auto canvas = MakeCanvas();
    auto node = MakeImage("label", canvas.get(), {0, 0}, {400, 100});
    node->GetComponent<Image>()->SetEnabled(false);
    auto text = Node::Create("text", canvas.get())->AddComponent<engine::Text>();
    text->GetRectTransform()->SetSizeDelta({400, 100});
    text->SetText("Scaled text");
    text->SetFontSize(20);
    EXPECT_FLOAT_EQ(text->PixelsPerUnit(), 2);
    const auto& layout = text->Layout();
    ASSERT_FALSE(layout.vertices.empty());
    EXPECT_NEAR(layout.lines[0].height, engine::Font::Default()->LineHeight() * 40, 1e-3)
        << "glyphs at 40 pixels";
    const float width = text->PreferredWidth();
    // The layout works in pixels, so its width is divided by the scale of 2 to get canvas units.
    EXPECT_NEAR(width, engine::TextLayout::PreferredWidth("Scaled text", text->SettingsFor({0, 0})) / 2,
                1e-3);
    EXPECT_EQ(text->LayoutCount(), 1u);
    text->Layout();
    // Setting an equal text must not mark the layout as out of date; otherwise code that writes
    // its label every frame would lay it out every frame.
    text->SetText("Scaled text");
    text->Layout();
    EXPECT_EQ(text->LayoutCount(), 1u) << "nothing changed";
    text->GetRectTransform()->SetSizeDelta({200, 100});
    text->Layout();
    EXPECT_EQ(text->LayoutCount(), 2u) << "the rectangle changed";
    text->SetColor(engine::Color::red);
    EXPECT_EQ(text->Layout().vertices[0].color, engine::Rgba8(255, 0, 0, 255));

    // Scale factor 1: the same text measures the same in canvas units.
    w.Engine().Screen().width = 1080;
    w.Engine().Screen().height = 1920;
    // Without this step the canvas would keep its scale of 2 and the comparison below would prove
    // nothing.
    w.Step();
    EXPECT_NEAR(text->PreferredWidth(), width, 1e-3);

    auto rich = Node::Create("rich", canvas.get())->AddComponent<engine::RichText>();
    rich->GetRectTransform()->SetSizeDelta({600, 100});
    rich->SetText("press <link=\"go\">here</link> now");
    rich->LayOutNow();
    const auto& r = rich->Layout();
    // The link remembers character indices, so its first letter gives a point known to lie on it.
    const auto& here = r.characters[static_cast<std::size_t>(r.links.at(0).firstCharIdx)];
    std::string id;
    // The small offset moves the point off the cursor position and into the letter. The result is
    // the link's index, and the id is written through the pointer.
    EXPECT_EQ(rich->FindLinkAt({here.cursorPos.x + 1, here.cursorPos.y + 2}, &id), 0);
    EXPECT_EQ(id, "go");
    // The first letter of "press" lies outside the link, which gives -1.
    EXPECT_EQ(rich->FindLinkAt({r.characters[0].cursorPos.x + 1, here.cursorPos.y + 2}), -1);
    // On this canvas world coordinates are screen pixels, so the node's transform is enough to
    // turn the local point into a screen point.
    const Vector3 world = rich->GetNode()->TransformPoint({here.cursorPos.x + 1, here.cursorPos.y + 2, 0});
    EXPECT_EQ(rich->FindLinkAtScreenPoint({world.x, world.y}, nullptr), 0);
}

TEST(InputTest, InjectedTouchesStepOncePerFrame) {
    test::World w;
    Input& in = Input::Current();
    // 0 stands for no touch, which is unambiguous because the phases seen here start at 1.
    auto phase = [&]() { return in.TouchCount() ? static_cast<int>(in.Touches()[0].phase) : 0; };
    // Three events are queued before a single frame has run. They must not collapse into one: each
    // frame hands out one phase, so even a very short tap is seen to begin and end.
    in.Press(3, {10, 20});
    in.Move(3, {15, 20});
    in.Release(3);
    std::vector<int> phases;
    for (int i = 0; i < 5; ++i) {
        w.Step();
        phases.push_back(phase());
    }
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 0, 0})) << "began, moved, ended, gone";

    in.Press(1, {0, 0});
    w.Step();
    // The first step reports the touch as begun; the second finds nothing queued for it and
    // reports it as stationary.
    w.Step();
    EXPECT_EQ(phase(), static_cast<int>(TouchPhase::Stationary));
    in.Move(1, {0, 0});
    w.Step();
    EXPECT_EQ(phase(), static_cast<int>(TouchPhase::Stationary)) << "a move to the same place";
    // Events of different fingers do not wait for each other: the new touch and the cancelled one
    // both take effect in the next frame.
    in.Press(2, {5, 5});
    in.Cancel(1);
    w.Step();
    // Must stop the test before the second touch is read by index.
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(in.Touches()[1].phase, TouchPhase::Began);
    w.Step();
    // An ended or cancelled touch is reported for one frame and then dropped.
    EXPECT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.FindTouch(2)->phase, TouchPhase::Stationary);
}

// Recorders keep the address of the log, so a scene must not be copied or moved once it is built.
// That is why BuildUi fills in the caller's object.
struct UiScene {
    std::shared_ptr<Node> canvas, back, button, label, front;
    std::vector<std::string> log;
};

// A back panel, a button on it with a label child, and a front image overlapping the button's
// right part: all on one overlay canvas at scale 1.
void BuildUi(UiScene& s) {
    s.canvas = MakeCanvas();
    s.back = MakeImage("back", s.canvas.get(), {0, 0}, {800, 800});
    s.button = MakeImage("button", s.back.get(), {0, 0}, {200, 100});
    s.label = MakeImage("label", s.button.get(), {0, 0}, {100, 50});
    // Measured from the centre, the front covers 50 to 250 across, the button -100 to 100 and the
    // label -50 to 50. At 80 the point is on the front and the button but beside the label.
    s.front = MakeImage("front", s.canvas.get(), {150, 0}, {200, 100});
    auto rec = s.button->AddComponent<Recorder>();
    rec->log = &s.log;
    // The button takes no drag events and the panel behind it no presses, so one touch can press
    // the button and drag the panel.
    rec->kinds = {PointerEventKind::Enter, PointerEventKind::Exit, PointerEventKind::Down,
                  PointerEventKind::Up, PointerEventKind::Click};
    auto drag = s.back->AddComponent<Recorder>();
    drag->log = &s.log;
    drag->kinds = {PointerEventKind::InitializePotentialDrag,
                   PointerEventKind::BeginDrag,
                   PointerEventKind::Drag,
                   PointerEventKind::EndDrag,
                   PointerEventKind::Scroll,
                   PointerEventKind::Enter,
                   PointerEventKind::Exit};
}

std::vector<std::string> Names(const std::vector<engine::UiRaycastResult>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.node->GetName());
    return out;
}

TEST(EventSystemTest, UiRayCastsListTheElementsUnderAPointTopFirst) {
    test::World w;
    UiScene s;
    BuildUi(s);
    EventSystem& es = EventSystem::Current();
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(es.RaycastAll({540, 960})), (V{"label", "button", "back"}));
    EXPECT_EQ(Names(es.RaycastAll({540 + 80, 960})), (V{"front", "button", "back"})) << "later drawn on top";
    // The back panel reaches from 140 to 940 across and 560 to 1360 up, so a point near the corner
    // is on the bare canvas, which is no hit itself.
    EXPECT_TRUE(es.RaycastAll({5, 5}).empty());

    // Two ways of letting a point through: the flag on the graphic itself, and a group on its
    // node.
    s.label->GetComponent<Image>()->raycastTarget = false;
    s.front->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(Names(es.RaycastAll({540 + 80, 960})), (V{"button", "back"}));
    EXPECT_EQ(Names(es.RaycastAll({540, 960})), (V{"button", "back"}));

    // A second canvas sorted above takes the point; without its ray caster it lets it through.
    auto top = MakeCanvas("Top");
    // The order decides between canvases, ahead of the order within one, so the small cover comes
    // before everything in the first scene.
    top->GetComponent<Canvas>()->sortingOrder = 5;
    MakeImage("cover", top.get(), {0, 0}, {50, 50});
    EXPECT_EQ(Names(es.RaycastAll({540, 960})).front(), "cover");
    top->GetComponent<engine::UiRaycaster>()->SetEnabled(false);
    EXPECT_EQ(Names(es.RaycastAll({540, 960})).front(), "button");
    // A coordinate that is not a number hits nothing.
    EXPECT_TRUE(es.RaycastAll({std::nanf(""), 960}).empty());
}

TEST(EventSystemTest, ATapSendsDownUpAndClickToTheFirstHandlerFromTheHitNodeUp) {
    test::World w;
    UiScene s;
    BuildUi(s);
    Input& in = Input::Current();
    // The result is not needed; the call makes sure there is an event system before the frames
    // run.
    EventSystem::Current();
    in.Press(0, {540, 960});  // on the label, which has no handler
    in.Release(0);
    w.Steps(3);
    // Enter and exit go to every handler from the label upwards, innermost first, while down, up
    // and click stop at the first that takes them. The potential drag is announced to the panel at
    // the press, before it is known whether the finger will move.
    EXPECT_EQ(s.log, (std::vector<std::string>{"button:enter", "back:enter", "button:down", "back:init",
                                               "button:up", "button:click", "button:exit", "back:exit"}));
    // The first question is about a place on the screen, the second about a finger that must still
    // be down.
    EXPECT_TRUE(EventSystem::Current().IsPointOverUi({540, 960}));
    EXPECT_FALSE(EventSystem::Current().IsPointerOverUi(0)) << "the finger is gone";

    // Released elsewhere: up, but no click.
    s.log.clear();
    in.Press(0, {540, 960});
    // The button ends 50 above the centre, at 1010, so 1020 is off it but still on the panel. The
    // move is also long enough to start a drag, which already lifts the press; the count of one
    // below shows that the release does not send a second up.
    in.Move(0, {545, 1020});
    w.Step();
    EXPECT_TRUE(EventSystem::Current().IsPointerOverUi(0));
    w.Step();
    in.Release(0);
    w.Step();
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "button:click"), 0);
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "button:up"), 1);
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "button:exit"), 1);
}

TEST(EventSystemTest, APressThatMovesFarEnoughBecomesADragAndCancelsTheClick) {
    test::World w;
    UiScene s;
    BuildUi(s);
    EventSystem& es = EventSystem::Current();
    // Hands touches straight to the event system, without the input queue or frames, so each call
    // is answered before the next.
    auto touch = [&](TouchPhase p, Vector2 at) {
        engine::Touch t;
        t.phase = p;
        t.position = at;
        es.ProcessTouch(t);
    };
    es.followFirstTouch = false;
    touch(TouchPhase::Began, {540, 960});
    touch(TouchPhase::Moved, {544, 960});  // under the threshold
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "back:begin"), 0);
    // 20 pixels from the press starts the drag, while the 4 before did not.
    touch(TouchPhase::Moved, {560, 960});
    touch(TouchPhase::Moved, {570, 965});
    touch(TouchPhase::Ended, {570, 965});
    // The move that starts the drag also counts as its first drag event, so two long moves give
    // two. The button gets its up when the drag begins. The finger is lifted at 570, 965, still
    // over the button, so it is the drag and not the place that prevents the click.
    const std::vector<std::string> tail(s.log.end() - 7, s.log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"back:begin", "button:up", "back:drag", "back:drag", "back:end",
                                              "button:exit", "back:exit"}));
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "button:click"), 0);

    s.log.clear();
    touch(TouchPhase::Began, {540, 960});
    // A cancelled touch still sends up, so a pressed button can return to its normal look, but
    // never counts as a click.
    touch(TouchPhase::Canceled, {540, 960});
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "button:up"), 1);
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "button:click"), 0);

    s.log.clear();
    // Scrolling needs no touch. The label and the button do not take it, so it climbs to the
    // panel.
    es.Scroll({540, 960}, {0, 3});
    EXPECT_EQ(s.log, (std::vector<std::string>{"back:scroll"}));
}

// A handler that destroys its own node when pressed.
class SelfDestroyer : public engine::Component, public engine::PointerHandler {
public:
    bool HandlesPointer(PointerEventKind k) const override { return k == PointerEventKind::Down; }
    void OnPointerEvent(PointerEventKind, engine::PointerEventData&) override {
        // The node goes away while its own handler is still running, so the dispatcher has to cope
        // with a dead target when it returns.
        engine::DestroyImmediate(GetNode());
    }
};

TEST(EventSystemTest, AHandlerMayDestroyTheNodeItWasCalledOn) {
    test::World w;
    UiScene s;
    BuildUi(s);
    // The label now takes the press itself, ahead of the button above it in the tree.
    s.label->AddComponent<SelfDestroyer>();
    Input::Current().Press(0, {540, 960});
    Input::Current().Release(0);
    EventSystem::Current();
    w.Steps(3);
    EXPECT_TRUE(w.Errors().empty());
    // The scene's pointer keeps the object readable after its destruction, so it can be asked
    // whether it is live.
    EXPECT_FALSE(s.label->IsLive());
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "button:click"), 0) << "the press went to the label";
    // The button was entered through the label; it must still get its one exit although that child
    // is gone.
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "button:exit"), 1);
}

}  // namespace
