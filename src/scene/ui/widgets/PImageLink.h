#pragma once

#include <cstdint>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Graphic.h"

namespace PModule {

// Copies the sprite of the image (or the sprite renderer) on its node to the images (renderers)
// bound to it whenever the source changes, and with `sizeType` 1 or 2 the size too.
class PImageLink : public engine::Component {
public:
    engine::Ref<engine::Image> sourceImage;
    engine::Ref<engine::RectTransform> sourceRect;
    engine::Ref<engine::SpriteRenderer> sourceRenderer;
    engine::Ref<engine::RectTransform> sourceRendererRect;
    std::vector<engine::Ref<engine::Image>> images;
    std::vector<engine::Ref<engine::SpriteRenderer>> renders;
    int sizeType = 0;

    bool BindImage(engine::Node* node);
    bool BindImage(engine::Image* image);
    bool UnbindImage(engine::Node* node);
    // Takes an image off the bound images.
    bool UnbindText(engine::Image* image);
    bool BindSpriteRenderer(engine::Node* node);
    bool BindSpriteRenderer(engine::SpriteRenderer* renderer);
    bool UnbindSpriteRenderer(engine::Node* node);
    bool UnbindSpriteRenderer(engine::SpriteRenderer* renderer);
    void RefreshImages();
    void RefreshRenders();

    void Awake() override;
    void OnDestroy() override;

private:
    void Apply(engine::Image& image);

    std::uint32_t imageWatch_ = 0;
    std::uint32_t rendererWatch_ = 0;
};

}  // namespace PModule
