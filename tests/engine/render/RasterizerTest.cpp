#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/assets/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Shaders.h"
#include "support/World.h"

namespace {

using engine::RasterState;
using engine::RasterTarget;
using engine::RasterVertex;
using engine::RenderTexture;
using engine::Rgba8;
using engine::StencilOp;

constexpr Rgba8 kBlack{0, 0, 0, 255};

// Corners bottom left, top left, top right, bottom right, as graphics emit them.
std::vector<RasterVertex> Quad(float x0, float y0, float x1, float y1, Rgba8 c = {255, 255, 255, 255}) {
    return {{x0, y0, 1, c, {0, 0}}, {x0, y1, 1, c, {0, 1}}, {x1, y1, 1, c, {1, 1}}, {x1, y0, 1, c, {1, 0}}};
}
const std::vector<int> kQuad = {0, 1, 2, 2, 3, 0};

std::string Covered(const RenderTexture& t) {
    std::string s;
    for (int y = t.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < t.Width(); ++x)
            s += t.Pixels()[static_cast<std::size_t>(y * t.Width() + x)] == kBlack ? '.' : '#';
        s += '\n';
    }
    return s;
}

TEST(RasterizerTest, PixelsWhoseCentresLieInsideAreCoveredOnce) {
    RenderTexture t(6, 4);
    RasterTarget r(t);
    r.Clear(kBlack, {0, 0, 6, 4});
    // Edges through pixel centres: the left and bottom ones own them, the right and top do not;
    // the shared diagonal belongs to one triangle only, so half-transparent white adds up once.
    RasterState st;
    r.DrawTriangles(st, Quad(0.5f, 0.5f, 4.5f, 2.5f, {255, 255, 255, 128}), kQuad);
    EXPECT_EQ(Covered(t), "......\n......\n####..\n####..\n");
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(t.GetPixel(x, y), Rgba8(128, 128, 128, 255)) << x << "," << y;

    // A clip keeps its rectangle; a triangle of no area, corners that are not numbers, indices
    // out of range and triangles far out draw nothing.
    r.Clear(kBlack, {0, 0, 6, 4});
    st.clip = {1, 0, 2, 4};
    r.DrawTriangles(st, Quad(0, 0, 6, 4), kQuad);
    EXPECT_EQ(Covered(t), ".##...\n.##...\n.##...\n.##...\n");
    r.Clear(kBlack, {0, 0, 6, 4});
    st.clip = {0, 0, 6, 4};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto bad = Quad(0, 0, 6, 4);
    bad[1].x = nan;
    r.DrawTriangles(st, bad, std::vector<int>{0, 1, 2, 0, 2, 7, -1, 0, 2, 0, 0, 0});
    r.DrawTriangles(st, Quad(0, 0, 6, 0), kQuad);
    r.DrawTriangles(st, Quad(-1e7f, -1e7f, 1e7f, 1e7f), kQuad);
    engine::Texture2D gone(2, 2);
    gone.MutablePixels().clear();  // as a destroyed texture's
    st.texture = &gone;
    r.DrawTriangles(st, Quad(0, 0, 6, 4), kQuad);
    EXPECT_EQ(Covered(t), "......\n......\n......\n......\n");
}

TEST(RasterizerTest, TexturesAreSampledBilinearlyAndBlendedOver) {
    engine::Texture2D tex(2, 1);
    tex.SetPixel(0, 0, {0, 0, 0, 255});
    tex.SetPixel(1, 0, {255, 255, 255, 255});
    RenderTexture t(8, 1);
    RasterTarget r(t);
    r.Clear({0, 0, 255, 255}, {0, 0, 8, 1});
    RasterState st;
    st.texture = &tex;
    r.DrawTriangles(st, Quad(0, 0, 8, 1), kQuad);
    // Texel centres at pixels 2 and 6; edges clamp.
    std::vector<int> got;
    for (int x = 0; x < 8; ++x) got.push_back(t.GetPixel(x, 0).r);
    EXPECT_EQ(got, (std::vector<int>{0, 0, 32, 96, 159, 223, 255, 255}));

    // Source over: a vertex colour multiplies the texel; the result blends by its alpha.
    r.Clear({0, 0, 255, 255}, {0, 0, 8, 1});
    r.DrawTriangles(st, Quad(0, 0, 8, 1, {255, 0, 0, 64}), kQuad);
    EXPECT_EQ(t.GetPixel(7, 0), Rgba8(64, 0, 191, 255));
    // Over a transparent target the alpha adds up: a = sa + da (1 - sa).
    r.Clear({0, 0, 0, 0}, {0, 0, 8, 1});
    st.tint = {1, 1, 1, 0.5f};
    r.DrawTriangles(st, Quad(0, 0, 8, 1, {255, 255, 255, 128}), kQuad);
    EXPECT_EQ(t.GetPixel(7, 0), Rgba8(64, 64, 64, 64));
}

TEST(RasterizerTest, StencilWritesTestsAndErases) {
    RenderTexture t(4, 1);
    RasterTarget r(t);
    r.Clear(kBlack, {0, 0, 4, 1});
    RasterState mask;
    mask.stencil = StencilOp::Write;
    mask.stencilRef = 1;
    mask.writeColor = false;
    r.DrawTriangles(mask, Quad(1, 0, 3, 1), kQuad);
    EXPECT_EQ(r.StencilAt(0, 0), 0);
    EXPECT_EQ(r.StencilAt(1, 0), 1);
    EXPECT_EQ(t.GetPixel(1, 0), kBlack) << "no colour from a hidden mask";
    RasterState inside;
    inside.stencil = StencilOp::Test;
    inside.stencilRef = 1;
    r.DrawTriangles(inside, Quad(0, 0, 4, 1, {255, 0, 0, 255}), kQuad);
    EXPECT_EQ(Covered(t), ".##.\n");
    mask.stencil = StencilOp::Erase;
    r.DrawTriangles(mask, Quad(0, 0, 4, 1), kQuad);
    EXPECT_EQ(r.StencilAt(1, 0), 0);
}

TEST(ShaderTest, BlurPassesSpreadAPixelByTheBinomialKernel) {
    test::World w;
    RenderTexture src(9, 9), a(9, 9), b(9, 9);
    src.SetPixel(4, 4, {255, 255, 255, 255});
    engine::Material m(engine::ShaderLibrary::kBlur);
    ASSERT_TRUE(engine::Blit(&src, &a, m, 0));
    std::vector<int> row;
    for (int x = 0; x < 9; ++x) row.push_back(a.GetPixel(x, 4).r);
    EXPECT_EQ(row, (std::vector<int>{0, 4, 24, 60, 80, 60, 24, 4, 0})) << "255 * (1 6 15 20 15 6 1) / 64";
    ASSERT_TRUE(engine::Blit(&a, &b, m, 1));
    EXPECT_EQ(b.GetPixel(4, 4).r, 25) << "80 * 20 / 64";
    EXPECT_EQ(b.GetPixel(4, 1).r, 1) << "three rows away: 80 * 1 / 64";
    EXPECT_EQ(b.GetPixel(4, 0).r, 0);

    // Taps two texels apart; a pass the program lacks copies like a plain blit.
    m.SetFloat(engine::ShaderLibrary::kBlurSize, 2);
    ASSERT_TRUE(engine::Blit(&src, &a, m, 0));
    EXPECT_EQ(a.GetPixel(6, 4).r, 60);
    EXPECT_EQ(a.GetPixel(5, 4).r, 0);
    ASSERT_TRUE(engine::Blit(&src, &a, m, 7));
    EXPECT_EQ(a.GetPixel(4, 4).r, 255);
    EXPECT_FALSE(engine::Blit(nullptr, &a, m, 0));
}

TEST(ShaderTest, GreyAndUnknownProgramsAndTheirBlits) {
    test::World w;
    RenderTexture src(1, 1), dst(1, 1);
    src.SetPixel(0, 0, {255, 0, 0, 200});
    engine::Material grey(engine::ShaderLibrary::kGrey);
    ASSERT_TRUE(engine::Blit(&src, &dst, grey));
    EXPECT_EQ(dst.GetPixel(0, 0), Rgba8(76, 76, 76, 200)) << "the luminance of red, alpha kept";
    // A shader file names its program by its first word; other files keep their own name.
    engine::Shader file("  grey\n// greyed images");
    EXPECT_EQ(file.ProgramName(), "grey");
    engine::Shader other("Pass { }");
    other.SetName("shader_x");
    EXPECT_EQ(other.ProgramName(), "shader_x");
    engine::Material unknown("Some/Shader");
    ASSERT_TRUE(engine::Blit(&src, &dst, unknown));
    EXPECT_EQ(dst.GetPixel(0, 0), Rgba8(255, 0, 0, 200));
    // A registered program reaches meshes through its fragment function.
    engine::ShaderLibrary::Register("test/invert",
                                    {[](engine::Fragment& f) {
                                         f.color = {1 - f.color.r, 1 - f.color.g, 1 - f.color.b, 1};
                                     },
                                     {}});
    RasterState st;
    st.fragment = engine::ShaderLibrary::Find("test/invert")->fragment;
    RasterTarget r(dst);
    r.DrawTriangles(st, Quad(0, 0, 1, 1, {255, 0, 0, 255}), kQuad);
    EXPECT_EQ(dst.GetPixel(0, 0), Rgba8(0, 255, 255, 255));
}

}  // namespace
