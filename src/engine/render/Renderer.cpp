/*
 * Draws the whole frame on the CPU, once a frame from a hook after the late update or earlier when
 * the screen is asked for. Sources collect DrawItems for a camera, the items are sorted, and each
 * is handed back to its source, which draws through a DrawView that projects vertices and passes
 * triangles to a RasterTarget. Base cameras go by depth, each followed by its overlay stack, and
 * items without a camera come last, on the screen. The item list and vertex buffers are reused
 * between draws, so the drawing code is not reentrant and DrawFrame guards against nested calls.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/object/Engine.h"
#include "engine/render/CameraRenderData.h"
#include "engine/render/ImmediateLines.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RendererPasses.h"
#include "engine/render/Renderers.h"
#include "engine/render/Shaders.h"

namespace engine {

namespace {

// The far edges are summed in 64 bits, so x + width cannot overflow. Rectangles that do not meet
// give a width or height of zero, not a negative one, and callers test for that zero.
PixelRect Intersect(PixelRect a, PixelRect b) {
    const std::int64_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width);
    const std::int64_t y1 =
        std::min<std::int64_t>(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height);
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::max<std::int64_t>(0, x1 - x0)),
            static_cast<int>(std::max<std::int64_t>(0, y1 - y0))};
}

// Rounds the edges, not the size, so areas sharing an edge meet without a gap or overlap. With x =
// 0.4 and width = 10.4 the edges become 0 and 11, and a neighbour starting at 10.8 also starts at
// 11.
PixelRect PixelsOf(Rect r) {
    const int x0 = Scalar::RoundToInt(r.x), y0 = Scalar::RoundToInt(r.y);
    const int x1 = Scalar::RoundToInt(r.x + r.width), y1 = Scalar::RoundToInt(r.y + r.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

// ---- views ----

DrawView::DrawView(RasterTarget& target, const Camera* camera, PixelRect viewport)
    : target_(target), camera_(camera), viewport_(viewport) {
    // Without a camera the view fields stay unset; Project and Depth return before they would read
    // them.
    if (!camera_) return;
    const Node* n = camera_->GetNode();
    position_ = n ? n->GetPosition() : Vector3::zero;
    toView_ = Quaternion::Inverse(n ? n->GetRotation() : Quaternion::identity);
    const float aspect = viewport.height > 0 ? static_cast<float>(viewport.width) / viewport.height : 1.0f;
    // Half the visible height: in world units for an orthographic camera, at distance 1 for a
    // perspective one. A field of view of 90 degrees gives tan(45°) = 1, and Project scales it by
    // the depth.
    halfHeight_ = camera_->orthographic ? camera_->orthographicSize
                                        : std::tan(camera_->fieldOfView * 0.5f * Scalar::RadiansPerDegree);
    halfWidth_ = halfHeight_ * aspect;
}

bool DrawView::SeesLayer(int layer) const {
    return !camera_ || Camera::SeesLayer(*camera_, layer);
}

float DrawView::Depth(Vector3 world) const {
    return camera_ ? (toView_ * (world - position_)).z : 0.0f;
}

// Turns a world position into target pixels, and returns false when it lies outside the near to
// far range. Without a camera, x and y are taken as pixels already.
bool DrawView::Project(Vector3 world, RasterVertex& out) const {
    if (!camera_) {
        out.x = world.x;
        out.y = world.y;
        out.w = 1;
        return true;
    }
    const Vector3 l = toView_ * (world - position_);
    // Written as a negated test so that a NaN depth is refused as well.
    if (!(l.z >= camera_->nearDistance && l.z <= camera_->farDistance)) return false;
    float nx, ny;
    if (camera_->orthographic) {
        nx = l.x / halfWidth_;
        ny = l.y / halfHeight_;
        out.w = 1;
    } else {
        // With halfWidth_ = 1, a point at x = 1 and z = 2 gives nx = 0.5, which in a viewport 100
        // pixels wide starting at 0 lands on pixel 75. The point's w is then 1 / z = 0.5.
        nx = l.x / (l.z * halfWidth_);
        ny = l.y / (l.z * halfHeight_);
        out.w = 1.0f / l.z;
    }
    out.x = static_cast<float>(viewport_.x) + (nx + 1.0f) * 0.5f * static_cast<float>(viewport_.width);
    out.y = static_cast<float>(viewport_.y) + (ny + 1.0f) * 0.5f * static_cast<float>(viewport_.height);
    return true;
}

// Projects every vertex once into scratch_, then draws the index list in order, switching material
// and texture for each part. The space coordinates come from localToSpace when it is given,
// otherwise from the mesh's own positions.
void DrawView::DrawMesh(const Matrix4& localToWorld, const VertexList& mesh, const Texture* mainTexture,
                        const Material* material, RasterState state, const Matrix4* localToSpace) {
    const auto vertices = mesh.Vertices();
    if (vertices.empty() || mesh.IndexCount() < 3) return;
    scratch_.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // A vertex that cannot be projected keeps its slot, because the indices refer to positions
        // in scratch_.
        RasterVertex& r = scratch_[i];
        if (!Project(localToWorld.TransformPoint(vertices[i].position), r))
            r.w = std::numeric_limits<float>::quiet_NaN();  // its triangles are left out
        r.color = vertices[i].color;
        r.uv = vertices[i].uv0;
        const Vector3 p =
            localToSpace ? localToSpace->TransformPoint(vertices[i].position) : vertices[i].position;
        r.space = {p.x, p.y};
    }
    // The caller's clip can only narrow the viewport, so nothing is drawn into another camera's
    // area.
    state.clip = Intersect(state.clip, viewport_);
    if (state.clip.width == 0 || state.clip.height == 0) return;
    const RasterState plain = state;
    // Starts from the plain state at each call, so a part's material does not pick up the tint or
    // fragment of the graphic's material. The main colour multiplies the tint already there and
    // does not replace it.
    auto withMaterial = [&plain](const Material* m) {
        RasterState st = plain;
        if (!m) return st;
        if (const ShaderProgram* p = ShaderLibrary::Find(m->Shader())) st.fragment = p->fragment;
        st.material = m;
        if (m->HasColor(Material::kMainColor)) st.tint = st.tint * m->GetMainColor();
        return st;
    };
    const RasterState own = withMaterial(material);
    const auto indices = mesh.Indices();
    // Part ranges are cut to the index list: with 12 indices, first = 9 and count = 6 draws only
    // 3.
    auto draw = [&](const RasterState& base, const Texture* texture, int first, int count) {
        first = std::clamp(first, 0, static_cast<int>(indices.size()));
        count = std::clamp(count, 0, static_cast<int>(indices.size()) - first);
        if (count < 3) return;
        RasterState st = base;
        st.texture = texture;
        target_.DrawTriangles(
            st, scratch_, indices.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
    };
    // Marks the end of what has been handled. With 18 indices and one part at 6 of length 6,
    // indices 0 to 5 and 12 to 17 use the graphic's material and 6 to 11 the part's. Parts need to
    // be in ascending order, since one that starts before the mark is skipped whole.
    int at = 0;
    for (const MeshPart& part : mesh.Parts()) {
        if (part.firstIndex < at) continue;  // parts overlapping earlier ones are not drawn twice
        if (part.firstIndex > at) draw(own, mainTexture, at, part.firstIndex - at);
        // A part's own material stands in for the graphic's.
        draw(part.material ? withMaterial(part.material.get()) : own, part.texture.get(), part.firstIndex,
             part.indexCount);
        at = part.firstIndex + part.indexCount;
    }
    if (at < static_cast<int>(indices.size()))
        draw(own, mainTexture, at, static_cast<int>(indices.size()) - at);
}

// ---- world sprites ----

// The renderers that listed themselves, in the order they came. Leaving is constant time: the
// place is emptied and the holes are closed once they are half the list, so tearing down many
// renderers stays linear and equal sort keys keep drawing in the order of arrival.
template <class T>
class ArrivalList {
public:
    void Add(T* p) {
        // The place recorded here is the one push_back fills next, so the two steps belong
        // together.
        if (!at_.emplace(p, items_.size()).second) return;  // listed already
        items_.push_back(p);
    }
    void Remove(T* p) {
        auto it = at_.find(p);
        if (it == at_.end()) return;
        items_[it->second] = nullptr;
        at_.erase(it);
        // Closing costs a walk over the list, so it waits for more than 16 holes that also make up
        // over half of it: a list of 40 closes at the 21st removal, one of 20 at the 17th.
        if (++holes_ > 16 && holes_ * 2 > items_.size()) Close();
    }
    // The callback must not add or remove entries, as that can move the storage being walked.
    template <class F>
    void ForEach(F&& f) const {
        for (T* p : items_)
            if (p) f(p);
    }

private:
    void Close() {
        // The erase keeps the order of the remaining entries, but their places shift, so each one
        // in at_ is written again.
        std::erase(items_, nullptr);
        holes_ = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) at_[items_[i]] = i;
    }
    std::vector<T*> items_;
    std::unordered_map<T*, std::size_t> at_;
    std::size_t holes_ = 0;
};

// Draws the listed sprite renderers as textured quads. The list holds plain pointers and owns
// nothing, so a renderer has to leave it before it is destroyed.
class Renderer::Sprites : public DrawSource {
public:
    ArrivalList<SpriteRenderer> list;

    void CollectForCamera(const Camera& cam, std::vector<DrawItem>& out) override {
        list.ForEach([&](SpriteRenderer* s) {
            const Node* n = s->GetNode();
            if (!n || !s->IsActiveAndEnabled() || !s->sprite || !s->sprite->HasTexture() ||
                !Camera::SeesLayer(cam, n->GetLayer()))
                return;
            out.push_back({this, s, s->sortingOrder, Camera::SortKeyOf(cam, n->GetPosition())});
        });
    }

    // Uses the node and the sprite without a check, relying on CollectForCamera having let through
    // only renderers that have both.
    void Draw(const DrawItem& item, DrawView& view) override {
        const auto* s = static_cast<const SpriteRenderer*>(item.what);
        const Node* n = s->GetNode();
        const Sprite& sp = *s->sprite;
        const float ppu = sp.PixelsPerUnit();
        const Vector2 off = sp.TrimOffset() - sp.Pivot();
        const Rect tr = sp.TextureRect();
        // Corners are measured from the pivot in units, which puts the pivot on the node's origin.
        // With 100 pixels per unit, no trim offset, a pivot at 50 and a width of 100, x runs from
        // -0.5 to 0.5.
        const float x0 = off.x / ppu, y0 = off.y / ppu, x1 = (off.x + tr.width) / ppu,
                    y1 = (off.y + tr.height) / ppu;
        Vector4 uv = sp.OuterUv();
        // Swapping the texture edges mirrors the picture inside an unchanged quad, so the corners
        // and their order stay as they are.
        if (s->flipX) std::swap(uv.x, uv.z);
        if (s->flipY) std::swap(uv.y, uv.w);
        const Rgba8 c(s->color);
        quad_.Clear();
        quad_.AddQuad({{x0, y0, 0}, c, {uv.x, uv.y}}, {{x0, y1, 0}, c, {uv.x, uv.w}},
                      {{x1, y1, 0}, c, {uv.z, uv.w}}, {{x1, y0, 0}, c, {uv.z, uv.y}});
        view.DrawMesh(n->LocalToWorldMatrix(), quad_, sp.Texture().get(), nullptr, {});
    }

private:
    VertexList quad_;
};

// ---- meshes ----

class Renderer::Meshes : public DrawSource {
public:
    ArrivalList<MeshRenderer> list;

    // Gives null for whatever cannot be drawn: no node, no filter, no live mesh or no triangles.
    // The filter keeps the mesh; the pointer is only borrowed.
    static const Mesh* MeshOf(const MeshRenderer* r) {
        const Node* n = r->GetNode();
        auto filter = n ? n->GetComponent<MeshFilter>() : nullptr;
        const Mesh* m = filter ? filter->mesh.get() : nullptr;
        return m && m->IsLive() && !m->Triangles().empty() ? m : nullptr;
    }

    // A renderer has to pass both the camera's own layer test and layerMask. A mask of 4 lets
    // through layer 2 alone; ~0 lets every layer through. The shift is done unsigned and limited
    // to 31 to stay defined.
    void Collect(const Camera& cam, int layerMask, std::vector<DrawItem>& out) {
        list.ForEach([&](MeshRenderer* r) {
            const Node* n = r->GetNode();
            if (!n || !r->IsActiveAndEnabled() || !MeshOf(r) || !Camera::SeesLayer(cam, n->GetLayer()) ||
                ((static_cast<unsigned>(layerMask) >> (n->GetLayer() & 31)) & 1u) == 0)
                return;
            out.push_back({this, r, 0, Camera::DepthOf(cam, n->GetPosition())});
        });
    }
    void CollectForCamera(const Camera& cam, std::vector<DrawItem>& out) override { Collect(cam, ~0, out); }

    void Draw(const DrawItem& item, DrawView& view) override { DrawWith(item, view, nullptr); }

    // Draws with the given material in place of the renderer's own, or with its own when that is
    // null.
    void DrawWith(const DrawItem& item, DrawView& view, const Material* material) {
        const auto* r = static_cast<const MeshRenderer*>(item.what);
        const Mesh* m = MeshOf(r);
        if (!m) return;
        const Material* mat = material ? material : r->GetSharedMaterial().get();
        const auto& corners = m->Vertices();
        const auto& uv = m->UV();
        vertices_.Clear();
        // Vertices are white so that they leave texture and tint unchanged, and a mesh with too
        // few texture coordinates gets zero for the rest.
        for (std::size_t i = 0; i < corners.size(); ++i)
            vertices_.AddVertex(corners[i], {255, 255, 255, 255}, i < uv.size() ? uv[i] : Vector2::zero);
        const auto& t = m->Triangles();
        // One or two leftover indices are ignored: 7 indices make two triangles.
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) vertices_.AddTriangle(t[i], t[i + 1], t[i + 2]);
        // Held as a shared pointer so that the texture lives through the draw, which gets only a
        // plain pointer.
        AnyTexturePtr main = mat ? mat->GetTexture(Material::kMainTexture) : nullptr;
        RasterState state;
        if (!r->GetParameters().Empty()) state.parameters = &r->GetParameters();
        view.DrawMesh(r->GetNode()->LocalToWorldMatrix(), vertices_, main.get(), mat, state);
    }

private:
    VertexList vertices_;
};

void Renderer::AddMesh(MeshRenderer* m) {
    meshes_->list.Add(m);
}

void Renderer::RemoveMesh(MeshRenderer* m) {
    meshes_->list.Remove(m);
}

// Draws the meshes of some layers again for a camera, farthest first, with equal distances in
// order of arrival. It neither clears the target nor touches items_.
void Renderer::DrawMeshes(const Camera& camera, RasterTarget& target, PixelRect viewport, int layerMask,
                          const Material* material) {
    std::vector<DrawItem> items;
    meshes_->Collect(camera, layerMask, items);
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    DrawView view(target, &camera, viewport);
    for (const DrawItem& item : items) meshes_->DrawWith(item, view, material);
}

// Runs after a camera's items are drawn: first the pipeline's passes, when a pipeline is set, then
// the immediate lines, which therefore land on top of what the passes drew.
void Renderer::AfterCamera(Camera& camera, RasterTarget& target, PixelRect viewport) {
    if (auto pipeline = RenderPipelineAsset::Current()) {
        RasterPassContext context(*this, camera, target, viewport);
        CameraData data;
        data.camera = &camera;
        data.width = viewport.width;
        data.height = viewport.height;
        pipeline->RunPasses(context, data);
    }
    const std::uint64_t before = ImmediateLines::BatchesEnded();
    ImmediateLines::AfterCamera(camera);
    const auto& drawn = ImmediateLines::Drawn();
    // Only batches ended during this call are drawn, and they sit at the end of the list. If the
    // count goes from 7 to 10 and five batches are held, entries 2 to 4 are drawn. The minimum
    // keeps the start index from dropping below zero when fewer are held than ended.
    const std::size_t added = static_cast<std::size_t>(
        std::min<std::uint64_t>(ImmediateLines::BatchesEnded() - before, drawn.size()));
    DrawView view(target, &camera, viewport);
    for (std::size_t i = drawn.size() - added; i < drawn.size(); ++i) DrawLines(view, drawn[i]);
}

// ---- the renderer ----

Renderer::Renderer(Engine& engine)
    : engine_(engine), sprites_(std::make_unique<Sprites>()), meshes_(std::make_unique<Meshes>()) {
    // Sprites are collected before meshes and before sources added later. The sorts are stable, so
    // this order decides ties.
    sources_.push_back(sprites_.get());
    sources_.push_back(meshes_.get());
    hook_ = engine.AddFrameHook(FramePhase::AfterLateUpdate, [this] {
        if (drawingEnabled_) DrawFrame();
    });
}

// The hook captures this, so it must be gone before the renderer is.
Renderer::~Renderer() {
    engine_.RemoveFrameHook(hook_);
}

Renderer& Renderer::Current() {
    return Engine::Current().Service<Renderer>();
}

// Sources are not owned: a source has to be removed before it is destroyed, and adding it twice
// has no effect.
void Renderer::AddSource(DrawSource* source) {
    if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void Renderer::RemoveSource(DrawSource* source) {
    std::erase(sources_, source);
}

void Renderer::AddSprite(SpriteRenderer* s) {
    sprites_->list.Add(s);
}

void Renderer::RemoveSprite(SpriteRenderer* s) {
    sprites_->list.Remove(s);
}

// Makes the screen texture fit the engine's screen size, taking negative sizes as zero. The
// texture object is kept across size changes and only its pixels are reset; the raster target is
// built anew for the new size.
void Renderer::EnsureScreen() {
    const int w = std::max(0, engine_.Screen().width), h = std::max(0, engine_.Screen().height);
    if (!screen_) screen_ = std::make_shared<RenderTexture>(w, h);
    if (screen_->Width() != w || screen_->Height() != h) {
        screen_->Reset(w, h);
        screenTarget_.reset();
    }
    if (!screenTarget_) screenTarget_ = std::make_unique<RasterTarget>(*screen_);
}

void Renderer::DrawFrame() {
    // A source or pass that asks for the screen while drawing ends up here again; returning at
    // once prevents endless recursion.
    if (drawing_) return;
    drawing_ = true;
    // Lowers the flag on every way out, exceptions included; otherwise no later frame would be
    // drawn.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{drawing_};
    // Works on a copy, so sources may come and go during the frame without upsetting the loops. A
    // source removed midway is still called until the frame ends.
    const auto sources = sources_;
    for (DrawSource* s : sources) s->PrepareFrame();
    EnsureScreen();
    const PixelRect whole{0, 0, screen_->Width(), screen_->Height()};
    // Areas that no camera covers stay opaque black.
    screenTarget_->Clear({0, 0, 0, 255}, whole);

    // Base cameras (and cameras without render data) by depth; overlay cameras only in the
    // stack of a base camera, right after it, into its target and its part of it.
    auto roleOf = [](const Camera* c) {
        // A camera whose render data is missing or disabled counts as a base camera.
        const Node* n = c->GetNode();
        auto data = n ? n->GetComponent<CameraRenderData>() : nullptr;
        return data && data->GetEnabled() ? data->role : CameraRole::Base;
    };
    std::vector<Camera*> cameras;
    for (Camera* c : Camera::All())
        if (c->IsActiveAndEnabled() && roleOf(c) == CameraRole::Base) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Lower sorting orders go first, and within one order the farthest goes first. Items given as
    // (order, distance) of (0, 5), (1, 20) and (0, 9) are drawn as (0, 9), (0, 5), (1, 20).
    auto byOrder = [](const DrawItem& a, const DrawItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.distance > b.distance;
    };
    auto drawCamera = [&](Camera* cam, RasterTarget& target, PixelRect viewport) {
        // Each camera starts with a clean stencil, so masks left by the one before do not cut its
        // items. Colour is kept, which lets an overlay camera draw over its base.
        target.ClearStencil(viewport);
        items_.clear();
        for (DrawSource* s : sources) s->CollectForCamera(*cam, items_);
        DrawView view(target, cam, viewport);
        std::stable_sort(items_.begin(), items_.end(), byOrder);
        for (const DrawItem& item : items_) item.source->Draw(item, view);
        AfterCamera(*cam, target, viewport);
    };
    for (Camera* cam : cameras) {
        // A target that is gone or has no pixels is ignored, and the camera draws to the screen
        // instead.
        const bool toTexture = cam->renderTarget && cam->renderTarget->IsLive() &&
                               cam->renderTarget->Width() > 0 && cam->renderTarget->Height() > 0;
        std::unique_ptr<RasterTarget> own;
        if (toTexture) own = std::make_unique<RasterTarget>(*cam->renderTarget);
        RasterTarget& target = toTexture ? *own : *screenTarget_;
        const PixelRect viewport =
            Intersect(PixelsOf(cam->PixelArea()), {0, 0, target.Width(), target.Height()});
        // A base camera with no visible area also skips its overlay stack.
        if (viewport.width == 0 || viewport.height == 0) continue;
        // Other clear modes keep what is there, such as the picture of a camera with a lower
        // depth.
        if (cam->clearMode == CameraClear::Sky || cam->clearMode == CameraClear::Flat) {
            Color bg = cam->clearColor;
            if (!toTexture) bg.a = 1;  // the screen is opaque
            target.Clear(Rgba8(bg), viewport);
        }
        drawCamera(cam, target, viewport);
        auto data = cam->GetNode()->GetComponent<CameraRenderData>();
        if (!data || !data->GetEnabled()) continue;
        // Copied because drawing an overlay may change the list.
        const auto stack = data->overlays;
        for (const Ref<Camera>& ref : stack) {
            Camera* o = ref.Get();
            // An overlay draws into the base camera's viewport; its own area, target and clear
            // mode are not consulted here.
            if (o && o != cam && o->IsActiveAndEnabled() && roleOf(o) == CameraRole::Overlay)
                drawCamera(o, target, viewport);
        }
    }

    // Last come items that belong to no camera, in pixel coordinates over the whole screen,
    // ordered by sorting order alone.
    screenTarget_->ClearStencil(whole);
    items_.clear();
    for (DrawSource* s : sources) s->CollectOverlay(items_);
    std::stable_sort(items_.begin(), items_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.sortingOrder < b.sortingOrder; });
    DrawView overlay(*screenTarget_, nullptr, whole);
    for (const DrawItem& item : items_) item.source->Draw(item, overlay);

    // Noted at the end, so that Screen does not draw the same frame again.
    drawnAtFrame_ = engine_.GetTime().frames;
    ++framesDrawn_;
}

// Draws the frame first if that has not happened yet, even with drawingEnabled_ off. During a draw
// it returns the unfinished picture, and EnsureScreen makes sure there is a texture to return.
const RenderTexture& Renderer::Screen() {
    if (drawnAtFrame_ != engine_.GetTime().frames || !screen_) DrawFrame();
    EnsureScreen();
    return *screen_;
}

bool Renderer::ReadScreenPixels(PixelRect rect, std::vector<Rgba8>& out) {
    const RenderTexture& s = Screen();
    // Compares by subtraction because x + width could overflow. On a screen 100 wide, a rectangle
    // 30 wide fits at x = 70 but not at 71. A refusal leaves out untouched, while an empty
    // rectangle within bounds succeeds with no pixels.
    if (rect.x < 0 || rect.y < 0 || rect.width < 0 || rect.height < 0 || rect.x > s.Width() - rect.width ||
        rect.y > s.Height() - rect.height)
        return false;
    out.resize(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height));
    const auto& px = s.Pixels();
    // Rows are copied one by one, as the screen's rows are usually longer than the rectangle's,
    // and keep their order.
    for (int row = 0; row < rect.height; ++row)
        std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(rect.y + row) * s.Width() + rect.x, rect.width,
                    out.begin() + static_cast<std::ptrdiff_t>(row) * rect.width);
    return true;
}

}  // namespace engine
