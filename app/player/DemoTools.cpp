// The demo's tools step: the animation bench with three characters (an animator, a world
// skeleton and a UI skeleton), one selected, "2$run" played by file id, a HUD button clicked,
// and what each character was asked to play and the camera priorities printed.

#include <string>
#include <vector>

#include "Demo.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/physics/Physics.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSkeleton.h"
#include "tools/PUnitHud.h"
#include "tools/PUnitTest_Anim.h"

namespace player::demo {

namespace {

using engine::Node;

// One list serves as trigger names, rig animations and the names given to each bench item. The
// order matters: button "3" stands for the third name, "attack".
const char* const kAnims[] = {"idle", "run", "attack"};
constexpr int kWaterLayer = 4;

// Builds a new rig at each call, so the world skeleton and the UI skeleton do not share one.
std::shared_ptr<engine::SkeletonRig> Rig() {
    auto rig = std::make_shared<engine::SkeletonRig>();
    for (const char* a : kAnims) rig->DefineAnimation(a, 1);
    return rig;
}

// What a copy was asked to play: its raised triggers, or its track 0.
std::string Played(Node* n) {
    if (!n) return "(no copy)";
    // The animator is looked for first, so a node that has one is described by its triggers and
    // its other components are not searched.
    if (auto a = n->GetComponent<engine::Animator>()) {
        // Reads the triggers as plain flags. The controllers built below are given parameters but
        // no transitions, so none of their own transitions uses a trigger up before it is read
        // here, and several may be listed together.
        std::string s = "triggers:";
        for (const char* t : kAnims)
            if (a->BoolValue(t)) s += std::string(" ") + t;
        return s;
    }
    // The cast to the shared base class finds world and UI skeletons alike. One without an
    // animation state is passed over, and the search goes on.
    for (const auto& c : n->Components())
        if (auto* sk = dynamic_cast<engine::AnimatedSkeleton*>(c.get()))
            if (sk->AnimationState()) {
                auto e = sk->AnimationState()->Current(0);
                return "track 0: " +
                       (e ? e->AnimationName() + (e->loop ? " (loop)" : "") : std::string("empty"));
            }
    return "nothing";
}

}  // namespace

engine::Routine ToolsStep(Context& ctx) {
    // Layer names are global to the engine, so the old name is kept here and put back as the last
    // act of the step.
    const std::string previousLayer = engine::LayerNames::NameOf(kWaterLayer);
    engine::LayerNames::SetName(kWaterLayer, "Water");
    auto scene = Node::Create("ToolsBench");
    auto templates = Node::Create("Templates", scene.get());
    // Everything under this node is inactive with it, so the template characters stay asleep.
    templates->SetActive(false);
    auto bench = Node::Create("Bench", scene.get())->AddComponent<PModule::PUnitTest_Anim>();
    bench->m_Padding = {2, 3};
    bench->maxAnimNum = 3;
    std::vector<std::shared_ptr<engine::VirtualCamera>> cams;
    // The cameras are not handed to the bench here; the list lets `report` read their priority and
    // follow target after each action.
    for (const char* name : {"CMVCam_1", "CMVCam_2"})
        cams.push_back(Node::Create(name, scene.get())->AddComponent<engine::VirtualCamera>());

    // Builds one template and its bench item; `kind` 0 gives an animator, 1 a world skeleton,
    // anything else a UI skeleton. Items are appended in call order, so the archer is second in
    // `objs`.
    auto character = [&](const std::string& name, int kind) {
        auto t = Node::Create("prefab_hero_" + name, templates.get());
        if (kind == 0) {
            auto controller = std::make_shared<engine::AnimatorController>();
            for (const char* a : kAnims) {
                engine::ControllerParameter p;
                // The triggers carry the animation names, which is what Played asks for.
                p.name = a;
                p.type = engine::ParameterKind::Trigger;
                controller->parameters.push_back(p);
            }
            t->AddComponent<engine::Animator>()->SetController(controller);
        } else if (kind == 1) {
            t->AddComponent<engine::WorldSkeleton>()->SetRig(Rig());
        } else {
            t->AddComponent<engine::UiSkeleton>()->SetRig(Rig());
        }
        auto item = std::make_shared<PModule::PUnitTest_AnimItem>();
        item->anim = {kAnims[0], kAnims[1], kAnims[2]};
        item->animObj = engine::Ref<Node>(t);
        bench->objs.push_back(item);
    };
    character("knight", 0);
    character("archer", 1);
    character("mage", 2);

    // The HUD is told its canvas, as a scene would set it: the game's own canvas comes first.
    auto canvas = Node::Create("HudCanvas", scene.get());
    // The canvas sleeps until the HUD has its content, its model and its canvas reference, so all
    // of them are in place when it wakes.
    canvas->SetActive(false);
    auto hudCanvas = canvas->AddComponent<engine::Canvas>();
    auto content = Node::Create("Content", canvas.get());
    auto model = Node::Create("Model", canvas.get());
    // The model is kept inactive so that it does not show as a button itself. It needs a Text
    // below it, because the loops further down read a button's caption from the first Text in its
    // subtree.
    model->SetActive(false);
    model->AddComponent<engine::Button>();
    Node::Create("Label", model.get())->AddComponent<engine::Text>();
    canvas->AddComponent<PModule::PUnitHud>()->canvasCache = engine::Ref<engine::Canvas>(hudCanvas);
    canvas->SetActive(true);

    auto report = [&](const std::string& when) {
        ctx.Say(when + ":");
        // The list is fetched again for each report, so it shows the objects the bench holds at
        // that moment.
        for (Node* n : bench->GetAnimObjs())
            ctx.Say("  " + n->GetName() + " layer " + std::to_string(n->GetLayer()) + ", " + Played(n));
        std::string priorities = "  cameras:";
        for (const auto& c : cams)
            priorities += " " + c->GetNode()->GetName() + " priority " + std::to_string(c->priority) +
                          (c->follow ? " following " + c->follow->GetName() : "");
        ctx.Say(priorities);
    };

    // Refreshed before a character is selected, so the bench has its objects when SetTarget looks
    // for one. The target is the full template name, "prefab_hero_" plus "archer".
    bench->RefreshAnimObjs();
    bench->SetTarget("prefab_hero_archer");
    std::string labels;
    // Children that are no longer live can still be in the list; without this test an old button
    // would be printed or pressed.
    for (const auto& b : content->Children())
        if (b->IsLive()) labels += " " + b->GetComponentsInSubtree<engine::Text>().front()->GetText();
    ctx.Say("selected prefab_hero_archer; HUD buttons:" + labels);
    co_await engine::NextFrame{};
    // Buttons are found by caption, as a player would find them. With one character selected the
    // captions are animation names, so "attack" is the one to press.
    for (const auto& b : content->Children())
        if (b->IsLive() && b->GetComponentsInSubtree<engine::Text>().front()->GetText() == "attack")
            b->GetComponent<engine::Button>()->Press();
    report("after clicking HUD button \"attack\"");

    // The first call names an id within the three characters, the second one beyond them. Whatever
    // the two calls log is caught and printed, and the report then shows which characters changed.
    const auto logged = LinesDuring([&] {
        bench->PlayAnim("2$run");
        bench->PlayAnim("9$run");
    });
    for (const auto& line : logged) ctx.Say("log: " + Plain(line));
    report("after PlayAnim(\"2$run\") and PlayAnim(\"9$run\")");

    // Back to all characters: numbered buttons, and a click on "3" plays each one's third name.
    bench->SetTarget("");
    // No frame passes between the change of target and this click, so buttons of the earlier
    // selection may still be listed, and the live test matters most here.
    for (const auto& b : content->Children())
        if (b->IsLive() && b->GetComponentsInSubtree<engine::Text>().front()->GetText() == "3")
            b->GetComponent<engine::Button>()->Press();
    report("after selecting none and clicking HUD button \"3\"");
    co_await engine::NextFrame{};

    // Every node of the step was created under this one, so a single call removes the bench,
    // templates, cameras and HUD. The pointers in `cams` must not be used after it.
    engine::DestroyImmediate(scene.get());
    engine::LayerNames::SetName(kWaterLayer, previousLayer);
}

}  // namespace player::demo
