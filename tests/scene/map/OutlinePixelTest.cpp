/*
 * Checks the outline's pixels by running the render feature's command lists on the CPU. Draw()
 * writes the settings, calls Create(), fills a grey camera picture and lets the pipeline asset run
 * its passes into a CpuPasses context. That context keeps the temporary targets and global shader
 * values, and hands them to the outline shader's pass functions. The tests then compare the
 * returned pixels with distances found by brute force.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "scene/SceneTypes.h"
#include "scene/map/OutlineMeshesInLayerFeature.h"
#include "scene/map/OutlineShader.h"
#include "support/World.h"

namespace {

using engine::CommandList;
using engine::RenderTexture;
using engine::Rgba8;
using Op = engine::CommandList::Op;
using PModule::OutlineMeshesInLayerFeature;
using PModule::OutlineShader;

// Carries out the feature's lists on CPU targets with the outline shader's passes. The meshes
// are a pixel test: drawing the layer's renderers marks the pixels it accepts.
class CpuPasses : public engine::PassContext {
public:
    CpuPasses(int w, int h, std::function<bool(int, int)> inside)
        : camera(std::make_shared<RenderTexture>(w, h)), inside_(std::move(inside)) {}

    std::shared_ptr<RenderTexture> camera;

    void Execute(const CommandList& list) override {
        // The base class handles the list first, and the loop then replays it in order. Targets
        // and globals are members, so they carry over from one list to the next.
        engine::PassContext::Execute(list);
        for (const auto& c : list.Commands()) {
            switch (c.op) {
                case Op::GetTemporary:
                    // Targets are keyed by id, so asking again for a live id replaces its texture.
                    // Release removes the entry, which lets Temporaries() reveal a target that was
                    // never given back.
                    temps_[c.a] = std::make_shared<RenderTexture>(c.desc.width, c.desc.height);
                    break;
                case Op::Release:
                    temps_.erase(c.a);
                    break;
                case Op::SetTarget:
                    target_ = c.a;
                    break;
                case Op::Clear:
                    for (auto& p : At(target_)->MutablePixels()) p = Rgba8(c.color);
                    break;
                // The pixel test stands in for the renderers, so the command's layer filter has no
                // influence here. Pixels outside the shape keep what the target held before.
                case Op::DrawRenderers: {
                    RenderTexture* t = At(target_);
                    for (int y = 0; y < t->Height(); ++y)
                        for (int x = 0; x < t->Width(); ++x)
                            if (inside_(x, y)) t->SetPixel(x, y, {255, 255, 255, 255});
                    break;
                }
                case Op::Blit: {
                    // A pass receives just two targets and a material, so the globals gathered so
                    // far are written onto the material before it runs. A global set after the
                    // blit does not affect it.
                    for (const auto& [name, v] : colors_) c.material->SetColor(name, v);
                    for (const auto& [name, v] : vectors_) {
                        // Floats and vectors share one map, so the value is stored both ways; a
                        // float is carried in x.
                        c.material->SetFloat(name, v.x);
                        c.material->SetVector(name, v);
                    }
                    auto pass = OutlineShader::PassOf(c.pass);
                    ASSERT_NE(pass, nullptr) << c.pass;
                    // Both ids must be the camera or a live temporary, because At() returns null
                    // otherwise.
                    pass(*At(c.a), *At(c.b), *c.material);
                    break;
                }
                case Op::SetGlobalColor:
                    colors_[engine::ShaderProperty::NameOf(c.a)] = c.color;
                    break;
                case Op::SetGlobalFloat:
                case Op::SetGlobalVector:
                    vectors_[engine::ShaderProperty::NameOf(c.a)] = c.vector;
                    break;
                default:
                    break;
            }
        }
    }
    std::size_t Temporaries() const { return temps_.size(); }

private:
    RenderTexture* At(int id) {
        if (id == engine::kCameraColor) return camera.get();
        auto it = temps_.find(id);
        return it == temps_.end() ? nullptr : it->second.get();
    }
    std::function<bool(int, int)> inside_;
    std::map<int, std::shared_ptr<RenderTexture>> temps_;
    int target_ = engine::kCameraColor;
    std::map<std::string, engine::Color> colors_;
    std::map<std::string, engine::Vector4> vectors_;
};

// Makes the outline feature part of the current pipeline. No camera node is needed, as Draw()
// calls RunPasses() itself with a hand-filled CameraData.
struct OutlinePixels : ::testing::Test {
    test::World world;
    std::shared_ptr<engine::RenderPipelineAsset> asset = std::make_shared<engine::RenderPipelineAsset>();
    std::shared_ptr<OutlineMeshesInLayerFeature> outline = std::make_shared<OutlineMeshesInLayerFeature>();

    OutlinePixels() {
        PModule::RegisterSceneTypes();
        auto data = std::make_shared<engine::RendererData>();
        data->rendererFeatures = {outline};
        asset->m_RendererDataList = {data};
        engine::RenderPipelineAsset::SetCurrent(asset);
        outline->settings->outlineMaterial = std::make_shared<engine::Material>(OutlineShader::kName);
        outline->settings->outlineColor = {1, 0, 0, 1};
        outline->settings->layerToRender = 1 << 3;
    }

    // The camera's picture (grey) after the outline of `inside` at a width, by one method.
    std::vector<Rgba8> Draw(int w, int h, const std::function<bool(int, int)>& inside, float width,
                            bool separable) {
        outline->settings->outlinePixelWidth = width;
        outline->settings->useSeperableAxisMethod = separable;
        // Create() comes after the settings and before the passes run, so each call draws with its
        // own width and method. A fresh context keeps targets and globals of an earlier call out.
        outline->Create();
        CpuPasses ctx(w, h, inside);
        // Mid grey differs from both the outline colours and a cleared black, so an overwritten
        // pixel is noticed.
        for (auto& p : ctx.camera->MutablePixels()) p = {128, 128, 128, 255};
        engine::CameraData cam;
        cam.width = w;
        cam.height = h;
        asset->RunPasses(ctx, cam);
        // The passes have to release each temporary target they ask for.
        EXPECT_EQ(ctx.Temporaries(), 0u);
        return ctx.camera->Pixels();
    }
};

// The distance from a pixel to the nearest pixel of a shape, by trying them all.
float BruteDistance(int x, int y, int w, int h, const std::function<bool(int, int)>& inside) {
    // Stays infinite if the shape has no pixels, and is 0 for a pixel inside it.
    float best = INFINITY;
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u)
            if (inside(u, v)) best = std::min(best, std::hypot(float(u - x), float(v - y)));
    return best;
}

TEST_F(OutlinePixels, AConvexMeshGetsARingOfTheWidthAndBothMethodsDrawOnePicture) {
    const int w = 48, h = 40;
    // A disc and a slanted convex quadrilateral (half-planes).
    const std::vector<std::function<bool(int, int)>> shapes = {
        [](int x, int y) { return (x - 20) * (x - 20) + (y - 18) * (y - 18) <= 64; },
        [](int x, int y) { return x + y >= 30 && x - y <= 14 && y - x <= 6 && 2 * x + y <= 78; },
    };
    const Rgba8 grey{128, 128, 128, 255}, red{255, 0, 0, 255};
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        // The fractional width checks that the ring does not need a whole number of pixels.
        for (float width : {1.0f, 4.0f, 6.5f}) {
            const auto sep = Draw(w, h, shapes[s], width, true);
            const auto one = Draw(w, h, shapes[s], width, false);
            EXPECT_EQ(sep, one) << "shape " << s << " width " << width;
            int ring = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const Rgba8 p = sep[static_cast<std::size_t>(y) * w + x];
                    const float d = BruteDistance(x, y, w, h, shapes[s]);
                    // For the disc at width 4, whose rightmost pixel is (28, 18), pixel (32, 18)
                    // is at distance 4 and must be red, and (33, 18) at distance 5 must be grey.
                    // Distances between 4 and 5 may be blends and are not checked.
                    if (d == 0 || d >= width + 1) {
                        ASSERT_EQ(p, grey) << "shape " << s << " width " << width << " at " << x << "," << y;
                    } else if (d <= width) {
                        ASSERT_EQ(p, red) << "shape " << s << " width " << width << " at " << x << "," << y;
                        ++ring;
                    }
                }
            // Makes sure the red branch was reached at all.
            EXPECT_GT(ring, 0);
        }
    }
}

TEST_F(OutlinePixels, WidthsOfNothingShowNothingAndHugeWidthsStayBounded) {
    const int w = 24, h = 16;
    auto dot = [](int x, int y) { return x >= 10 && x <= 12 && y >= 6 && y <= 8; };
    const std::vector<Rgba8> untouched(static_cast<std::size_t>(w) * h, Rgba8{128, 128, 128, 255});
    // Comparisons with NaN are false, so it tests that a width which is neither above nor below
    // zero also counts as no outline.
    for (float width : {0.0f, -3.0f, NAN}) {
        EXPECT_EQ(Draw(w, h, dot, width, true), untouched) << width;
        EXPECT_EQ(Draw(w, h, dot, width, false), untouched) << width;
    }
    // Wider than the frame: every pixel outside the dot is outline.
    const auto all = Draw(w, h, dot, 1e9f, false);
    // The shape itself must stay grey even when the width far exceeds the 24 × 16 frame.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(all[static_cast<std::size_t>(y) * w + x],
                      dot(x, y) ? Rgba8(128, 128, 128, 255) : Rgba8(255, 0, 0, 255));
}

TEST_F(OutlinePixels, AHalfPixelWidthDrawsAtHalfStrengthAndTheColourIsGivenInGammaSpace) {
    const int w = 16, h = 16;
    auto dot = [](int x, int y) { return x == 8 && y == 8; };
    outline->settings->outlineColor = {0.5f, 0.25f, 1, 1};
    const auto px = Draw(w, h, dot, 0.5f, true);
    // The neighbour at one pixel: half the colour over grey; the one at two: nothing.
    const Rgba8 n = px[8 * w + 9];
    // The strength at distance 1 is 0.5 + 1 - 1 = 0.5. Red becomes 63.75 + 64 = 127.75, green
    // about 95.9 and blue 191.5. The configured numbers are blended directly with the stored
    // bytes; converting the colour to linear space first would miss these values. The tolerance of
    // 1.5 covers rounding.
    EXPECT_NEAR(n.r, (0.5f * 0.5f + 128 / 255.0f * 0.5f) * 255, 1.5f);
    EXPECT_NEAR(n.g, (0.25f * 0.5f + 128 / 255.0f * 0.5f) * 255, 1.5f);
    EXPECT_NEAR(n.b, (1.0f * 0.5f + 128 / 255.0f * 0.5f) * 255, 1.5f);
    EXPECT_EQ(px[8 * w + 10], Rgba8(128, 128, 128, 255));
}

}  // namespace
