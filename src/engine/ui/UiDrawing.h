#pragma once

#include <cstdint>
#include <vector>

#include "engine/object/Object.h"
#include "engine/render/Renderer.h"

namespace engine {

class Canvas;
class Engine;
class Graphic;
class Node;

// The UI's part of each frame and of drawing (an engine service).
//
// After the late updates, the queued graphics are brought up to date: first the size-to-content
// components of the nodes whose layout is dirty, then each active, enabled graphic's material
// and mesh (graphics dirtied meanwhile are taken in the same pass, for a few rounds). Drawing
// lists, for each camera, the root canvases of the camera mode that name it and the world-mode
// canvases on layers it sees, and for the screen's overlay the overlay canvases (and camera-mode
// ones without a live camera); nested canvases that set their own sorting are listed apart.
// A canvas draws its subtree in hierarchy order, each node's enabled graphics in component
// order: vertex colours times the canvas groups' alpha, clipped by the rectangles of the
// enabled RectClip components above, and inside the shapes of the enabled StencilMask
// components above. Under a camera, nodes on layers it does not see draw nothing (their
// children still do).
class UiDrawing : public DrawSource {
public:
    explicit UiDrawing(Engine& engine);
    ~UiDrawing() override;
    UiDrawing(const UiDrawing&) = delete;
    UiDrawing& operator=(const UiDrawing&) = delete;

    void QueueGraphic(Graphic* g);
    // The size-to-content components of a node apply in the next pass.
    void QueueLayout(Node* n);
    // Brings the queued graphics up to date now.
    void RebuildQueued();
    // True while the pass runs.
    static bool RebuildingGraphics();

    void PrepareFrame() override { RebuildQueued(); }
    void CollectForCamera(const Camera& camera, std::vector<DrawItem>& out) override;
    void CollectOverlay(std::vector<DrawItem>& out) override;
    void Draw(const DrawItem& item, DrawView& view) override;

private:
    struct Walk;
    void DrawNode(Node* n, DrawView& view, const Walk& w, bool isRoot);
    void DrawGraphic(Graphic& g, DrawView& view, const Walk& w, StencilOp op, std::uint8_t ref, bool color);

    Engine& engine_;
    Renderer& renderer_;
    std::uint32_t hook_ = 0;
    bool rebuilding_ = false;
    std::vector<Ref<Graphic>> queue_;
    std::vector<Ref<Node>> layouts_;
};

}  // namespace engine
