// The demo's skeleton step: a script shows the demo hero through PSpineCtr, hears its footsteps
// and first completion, mixes the walk into a wave, puts the cap picture on the hat slot and
// repacks the skin; the screen is saved as a PNG.

#include <cstdio>
#include <span>
#include <string>

#include "Demo.h"
#include "core/PSltCtr.h"
#include "engine/anim/Skeleton.h"
#include "engine/io/FileUtil.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSkeleton.h"
#include "lua/PLuaCtr.h"
#include "scene/node/PNodeBdl.h"

namespace player::demo {

namespace {

// Size in pixels of the picture cut from the middle of the screen.
constexpr int kWidth = 320, kHeight = 320;

// The functions are globals so that CallPath can find them by name. `heard` gathers lines from the
// callbacks, and demoHeard empties it, so each call returns only what came since the last one.
// demoWave sets the 0.3 s mix before it plays the wave, since the mix has to be known when the
// animation changes.
constexpr const char* kScript = R"(
heard = {}
local function hear(text) heard[#heard + 1] = text end

function demoSkeleton(parent)
    local node = PSpineCtr.NewByNode(0, AnimNode{name = "hero", mat = "hero_Material.mat", anim = "walk", loop = 1},
        function(entry) hear("first completion: " .. entry.animationName) end, parent)
    PSpineCtr.AddEvent(node, "footstep", function(entry, ev) hear("footstep on " .. entry.animationName) end)
    return node
end

function demoWave(node)
    local state = EngineExt.GetCpnt(node, "", "engine.UiSkeleton").animationState
    PSpineCtr.SpineMix(state, "walk", "wave", 0.3)
    PSpineCtr.PlayAnim(node, "", "wave", false, function(entry) hear("wave done") end)
    -- The cap picture in a new skin, repacked with the rest into one page; the hat slot is empty
    -- in the setup pose, so it is shown by name.
    local ok = PSpineCtr.ChangeSlotRes(node, "", "hero_cap.png", "hat", "hat", "capped", true, true)
    EngineExt.GetCpnt(node, "", "engine.UiSkeleton").skeleton:SetAttachment("hat", "hat")
    return ok
end

function demoHeard()
    local text = table.concat(heard, ", ")
    heard = {}
    return text
end
)";

}  // namespace

engine::Routine SkeletonStep(Context& ctx) {
    std::string error;
    auto lua = PModule::PSltCtr::Slt<PModule::PLuaCtr>(true);
    std::shared_ptr<PModule::LuaEnv> env = lua ? lua->GetLuaState() : nullptr;
    // A Lua state that already exists is reused; one is created only when there is none.
    if (!env && lua && lua->CreateState()) env = lua->GetLuaState();
    if (!env || !env->Run(kScript, "=demo.skeleton", &error)) {
        ctx.Fail("the skeleton script did not load: " + error);
        co_return;
    }
    // The canvas is a root node of its own, and the hero is created under it, so destroying this
    // one node at the end removes both.
    auto canvasNode = engine::Node::Create("DemoSkeletonCanvas");
    auto canvas = canvasNode->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 30000;
    canvas->FollowScreen();
    // CallPath takes its arguments as a span of values. This one-element span points at `arg`,
    // which therefore has to outlive the call.
    const base::Value arg(std::static_pointer_cast<base::Object>(canvasNode));
    base::Value made;
    if (!env->CallPath("demoSkeleton", std::span<const base::Value>(&arg, 1), &made, &error)) {
        ctx.Fail("showing the skeleton failed: " + error);
        co_return;
    }
    auto node = made.As<engine::Node>();
    auto sg = node ? node->GetComponent<engine::UiSkeleton>() : nullptr;
    // One test covers three cases: the script returned no node, the node has no UI skeleton, or
    // the skeleton is not valid.
    if (!sg || !sg->IsValid()) {
        ctx.Fail("no skeleton was shown");
        co_return;
    }
    if (auto rt = node->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, -100});
    // Time for the walk to take steps and finish a first loop. The wait is in frames, so how far
    // the animation gets depends on the frame rate.
    for (int i = 0; i < 75; ++i) co_await engine::NextFrame{};
    base::Value heard;
    env->CallPath("demoHeard", {}, &heard, &error);
    ctx.Say("a UI skeleton of " + std::to_string(sg->GetSkeleton()->Bones().size()) + " bones and " +
            std::to_string(sg->GetSkeleton()->Slots().size()) + " slots walks from Lua: " + heard.AsString());

    const base::Value nodeArg(std::static_pointer_cast<base::Object>(node));
    base::Value replaced;
    env->CallPath("demoWave", std::span<const base::Value>(&nodeArg, 1), &replaced, &error);
    // Short on purpose, to look while the mix is still running: at 60 frames a second six frames
    // are 0.1 s, about 33% of the 0.3 s mix.
    for (int i = 0; i < 6; ++i) co_await engine::NextFrame{};
    auto entry = sg->AnimationState()->Current(0);
    char line[200];
    // Track 0 may have no entry, and an entry has nothing to mix from when no mix is running. Both
    // cases print "nothing" instead of following a null pointer.
    std::snprintf(line, sizeof line, "mixing into the wave: %s replaces %s, %.0f%% through its 0.3 s mix",
                  entry ? entry->AnimationName().c_str() : "nothing",
                  entry && entry->MixingFrom() ? entry->MixingFrom()->AnimationName().c_str() : "nothing",
                  entry ? entry->MixAlpha() * 100 : 0.0f);
    ctx.Say(line);
    base::Value tex;
    auto bdl = node->GetComponent<PModule::PNodeBdl>();
    // The page is looked up in the custom data kept on the node's PNodeBdl. If the component, the
    // key or a texture is missing, `page` is null and the line below leaves out the size.
    auto page = bdl && bdl->TryGetCustomData("repackedskin_atlas", tex) ? tex.As<engine::Texture>() : nullptr;
    ctx.Say(std::string("cap picture on the hat slot, repacked: ") + (replaced.AsBool() ? "yes" : "no") +
            ", skin \"" + sg->GetSkeleton()->Skin()->Name() + "\"" +
            (page ? ", one page of " + std::to_string(page->Width()) + " x " + std::to_string(page->Height())
                  : ""));
    // Long enough for the wave, which does not loop, to reach its end and report "wave done"
    // before the list is read again.
    for (int i = 0; i < 80; ++i) co_await engine::NextFrame{};
    env->CallPath("demoHeard", {}, &heard, &error);
    ctx.Say("then: " + heard.AsString());

    const int sw = ctx.Engine().Screen().width, sh = ctx.Engine().Screen().height;
    engine::Texture2D shot(kWidth, kHeight);
    // Reads a centred square straight into the texture's pixels: on a 1080 x 1920 screen its
    // corner is (540 - 160, 960 - 160) = (380, 800). The screen has to be at least 320 each way
    // for the square to fit.
    if (!engine::Renderer::Current().ReadScreenPixels(
            {sw / 2 - kWidth / 2, sh / 2 - kHeight / 2, kWidth, kHeight}, shot.MutablePixels())) {
        ctx.Fail("the screen could not be read");
        co_return;
    }
    const std::string path = ctx.DataDir() + "/skeleton.png";
    const auto png = shot.EncodePng();
    // An empty encoding counts as a failure and is tested first, so it never replaces a picture
    // saved earlier. The bytes are passed as a view into `png`, which has to stay alive during the
    // write.
    if (png.empty() ||
        !engine::WriteFileAtomic(path, {reinterpret_cast<const char*>(png.data()), png.size()})) {
        ctx.Fail("cannot write " + path);
        co_return;
    }
    ctx.Say("saved the skeleton (" + std::to_string(kWidth) + " x " + std::to_string(kHeight) + ") to " +
            path);
    // Comes last because the picture is read from the screen while the hero is still on it.
    engine::DestroyImmediate(canvasNode.get());
}

}  // namespace player::demo
