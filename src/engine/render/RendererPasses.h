#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/ImmediateLines.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Camera;
class DrawView;
class Renderer;

// Carries out the pipeline's command lists for one camera on the CPU: temporary targets of the
// pool, clears, the camera's mesh renderers drawn with a material, whole-target passes of the
// material's shader program, and shader values set on every material a later command uses.
// The camera's colour target is its part of the target it draws into.
class RasterPassContext : public PassContext {
public:
    RasterPassContext(Renderer& renderer, const Camera& camera, RasterTarget& target, PixelRect viewport);
    ~RasterPassContext() override;
    RasterPassContext(const RasterPassContext&) = delete;
    RasterPassContext& operator=(const RasterPassContext&) = delete;

    void Execute(const CommandList& list) override;

private:
    struct Temporary {
        std::shared_ptr<RenderTexture> texture;
        std::unique_ptr<RasterTarget> target;
    };
    void ApplyGlobals(Material& material) const;
    // The camera's part of its target as a texture of its own, and back.
    std::shared_ptr<RenderTexture> CameraCopy() const;
    void WriteCamera(const RenderTexture& from);
    void Blit(int source, int dest, Material& material, int pass);

    Renderer& renderer_;
    const Camera& camera_;
    RasterTarget& cameraTarget_;
    PixelRect viewport_;
    std::map<int, Temporary> temporaries_;
    int target_ = kCameraColor;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, Vector4> vectors_;
};

// Draws a batch of lines one pixel wide through a view, with the batch material's shader
// program and main colour.
void DrawLines(DrawView& view, const ImmediateLines::Batch& batch);

}  // namespace engine
