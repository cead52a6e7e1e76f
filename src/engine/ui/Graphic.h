#pragma once

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A drawn UI element: a colour, a material and whether touches can hit it. It needs a
// rectangle, so one is added to its node when it wakes and there is none.
class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    virtual void SetColor(Color c) { color_ = c; }
    // The material set on the element, or the shared default one.
    MaterialPtr GetMaterial() const { return material_ ? material_ : DefaultMaterial(); }
    void SetMaterial(MaterialPtr m) { material_ = std::move(m); }
    bool HasOwnMaterial() const { return material_ != nullptr; }
    bool raycastTarget = true;

    RectTransform* GetRectTransform() const;
    // The nearest enabled canvas on the node or above it.
    Canvas* GetCanvas() const;
    // Filter of UI ray casts, after the rectangle test: elements with holes or shapes say here
    // whether the point really hits them.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* camera) const { return true; }
    virtual AnyTexturePtr MainTexture() const { return nullptr; }

    static const MaterialPtr& DefaultMaterial();

    void Awake() override;

private:
    Color color_ = Color::white;
    MaterialPtr material_;
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

// A sprite drawn in a rectangle. The override sprite, when set, is shown instead.
class Image : public Graphic {
public:
    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr s) { sprite_ = std::move(s); }
    const SpritePtr& GetOverrideSprite() const { return override_; }
    void SetOverrideSprite(SpritePtr s) { override_ = std::move(s); }
    // The sprite that is shown.
    const SpritePtr& ActiveSprite() const { return override_ ? override_ : sprite_; }

    ImageType type = ImageType::Simple;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1.0f;

    // Sprite pixels per canvas unit.
    float PixelsPerUnit() const;
    // Sizes the rectangle to the shown sprite's pixels at the canvas's pixels per unit.
    void SetNativeSize();
    AnyTexturePtr MainTexture() const override;

private:
    SpritePtr sprite_;
    SpritePtr override_;
};

// A texture drawn in a rectangle, with the part of it to show.
class RawImage : public Graphic {
public:
    AnyTexturePtr texture;
    Rect uvRect{0, 0, 1, 1};
    void SetNativeSize();
    AnyTexturePtr MainTexture() const override { return texture; }
};

void RegisterGraphicTypes();

}  // namespace engine
