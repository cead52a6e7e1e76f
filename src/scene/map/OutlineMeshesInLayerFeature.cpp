/*
 * Draws an outline around the renderers of chosen layers with three render passes. The first fills
 * a stencil buffer, the second a silhouette buffer, and the third floods outward from the
 * silhouette, draws the outline into the stencil buffer and blits that to the camera colour. The
 * passes share their buffers only through property ids, so they must run in this order with the
 * same ids. Create builds them from the settings, and AddRenderPasses queues them for a camera.
 */
#include "scene/map/OutlineMeshesInLayerFeature.h"

#include <algorithm>
#include <cmath>

#include "base/Bind.h"
#include "engine/object/TypeBinding.h"
#include "engine/render/Camera.h"
#include "scene/map/OutlineShader.h"

namespace PModule {

using engine::CommandList;
using engine::PassStage;
using engine::ShaderProperty;
using engine::TargetFormat;

// Create copies these ids into the passes, so changing one of the fields affects only passes built
// afterwards.
OutlineMeshesInLayerFeature::OutlineMeshesInLayerFeature()
    : stencilBufferID(ShaderProperty::ToId("_StencilBuffer")),
      silhouetteBufferID(ShaderProperty::ToId("_SilhouetteBuffer")),
      nearestPointID(ShaderProperty::ToId("_NearestPoint")),
      nearestPointPingPongID(ShaderProperty::ToId("_NearestPointPingPong")),
      outlineColorID(ShaderProperty::ToId("_OutlineColor")),
      outlineWidthID(ShaderProperty::ToId("_OutlineWidth")),
      stepWidthID(ShaderProperty::ToId("_JumpFloodStepWidth")),
      axisWidthID(ShaderProperty::ToId("_JumpFloodAxisWidth")) {}

void OutlineMeshesInLayerFeature::Create() {
    // Returning here leaves any passes built earlier in place.
    if (!settings || !settings->outlineMaterial || !settings->isEnabled) return;
    const auto& s = *settings;
    // Layer mask, material and stage are copied into the passes, so a change to them needs another
    // Create. Colour, width and flood method are read from the shared settings on each Execute and
    // take effect at once.
    fillStencilPass_ = std::make_unique<StencilFillPass>(
        stencilBufferID, StencilFillProfilerTag, s.layerToRender, s.outlineMaterial, s.renderPassEvent);
    drawSilhouettePass_ = std::make_unique<SilhouettePass>(
        silhouetteBufferID, s.outlineMaterial, OutlineProfilerTag, s.layerToRender, s.renderPassEvent);
    jumpFloodPass_ = std::make_unique<JumpFloodPass>(
        JumpFloodPass::Ids{stencilBufferID, silhouetteBufferID, nearestPointID, nearestPointPingPongID,
                           outlineColorID, outlineWidthID, stepWidthID, axisWidthID},
        settings, s.outlineMaterial, JumpFloodProfilerTag);
}

void OutlineMeshesInLayerFeature::AddRenderPasses(engine::PassQueue& queue, const engine::CameraData&) {
    // Tested again for each camera, so switching isEnabled off stops the outline without another
    // Create.
    if (!settings || !settings->outlineMaterial || !settings->isEnabled) return;
    // All three passes are built with the same stage, so the order of queuing is what puts the two
    // fills before the flood that reads them.
    queue.EnqueuePass(fillStencilPass_.get());
    queue.EnqueuePass(drawSilhouettePass_.get());
    queue.EnqueuePass(jumpFloodPass_.get());
}

// ---- stencil ----

OutlineMeshesInLayerFeature::StencilFillPass::StencilFillPass(int bufferId, std::string tag, int layerMask,
                                                              engine::MaterialPtr material, PassStage event)
    : RenderPass(std::move(tag)), bufferId_(bufferId), layerMask_(layerMask), material_(std::move(material)) {
    stage = event;
}

void OutlineMeshesInLayerFeature::StencilFillPass::OnCameraSetup(CommandList& cmd,
                                                                 const engine::CameraData& camera) {
    engine::RenderTargetDesc d;
    d.width = camera.width;
    d.height = camera.height;
    d.depthBits = camera.depthBits;
    // A full colour format, because JumpFloodPass later draws the finished outline into this same
    // buffer.
    d.format = TargetFormat::Rgba8;
    cmd.GetTemporary(bufferId_, d);
    // The one buffer serves as both colour and depth target, which is why depth bits are requested
    // above.
    cmd.SetTarget(bufferId_, bufferId_);
    cmd.ClearTarget(engine::Color(0, 0, 0, 0));
}

void OutlineMeshesInLayerFeature::StencilFillPass::Execute(engine::PassContext& context,
                                                           const engine::CameraData&) {
    auto cmd = CommandList::Get(ProfilerTag());
    cmd->BeginSample(ProfilerTag());
    cmd->DrawRenderers(layerMask_, material_, SHADER_PASS_INTERIOR_STENCIL);
    cmd->EndSample(ProfilerTag());
    // The context takes the list by reference, so the list is released only after it has been
    // executed.
    context.Execute(*cmd);
    CommandList::Release(cmd);
}

// ---- silhouette ----

OutlineMeshesInLayerFeature::SilhouettePass::SilhouettePass(int bufferId, engine::MaterialPtr material,
                                                            std::string tag, int layerMask, PassStage event)
    : RenderPass(std::move(tag)), bufferId_(bufferId), layerMask_(layerMask), material_(std::move(material)) {
    stage = event;
}

void OutlineMeshesInLayerFeature::SilhouettePass::OnCameraSetup(CommandList& cmd,
                                                                const engine::CameraData& camera) {
    engine::RenderTargetDesc d;
    d.width = camera.width;
    d.height = camera.height;
    d.format = TargetFormat::R8;
    auto pipeline = engine::RenderPipelineAsset::Current();
    // Without a pipeline asset, or with an antiAliasing of 0, the buffer still gets one sample.
    d.samples = std::max(1, pipeline ? pipeline->antiAliasing : 1);
    cmd.GetTemporary(bufferId_, d);
    // Colour goes to the silhouette buffer while depth comes from the camera, so this buffer needs
    // no depth bits of its own.
    cmd.SetTarget(bufferId_, engine::kCameraDepth);
    cmd.ClearTarget(engine::Color(0, 0, 0, 0));
}

void OutlineMeshesInLayerFeature::SilhouettePass::Execute(engine::PassContext& context,
                                                          const engine::CameraData&) {
    auto cmd = CommandList::Get(ProfilerTag());
    cmd->BeginSample(ProfilerTag());
    cmd->DrawRenderers(layerMask_, material_, SHADER_PASS_SILHOUETTE_BUFFER_FILL);
    cmd->EndSample(ProfilerTag());
    context.Execute(*cmd);
    CommandList::Release(cmd);
}

// ---- flood ----

OutlineMeshesInLayerFeature::JumpFloodPass::JumpFloodPass(Ids ids,
                                                          std::shared_ptr<ObjectOutlineSettings> settings,
                                                          engine::MaterialPtr material, std::string tag)
    : RenderPass(std::move(tag)), ids_(ids), settings_(std::move(settings)), material_(std::move(material)) {
    // Read from the member, since the parameter of that name has already been moved from.
    stage = settings_->renderPassEvent;
}

namespace {

// The sRGB curve, from display values to linear light.
float GammaToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

int OutlineMeshesInLayerFeature::JumpFloodPass::FloodSteps(float width, float diagonal) {
    // Written as a negated comparison so that NaN also lands here. The result is the highest step
    // index, so -1 means no flood step at all.
    if (!(width > 0)) return -1;
    // The outline never needs to reach further than the screen diagonal, which also keeps an
    // infinite width from giving an endless count.
    const float w = std::min(width, std::max(diagonal, 0.0f));
    if (!(w > 0)) return -1;
    // Width 4 gives log2(5) = 2.32, rounded up to 3, so the result is 2 and the steps 2, 1, 0 run.
    // Width 1 gives 0, a single step.
    return static_cast<int>(std::ceil(std::log2(w + 1.0f))) - 1;
}

void OutlineMeshesInLayerFeature::JumpFloodPass::OnCameraSetup(CommandList& cmd,
                                                               const engine::CameraData& camera) {
    engine::RenderTargetDesc d;
    d.width = camera.width;
    d.height = camera.height;
    // Two signed normalised channels hold a 2D position per pixel, each part from -1 to 1. Both
    // buffers share one description because the flood swaps their roles as source and target.
    d.format = TargetFormat::Rg16Snorm;
    cmd.GetTemporary(ids_.nearest, d);
    cmd.GetTemporary(ids_.pingPong, d);
}

void OutlineMeshesInLayerFeature::JumpFloodPass::Execute(engine::PassContext& context,
                                                         const engine::CameraData& camera) {
    auto cmd = CommandList::Get("JFA");
    cmd->BeginSample(ProfilerTag());
    float w = settings_->outlinePixelWidth;
    if (!(w >= 0)) w = 0;  // negative or not a number: no outline
    const engine::Color c = settings_->outlineColor;
    const engine::Color lin(GammaToLinear(c.r), GammaToLinear(c.g), GammaToLinear(c.b), 1);
    // Outlines thinner than a pixel fade instead of shrinking: width 0.4 is drawn one pixel wide
    // with 0.4 of the alpha, and width 0 becomes fully transparent. Alpha is not put through the
    // colour curve.
    cmd->SetGlobalColor(ids_.color, engine::Color(lin.r, lin.g, lin.b, c.a * engine::Scalar::Clamp01(w)));
    cmd->SetGlobalFloat(ids_.width, std::max(w, 1.0f));
    const float diagonal = std::sqrt(static_cast<float>(camera.width) * static_cast<float>(camera.width) +
                                     static_cast<float>(camera.height) * static_cast<float>(camera.height));
    // For width 0 this is -1: both loops are skipped, but the init, outline and final blits still
    // run.
    const int n = FloodSteps(w, diagonal);
    if (settings_->useSeperableAxisMethod) {
        cmd->Blit(ids_.silhouette, ids_.nearest, material_, SHADER_PASS_JFA_INIT);
        // Each step floods along X into the second buffer and along Y back again, so the result
        // ends in the nearest buffer whatever n is. The cost is two blits per step instead of one.
        for (int i = n; i >= 0; --i) {
            // The step halves each round: for n = 2 the values are 4.5, 2.5 and 1.5.
            const float s = std::ldexp(1.0f, i) + 0.5f;
            cmd->SetGlobalVector(ids_.axis, {s, 0, 0, 0});
            cmd->Blit(ids_.nearest, ids_.pingPong, material_, SHADER_PASS_JFA_FLOOD_SINGLE_AXIS);
            cmd->SetGlobalVector(ids_.axis, {0, s, 0, 0});
            cmd->Blit(ids_.pingPong, ids_.nearest, material_, SHADER_PASS_JFA_FLOOD_SINGLE_AXIS);
        }
    } else {
        // Started in the buffer that makes the last step (i = 0) write the nearest points.
        const bool even = n % 2 == 0;
        cmd->Blit(ids_.silhouette, even ? ids_.pingPong : ids_.nearest, material_, SHADER_PASS_JFA_INIT);
        for (int i = n; i >= 0; --i) {
            cmd->SetGlobalFloat(ids_.step, std::ldexp(1.0f, i) + 0.5f);
            if (i % 2 != 0)
                cmd->Blit(ids_.nearest, ids_.pingPong, material_, SHADER_PASS_JFA_FLOOD);
            else
                cmd->Blit(ids_.pingPong, ids_.nearest, material_, SHADER_PASS_JFA_FLOOD);
        }
    }
    // The stencil buffer is the target here, so it must still hold what StencilFillPass left in
    // it; only the next blit touches the camera colour.
    cmd->Blit(ids_.nearest, ids_.stencil, material_, SHADER_PASS_JFA_OUTLINE);
    cmd->Blit(ids_.stencil, engine::kCameraColor, material_, SHADER_PASS_BLIT_TO_TARGET);
    cmd->EndSample(ProfilerTag());
    context.Execute(*cmd);
    cmd->Clear();
    CommandList::Release(cmd);
}

void OutlineMeshesInLayerFeature::JumpFloodPass::OnCameraCleanup(CommandList& cmd) {
    // The stencil and silhouette buffers are released here and not after their own passes, because
    // Execute above still reads them.
    cmd.ReleaseTemporary(ids_.stencil);
    cmd.ReleaseTemporary(ids_.silhouette);
    cmd.ReleaseTemporary(ids_.nearest);
    cmd.ReleaseTemporary(ids_.pingPong);
}

void RegisterOutlineFeatureTypes() {
    // The settings are registered as a type of their own, so scripts reach them through the
    // feature's settings field and change the same object that the flood pass holds.
    OutlineShader::Register();
    using F = OutlineMeshesInLayerFeature;
    using S = F::ObjectOutlineSettings;
    base::ClassBuilder<S>("PModule.OutlineMeshesInLayerFeature.ObjectOutlineSettings", base::TypeKind::Plain)
        .Field("isEnabled", &S::isEnabled)
        .Field("outlineMaterial", &S::outlineMaterial)
        .Field("outlineColor", &S::outlineColor)
        .Field("outlinePixelWidth", &S::outlinePixelWidth)
        .Field("renderPassEvent", &S::renderPassEvent)
        .Field("layerToRender", &S::layerToRender)
        .Field("useSeperableAxisMethod", &S::useSeperableAxisMethod);
    base::ClassBuilder<F>("PModule.OutlineMeshesInLayerFeature", base::TypeKind::Plain)
        .Base<engine::RendererFeature>()
        .Field("settings", &F::settings)
        .Field("stencilBufferID", &F::stencilBufferID)
        .Field("silhouetteBufferID", &F::silhouetteBufferID)
        .Field("nearestPointID", &F::nearestPointID)
        .Field("nearestPointPingPongID", &F::nearestPointPingPongID)
        .Field("outlineColorID", &F::outlineColorID)
        .Field("outlineWidthID", &F::outlineWidthID)
        .Field("stepWidthID", &F::stepWidthID)
        .Field("axisWidthID", &F::axisWidthID)
        .Method("Create", &F::Create);
}

}  // namespace PModule
