/*
 * Turns property changes of UI elements into rebuilt meshes, and fills those meshes for plain
 * colours, sprites and textures. A setter that sees a real change raises dirty flags, and each
 * flag queues the graphic with the UiDrawing service and tells its listeners. Rebuild then applies
 * the material and refills the mesh through the virtual PopulateMesh, after which the node's mesh
 * effects edit it. Lookups of the rectangle, effects and canvas are cached against version
 * counters, so they are repeated when the node's components or the tree change.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/object/Engine.h"
#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/UiDrawing.h"

namespace engine {

// Made on first use and shared by graphics without a material of their own, so editing it changes
// all of them.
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

// Queue ignores a graphic that is not live, so changes made in that state leave flags raised but
// nothing queued. Marking everything here asks again.
void Graphic::OnEnable() {
    MarkAllDirty();
}

void Graphic::SetColor(Color c) {
    if (color_.EqualsExact(c)) return;
    color_ = c;
    // Colour is stored in the vertices, so the mesh has to be refilled while layout and material
    // stay as they are.
    MarkMeshDirty();
}

namespace {
double UnscaledNow() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetTime().unscaledSinceStart : 0;
}
}  // namespace

void Graphic::CrossFadeTint(Color target, float seconds) {
    // Read before the fields below are overwritten, because it is computed from them. A fade from
    // 1 to 0 over 2 seconds, interrupted after 1 second, goes on from 0.5.
    tintFrom_ = CurrentTint();
    tintTo_ = target;
    tintStart_ = UnscaledNow();
    // Zero, negative and non-finite times become 0, which makes CurrentTint return the target at
    // once.
    tintSeconds_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

Color Graphic::CurrentTint() const {
    if (tintSeconds_ <= 0) return tintTo_;
    const double t = (UnscaledNow() - tintStart_) / tintSeconds_;
    // Written as a negation so that a NaN also ends at the target.
    if (!(t < 1)) return tintTo_;
    // The lower bound holds the starting tint if the clock reads earlier than the start, as it
    // does when UnscaledNow finds no engine and returns 0. Started at 10 for 2 seconds, the fade
    // is a quarter done at 10.5.
    return Color::LerpUnbounded(tintFrom_, tintTo_, static_cast<float>(std::max(t, 0.0)));
}

void Graphic::SetMaterial(MaterialPtr m) {
    if (material_ == m) return;
    material_ = std::move(m);
    MarkMaterialDirty();
}

void Graphic::Queue() {
    // However many flags are raised, queued_ keeps the graphic from being queued twice.
    if (queued_ || !IsLive()) return;
    Engine* e = Engine::CurrentOrNull();
    if (!e || e->IsShutDown()) return;
    queued_ = true;
    e->Service<UiDrawing>().QueueGraphic(this);
}

void Graphic::MarkAllDirty() {
    MarkLayoutDirty();
    MarkMeshDirty();
    MarkMaterialDirty();
}

void Graphic::MarkLayoutDirty() {
    layoutDirty_ = true;
    Queue();
    layoutDirtied_.Invoke();
}

void Graphic::MarkMeshDirty() {
    meshDirty_ = true;
    Queue();
    meshDirtied_.Invoke();
}

void Graphic::MarkMaterialDirty() {
    materialDirty_ = true;
    Queue();
    materialDirtied_.Invoke();
}

// Leaves the layout flag alone. The material goes first, so an ApplyMaterial that marks the mesh
// dirty gets its rebuild in this same call.
void Graphic::Rebuild() {
    if (materialDirty_) {
        materialDirty_ = false;
        ApplyMaterial();
    }
    if (meshDirty_) RebuildMesh();
}

void Graphic::RebuildMesh() {
    // Lowered before the work starts, so a mark made by PopulateMesh or an effect survives for the
    // next rebuild.
    meshDirty_ = false;
    mesh_.Clear();
    PopulateMesh(mesh_);
    ++meshBuilds_;
    Node* n = GetNode();
    if (!n) return;
    if (!lookedUp_ || lookupVersion_ != n->ComponentsVersion()) RefreshLookups(n);
    if (effects_.empty()) return;
    const auto effects = effects_;  // an effect may add or remove components
    for (MeshEffect* effect : effects) {
        // MeshEffect is not itself a Component, so a cross cast is needed to ask whether the
        // effect is live and enabled.
        auto* c = dynamic_cast<Component*>(effect);
        if (c && c->IsLive() && c->GetEnabled()) effect->EditMesh(mesh_);
    }
}

// Const with mutable fields, so that const getters can refresh the cache. Effects are collected in
// component order, which is the order they run in.
void Graphic::RefreshLookups(Node* n) const {
    lookedUp_ = true;
    lookupVersion_ = n->ComponentsVersion();
    rect_ = n->GetComponent<RectTransform>().get();
    effects_.clear();
    for (const auto& c : n->Components())
        if (auto* effect = dynamic_cast<MeshEffect*>(c.get())) effects_.push_back(effect);
}

Rect Graphic::MeshRect() const {
    RectTransform* rt = GetRectTransform();
    return rt ? rt->GetRect() : Rect::zero;
}

void Graphic::PopulateMesh(VertexList& mesh) {
    const Rect r = MeshRect();
    const Rgba8 c = VertexColor();
    mesh.AddQuad({{r.xMin(), r.yMin(), 0}, c, {0, 0}}, {{r.xMin(), r.yMax(), 0}, c, {0, 1}},
                 {{r.xMax(), r.yMax(), 0}, c, {1, 1}}, {{r.xMax(), r.yMin(), 0}, c, {1, 0}});
}

// The cached pointer is raw and does not own the rectangle, so it is checked against the component
// version before use.
RectTransform* Graphic::GetRectTransform() const {
    Node* n = GetNode();
    if (!n) return nullptr;
    if (!lookedUp_ || lookupVersion_ != n->ComponentsVersion()) RefreshLookups(n);
    if (rect_ && rect_->IsLive()) return rect_;
    return n->GetComponent<RectTransform>().get();
}

// A failed search is remembered too: canvas_ stays empty and later calls return null without
// walking up, until the tree version changes. A cached canvas that is no longer live triggers a
// new search.
Canvas* Graphic::GetCanvas() const {
    if (canvasFound_ && canvasVersion_ == Node::TreeVersion()) {
        auto kept = canvas_.lock();
        if (!kept) return nullptr;
        if (kept->IsLive()) return kept.get();
    }
    canvasFound_ = true;
    canvasVersion_ = Node::TreeVersion();
    canvas_.reset();
    for (Node* n = GetNode(); n; n = n->GetParent())
        for (const auto& c : n->Components())
            if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && c->IsLive() && c->GetEnabled()) {
                // Held weakly, so the cache does not keep the canvas alive.
                canvas_ = std::static_pointer_cast<Canvas>(c);
                return canvas;
            }
    return nullptr;
}

// ---- images ----

void Image::SetSprite(SpritePtr s) {
    if (sprite_ == s) return;
    sprite_ = std::move(s);
    MarkAllDirty();
}

void Image::SetOverrideSprite(SpritePtr s) {
    if (override_ == s) return;
    override_ = std::move(s);
    MarkAllDirty();
}

void Image::SetFillAmount(float f) {
    // Infinity becomes 0 as well, not 1.
    Set(fillAmount_, std::isfinite(f) ? Scalar::Clamp01(f) : 0.0f);
}

// A sprite at 200 pixels per unit on a canvas with reference 100 gives 2, so 64 sprite pixels
// cover 32 canvas units. A missing sprite or canvas counts as 100, and a multiplier of 0 or less
// as 1.
float Image::PixelsPerUnit() const {
    const SpritePtr& s = ActiveSprite();
    const float spritePpu = s ? s->PixelsPerUnit() : 100.0f;
    Canvas* c = GetCanvas();
    const float ref = c ? c->referencePixelsPerUnit : 100.0f;
    const float ppu = ref > 0 ? spritePpu / ref : spritePpu / 100.0f;
    return ppu * (pixelsPerUnitMultiplier_ > 0 ? pixelsPerUnitMultiplier_ : 1.0f);
}

void Image::SizeToPixels() {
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

// Without a sprite the defaults stand: no minimum or preferred size. Sliced and tiled images also
// report a minimum, taken from the sprite's MinimumSize.
LayoutValues Image::GetLayoutValues() {
    LayoutValues v;
    const SpritePtr& s = ActiveSprite();
    if (!s) return v;
    const float ppu = PixelsPerUnit();
    v.preferredWidth = s->GetRect().width / ppu;
    v.preferredHeight = s->GetRect().height / ppu;
    if (type_ == ImageType::Sliced || type_ == ImageType::Tiled) {
        v.minWidth = s->MinimumSize().x / ppu;
        v.minHeight = s->MinimumSize().y / ppu;
    }
    return v;
}

// An atlasWait_ of 0 means not waiting; otherwise one subscription is already in place and
// repeated rebuilds add no more.
void Image::WaitForAtlas() {
    if (atlasWait_) return;
    // A weak reference, so that waiting does not keep the image alive.
    std::weak_ptr<Image> self = std::static_pointer_cast<Image>(shared_from_this());
    atlasWait_ = LateAtlas::Registered().Add([self](const LateAtlas&) {
        auto img = self.lock();
        if (!img || !img->IsLive()) return;
        const SpritePtr& s = img->ActiveSprite();
        // Atlases for other sprites also arrive here, so the image stays subscribed until its
        // shown sprite has a texture or there is none to show.
        if (s && !s->HasTexture()) return;
        LateAtlas::Registered().Remove(img->atlasWait_);
        img->atlasWait_ = 0;
        img->MarkAllDirty();
    });
}

void Image::OnDestroy() {
    if (atlasWait_) LateAtlas::Registered().Remove(atlasWait_);
    atlasWait_ = 0;
}

void Image::PopulateMesh(VertexList& mesh) {
    const Sprite* s = ActiveSprite().get();
    const Rect r = MeshRect();
    const Rgba8 c = VertexColor();
    if (!s) {
        Graphic::PopulateMesh(mesh);
        return;
    }
    if (!s->HasTexture()) {
        // The mesh was cleared before this call, so returning now leaves it empty. The handler
        // marks the image dirty once the texture is there.
        WaitForAtlas();
        return;
    }
    const bool bordered = s->Border().LengthSquared() > 0;
    switch (type_) {
        case ImageType::Sliced:
            if (bordered) return ImageMesh::Sliced(mesh, *s, r, c, PixelsPerUnit(), fillCenter_);
            // Without a border there is nothing to slice, so the sprite is stretched over the
            // whole rectangle, whatever preserveAspect_ says.
            return ImageMesh::Simple(mesh, s, r, c, false);
        case ImageType::Tiled:
            return ImageMesh::Tiled(mesh, *s, r, c, PixelsPerUnit(), fillCenter_);
        case ImageType::Filled:
            return ImageMesh::Filled(mesh, s, r, c, fillShape_, fillStart_, fillTurnsClockwise_, fillAmount_,
                                     preserveAspect_);
        case ImageType::Simple:
            return ImageMesh::Simple(mesh, s, r, c, preserveAspect_);
    }
}

// ---- raw images ----

void TextureImage::SetTexture(AnyTexturePtr t) {
    if (texture_ == t) return;
    texture_ = std::move(t);
    MarkAllDirty();
}

void TextureImage::SetUvRect(Rect r) {
    if (r == uvRect_) return;
    uvRect_ = r;
    MarkMeshDirty();
}

// The quad fills the rectangle and uvRect_ picks the part shown: x 0.5 with width 0.5 gives the
// right half of the texture.
void TextureImage::PopulateMesh(VertexList& mesh) {
    const Rect r = MeshRect();
    const Rgba8 c = VertexColor();
    const Rect u = uvRect_;
    mesh.AddQuad({{r.xMin(), r.yMin(), 0}, c, {u.xMin(), u.yMin()}},
                 {{r.xMin(), r.yMax(), 0}, c, {u.xMin(), u.yMax()}},
                 {{r.xMax(), r.yMax(), 0}, c, {u.xMax(), u.yMax()}},
                 {{r.xMax(), r.yMin(), 0}, c, {u.xMax(), u.yMin()}});
}

// Counts one unit per texture pixel, with no canvas scale as Image has. A texture 256 wide with a
// uvRect_ width of 0.5 becomes 128 wide.
void TextureImage::SizeToPixels() {
    RectTransform* rt = GetRectTransform();
    if (!texture_ || !rt) return;
    rt->SetAnchorMax(rt->GetAnchorMin());
    rt->SetSizeDelta({texture_->Width() * uvRect_.width, texture_->Height() * uvRect_.height});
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
        .Property("mainTexture", &Graphic::MainTexture)
        .Method("MarkAllDirty", &Graphic::MarkAllDirty)
        .Method("MarkLayoutDirty", &Graphic::MarkLayoutDirty)
        .Method("MarkMeshDirty", &Graphic::MarkMeshDirty)
        .Method("MarkMaterialDirty", &Graphic::MarkMaterialDirty)
        .Method("RebuildMesh", &Graphic::RebuildMesh)
        .Property("vertexCount", [](Graphic& g) { return g.GetMesh().VertexCount(); })
        .Property("indexCount", [](Graphic& g) { return g.GetMesh().IndexCount(); });
    // These numbers repeat the enum values in Graphic.h, here and for FillShape, so both places
    // must change together.
    base::RegisterEnum<ImageType>("engine.ImageType",
                                  {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}}, "engine");
    base::RegisterEnum<FillShape>(
        "engine.FillShape",
        {{"Horizontal", 0}, {"Vertical", 1}, {"AroundCorner", 2}, {"AroundEdge", 3}, {"AroundCentre", 4}},
        "engine");
    // Reading overrideSprite gives the shown sprite, which is the plain one while no override is
    // set; writing it sets the override.
    ComponentClass<Image>("engine.Image", "engine")
        .Base<Graphic>()
        .Property("sprite", &Image::GetSprite, &Image::SetSprite)
        .Property("overrideSprite", &Image::ActiveSprite, &Image::SetOverrideSprite)
        .Property("type", &Image::GetImageType, &Image::SetImageType)
        .Property("fillAmount", &Image::GetFillAmount, &Image::SetFillAmount)
        .Property("fillCenter", &Image::GetFillCenter, &Image::SetFillCenter)
        .Property("fillShape", &Image::GetFillShape, &Image::SetFillShape)
        .Property("fillStart", &Image::GetFillStart, &Image::SetFillStart)
        .Property("fillTurnsClockwise", &Image::GetFillTurnsClockwise, &Image::SetFillTurnsClockwise)
        .Property("preserveAspect", &Image::GetPreserveAspect, &Image::SetPreserveAspect)
        .Property("pixelsPerUnitMultiplier", &Image::GetPixelsPerUnitMultiplier,
                  &Image::SetPixelsPerUnitMultiplier)
        .Property("pixelsPerUnit", &Image::PixelsPerUnit)
        .Method("SizeToPixels", &Image::SizeToPixels);
    ComponentClass<TextureImage>("engine.TextureImage", "engine")
        .Base<Graphic>()
        .Property("texture", &TextureImage::GetTexture, &TextureImage::SetTexture)
        .Property("uvRect", &TextureImage::GetUvRect, &TextureImage::SetUvRect)
        .Method("SizeToPixels", &TextureImage::SizeToPixels);
}

}  // namespace engine
