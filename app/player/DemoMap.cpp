// The demo's map step: a hexagon grid is laid out (tiles and de-duplicated outline), then two map
// block files, packed into a catalog of their own, are parsed on worker threads and reach a Lua
// listener on the bus, which reports each block's id, terrain and record counts.

#include <cstdio>
#include <filesystem>
#include <string>

#include "Demo.h"
#include "core/PSltCtr.h"
#include "engine/assets/AssetPacker.h"
#include "engine/assets/AssetSystem.h"
#include "engine/object/Node.h"
#include "lua/PLuaCtr.h"
#include "scene/map/SlgMapCtr.h"

namespace player::demo {

namespace {

constexpr const char* kScript = R"(
mapLines = {}
local function count(t)
    local n = 0
    for _ in pairs(t) do n = n + 1 end
    return n
end
PSltCtr.Slt("PNotifyCtr"):AddNotify("map_static_data", function(name, id, args)
    local id, block = args[1], args[2]
    local d = block.data
    mapLines[#mapLines + 1] = string.format(
        "block %s: terr %d, grids %d, mats %d, buildings %d, mountains %d, waters %d, texs %d",
        id, block.terr, count(d.grids), count(d.mats), count(d.buildings), count(d.mountains),
        count(d.waters), count(d.texs))
end)
mapLoader = MultithreadingJson()
mapLoader:JsonToMapDataAsync("0_0")
mapLoader:JsonToMapDataAsync("00_1")

function demoMapLines()
    local text = table.concat(mapLines, "\n")
    mapLines = {}
    return text
end
)";

}  // namespace

engine::Routine MapStep(Context& ctx) {
    // The grid: 3 rows of 4 hexagons with corners on the X axis.
    auto gridNode = engine::Node::Create("HexGrid");
    gridNode->SetActive(false);
    auto grid = gridNode->AddComponent<PModule::SlgMapCtr>();
    grid->metricsType = 2;
    grid->mapSize = {3, 4};
    grid->showOutline = true;
    gridNode->SetActive(true);
    ctx.Say("hexagon grid 3 x 4: " + std::to_string(gridNode->GetChildCount()) + " tiles, " +
            std::to_string(grid->OutlinePoints().size() / 2) + " outline segments");
    const engine::Vector3 p = gridNode->GetChild(5)->GetPosition();
    char at[64];
    std::snprintf(at, sizeof at, "cell (1, 1) at (%.2f, %.2f)", p.x, p.z);
    ctx.Say(at);
    engine::DestroyImmediate(gridNode.get());

    // The blocks: packed as the content pipeline would, then loaded as catalog entries.
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string out = ctx.DataDir() + "/map-catalog";
    fs::remove_all(out, ec);
    engine::PackSpec spec;
    std::string error;
    if (!engine::ReadPackSpec(ctx.ContentDir() + "/map-src/pack.json", spec, error) ||
        !engine::Pack(spec, out, error) || !ctx.Engine().Assets().LoadCatalog(out + "/catalog.json", error)) {
        ctx.Fail("cannot pack the map blocks: " + error);
        co_return;
    }
    auto lua = PModule::PSltCtr::Slt<PModule::PLuaCtr>(true);
    std::shared_ptr<PModule::LuaEnv> env = lua ? lua->GetLuaState() : nullptr;
    if (!env && lua && lua->CreateState()) env = lua->GetLuaState();
    if (!env || !env->Run(kScript, "=demo.map", &error)) {
        ctx.Fail("the map script did not load: " + error);
        co_return;
    }
    int blocks = 0;
    for (int frame = 0; frame < 600 && blocks < 2; ++frame) {
        co_await engine::NextFrame{};
        base::Value lines;
        env->CallPath("demoMapLines", {}, &lines);
        std::string text = lines.AsString();
        for (std::size_t at = 0; !text.empty();) {
            const std::size_t end = text.find('\n', at);
            ctx.Say(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
            ++blocks;
            if (end == std::string::npos) break;
            at = end + 1;
        }
    }
    if (blocks < 2) ctx.Fail("the map blocks did not reach the script");
}

}  // namespace player::demo
