/*
 * Runs a touch state machine once per frame and turns its transitions into camera movement and
 * notify events. LateUpdate opens a gesture from what a ray under the first finger hits, then
 * hands later frames to OneFinger or TwoFingers, which read and change touchState. These call the
 * drag, slide, zoom and edge-scroll methods, which move cameraRoot or set the zoom of cameraMap,
 * and the post methods, which cast a fresh ray and send the hit point. Start has to run before the
 * first touch, because Init sets the zoom and the drag factor m_MoveDampening that the gestures
 * build on.
 */
#include "scene/map/MapCamera.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/PDebug.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "scene/action/PActionCtr.h"
#include "scene/action/PMoveTo.h"
#include "scene/map/MultithreadingJson.h"
#include "scene/ui/PLodFilter.h"

namespace PModule {

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;
using ES = MapCamera::ETouchState;

namespace {

// Length of the touch rays; a collider farther along the ray than this is not hit.
constexpr float kReach = 100;
// Stands in when the screen reports no usable density; drag, slide and zoom divide by it, so it
// must not be zero.
constexpr float kDefaultDpi = 160;

int Mask(const char* layer) {
    return engine::LayerNames::MaskOf({layer});
}

base::Value V3(Vector3 v) {
    return base::Conv<Vector3>::To(v);
}

// Without a notifier the event is dropped and the gesture carries on.
void Send(const char* event, base::Args args) {
    if (auto bus = PSltCtr::Slt<PNotifyCtr>(false)) bus->SendNotify(event, args);
}

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// One critically damped step from `current` towards `target`; `velocity` carries over.
Vector3 SmoothDampStep(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite: a smoothTime of 0 gives 2 / 0.0001 = 20000 instead of a
    // division by zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = current - target;
    const Vector3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    Vector3 out = target + (change + temp) * e;
    // No overshoot past the target.
    if (Vector3::Dot(target - current, out - target) > 0) {
        out = target;
        // `out` was just set to `target`, so the carried velocity becomes zero and the next step
        // starts from rest.
        velocity = dt > 0 ? (out - target) / dt : Vector3::zero;
    }
    return out;
}

}  // namespace

void MapCamera::Start() {
    // Stays null without an engine; OverUi then reports that no touch is over the UI.
    eventSystem = engine::Engine::CurrentOrNull() ? &engine::EventSystem::Current() : nullptr;
    Init();
}

float MapCamera::Dpi() const {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    const float dpi = e ? e->Screen().dpi : 0;
    return dpi > 0 && std::isfinite(dpi) ? dpi : kDefaultDpi;
}

// Writes the size of an orthographic camera or the view angle of a perspective one, then reads it
// back so curZoom matches what the camera holds. The value is taken as given: the clamp to zoomMin
// and zoomMax is in PinchZoom.
void MapCamera::ApplyZoom(float zoom) {
    engine::Camera* cam = cameraMap.Get();
    if (!cam) {
        curZoom = zoom;
        return;
    }
    if (cam->orthographic) {
        cam->orthographicSize = zoom;
        curZoom = cam->orthographicSize;
    } else {
        cam->fieldOfView = zoom;
        curZoom = cam->fieldOfView;
    }
}

void MapCamera::Init() {
    ApplyZoom(zoomInit);
    isFollowing = false;
    // Dragging scales with zoom, by the same formula as in PinchZoom. With the defaults this is
    // 0.005 * 1.5 * 0.5 = 0.00375.
    m_MoveDampening = moveBase * curZoom * 0.5f;
}

// `hit` may be read only after a true result; a missing camera or a non-finite screen point gives
// false before any ray is cast.
bool MapCamera::Ray(Vector2 screen, int mask, engine::RayHit& hit) const {
    const engine::Camera* cam = cameraMap.Get();
    if (!cam || !Finite(screen)) return false;
    return engine::Physics::Raycast(cam->RayThroughScreen({screen.x, screen.y, 0}), hit, kReach, mask);
}

// Gives the world x and z under the middle of the screen. A miss also returns zero, so a caller
// can't tell it from a real hit at the origin.
Vector2 MapCamera::GetFocusPos() const {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!e) return Vector2::zero;
    engine::RayHit hit;
    const Vector2 centre{static_cast<float>(e->Screen().width / 2),
                         static_cast<float>(e->Screen().height / 2)};
    if (!Ray(centre, 128, hit)) return Vector2::zero;
    return {hit.point.x, hit.point.z};
}

// Leaves m_MoveDampening alone, so dragging keeps its former speed until the next pinch, Init or
// ChangeMove.
void MapCamera::ChangeZoom(float zoomValue) {
    if (zoomSwitch && std::isfinite(zoomValue)) ApplyZoom(zoomValue);
}

// The mask keeps the shift within 0 to 31, so layer 33 acts as layer 1, and the unsigned
// arithmetic allows bit 31 to be set.
void MapCamera::AddLayer(int layer) {
    if (auto* cam = cameraMap.Get())
        cam->visibleLayers =
            static_cast<int>(static_cast<unsigned>(cam->visibleLayers) | (1u << (layer & 31)));
}

void MapCamera::RemoveLayer(int layer) {
    if (auto* cam = cameraMap.Get())
        cam->visibleLayers =
            static_cast<int>(static_cast<unsigned>(cam->visibleLayers) & ~(1u << (layer & 31)));
}

// Turns a level counted from 1 into a single bit: level 1 gives 1, level 3 gives 4. Level 0 wraps
// round to the top bit.
void MapCamera::ChangeLod(int levelIndex) {
    const int bit = static_cast<int>(1u << (static_cast<unsigned>(levelIndex - 1) & 31u));
    // A copy, so a listener that subscribes or unsubscribes during the calls doesn't disturb this
    // loop.
    const auto listeners = PLodFilter::onLodChange();
    const base::Value arg(bit);
    for (const auto& fn : listeners)
        if (fn && fn->IsCallable()) fn->Invoke(std::span<const base::Value>(&arg, 1));
    // Stored after the calls, so a listener reading currentLodLevel still sees the former one. It
    // holds the bit, not the level index.
    currentLodLevel = bit;
}

// A fraction, not a number up to 100: with limits 2 and 4 a zoom of 3 gives 0.5. It isn't clamped,
// so a zoom set outside the limits falls outside 0 to 1.
float MapCamera::GetZoomValuePercent() const {
    const float span = zoomMax - zoomMin;
    return span != 0 ? (curZoom - zoomMin) / span : 0.0f;
}

void MapCamera::FollowTarget(engine::Node* go) {
    followTarget = engine::Ref<engine::Node>::FromRaw(go);
    isFollowing = true;
}

// The static is a plain pointer to a heap-allocated shared_ptr, so no destructor runs for it at
// exit. The language makes its first initialisation happen once even if threads race here.
MultithreadingJson& MapCamera::mapJson() {
    // Kept to the end of the process: worker tasks may still hold it while statics go.
    static const auto* loader =
        new std::shared_ptr<MultithreadingJson>(std::make_shared<MultithreadingJson>());
    return **loader;
}

void MapCamera::LoadJson(const std::string& blockId) {
    mapJson().JsonToMapDataAsync(blockId);
}

void MapCamera::UnFollow() {
    followTarget = {};
    isFollowing = false;
}

// One ray covers the three layers together, so the collider it reports decides the gesture. A hit
// that is on neither item layer counts as Back.
MapCamera::EHitType MapCamera::HitTest(Vector2 point) const {
    engine::RayHit hit;
    if (!Ray(point, engine::LayerNames::MaskOf({"BackMap", "Item", "FloatItem"}), hit)) return EHitType::None;
    const engine::Collider* c = hit.collider.Get();
    const int layer = c && c->GetNode() ? c->GetNode()->GetLayer() : -1;
    if (layer == engine::LayerNames::LayerOf("Item")) return EHitType::Item;
    if (layer == engine::LayerNames::LayerOf("FloatItem")) return EHitType::Float;
    return EHitType::Back;
}

bool MapCamera::OverUi(const engine::Touch& t) const {
    return eventSystem && eventSystem->IsPointerOverUi(t.fingerId);
}

void MapCamera::LateUpdate() {
    const auto& touches = engine::Input::Current().Touches();
    if (touches.empty()) return;
    const engine::Touch& t0 = touches[0];
    // A touch without a usable position is not followed this frame.
    if (!Finite(t0.position) || !Finite(t0.deltaPosition)) return;
    // The squared length is compared with `distance` itself, so the default 0.1 means a move of
    // about 0.32 screen units in one frame.
    const bool movedEnough = t0.deltaPosition.LengthSquared() > distance;
    // A new touch catches a sliding map. The flag is cleared here so that it doesn't depend on the
    // stopped action calling back.
    if (moveSwitch && isSliding) {
        PActionCtr::StopPActionsAll(GetNode());
        isSliding = false;
    }
    // A gesture opens only on the frame a finger lands outside the UI, and that frame does nothing
    // more. Later frames in state None fall through, which lets two fingers pinch even if the
    // first one hit nothing.
    if (touchState == ES::None) {
        if (OverUi(t0)) return;
        if (t0.phase == TouchPhase::Began) {
            switch (HitTest(t0.position)) {
                case EHitType::Float:
                    touchState = ES::ChooseFloat;
                    SelectFloatItem(t0.position);
                    break;
                case EHitType::Item:
                    touchState = ES::ChooseItem;
                    SelectItem(t0.position);
                    break;
                case EHitType::Back:
                    touchState = ES::Choose;
                    break;
                case EHitType::None:
                    break;
            }
            return;
        }
    }
    velocity = Vector3::zero;
    if (touches.size() == 1)
        OneFinger(t0, movedEnough);
    else if (Finite(touches[1].position) && Finite(touches[1].deltaPosition))
        TwoFingers(t0, touches[1]);
}

void MapCamera::OneFinger(const engine::Touch& t, bool movedEnough) {
    const Vector2 pos = t.position;
    // A cancelled touch ends the gesture with no click, drop or slide.
    if (t.phase == TouchPhase::Canceled) {
        touchState = ES::None;
        return;
    }
    if (touchState == ES::Zoom) {
        if (t.phase == TouchPhase::Ended) {
            touchState = ES::None;
            return;
        }
        // A resting finger keeps the Zoom state, so putting the second finger back resumes the
        // pinch.
        if (t.phase != TouchPhase::Moved) return;
        // A moving finger after a pinch drags here and again by the drag rule below.
        touchState = ES::Move;
        if (movedEnough) DragMove(t.deltaPosition);
    }
    switch (touchState) {
        case ES::Choose:
        case ES::Move:
            // Lifting in Choose means no frame moved far enough, so it is a click; in Move, the
            // delta of this last frame sets how far the map slides.
            if (t.phase == TouchPhase::Ended) {
                if (touchState == ES::Choose)
                    ClickCamera(pos);
                else
                    SlideMove(t.deltaPosition);
                touchState = ES::None;
            } else if (t.phase == TouchPhase::Moved && movedEnough) {
                touchState = ES::Move;
                DragMove(t.deltaPosition);
            }
            break;
        case ES::ChooseItem:
        case ES::MoveItem:
            if (t.phase == TouchPhase::Ended) {
                if (touchState == ES::ChooseItem)
                    ClickItem(pos);
                else
                    SetItem(pos);
                touchState = ES::None;
            } else if (t.phase == TouchPhase::Moved) {
                if (movedEnough) {
                    touchState = ES::MoveItem;
                    MoveItem(pos);
                }
                // Not tied to movedEnough: a slow finger near the border still scrolls the map,
                // and EdgeAutoMove reports the item's position itself.
                EdgeAutoMove(pos);
            } else if (t.phase == TouchPhase::Stationary && touchState == ES::ChooseItem) {
                // The first stationary frame is enough to start a hold; there is no delay.
                touchState = ES::HoldItem;
                HoldItem(pos);
            }
            break;
        case ES::ChooseFloat:
        case ES::MoveFloat:
            if (t.phase == TouchPhase::Ended) {
                // Lifting after a drag sends nothing for a floating item, unlike SetItem for a map
                // item.
                if (touchState == ES::ChooseFloat) ClickFloatItem(pos);
                touchState = ES::None;
            } else if (t.phase == TouchPhase::Moved) {
                if (movedEnough) {
                    touchState = ES::MoveFloat;
                    MoveFloatItem(pos);
                }
                EdgeAutoMove(pos);
            }
            break;
        case ES::HoldItem:
            if (t.phase == TouchPhase::Ended) {
                ReleaseItem();
                touchState = ES::None;
            } else if (t.phase == TouchPhase::Moved && movedEnough) {
                touchState = ES::MoveItem;
                MoveItem(pos);
            } else if (t.phase == TouchPhase::Stationary) {
                // Sent again on each stationary frame while the finger still hits an item.
                HoldItem(pos);
            }
            break;
        default:
            break;
    }
}

void MapCamera::TwoFingers(const engine::Touch& t0, const engine::Touch& t1) {
    switch (touchState) {
        // A drag ignores the second finger, so a pinch can't start until the drag has ended.
        case ES::Move:
            return;
        case ES::HoldItem:
            ReleaseItem();
            touchState = ES::None;
            return;
        // A second finger drops the dragged item at the first finger's position.
        case ES::MoveItem:
            SetItem(t0.position);
            touchState = ES::None;
            return;
        default:
            break;
    }
    if (OverUi(t1)) return;
    // Only Choose turns into Zoom, so lifting after a pinch isn't taken for a click; the other
    // states keep their value while the zoom changes.
    if (touchState == ES::Choose) touchState = ES::Zoom;
    PinchZoom(t0.position, t0.deltaPosition, t1.position, t1.deltaPosition);
}

// points[0] holds the lowest x and highest z, points[3] the highest x and lowest z, with z kept in
// y. For (-10, 10) and (10, -10), the input x = 12, z = -15 becomes 10, -10. A NaN survives this
// order of min and max arguments, so callers test the result.
Vector2 MapCamera::Bounded(float x, float z) const {
    // Without four bound points the map moves freely.
    if (points.size() < 4) return {x, z};
    const Vector2 p0 = points[0], p3 = points[3];
    x = std::min(std::max(x, p0.x), p3.x);
    z = std::max(std::min(z, p0.y), p3.y);
    return {x, z};
}

void MapCamera::DragMove(Vector2 delta) {
    engine::Node* root = cameraRoot.Get();
    if (!moveSwitch || !root) return;
    const Vector3 p = root->GetPosition();
    // Sent before the root moves, so the focus point in the event is the one from before this
    // step.
    Send("map_mapcamera_cameramove",
         base::MakeArgs({base::Value(true), base::Conv<Vector2>::To(GetFocusPos())}));
    // Dividing by the density makes the same finger travel in inches move the map equally on any
    // screen. With a factor of 0.0075 and 160 dpi, 320 pixels give 0.015 units.
    const float k = m_MoveDampening / Dpi();
    const Vector2 xz = Bounded(p.x - delta.x * k, p.z - delta.y * k);
    if (std::isfinite(xz.x) && std::isfinite(xz.y)) root->SetPosition({xz.x, p.y, xz.y});
}

void MapCamera::SlideMove(Vector2 delta) {
    engine::Node* root = cameraRoot.Get();
    if (!moveSwitch || !root) return;
    isSliding = true;
    const Vector3 p = root->GetPosition();
    const float k = slideDampening / Dpi();
    const Vector2 xz = Bounded(p.x - delta.x * k, p.z - delta.y * k);
    if (!std::isfinite(xz.x) || !std::isfinite(xz.y)) {
        isSliding = false;
        return;
    }
    // The action may outlive this component, so its callback holds only a weak pointer and does
    // nothing once the component is gone.
    std::weak_ptr<base::Object> weak = weak_from_this();
    const std::int32_t id = PActionCtr::RunPAction(
        GetNode(), PMoveTo::Create(slideTime, {xz.x, p.y, xz.y}, PEaseType::QuadEaseOut, 1, true),
        [weak](std::int32_t) {
            if (auto self = std::static_pointer_cast<MapCamera>(weak.lock())) self->isSliding = false;
        });
    // With an id of 0 the flag is dropped at once instead of waiting for the callback.
    if (id == 0) isSliding = false;
}

void MapCamera::PinchZoom(Vector2 p0, Vector2 d0, Vector2 p1, Vector2 d1) {
    if (!zoomSwitch) return;
    const double now = std::hypot(static_cast<double>(p0.x) - p1.x, static_cast<double>(p0.y) - p1.y);
    // Subtracting the deltas gives last frame's finger positions, hence the former spread.
    const Vector2 q0 = p0 - d0, q1 = p1 - d1;
    const double before = std::hypot(static_cast<double>(q0.x) - q1.x, static_cast<double>(q0.y) - q1.y);
    const float change = static_cast<float>(now - before);
    if (!std::isfinite(change) || std::fabs(change) < 8 * FLT_TRUE_MIN) return;
    // Spreading the fingers lowers the zoom value: from 3, with factor 0.001 and 160 dpi, 320
    // pixels more spread give 2.998.
    float zoom = curZoom - change * m_ZoomDampening / Dpi();
    if (zoom < zoomMin)
        zoom = zoomMin;
    else if (zoom > zoomMax)
        zoom = zoomMax;
    // A NaN fails both comparisons above and would otherwise reach the camera.
    if (!std::isfinite(zoom)) return;
    ApplyZoom(zoom);
    m_MoveDampening = zoom * moveBase * 0.5f;
    Send("map_mapcamera_camerazoom", base::MakeArgs());
}

void MapCamera::EdgeAutoMove(Vector2 position) {
    engine::Node* root = cameraRoot.Get();
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!moveSwitch || !root || !e) return;
    const int w = e->Screen().width, h = e->Screen().height;
    const float sx = position.x, sy = position.y;
    // Nothing happens inside the borders. With the defaults on a 1920 by 1080 screen, scrolling
    // starts at x below 10 or above 1910, or y below 180 or above 880.
    if (sx >= BorderLeft && sy >= BorderDown && w - sx >= BorderRight && h - sy >= BorderUp) return;
    Vector2 d{sx - static_cast<float>(w / 2), sy - static_cast<float>(h / 2)};
    const float len = d.Length();
    d = len > 0.00001f ? d / len : Vector2::zero;
    const Vector3 p = root->GetPosition();
    const Vector3 target{p.x + d.x * AutoMoveDampening, p.y, p.z + d.y * AutoMoveDampening};
    const float dt = e->GetTime().frameDelta;
    // Passing dt as the smoothing time too makes x equal 2 at ordinary frame times, so a step from
    // rest covers about 56 percent of the way whatever the frame rate.
    const Vector3 q = SmoothDampStep(p, target, autoMoveVelocity, dt, dt);
    const Vector2 xz = Bounded(q.x, q.z);
    if (std::isfinite(xz.x) && std::isfinite(xz.y) && std::isfinite(q.y))
        root->SetPosition({xz.x, q.y, xz.y});
    // The camera has moved under the finger, so the ground point is cast and sent again to keep
    // the item beneath it.
    if (touchState == ES::MoveFloat)
        MoveFloatItem(position);
    else
        MoveItem(position);
}

// Sends the ground point under the touch; if the ray misses the ground, no event goes out, not
// even for a drop.
void MapCamera::GroundPost(const char* event, Vector2 position, bool logHit) {
    engine::RayHit hit;
    if (!Ray(position, Mask("BackMap"), hit)) return;
    Send(event, base::MakeArgs({V3(hit.point)}));
    if (logHit) {
        const engine::Collider* c = hit.collider.Get();
        const std::string name = c && c->GetNode() ? c->GetNode()->GetName() : std::string();
        PDebug::Log("we hit " + name + " " + hit.point.ToString());
    }
}

// Sends the item's name and then the hit point. A floating item is named by the collider's own
// node.
void MapCamera::ItemPost(const char* event, Vector2 position, const char* layer, bool floating) {
    engine::RayHit hit;
    if (!Ray(position, Mask(layer), hit)) return;
    const engine::Collider* c = hit.collider.Get();
    const engine::Node* n = c ? c->GetNode() : nullptr;
    // An item is named by the node two levels above its collider; empty when there is none.
    if (!floating) n = n && n->GetParent() ? n->GetParent()->GetParent() : nullptr;
    Send(event, base::MakeArgs({base::Value(n ? n->GetName() : std::string()), V3(hit.point)}));
}

void MapCamera::MoveItem(Vector2 position) {
    GroundPost("map_mapcamera_moveitem", position, false);
}

void MapCamera::MoveFloatItem(Vector2 position) {
    GroundPost("map_mapcamera_movefloatitem", position, true);
}

void MapCamera::SetItem(Vector2 position) {
    GroundPost("map_mapcamera_setitem", position, false);
}

void MapCamera::ClickCamera(Vector2 position) {
    GroundPost("map_mapcamera_cameraclick", position, false);
}

void MapCamera::SelectItem(Vector2 position) {
    ItemPost("map_mapcamera_itemselect", position, "Item", false);
}

void MapCamera::ClickItem(Vector2 position) {
    ItemPost("map_mapcamera_itemclick", position, "Item", false);
}

void MapCamera::SelectFloatItem(Vector2 position) {
    ItemPost("map_mapcamera_floatitemselect", position, "FloatItem", true);
}

void MapCamera::ClickFloatItem(Vector2 position) {
    ItemPost("map_mapcamera_floatitemclick", position, "FloatItem", true);
}

void MapCamera::HoldItem(Vector2 position) {
    engine::RayHit hit;
    if (!Ray(position, Mask("Item"), hit)) return;
    Send("map_mapcamera_holditem", base::MakeArgs({V3(hit.point)}));
    const engine::Collider* c = hit.collider.Get();
    PDebug::Log("we hit " + (c && c->GetNode() ? c->GetNode()->GetName() : std::string()) + " " +
                hit.point.ToString());
}

void MapCamera::ReleaseItem() {
    Send("map_mapcamera_releaseitem", nullptr);
}

}  // namespace PModule
