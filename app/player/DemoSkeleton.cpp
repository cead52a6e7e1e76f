// The demo's skeleton step: a script shows the demo skeleton through PSpineCtr, hears its step
// events and first completion, mixes the walk into a wave, replaces the sword by a badge sprite
// and repacks the skin; the screen is saved as a PNG.

#include <cstdio>
#include <span>
#include <string>

#include "Demo.h"
#include "core/PSltCtr.h"
#include "engine/anim/Skeleton.h"
#include "engine/assets/AssetPacker.h"
#include "engine/assets/AssetSystem.h"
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

constexpr int kWidth = 320, kHeight = 320;

constexpr const char* kScript = R"(
heard = {}
local function hear(text) heard[#heard + 1] = text end

function demoSkeleton(parent)
    local node = PSpineCtr.NewByNode(0, AnimNode{name = "demo_hero", anim = "walk", loop = 1},
        function(entry) hear("first completion: " .. entry.animationName) end, parent)
    PSpineCtr.AddEvent(node, "step", function(entry, ev) hear("step on " .. entry.animationName) end)
    return node
end

function demoWave(node)
    local state = EngineExt.GetCpnt(node, "", "engine.UiSkeleton").animationState
    PSpineCtr.SpineMix(state, "walk", "wave", 0.3)
    PSpineCtr.PlayAnim(node, "", "wave", false, function(entry) hear("wave done") end)
    return PSpineCtr.ChangeSlotRes(node, "", "demo_badge.png", "weapon", "sword", "badge", true, true)
end

function demoHeard()
    local text = table.concat(heard, ", ")
    heard = {}
    return text
end
)";

// The page: a blue torso, a skin-coloured head, a grey sword; and a gold badge.
std::string Page() {
    engine::Texture2D t(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            engine::Rgba8 c{0, 0, 0, 0};
            if (x < 32) c = {50, 90, 200, 255};
            if (x >= 32 && x < 48 && y < 16) c = {240, 200, 160, 255};
            if (x >= 48) c = {180, 180, 190, 255};
            t.SetPixel(x, y, c);
        }
    const auto png = t.EncodePng();
    return {reinterpret_cast<const char*>(png.data()), png.size()};
}

std::string Badge() {
    engine::Texture2D t(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) t.SetPixel(x, y, {250, 200, 40, 255});
    const auto png = t.EncodePng();
    return {reinterpret_cast<const char*>(png.data()), png.size()};
}

bool Catalog(Context& ctx, std::string& error) {
    std::string data, atlas;
    const std::string from = ctx.ContentDir() + "/skeleton/";
    if (!engine::ReadWholeFile(from + "demo_hero_SkeletonData.asset", data) ||
        !engine::ReadWholeFile(from + "demo_hero_Atlas.asset", atlas)) {
        error = "the demo skeleton's files are missing in " + from;
        return false;
    }
    engine::PackSpec spec;
    engine::PackBundle b;
    b.name = "demo_skeleton";
    b.path = "demo_skeleton.bundle";
    auto entry = [](std::string address, std::string type, std::string bytes) {
        engine::PackEntry e;
        e.address = std::move(address);
        e.type = std::move(type);
        e.data = std::move(bytes);
        return e;
    };
    b.entries = {entry("demo_hero_SkeletonData.asset", "engine.SkeletonDataAsset", data),
                 entry("demo_hero_Atlas.asset", "engine.SkeletonAtlas", atlas),
                 entry("demo_hero.png", "engine.Texture2D", Page()),
                 entry("demo_badge.png", "engine.Sprite", Badge()),
                 entry("SkeletonGraphicDefault_Custom.mat", "", R"({"shader": "Standard/UI"})")};
    spec.bundles.push_back(std::move(b));
    const std::string dir = ctx.DataDir() + "/skeleton-catalog";
    if (!engine::Pack(spec, dir, error)) return false;
    ctx.Engine().Assets().AddCatalogFile(dir + "/catalog.json");
    return true;
}

}  // namespace

engine::Routine SkeletonStep(Context& ctx) {
    std::string error;
    if (!Catalog(ctx, error)) {
        ctx.Fail(error);
        co_return;
    }
    auto lua = PModule::PSltCtr::Slt<PModule::PLuaCtr>(true);
    std::shared_ptr<PModule::LuaEnv> env = lua ? lua->GetLuaState() : nullptr;
    if (!env && lua && lua->CreateState()) env = lua->GetLuaState();
    if (!env || !env->Run(kScript, "=demo.skeleton", &error)) {
        ctx.Fail("the skeleton script did not load: " + error);
        co_return;
    }
    auto canvasNode = engine::Node::Create("DemoSkeletonCanvas");
    auto canvas = canvasNode->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 30000;
    canvas->FollowScreen();
    const base::Value arg(std::static_pointer_cast<base::Object>(canvasNode));
    base::Value made;
    if (!env->CallPath("demoSkeleton", std::span<const base::Value>(&arg, 1), &made, &error)) {
        ctx.Fail("showing the skeleton failed: " + error);
        co_return;
    }
    auto node = made.As<engine::Node>();
    auto sg = node ? node->GetComponent<engine::UiSkeleton>() : nullptr;
    if (!sg || !sg->IsValid()) {
        ctx.Fail("no skeleton was shown");
        co_return;
    }
    if (auto rt = node->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, -100});
    for (int i = 0; i < 75; ++i) co_await engine::NextFrame{};
    base::Value heard;
    env->CallPath("demoHeard", {}, &heard, &error);
    ctx.Say("a UI skeleton of " + std::to_string(sg->GetSkeleton()->Bones().size()) + " bones and " +
            std::to_string(sg->GetSkeleton()->Slots().size()) + " slots walks from Lua: " + heard.AsString());

    const base::Value nodeArg(std::static_pointer_cast<base::Object>(node));
    base::Value replaced;
    env->CallPath("demoWave", std::span<const base::Value>(&nodeArg, 1), &replaced, &error);
    for (int i = 0; i < 6; ++i) co_await engine::NextFrame{};
    auto entry = sg->AnimationState()->Current(0);
    char line[200];
    std::snprintf(line, sizeof line, "mixing into the wave: %s replaces %s, %.0f%% through its 0.3 s mix",
                  entry ? entry->AnimationName().c_str() : "nothing",
                  entry && entry->MixingFrom() ? entry->MixingFrom()->AnimationName().c_str() : "nothing",
                  entry ? entry->MixAlpha() * 100 : 0.0f);
    ctx.Say(line);
    base::Value tex;
    auto bdl = node->GetComponent<PModule::PNodeBdl>();
    auto page = bdl && bdl->TryGetCustomData("repackedskin_atlas", tex) ? tex.As<engine::Texture>() : nullptr;
    ctx.Say(std::string("sword replaced by a badge sprite and repacked: ") +
            (replaced.AsBool() ? "yes" : "no") + ", skin \"" + sg->GetSkeleton()->Skin()->Name() + "\"" +
            (page ? ", one page of " + std::to_string(page->Width()) + " x " + std::to_string(page->Height())
                  : ""));
    for (int i = 0; i < 40; ++i) co_await engine::NextFrame{};
    env->CallPath("demoHeard", {}, &heard, &error);
    ctx.Say("then: " + heard.AsString());

    const int sw = ctx.Engine().Screen().width, sh = ctx.Engine().Screen().height;
    engine::Texture2D shot(kWidth, kHeight);
    if (!engine::Renderer::Current().ReadScreenPixels(
            {sw / 2 - kWidth / 2, sh / 2 - kHeight / 2, kWidth, kHeight}, shot.MutablePixels())) {
        ctx.Fail("the screen could not be read");
        co_return;
    }
    const std::string path = ctx.DataDir() + "/skeleton.png";
    const auto png = shot.EncodePng();
    if (png.empty() ||
        !engine::WriteFileAtomic(path, {reinterpret_cast<const char*>(png.data()), png.size()})) {
        ctx.Fail("cannot write " + path);
        co_return;
    }
    ctx.Say("saved the skeleton (" + std::to_string(kWidth) + " x " + std::to_string(kHeight) + ") to " +
            path);
    engine::DestroyImmediate(canvasNode.get());
}

}  // namespace player::demo
