/*
 * Runs the small demo components in a test world and checks what they log, draw, show or move.
 * Tests add a component to a node, advance frames with w.Step() and then read the captured
 * console, a gizmo recorder, a texture or a position. Static helpers for colour and arc geometry
 * are also checked directly against worked values. Logger level, debug line sink and Lua sources
 * are shared beyond a single test, so they are put back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GizmoRecorder.h"
#include "boot/Boot.h"
#include "core/PDebug.h"
#include "engine/render/ComputeProgram.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "lua/LuaEnv.h"
#include "lua/LuaSource.h"
#include "support/World.h"
#include "tools/CheckPrefabRes.h"
#include "tools/ComputeShaderTest.h"
#include "tools/Cube.h"
#include "tools/TestScripts.h"
#include "tools/Test_LuaCSLink.h"

namespace {

using engine::Node;
using engine::Vector3;

struct Scenes : ::testing::Test {
    test::World w;
    test::ConsoleCapture console;
    // One test changes the logger's level; resetting here keeps that from leaking into the next
    // test, even when an assertion ends the body early.
    ~Scenes() override { PModule::PDebug::Reset(); }
};

TEST_F(Scenes, CubeTypesItsSentenceAFrameACharacterAndRestartsOnANewColour) {
    auto n = Node::Create("cube");
    auto material = std::make_shared<engine::Material>();
    n->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    auto cube = n->AddComponent<PModule::Cube>();
    w.Step();
    EXPECT_TRUE(console.Lines().empty()) << "nothing before it is asked";

    (void)cube->StartRoutine(cube->TypeText("xé!"));
    // The first character appears as soon as the routine starts, before any frame has passed.
    EXPECT_EQ(console.Lines(), std::vector<std::string>{"x"});
    w.Step();
    // The text grows by whole characters, not bytes: "é" takes two bytes in UTF-8 but arrives in
    // one frame.
    EXPECT_EQ(console.Lines(), (std::vector<std::string>{"x", "xé"}));
    w.Step();
    // One frame more than the text needs, to show that nothing is logged after the last character.
    w.Step();
    EXPECT_EQ(console.Lines(), (std::vector<std::string>{"x", "xé", "xé!"}));

    console.Clear();
    cube->GenerateColor();
    w.Step();
    const engine::Color c = material->GetMainColor();
    EXPECT_EQ(c.a, 1.0f);
    cube->GenerateColor();  // a second colour starts the text again
    w.Step();
    // Each GenerateColor logs "a" at once and "ah" a frame later. Had the first routine kept
    // running beside the second, longer lines from it would show up in between.
    EXPECT_EQ(console.Lines(), (std::vector<std::string>{"a", "ah", "a", "ah"}));
    cube->Reset();
    EXPECT_EQ(material->GetMainColor(), engine::Color::white);

    // The colour space: hue, saturation and value as usual.
    struct Case {
        float h, s, v;
        engine::Color want;
    } cases[] = {{0, 1, 1, {1, 0, 0, 1}},
                 {1.0f / 3, 1, 1, {0, 1, 0, 1}},
                 {2.0f / 3, 1, 1, {0, 0, 1, 1}},
                 {0.5f, 0.5f, 1, {0.5f, 1, 1, 1}},
                 {0.25f, 0, 0.4f, {0.4f, 0.4f, 0.4f, 1}},
                 {1, 1, 1, {1, 0, 0, 1}}};
    for (const Case& k : cases) {
        const engine::Color got = PModule::Cube::FromHsv(k.h, k.s, k.v);
        EXPECT_NEAR(got.r, k.want.r, 1e-5) << k.h;
        EXPECT_NEAR(got.g, k.want.g, 1e-5) << k.h;
        EXPECT_NEAR(got.b, k.want.b, 1e-5) << k.h;
    }
}

TEST_F(Scenes, TheSunArcCentreIsTheProjectionKeptNearTheMidpoint) {
    using PModule::TestScripts;
    // The midpoint of rise and set is projected onto the line through the origin that runs in the
    // rise-to-set direction, and the result is kept within 1 of the midpoint. In the last case the
    // midpoint (1, 5, 0) projects to (1, 0, 0), 5 away, so the centre stops at (1, 4, 0). With
    // rise equal to set there is no direction and the origin stands in: (3, 0, 4) moved 1 towards
    // it is (2.4, 0, 3.2).
    struct Case {
        Vector3 rise, set, want;
    } cases[] = {
        {{-2, 1, 0}, {2, 1, 0}, {0, 0, 0}},       // the midpoint is 1 above the line
        {{3, 0, 4}, {3, 0, 4}, {2.4f, 0, 3.2f}},  // one place: the origin, moved to within 1
        {{1, 0.5f, 0}, {3, 0.5f, 0}, {2, 0, 0}},  // projection 0.5 from the midpoint
        {{0, 5, 0}, {2, 5, 0}, {1, 4, 0}},        // projection (1, 0, 0) is 5 away
    };
    for (const Case& k : cases) {
        const Vector3 p = TestScripts::ArcCentre(k.rise, k.set);
        EXPECT_NEAR((p - k.want).Length(), 0, 1e-5) << p;
    }
    // The spherical interpolation keeps direction and length apart.
    const Vector3 mid = TestScripts::Slerp({-2, 1, 0}, {2, 1, 0}, 0.5f);
    // Both ends have length √5 and lean equally left and right, so halfway points straight up with
    // the same length. A straight-line blend would give (0, 1, 0) instead.
    EXPECT_NEAR((mid - Vector3(0, std::sqrt(5.0f), 0)).Length(), 0, 1e-5);
    const Vector3 stretched = TestScripts::Slerp({1, 0, 0}, {0, 3, 0}, 0.5f);
    // Lengths 1 and 3 blend to 2, while the direction turns to 45 degrees, which makes x and y
    // equal.
    EXPECT_NEAR(stretched.Length(), 2, 1e-5);
    EXPECT_NEAR(stretched.x, stretched.y, 1e-5);
    // Between opposite directions the turning plane is not determined, so only the length is
    // checked.
    EXPECT_NEAR((TestScripts::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f)).Length(), 1, 1e-5) << "opposite ends";
}

TEST_F(Scenes, TheSunSwingsOneWayASecondAndDrawsItsConstruction) {
    toolstest::GizmoRecorder lines;
    // The previous sink is kept so it can be restored at the end; the recorder is a local and must
    // not stay installed after it is gone.
    engine::GizmoDrawer* previous = engine::DebugLines::SetSink(&lines);
    auto rise = Node::Create("rise");
    rise->SetPosition({-2, 1, 0});
    auto set = Node::Create("set");
    set->SetPosition({2, 1, 0});
    auto sun = Node::Create("sun");
    auto s = sun->AddComponent<PModule::TestScripts>();
    s->sunrise = engine::Ref<Node>(rise);
    s->sunset = engine::Ref<Node>(set);
    // The arc round the origin from rise to set: angle a from straight up, radius √5.
    const float r5 = std::sqrt(5.0f), half = std::atan2(2.0f, 1.0f);
    auto on = [&](float f) {
        const float a = -half + 2 * half * f;
        return Vector3(r5 * std::sin(a), r5 * std::cos(a), 0);
    };
    // A quarter second a frame: there and back, turning when a new second begins.
    const float fractions[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f};
    int i = 0;
    for (float f : fractions) {
        // Clearing every frame leaves only the last frame's lines for the checks after the loop.
        lines.Clear();
        w.Step(0.25);
        ++i;
        EXPECT_NEAR((sun->GetPosition() - on(f)).Length(), 0, 1e-4) << "frame " << i;
    }
    const std::string drawn = lines.Text();
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The expected lines leave the midpoint (0, 1, 0): one to the arc centre at the origin, then
    // one each to rise and set.
    EXPECT_EQ(
        drawn.rfind(
            "colour (1, 0.921569, 0.0156863, 1); line (0, 1, 0) (0, 0, 0); "
            "colour (0, 0, 1, 1); line (0, 1, 0) (-2, 1, 0); colour (0, 0, 1, 1); line (0, 1, 0) (2, 1, 0); ",
            0),
        0u)
        << drawn;
    std::size_t count = 0;
    for (std::size_t at = drawn.find("line"); at != std::string::npos; at = drawn.find("line", at + 1))
        ++count;
    EXPECT_EQ(count, 12u) << "the centre, the two arms and nine spokes a frame";
    engine::DebugLines::SetSink(previous);
}

TEST_F(Scenes, TheSunLogsItsStartThroughTheGatedLogger) {
    for (auto level : {PModule::DebugLevel::Log, PModule::DebugLevel::Warning}) {
        PModule::PDebug::SetDebugLevel(level);
        console.Clear();
        Node::Create("sun")->AddComponent<PModule::TestScripts>();
        w.Step();
        // The start message must appear at level Log and be held back at level Warning.
        const bool logged = console.Text().find("] TestScripts Start") != std::string::npos;
        EXPECT_EQ(logged, level == PModule::DebugLevel::Log) << console.Text();
    }
}

TEST_F(Scenes, TheLuaLinkRequiresTheUtilityModuleInItsOwnStateAndClosesIt) {
    PModule::RegisterAllTypes();
    // The scripts are found from PM_SOURCE_DIR, or from the working folder when that variable is
    // unset.
    const char* root = std::getenv("PM_SOURCE_DIR");
    const std::string packaged = std::string(root ? root : ".") + "/content/demo/packaged";
    PModule::LuaSources::Set(PModule::LuaSources::Folder(packaged),
                             PModule::LuaSources::FolderWhere(packaged));
    auto n = Node::Create("link");
    auto link = n->AddComponent<PModule::Test_LuaCSLink>();
    w.Step();
    EXPECT_EQ(console.Text().find("exp:"), std::string::npos) << console.Text();
    auto env = link->Env();
    ASSERT_TRUE(env && env->IsOpen());
    std::string error;
    // bind fixes -7 as the argument, so the returned function can be called with none. await turns
    // the callback-style function into one that returns its result inside a coroutine: later gets
    // 4, calls done(5), and result becomes 5.
    ASSERT_TRUE(
        env->Run("local u = require 'LuaUtil'\n"
                 "Test_LuaCSLink.Foo(42)\n"
                 "u.bind(Test_LuaCSLink.Foo, -7)()\n"
                 "local function later(a, done) got = a; done(a + 1) end\n"
                 "local co = coroutine.create(function() result = u.await(later)(4) end)\n"
                 "assert(coroutine.resume(co))\n",
                 "probe", &error))
        << error;
    EXPECT_EQ(env->GetPath("result"), base::Value(5));
    EXPECT_NE(console.Text().find("Foo:42"), std::string::npos);
    EXPECT_NE(console.Text().find("Foo:-7"), std::string::npos);
    engine::DestroyImmediate(n.get());
    EXPECT_FALSE(env->IsOpen()) << "the state closes with the component";

    // Without the module the error goes to the log behind "exp:".
    test::TempDir empty;
    PModule::LuaSources::Set(PModule::LuaSources::Folder(empty.Path()),
                             PModule::LuaSources::FolderWhere(empty.Path()));
    console.Clear();
    Node::Create("link")->AddComponent<PModule::Test_LuaCSLink>();
    w.Step();
    const auto lines = console.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("exp:", 0), 0u) << lines.back();
    EXPECT_NE(lines.back().find("LuaUtil"), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find("chunk"), std::string::npos) << lines.back();
    // Drops the folder source, whose temporary directory goes away with this scope.
    PModule::LuaSources::Set({});
}

TEST_F(Scenes, ThePrefabCheckNamesImagesWhoseSpritesMatch) {
    auto canvas = Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto check = canvas->AddComponent<PModule::CheckPrefabRes>();
    auto tex = std::make_shared<engine::Texture2D>(4, 4);
    // Makes a node with an image under the given parent; a null sprite name leaves the image
    // without a sprite.
    auto image = [&](const char* node, const char* sprite, Node* parent) {
        auto n = Node::Create(node, parent);
        auto img = n->AddComponent<engine::Image>();
        if (sprite) {
            auto s = engine::Sprite::Create(tex, {0, 0, 4, 4}, {0.5f, 0.5f});
            s->SetName(sprite);
            img->SetSprite(s);
        }
        return n;
    };
    image("gold", "icon_gold", canvas.get());
    auto group = image("group", "icon_gem", canvas.get());
    // This one sits a level deeper, and its sprite has "gold" in the middle of the name, so the
    // check must search the whole tree and match substrings.
    image("deep", "bg_gold_frame", group.get());
    image("plain", nullptr, canvas.get());
    // Its sprite would match "gold", but the node is inactive and must not be listed.
    image("hidden", "icon_gold", canvas.get())->SetActive(false);
    struct Case {
        const char* tarName;
        std::vector<std::string> logged;
    } cases[] = {
        {"gold", {"<color=#00FF00>gold</color>", "<color=#00FF00>deep</color>"}},
        {"", {"<color=#00FF00>gold</color>", "<color=#00FF00>group</color>", "<color=#00FF00>deep</color>"}},
        {"silver", {}},
    };
    // The log gives node names, not sprite names, and the comparison also fixes their order.
    for (const Case& k : cases) {
        console.Clear();
        check->tarName = k.tarName;
        check->Check();
        EXPECT_EQ(console.Lines(), k.logged) << k.tarName;
    }
}

TEST_F(Scenes, TheComputeCheckShowsTheGreyImageAtNativeSizeInWholeGroups) {
    auto input = std::make_shared<engine::Texture2D>(20, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            input->SetPixel(
                x, y,
                engine::Rgba8(static_cast<std::uint8_t>(x * 12), static_cast<std::uint8_t>(y * 20), 200,
                              static_cast<std::uint8_t>(100 + x)));
    std::string error;
    auto program = engine::ComputeProgram::Read(R"({"program": "Gray"})", "gray", error);
    ASSERT_TRUE(program) << error;
    auto canvas = Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto raw = Node::Create("raw", canvas.get())->AddComponent<engine::TextureImage>();
    auto n = Node::Create("compute");
    auto t = n->AddComponent<PModule::ComputeShaderTest>();
    t->inputTex = input;
    t->computeShader = program;
    t->image = engine::Ref<engine::TextureImage>(raw);
    w.Step();
    auto shown = std::dynamic_pointer_cast<engine::RenderTexture>(raw->GetTexture());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Width(), 20);
    EXPECT_EQ(shown->Height(), 12);
    EXPECT_EQ(shown->DepthBits(), 24);
    EXPECT_TRUE(shown->enableRandomWrite);
    // The image's rectangle takes on the size of the texture, 20 by 12.
    EXPECT_EQ(raw->GetNode()->GetComponent<engine::RectTransform>()->GetSizeDelta(), engine::Vector2(20, 12));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            const engine::Rgba8 got = shown->GetPixel(x, y);
            // Only whole groups of 8 by 8 pixels are run: 20 / 8 gives 2 and 12 / 8 gives 1, so 16
            // by 8 pixels turn grey. The remaining columns and rows keep the default pixel.
            const engine::Rgba8 want =
                x < 16 && y < 8 ? engine::GrayOf(input->GetPixel(x, y)) : engine::Rgba8{};
            ASSERT_EQ(got, want) << x << "," << y;
        }
    EXPECT_EQ(shown->GetPixel(3, 2).a, 103) << "alpha kept";
    // Red and blue differ in the input here, 3 * 12 = 36 against 200, so equal channels show that
    // the pixel really was turned grey.
    EXPECT_EQ(shown->GetPixel(3, 2).r, shown->GetPixel(3, 2).b);
}

}  // namespace
