/*
 * Fits root canvases to the screen or to a camera's view, combines canvas groups up the node tree,
 * and maps screen points onto UI rectangles. Enabled canvases sit in a per-engine set whose frame
 * hook runs FollowScreenAll before the updates. FollowScreen first takes the scale from an enabled
 * CanvasScaler on the node, then sizes the rectangle, and last sets position, rotation and scale.
 * The RectScreen functions take the camera as an argument, and null there means that screen pixels
 * are world units, as FollowScreen lays out an overlay canvas.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"

namespace engine {

namespace {

// Enabled canvases; each frame, before the updates, the root ones follow the screen.
struct CanvasSet {
    explicit CanvasSet(Engine& e) : engine(e) {
        hook = e.AddFrameHook(FramePhase::BeforeUpdate, [] { Canvas::FollowScreenAll(); });
    }
    // Pairs with the hook added in the constructor, so that the engine doesn't go on calling it
    // once the set is gone.
    ~CanvasSet() { engine.RemoveFrameHook(hook); }
    Engine& engine;
    std::uint32_t hook = 0;
    std::vector<Canvas*> canvases;
};

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

void Canvas::Awake() {
    // FollowScreen gives up on a node without a RectTransform, so one is added here when it is
    // lacking.
    if (Node* n = GetNode(); n && !n->GetComponent<RectTransform>()) n->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    Engine::Current().Service<CanvasSet>().canvases.push_back(this);
    // Laid out at once, so the size is right before the next frame's hook runs.
    FollowScreen();
}

void Canvas::OnDisable() {
    auto& v = Engine::Current().Service<CanvasSet>().canvases;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

std::vector<Canvas*> Canvas::All() {
    Engine* e = Engine::CurrentOrNull();
    // The caller gets a copy of the list, so canvases enabled or disabled during its loop don't
    // disturb the iteration. Without an engine the list is empty.
    return e ? e->Service<CanvasSet>().canvases : std::vector<Canvas*>{};
}

bool Canvas::IsRootCanvas() const {
    const Node* n = GetNode();
    // The search starts at the parent and counts enabled canvases alone: switching off the canvas
    // above turns a nested canvas into a root, which then follows the screen itself.
    for (const Node* p = n ? n->GetParent() : nullptr; p; p = p->GetParent())
        for (const auto& c : p->GetComponents<Canvas>())
            if (c->GetEnabled()) return false;
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    Node* n = GetNode();
    // The walk doesn't stop at the first hit; each enabled canvas higher up replaces the last, so
    // the topmost one wins.
    for (Node* p = n ? n->GetParent() : nullptr; p; p = p->GetParent())
        if (auto c = p->GetComponent<Canvas>(); c && c->GetEnabled()) root = c.get();
    return root;
}

int Canvas::EffectiveSortingOrder() {
    // A nested canvas that doesn't override sorting is passed over: with order 5 under a root of
    // order 0 it yields 0, and with overrideSorting set it yields 5. The own order after the loop
    // serves a disabled canvas with no enabled one above it.
    for (Node* n = GetNode(); n; n = n->GetParent())
        if (auto c = n->GetComponent<Canvas>();
            c && c->GetEnabled() && (c->overrideSorting || c->IsRootCanvas()))
            return c->sortingOrder;
    return sortingOrder;
}

Camera* Canvas::EventCamera() {
    Canvas* root = RootCanvas();
    Camera* cam = root->worldCamera.Get();
    // The root's mode and camera decide, so those set on a nested canvas have no effect here.
    switch (root->renderMode) {
        case CanvasMode::ScreenOverlay:
            return nullptr;
        case CanvasMode::ScreenCamera:
            // Null matches FollowScreen, which lays the canvas out as an overlay when its camera
            // is missing or inactive.
            return cam && cam->IsActiveAndEnabled() ? cam : nullptr;
        case CanvasMode::World:
            return cam && cam->IsActiveAndEnabled() ? cam : Camera::Main();
    }
    return nullptr;
}

void Canvas::FollowScreen() {
    Node* n = GetNode();
    // World canvases keep the transform they were given, and nested ones are placed by their own
    // layout under the root.
    if (!n || renderMode == CanvasMode::World || !IsRootCanvas()) return;
    auto rt = n->GetComponent<RectTransform>();
    if (!rt) return;
    Engine& e = Engine::Current();
    Camera* cam = renderMode == CanvasMode::ScreenCamera ? worldCamera.Get() : nullptr;
    // An inactive camera counts as none: the canvas then takes the whole screen in pixel units.
    if (cam && !cam->IsActiveAndEnabled()) cam = nullptr;
    const Rect pixels =
        cam ? cam->PixelArea()
            : Rect(0, 0, static_cast<float>(e.Screen().width), static_cast<float>(e.Screen().height));
    // An enabled scaler overwrites both fields on every call, so values set by hand last only on a
    // canvas without one.
    if (auto scaler = n->GetComponent<CanvasScaler>(); scaler && scaler->GetEnabled()) {
        scaleFactor = scaler->ScaleFor(pixels.width, pixels.height);
        referencePixelsPerUnit = scaler->referencePixelsPerUnit;
    }
    // The scale is a divisor below, so zero, negative or non-finite values are replaced by 1. The
    // field itself keeps what it held.
    const float s = scaleFactor > 0 && std::isfinite(scaleFactor) ? scaleFactor : 1.0f;
    // The position worked out below is the centre of the area, so the pivot has to be the centre
    // as well.
    rt->SetPivot({0.5f, 0.5f});
    // Size times scale gives back the pixel area: a 2160 x 3840 screen at scale 2 makes a canvas
    // of 1080 x 1920 units, centred on (1080, 1920).
    rt->SetSizeDelta({pixels.width / s, pixels.height / s});
    Vector3 position(pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f, 0);
    Quaternion rotation = Quaternion::identity;
    float worldScale = s;
    if (cam) {
        // The canvas fills the camera's view at the plane distance.
        Node* cn = cam->GetNode();
        rotation = cn->GetRotation();
        position = cn->GetPosition() + rotation * Vector3(0, 0, planeDistance);
        // Height of the view in world units. For a perspective camera it grows with the distance:
        // 60 degrees at distance 100 gives 2 * 100 * tan(30°), about 115.5.
        const float viewHeight =
            cam->orthographic
                ? 2.0f * cam->orthographicSize
                : 2.0f * planeDistance * std::tan(cam->fieldOfView * 0.5f * Scalar::RadiansPerDegree);
        // World units per canvas unit. An orthographic size of 5 sees 10 units; with 1920 pixels
        // at scale 2 the canvas is 960 units high, so each one measures 10 / 960, about 0.0104.
        worldScale = pixels.height > 0 ? viewHeight / (pixels.height / s) : 1.0f;
    }
    n->SetPosition(position);
    n->SetRotation(rotation);
    // The scale is set locally, so the parent's is divided out to reach the wanted world scale: 1
    // under a parent scaled by 2 becomes 0.5. A parent axis of zero is left undivided.
    Vector3 parentScale = n->GetParent() ? n->GetParent()->GetWorldScale() : Vector3::one;
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    n->SetLocalScale(
        {div(worldScale, parentScale.x), div(worldScale, parentScale.y), div(worldScale, parentScale.z)});
}

void Canvas::FollowScreenAll() {
    for (Canvas* c : All())
        if (c->IsActiveAndEnabled()) c->FollowScreen();
}

void CanvasScaler::OnEnable() {
    // The canvas may have been enabled first and laid out without this scaler, so it is laid out
    // again.
    if (auto c = GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) c->FollowScreen();
}

float CanvasScaler::ScaleFor(float w, float h) const {
    if (scaleMode == CanvasScaleMode::FixedPixels) return 1.0f;
    // Written as negated comparisons so that NaN is caught along with zero and negative sizes.
    if (!(w > 0) || !(h > 0) || !(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1.0f;
    // With a 1080 x 2400 screen and a 1080 x 1920 reference the ratios are 1 and 1.25. Expand
    // takes 1, a canvas of 1080 x 2400 that holds the whole reference; Shrink takes 1.25, a canvas
    // of 864 x 1920 that stays within it.
    if (matchMode == ScreenMatch::Expand)
        return std::min(w / referenceResolution.x, h / referenceResolution.y);
    if (matchMode == ScreenMatch::Shrink)
        return std::max(w / referenceResolution.x, h / referenceResolution.y);
    const float m = Scalar::Clamp01(matchWidthOrHeight);
    // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5 at
    // weight 0.5 give logs 1 and -1, so the scale is 1, where a plain average would give 1.25.
    const float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    return std::exp2(Scalar::LerpUnbounded(lw, lh, m));
}

namespace {
// Visits the enabled groups from the node upwards and returns false as soon as `visit` refuses
// one. With no groups, or a null node, the answer is true.
template <class F>
bool WalkGroups(const Node* node, F&& visit) {
    for (const Node* n = node; n; n = n->GetParent())
        for (const auto& g : n->GetComponents<CanvasGroup>()) {
            // A disabled group is skipped whole, its ignoreParentGroups included.
            if (!g->GetEnabled()) continue;
            if (!visit(*g)) return false;
            // Tested after the visit, so the group that cuts off its parents still counts itself.
            // It also ends the walk for groups listed after it on the same node.
            if (g->ignoreParentGroups) return true;
        }
    return true;
}
}  // namespace

bool CanvasGroup::AllowsRaycasts(const Node* node) {
    return WalkGroups(node, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

bool CanvasGroup::AllowsInteraction(const Node* node) {
    return WalkGroups(node, [](const CanvasGroup& g) { return g.interactable; });
}

float CanvasGroup::CombinedAlpha(const Node* node) {
    float a = 1.0f;
    // The visitor accepts every group, so the walk ends at the top or at a group that ignores its
    // parents. Two nested groups of 0.5 give 0.25.
    WalkGroups(node, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool RectScreen::ScreenToWorldOnRect(const RectTransform& rect, Vector2 p, const Camera* camera,
                                     Vector3& world) {
    const Node* n = rect.GetNode();
    if (!n || !Finite(p)) return false;
    const Vector3 normal = n->GetRotation() * Vector3::back;
    const Vector3 onPlane = n->GetPosition();
    if (!camera) {
        // Straight along z through the screen pixel, whichever side the plane is on.
        const float dz = normal.z;
        if (std::fabs(dz) < 1e-6f) return false;
        // Solves the plane equation for z at the given x and y. For an unrotated rectangle
        // normal.x and normal.y are 0, so z is simply the node's own.
        const float z = onPlane.z - (normal.x * (p.x - onPlane.x) + normal.y * (p.y - onPlane.y)) / dz;
        world = {p.x, p.y, z};
        return std::isfinite(z);
    }
    const Ray ray = camera->RayThroughScreen({p.x, p.y, 0});
    const float along = Vector3::Dot(ray.direction, normal);
    if (std::fabs(along) < 1e-6f) return false;  // the ray runs along the plane
    const float enter = Vector3::Dot(onPlane - ray.origin, normal) / along;
    // A negative distance puts the plane behind the ray's origin; the negated comparison rejects
    // NaN too.
    if (!(enter >= 0) || !std::isfinite(enter)) return false;
    world = ray.GetPoint(enter);
    return true;
}

bool RectScreen::ScreenToLocalOnRect(const RectTransform& rect, Vector2 p, const Camera* camera,
                                     Vector2& local) {
    Vector3 world;
    if (!ScreenToWorldOnRect(rect, p, camera, world)) return false;
    const Vector3 l = rect.GetNode()->InverseTransformPoint(world);
    if (!std::isfinite(l.x) || !std::isfinite(l.y)) return false;
    // The point lies on the rectangle's plane, so local z carries nothing and is dropped. `local`
    // is written on success alone.
    local = {l.x, l.y};
    return true;
}

bool RectScreen::ContainsScreenPoint(const RectTransform& rect, Vector2 p, const Camera* camera) {
    Vector2 local;
    // Testing in the node's local space lets a rotated or scaled rectangle be checked as a plain
    // upright one.
    return ScreenToLocalOnRect(rect, p, camera, local) && rect.GetRect().Contains(local);
}

Vector2 RectScreen::WorldToScreen(const Camera* camera, Vector3 world) {
    if (!camera) return {world.x, world.y};
    const Vector3 s = camera->WorldToScreen(world);
    return {s.x, s.y};
}

void RegisterCanvasTypes() {
    // The numbers repeat the enum values declared in Canvas.h and have to change with them; the
    // same goes for the two enums below.
    base::RegisterEnum<CanvasMode>("engine.CanvasMode",
                                   {{"ScreenOverlay", 0}, {"ScreenCamera", 1}, {"World", 2}}, "engine");
    ComponentClass<Canvas>("engine.Canvas", "engine")
        .Base<Component>()
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit)
        .Field("gammaVertexColors", &Canvas::gammaVertexColors)
        .Property("isRootCanvas", &Canvas::IsRootCanvas)
        .Property("rootCanvas", [](Canvas& c) { return Ref<Canvas>::FromRaw(c.RootCanvas()); })
        .Property("eventCamera", [](Canvas& c) { return Ref<Camera>::FromRaw(c.EventCamera()); })
        .Static("FollowScreenAll", &Canvas::FollowScreenAll);
    base::RegisterEnum<CanvasScaleMode>("engine.CanvasScaleMode", {{"FixedPixels", 0}, {"FollowScreen", 1}},
                                        "engine");
    base::RegisterEnum<ScreenMatch>("engine.ScreenMatch",
                                    {{"WidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}}, "engine");
    ComponentClass<CanvasScaler>("engine.CanvasScaler", "engine")
        .Base<Component>()
        .Field("scaleMode", &CanvasScaler::scaleMode)
        .Field("matchMode", &CanvasScaler::matchMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
    ComponentClass<CanvasGroup>("engine.CanvasGroup", "engine")
        .Base<Component>()
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    ComponentClass<UiRaycaster>("engine.UiRaycaster", "engine").Base<Component>();
    // The wrappers take references that may be empty: an empty rectangle yields false before it is
    // dereferenced, and an empty camera is passed on as null, the overlay case.
    base::ClassBuilder<RectScreen>("engine.RectScreen", base::TypeKind::Static, "engine")
        .Static("ScreenToWorldOnRect",
                [](Ref<RectTransform> rect, Vector2 p, Ref<Camera> cam, Vector3& world) {
                    return rect.Get() && RectScreen::ScreenToWorldOnRect(*rect.Get(), p, cam.Get(), world);
                })
        .Params({"rect", "screenPoint", "camera", "worldPoint"})
        .Static("ScreenToLocalOnRect",
                [](Ref<RectTransform> rect, Vector2 p, Ref<Camera> cam, Vector2& local) {
                    return rect.Get() && RectScreen::ScreenToLocalOnRect(*rect.Get(), p, cam.Get(), local);
                })
        .Params({"rect", "screenPoint", "camera", "localPoint"})
        .Static("ContainsScreenPoint",
                [](Ref<RectTransform> rect, Vector2 p, Ref<Camera> cam) {
                    return rect.Get() && RectScreen::ContainsScreenPoint(*rect.Get(), p, cam.Get());
                })
        .Params({"rect", "screenPoint", "camera"})
        .Static("WorldToScreen",
                [](Ref<Camera> cam, Vector3 world) { return RectScreen::WorldToScreen(cam.Get(), world); })
        .Params({"camera", "worldPoint"});
}

}  // namespace engine
