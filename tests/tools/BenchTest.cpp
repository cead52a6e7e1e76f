/*
 * Exercises the animation bench, its HUD and a key-to-event table on small scenes built in code.
 * The fixture's Add queues template records, a refresh or a selection turns them into copies, and
 * the tests read positions, layers, cameras, button labels and played animations back from the
 * scene. Records count from 1 in the order they were added, and play commands address them by that
 * number. Hud has to run, or content be set by hand, before the button helpers are used.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/physics/Physics.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputActions.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSkeleton.h"
#include "support/World.h"
#include "tools/PUnitHud.h"
#include "tools/PUnitTest.h"
#include "tools/PUnitTest_Anim.h"

namespace {

using engine::Node;
using engine::Vector3;
using PModule::PUnitHud;
using PModule::PUnitTest_Anim;

constexpr int kWater = 4;
// The order matters twice: Played lists raised triggers in it, and the default name list of Add
// repeats it, so number 3 stands for "attack".
const char* const kAnims[] = {"idle", "run", "attack"};

// What a template carries to play animations with; None leaves it with neither an animator nor a
// skeleton, which is the case the bench has to report.
enum class Kind { Animator, World, Ui, None };

// The bench scene: a bench with its root, templates under an inactive holder, two virtual
// cameras, a "Water" layer and, when asked, a canvas with "Content" and "Model".
struct Bench : ::testing::Test {
    // Declared first and so destroyed last: the engine outlives the nodes and components held by
    // the members below.
    test::World w;
    test::ConsoleCapture console;
    std::shared_ptr<Node> benchNode = Node::Create("Bench");
    std::shared_ptr<Node> templates = Node::Create("Templates");
    std::shared_ptr<PUnitTest_Anim> bench = benchNode->AddComponent<PUnitTest_Anim>();
    std::shared_ptr<engine::VirtualCamera> cam1 =
        Node::Create("CMVCam_1")->AddComponent<engine::VirtualCamera>();
    std::shared_ptr<engine::VirtualCamera> cam2 =
        Node::Create("CMVCam_2")->AddComponent<engine::VirtualCamera>();
    // These stay null until Hud() runs or a test fills them. Buttons and ClickButton dereference
    // content without a check.
    std::shared_ptr<Node> content, model;
    std::shared_ptr<PUnitHud> hud;

    Bench() {
        // Layer names are set through a static call and would outlast the fixture, so the
        // destructor blanks this one again.
        engine::LayerNames::SetName(kWater, "Water");
        templates->SetActive(false);
        // The copies stand 2 apart along x and 3 apart along z, and the expected positions below
        // are built from these two numbers.
        bench->m_Padding = {2, 3};
        // Sets how many numbered buttons appear when no target is selected: "1", "2" and "3".
        bench->maxAnimNum = 3;
    }
    ~Bench() override { engine::LayerNames::SetName(kWater, ""); }

    // A character named "prefab_hero_<name>" with `names` as its animations.
    void Add(const std::string& name, Kind kind, std::vector<std::string> names = {"idle", "run", "attack"}) {
        auto t = Node::Create("prefab_hero_" + name, templates.get());
        auto rig = std::make_shared<engine::SkeletonRig>();
        // The rig gets all three animations whatever `names` says. A shorter list therefore limits
        // what the bench offers for a record, not what its skeleton could play.
        for (const char* a : kAnims) rig->DefineAnimation(a, 1);
        switch (kind) {
            case Kind::Animator: {
                auto c = std::make_shared<engine::AnimatorController>();
                for (const char* a : kAnims) {
                    // Each animation name becomes a trigger parameter, which Played later reads
                    // back with BoolValue.
                    engine::ControllerParameter p;
                    p.name = a;
                    p.type = engine::ParameterKind::Trigger;
                    c->parameters.push_back(p);
                }
                t->AddComponent<engine::Animator>()->SetController(c);
                break;
            }
            case Kind::World:
                t->AddComponent<engine::WorldSkeleton>()->SetRig(rig);
                break;
            case Kind::Ui:
                t->AddComponent<engine::UiSkeleton>()->SetRig(rig);
                break;
            case Kind::None:
                break;
        }
        auto item = std::make_shared<PModule::PUnitTest_AnimItem>();
        item->anim = std::move(names);
        item->animObj = engine::Ref<Node>(t);
        // The position in objs gives the record its number and its grid cell, so the order of Add
        // calls is part of each test's setup.
        bench->objs.push_back(item);
    }
    void Hud() {
        auto canvas = Node::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        content = Node::Create("Content", canvas.get());
        model = Node::Create("Model", canvas.get());
        // "Model" is the pattern for the buttons and is kept inactive, so it is not itself a
        // visible button; without it CreateBtns gives no buttons.
        model->SetActive(false);
        model->AddComponent<engine::Button>();
        Node::Create("Label", model.get())->AddComponent<engine::Text>();
        // Added last, when "Content" and "Model" already hang under the canvas for the HUD to
        // find.
        hud = canvas->AddComponent<PUnitHud>();
    }

    Node* Copy(const std::string& name) { return bench->GetAnimObjByName("prefab_hero_" + name); }
    // What a copy was asked to play: its raised triggers, or its track 0 as "name" / "name loop".
    std::string Played(const std::string& name) {
        Node* n = Copy(name);
        if (!n) return "<no copy>";
        // A copy with an animator answers here even when no trigger is raised, giving "". Several
        // raised triggers are joined by spaces, so "idle" followed by "run" reads "idle run" and
        // an earlier one is not hidden by a later one.
        if (auto a = n->GetComponent<engine::Animator>()) {
            std::string s;
            for (const char* t : kAnims)
                if (a->BoolValue(t)) s += (s.empty() ? "" : " ") + std::string(t);
            return s;
        }
        // Both skeleton kinds are reached through their common base, so one loop serves world and
        // UI copies. An empty track 0 falls through to "".
        for (const auto& c : n->Components())
            if (auto* sk = dynamic_cast<engine::AnimatedSkeleton*>(c.get()))
                if (auto e = sk->AnimationState()->Current(0))
                    return e->AnimationName() + (e->loop ? " loop" : "");
        return "";
    }
    std::vector<std::string> Buttons() {
        std::vector<std::string> out;
        // A node due for destruction at the end of the frame can still be listed among the
        // children, so buttons that are no longer live are passed over.
        for (const auto& c : content->Children())
            if (c->IsLive()) out.push_back(c->GetComponentsInSubtree<engine::Text>().front()->GetText());
        return out;
    }
    // Presses every live button with this label, and none if the label is missing, so a misspelt
    // label shows up as a missing effect rather than an error here.
    void ClickButton(const std::string& label) {
        for (const auto& c : content->Children())
            if (c->IsLive() && c->GetComponentsInSubtree<engine::Text>().front()->GetText() == label)
                c->GetComponent<engine::Button>()->Press();
    }
};

TEST_F(Bench, CopiesStandInAGridUnderTheRootWithTheTemplatesNames) {
    for (int i = 0; i < 7; ++i) Add(std::to_string(i), Kind::None);
    bench->RefreshAnimObjs();
    const auto copies = bench->GetAnimObjs();
    ASSERT_EQ(copies.size(), 7u);
    // Five columns by default: copy i stands at (2 * (i % 5), 0, 3 * (i / 5)), so copy 6 is at
    // column 1 of row 1, which is (2, 0, 3).
    const Vector3 want[] = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {8, 0, 0}, {0, 0, 3}, {2, 0, 3}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(copies[static_cast<std::size_t>(i)]->GetName(), "prefab_hero_" + std::to_string(i));
        EXPECT_EQ(copies[static_cast<std::size_t>(i)]->GetPosition(), want[i]) << i;
        EXPECT_EQ(copies[static_cast<std::size_t>(i)]->GetParent()->GetName(), "Obj_HeroRoot");
    }
    // Only children with the copy prefix count; a second refresh replaces the copies.
    Node::Create("other", bench->GetRootNode());
    bench->RefreshAnimObjs();
    EXPECT_EQ(bench->GetAnimObjs().size(), 7u);
    // Seven copies and "other" make 8. Were the old copies still attached until the end of the
    // frame, there would be 15.
    EXPECT_EQ(bench->GetRootNode()->GetChildCount(), 8u);

    // Positions again after a column change; no columns at all count as one.
    for (int cols : {3, 0, -2}) {
        bench->m_ColNum = cols;
        bench->RefreshAnimObjsPos();
        // Mirrors the expected fallback to one column. With 3 columns copy 5 is at (4, 0, 3); with
        // 0 or -2 it is at (0, 0, 15).
        const int c = cols <= 0 ? 1 : cols;
        const auto again = bench->GetAnimObjs();
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(again[static_cast<std::size_t>(i)]->GetLocalPosition(),
                      Vector3(static_cast<float>(2 * (i % c)), 0, static_cast<float>(3 * (i / c))))
                << cols << " " << i;
    }
    bench->m_ColNum = 0;
    bench->RefreshAnimObjs();  // no division by zero either
    // The last of seven copies in a single column is at index 6, hence z = 3 * 6 = 18.
    EXPECT_EQ(bench->GetAnimObjs().back()->GetPosition(), Vector3(0, 0, 18));
}

TEST_F(Bench, SelectingATargetHidesTheOthersFollowsItAndBuildsItsButtons) {
    Add("a", Kind::Animator);
    Add("b", Kind::World, {"idle", "run"});
    Add("c", Kind::Ui);
    Hud();
    bench->SetTarget("prefab_hero_b");  // no copies yet: all are made, b selected
    ASSERT_NE(Copy("b"), nullptr);
    EXPECT_EQ(bench->tarObj.Get(), Copy("b"));
    // The copies that are not selected move to the "Water" layer, while the target stays on layer
    // 0.
    EXPECT_EQ(Copy("a")->GetLayer(), kWater);
    EXPECT_EQ(Copy("b")->GetLayer(), 0);
    EXPECT_EQ(Copy("c")->GetLayer(), kWater);
    EXPECT_EQ(cam1->follow.Get(), Copy("b"));
    EXPECT_EQ(cam1->lookAt.Get(), Copy("b"));
    // With a target the first camera outranks the second, 2 to 1; dropping the target below swaps
    // the two numbers.
    EXPECT_EQ(cam1->priority, 2);
    EXPECT_EQ(cam2->priority, 1);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"idle", "run"}));
    ClickButton("run");
    EXPECT_EQ(Played("b"), "run loop");
    // With a target selected, a button plays on that copy alone.
    EXPECT_EQ(Played("a"), "");

    // The same name again changes nothing; no name drops the target and shows numbered buttons.
    const Node* before = Copy("b");
    bench->SetTarget("prefab_hero_b");
    EXPECT_EQ(Copy("b"), before);
    bench->SetTarget("");
    EXPECT_EQ(bench->tarObj.Get(), nullptr);
    for (const char* n : {"a", "b", "c"}) EXPECT_EQ(Copy(n)->GetLayer(), 0) << n;
    EXPECT_EQ(cam1->follow.Get(), nullptr);
    EXPECT_EQ(cam1->lookAt.Get(), nullptr);
    EXPECT_EQ(cam1->priority, 1);
    EXPECT_EQ(cam2->priority, 2);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"1", "2", "3"}));
    ClickButton("3");  // b has two names only
    EXPECT_EQ(Played("a"), "attack");
    // Still the loop started by the earlier click: a copy without a third name keeps what it was
    // playing.
    EXPECT_EQ(Played("b"), "run loop");
    EXPECT_EQ(Played("c"), "attack loop");
    // Without a target a second empty selection does nothing at all.
    cam1->priority = 7;
    // The odd priority of 7 is a marker: had the empty selection been processed again, it would
    // have been put back to 1.
    bench->SetTarget("");
    EXPECT_EQ(cam1->priority, 7);
}

TEST_F(Bench, PlayAnimReadsTheFileIdAndTheLoopFlagOrSaysWhatIsWrong) {
    Add("a", Kind::Animator);
    Add("b", Kind::World);
    Add("c", Kind::None);
    bench->RefreshAnimObjs();
    // The rows run in order on the same copies. The rejected commands are checked against "a",
    // which must still show "run" from the first row, so that row has to stay ahead of them.
    struct Case {
        const char* args;
        const char* log;  // empty: nothing logged
        const char* copy;
        const char* played;
    } cases[] = {
        {"1$run", "", "a", "run"},
        {"2$attack", "", "b", "attack"},
        {" 2 $idle$1", "", "b", "idle loop"},
        {"2$run$0", "", "b", "run"},
        {"3$run", "动画格式错误：既不是Animator又不是Spine", "c", ""},
        {"", "参数数量错误：文件id 动画名", "a", "run"},
        {"run", "参数数量错误：文件id 动画名", "a", "run"},
        {"x$run", "参数格式错误：文件id必须为数字", "a", "run"},
        {"2x$run", "参数格式错误：文件id必须为数字", "a", "run"},
        {"0$run", "参数格式错误：文件id大于场景中对象数量", "a", "run"},
        {"9$run", "参数格式错误：文件id大于场景中对象数量", "a", "run"},
        {"-1$run", "参数格式错误：文件id大于场景中对象数量", "a", "run"},
    };
    // A command is a number, a name and an optional loop flag, split by "$". " 2 $idle$1" shows
    // that blanks around the number are accepted and that flag 1 loops; "2x" is not taken as 2.
    // Numbers run from 1 to 3 here, so 0, -1 and 9 get the same message.
    for (const Case& c : cases) {
        // Cleared per row, so that the lines compared below come from this command alone.
        console.Clear();
        bench->PlayAnim(c.args);
        if (*c.log)
            EXPECT_EQ(console.Lines(), std::vector<std::string>{c.log}) << c.args;
        else
            EXPECT_TRUE(console.Lines().empty()) << c.args << ": " << console.Text();
        EXPECT_EQ(Played(c.copy), c.played) << c.args;
    }
}

TEST_F(Bench, PlayingOnAllSkipsShortListsAndMissingCopies) {
    Add("a", Kind::Animator, {"idle"});
    Add("b", Kind::World);
    Add("c", Kind::Ui, {"idle", "run"});
    bench->RefreshAnimObjs();
    // Names are numbered from 1, so 0 and -3 select nothing on any copy.
    bench->PlayAnim_All(0);
    bench->PlayAnim_All(-3);
    EXPECT_EQ(Played("a") + "|" + Played("b") + "|" + Played("c"), "||");
    bench->PlayAnim_All(2);
    // Number 2 is "run" for b and c, while a has a single name and is left without a trigger.
    EXPECT_EQ(Played("a") + "|" + Played("b") + "|" + Played("c"), "|run loop|run loop");
    // The record of b stays in objs with its copy gone, so the next call has to step over it and
    // still reach c.
    engine::DestroyImmediate(Copy("b"));
    bench->PlayAnim_All(1);
    EXPECT_EQ(Played("a") + "|" + Played("c"), "idle|idle loop");
    // Nothing valid to play on: nothing happens; a node of neither kind says so.
    bench->tarObj = {};
    console.Clear();
    bench->PlayAnim_Tar("run");
    EXPECT_TRUE(console.Lines().empty());
    // A node passed as the second argument is used in place of the target, which is unset here.
    // The root has no animator or skeleton, so the message appears.
    bench->PlayAnim_Tar("run", bench->GetRootNode());
    EXPECT_EQ(console.Lines(), std::vector<std::string>{"动画格式错误：既不是Animator又不是Spine"});
}

TEST_F(Bench, LookUpsAnswerNoneForWhatIsMissing) {
    Add("a", Kind::Animator);
    // Looking up by name does not create: the record exists, but its copy has not been made.
    EXPECT_EQ(bench->GetAnimObjByName("prefab_hero_a"), nullptr);
    EXPECT_EQ(bench->GetAnimItem("prefab_hero_zz"), nullptr);
    EXPECT_EQ(bench->GetAnimItem("prefab_hero_a"), bench->objs[0]);
    EXPECT_EQ(PUnitTest_Anim::GetCam(3), nullptr);
    cam2->SetEnabled(false);  // disabled cameras are still found
    EXPECT_EQ(PUnitTest_Anim::GetCam(2), cam2.get());
    // A record without a template is skipped; the rest are copied.
    bench->objs.insert(bench->objs.begin(), std::make_shared<PModule::PUnitTest_AnimItem>());
    bench->objs.push_back(nullptr);
    Node* made = bench->GetOrCreateTarObj("prefab_hero_a");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made, Copy("a"));
    // The grid cell comes from the index in objs, not from the number of copies made. The empty
    // record at index 0 keeps its cell, so "a" at index 1 stands at x = 2.
    EXPECT_EQ(made->GetPosition(), Vector3(2, 0, 0));
    EXPECT_EQ(bench->GetOrCreateTarObj("prefab_hero_a"), made) << "an existing copy is taken";
    EXPECT_EQ(bench->GetOrCreateTarObj("prefab_hero_zz"), nullptr);
    // The root is found again by name once its cache is gone.
    Node* root = bench->GetRootNode();
    bench->rootNode = {};
    EXPECT_EQ(bench->GetRootNode(), root);
}

TEST_F(Bench, HudButtonsAndTheirClicks) {
    Add("a", Kind::Animator);
    Add("b", Kind::World);
    Hud();
    EXPECT_EQ(hud->CreateBtns(std::nullopt), std::nullopt);
    auto made = hud->CreateBtns(std::vector<std::string>{"x", "y", "x"});
    ASSERT_TRUE(made);
    // Three buttons are made, but the map is keyed by label, so "x" has a single entry.
    EXPECT_EQ(made->size(), 2u);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"x", "y", "x"}));
    EXPECT_EQ((*made)["x"].Get(), content->GetChild(0)->GetComponent<engine::Button>().get())
        << "a repeated name keeps the first button";
    // Without "Model" there are no buttons, but "Content" is emptied all the same.
    engine::DestroyImmediate(model.get());
    EXPECT_EQ(hud->CreateBtns(std::vector<std::string>{"x"}), std::nullopt);
    EXPECT_EQ(content->GetChildCount(), 0u);

    // Children go last to first, at once or at the end of the frame.
    std::vector<std::string> order;
    // Writes its node's name to `out` on destruction, which makes the order visible. `out` must be
    // set right after the component is added, and `order` is declared before `parent` so that it
    // outlives the nodes.
    struct Note : engine::Component {
        std::vector<std::string>* out = nullptr;
        void OnDestroy() override { out->push_back(GetNode()->GetName()); }
    };
    auto parent = Node::Create("p");
    for (const char* n : {"1", "2", "3"}) Node::Create(n, parent.get())->AddComponent<Note>()->out = &order;
    PUnitHud::RemoveAllChildren(parent.get());
    // Removal is deferred by default, so the children are still attached until the step below ends
    // the frame.
    EXPECT_EQ(parent->GetChildCount(), 3u);
    w.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(PUnitHud::GetNodeFromChild(nullptr, "x"), nullptr);
}

TEST_F(Bench, AHudMadeOverExistingButtonsPlaysTheirTexts) {
    Add("a", Kind::Animator);
    Add("b", Kind::World);
    bench->RefreshAnimObjs();
    auto canvas = Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    content = Node::Create("Content", canvas.get());
    for (const char* label : {"2", "zz", "1"}) {
        auto b = Node::Create("btn", content.get());
        b->AddComponent<engine::Button>();
        Node::Create("t", b.get())->AddComponent<engine::Text>()->SetText(label);
    }
    // Adding the HUD hooks up the buttons that are already under "Content", which is why they are
    // built before it.
    hud = canvas->AddComponent<PUnitHud>();
    ClickButton("zz");  // not a number: nothing
    EXPECT_EQ(Played("a") + "|" + Played("b"), "|");
    content->GetChild(0)->GetComponentsInSubtree<engine::Text>().front()->SetText("3");
    ClickButton("3");  // the text is read at the click
    // No target is selected, so number 3 plays the third name on both copies.
    EXPECT_EQ(Played("a") + "|" + Played("b"), "attack|attack loop");
}

TEST_F(Bench, KeysRaiseTheirEventsInTableOrder) {
    auto n = Node::Create("keys");
    auto keys = n->AddComponent<PModule::PUnitTest>();
    std::vector<std::string> heard;
    for (const char* k : {"a", "space", "nokey", "a"}) {
        auto item = std::make_shared<PModule::PUnitTestItem>();
        item->keyStr = k;
        item->func = [&heard, k] { heard.push_back(k); };
        keys->keysArr.push_back(item);
    }
    // A null entry at the end checks that the walk over the table copes with it.
    keys->keysArr.push_back(nullptr);
    auto& kb = engine::Keyboard::Current();
    // An unknown key is refused, so the "nokey" entry stays silent below.
    EXPECT_FALSE(kb.Press("nokey"));
    // "space" is pressed before "a", yet "a" is heard first: the table decides the order, and both
    // entries for "a" fire on one press.
    kb.Press("space");
    kb.Press("a");
    w.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "space", "a"}));
    w.Step();
    EXPECT_EQ(heard.size(), 3u) << "a press counts in one frame";
}

}  // namespace
