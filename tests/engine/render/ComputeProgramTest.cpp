/*
 * Reads compute programs from JSON, binds textures to a kernel and dispatches it, then compares
 * the output pixel by pixel. A program comes from Gray(), takes its textures through SetTexture
 * and runs in Dispatch, which checks the kernel index and both bindings before it writes. Outputs
 * come from Target(), whose random write flag decides whether the kernel may write to them.
 */
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetKinds.h"
#include "engine/render/ComputeProgram.h"
#include "engine/render/RenderTexture.h"
#include "support/World.h"

namespace {

using engine::ComputeProgram;
using engine::Rgba8;

// A failed read is reported here but does not stop the test, and the caller then gets null.
std::shared_ptr<ComputeProgram> Gray() {
    std::string error;
    auto p = ComputeProgram::Read(R"({"program": "Gray"})", "gray", error);
    EXPECT_TRUE(p) << error;
    return p;
}

std::shared_ptr<engine::RenderTexture> Target(int w, int h, bool randomWrite = true) {
    auto t = std::make_shared<engine::RenderTexture>(w, h, 24);
    t->enableRandomWrite = randomWrite;
    return t;
}

TEST(ComputeProgram, FilesNameABuiltInProgram) {
    struct Case {
        const char* text;
        const char* error;  // empty: read
    } cases[] = {
        {R"({"program": "Gray"})", ""},
        {R"({"program": "Blur"})", "no built-in compute program \"Blur\""},
        {R"({"program": 3})", "\"program\" must name a built-in program"},
        {R"({})", "\"program\" must name a built-in program"},
        {R"([1])", "a compute program is a JSON object"},
        {"not json", "a compute program is a JSON object"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto p = ComputeProgram::Read(c.text, "p", error);
        // An empty expected error means the read must succeed, so the pointer and the message are
        // checked against each other in each case.
        EXPECT_EQ(p != nullptr, *c.error == 0) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // The ".compute" files of the packaged store and of bundles are read the same way.
    engine::RegisterEngineTypes();
    const auto kinds = engine::AssetKinds::ForExtension("compute");
    // The list is indexed below, so a different count has to end the test here.
    ASSERT_EQ(kinds.size(), 1u);
    std::vector<base::ObjectPtr> out;
    std::string error;
    ASSERT_TRUE(kinds[0]->load({"gray", R"({"program": "Gray"})"}, out, error)) << error;
    ASSERT_EQ(out.size(), 1u);
    auto loaded = std::dynamic_pointer_cast<ComputeProgram>(out[0]);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), "gray");
    EXPECT_TRUE(loaded->HasKernel("Gray"));
    EXPECT_FALSE(kinds[0]->load({"bad", R"({"program": "none"})"}, out, error));
}

TEST(ComputeProgram, KernelsAreFoundByNameWithTheirGroupSize) {
    auto p = Gray();
    const int k = p->FindKernel("Gray");
    // Kernels are numbered from 0, and -1 means not found. Names are case-sensitive, as "gray"
    // shows.
    EXPECT_EQ(k, 0);
    EXPECT_TRUE(p->HasKernel("Gray"));
    EXPECT_EQ(p->FindKernel("gray"), -1);
    EXPECT_EQ(p->GetKernelThreadGroupSizes(k), engine::Int3(8, 8, 1));
    // An index out of range answers with zero sizes instead of failing.
    EXPECT_EQ(p->GetKernelThreadGroupSizes(5), engine::Int3(0, 0, 0));
    EXPECT_TRUE(p->SetTexture(k, "inputTexture", Target(1, 1)));
    // Binding reports an unknown texture name or kernel at once.
    EXPECT_FALSE(p->SetTexture(k, "other", Target(1, 1)));
    EXPECT_FALSE(p->SetTexture(-1, "inputTexture", Target(1, 1)));
}

TEST(ComputeProgram, DispatchRefusesWhatAKernelCannotRunWith) {
    test::World w;
    test::ConsoleCapture console;
    auto input = std::make_shared<engine::Texture2D>(8, 8);
    struct Case {
        const char* what;
        int kernel;
        engine::AnyTexturePtr in, out;
        const char* error;
    } cases[] = {
        {"unknown kernel", -1, input, Target(8, 8), "no kernel -1"},
        {"no input", 0, nullptr, Target(8, 8), "kernel Gray has no texture bound to inputTexture"},
        {"no output", 0, input, nullptr, "kernel Gray has no texture bound to outputTexture"},
        {"plain output", 0, input, std::make_shared<engine::Texture2D>(8, 8),
         "kernel Gray writes outputTexture, which must be a render texture with random write on"},
        {"no random write", 0, input, Target(8, 8, false),
         "kernel Gray writes outputTexture, which must be a render texture with random write on"},
    };
    for (const auto& c : cases) {
        // A new program for each case, so no binding carries over from the one before.
        auto p = Gray();
        p->SetTexture(0, "inputTexture", c.in);
        p->SetTexture(0, "outputTexture", c.out);
        // The log is compared as a whole below, so it must hold this case's line alone.
        console.Clear();
        std::string error;
        EXPECT_FALSE(p->Dispatch(c.kernel, 1, 1, 1, &error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(console.Lines(),
                  std::vector<std::string>{std::string("Compute dispatch refused: ") + c.error});
        // The case without an output has no pixels to look at.
        if (c.out) {
            EXPECT_EQ(c.out->GetPixel(0, 0), Rgba8{}) << c.what << ": nothing written";
        }
    }
}

TEST(ComputeProgram, GrayRunsEveryThreadOfTheGroupsAndNoMore) {
    // Neither side is a multiple of the 8 × 8 group, so the last groups reach past the texture.
    // Two groups across cover 16 columns, of which 13 exist.
    auto input = std::make_shared<engine::Texture2D>(13, 10);
    // The factors keep the largest values, 19 * 12 = 228 and 25 * 9 = 225, within a byte. Blue at
    // 90 keeps each gray above zero, so a written pixel differs from an untouched one.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 13; ++x)
            input->SetPixel(
                x, y, Rgba8(static_cast<std::uint8_t>(19 * x), static_cast<std::uint8_t>(25 * y), 90, 77));
    struct Case {
        int gx, gy;
        // Zero groups are a valid dispatch that writes nothing, and groups wholly outside the
        // texture do no harm.
        int coverX, coverY;  // the written corner
    } cases[] = {{0, 0, 0, 0}, {1, 1, 8, 8}, {2, 1, 13, 8}, {2, 2, 13, 10}, {5, 5, 13, 10}};
    for (const auto& c : cases) {
        auto out = Target(13, 10);
        auto p = Gray();
        p->SetTexture(0, "inputTexture", input);
        p->SetTexture(0, "outputTexture", out);
        ASSERT_TRUE(p->Dispatch(0, c.gx, c.gy, 1));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 13; ++x) {
                const Rgba8 want =
                    x < c.coverX && y < c.coverY ? engine::GrayOf(input->GetPixel(x, y)) : Rgba8{};
                ASSERT_EQ(out->GetPixel(x, y), want) << c.gx << "x" << c.gy << " at " << x << "," << y;
            }
    }
    // Luminance with the usual weights, alpha kept.
    struct Pixel {
        // The three grays of the pure colours, 77, 149 and 29, add up to 255, so white stays
        // white. The "grey" shader gives 76 for the same red in RasterizerTest, so the two results
        // are not interchangeable.
        Rgba8 in, out;
    } pixels[] = {{{255, 255, 255, 9}, {255, 255, 255, 9}},
                  {{255, 0, 0, 255}, {77, 77, 77, 255}},
                  {{0, 255, 0, 255}, {149, 149, 149, 255}},
                  {{0, 0, 255, 0}, {29, 29, 29, 0}}};
    for (const auto& px : pixels) EXPECT_EQ(engine::GrayOf(px.in), px.out);
    // A smaller input reads as transparent black beyond its edge.
    auto small = std::make_shared<engine::Texture2D>(4, 4);
    small->SetPixel(3, 3, Rgba8(255, 255, 255, 255));
    auto out = Target(8, 8);
    // Filled beforehand, so that the zeros expected at the end prove that the kernel wrote here
    // rather than skipped the pixel.
    out->SetPixel(6, 6, Rgba8(1, 2, 3, 4));
    auto p = Gray();
    p->SetTexture(0, "inputTexture", small);
    p->SetTexture(0, "outputTexture", out);
    // One group covers the whole 8 × 8 output, four times the area of the input.
    ASSERT_TRUE(p->Dispatch(0, 1, 1, 1));
    EXPECT_EQ(out->GetPixel(3, 3), Rgba8(255, 255, 255, 255));
    EXPECT_EQ(out->GetPixel(6, 6), Rgba8(0, 0, 0, 0));
}

}  // namespace
