/*
 * Keeps a list of debug shapes and draws the ones that belong to a camera each time that camera
 * runs the hook. OnInitSlt makes the list and installs the hook, which passes the camera's node
 * name to DrawGizmos. The list doubles as the alive flag: once either destroy method has cleared
 * the pointer, the other methods find no list and do nothing beyond handing back ids.
 */
#include "tools/PGizmosCtr.h"

#include <limits>

#include "engine/render/Camera.h"
#include "engine/render/ImmediateLines.h"

namespace PModule {

std::int32_t PGizmosCtr::CreateGizmos(std::int32_t id, engine::Node* tr, std::int32_t type,
                                      std::optional<engine::Vector3> size,
                                      std::optional<engine::Vector3> offset, std::optional<engine::Color> c,
                                      Points pos, const std::string& cam) {
    // Automatic ids count down from zero: the first call gets -1, the next -2. An id given by the
    // caller is used as it is, without a check for a shape that already has it.
    if (id == 0) {
        // Wraps from the lowest id back to -1 rather than overflowing.
        id = autoId == std::numeric_limits<std::int32_t>::min() ? -1 : autoId - 1;
        autoId = id;
    }
    if (!items) return id;
    auto item = std::make_shared<PGizmosItem>();
    item->id = id;
    item->type = type;
    item->tr = engine::Ref<engine::Node>::FromRaw(tr);
    item->cam = cam;
    item->pos = std::move(pos);
    item->size = size.value_or(engine::Vector3());
    item->offset = offset.value_or(engine::Vector3());
    item->c = c.value_or(engine::Color::white);
    items->push_back(std::move(item));
    return id;
}

void PGizmosCtr::SetGizmosOrCreate(std::int32_t id, engine::Node* tr, std::int32_t type,
                                   std::optional<engine::Vector3> size, std::optional<engine::Vector3> offset,
                                   std::optional<engine::Color> c, Points pos, const std::string& cam) {
    // An existing shape is left untouched: the new size, colour or points are not applied to it.
    if (id == 0 || !GetGizmos(id)) CreateGizmos(id, tr, type, size, offset, c, std::move(pos), cam);
}

PGizmosItemPtr PGizmosCtr::GetGizmos(std::int32_t id) const {
    if (!items) return nullptr;
    for (const auto& i : *items)
        if (i->id == id) return i;
    return nullptr;
}

void PGizmosCtr::RemoveGizmos(std::int32_t id) {
    if (!items) return;
    // Stops at the first match, the same one GetGizmos returns; a later shape with an equal id
    // stays.
    for (auto it = items->begin(); it != items->end(); ++it)
        if ((*it)->id == id) {
            items->erase(it);
            return;
        }
}

void PGizmosCtr::ClearGizmos() {
    if (items) items->clear();
}

void PGizmosCtr::DrawGizmos(const std::string& cameraName, engine::GizmoDrawer& drawer) {
    if (!items) return;
    auto list = items;  // kept alive through the walk
    std::size_t i = 0;
    while (i < list->size()) {
        const PGizmosItemPtr item = (*list)[i];
        // Shapes of other cameras are skipped before their nodes are looked at, so a dead one
        // stays listed until its own camera or kSceneCam draws.
        if (cameraName != item->cam && cameraName != kSceneCam) {
            ++i;
            continue;
        }
        drawer.SetColor(item->c);
        bool removed = false;
        switch (item->type) {
            case 1:
            case 2:
                if (engine::Node* n = item->tr.Get()) {
                    const engine::Vector3 centre = n->GetPosition() + item->offset;
                    if (item->type == 1)
                        drawer.WireBox(centre, item->size);
                    else
                        drawer.WireSphere(centre, item->size.x);
                } else {
                    removed = true;
                }
                break;
            case 3:
                // Points A, B, C give the lines A-B and B-C. The last point is paired with itself,
                // which draws nothing but still checks that its node lives, so a single point
                // whose node is gone also drops the shape. Lines drawn before a dead point is met
                // stay in this frame.
                if (item->pos)
                    for (std::size_t k = 0; k < item->pos->size(); ++k) {
                        engine::Node* a = (*item->pos)[k].Get();
                        engine::Node* b = k + 1 < item->pos->size() ? (*item->pos)[k + 1].Get() : a;
                        if (!a || !b) {
                            removed = true;
                            break;
                        }
                        if (k + 1 < item->pos->size()) drawer.Line(a->GetPosition(), b->GetPosition());
                    }
                break;
            default:
                break;
        }
        // Erasing moves the next shape into slot i, so the index advances only when nothing was
        // removed.
        if (removed)
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void PGizmosCtr::OnInitSlt() {
    PSltMono::OnInitSlt();
    items = std::make_shared<std::vector<PGizmosItemPtr>>();
    // A repeated init starts an empty list but keeps the installed hook, so shapes are not drawn
    // twice.
    if (cameraHook_) return;
    // The hook holds a reference that is resolved on each call, not a bare this pointer, and does
    // nothing when the controller is gone.
    const auto self = engine::Ref<PGizmosCtr>::FromRaw(this);
    cameraHook_ = engine::ImmediateLines::AddCameraHook([self](engine::Camera& camera) {
        PGizmosCtr* c = self.Get();
        if (!c || !engine::GizmosEnabled() || !camera.GetNode()) return;
        engine::LineGizmoDrawer drawer;
        c->DrawGizmos(camera.GetNode()->GetName(), drawer);
    });
}

void PGizmosCtr::OnDestroySlt() {
    PSltMono::OnDestroySlt();
    items = nullptr;
    Unhook();
}

void PGizmosCtr::OnDestroy() {
    items = nullptr;
    Unhook();
}

void PGizmosCtr::Unhook() {
    if (cameraHook_) engine::ImmediateLines::RemoveCameraHook(cameraHook_);
    // Zero means no hook, which lets both destroy paths call this in either order and lets a later
    // init install a new one.
    cameraHook_ = 0;
}

}  // namespace PModule
