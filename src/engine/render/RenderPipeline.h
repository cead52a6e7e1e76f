#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;

// Shader values addressed by number: one number per name for the process, the same at every call.
class ShaderProperty {
public:
    static int ToId(std::string_view name);
    // The name of a number handed out, or empty.
    static std::string NameOf(int id);
};

// When a pass of a renderer feature runs in a camera's drawing.
enum class PassStage : int {
    BeforeDrawing = 0,
    AfterOpaques = 300,
    AfterTransparents = 500,
    AfterDrawing = 1000,
};

// Pixel layouts of render targets: 8-bit RGBA, one 8-bit unsigned normalised channel, two
// 16-bit signed normalised channels.
enum class TargetFormat : int { Rgba8 = 0, R8 = 1, Rg16Snorm = 2 };

struct RenderTargetDesc {
    int width = 0;
    int height = 0;
    TargetFormat format = TargetFormat::Rgba8;
    int depthBits = 0;  // 24 or more carries a stencil
    int samples = 1;
    bool mipmaps = false;
    bool pointFilter = true;
};

// The targets a list of commands names: temporary targets by property number, or the camera's.
inline constexpr int kCameraColor = -1;
inline constexpr int kCameraDepth = -2;
inline constexpr int kNoDepth = -3;

// What a pass asks of the camera it runs for, recorded in order and carried out when the list is
// executed: temporary targets, where to draw, clears, drawing the renderers of some layers with a
// material's pass in place of their own, whole-target copies through a material's pass, shader
// values for every material, and named profiling scopes. Lists come from a pool and go back to it.
class CommandList {
public:
    enum class Op {
        GetTemporary,
        Release,
        SetTarget,
        Clear,
        DrawRenderers,
        Blit,
        SetGlobalColor,
        SetGlobalFloat,
        SetGlobalVector,
        BeginSample,
        EndSample,
    };
    struct Command {
        Op op = Op::Clear;
        int a = 0, b = 0;  // target numbers, or the property number of a global
        RenderTargetDesc desc;
        int layerMask = 0;
        MaterialPtr material;
        int pass = 0;
        Color color;
        Vector4 vector;
        std::string text;  // profiling scope
    };

    explicit CommandList(std::string name = {}) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    const std::vector<Command>& Commands() const { return commands_; }
    void Clear() { commands_.clear(); }

    void GetTemporary(int id, const RenderTargetDesc& desc);
    void ReleaseTemporary(int id);
    void SetTarget(int color, int depth = kNoDepth);
    void ClearTarget(Color color);
    void DrawRenderers(int layerMask, MaterialPtr overrideMaterial, int pass);
    void Blit(int source, int dest, MaterialPtr material, int pass);
    void SetGlobalColor(int id, Color c);
    void SetGlobalFloat(int id, float f);
    void SetGlobalVector(int id, Vector4 v);
    void BeginSample(std::string scope);
    void EndSample(std::string scope);

    // A list from the pool, empty and named.
    static std::shared_ptr<CommandList> Get(std::string name = {});
    // Back to the pool, emptied.
    static void Release(const std::shared_ptr<CommandList>& list);

private:
    std::string name_;
    std::vector<Command> commands_;
};

using CommandListPtr = std::shared_ptr<CommandList>;

// What a pass knows of the camera it runs for.
struct CameraData {
    const Camera* camera = nullptr;
    int width = 0;  // the camera target's pixels
    int height = 0;
    int depthBits = 24;
};

// Carries out command lists for one camera's drawing: the renderer gives a context of its own;
// without one, execution only records what was asked (`Executed`).
class PassContext {
public:
    virtual ~PassContext() = default;
    virtual void Execute(const CommandList& list);
    const std::vector<CommandList::Command>& Executed() const { return executed_; }

protected:
    std::vector<CommandList::Command> executed_;
};

// One step of a feature in a camera's drawing. The camera set-up records target choices and
// clears, the execution draws, the clean-up releases what the set-up took.
class RenderPass {
public:
    explicit RenderPass(std::string profilerTag = {}) : profilerTag_(std::move(profilerTag)) {}
    virtual ~RenderPass() = default;
    PassStage stage = PassStage::AfterOpaques;
    const std::string& ProfilerTag() const { return profilerTag_; }

    virtual void OnCameraSetup(CommandList& cmd, const CameraData& camera) {}
    virtual void Execute(PassContext& context, const CameraData& camera) = 0;
    virtual void OnCameraCleanup(CommandList& cmd) {}

private:
    std::string profilerTag_;
};

// Where a feature queues its passes for the camera being drawn.
class PassQueue {
public:
    void EnqueuePass(RenderPass* pass) {
        if (pass) passes_.push_back(pass);
    }
    const std::vector<RenderPass*>& Passes() const { return passes_; }

private:
    std::vector<RenderPass*> passes_;
};

// A switchable part of the render pipeline that adds passes to each camera's drawing.
class RendererFeature : public Object {
public:
    bool IsActive() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    virtual void Create() {}
    virtual void AddRenderPasses(PassQueue& queue, const CameraData& camera) {}

private:
    bool active_ = true;
};

using RendererFeaturePtr = std::shared_ptr<RendererFeature>;

// One renderer's features, in order.
class RendererData : public Object {
public:
    std::vector<RendererFeaturePtr> rendererFeatures;
};

using RendererDataPtr = std::shared_ptr<RendererData>;

// The render pipeline in use: its renderers' data (kept away from scripts, as the platform keeps
// it) and the anti-aliasing sample count of the quality level.
class RenderPipelineAsset : public Object {
public:
    std::vector<RendererDataPtr> m_RendererDataList;
    int antiAliasing = 1;

    // The current engine's pipeline; none until one is set.
    static std::shared_ptr<RenderPipelineAsset> Current();
    static void SetCurrent(std::shared_ptr<RenderPipelineAsset> asset);

    // Queues the passes of the active features of every renderer for a camera, by stage (equal
    // stages in the order they were queued), runs set-up, execution and clean-up of each, and
    // hands every list to the context.
    void RunPasses(PassContext& context, const CameraData& camera);
};

// The pipeline's ambient occlusion and decals: they keep their settings and draw nothing here.
class ScreenSpaceAmbientOcclusionSettings : public base::Object {
public:
    float Radius = 0.05f;
    float Intensity = 1.0f;
    float DirectLightingStrength = 0.25f;
};
class ScreenSpaceAmbientOcclusion : public RendererFeature {
public:
    std::shared_ptr<ScreenSpaceAmbientOcclusionSettings> m_Settings =
        std::make_shared<ScreenSpaceAmbientOcclusionSettings>();
};
class DecalSettings : public base::Object {
public:
    float maxDrawDistance = 1000.0f;
};
class DecalRendererFeature : public RendererFeature {
public:
    std::shared_ptr<DecalSettings> m_Settings = std::make_shared<DecalSettings>();
};

void RegisterRenderPipelineTypes();

}  // namespace engine
