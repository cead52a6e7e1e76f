#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Engine;
class DrawSource;
class Material;
class MeshRenderer;
class SpriteRenderer;

// One thing a camera draws, sorted with everything else it draws: lower sorting orders first,
// then the farther first; equal keys keep the order in which the sources listed them.
struct DrawItem {
    DrawSource* source = nullptr;
    const void* what = nullptr;
    int sortingOrder = 0;
    float distance = 0;
};

// Where a draw goes and how world points reach its pixels: through a camera into its part of
// its target, or (without a camera) straight onto the screen, world x and y being pixels.
class DrawView {
public:
    DrawView(RasterTarget& target, const Camera* camera, PixelRect viewport);
    RasterTarget& Target() { return target_; }
    const Camera* GetCamera() const { return camera_; }
    PixelRect Viewport() const { return viewport_; }
    // Whether a layer is drawn: every layer without a camera.
    bool SeesLayer(int layer) const;
    // Target pixels and 1 / depth of a world point; false behind the camera or outside its
    // near and far distances.
    bool Project(Vector3 world, RasterVertex& out) const;
    // The distance of a world point in front of the camera (0 without one).
    float Depth(Vector3 world) const;

    // Draws a mesh given in a node's space: triangles of a part with its texture, the rest with
    // `mainTexture`, through the material's shader program, every fragment times `state.tint`.
    // `localToSpace` places the vertices in the source's drawing space for fragment functions
    // (without it that space is the node's own).
    void DrawMesh(const Matrix4& localToWorld, const VertexList& mesh, const Texture* mainTexture,
                  const Material* material, RasterState state, const Matrix4* localToSpace = nullptr);

private:
    RasterTarget& target_;
    const Camera* camera_;
    PixelRect viewport_;
    Vector3 position_;
    Quaternion toView_;
    float halfHeight_ = 1, halfWidth_ = 1;  // orthographic: world units; perspective: tangents
    std::vector<RasterVertex> scratch_;
};

// Drawable things of one kind (the UI, world sprites), asked for what they draw each frame.
class DrawSource {
public:
    virtual ~DrawSource() = default;
    // Before a frame is drawn: meshes are brought up to date.
    virtual void PrepareFrame() {}
    virtual void CollectForCamera(const Camera& camera, std::vector<DrawItem>& out) = 0;
    // Drawn on the screen over what every camera drew.
    virtual void CollectOverlay(std::vector<DrawItem>& out) {}
    virtual void Draw(const DrawItem& item, DrawView& view) = 0;
};

// The CPU renderer of an engine. A frame clears the screen to opaque black; then each enabled
// base camera (a camera without render data is one), by depth (equal depths in the order they
// were enabled), clears its part of its target as its clear mode says (the screen stays opaque)
// and draws what the sources list for it, and then the overlay cameras of its stack, in order,
// draw into the same part without clearing it (an overlay camera in no stack draws nothing);
// last the overlay goes onto the screen. Frames are drawn only when drawing is switched on (after
// each frame's late updates) or when the screen's pixels are read and this frame has not been
// drawn yet, so headless runs pay nothing for it.
class Renderer {
public:
    explicit Renderer(Engine& engine);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The current engine's renderer.
    static Renderer& Current();

    void AddSource(DrawSource* source);
    void RemoveSource(DrawSource* source);

    bool DrawingEnabled() const { return drawingEnabled_; }
    void SetDrawingEnabled(bool on) { drawingEnabled_ = on; }

    // Draws the frame now.
    void DrawFrame();
    // The screen as last drawn, drawn first when this frame has not been drawn yet.
    const RenderTexture& Screen();
    // Copies a rectangle of the screen (rows from the bottom); false, with nothing copied, when it
    // leaves the screen.
    bool ReadScreenPixels(PixelRect rect, std::vector<Rgba8>& out);
    std::uint64_t FramesDrawn() const { return framesDrawn_; }

    // World sprites (their renderers list themselves while enabled).
    void AddSprite(SpriteRenderer* s);
    void RemoveSprite(SpriteRenderer* s);
    // Mesh renderers with a mesh filter's mesh (they list themselves while enabled).
    void AddMesh(MeshRenderer* m);
    void RemoveMesh(MeshRenderer* m);
    // Draws the mesh renderers a camera sees on the layers of a mask, far ones first, with
    // `material` in place of their own (their own when null).
    void DrawMeshes(const Camera& camera, RasterTarget& target, PixelRect viewport, int layerMask,
                    const Material* material);

private:
    class Sprites;
    class Meshes;
    // After a camera's own drawing: the pipeline's passes, then the lines of the camera hooks.
    void AfterCamera(Camera& camera, RasterTarget& target, PixelRect viewport);
    void EnsureScreen();

    Engine& engine_;
    std::uint32_t hook_ = 0;
    bool drawingEnabled_ = false;
    bool drawing_ = false;
    std::int64_t drawnAtFrame_ = -1;
    std::uint64_t framesDrawn_ = 0;
    std::shared_ptr<RenderTexture> screen_;
    std::unique_ptr<RasterTarget> screenTarget_;
    std::unique_ptr<Sprites> sprites_;
    std::unique_ptr<Meshes> meshes_;
    std::vector<DrawSource*> sources_;
    std::vector<DrawItem> items_;
};

}  // namespace engine
