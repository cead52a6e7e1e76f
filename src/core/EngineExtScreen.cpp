/*
 * Answers questions about the screen, the world and UI rectangles, and runs per-frame polls of the
 * first touch. The direct queries cast rays through a camera or a ready-made ray, and compare
 * rectangles worked out from a node's position, scale and pivot. The polls wrap a caller's
 * callback in a lambda, hand it to SchedulePoll and return its id, or 0 if nothing was scheduled.
 * On each run they look at the touch and the running flag first, and ask for a camera only when
 * there is a phase to report.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/Bind.h"
#include "core/EngineExt.h"
#include "core/PCoroutineCtr.h"
#include "core/PNodeBdlBase.h"
#include "core/PNodeUpdateBdl.h"
#include "core/PSltCtr.h"
#include "engine/object/TypeBinding.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

namespace PModule {

namespace {

using engine::Camera;
using engine::RayHit;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

// Accepts a node or a component, since callers may pass either. Null, a dead object, a component
// whose node is gone and any other kind of object all give null.
engine::Node* NodeOfObject(engine::Object* o) {
    if (!o || !o->IsLive()) return nullptr;
    if (auto* n = dynamic_cast<engine::Node*>(o)) return n;
    if (auto* c = dynamic_cast<engine::Component*>(o))
        return c->GetNode() && c->GetNode()->IsLive() ? c->GetNode() : nullptr;
    return nullptr;
}

// The result can still be null when there is no main camera, so callers have to check it.
Camera* OrMain(Camera* given) {
    return given && given->IsLive() ? given : Camera::Main();
}

// The camera a poll needs this frame: a missing one is an error of the frame.
Camera* NeedCamera(const engine::Ref<Camera>& given) {
    if (Camera* c = given.Get()) return c;
    if (Camera* m = Camera::Main()) return m;
    throw std::runtime_error("EngineExt: there is no main camera");
}

// No flag at all means the poll runs; an empty list means it is stopped; otherwise the first
// element decides. The polls call this on each run, so stopping one does not unschedule it.
bool Running(const base::Args& flag) {
    if (!flag) return true;
    return !flag->empty() && flag->front().AsBool();
}

// The pointer leads into the input's touch list, so use it within the current poll and do not keep
// it for a later frame.
const engine::Touch* FirstTouch() {
    const auto& touches = engine::Input::Current().Touches();
    return touches.empty() ? nullptr : &touches.front();
}

bool OverUi(const engine::Touch& t) {
    return engine::EventSystem::Current().IsPointerOverUi(t.fingerId);
}

bool IsBeganMovedOrEnded(TouchPhase p) {
    return p == TouchPhase::Began || p == TouchPhase::Moved || p == TouchPhase::Ended;
}

// Per-frame callback on the live bundle's update lists, else on the routine controller.
std::uint32_t SchedulePoll(PNodeBdlBase* bundle, PNodeUpdateBdl::UpdateCb poll) {
    // A live bundle settles the choice: if its node has no PNodeUpdateBdl the result is 0, with no
    // fallback to the controller. The controller serves only a null or dead bundle.
    if (bundle && bundle->IsLive()) {
        engine::Node* n = bundle->GetNode();
        auto updates = n ? n->GetComponent<PNodeUpdateBdl>() : nullptr;
        return updates ? updates->ScheduleUpdate(std::move(poll), 1) : 0;
    }
    auto host = PSltCtr::Slt<PCoroutineCtr>(true);
    return host ? host->ScheduleUpdate(std::move(poll), 1) : 0;
}

// Puts the edges in order when inverse rectangles are allowed, so that the min and max arithmetic
// in OverlapsArea works on negative sizes too.
engine::Rect Ordered(engine::Rect r, bool allowInverse) {
    return allowInverse ? engine::Rect::OrderMinMax(r) : r;
}

}  // namespace

std::optional<RayHit> EngineExt::RaycastSpread(float x, float y, float w, float h, float distance,
                                               int layerMask, Camera* camera) {
    Camera* cam = OrMain(camera);
    if (!cam) return std::nullopt;
    // The centre comes first, then four points at full reach, then four diagonals at 0.6 of it.
    // For x = y = 100 and w = h = 50 these are (100,100), (100,150), (150,100), (100,50),
    // (50,100), then (130,130), (130,70), (70,70), (70,130). The factor keeps the diagonals about
    // 42 from the centre, within the reach of 50.
    const Vector2 points[] = {{x, y},
                              {x, y + h},
                              {x + w, y},
                              {x, y - h},
                              {x - w, y},
                              {x + 0.6f * w, y + 0.6f * h},
                              {x + 0.6f * w, y - 0.6f * h},
                              {x - 0.6f * w, y - 0.6f * h},
                              {x - 0.6f * w, y + 0.6f * h}};
    // The order is a priority: the first point whose ray hits ends the search, even if a later
    // point would hit something nearer to the camera.
    for (const Vector2& p : points) {
        RayHit hit;
        if (engine::Physics::Raycast(cam->RayThroughScreen({p.x, p.y, 0}), hit, distance, layerMask))
            return hit;
    }
    return std::nullopt;
}

std::optional<Vector3> EngineExt::HitWorldPos(Camera* camera, Vector3 screenPoint, int layerMask,
                                              float maxDistance) {
    Camera* cam = OrMain(camera);
    if (!cam) return std::nullopt;
    RayHit hit;
    // Only x and y of the screen point are used; its z is replaced by 0.
    if (!engine::Physics::Raycast(cam->RayThroughScreen({screenPoint.x, screenPoint.y, 0}), hit, maxDistance,
                                  layerMask))
        return std::nullopt;
    return hit.point;
}

// The camera parameter is ignored because the caller supplies a finished ray.
std::optional<RayHit> EngineExt::ScreenPointToRay(Camera*, const engine::Ray& ray, int layerMask,
                                                  float maxDistance) {
    RayHit hit;
    if (!engine::Physics::Raycast(ray, hit, maxDistance, layerMask)) return std::nullopt;
    return hit;
}

std::optional<RayHit> EngineExt::ScreenPointToRayList(Camera*, const engine::Ray& ray, int layerMask,
                                                      float maxDistance, int index) {
    auto hits = engine::Physics::RaycastAll(ray, maxDistance, layerMask);
    // The index counts from the end of what RaycastAll returned: for hits A, B, C, index 0 gives C
    // and index 2 gives A.
    std::reverse(hits.begin(), hits.end());
    // The negative test has to precede the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(hits.size())) return std::nullopt;
    return hits[static_cast<std::size_t>(index)];
}

// Reads the first touch. With no touch it converts screen point (0, 0) instead of failing, whereas
// a missing camera throws.
Vector3 EngineExt::GetMousePosition(Camera* camera) {
    Camera* cam = OrMain(camera);
    if (!cam) throw std::runtime_error("EngineExt.GetMousePosition: there is no main camera");
    const engine::Touch* t = FirstTouch();
    const Vector2 p = t ? t->position : Vector2::zero;
    return cam->ScreenToWorld({p.x, p.y, 0});
}

engine::Rect EngineExt::WorldRect(engine::Object* uiNode) {
    engine::Node* n = NodeOfObject(uiNode);
    auto rt = n ? n->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return engine::Rect::zero;
    // Position (10, 20), size 100 by 50, scale (2, 1) and pivot (0.5, 0.5) give w = 200, h = 50
    // and a corner at (-90, -5). Rotation is not taken into account, and a negative scale gives a
    // negative width or height.
    const Vector3 pos = n->GetPosition();
    const Vector3 scale = n->GetWorldScale();
    const engine::Rect r = rt->GetRect();
    const Vector2 pivot = rt->GetPivot();
    const float w = r.width * scale.x, h = r.height * scale.y;
    return {pos.x - w * pivot.x, pos.y - h * pivot.y, w, h};
}

// An object without a RectTransform takes part as the zero rectangle, not as an error.
bool EngineExt::Overlaps(engine::Object* a, engine::Object* b, bool allowInverse) {
    return WorldRect(a).Overlaps(WorldRect(b), allowInverse);
}

bool EngineExt::OverlapsArea(engine::Object* a, engine::Object* b, bool allowInverse, engine::Rect& area) {
    const engine::Rect ra = Ordered(WorldRect(a), allowInverse), rb = Ordered(WorldRect(b), allowInverse);
    if (!ra.Overlaps(rb)) {
        area = engine::Rect::zero;
        return false;
    }
    // The shared area runs from the larger minimum to the smaller maximum: spans 0 to 10 and 6 to
    // 20 give x = 6 and width 4. The clamp to 0 keeps the size from going negative.
    const float x = std::max(ra.xMin(), rb.xMin()), y = std::max(ra.yMin(), rb.yMin());
    area = {x, y, std::max(0.0f, std::min(ra.xMax(), rb.xMax()) - x),
            std::max(0.0f, std::min(ra.yMax(), rb.yMax()) - y)};
    return true;
}

std::uint32_t EngineExt::ScreenPointUpdate(PointCb cb, const base::Args& runningFlag, PNodeBdlBase* bundle,
                                           float /*longTouchTime: not read*/) {
    if (!cb) return 0;
    // With no touch or a stopped flag the callback still fires on each run, with code 0 and a zero
    // position. Unlike the two polls below, this one does not test for UI under the touch, and it
    // also reports a stationary finger.
    return SchedulePoll(bundle, [cb = std::move(cb), runningFlag](float, std::uint32_t) {
        const engine::Touch* t = FirstTouch();
        if (!t || !Running(runningFlag)) {
            cb(0, Vector2::zero);
            return;
        }
        switch (t->phase) {
            case TouchPhase::Began:
                cb(1, t->position);
                break;
            case TouchPhase::Moved:
                cb(2, t->position);
                break;
            case TouchPhase::Ended:
                cb(3, t->position);
                break;
            case TouchPhase::Stationary:
                cb(4, t->position);
                break;
            // Any other phase is passed over in silence, without even a code 0 call.
            default:
                break;
        }
    });
}

std::uint32_t EngineExt::ScreenPointToRayUpdate(HitCb cb, const std::vector<std::string>* layerNames,
                                                const base::Args& runningFlag, PNodeBdlBase* bundle,
                                                Camera* camera, float maxDistance) {
    // Null and empty name lists both fall back to mask 1, in which only bit 0 is set.
    const int mask = layerNames && !layerNames->empty() ? engine::LayerNames::MaskOf(*layerNames) : 1;
    return ScreenPointToRayUpdate(std::move(cb), mask, runningFlag, bundle, camera, maxDistance);
}

std::uint32_t EngineExt::ScreenPointToRayUpdate(HitCb cb, int layerMask, const base::Args& runningFlag,
                                                PNodeBdlBase* bundle, Camera* camera, float maxDistance) {
    if (!cb) return 0;
    // The poll outlives this call, so it holds a Ref and resolves it on each run instead of
    // keeping the raw pointer.
    engine::Ref<Camera> given = engine::Ref<Camera>::FromRaw(camera);
    return SchedulePoll(
        bundle, [cb = std::move(cb), layerMask, runningFlag, given, maxDistance](float, std::uint32_t) {
            const engine::Touch* t = FirstTouch();
            if (!t || OverUi(*t) || !Running(runningFlag)) {
                cb(0, std::nullopt);
                return;
            }
            // A resting finger causes no callback, not even code 0. Returning here also means that
            // a missing camera throws only on runs that have something to report.
            if (!IsBeganMovedOrEnded(t->phase)) return;
            Camera* cam = NeedCamera(given);
            // The code is the phase's own enum value, not the numbering chosen in
            // ScreenPointUpdate. A touch that hits nothing is still reported, with an empty hit.
            cb(static_cast<int>(t->phase),
               RaycastSpread(t->position.x, t->position.y, 50, 50, maxDistance, layerMask, cam));
        });
}

std::uint32_t EngineExt::ScreenToWorldPointUpdate(WorldCb cb, const base::Args& runningFlag,
                                                  PNodeBdlBase* bundle, Camera* camera, bool ignoreUI) {
    if (!cb) return 0;
    engine::Ref<Camera> given = engine::Ref<Camera>::FromRaw(camera);
    return SchedulePoll(bundle, [cb = std::move(cb), runningFlag, given, ignoreUI](float, std::uint32_t) {
        const engine::Touch* t = FirstTouch();
        // ignoreUI set to true means that touches over UI are reported like any others; the UI
        // test is then skipped.
        if (!t || (!ignoreUI && OverUi(*t)) || !Running(runningFlag)) {
            cb(0, std::nullopt);
            return;
        }
        if (!IsBeganMovedOrEnded(t->phase)) return;
        Camera* cam = NeedCamera(given);
        cb(static_cast<int>(t->phase), cam->ScreenToWorld({t->position.x, t->position.y, 0}));
    });
}

void RegisterEngineExtScreenTypes() {
    using E = EngineExt;
    using CamRef = engine::Ref<Camera>;
    using ObjRef = engine::Ref<engine::Object>;
    using BdlRef = engine::Ref<PNodeBdlBase>;
    // The default lists fill parameters from the end: four values for the six of
    // ScreenPointToRayUpdate leave the callback and the layers to be given by the caller.
    const base::Value null;
    const base::Value far(static_cast<double>(engine::Physics::kInfinity));
    base::ClassBuilder<EngineExt>("PModule.EngineExt", base::TypeKind::Static)
        .Static("HitWorldPos", [](CamRef cam, Vector3 p, int mask,
                                  float dist) { return E::HitWorldPos(cam.Get(), p, mask, dist); })
        .Params({"camera", "screenPoint", "layerMask", "maxDistance"})
        .Static("ScreenPointToRay",
                [](CamRef cam, engine::Ray ray, int mask, float dist) {
                    return E::ScreenPointToRay(cam.Get(), ray, mask, dist);
                })
        .Params({"camera", "ray", "layerMask", "maxDistance"})
        .Static("ScreenPointToRayList",
                [](CamRef cam, engine::Ray ray, int mask, float dist, int index) {
                    return E::ScreenPointToRayList(cam.Get(), ray, mask, dist, index);
                })
        .Params({"camera", "ray", "layerMask", "maxDistance", "index"})
        .Static("RaycastSpread",
                [](float x, float y, float w, float h, float dist, int mask, CamRef cam) {
                    return E::RaycastSpread(x, y, w, h, dist, mask, cam.Get());
                })
        .Params({"x", "y", "w", "h", "distance", "layerMask", "camera"})
        .Static("GetMousePosition", [](CamRef cam) { return E::GetMousePosition(cam.Get()); }, {null})
        .Params({"camera"})
        .Static("WorldRect", [](ObjRef node) { return E::WorldRect(node.Get()); })
        .Params({"uiNode"})
        .Static("Overlaps",
                [](ObjRef a, ObjRef b, bool inverse) { return E::Overlaps(a.Get(), b.Get(), inverse); })
        .Params({"a", "b", "allowInverse"})
        .Static("Overlaps", [](ObjRef a, ObjRef b) { return E::Overlaps(a.Get(), b.Get()); })
        .Params({"a", "b"})
        .Static("OverlapsArea",
                [](ObjRef a, ObjRef b, bool inverse, engine::Rect& area) {
                    return E::OverlapsArea(a.Get(), b.Get(), inverse, area);
                })
        .Params({"a", "b", "allowInverse", "area"})
        .Static("ScreenPointUpdate",
                [](E::PointCb cb, base::Args flag, BdlRef bundle, float longTouchTime) {
                    return E::ScreenPointUpdate(std::move(cb), flag, bundle.Get(), longTouchTime);
                },
                {null, null, 0.8})
        .Params({"cb", "runningFlag", "nodeBdl", "longtouchTime"})
        .Static("ScreenPointToRayUpdate",
                [](E::HitCb cb, base::ListPtr names, base::Args flag, BdlRef bundle, CamRef cam, float dist) {
                    std::vector<std::string> list;
                    if (names)
                        for (const auto& v : *names) list.push_back(v.AsString());
                    // The address of the local list is good only during this call, which is enough
                    // because the names are turned into a mask before the poll is scheduled.
                    return E::ScreenPointToRayUpdate(std::move(cb), names ? &list : nullptr, flag,
                                                     bundle.Get(), cam.Get(), dist);
                },
                {null, null, null, far})
        .Params({"cb", "layerNames", "runningFlag", "nodeBdl", "camera", "maxDistance"})
        .Static("ScreenPointToRayUpdate",
                [](E::HitCb cb, int mask, base::Args flag, BdlRef bundle, CamRef cam, float dist) {
                    return E::ScreenPointToRayUpdate(std::move(cb), mask, flag, bundle.Get(), cam.Get(),
                                                     dist);
                },
                {null, null, null, far})
        .Params({"cb", "layerMask", "runningFlag", "nodeBdl", "camera", "maxDistance"})
        .Static("ScreenToWorldPointUpdate",
                [](E::WorldCb cb, base::Args flag, BdlRef bundle, CamRef cam, bool ignoreUI) {
                    return E::ScreenToWorldPointUpdate(std::move(cb), flag, bundle.Get(), cam.Get(),
                                                       ignoreUI);
                },
                {null, null, null, false})
        .Params({"cb", "runningFlag", "nodeBdl", "camera", "ignoreUI"});
}

}  // namespace PModule
