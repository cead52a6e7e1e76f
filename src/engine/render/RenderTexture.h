#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace engine {

// A texture that can be drawn into. On the CPU a draw is a pixel copy, so a render target is a
// pixel buffer with a size, a depth-buffer setting and a colour-space flag.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 0, bool linear = true)
        : Texture(width, height), depthBits_(depthBits), linear_(linear) {}
    TextureKind Kind() const override { return TextureKind::RenderTarget; }
    int DepthBits() const { return depthBits_; }
    bool IsLinear() const { return linear_; }
    // Compute kernels may write only into targets made with this on.
    bool enableRandomWrite = false;
    // Gives up what was drawn: the target keeps its size and starts again from transparent.
    void Release() {
        Reset(Width(), Height());
        ++releases_;
    }
    int ReleaseCount() const { return releases_; }

    // A target of the size from a small pool; hand it back with ReleasePooled. Null for a
    // size the limits refuse.
    static std::shared_ptr<RenderTexture> AcquirePooled(int width, int height, int depthBits = 0,
                                                        bool linear = true);
    static void ReleasePooled(const std::shared_ptr<RenderTexture>& target);

    // The target that pixel reads copy from; null when none is set.
    static RenderTexture* Active() { return active_.get(); }
    static const std::shared_ptr<RenderTexture>& ActivePtr() { return active_; }
    static void SetActive(std::shared_ptr<RenderTexture> target) { active_ = std::move(target); }

private:
    int depthBits_ = 0;
    bool linear_ = true;
    int releases_ = 0;
    static std::shared_ptr<RenderTexture> active_;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
