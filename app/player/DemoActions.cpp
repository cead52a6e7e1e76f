// The demo's action step: a script runs a sequence (an eased move, a call, then a fade and a
// scale side by side) and a count through PActionCtr; each frame shows the node and what the
// script's callbacks heard.

#include <cmath>
#include <cstdio>
#include <string>

#include "Demo.h"
#include "core/PSltCtr.h"
#include "engine/ui/Graphic.h"
#include "lua/PLuaCtr.h"

namespace player::demo {

namespace {

// The callbacks append to the global list heard, and demoHeard returns the list joined by commas
// and empties it, so each report is seen once. The sequence takes 0.1 s for the move and 0.1 s for
// the fade and scale together, 0.2 s in all, the same as the count.
constexpr const char* kScript = R"(
heard = {}
local function hear(text) heard[#heard + 1] = text end

function demoActions(node)
    local seq = PSequence.Create({
        PMoveTo.Create(0.1, {x = 3, y = 0, z = 0}, PEaseType.QuadEaseOut),
        PFunc.Create(function() hear("call") end),
        PSpawn.Create({PFadeTo.Create(0.1, 0.2), PScaleTo.Create(0.1, 2)}),
    })
    PActionCtr.RunPAction(node, seq, function(flag) hear("sequence end " .. flag) end)
    local count = PCountTo.Create(0.2, 0, 100, 0.05, function(v) hear(string.format("count %.0f", v)) end)
    PActionCtr.RunPAction(node, count, function(flag) hear("count end " .. flag) end)
end

function demoHeard()
    local text = table.concat(heard, ", ")
    heard = {}
    return text
end
)";

std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

}  // namespace

engine::Routine ActionStep(Context& ctx) {
    auto lua = PModule::PSltCtr::Slt<PModule::PLuaCtr>(true);
    std::shared_ptr<PModule::LuaEnv> env = lua ? lua->GetLuaState() : nullptr;
    // Uses the Lua state that is already there and creates one only if there is none.
    if (!env && lua && lua->CreateState()) env = lua->GetLuaState();
    std::string error;
    if (!env || !env->Run(kScript, "=demo.actions", &error)) {
        ctx.Fail("the action script did not load: " + error);
        co_return;
    }
    auto node = engine::Node::Create("Mover");
    auto image = node->AddComponent<engine::Image>();
    const base::Value arg(std::static_pointer_cast<base::Object>(node));
    if (!env->CallPath("demoActions", std::span<const base::Value>(&arg, 1), nullptr, &error)) {
        ctx.Fail("the action script failed: " + error);
        co_return;
    }
    int ends = 0;
    for (int frame = 1; frame <= 120 && ends < 2; ++frame) {
        // The first pass does not wait, so it shows the node as it is right after the actions were
        // started.
        if (frame > 1) co_await engine::NextFrame{};
        base::Value heard;
        env->CallPath("demoHeard", {}, &heard);
        std::string line = "frame " + std::to_string(frame) + ": x " + Num(node->GetLocalPosition().x) +
                           ", alpha " + Num(image->GetColor().a) + ", scale " + Num(node->GetLocalScale().x);
        if (!heard.AsString().empty()) line += " | " + heard.AsString();
        // Counts the end reports that carry flag 1; 5 is the length of "end 1". Both actions may
        // end in one frame, and "sequence end 1, count end 1" then adds 2. Any other flag is not
        // counted, so the loop runs to its limit of 120 frames and the step fails.
        for (std::size_t at = 0; (at = heard.AsString().find("end 1", at)) != std::string::npos; at += 5)
            ++ends;
        ctx.Say(line);
    }
    // The eased values are floats, so they are compared within a small tolerance, and before the
    // node is destroyed below.
    const bool landed = std::abs(node->GetLocalPosition().x - 3) < 1e-4f &&
                        std::abs(image->GetColor().a - 0.2f) < 1e-4f &&
                        std::abs(node->GetLocalScale().x - 2) < 1e-4f;
    if (ends < 2 || !landed) ctx.Fail("the actions did not end where they should");
    engine::Engine::Current().DestroyImmediate(node.get());
}

}  // namespace player::demo
