/*
 * Drives ScriptableRendererExt and OutlineMeshesInLayerFeature through a small pipeline asset,
 * then checks feature flags, activation counts and recorded render commands. The Pipeline fixture
 * makes its asset the current one, which is how the static Ext functions reach the features;
 * Outline adds a material and a 256 by 256 camera. Activation counts outlive a single test, so the
 * tests on them begin with a check of the value they find. No image is compared: passes write into
 * a PassContext, and the tests index or filter the commands it lists. The last test goes the same
 * way from a Lua script.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"
#include "engine/render/RenderPipeline.h"
#include "lua/LuaTestSupport.h"
#include "scene/SceneTypes.h"
#include "scene/map/OutlineMeshesInLayerFeature.h"
#include "scene/map/ScriptableRendererExt.h"
#include "support/World.h"

namespace {

using engine::CommandList;
using engine::RendererData;
using engine::RenderPipelineAsset;
using Op = engine::CommandList::Op;
using PModule::OutlineMeshesInLayerFeature;
using PModule::ScriptableRendererExt;
using Ext = ScriptableRendererExt;

// A feature type without settings, registered by the test.
class BareFeature : public engine::RendererFeature {
public:
    // Unknown to the type registry at first: the fixture registers the class without fields, and
    // the look-up test adds this member later as "m_Settings".
    std::shared_ptr<engine::DecalSettings> hidden = std::make_shared<engine::DecalSettings>();
};

// A pipeline of two renderers: ambient occlusion and a bare feature, then the outline.
struct Pipeline : ::testing::Test {
    // Declared first, so the world exists before the members below are made and is torn down after
    // them.
    test::World world;
    std::shared_ptr<RenderPipelineAsset> asset = std::make_shared<RenderPipelineAsset>();
    std::shared_ptr<engine::ScreenSpaceAmbientOcclusion> ssao =
        std::make_shared<engine::ScreenSpaceAmbientOcclusion>();
    std::shared_ptr<BareFeature> bare = std::make_shared<BareFeature>();
    std::shared_ptr<OutlineMeshesInLayerFeature> outline = std::make_shared<OutlineMeshesInLayerFeature>();

    Pipeline() {
        PModule::RegisterSceneTypes();
        base::ClassBuilder<BareFeature>("test.BareFeature", base::TypeKind::Plain, "test")
            .Base<engine::RendererFeature>();
        auto a = std::make_shared<RendererData>(), b = std::make_shared<RendererData>();
        // The null entries here and in the renderer list below make a search step over gaps. The
        // outline lies behind both of them, so finding it proves that neither ends the search.
        a->rendererFeatures = {ssao, nullptr, bare};
        b->rendererFeatures = {outline};
        asset->m_RendererDataList = {a, nullptr, b};
        RenderPipelineAsset::SetCurrent(asset);
    }
};

TEST_F(Pipeline, FeaturesAreFoundByTheirShortNameExactly) {
    EXPECT_EQ(Ext::GetRendererFeature("ScreenSpaceAmbientOcclusion"), ssao);
    EXPECT_EQ(Ext::GetRendererFeature("OutlineMeshesInLayerFeature"), outline);
    // The name is compared as a whole and with its case, so a small first letter or a leading
    // "engine." is already a different name.
    EXPECT_EQ(Ext::GetRendererFeature("screenSpaceAmbientOcclusion"), nullptr);
    EXPECT_EQ(Ext::GetRendererFeature("engine.ScreenSpaceAmbientOcclusion"), nullptr);
    EXPECT_EQ(Ext::decals(), nullptr);
    // With no current asset there is nothing to search, and the result is null rather than a
    // fault.
    RenderPipelineAsset::SetCurrent(nullptr);
    EXPECT_EQ(Ext::ssao(), nullptr);
}

TEST_F(Pipeline, ActivationIsCountedPerName) {
    const std::string name = "OutlineMeshesInLayerFeature";
    const int start = Ext::ActiveCount(name);  // counts last for the process
    // The counts expected below are absolute, so one left above 0 by an earlier test would shift
    // them all; the test stops here instead.
    ASSERT_LE(start, 0);
    struct Step {
        bool on;
        bool active;
        int count;
    };
    // Each activation needs its own deactivation. The count runs 1, 2, 1, 0 and the feature goes
    // off only when it reaches 0. The fifth step asks for off once more and the count stays at 0,
    // so a surplus call cannot push it below and swallow a later activation.
    for (const Step& s : {Step{true, true, 1}, Step{true, true, 2}, Step{false, true, 1},
                          Step{false, false, 0}, Step{false, false, 0}}) {
        EXPECT_TRUE(Ext::SetRendererFeatureActive(name, s.on));
        EXPECT_EQ(outline->IsActive(), s.active);
        EXPECT_EQ(Ext::ActiveCount(name), s.count);
    }
    // An unknown name gives false and leaves no count behind, so a misspelt name cannot pile up
    // activations.
    EXPECT_FALSE(Ext::SetRendererFeatureActive("NoSuchFeature", true));
    EXPECT_EQ(Ext::ActiveCount("NoSuchFeature"), 0);
}

TEST_F(Pipeline, AmbientOcclusionSwitchAndSettingsBypassTheCounts) {
    const std::string name = "ScreenSpaceAmbientOcclusion";
    // Brings the count to at least 1 whatever earlier tests left, which the rest of this test
    // needs.
    Ext::SetRendererFeatureActive(name, true);
    const int count = Ext::ActiveCount(name);
    ASSERT_GE(count, 1);
    // Changes the feature's own flag and leaves the count alone, so the two can disagree: off,
    // with a count of 1 or more.
    Ext::SetSsaoEnabled(false);
    EXPECT_FALSE(Ext::GetSsaoEnabled());
    EXPECT_EQ(Ext::ActiveCount(name), count);
    Ext::SetRendererFeatureActive(name, true);  // the count was above 0: no switch back on
    EXPECT_FALSE(ssao->IsActive());
    EXPECT_EQ(Ext::ActiveCount(name), count + 1);
    // Makes count + 2 calls against a stored value of count + 1. With a count of 1 that is three
    // calls for a value of 2: the second reaches 0 and the third finds it there. Later tests in
    // the process then start from 0.
    for (int i = 0; i <= count + 1; ++i) Ext::SetRendererFeatureActive(name, false);
    EXPECT_EQ(Ext::ActiveCount(name), 0);

    Ext::SetSsaoRadius(0.5f);
    Ext::SetSsaoIntensity(2);
    Ext::SetSsaoDirectLightingStrength(0.75f);
    // Read from the settings object itself, which shows that the setter writes through to the
    // feature. The values used here have exact float forms, so plain equality is enough.
    EXPECT_EQ(ssao->m_Settings->Radius, 0.5f);
    EXPECT_EQ(Ext::GetSsaoIntensity(), 2);
    EXPECT_EQ(Ext::GetSsaoDirectLightingStrength(), 0.75f);
    // Without a decal feature: 0, and setting does nothing.
    Ext::SetDecalsMaxDrawDistance(7);
    EXPECT_EQ(Ext::GetDecalsMaxDrawDistance(), 0);
}

TEST_F(Pipeline, FieldLookUpsAreCachedMissesIncludedUntilTheNextEngine) {
    // No such field is registered yet, so the look-up misses and gives 0; this miss is what gets
    // remembered.
    EXPECT_EQ(Ext::GetSettingFloat(bare, "m_Settings", "maxDrawDistance"), 0);
    // The field appears later: the cached miss still answers within this engine.
    base::ClassBuilder<BareFeature>("test.BareFeature", base::TypeKind::Plain, "test")
        .Field("m_Settings", &BareFeature::hidden, false);
    // The field now leads to settings that hold 1000, so an answer of 0 shows the remembered miss
    // at work.
    EXPECT_EQ(Ext::GetSettingFloat(bare, "m_Settings", "maxDrawDistance"), 0);
    test::World next;  // a new engine starts with empty caches
    RenderPipelineAsset::SetCurrent(asset);
    // 1000 is the value the settings object was made with; nothing in this test has written it.
    EXPECT_EQ(Ext::GetSettingFloat(bare, "m_Settings", "maxDrawDistance"), 1000);
    Ext::SetSettingFloat(bare, "m_Settings", "maxDrawDistance", 5);
    EXPECT_EQ(bare->hidden->maxDrawDistance, 5);
    // A missing inner field and a null feature end in the same 0 as missing settings, so a caller
    // cannot tell them from a stored 0.
    EXPECT_EQ(Ext::GetSettingFloat(bare, "m_Settings", "noSuchFloat"), 0);
    EXPECT_EQ(Ext::GetSettingFloat(nullptr, "m_Settings", "Radius"), 0);
}

TEST_F(Pipeline, ComponentsKeepAFeatureOnWhileAnyIsActive) {
    auto decal = std::make_shared<engine::DecalRendererFeature>();
    // Switched off by hand, so that being on later can only be the work of the components.
    decal->SetActive(false);
    asset->m_RendererDataList[0]->rendererFeatures.push_back(decal);
    auto one = engine::Node::Create("one"), two = engine::Node::Create("two");
    for (auto* n : {one.get(), two.get()}) {
        // Off while the names are filled in: the component acts on activation and has to find its
        // list complete by then. The unknown name in that list must not keep the known one from
        // being switched.
        n->SetActive(false);
        n->AddComponent<PModule::RenderfeatureBdl>()->featureNames = {"DecalRendererFeature", "Missing"};
        n->SetActive(true);
    }
    EXPECT_TRUE(decal->IsActive());
    EXPECT_EQ(Ext::ActiveCount("DecalRendererFeature"), 2);
    // Takes the count from 2 to 1, which keeps the feature on; the second node brings it to 0 and
    // switches it off.
    one->SetActive(false);
    EXPECT_TRUE(decal->IsActive());
    two->SetActive(false);
    EXPECT_FALSE(decal->IsActive());
    EXPECT_EQ(Ext::ActiveCount("DecalRendererFeature"), 0);
    // The feature is off by now, yet its settings can still be written and read back.
    Ext::SetDecalsMaxDrawDistance(30);
    EXPECT_EQ(Ext::GetDecalsMaxDrawDistance(), 30);
}

// ---- the outline's passes, as recorded ----

struct Outline : Pipeline {
    std::shared_ptr<engine::Material> mat = std::make_shared<engine::Material>("outline");
    engine::PassContext context;
    engine::CameraData camera;

    // Leaves Create() to the tests, so each can still change the settings before the passes are
    // made.
    Outline() {
        camera.width = 256;
        camera.height = 256;
        outline->settings->outlineMaterial = mat;
        // A bit mask, not an index: 1 << 8 is 256 and selects layer 8 alone.
        outline->settings->layerToRender = 1 << 8;
    }
    std::vector<const CommandList::Command*> Blits() const {
        std::vector<const CommandList::Command*> out;
        for (const auto& c : context.Executed())
            if (c.op == Op::Blit) out.push_back(&c);
        return out;
    }
    // Returns the last colour or float written under the id, since a later write replaces an
    // earlier one, and null when there was none. Global vectors are passed over.
    const CommandList::Command* Global(int id) const {
        const CommandList::Command* last = nullptr;
        for (const auto& c : context.Executed())
            if ((c.op == Op::SetGlobalColor || c.op == Op::SetGlobalFloat) && c.a == id) last = &c;
        return last;
    }
};

TEST_F(Outline, PassesExistOnlyWithAMaterialAndRunInOrder) {
    auto none = std::make_shared<OutlineMeshesInLayerFeature>();
    // Without a material Create() makes no passes, and queuing then adds none, so an unconfigured
    // feature can stay in a renderer.
    none->Create();
    EXPECT_EQ(none->jumpFloodPass(), nullptr);
    engine::PassQueue q;
    none->AddRenderPasses(q, camera);
    EXPECT_TRUE(q.Passes().empty());

    outline->settings->renderPassEvent = engine::PassStage::AfterTransparents;
    outline->Create();
    outline->AddRenderPasses(q, camera);
    ASSERT_EQ(q.Passes().size(), 3u);
    EXPECT_EQ(q.Passes()[0], outline->fillStencilPass());
    EXPECT_EQ(q.Passes()[2], outline->jumpFloodPass());
    EXPECT_EQ(q.Passes()[1]->stage, engine::PassStage::AfterTransparents);
    EXPECT_EQ(q.Passes()[0]->ProfilerTag(), "StencilFillProfile");
    EXPECT_EQ(q.Passes()[1]->ProfilerTag(), "OutlineProfile");
    // Checked in both directions, name to id and id to name, because a shader finds these values
    // by their exact names.
    EXPECT_EQ(outline->stencilBufferID, engine::ShaderProperty::ToId("_StencilBuffer"));
    EXPECT_EQ(engine::ShaderProperty::NameOf(outline->axisWidthID), "_JumpFloodAxisWidth");

    // The 4 comes back below as the sample count of the silhouette target.
    asset->antiAliasing = 4;
    asset->RunPasses(context, camera);
    const auto& e = context.Executed();
    std::vector<Op> ops;
    for (const auto& c : e) ops.push_back(c.op);
    // The checks below use fixed positions in the list; a shorter list ends the test here instead
    // of being read past its end.
    ASSERT_GE(e.size(), 14u);
    // Stencil: its target with the camera's depth-stencil, cleared, then pass 0 in its scope.
    EXPECT_EQ(e[0].op, Op::GetTemporary);
    EXPECT_EQ(e[0].desc.format, engine::TargetFormat::Rgba8);
    EXPECT_EQ(e[0].desc.depthBits, 24);
    EXPECT_EQ(e[2].op, Op::Clear);
    EXPECT_EQ(e[4].op, Op::DrawRenderers);
    EXPECT_EQ(e[4].pass, 0);
    EXPECT_EQ(e[4].layerMask, 1 << 8);
    // Silhouette: one channel, the quality's samples, the camera's depth.
    EXPECT_EQ(e[6].desc.format, engine::TargetFormat::R8);
    EXPECT_EQ(e[6].desc.samples, 4);
    EXPECT_EQ(e[7].b, engine::kCameraDepth);
    EXPECT_EQ(e[10].pass, 1);
    // The flood's two buffers, and at the end the four releases.
    EXPECT_EQ(e[12].desc.format, engine::TargetFormat::Rg16Snorm);
    std::vector<int> released;
    for (const auto& c : e)
        if (c.op == Op::Release) released.push_back(c.a);
    // Comparing the whole list fixes the order and also catches a buffer that is never released or
    // is released twice.
    EXPECT_EQ(released, (std::vector<int>{outline->stencilBufferID, outline->silhouetteBufferID,
                                          outline->nearestPointID, outline->nearestPointPingPongID}));
}

TEST_F(Outline, FloodStepsByWidthForBothMethods) {
    struct Case {
        float width;
        std::vector<float> jumps;
    };
    // Each jump is a power of two plus 0.5, from the largest down to 1.5. Width 4 starts at 4 +
    // 0.5 and goes on with 2.5 and 1.5; width 0.5 still needs the single 1.5, and width 0 needs no
    // step at all.
    const Case cases[] = {
        {0, {}}, {0.5f, {1.5f}}, {1, {1.5f}}, {4, {4.5f, 2.5f, 1.5f}}, {16, {16.5f, 8.5f, 4.5f, 2.5f, 1.5f}},
    };
    // Taken from the fixture's feature but compared with blits of other features below. That works
    // because property ids go by name, so all features share them.
    const int np = outline->nearestPointID, pp = outline->nearestPointPingPongID;
    for (bool separable : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.width) + (separable ? " separable" : " single"));
            auto f = std::make_shared<OutlineMeshesInLayerFeature>();
            f->settings->outlineMaterial = mat;
            f->settings->outlinePixelWidth = c.width;
            f->settings->useSeperableAxisMethod = separable;
            f->Create();
            engine::PassContext ctx;
            // Runs the flood pass alone, so each blit in the list belongs to it.
            f->jumpFloodPass()->Execute(ctx, camera);
            std::vector<float> jumps;
            std::vector<std::pair<int, int>> blits;
            for (const auto& cmd : ctx.Executed()) {
                if (cmd.op == Op::Blit) blits.emplace_back(cmd.a, cmd.b);
                if (cmd.op == Op::SetGlobalFloat && cmd.a == f->stepWidthID) jumps.push_back(cmd.vector.x);
                // The separable method writes one vector per axis; keeping those with y at 0
                // counts each step once.
                if (cmd.op == Op::SetGlobalVector && cmd.vector.y == 0) jumps.push_back(cmd.vector.x);
            }
            EXPECT_EQ(jumps, c.jumps);
            const std::size_t steps = c.jumps.size();
            // Three blits are fixed: one before the steps and two after them. Width 16 has five
            // steps, which makes 3 + 2 * 5 = 13 blits for the separable method and 3 + 5 = 8 for
            // the single one.
            ASSERT_EQ(blits.size(), 3 + (separable ? 2 : 1) * steps);
            // The last flood step leaves the nearest points in "_NearestPoint".
            EXPECT_EQ(blits[blits.size() - 2], std::make_pair(np, f->stencilBufferID));
            EXPECT_EQ(blits.back(), std::make_pair(f->stencilBufferID, engine::kCameraColor));
            if (!separable) {
                const int n = static_cast<int>(steps) - 1;
                // The buffers swap at each step and the last step must write np, so parity decides
                // where the first blit goes. Width 4 has three steps and n = 2: start in pp, then
                // pp to np, np to pp, pp to np. Width 0 gives n = -1, and -1 % 2 is -1 in C++, not
                // 0, so the start goes straight to np.
                EXPECT_EQ(blits[0].second, n % 2 == 0 ? pp : np);
                // Without steps the third blit from the end is the opening one, which has a
                // different source.
                if (steps) {
                    EXPECT_EQ(blits[blits.size() - 3], std::make_pair(pp, np));
                }
            }
        }
    }
}

TEST_F(Outline, ColourAndWidthGlobalsAndOutOfRangeWidths) {
    outline->settings->outlineColor = {0.5f, 1, 0, 0.8f};
    outline->settings->outlinePixelWidth = 0.5f;
    outline->Create();
    outline->jumpFloodPass()->Execute(context, camera);
    const auto* color = Global(outline->outlineColorID);
    ASSERT_TRUE(color);
    EXPECT_NEAR(color->color.r, 0.21404f, 1e-4f);  // gamma to linear
    EXPECT_EQ(color->color.g, 1);
    // Width 0.5 is drawn one pixel wide, and the missing half goes into the alpha: 0.8 * 0.5 =
    // 0.4.
    EXPECT_FLOAT_EQ(color->color.a, 0.4f);  // widths under a pixel fade the outline
    EXPECT_EQ(Global(outline->outlineWidthID)->vector.x, 1);

    using Flood = OutlineMeshesInLayerFeature::JumpFloodPass;
    // About 362 pixels, corner to corner of the camera's target, which bounds how far a flood has
    // to reach.
    const float diagonal = std::sqrt(2.0f) * 256;
    EXPECT_EQ(Flood::FloodSteps(-3, diagonal), -1);
    EXPECT_EQ(Flood::FloodSteps(std::nanf(""), diagonal), -1);
    // The result is the exponent of the largest jump, with -1 for no step at all: 8 means 2^8 +
    // 0.5 = 256.5. The jumps from there down to 1.5 add up to 515.5, while starting at 128.5 would
    // give only 259, short of the diagonal.
    EXPECT_EQ(Flood::FloodSteps(1e9f, diagonal), 8);  // 256.5 reaches past the diagonal
    EXPECT_EQ(Flood::FloodSteps(std::numeric_limits<float>::infinity(), diagonal), 8);
    for (float w : {-3.0f, std::nanf("")}) {
        engine::PassContext ctx;
        // Changed without another Create(), so the alpha of 0 expected below depends on the pass
        // reading the width as it runs.
        outline->settings->outlinePixelWidth = w;
        outline->jumpFloodPass()->Execute(ctx, camera);
        for (const auto& c : ctx.Executed())
            if (c.op == Op::SetGlobalColor) {
                EXPECT_EQ(c.color.a, 0);
            }
    }
}

struct RendererExtLua : luatest::LuaFixture {
    RendererExtLua() { PModule::RegisterSceneTypes(); }
};

TEST_F(RendererExtLua, ScriptsSwitchFeaturesAndSettings) {
    auto asset = std::make_shared<RenderPipelineAsset>();
    auto data = std::make_shared<RendererData>();
    auto ssao = std::make_shared<engine::ScreenSpaceAmbientOcclusion>();
    data->rendererFeatures = {ssao};
    asset->m_RendererDataList = {data};
    RenderPipelineAsset::SetCurrent(asset);
    // The script uses globals, not locals, so that Eval() can still read the results after the
    // chunk has ended.
    Run(R"(
        ok = ScriptableRendererExt.SetRendererFeatureActive("ScreenSpaceAmbientOcclusion", false)
        missing = ScriptableRendererExt.SetRendererFeatureActive("Nope", true)
        ScriptableRendererExt.ssaoRadius = 0.25
        radius = ScriptableRendererExt.ssaoRadius
        enabled = ScriptableRendererExt.ssaoEnabled
        found = ScriptableRendererExt.ssao ~= nil and ScriptableRendererExt.decals == nil
    )");
    EXPECT_TRUE(Eval("ok and not missing and found").AsBool());
    EXPECT_FALSE(Eval("enabled").AsBool());
    // 0.25 has an exact float form, so the way from Lua through a float setting and back loses
    // nothing.
    EXPECT_DOUBLE_EQ(Eval("radius").AsDouble(), 0.25);
}

}  // namespace
