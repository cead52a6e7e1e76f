#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/assets/AssetKinds.h"
#include "engine/assets/AssetSystem.h"
#include "engine/object/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSkeleton.h"
#include "support/AssetFixtures.h"
#include "support/World.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Rgba8;
using engine::SkeletonDataAsset;
using engine::Vector2;

const Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255};

// A 16 × 8 page: a red block and a green block, each a 4 × 4 region inside a 6 × 6 block so
// that sampling at a region's edge stays in its colour.
std::string PageBytes() {
    engine::Texture2D page(16, 8);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            page.SetPixel(x, y, kRed);
            page.SetPixel(8 + x, y, kGreen);
        }
    auto png = page.EncodePng();
    return {png.begin(), png.end()};
}

const char* kAtlas = R"({"kind": "atlas", "pages": [{"image": "hero_page.png"}],
  "regions": [{"name": "red", "rect": [1, 1, 4, 4]}, {"name": "green", "rect": [9, 1, 4, 4]}]})";

// A root with a body quad and a half-lit green patch over its top right quarter, an arm at (4, 0) turned 90°
// holding a 2 × 2 hand at (1, 0) of its space; "swing" moves the arm by (2, 1) per second and steps the
// hand's slot to red at 0.5; "rest" keys the arm back at no offset.
const char* kSkeleton = R"({"kind": "skeleton", "atlases": ["hero_Atlas.asset"],
  "bones": [{"name": "arm", "parent": "root", "x": 4, "rotation": 90}, {"name": "root"}],
  "slots": [{"name": "body", "bone": "root", "attachment": "red"},
            {"name": "patch", "bone": "root", "attachment": "patch", "color": [0.5, 0.5, 0.5, 1]},
            {"name": "hand", "bone": "arm", "attachment": "hand"}],
  "skins": [{"name": "default", "attachments": {
      "body": {"red": {"width": 4, "height": 4}},
      "patch": {"patch": {"region": "green", "x": 1, "y": 1, "width": 2, "height": 2}},
      "hand": {"hand": {"region": "green", "x": 1, "width": 2, "height": 2},
               "fist": {"region": "red", "x": 1, "width": 2, "height": 2}}}},
    {"name": "gloved", "attachments": {"hand": {"hand": {"region": "red", "x": 1, "width": 2, "height": 2}}}}],
  "events": [{"name": "step", "int": 3}],
  "animations": [
    {"name": "swing", "duration": 2,
     "bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 4, "y": 2}]}},
     "slots": {"hand": {"attachment": [{"time": 0, "name": "hand"}, {"time": 0.5, "name": "fist"}]}},
     "events": [{"time": 1.5, "name": "step"}]},
    {"name": "rest", "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}]}}}],
  "mix": {"default": 0, "pairs": [{"from": "swing", "to": "rest", "duration": 1}]}})";

// A 20 × 20 screen and an orthographic camera over it, one pixel a unit, the origin at (10, 10).
struct SkeletonScene : ::testing::Test {
    test::World w;
    test::TempDir dir;
    SkeletonScene() {
        w.Engine().Screen().width = 20;
        w.Engine().Screen().height = 20;
        auto n = Node::Create("camera");
        n->SetPosition({0, 0, -10});
        auto cam = n->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 10;
        cam->clearMode = engine::CameraClear::Flat;
        cam->clearColor = {0, 0, 0, 1};
        engine::PackSpec s;
        s.files = {test::Entry("hero_SkeletonData.asset", kSkeleton, {}, "engine.SkeletonDataAsset"),
                   test::Entry("hero_Atlas.asset", kAtlas, {}, "engine.SkeletonAtlas"),
                   test::Entry("hero_page.png", PageBytes(), {}, "engine.Texture2D")};
        std::string error;
        EXPECT_TRUE(w.Engine().Assets().LoadCatalog(test::PackInto(dir.Path(), s), error)) << error;
    }
    std::shared_ptr<SkeletonDataAsset> Data() {
        auto h = w.Engine().Assets().LoadAsset(engine::AssetSystem::TypeOf<SkeletonDataAsset>(),
                                               "hero_SkeletonData.asset");
        h.CompleteNow();
        return std::dynamic_pointer_cast<SkeletonDataAsset>(h.Result());
    }
    Rgba8 At(int x, int y) {
        return w.Engine().Service<engine::Renderer>().Screen().Pixels()[static_cast<std::size_t>(y * 20 + x)];
    }
};

std::vector<Vector2> Corners(const engine::Skeleton& s) {
    engine::VertexList mesh;
    s.BuildMesh(mesh);
    std::vector<Vector2> out;
    for (const auto& v : mesh.Vertices()) out.push_back({v.position.x, v.position.y});
    return out;
}

void ExpectCorners(const std::vector<Vector2>& got, const std::vector<Vector2>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << "corner " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << "corner " << i;
    }
}

TEST_F(SkeletonScene, APoseAtATimeGivesExactWorldVerticesAndTheirPixels) {
    auto data = Data();
    ASSERT_TRUE(data);
    auto node = Node::Create("hero");
    auto skel = node->AddComponent<engine::WorldSkeleton>();
    skel->SetDataAsset(data);
    ASSERT_TRUE(skel->Initialize(true)) << data->LastError();
    ASSERT_TRUE(node->GetComponent<engine::MeshRenderer>()) << "a world skeleton brings its renderer";
    const engine::Skeleton& s = *skel->GetSkeleton();
    // The setup pose: the body round the origin, the hand turned with the arm.
    const std::vector<Vector2> body = {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}, {0, 0}, {0, 2}, {2, 2}, {2, 0}};
    std::vector<Vector2> want = body;
    want.insert(want.end(), {{5, 0}, {3, 0}, {3, 2}, {5, 2}});
    ExpectCorners(Corners(s), want);
    w.Step();
    for (auto [x, y] : {std::pair{8, 8}, {11, 9}}) EXPECT_EQ(At(x, y), kRed) << x << "," << y;
    // Slots draw in order, each tinted by its colour.
    EXPECT_EQ(At(11, 11), Rgba8(0, 128, 0, 255));
    for (auto [x, y] : {std::pair{13, 10}, {14, 11}}) EXPECT_EQ(At(x, y), kGreen) << x << "," << y;
    EXPECT_EQ(At(15, 10), kBlack);

    // 0.5 s into "swing": the arm has moved by (1, 0.5), the hand shows its red fist.
    ASSERT_TRUE(skel->AnimationState()->PlayAnimation(0, "swing", true));
    w.Step(0.5);
    want = body;
    want.insert(want.end(), {{6, 0.5f}, {4, 0.5f}, {4, 2.5f}, {6, 2.5f}});
    ExpectCorners(Corners(s), want);
    // Drawn on the next frame's pixels, tinted by the skeleton's colour.
    skel->SetSkeletonColor({0.5f, 1, 1, 1});
    w.Step(0);
    EXPECT_EQ(At(15, 11), Rgba8(128, 0, 0, 255));
    EXPECT_EQ(At(13, 11), kBlack) << "the hand moved a pixel to the right";
    // A looping entry wraps: 2.5 s is posed like 0.5 s.
    w.Step(2);
    ExpectCorners(Corners(s), want);
}

TEST_F(SkeletonScene, SkinsFallBackOnTheDefaultAndTheyRepackIntoOnePage) {
    auto data = Data();
    engine::Skeleton s(data->GetRig());
    ASSERT_TRUE(s.Rig());
    EXPECT_EQ(s.Slots()[2].attachment->region->name, "green");
    ASSERT_TRUE(s.SetSkin("gloved"));
    EXPECT_EQ(s.Slots()[2].attachment->region->name, "red") << "the skin's own hand";
    EXPECT_EQ(s.Slots()[0].attachment->region->name, "red") << "the body from the default skin";
    EXPECT_FALSE(s.SetSkin("hat"));
    EXPECT_FALSE(s.SetAttachment("hand", "glove"));
    EXPECT_FALSE(s.SetAttachment("tail", "hand"));

    // A skin of the default and a sprite-made hand, repacked: one page with the real pixels.
    auto sprite =
        engine::Sprite::Create(data->FirstAtlas()->Pages()[0], engine::Rect(9, 1, 4, 4), {0.5f, 0.5f});
    ASSERT_TRUE(sprite);
    auto region = engine::RegionOfSprite(*sprite);
    auto hand = data->GetRig()->DefaultSkinOrNull()->GetAttachment(2, "hand");
    auto clone = hand->CloneOnto(region, 0.5f, false);
    ASSERT_TRUE(clone);
    EXPECT_FLOAT_EQ(clone->width, 2) << "the new rectangle's size × the scale";
    engine::SkeletonSkin combined("combined");
    combined.AddSkin(*data->GetRig()->DefaultSkinOrNull());
    combined.SetAttachment(2, "hand", clone);
    std::string error;
    auto packed = engine::RepackSkin(combined, "repacked", data->PrimaryMaterial().get(), {}, &error);
    ASSERT_TRUE(packed.skin && packed.texture && packed.material) << error;
    EXPECT_EQ(packed.material->GetTexture(engine::Material::kMainTexture), packed.texture);
    for (const auto& e : packed.skin->Entries()) {
        ASSERT_TRUE(e.attachment->HasMaterial());
        const auto& r = *e.attachment->region;
        EXPECT_EQ(r.page, packed.texture);
        const Rgba8 want = r.name == "red" ? kRed : kGreen;
        for (const Rgba8& p : r.page->GetPixels(r.rect.x, r.rect.y, r.rect.width, r.rect.height))
            ASSERT_EQ(p, want) << r.name;
    }
    // Too small a page refuses.
    engine::SkeletonRepackOptions tiny;
    tiny.maxSize = 10;
    EXPECT_FALSE(engine::RepackSkin(combined, "tiny", nullptr, tiny, &error).texture);
    EXPECT_NE(error.find("do not fit"), std::string::npos) << error;
}

TEST_F(SkeletonScene, UiAndAnimatorDrivenSkeletonsArePosedAndBuilt) {
    auto data = Data();
    auto canvasNode = Node::Create("canvas");
    auto ui = engine::UiSkeleton::NewNode("ui", data, canvasNode.get(), nullptr);
    ASSERT_TRUE(ui);
    ui->unitScale = 10;
    ui->RebuildMesh();
    EXPECT_NEAR(ui->GetMesh().Vertex(8).position.x, 50, 1e-3) << "skeleton units × the UI scale";
    EXPECT_EQ(ui->MainTexture(), data->FirstAtlas()->Pages()[0]);

    // The animator's clip "swing" at half its length poses "swing" at 1 s and fires the event
    // the pose passes.
    auto n = Node::Create("driven");
    auto s = n->AddComponent<engine::AnimatorSkeleton>();
    s->SetDataAsset(data);
    ASSERT_TRUE(s->Initialize(false));
    auto animator = n->AddComponent<engine::Animator>();
    std::string error;
    auto controller = engine::AnimatorController::Read(
        R"({"clips": [{"name": "swing", "length": 4}], "layers": [{"states": [{"name": "go", "clip": "swing"}]}]})",
        "c", error);
    ASSERT_TRUE(controller) << error;
    animator->SetController(controller);
    std::vector<int> heard;
    s->OnEvent().Add([&](engine::SkeletonEvent e) { heard.push_back(e.data->intValue); });
    auto hand = [&] {
        auto all = Corners(*s->GetSkeleton());
        return std::vector<Vector2>(all.begin() + 8, all.end());
    };
    w.Step(2);
    ExpectCorners(hand(), {{7, 1}, {5, 1}, {5, 3}, {7, 3}});
    EXPECT_TRUE(heard.empty());
    w.Step(1);
    EXPECT_EQ(heard, std::vector<int>{3});
    s->ClearState();
    ExpectCorners(hand(), {{5, 0}, {3, 0}, {3, 2}, {5, 2}});
}

TEST_F(SkeletonScene, AUiSkeletonDrawsOnItsCanvasTintedByItsGraphic) {
    auto canvas = Node::Create("canvas");
    canvas->AddComponent<engine::Canvas>()->FollowScreen();
    auto ui = engine::UiSkeleton::NewNode("ui", Data(), canvas.get(), nullptr);
    ASSERT_TRUE(ui);
    ui->unitScale = 1;
    auto rt = ui->GetNode()->GetComponent<engine::RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({10, 10});
    ui->SetColor({1, 1, 1, 1});
    w.Step();
    EXPECT_EQ(At(8, 8), kRed);
    EXPECT_EQ(At(11, 11), Rgba8(0, 128, 0, 255));
    EXPECT_EQ(At(13, 10), kGreen);
    ui->SetColor({0.5f, 1, 1, 1});
    w.Step();
    EXPECT_EQ(At(8, 8), Rgba8(128, 0, 0, 255));
}

engine::Skeleton::Bone& Arm(engine::Skeleton& s) {
    return s.Bones()[static_cast<std::size_t>(s.Rig()->FindBone("arm"))];
}

// The arm's rotation as the state poses it.
float ArmRotation(engine::SkeletonState& st, engine::Skeleton& s) {
    st.Apply(s);
    return Arm(s).rotation;
}

TEST(SkeletonMix, AnEntryReplacesThePreviousLinearlyInTime) {
    std::string error;
    auto rig = engine::SkeletonRig::Read(kSkeleton, error);
    ASSERT_TRUE(rig) << error;
    engine::Skeleton s(rig);
    engine::SkeletonState st(rig);
    // "swing" at 2 s has moved the arm by (4, 2); "rest" keys no offset.
    st.PlayAnimation(0, "swing", false);
    st.Update(2);
    st.Apply(s);
    EXPECT_FLOAT_EQ(Arm(s).x, 8);
    auto rest = st.PlayAnimation(0, "rest", false);
    EXPECT_FLOAT_EQ(rest->mixDuration, 1) << "from the mix table";
    ASSERT_EQ(rest->MixingFrom()->AnimationName(), "swing");
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f}) {
        st.Apply(s);
        EXPECT_NEAR(Arm(s).x, 8 - 4 * t, 1e-5) << t;
        EXPECT_NEAR(Arm(s).y, 2 - 2 * t, 1e-5) << t;
        st.Update(0.25f);
    }
    st.Apply(s);
    EXPECT_FLOAT_EQ(Arm(s).x, 4);
    EXPECT_FALSE(rest->MixingFrom()) << "the mix is over";
    EXPECT_FLOAT_EQ(ArmRotation(st, s), 90);

    // An empty entry mixes the track back to the setup pose; angles take the short way.
    rig->DefineAnimation("rest", 0).bones[0].rotate[0].a = 260;  // 350°: 100° from 90° the short way
    st.PlayAnimation(0, "rest", false);
    st.Update(0.1f);
    EXPECT_FLOAT_EQ(ArmRotation(st, s), 350);
    st.PlayEmpty(0, 2);
    st.Update(1);
    EXPECT_NEAR(ArmRotation(st, s), 400, 1e-3) << "halfway from 350° to 450° (90°)";
    st.Update(1);
    EXPECT_NEAR(std::fmod(ArmRotation(st, s), 360.0f), 90, 1e-3);
}

TEST(SkeletonMix, QueueDelaysOfZeroOrLessCountFromThePreviousEnd) {
    std::string error;
    auto rig = engine::SkeletonRig::Read(kSkeleton, error);
    ASSERT_TRUE(rig) << error;
    struct Case {
        float delay, takesOverAt;
    };
    for (const Case c : {Case{0, 2}, Case{-0.5f, 1.5f}, Case{-5, 0}, Case{0.75f, 0.75f}}) {
        engine::SkeletonState st(rig);
        st.PlayAnimation(0, "swing", false);
        auto next = st.QueueAnimation(0, "rest", false, c.delay);
        ASSERT_TRUE(next);
        EXPECT_FLOAT_EQ(next->delay, c.takesOverAt) << c.delay;
        st.Update(0);
        st.Update(std::max(0.0f, c.takesOverAt - 0.01f));
        if (c.takesOverAt > 0.01f) {
            EXPECT_NE(st.Current(0), next) << c.delay;
        }
        st.Update(0.02f);
        EXPECT_EQ(st.Current(0), next) << c.delay;
        EXPECT_EQ(next->MixingFrom() != nullptr, true) << "queued entries mix in too";
    }
}

TEST(SkeletonState, EventsAcrossALoopWrapAndTimesOutOfRange) {
    std::string error;
    auto rig = engine::SkeletonRig::Read(kSkeleton, error);
    ASSERT_TRUE(rig) << error;
    engine::SkeletonState st(rig);
    std::vector<std::string> heard;
    st.OnEvent().Add([&](engine::SkeletonEntryPtr, engine::SkeletonEvent e) {
        heard.push_back(e.data->name + "@" + std::to_string(static_cast<int>(e.time * 10)));
    });
    st.On(engine::SkeletonNotification::Complete).Add([&](engine::SkeletonEntryPtr) {
        heard.push_back("Complete");
    });
    auto e = st.PlayAnimation(0, "swing", true);
    st.Update(1.4f);
    EXPECT_TRUE(heard.empty());
    st.Update(1.2f);  // 2.6 s: past the key at 1.5 and the wrap at 2
    EXPECT_EQ(heard, (std::vector<std::string>{"step@15", "Complete"}));
    heard.clear();
    st.Update(1.0f);  // 3.6 s: the key again, in the second loop
    EXPECT_EQ(heard, (std::vector<std::string>{"step@15"}));
    // Not-a-number and negative frame times change nothing; a huge one is bounded.
    const float before = e->Played();
    st.Update(std::nanf(""));
    st.Update(-3);
    EXPECT_FLOAT_EQ(e->Played(), before);
    heard.clear();
    st.Update(1e30f);
    EXPECT_LE(heard.size(), 200u);
    EXPECT_TRUE(std::isfinite(e->AnimationTime()));
    EXPECT_EQ(st.PlayAnimation(engine::SkeletonState::kMaxTracks, "swing", false), nullptr);
    EXPECT_EQ(st.QueueAnimation(0, "fly", false, 0), nullptr);
}

TEST(SkeletonFile, BadFilesAreRefusedWithTheirReason) {
    const std::string bones = R"("bones": [{"name": "root"}])";
    struct Case {
        std::string text, reason;
    };
    std::string chain = R"({"kind": "skeleton", "bones": [{"name": "b0"})";
    for (int i = 1; i < 200; ++i)
        chain +=
            R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) + "\"}";
    chain += "]}";
    const Case cases[] = {
        {R"({"kind": "atlas"})", "no skeleton"},
        {R"({"kind": "skeleton"})", "at least one bone"},
        {R"({"kind": "skeleton", "bones": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})",
         "its own ancestor"},
        {R"({"kind": "skeleton", "bones": [{"name": "a", "parent": "z"}]})", "\"z\" is unknown"},
        {chain, "128 deep"},
        {R"({"kind": "skeleton", )" + bones + R"(, "slots": [{"name": "s", "bone": "hip"}]})",
         "\"hip\" is unknown"},
        {R"({"kind": "skeleton", )" + bones +
             R"(, "animations": [{"name": "a", "events": [{"time": 1, "name": "x"}]}]})",
         "\"x\" is unknown"},
        {R"({"kind": "skeleton", )" + bones +
             R"(, "animations": [{"name": "a", "bones": {"root": {"rotate": [{"time": -1, "angle": 1}]}}}]})",
         "out of range"},
        {R"({"kind": "skeleton", "bones": [{"name": "r", "x": 1e40}]})", "out of range"},
        {R"({"kind": "skeleton", )" + bones +
             R"(, "slots": [{"name": "s", "bone": "root"}], "skins": [{"name": "default", "attachments": {"s": {"m": {"type": "mesh", "vertices": [0, 0, 1, 0, 1, 1], "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 3]}}}}]})",
         "points past"},
        {R"({"kind": "skeleton", )" + bones +
             R"(, "mix": {"pairs": [{"from": "a", "to": "b", "duration": 1}]}})",
         "unknown animation"},
        {"[1, 2]", "JSON object"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::SkeletonRig::Read(c.text, error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.reason << ": " << error;
    }
}

TEST_F(SkeletonScene, RegionsOffTheirPageAndMissingAssetsLeaveNoSkeleton) {
    struct Case {
        std::string atlas, reason;
    };
    const Case cases[] = {
        {R"({"kind": "atlas", "pages": [{"image": "hero_page.png"}], "regions": [{"name": "red", "rect": [14, 0, 4, 4]}]})",
         "off its 16x8 page"},
        {R"({"kind": "atlas", "pages": [{"image": "nothing.png"}]})", "not found"},
        {R"({"kind": "atlas", "pages": [{"image": "hero_page.png"}], "regions": [{"name": "red", "rect": [1, 1, 4, 4]}]})",
         "region \"green\" is in no atlas"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto atlas = engine::SkeletonAtlas::Read(c.atlas, "a", error);
        ASSERT_TRUE(atlas) << error;
        auto rig = engine::SkeletonRig::Read(kSkeleton, error);
        auto data = SkeletonDataAsset::FromRig("d", rig, {atlas});
        auto node = Node::Create("hero");
        auto skel = node->AddComponent<engine::WorldSkeleton>();
        skel->SetDataAsset(data);
        EXPECT_FALSE(skel->Initialize(true));
        EXPECT_FALSE(skel->IsValid());
        EXPECT_NE(data->LastError().find(c.reason), std::string::npos) << data->LastError();
        w.Step();
    }
}

}  // namespace

namespace {

// The demo's skeleton: a walk loop with footsteps, mixed into a wave.
TEST(DemoSkeleton, ItWalksWithFootstepsAndMixesIntoItsWave) {
    test::World w;
    const char* src = std::getenv("PM_SOURCE_DIR");
    std::string error;
    auto& assets = w.Engine().Assets();
    ASSERT_TRUE(
        assets.LoadCatalog(std::string(src ? src : ".") + "/content/demo/catalog/catalog.json", error))
        << error;
    auto h = assets.LoadAsset(engine::AssetSystem::TypeOf<SkeletonDataAsset>(), "hero_SkeletonData.asset");
    h.CompleteNow();
    auto data = std::dynamic_pointer_cast<SkeletonDataAsset>(h.Result());
    ASSERT_TRUE(data) << h.Error();
    auto node = Node::Create("hero");
    auto skel = node->AddComponent<engine::WorldSkeleton>();
    skel->SetDataAsset(data);
    ASSERT_TRUE(skel->Initialize(true)) << data->LastError();
    ASSERT_TRUE(data->PrimaryMaterial());
    auto& st = *skel->AnimationState();
    std::vector<std::string> heard;
    st.OnEvent().Add([&](engine::SkeletonEntryPtr e, engine::SkeletonEvent ev) {
        heard.push_back(e->AnimationName() + ":" + ev.data->name);
    });
    st.PlayAnimation(0, "walk", true);
    w.Steps(59);
    EXPECT_EQ(heard, (std::vector<std::string>{"walk:footstep", "walk:footstep"}));
    heard.clear();
    auto wave = st.PlayAnimation(0, "wave", false);
    EXPECT_FLOAT_EQ(wave->mixDuration, 0.25f);
    w.Steps(30);
    EXPECT_EQ(heard, std::vector<std::string>{"wave:wave_top"});
    EXPECT_FALSE(wave->MixingFrom());
    engine::VertexList mesh;
    skel->GetSkeleton()->BuildMesh(mesh);
    EXPECT_EQ(mesh.VertexCount(), 8 * 4) << "the wave puts the hat on: every slot draws a quad";
}

}  // namespace
