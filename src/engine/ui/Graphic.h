#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Signal.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Implemented by components on a graphic's node that change its mesh once the graphic has
// built it (a text's letter spacing, an outline). They run in component order, each enabled
// one seeing what the ones before it made.
class MeshEffect {
public:
    virtual ~MeshEffect() = default;
    virtual void EditMesh(VertexList& mesh) = 0;
};

// Sizes a node can be laid out at, in rectangle units; flexible sizes below 0 mean none.
struct LayoutValues {
    float minWidth = 0, preferredWidth = 0, flexibleWidth = -1;
    float minHeight = 0, preferredHeight = 0, flexibleHeight = -1;
    int priority = 0;
};

// Implemented by components whose content has a natural size (texts, images).
class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    virtual LayoutValues GetLayoutValues() = 0;
};

// A drawn UI element: a colour, a material, whether touches can hit it, and its mesh.
//
// The mesh path: changes mark the graphic dirty (its layout, its mesh, its material), which
// tells the listeners of that flag and queues the graphic; after each frame's late updates the
// queued graphics that are active and enabled bring their layout and then their mesh up to
// date: PopulateMesh fills the vertex list (local positions, colour, first texture coordinate,
// triangles), then the node's mesh effects run. The renderer draws the mesh as built. A graphic
// needs a rectangle, so one is added to its node when it wakes and there is none.
class Graphic : public Component, public RectSizeObserver, public LayoutSource {
public:
    Color GetColor() const { return color_; }
    virtual void SetColor(Color c);
    // The material set on the element, or the shared default one.
    MaterialPtr GetMaterial() const { return material_ ? material_ : DefaultMaterial(); }
    void SetMaterial(MaterialPtr m);
    bool HasOwnMaterial() const { return material_ != nullptr; }
    bool raycastTarget = true;
    // A tint over the built mesh that controls fade towards as their state changes; applied when
    // drawn, so a fade never rebuilds the mesh. A fade under way goes on from where it is.
    void CrossFadeTint(Color target, float seconds);
    // The tint now, by the unscaled clock.
    Color CurrentTint() const;

    RectTransform* GetRectTransform() const;
    // The nearest enabled canvas on the node or above it.
    Canvas* GetCanvas() const;
    // Filter of UI ray casts, after the rectangle test: elements with holes or shapes say here
    // whether the point really hits them.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* camera) const { return true; }
    // The texture drawn where the mesh has no part of its own; null draws white.
    virtual AnyTexturePtr MainTexture() const { return nullptr; }

    static const MaterialPtr& DefaultMaterial();

    // ---- the mesh path ----
    void MarkAllDirty();
    void MarkLayoutDirty();
    void MarkMeshDirty();
    void MarkMaterialDirty();
    bool IsMeshDirty() const { return meshDirty_; }
    bool IsLayoutDirty() const { return layoutDirty_; }
    bool IsMaterialDirty() const { return materialDirty_; }
    // Told every time the flag is raised.
    Signal<>& MeshDirtied() { return meshDirtied_; }
    Signal<>& MaterialDirtied() { return materialDirtied_; }
    Signal<>& LayoutDirtied() { return layoutDirtied_; }

    // Brings what is dirty up to date now: the material, then the mesh.
    void Rebuild();
    // Builds the mesh now, dirty or not: PopulateMesh, then the mesh effects.
    void RebuildMesh();
    // The mesh as last built, in the node's space.
    const VertexList& GetMesh() const { return mesh_; }
    // For effects that change built vertices later (bent texts): drawn as they are until the
    // next rebuild.
    VertexList& MutableMesh() { return mesh_; }
    std::uint64_t MeshBuildCount() const { return meshBuilds_; }
    // The rectangle the mesh fills, in the node's space (canvases here do not snap to pixels).
    Rect MeshRect() const;

    LayoutValues GetLayoutValues() override { return {}; }

    void Awake() override;
    void OnEnable() override;
    void OnRectSizeChanged() override { MarkMeshDirty(); }
    void OnRectMoved() override { MarkMeshDirty(); }

protected:
    // Fills the vertex list for the current rectangle: a plain graphic is one quad in its
    // colour, corners bottom left, top left, top right, bottom right, texture (0, 0) to (1, 1).
    virtual void PopulateMesh(VertexList& mesh);
    // After the material changed (the base does nothing).
    virtual void ApplyMaterial() {}
    // The graphic's colour as the vertices carry it.
    Rgba8 VertexColor() const { return Rgba8(color_); }

private:
    void Queue();
    // The node's rectangle and mesh effects, looked up again when its components change.
    void RefreshLookups(Node* n) const;

    Color color_ = Color::white;
    Color tintFrom_ = Color::white, tintTo_ = Color::white;
    double tintStart_ = 0;
    float tintSeconds_ = 0;
    MaterialPtr material_;
    bool meshDirty_ = true, layoutDirty_ = true, materialDirty_ = true;
    bool queued_ = false;
    VertexList mesh_;
    std::uint64_t meshBuilds_ = 0;
    mutable std::uint32_t lookupVersion_ = 0;
    mutable bool lookedUp_ = false;
    mutable RectTransform* rect_ = nullptr;
    mutable std::vector<MeshEffect*> effects_;
    mutable std::weak_ptr<Canvas> canvas_;
    mutable std::uint64_t canvasVersion_ = 0;
    mutable bool canvasFound_ = false;
    Signal<> meshDirtied_, materialDirtied_, layoutDirtied_;

    friend class UiDrawing;
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillShape { Horizontal = 0, Vertical = 1, AroundCorner = 2, AroundEdge = 3, AroundCentre = 4 };

// A sprite drawn in a rectangle. The override sprite, when set, is shown instead. A shown
// sprite still waiting for its atlas (no texture yet) draws nothing until an atlas binds it.
//
// Kinds: simple (the sprite stretched over the rectangle, its trimmed margins kept in
// proportion, optionally keeping its aspect); sliced (the nine-slice border kept at its size in
// canvas units, shrunk when the rectangle is smaller than the border, the middle stretched and
// drawn when `fillCenter`); tiled (the middle repeated at its size, the border's edges repeated
// along them; at most kMaxTiles tiles, larger tiles beyond that); filled (the simple quad cut
// by `fillAmount`: horizontally from the left (start 0) or right (1), vertically from the
// bottom (0) or top (1), or turning around a corner (a quarter turn; starts bottom left, top
// left, top right, bottom right), an edge's middle (a half turn; starts bottom, left, top,
// right) or the centre (a whole turn; starts below, right, above, left), clockwise or not; the
// angle is measured in the rectangle's own proportions, so half of a quarter turn reaches the
// opposite corner).
class Image : public Graphic {
public:
    static constexpr int kMaxTiles = 16384;

    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr s);
    const SpritePtr& GetOverrideSprite() const { return override_; }
    void SetOverrideSprite(SpritePtr s);
    // The sprite that is shown.
    const SpritePtr& ActiveSprite() const { return override_ ? override_ : sprite_; }

    ImageType GetImageType() const { return type_; }
    void SetImageType(ImageType t) { Set(type_, t); }
    float GetFillAmount() const { return fillAmount_; }
    // Clamped to 0..1; not a number is 0.
    void SetFillAmount(float f);
    bool GetFillCenter() const { return fillCenter_; }
    void SetFillCenter(bool on) { Set(fillCenter_, on); }
    FillShape GetFillShape() const { return fillShape_; }
    void SetFillShape(FillShape m) { Set(fillShape_, m); }
    int GetFillStart() const { return fillStart_; }
    void SetFillStart(int o) { Set(fillStart_, o); }
    bool GetFillTurnsClockwise() const { return fillTurnsClockwise_; }
    void SetFillTurnsClockwise(bool on) { Set(fillTurnsClockwise_, on); }
    bool GetPreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { Set(preserveAspect_, on); }
    float GetPixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float m) { Set(pixelsPerUnitMultiplier_, m); }

    // Sprite pixels per canvas unit.
    float PixelsPerUnit() const;
    // Sizes the rectangle to the shown sprite's pixels at the canvas's pixels per unit.
    void SizeToPixels();
    AnyTexturePtr MainTexture() const override;
    LayoutValues GetLayoutValues() override;
    void OnDestroy() override;

protected:
    void PopulateMesh(VertexList& mesh) override;

private:
    void WaitForAtlas();
    template <class T>
    void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        MarkAllDirty();
    }

    SpritePtr sprite_;
    SpritePtr override_;
    ImageType type_ = ImageType::Simple;
    float fillAmount_ = 1.0f;
    bool fillCenter_ = true;
    FillShape fillShape_ = FillShape::AroundCentre;
    int fillStart_ = 0;
    bool fillTurnsClockwise_ = true;
    bool preserveAspect_ = false;
    float pixelsPerUnitMultiplier_ = 1.0f;
    std::uint32_t atlasWait_ = 0;
};

// A texture drawn in a rectangle, with the part of it to show.
class TextureImage : public Graphic {
public:
    const AnyTexturePtr& GetTexture() const { return texture_; }
    void SetTexture(AnyTexturePtr t);
    Rect GetUvRect() const { return uvRect_; }
    void SetUvRect(Rect r);
    void SizeToPixels();
    AnyTexturePtr MainTexture() const override { return texture_; }

protected:
    void PopulateMesh(VertexList& mesh) override;

private:
    AnyTexturePtr texture_;
    Rect uvRect_{0, 0, 1, 1};
};

// Image meshes, for graphics that draw sprites their own way and for tests: `rect` in the
// node's space, `ppu` sprite pixels per rectangle unit.
namespace ImageMesh {
void Simple(VertexList& mesh, const Sprite* sprite, Rect rect, Rgba8 color, bool preserveAspect);
void Sliced(VertexList& mesh, const Sprite& sprite, Rect rect, Rgba8 color, float ppu, bool fillCenter);
void Tiled(VertexList& mesh, const Sprite& sprite, Rect rect, Rgba8 color, float ppu, bool fillCenter);
void Filled(VertexList& mesh, const Sprite* sprite, Rect rect, Rgba8 color, FillShape method, int origin,
            bool clockwise, float amount, bool preserveAspect);
}  // namespace ImageMesh

void RegisterGraphicTypes();

}  // namespace engine
