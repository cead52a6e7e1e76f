/*
 * Plays back a pipeline's command list for one camera and draws batches of line segments as thin
 * quads. Commands run in list order and share state held by the context: the current target id,
 * the temporaries by id and the global shader values. That state outlives a single Execute call,
 * so a later list sees what an earlier one left. Draws and blits copy the globals into their
 * material just before using it. A blit that involves the camera works on copies of the viewport
 * and writes the result back afterwards.
 */
#include "engine/render/RendererPasses.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"

namespace engine {

RasterPassContext::RasterPassContext(Renderer& renderer, const Camera& camera, RasterTarget& target,
                                     PixelRect viewport)
    : renderer_(renderer), camera_(camera), cameraTarget_(target), viewport_(viewport) {}

// Temporaries that no Release command handed back return to the pool here, so a list may leave
// them open.
RasterPassContext::~RasterPassContext() {
    for (auto& [id, t] : temporaries_) RenderTexture::ReleasePooled(t.texture);
}

// Sets the values on the material object itself, not on a copy, so whoever else holds that
// material shares them.
void RasterPassContext::ApplyGlobals(Material& material) const {
    for (const auto& [name, c] : colors_) material.SetColor(name, c);
    for (const auto& [name, f] : floats_) material.SetFloat(name, f);
    for (const auto& [name, v] : vectors_) material.SetVector(name, v);
}

std::shared_ptr<RenderTexture> RasterPassContext::CameraCopy() const {
    auto copy = std::make_shared<RenderTexture>(viewport_.width, viewport_.height);
    const Texture& from = cameraTarget_.Pixels();
    const auto& src = from.Pixels();
    auto& dst = copy->MutablePixels();
    // Goes row by row because a row of the target is as long as the whole target, not the
    // viewport. With a target 100 wide and a viewport at (10, 20) of width 30, row 2 is read from
    // (20 + 2) * 100 + 10 = 2210 and written at 2 * 30 = 60. Nothing is clipped here, so the
    // viewport must lie inside the target.
    for (int y = 0; y < viewport_.height; ++y)
        std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(viewport_.y + y) * from.Width() + viewport_.x,
                    viewport_.width, dst.begin() + static_cast<std::ptrdiff_t>(y) * viewport_.width);
    return copy;
}

// The reverse of CameraCopy. `from` must have the viewport's size, since its rows are stepped by
// the viewport's width.
void RasterPassContext::WriteCamera(const RenderTexture& from) {
    Texture& to = cameraTarget_.Pixels();
    const auto& src = from.Pixels();
    auto& dst = to.MutablePixels();
    for (int y = 0; y < viewport_.height; ++y)
        std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(y) * viewport_.width, viewport_.width,
                    dst.begin() + static_cast<std::ptrdiff_t>(viewport_.y + y) * to.Width() + viewport_.x);
}

void RasterPassContext::Blit(int source, int dest, Material& material, int pass) {
    auto find = [&](int id) -> RenderTexture* {
        auto it = temporaries_.find(id);
        return it == temporaries_.end() ? nullptr : it->second.texture.get();
    };
    // These own the copies until the function ends; `from` and `to` are only raw pointers into
    // them or into the temporaries. When source and dest are both the camera, two separate copies
    // are made, so the pass does not read what it writes.
    std::shared_ptr<RenderTexture> cameraIn, cameraOut;
    RenderTexture* from = source == kCameraColor ? (cameraIn = CameraCopy()).get() : find(source);
    // The output starts as the camera's present pixels, so a blit that refuses to run writes the
    // same picture back.
    RenderTexture* to = dest == kCameraColor ? (cameraOut = CameraCopy()).get() : find(dest);
    // An id without a temporary skips the blit, before any material is changed.
    if (!from || !to) return;
    ApplyGlobals(material);
    engine::Blit(from, to, material, pass);
    if (cameraOut) WriteCamera(*cameraOut);
}

void RasterPassContext::Execute(const CommandList& list) {
    PassContext::Execute(list);
    for (const CommandList::Command& c : list.Commands()) {
        switch (c.op) {
            case CommandList::Op::GetTemporary: {
                auto it = temporaries_.find(c.a);
                // An id requested again gives its old texture back before a new one is acquired.
                if (it != temporaries_.end()) RenderTexture::ReleasePooled(it->second.texture);
                Temporary t;
                // A width or height of 0 or less becomes 1.
                t.texture =
                    RenderTexture::AcquirePooled(std::max(1, c.desc.width), std::max(1, c.desc.height));
                if (!t.texture) {
                    // Drops the entry whose texture was handed back above, so later commands find
                    // no target under this id.
                    temporaries_.erase(c.a);
                    break;
                }
                t.target = std::make_unique<RasterTarget>(*t.texture);
                temporaries_[c.a] = std::move(t);
                break;
            }
            case CommandList::Op::Release: {
                auto it = temporaries_.find(c.a);
                if (it == temporaries_.end()) break;
                RenderTexture::ReleasePooled(it->second.texture);
                temporaries_.erase(it);
                break;
            }
            case CommandList::Op::SetTarget:
                // Only the id is stored, and each clear or draw looks it up anew. While no
                // temporary has that id, for instance after its release, clears and draws do
                // nothing.
                target_ = c.a;
                break;
            case CommandList::Op::Clear:
                if (target_ == kCameraColor) {
                    // Limited to the viewport, so the parts of the target that belong to other
                    // cameras keep their pixels.
                    cameraTarget_.Clear(Rgba8(c.color), viewport_);
                } else if (auto it = temporaries_.find(target_); it != temporaries_.end()) {
                    it->second.target->Clear(
                        Rgba8(c.color), {0, 0, it->second.texture->Width(), it->second.texture->Height()});
                }
                break;
            case CommandList::Op::DrawRenderers: {
                // Without a material the meshes draw with their own, and those do not receive the
                // globals here.
                if (c.material) ApplyGlobals(*c.material);
                if (target_ == kCameraColor) {
                    renderer_.DrawMeshes(camera_, cameraTarget_, viewport_, c.layerMask, c.material.get());
                } else if (auto it = temporaries_.find(target_); it != temporaries_.end()) {
                    const PixelRect whole{0, 0, it->second.texture->Width(), it->second.texture->Height()};
                    renderer_.DrawMeshes(camera_, *it->second.target, whole, c.layerMask, c.material.get());
                }
                break;
            }
            case CommandList::Op::Blit:
                if (c.material) Blit(c.a, c.b, *c.material, c.pass);
                break;
            case CommandList::Op::SetGlobalColor:
                // Changes no material yet: the value is stored by name and reaches a material at
                // the next draw or blit that uses one.
                colors_[ShaderProperty::NameOf(c.a)] = c.color;
                break;
            case CommandList::Op::SetGlobalFloat:
                // A float travels in the x of the command's vector.
                floats_[ShaderProperty::NameOf(c.a)] = c.vector.x;
                break;
            case CommandList::Op::SetGlobalVector:
                vectors_[ShaderProperty::NameOf(c.a)] = c.vector;
                break;
            case CommandList::Op::BeginSample:
            case CommandList::Op::EndSample:
                break;
        }
    }
}

void DrawLines(DrawView& view, const ImmediateLines::Batch& batch) {
    RasterState state;
    const Material* m = batch.material.get();
    if (m) {
        if (const ShaderProgram* p = ShaderLibrary::Find(m->Shader())) state.fragment = p->fragment;
        state.material = m;
        if (m->HasColor(Material::kMainColor)) state.tint = m->GetMainColor();
    }
    state.clip = view.Viewport();
    RasterVertex quad[4];
    const int indices[6] = {0, 1, 2, 2, 3, 0};
    // Points are taken in pairs and an odd last one is ignored: 5 points give the segments 0-1 and
    // 2-3. A segment is dropped whole when either end fails to project; it is not cut at the near
    // or far distance.
    for (std::size_t i = 0; i + 1 < batch.points.size(); i += 2) {
        RasterVertex a, b;
        if (!view.Project(batch.matrix.TransformPoint(batch.points[i]), a) ||
            !view.Project(batch.matrix.TransformPoint(batch.points[i + 1]), b))
            continue;
        // A rectangle one pixel across around the segment, half a pixel longer at each end.
        float dx = b.x - a.x, dy = b.y - a.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        // Skips segments whose ends fall on the same spot, which have no direction to divide by;
        // written this way it also skips a NaN length.
        if (!(len > 0)) continue;
        dx = dx / len * 0.5f;
        dy = dy / len * 0.5f;
        // Moves an end by half a pixel along the segment and half a pixel across it, keeping the
        // end's other vertex values. From (10, 5) to (14, 5), dx is 0.5 and dy is 0, so the
        // corners are (9.5, 4.5), (14.5, 4.5), (14.5, 5.5) and (9.5, 5.5).
        auto corner = [&](const RasterVertex& p, float along, float across) {
            RasterVertex v = p;
            v.x = p.x + dx * along - dy * across;
            v.y = p.y + dy * along + dx * across;
            return v;
        };
        quad[0] = corner(a, -1, -1);
        quad[1] = corner(b, 1, -1);
        quad[2] = corner(b, 1, 1);
        quad[3] = corner(a, -1, 1);
        view.Target().DrawTriangles(state, quad, indices);
    }
}

}  // namespace engine
