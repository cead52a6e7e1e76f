/*
 * Converts points between world, screen and canvas space, and reads or sets the placement of UI
 * nodes. The canvas helpers turn a world point into a screen point first and then take the same
 * route as a screen point. In these conversions the plain variants work in the rect of the node's
 * parent, the Self variants in the node's own. The UI camera and the canvas mode are asked from
 * the screen controller when needed and not kept here. A missing node, rect or camera leads to a
 * fallback value or no effect.
 */
#include "core/PSltCtr.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "scene/screen/PScreenCtr.h"
#include "scene/ui/PUICtr.h"

namespace PModule {

namespace {

using engine::Camera;
using engine::Node;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

Camera* UiCamera() {
    auto screen = PSltCtr::Slt<PScreenCtr>(false);
    return screen ? screen->GetUiCamera() : nullptr;
}

// No camera under an overlay main canvas (its units are screen pixels), else the one given or
// the UI camera.
Camera* RuleCamera(Camera* given) {
    // The canvas mode is tested before the caller's camera, so even an explicit camera is dropped
    // under an overlay canvas. Without a screen controller the mode is unknown and the given
    // camera is used, which may be null.
    auto screen = PSltCtr::Slt<PScreenCtr>(false);
    engine::Canvas* canvas = screen ? screen->GetCanvas() : nullptr;
    if (canvas && canvas->renderMode == engine::CanvasMode::ScreenOverlay) return nullptr;
    if (given) return given;
    return screen ? screen->GetUiCamera() : nullptr;
}

// Null and dead nodes both come out as null, so callers need a single test. The raw pointer owns
// nothing.
RectTransform* RectOf(Node* n) {
    return n && n->IsLive() ? n->GetComponent<RectTransform>().get() : nullptr;
}

// A node without a parent gives null too, because RectOf accepts the null parent.
RectTransform* ParentRectOf(Node* n) {
    return n && n->IsLive() ? RectOf(n->GetParent()) : nullptr;
}

Vector2 LocalIn(RectTransform* rect, Vector2 screenPos, Camera* cam) {
    Vector2 local;
    if (rect) engine::RectScreen::ScreenToLocalOnRect(*rect, screenPos, cam, local);
    return local;
}

Vector2 WorldIn(RectTransform* rect, Vector2 screenPos, Camera* cam) {
    Vector3 world;
    if (rect) engine::RectScreen::ScreenToWorldOnRect(*rect, screenPos, cam, world);
    return {world.x, world.y};
}

}  // namespace

// The default here is the UI camera, whereas SetPosScreen and SetPosViewport default to the main
// camera. With no camera at all the point comes back unchanged.
Vector3 PUICtr::World2Screen(Vector3 worldPoint, Camera* worldCam) {
    Camera* cam = worldCam ? worldCam : UiCamera();
    return cam ? cam->WorldToScreen(worldPoint) : worldPoint;
}

// The world point is returned even when there is no live node to move, so a null obj makes this a
// pure conversion.
Vector3 PUICtr::SetPosScreen(Vector3 screenPos, Node* obj, Camera* worldCamera) {
    Camera* cam = worldCamera ? worldCamera : Camera::Main();
    const Vector3 world = cam ? cam->ScreenToWorld(screenPos) : screenPos;
    if (obj && obj->IsLive()) obj->SetPosition(world);
    return world;
}

Vector3 PUICtr::SetPosViewport(Node* obj, Vector3 viewPortPos, Camera* worldCamera) {
    Camera* cam = worldCamera ? worldCamera : Camera::Main();
    const Vector3 screen = cam ? cam->ViewToScreen(viewPortPos) : viewPortPos;
    if (obj && obj->IsLive()) obj->SetPosition(screen);
    return screen;
}

Vector2 PUICtr::Screen2Canvas(Node* obj, Vector2 screenPos, bool setPosition, Camera* uICamera) {
    return Screen2Canvas(obj, screenPos, Vector2{0, 0}, setPosition, uICamera);
}

// The point is taken in the parent's rect, shifted by posDt and, if asked, written unchanged as
// the anchored position. The returned value includes posDt. Without a parent rect the conversion
// is skipped and the shift is added to a default vector.
Vector2 PUICtr::Screen2Canvas(Node* obj, Vector2 screenPos, Vector2 posDt, bool setPosition,
                              Camera* uICamera) {
    const Vector2 p = LocalIn(ParentRectOf(obj), screenPos, RuleCamera(uICamera)) + posDt;
    if (setPosition)
        if (RectTransform* rt = RectOf(obj)) rt->SetAnchoredPosition(p);
    return p;
}

Vector2 PUICtr::World2Canvas(Node* obj, Vector3 worldPoint, bool setPosition, Camera* worldCam,
                             Camera* uICam) {
    const Vector3 s = World2Screen(worldPoint, worldCam);
    return Screen2Canvas(obj, {s.x, s.y}, setPosition, uICam);
}

Vector2 PUICtr::World2Canvas(Node* obj, Vector3 worldPoint, Vector2 posDt, bool setPosition, Camera* worldCam,
                             Camera* uICam) {
    const Vector3 s = World2Screen(worldPoint, worldCam);
    return Screen2Canvas(obj, {s.x, s.y}, posDt, setPosition, uICam);
}

Vector2 PUICtr::Screen2World(Node* obj, Vector2 screenPos, Camera* worldCam) {
    return WorldIn(ParentRectOf(obj), screenPos, RuleCamera(worldCam));
}

Vector2 PUICtr::Screen2CanvasSelf(Node* obj, Vector2 screenPos, Camera* uICamera) {
    return LocalIn(RectOf(obj), screenPos, RuleCamera(uICamera));
}

Vector2 PUICtr::Screen2CanvasSelf(Node* obj, Vector2 screenPos, Vector2 posDt, Camera* uICamera) {
    return Screen2CanvasSelf(obj, screenPos, uICamera) + posDt;
}

Vector2 PUICtr::World2CanvasSelf(Node* obj, Vector3 worldPoint, Camera* worldCam, Camera* uICam) {
    const Vector3 s = World2Screen(worldPoint, worldCam);
    return Screen2CanvasSelf(obj, {s.x, s.y}, uICam);
}

Vector2 PUICtr::World2CanvasSelf(Node* obj, Vector3 worldPoint, Vector2 posDt, Camera* worldCam,
                                 Camera* uICam) {
    return World2CanvasSelf(obj, worldPoint, worldCam, uICam) + posDt;
}

Vector2 PUICtr::Screen2WorldSelf(Node* obj, Vector2 screenPos, Camera* uICamera) {
    return WorldIn(RectOf(obj), screenPos, RuleCamera(uICamera));
}

// A root node has no parent space, so its local and world coordinates coincide and the point is
// returned as it came.
Vector3 PUICtr::World2Local(Node* obj, Vector3 worldPoint) {
    if (!obj || !obj->IsLive()) return worldPoint;
    Node* parent = obj->GetParent();
    return parent ? parent->InverseTransformPoint(worldPoint) : worldPoint;
}

Vector3 PUICtr::World2LocalSelf(Node* obj, Vector3 worldPoint) {
    return obj && obj->IsLive() ? obj->InverseTransformPoint(worldPoint) : worldPoint;
}

// A missing node yields the origin, unlike World2Local and World2LocalSelf, which hand their input
// back.
Vector3 PUICtr::LocalToWorldPos(Node* t, Vector3 v3) {
    return t && t->IsLive() ? t->TransformPoint(v3) : Vector3{0, 0, 0};
}

void PUICtr::SetCanvasPos(Node* obj, Vector2 canvasPos) {
    if (RectTransform* rt = RectOf(obj)) rt->SetAnchoredPosition(canvasPos);
}

// Here p is where the rect's pivot lies in the parent's local space. A null parentRect is replaced
// by the real parent's rect; if there is none either, the present anchored position is returned
// and p is ignored. The rect's scale plays no part.
Vector2 PUICtr::LocalPos2AnchoredPos(RectTransform* rect, Vector2 p, RectTransform* parentRect) {
    if (!rect || !rect->IsLive()) return {0, 0};
    if (!parentRect) parentRect = ParentRectOf(rect->GetNode());
    if (!parentRect) return rect->GetAnchoredPosition();
    const engine::Rect P = parentRect->GetRect();
    const engine::Rect R = rect->GetRect();
    const Vector2 aMin = rect->GetAnchorMin(), aMax = rect->GetAnchorMax(), pivot = rect->GetPivot();
    // Distance from the lower anchor to the rect's lower edge. With a parent from -50 to 50, both
    // anchors at 0, a rect from -10 to 10 and p.x = 30, this is 30 - 10 - (-50) = 70.
    const Vector2 low{p.x + R.xMin() - (P.xMin() + aMin.x * P.width),
                      p.y + R.yMin() - (P.yMin() + aMin.y * P.height)};
    // The same for the upper edge and upper anchor: 30 + 10 - (50 - 100) = 90 in that example.
    const Vector2 high{p.x + R.xMax() - (P.xMax() - (1 - aMax.x) * P.width),
                       p.y + R.yMax() - (P.yMax() - (1 - aMax.y) * P.height)};
    // The pivot blends the two offsets, here 70 + 0.5 * 20 = 80, which is the distance of 30 from
    // the anchor at -50. Anchors stretched from 0 to 1 give 70 and -10, hence 30.
    return {low.x + pivot.x * (high.x - low.x), low.y + pivot.y * (high.y - low.y)};
}

// Finds where another pivot of the rect lies in the parent's space, without moving anything. For
// position 10, own pivot 0.5, asked pivot 0, size delta 40 and scale 2 the x is 10 - 0.5 * 40 * 2
// = -30. Rotation is not applied.
Vector2 PUICtr::GetPivotPos(RectTransform* t, Vector2 pivot) {
    if (!t || !t->GetNode()) return {0, 0};
    const Vector3 pos = t->GetNode()->GetLocalPosition();
    const Vector3 scale = t->GetNode()->GetLocalScale();
    const Vector2 d = t->GetSizeDelta(), own = t->GetPivot();
    return {pos.x + (pivot.x - own.x) * d.x * scale.x, pos.y + (pivot.y - own.y) * d.y * scale.y};
}

// Only the offset from the own pivot, with neither position nor scale: the example of GetPivotPos
// gives -20 here.
Vector2 PUICtr::GetPivotPosSelf(RectTransform* t, Vector2 pivot) {
    if (!t) return {0, 0};
    const Vector2 d = t->GetSizeDelta(), own = t->GetPivot();
    return {(pivot.x - own.x) * d.x, (pivot.y - own.y) * d.y};
}

std::vector<Vector3> PUICtr::GetCorners(RectTransform* rectTransform) {
    if (!rectTransform || !rectTransform->IsLive()) return {};
    const auto c = rectTransform->WorldCorners();
    return {c.begin(), c.end()};
}

// The camera goes to the conversion as given, without the overlay rule and the UI camera default
// of the other helpers. The comparisons are strict, so a point exactly on an edge is outside and
// an empty rect contains nothing.
bool PUICtr::ScreenPosInRect(Vector2 screenPos, RectTransform* rect, Camera* camera) {
    if (!rect || !rect->IsLive()) return false;
    Vector2 local;
    if (!engine::RectScreen::ScreenToLocalOnRect(*rect, screenPos, camera, local)) return false;
    const engine::Rect r = rect->GetRect();
    return local.x > r.xMin() && local.x < r.xMax() && local.y > r.yMin() && local.y < r.yMax();
}

}  // namespace PModule
