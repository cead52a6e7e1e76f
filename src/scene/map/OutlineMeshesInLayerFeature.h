#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/RenderPipeline.h"

namespace PModule {

// An even outline of a chosen width around every mesh on some layers, by jump flooding: the
// meshes go into a stencil buffer and a one-channel silhouette, a flood finds for every pixel
// its nearest silhouette pixel, and an outline pass colours the pixels within the width and
// draws them over the camera's picture, outside the meshes.
class OutlineMeshesInLayerFeature : public engine::RendererFeature {
public:
    struct ObjectOutlineSettings : base::Object {
        bool isEnabled = true;
        engine::MaterialPtr outlineMaterial;
        engine::Color outlineColor{1, 1, 1, 1};  // gamma space
        float outlinePixelWidth = 4;
        engine::PassStage renderPassEvent = engine::PassStage::AfterOpaques;
        int layerToRender = 0;
        bool useSeperableAxisMethod = true;
    };

    static constexpr const char* StencilFillProfilerTag = "StencilFillProfile";
    static constexpr const char* OutlineProfilerTag = "OutlineProfile";
    static constexpr const char* JumpFloodProfilerTag = "JumpFloodProfile";

    static constexpr int SHADER_PASS_INTERIOR_STENCIL = 0;
    static constexpr int SHADER_PASS_SILHOUETTE_BUFFER_FILL = 1;
    static constexpr int SHADER_PASS_JFA_INIT = 2;
    static constexpr int SHADER_PASS_JFA_FLOOD = 3;
    static constexpr int SHADER_PASS_JFA_FLOOD_SINGLE_AXIS = 4;
    static constexpr int SHADER_PASS_JFA_OUTLINE = 5;
    static constexpr int SHADER_PASS_BLIT_TO_TARGET = 6;

    const int stencilBufferID;
    const int silhouetteBufferID;
    const int nearestPointID;
    const int nearestPointPingPongID;
    const int outlineColorID;
    const int outlineWidthID;
    const int stepWidthID;
    const int axisWidthID;

    std::shared_ptr<ObjectOutlineSettings> settings = std::make_shared<ObjectOutlineSettings>();

    // Draws the layer's renderers into the stencil buffer with the material's pass 0.
    class StencilFillPass : public engine::RenderPass {
    public:
        StencilFillPass(int bufferId, std::string tag, int layerMask, engine::MaterialPtr material,
                        engine::PassStage event);
        void OnCameraSetup(engine::CommandList& cmd, const engine::CameraData& camera) override;
        void Execute(engine::PassContext& context, const engine::CameraData& camera) override;

    private:
        int bufferId_, layerMask_;
        engine::MaterialPtr material_;
    };

    // Draws the layer's renderers into the one-channel silhouette with the material's pass 1.
    class SilhouettePass : public engine::RenderPass {
    public:
        SilhouettePass(int bufferId, engine::MaterialPtr material, std::string tag, int layerMask,
                       engine::PassStage event);
        void OnCameraSetup(engine::CommandList& cmd, const engine::CameraData& camera) override;
        void Execute(engine::PassContext& context, const engine::CameraData& camera) override;

    private:
        int bufferId_, layerMask_;
        engine::MaterialPtr material_;
    };

    // The flood over the silhouette, the outline and its copy onto the camera's picture.
    class JumpFloodPass : public engine::RenderPass {
    public:
        struct Ids {
            int stencil, silhouette, nearest, pingPong, color, width, step, axis;
        };
        JumpFloodPass(Ids ids, std::shared_ptr<ObjectOutlineSettings> settings, engine::MaterialPtr material,
                      std::string tag);
        void OnCameraSetup(engine::CommandList& cmd, const engine::CameraData& camera) override;
        void Execute(engine::PassContext& context, const engine::CameraData& camera) override;
        void OnCameraCleanup(engine::CommandList& cmd) override;

        // n of the flood: the steps jump 2^i + 0.5 pixels for i = n down to 0 (none for n = -1).
        // A width that is negative or not a number counts as 0; one past the frame's diagonal
        // floods no farther than the diagonal.
        static int FloodSteps(float width, float diagonal);

    private:
        Ids ids_;
        std::shared_ptr<ObjectOutlineSettings> settings_;
        engine::MaterialPtr material_;
    };

    OutlineMeshesInLayerFeature();
    void Create() override;
    void AddRenderPasses(engine::PassQueue& queue, const engine::CameraData& camera) override;

    StencilFillPass* fillStencilPass() const { return fillStencilPass_.get(); }
    SilhouettePass* drawSilhouettePass() const { return drawSilhouettePass_.get(); }
    JumpFloodPass* jumpFloodPass() const { return jumpFloodPass_.get(); }

private:
    std::unique_ptr<StencilFillPass> fillStencilPass_;
    std::unique_ptr<SilhouettePass> drawSilhouettePass_;
    std::unique_ptr<JumpFloodPass> jumpFloodPass_;
};

void RegisterOutlineFeatureTypes();

}  // namespace PModule
