/*
 * Rebuilds queued layouts and graphic meshes once a frame after late update, then hands canvases
 * to the renderer as draw items and paints each one by walking its node tree. The collect calls
 * only list root canvases and those that override sorting; Draw later turns an item back into its
 * canvas. On the way down, a Walk carries the clip, alpha and mask depth. Each node gets its own
 * copy, so what it sets reaches its children but not its siblings.
 */
#include "engine/ui/UiDrawing.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/object/Engine.h"
#include "engine/object/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"

namespace engine {

struct UiDrawing::Walk {
    PixelRect clip{0, 0, 1 << 30, 1 << 30};
    float alpha = 1;
    std::uint8_t stencil = 0;  // the depth of masks drawing is inside
};

namespace {

// Rebuilding can queue more work, so the queues are drained in rounds. The limit keeps graphics
// that requeue each other from holding up the frame; what is left waits for the next call.
constexpr int kRounds = 8;

// The far edges are summed in 64 bits because x + width may pass the int range. {0, 0, 100, 100}
// with {80, 20, 50, 50} gives {80, 20, 20, 50}; boxes that do not meet get a size of 0, not a
// negative one.
PixelRect Intersect(PixelRect a, PixelRect b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width);
    const std::int64_t y1 =
        std::min<std::int64_t>(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height);
    return {x0, y0, static_cast<int>(std::max<std::int64_t>(0, x1 - x0)),
            static_cast<int>(std::max<std::int64_t>(0, y1 - y0))};
}

// The pixels whose centres lie in the screen box of a rectangle, as triangles cover them.
PixelRect ScreenBox(const RectTransform& rt, const DrawView& view) {
    // One corner that cannot be projected empties the whole box, which hides everything clipped by
    // it.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    for (const Vector3& c : rt.WorldCorners()) {
        RasterVertex v;
        if (!view.Project(c, v) || !std::isfinite(v.x) || !std::isfinite(v.y)) return {0, 0, 0, 0};
        x0 = first ? v.x : std::min(x0, v.x), x1 = first ? v.x : std::max(x1, v.x);
        y0 = first ? v.y : std::min(y0, v.y), y1 = first ? v.y : std::max(y1, v.y);
        first = false;
    }
    // Pixel i has its centre at i + 0.5, so the first one covered is ceil(f - 0.5). Edges 10.2 and
    // 20.7 give 10 and 21, that is pixels 10 to 20. The clamp keeps the cast to int defined and
    // lets the difference of two edges, at most 2e9, still fit.
    auto edge = [](float f) { return static_cast<int>(std::clamp(std::ceil(f - 0.5f), -1.0e9f, 1.0e9f)); };
    const int a = edge(x0), b = edge(y0);
    return {a, b, std::max(0, edge(x1) - a), std::max(0, edge(y1) - b)};
}

bool OwnsSorting(const Node* n) {
    for (const auto& c : n->GetComponents<Canvas>())
        if (c->GetEnabled() && c->overrideSorting) return true;
    return false;
}

}  // namespace

UiDrawing::UiDrawing(Engine& engine) : engine_(engine), renderer_(engine.Service<Renderer>()) {
    renderer_.AddSource(this);
    hook_ = engine.AddFrameHook(FramePhase::AfterLateUpdate, [this] { RebuildQueued(); });
}

// Both registrations hold this object's address, so they must be undone before it goes.
UiDrawing::~UiDrawing() {
    engine_.RemoveFrameHook(hook_);
    renderer_.RemoveSource(this);
}

bool UiDrawing::RebuildingGraphics() {
    Engine* e = Engine::CurrentOrNull();
    return e && e->Service<UiDrawing>().rebuilding_;
}

void UiDrawing::QueueGraphic(Graphic* g) {
    queue_.push_back(Ref<Graphic>::FromRaw(g));
}

void UiDrawing::QueueLayout(Node* n) {
    if (n) layouts_.push_back(Ref<Node>::FromRaw(n));
}

void UiDrawing::RebuildQueued() {
    // A call made from inside a rebuild returns at once; what it queued is picked up by a later
    // round of the outer loop.
    if (rebuilding_) return;
    rebuilding_ = true;
    // Clears the flag on every way out, including an exception that the handlers below do not
    // catch.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{rebuilding_};
    for (int round = 0; round < kRounds && (!queue_.empty() || !layouts_.empty()); ++round) {
        std::vector<Ref<Graphic>> graphics;
        // Swapping empties the member queues first, so work queued during this round lands in the
        // next one and does not disturb the loops.
        graphics.swap(queue_);
        std::vector<Ref<Node>> nodes;
        nodes.swap(layouts_);
        for (const auto& r : graphics) {
            Graphic* g = r.Get();
            if (!g) continue;
            g->queued_ = false;
            if (g->layoutDirty_ && g->IsActiveAndEnabled()) {
                g->layoutDirty_ = false;
                nodes.push_back(Ref<Node>::FromRaw(g->GetNode()));
            }
        }
        // Fitters run before any mesh of the round is rebuilt, so meshes see the fitted sizes. A
        // node queued several times is fitted once, at its first place in the list.
        std::vector<Node*> seen;
        for (const auto& r : nodes) {
            Node* n = r.Get();
            if (!n || std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
            seen.push_back(n);
            try {
                UiLayout::ApplyFitters(*n);
            } catch (const std::exception& e) {
                engine_.ReportError("layout", e.what());
            }
        }
        // The references are resolved again, since a graphic may have gone or been disabled while
        // the fitters ran.
        for (const auto& r : graphics) {
            Graphic* g = r.Get();
            // Inactive graphics keep their flags and queue again when enabled.
            if (!g || !g->IsActiveAndEnabled()) continue;
            try {
                g->Rebuild();
            } catch (const std::exception& e) {
                engine_.ReportError("mesh rebuild", e.what());
            }
        }
    }
}

void UiDrawing::CollectForCamera(const Camera& camera, std::vector<DrawItem>& out) {
    for (Canvas* c : Canvas::All()) {
        if (!c->IsActiveAndEnabled()) continue;
        Canvas* root = c->RootCanvas();
        // A nested canvas is drawn within its root's walk unless it overrides sorting. It then
        // becomes an item with its own order, but the root still decides the mode, camera and
        // depth.
        if (c != root && !c->overrideSorting) continue;
        Node* rn = root->GetNode();
        if (root->renderMode == CanvasMode::ScreenCamera) {
            if (root->worldCamera.Get() == &camera && camera.IsActiveAndEnabled())
                out.push_back({this, c, c->EffectiveSortingOrder(), root->planeDistance});
        } else if (root->renderMode == CanvasMode::World) {
            if (rn && Camera::SeesLayer(camera, rn->GetLayer()))
                out.push_back(
                    {this, c, c->EffectiveSortingOrder(), Camera::SortKeyOf(camera, rn->GetPosition())});
        }
    }
}

void UiDrawing::CollectOverlay(std::vector<DrawItem>& out) {
    for (Canvas* c : Canvas::All()) {
        if (!c->IsActiveAndEnabled()) continue;
        Canvas* root = c->RootCanvas();
        if (c != root && !c->overrideSorting) continue;
        // A camera canvas whose camera is missing or inactive falls back to the overlay.
        // CollectForCamera demands an active camera, so such a canvas is not listed twice.
        const bool overlay = root->renderMode == CanvasMode::ScreenOverlay ||
                             (root->renderMode == CanvasMode::ScreenCamera &&
                              !(root->worldCamera.Get() && root->worldCamera->IsActiveAndEnabled()));
        if (overlay) out.push_back({this, c, c->EffectiveSortingOrder(), 0});
    }
}

void UiDrawing::Draw(const DrawItem& item, DrawView& view) {
    auto* c = static_cast<Canvas*>(const_cast<void*>(item.what));
    Node* n = c->GetNode();
    if (!n) return;
    Walk w;
    // Starts from the parent because DrawNode applies the canvas node's own groups. With 0.5 above
    // and 0.5 on the node the result is 0.25; starting at the node would count its group twice.
    w.alpha = CanvasGroup::CombinedAlpha(n->GetParent());
    DrawNode(n, view, w, true);
}

void UiDrawing::DrawGraphic(Graphic& g, DrawView& view, const Walk& w, StencilOp op, std::uint8_t ref,
                            bool color) {
    // Catches meshes made dirty after the frame's rebuild or left over from its last round.
    if (g.IsMeshDirty()) g.Rebuild();
    const VertexList& mesh = g.GetMesh();
    const Color tint = g.CurrentTint();
    const float alpha = std::min(w.alpha * tint.a, 1.0f);
    // Written as a negated comparison so that a NaN alpha is skipped too.
    if (mesh.Empty() || !(alpha > 0)) return;
    RasterState st;
    st.tint = {tint.r, tint.g, tint.b, alpha};
    st.clip = w.clip;
    st.stencil = op;
    st.stencilRef = ref;
    st.writeColor = color;
    const AnyTexturePtr main = g.MainTexture();
    const MaterialPtr material = g.GetMaterial();
    const Matrix4 toWorld = g.GetNode()->LocalToWorldMatrix();
    // Shaders see positions in the graphic's canvas (soft masks are placed there).
    const Canvas* canvas = g.GetCanvas();
    const Node* cn = canvas ? canvas->GetNode() : nullptr;
    const Matrix4 toCanvas = cn ? cn->WorldToLocalMatrix() * toWorld : toWorld;
    view.DrawMesh(toWorld, mesh, main.get(), material.get(), st, &toCanvas);
}

void UiDrawing::DrawNode(Node* n, DrawView& view, const Walk& parent, bool isRoot) {
    if (!n->ActiveFlag() || n->IsBeingDestroyed()) return;
    if (!isRoot && OwnsSorting(n)) return;  // drawn as an item of its own
    Walk w = parent;
    // A group at 0.8 under an alpha of 0.5 gives 0.4; with ignoreParentGroups it gives 0.8,
    // dropping what was gathered so far.
    for (const auto& g : n->GetComponents<CanvasGroup>())
        if (g->GetEnabled()) w.alpha = g->ignoreParentGroups ? g->alpha : w.alpha * g->alpha;

    std::vector<Graphic*> graphics;
    for (const auto& c : n->Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && c->IsLive() && c->GetEnabled())
            graphics.push_back(g);
    std::shared_ptr<StencilMask> mask;
    for (const auto& m : n->GetComponents<StencilMask>())
        if (m->GetEnabled()) {
            mask = m;
            break;
        }
    // The node's first graphic gives the mask its shape. Without a graphic, or at depth 255, where
    // the 8-bit ref would wrap to 0, the mask has no effect.
    Graphic* shape = mask && !graphics.empty() && w.stencil < 255 ? graphics.front() : nullptr;
    const bool sees = view.SeesLayer(n->GetLayer());
    const StencilOp inside = w.stencil ? StencilOp::Test : StencilOp::Off;
    const auto ref = static_cast<std::uint8_t>(w.stencil + 1);
    // The shape is drawn even when its layer is not seen or showGraphic is off, just without
    // colour, because the children still need its stencil. A mask at the top writes ref 1, one
    // nested in it writes 2, and graphics inside both test against 2.
    for (Graphic* g : graphics) {
        if (g == shape)
            DrawGraphic(*g, view, w, StencilOp::Write, ref, sees && mask->showGraphic);
        else if (sees)
            DrawGraphic(*g, view, w, inside, w.stencil, true);
    }

    // Clip and mask depth change only for the children; the node's own graphics were drawn with w.
    Walk below = w;
    if (shape) below.stencil = ref;
    for (const auto& clip : n->GetComponents<RectClip>())
        if (clip->GetEnabled())
            if (auto rt = n->GetComponent<RectTransform>()) {
                below.clip = Intersect(below.clip, ScreenBox(*rt, view));
                break;
            }
    const auto children = n->Children();
    for (const auto& child : children) DrawNode(child.get(), view, below, false);
    // Runs after the children and with the same w and ref as the Write pass, so it covers the same
    // pixels and later siblings find the stencil at their own depth.
    if (shape) DrawGraphic(*shape, view, w, StencilOp::Erase, ref, false);
}

}  // namespace engine
