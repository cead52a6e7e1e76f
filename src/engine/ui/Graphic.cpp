#include "engine/ui/Graphic.h"

#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"

namespace engine {

const MaterialPtr& Graphic::DefaultMaterial() {
    static const MaterialPtr m = [] {
        auto d = std::make_shared<Material>("UI/Default");
        d->SetName("Default UI Material");
        return d;
    }();
    return m;
}

void Graphic::Awake() {
    if (Node* n = GetNode(); n && !n->GetComponent<RectTransform>()) n->AddComponent<RectTransform>();
}

static RectTransform* GetRectOf(const Component& c) {
    Node* n = c.GetNode();
    return n ? n->GetComponent<RectTransform>().get() : nullptr;
}

RectTransform* Graphic::GetRectTransform() const {
    return GetRectOf(*this);
}

Canvas* Graphic::GetCanvas() const {
    for (Node* n = GetNode(); n; n = n->GetParent())
        for (const auto& c : n->GetComponents<Canvas>())
            if (c->GetEnabled()) return c.get();
    return nullptr;
}

float Image::PixelsPerUnit() const {
    const SpritePtr& s = ActiveSprite();
    const float spritePpu = s ? s->PixelsPerUnit() : 100.0f;
    Canvas* c = GetCanvas();
    const float ref = c ? c->referencePixelsPerUnit : 100.0f;
    const float ppu = ref > 0 ? spritePpu / ref : spritePpu / 100.0f;
    return ppu * (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
}

void Image::SetNativeSize() {
    const SpritePtr& s = ActiveSprite();
    RectTransform* rt = GetRectTransform();
    if (!s || !rt) return;
    const float ppu = PixelsPerUnit();
    rt->SetAnchorMax(rt->GetAnchorMin());
    rt->SetSizeDelta({s->GetRect().width / ppu, s->GetRect().height / ppu});
}

AnyTexturePtr Image::MainTexture() const {
    const SpritePtr& s = ActiveSprite();
    return s ? s->Texture() : nullptr;
}

void RawImage::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!texture || !rt) return;
    rt->SetAnchorMax(rt->GetAnchorMin());
    rt->SetSizeDelta({texture->Width() * uvRect.width, texture->Height() * uvRect.height});
}

void RegisterGraphicTypes() {
    ComponentClass<Graphic>("engine.Graphic", "engine")
        .Base<Component>()
        .Property("color", &Graphic::GetColor, &Graphic::SetColor)
        .Property("material", &Graphic::GetMaterial, &Graphic::SetMaterial)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Property("canvas", [](Graphic& g) { return Ref<Canvas>::FromRaw(g.GetCanvas()); })
        .Property("rectTransform",
                  [](Graphic& g) { return Ref<RectTransform>::FromRaw(g.GetRectTransform()); })
        .Property("mainTexture", &Graphic::MainTexture);
    base::RegisterEnum<ImageType>("engine.ImageType",
                                  {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}}, "engine");
    ComponentClass<Image>("engine.Image", "engine")
        .Base<Graphic>()
        .Property("sprite", &Image::GetSprite, &Image::SetSprite)
        .Property("overrideSprite", &Image::ActiveSprite, &Image::SetOverrideSprite)
        .Field("type", &Image::type)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Property("pixelsPerUnit", &Image::PixelsPerUnit)
        .Method("SetNativeSize", &Image::SetNativeSize);
    ComponentClass<RawImage>("engine.RawImage", "engine")
        .Base<Graphic>()
        .Field("texture", &RawImage::texture)
        .Field("uvRect", &RawImage::uvRect)
        .Method("SetNativeSize", &RawImage::SetNativeSize);
}

}  // namespace engine
