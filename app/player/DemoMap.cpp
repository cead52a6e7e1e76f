// The demo's map step: a hexagon grid is laid out (tiles and de-duplicated outline) and drawn from
// above with an outlined mesh and instanced sprites of two textures into a PNG file; then two map
// block files, packed into a catalog of their own, are parsed on worker threads and reach a Lua
// listener on the bus, which reports each block's id, terrain and record counts.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Demo.h"
#include "core/PSltCtr.h"
#include "engine/assets/AssetPacker.h"
#include "engine/assets/AssetSystem.h"
#include "engine/io/FileUtil.h"
#include "engine/object/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"
#include "lua/PLuaCtr.h"
#include "scene/map/InstancedSpriteRenderer.h"
#include "scene/map/OutlineMeshesInLayerFeature.h"
#include "scene/map/OutlineShader.h"
#include "scene/map/SlgMapCtr.h"

namespace player::demo {

namespace {

// The listener is registered before the two loads are requested, so no block can arrive unheard.
// Records are counted with pairs because the length operator is reliable only for unbroken
// sequences. demoMapLines hands over the collected lines and empties the list, so each line is
// reported once however often it is polled.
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

using engine::Vector3;

// Squares of 4 pixels, chosen by the parity of the square's column plus row: pixel (0, 0) gives 0
// and gets b, pixel (4, 0) gives 1 and gets a.
std::shared_ptr<engine::Texture2D> Checker(engine::Rgba8 a, engine::Rgba8 b) {
    auto t = std::make_shared<engine::Texture2D>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) t->SetPixel(x, y, ((x / 4 + y / 4) % 2) ? a : b);
    return t;
}

// The grid seen from above with its outline, a hexagonal mesh outlined by the pipeline's
// feature and four instanced sprites from two textures, drawn into a 320 x 240 target; the
// number of outline pixels of each kind, or -1 when the file cannot be written.
std::pair<int, int> DrawMapPicture(engine::Node& grid, const std::vector<Vector3>& outline,
                                   const std::string& path) {
    using engine::Node;
    std::vector<std::shared_ptr<Node>> made;
    // The bounds start inside out, so the first point replaces both. The outline must have at
    // least one point, or the centre and span below mean nothing.
    Vector3 lo(1e9f, 0, 1e9f), hi(-1e9f, 0, -1e9f);
    for (const Vector3& p : outline) {
        // Outline points are in the grid's local space, while the meshes and the camera are placed
        // in world space.
        const Vector3 w = grid.LocalToWorldMatrix().TransformPoint(p);
        lo = {std::min(lo.x, w.x), 0, std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), 0, std::max(hi.z, w.z)};
    }
    const Vector3 centre = (lo + hi) * 0.5f;
    // The longer side of the grid is the unit for everything placed beside it, so the picture
    // keeps its layout when the grid changes size.
    const float span = std::max(hi.x - lo.x, hi.z - lo.z);

    // The outlined mesh: a hexagon on layer 3 beside the grid, facing up.
    auto mesh = std::make_shared<engine::Mesh>();
    // Vertex 0 is the centre and 1 to 6 are the corners, a sixth of a turn apart (1.0471976 is pi
    // / 3). The remainder closes the fan: for i = 5 the triangle is 0, 6, 1.
    std::vector<Vector3> corners{Vector3::zero};
    std::vector<int> tris;
    for (int i = 0; i < 6; ++i) {
        const float a = 1.0471976f * static_cast<float>(i);
        corners.push_back({span * 0.12f * std::cos(a), 0, span * 0.12f * std::sin(a)});
        tris.insert(tris.end(), {0, 1 + i, 1 + (i + 1) % 6});
    }
    mesh->SetVertices(corners);
    mesh->SetTriangles(tris);
    auto blue = std::make_shared<engine::Material>();
    blue->SetMainColor({0.2f, 0.4f, 1, 1});
    auto outlined = Node::Create("OutlinedMesh");
    // Must match layerToRender below, 1 << 3, or the feature draws no ring round this mesh.
    outlined->SetLayer(3);
    outlined->SetPosition({hi.x + span * 0.25f, 0, centre.z + span * 0.2f});
    outlined->AddComponent<engine::MeshFilter>()->mesh = mesh;
    outlined->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(blue);
    made.push_back(outlined);

    auto asset = std::make_shared<engine::RenderPipelineAsset>();
    auto data = std::make_shared<engine::RendererData>();
    auto feature = std::make_shared<PModule::OutlineMeshesInLayerFeature>();
    feature->settings->outlineMaterial = std::make_shared<engine::Material>(PModule::OutlineShader::kName);
    feature->settings->outlineColor = {1, 0.6f, 0, 1};
    feature->settings->outlinePixelWidth = 4;
    feature->settings->layerToRender = 1 << 3;
    // Called after the settings are filled in and before the feature joins the renderer data.
    feature->Create();
    data->rendererFeatures = {feature};
    asset->m_RendererDataList = {data};
    // The current pipeline is process-wide, so the old one is kept and put back once the picture
    // is drawn.
    const auto previous = engine::RenderPipelineAsset::Current();
    engine::RenderPipelineAsset::SetCurrent(asset);

    // Instanced sprites of two textures below the mesh, lying flat.
    auto quad = std::make_shared<engine::Mesh>();
    quad->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    quad->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    quad->SetTriangles({0, 1, 2, 2, 3, 0});
    auto spriteMat = std::make_shared<engine::Material>(PModule::InstancedSpriteRenderer::kShader);
    const std::shared_ptr<engine::Texture2D> textures[2] = {Checker({255, 255, 255, 255}, {220, 40, 40, 255}),
                                                            Checker({40, 200, 80, 255}, {20, 20, 20, 255})};
    // The sprites stand 0.1 of the span apart and are 0.08 wide, so they do not touch. The width
    // comes from the pixels per unit: with a span of 10 that is 16 / 0.8 = 20, and 16 pixels then
    // cover 0.8 units. The textures alternate, so both appear twice.
    for (int i = 0; i < 4; ++i) {
        auto n = Node::Create("Sprite" + std::to_string(i));
        n->SetPosition({hi.x + span * (0.1f + 0.1f * static_cast<float>(i)), 0, centre.z - span * 0.25f});
        // The quad is built in the XY plane; a quarter turn about X lays it flat like the grid,
        // facing the camera, which has the same rotation.
        n->SetRotation(engine::Quaternion::FromEuler(90, 0, 0));
        n->AddComponent<engine::SpriteRenderer>()->sprite =
            engine::Sprite::Create(textures[i % 2], {0, 0, 16, 16}, {0.5f, 0.5f}, 16 / (span * 0.08f));
        auto inst = n->AddComponent<PModule::InstancedSpriteRenderer>();
        inst->quadMesh = quad;
        inst->mat = spriteMat;
        // Started by hand, after the mesh and material are set, because the picture is drawn
        // within this same call and no engine frame comes in between.
        inst->Start();
        made.push_back(n);
    }

    auto target = std::make_shared<engine::RenderTexture>(320, 240);
    auto camNode = Node::Create("MapCamera");
    // Moved to the right of the grid's centre because the outlined mesh and the sprites stand
    // beyond the grid's right edge.
    camNode->SetPosition({centre.x + span * 0.3f, 50, centre.z});
    camNode->SetRotation(engine::Quaternion::FromEuler(90, 0, 0));
    auto cam = camNode->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = span * 0.6f;
    cam->clearMode = engine::CameraClear::Flat;
    cam->clearColor = {0.05f, 0.05f, 0.1f, 1};
    cam->renderTarget = target;
    made.push_back(camNode);
    // Everything in the scene must be ready by now: the pixels are read straight after this one
    // draw.
    engine::Renderer::Current().DrawFrame();

    int lines = 0, rings = 0;
    for (const engine::Rgba8 c : target->Pixels()) {
        lines += c == engine::Rgba8(255, 255, 255, 255);
        // This is the ring's colour in bytes: 0.6 * 255 = 153. The match is exact, so a pixel
        // blended with its surroundings is not counted.
        rings += c == engine::Rgba8(255, 153, 0, 255);
    }
    engine::Texture2D copy(target->Width(), target->Height());
    copy.MutablePixels() = target->Pixels();
    const auto png = copy.EncodePng();
    const bool saved = !png.empty() &&
                       engine::WriteFileAtomic(path, {reinterpret_cast<const char*>(png.data()), png.size()});
    // The pipeline is restored and the nodes are destroyed whether or not the file was saved, so a
    // failed write leaves no camera or mesh in the scene.
    engine::RenderPipelineAsset::SetCurrent(previous);
    for (auto& n : made) engine::DestroyImmediate(n.get());
    // A saved picture can have counts of zero, so failure needs the negative pair.
    return saved ? std::pair{lines, rings} : std::pair{-1, -1};
}

}  // namespace

engine::Routine MapStep(Context& ctx) {
    // The grid: 3 rows of 4 hexagons with corners on the X axis.
    auto gridNode = engine::Node::Create("HexGrid");
    // Inactive while the fields are set, because the grid lays itself out on activation: its tiles
    // and outline are read right after SetActive(true).
    gridNode->SetActive(false);
    auto grid = gridNode->AddComponent<PModule::SlgMapCtr>();
    grid->metricsType = 2;
    grid->mapSize = {3, 4};
    grid->showOutline = true;
    grid->tileMat = std::make_shared<engine::Material>();
    grid->tileMat->SetMainColor({0.15f, 0.45f, 0.2f, 1});
    grid->outlineMat = std::make_shared<engine::Material>();
    gridNode->SetActive(true);
    ctx.Say("hexagon grid 3 x 4: " + std::to_string(gridNode->GetChildCount()) + " tiles, " +
            std::to_string(grid->OutlinePoints().size() / 2) + " outline segments");
    // Tiles are children in row order with 4 to a row, so cell (1, 1) is child 1 * 4 + 1 = 5.
    const engine::Vector3 p = gridNode->GetChild(5)->GetPosition();
    char at[64];
    std::snprintf(at, sizeof at, "cell (1, 1) at (%.2f, %.2f)", p.x, p.z);
    ctx.Say(at);
    const std::string picture = ctx.DataDir() + "/map.png";
    // The grid has to stay alive until this returns, since its tiles are part of the picture.
    const auto [lines, rings] = DrawMapPicture(*gridNode, grid->OutlinePoints(), picture);
    if (lines < 0) {
        ctx.Fail("cannot write " + picture);
        co_return;
    }
    ctx.Say("drew the grid from above into map.png (320 x 240): " + std::to_string(lines) +
            " outline pixels, " + std::to_string(rings) +
            " pixels of the mesh's ring, sprites from 2 textures in one array");
    engine::DestroyImmediate(gridNode.get());

    // The blocks: packed as the content pipeline would, then loaded as catalog entries.
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string out = ctx.DataDir() + "/map-catalog";
    // Clears the catalog of an earlier run. With the error code passed in, a directory that does
    // not exist yet raises no exception.
    fs::remove_all(out, ec);
    engine::PackSpec spec;
    std::string error;
    // Each step needs the one before it, and the || chain stops at the first failure, so error
    // holds that step's message.
    if (!engine::ReadPackSpec(ctx.ContentDir() + "/map-src/pack.json", spec, error) ||
        !engine::Pack(spec, out, error) || !ctx.Engine().Assets().LoadCatalog(out + "/catalog.json", error)) {
        ctx.Fail("cannot pack the map blocks: " + error);
        co_return;
    }
    auto lua = PModule::PSltCtr::Slt<PModule::PLuaCtr>(true);
    std::shared_ptr<PModule::LuaEnv> env = lua ? lua->GetLuaState() : nullptr;
    if (!env && lua && lua->CreateState()) env = lua->GetLuaState();
    // Run after the catalog is loaded, because the script requests both blocks as soon as it
    // executes.
    if (!env || !env->Run(kScript, "=demo.map", &error)) {
        ctx.Fail("the map script did not load: " + error);
        co_return;
    }
    int blocks = 0;
    // The blocks are parsed on other threads and may arrive in any frame and order, so the script
    // is polled once a frame, for at most 600 frames.
    for (int frame = 0; frame < 600 && blocks < 2; ++frame) {
        co_await engine::NextFrame{};
        base::Value lines;
        env->CallPath("demoMapLines", {}, &lines);
        std::string text = lines.AsString();
        // Both blocks may arrive in one frame as two lines joined by a newline. For "a\nb" the
        // first pass takes "a" and moves to position 2; the second finds no newline, takes the
        // rest and leaves, with two blocks counted. An empty text skips the loop, so a quiet frame
        // counts nothing.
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
