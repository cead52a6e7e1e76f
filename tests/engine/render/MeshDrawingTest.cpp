/*
 * Renders small scenes and reads back single pixels, covering mesh renderers, per-renderer shader
 * values, pipeline passes and immediate lines. A test places squares through the MeshScene
 * fixture, steps the world to draw a frame, and looks at the screen with At. With one pixel a unit
 * and the origin at the screen's centre, world (x, y) lies at pixel (x + 10, y + 10) for a
 * full-screen camera. Shaders, the current pipeline asset and camera hooks are registered through
 * static calls, and the last two are undone at the end of their tests.
 */
#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/render/ImmediateLines.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"
#include "engine/render/Shaders.h"
#include "support/World.h"

namespace {

using engine::Node;
using engine::Rgba8;
using engine::Vector3;

// A 20 × 20 screen and an orthographic camera over it, one pixel a unit, from z = -10.
struct MeshScene : ::testing::Test {
    test::World w;
    std::shared_ptr<engine::Camera> cam;
    // Screen height 20 and a half height of 10 units give the scale of one pixel a unit; changing
    // one without the other shifts the expected pixels.
    MeshScene() {
        w.Engine().Screen().width = 20;
        w.Engine().Screen().height = 20;
        auto n = Node::Create("camera");
        n->SetPosition({0, 0, -10});
        cam = n->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 10;
        cam->clearMode = engine::CameraClear::Flat;
        cam->clearColor = {0, 0, 0, 1};
    }
    engine::Renderer& R() { return w.Engine().Service<engine::Renderer>(); }
    // Rows are stored from the bottom up, and the 20 is the screen width set in the constructor.
    Rgba8 At(int x, int y) { return R().Screen().Pixels()[static_cast<std::size_t>(y * 20 + x)]; }
    // A square of `size` units at (x, y) on a layer, with texture coordinates 0 to 1.
    std::shared_ptr<engine::MeshRenderer> Square(float x, float y, float size, engine::MaterialPtr m,
                                                 int layer = 0) {
        auto mesh = std::make_shared<engine::Mesh>();
        // The vertices start at the node's origin, so (x, y) is the square's bottom left corner,
        // not its centre.
        mesh->SetVertices({{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}});
        mesh->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        mesh->SetTriangles({0, 1, 2, 2, 3, 0});
        auto n = Node::Create("square");
        n->SetPosition({x, y, 0});
        n->SetLayer(layer);
        n->AddComponent<engine::MeshFilter>()->mesh = mesh;
        auto r = n->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(std::move(m));
        return r;
    }
};

engine::MaterialPtr Coloured(engine::Color c, std::string shader = {}) {
    auto m = std::make_shared<engine::Material>(std::move(shader));
    m->SetMainColor(c);
    return m;
}

TEST_F(MeshScene, MeshRenderersDrawTheirTrianglesWhileEnabled) {
    // Covers world -4 to 0, which is pixels 6 to 9 each way, so (10, 10) is the first one outside.
    auto r = Square(-4, -4, 4, Coloured({0, 1, 0, 1}));
    w.Step();
    EXPECT_EQ(At(6, 6), Rgba8(0, 255, 0, 255));
    EXPECT_EQ(At(9, 9), Rgba8(0, 255, 0, 255));
    EXPECT_EQ(At(10, 10), Rgba8(0, 0, 0, 255));
    r->SetEnabled(false);
    w.Step();
    EXPECT_EQ(At(6, 6), Rgba8(0, 0, 0, 255));
    // Hidden from the camera by its layer, or without a mesh.
    r->SetEnabled(true);
    r->GetNode()->SetLayer(4);
    // All layers but 4 stay visible, so the enabled renderer is skipped for its layer alone.
    cam->visibleLayers = ~(1 << 4);
    w.Step();
    EXPECT_EQ(At(6, 6), Rgba8(0, 0, 0, 255));
}

TEST_F(MeshScene, TheRenderersOwnValuesAndTheMeshCoordinatesReachTheShader) {
    // Red from the renderer's "_Level", green from the mesh's u: no texture is involved.
    engine::ShaderLibrary::Register(
        "test/levels", {[](engine::Fragment& f) {
                            // A renderer without a value of its own falls back to 0, which is what
                            // square `a` shows.
                            const float level = f.parameters ? f.parameters->GetFloat("_Level") : 0;
                            f.color = {level, f.uv.x, 0, 1};
                        },
                        {}});
    auto shared = std::make_shared<engine::Material>("test/levels");
    auto a = Square(-10, -10, 10, shared), b = Square(0, 0, 10, shared);
    engine::ParameterBlock block;
    block.SetFloat("_Level", 0.5f);
    // Only `b` gets the block: its red is 0.5 * 255 = 127.5, rounded to 128, while `a` stays at 0
    // with the same material.
    b->SetParameters(block);
    w.Step();
    EXPECT_EQ(At(0, 0).r, 0);
    EXPECT_EQ(At(15, 15).r, 128);
    EXPECT_NEAR(At(10, 12).g, 0.05f * 255, 1);  // the first column's centre: u = 0.05
    // Column 19 is the square's tenth, with its centre at 9.5 / 10 = 0.95.
    EXPECT_NEAR(At(19, 12).g, 0.95f * 255, 1);
    // The block leaves the shared material in place instead of giving `b` a copy.
    EXPECT_EQ(a->GetSharedMaterial(), b->GetSharedMaterial());
}

// A feature with one pass: a temporary target cleared blue, the layer's meshes drawn into it
// with a material, and the result copied onto the camera's picture by a program pass.
class CopyFeature : public engine::RendererFeature {
public:
    engine::MaterialPtr material;
    class Pass : public engine::RenderPass {
    public:
        // Points back to the feature that holds this pass as a member. A copied feature would
        // carry a pass that still points to the first one.
        CopyFeature* owner = nullptr;
        int id = engine::ShaderProperty::ToId("_TestTemp");
        void OnCameraSetup(engine::CommandList& cmd, const engine::CameraData& camera) override {
            engine::RenderTargetDesc d;
            // The copy in "test/copy" pairs pixels by index, so the temporary needs the size of
            // the camera's picture.
            d.width = camera.width;
            d.height = camera.height;
            cmd.GetTemporary(id, d);
            cmd.SetTarget(id);
            cmd.ClearTarget({0, 0, 1, 1});
        }
        void Execute(engine::PassContext& context, const engine::CameraData&) override {
            engine::CommandList cmd;
            // No target is set in this list: the draw goes to the one chosen in OnCameraSetup. The
            // mask admits layer 2, and the given material replaces the square's own green.
            cmd.DrawRenderers(1 << 2, owner->material, 0);
            // Set before the blit, whose program reads it through the material although the
            // material itself never sets it.
            cmd.SetGlobalFloat(engine::ShaderProperty::ToId("_Half"), 0.5f);
            cmd.Blit(id, engine::kCameraColor, owner->material, 0);
            context.Execute(cmd);
        }
        void OnCameraCleanup(engine::CommandList& cmd) override { cmd.ReleaseTemporary(id); }
    } pass;
    CopyFeature() { pass.owner = this; }
    void AddRenderPasses(engine::PassQueue& queue, const engine::CameraData&) override {
        // The queue gets the address of a member, so the feature has to stay alive while its
        // passes run.
        queue.EnqueuePass(&pass);
    }
};

TEST_F(MeshScene, PipelinePassesRunAfterEachCameraInItsRectangle) {
    // Pass 0 copies the source's red and blue, scaled by the global "_Half", leaving green.
    engine::ShaderLibrary::Register(
        "test/copy", {[](engine::Fragment& f) {
                          f.color = {1, 1, 1, 1};
                      },
                      {[](const engine::Texture& src, engine::RenderTexture& dst, const engine::Material& m) {
                          const float k = m.GetFloat("_Half");
                          for (std::size_t i = 0; i < dst.Pixels().size(); ++i) {
                              // The source's green is dropped for a fixed 0.2, or 51, which marks
                              // each pixel that this pass wrote.
                              const engine::Color s(src.Pixels()[i]);
                              dst.MutablePixels()[i] = Rgba8(engine::Color(s.r * k, 0.2f, s.b * k, 1));
                          }
                      }}});
    auto feature = std::make_shared<CopyFeature>();
    feature->material = std::make_shared<engine::Material>("test/copy");
    auto data = std::make_shared<engine::RendererData>();
    data->rendererFeatures = {feature};
    auto asset = std::make_shared<engine::RenderPipelineAsset>();
    asset->m_RendererDataList = {data};
    engine::RenderPipelineAsset::SetCurrent(asset);
    // The view is now 10 pixels wide around x = 15, still one pixel a unit, so the square's world
    // 0 to 3 falls on pixels 15 to 17.
    cam->screenArea = {0.5f, 0, 0.5f, 1};  // the right half of the screen
    Square(0, -2, 3, Coloured({0, 1, 0, 1}), 2);
    w.Step();
    // The square (layer 2, pixels 15 to 17 across) is white in the temporary target, the rest
    // blue; both at half.
    EXPECT_EQ(At(16, 9), Rgba8(128, 51, 128, 255));
    // Blue at half is 127.5, rounded to 128, and red is 0.
    EXPECT_EQ(At(10, 10), Rgba8(0, 51, 128, 255));
    EXPECT_EQ(At(19, 19), Rgba8(0, 51, 128, 255));
    EXPECT_EQ(At(5, 5), Rgba8(0, 0, 0, 255)) << "outside the camera's rectangle";
    EXPECT_EQ(engine::RenderPipelineAsset::Current(), asset);
    // The current asset is static, so without this later tests would render with the pass too.
    engine::RenderPipelineAsset::SetCurrent(nullptr);
}

TEST_F(MeshScene, LinesOfTheCameraHooksAreDrawnOnePixelWide) {
    auto mat = Coloured({1, 1, 0, 1});
    // The hook captures `mat` by reference and runs during Step, so it has to be removed before
    // this function returns.
    const auto hook = engine::ImmediateLines::AddCameraHook([&](engine::Camera&) {
        engine::ImmediateLines::SetPass(mat, 0);
        engine::ImmediateLines::BeginLines();
        // World y = 0.5 is the centre of pixel row 10, so the line cannot fall between two rows.
        engine::ImmediateLines::Vertex({-5, 0.5f, 0});
        engine::ImmediateLines::Vertex({5, 0.5f, 0});
        engine::ImmediateLines::End();
    });
    w.Step();
    int lit = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool on = At(x, y) == Rgba8(255, 255, 0, 255);
            lit += on;
            if (on) {
                EXPECT_EQ(y, 10) << x;
            }
        }
    // From -5 to 5 the line spans 10 pixels, or 11 if both end pixels are lit.
    EXPECT_GE(lit, 10);
    EXPECT_LE(lit, 11);
    engine::ImmediateLines::RemoveCameraHook(hook);
}

}  // namespace
