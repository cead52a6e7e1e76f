/*
 * Keeps the list of enabled cameras and converts points between world, view and screen space. Each
 * conversion between world and screen passes through view space, and z stays the depth along the
 * camera's forward throughout. The pose is read from the node and the pixel size from the render
 * target or screen at each call, so results follow changes at once. The depth and sort key helpers
 * use the same pose.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"

namespace engine {

namespace {
// Non-owning pointers in the order of enabling; that order decides which camera Main picks when
// several carry the flag.
struct CameraSet {
    explicit CameraSet(Engine&) {}
    std::vector<Camera*> cameras;
};
}  // namespace

void Camera::OnEnable() {
    Engine::Current().Service<CameraSet>().cameras.push_back(this);
}

void Camera::OnDisable() {
    auto& v = Engine::Current().Service<CameraSet>().cameras;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Camera* Camera::Main() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    for (Camera* c : e->Service<CameraSet>().cameras)
        if (c->isMain && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::All() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return {};
    return e->Service<CameraSet>().cameras;
}

// Without a node the camera acts as if it stood at the world origin, unrotated.
Vector3 Camera::Position() const {
    return GetNode() ? GetNode()->GetPosition() : Vector3::zero;
}

Quaternion Camera::Rotation() const {
    return GetNode() ? GetNode()->GetRotation() : Quaternion::identity;
}

// Undoing the rotation turns the offset into the camera's own axes, where z runs forward; a point
// behind the camera gets a negative depth.
float Camera::DepthOf(const Camera& camera, Vector3 world) {
    return (Quaternion::Inverse(camera.Rotation()) * (world - camera.Position())).z;
}

// For an unrotated camera and an offset of (3, 0, 4), Perspective gives the straight distance 5,
// while depth along forward is 4. Items off to the side thus sort further back by distance than by
// depth.
float Camera::SortKeyOf(const Camera& camera, Vector3 world) {
    switch (camera.transparencySortMode) {
        case TransparencySortMode::Perspective:
            return (world - camera.Position()).Length();
        case TransparencySortMode::CustomAxis:
            return Vector3::Dot(world - camera.Position(), camera.transparencySortAxis);
        default:
            return DepthOf(camera, world);
    }
}

Rect Camera::PixelArea() const {
    Engine* e = Engine::CurrentOrNull();
    float w = e ? static_cast<float>(e->Screen().width) : 0.0f;
    float h = e ? static_cast<float>(e->Screen().height) : 0.0f;
    // The texture's size replaces the screen's, so a camera with a target gets its area even
    // without a current engine.
    if (renderTarget) {
        w = static_cast<float>(renderTarget->Width());
        h = static_cast<float>(renderTarget->Height());
    }
    // An area of (0.5, 0, 0.5, 1) on 1920 by 1080 pixels starts at x 960 and is 960 wide and 1080
    // high.
    return {screenArea.x * w, screenArea.y * h, screenArea.width * w, screenArea.height * h};
}

// An area without height gives 1, so the projections don't divide by zero here.
float Camera::Aspect() const {
    const Rect p = PixelArea();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

Vector3 Camera::WorldToView(Vector3 world) const {
    const Vector3 local = Quaternion::Inverse(Rotation()) * (world - Position());
    const float aspect = Aspect();
    float nx, ny;
    if (orthographic) {
        nx = local.x / (orthographicSize * aspect);
        ny = local.y / orthographicSize;
    } else {
        // The tangent of half the vertical angle is the half height of the view at depth 1. At 60
        // degrees it is about 0.577, so a point 10 ahead and 5.77 up has ny 1 and lands on the top
        // edge, view y 1.
        const float t = std::tan(fieldOfView * 0.5f * Scalar::RadiansPerDegree);
        nx = local.x / (local.z * t * aspect);
        ny = local.y / (local.z * t);
    }
    return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, local.z};
}

// Inverse of WorldToView, and must change together with it. In perspective the sideways offset
// grows with depth, so v.z matters: at 0 every point falls on the camera's position.
Vector3 Camera::ViewToWorld(Vector3 v) const {
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f, d = v.z;
    const float aspect = Aspect();
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect, ny * orthographicSize, d};
    } else {
        const float t = std::tan(fieldOfView * 0.5f * Scalar::RadiansPerDegree);
        local = {nx * d * t * aspect, ny * d * t, d};
    }
    return Position() + Rotation() * local;
}

Vector3 Camera::ViewToScreen(Vector3 v) const {
    const Rect p = PixelArea();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToView(Vector3 s) const {
    const Rect p = PixelArea();
    // An area without width or height yields 0 on that axis instead of a division by zero.
    return {p.width != 0 ? (s.x - p.x) / p.width : 0.0f, p.height != 0 ? (s.y - p.y) / p.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreen(Vector3 world) const {
    return ViewToScreen(WorldToView(world));
}

Vector3 Camera::ScreenToWorld(Vector3 screen) const {
    return ViewToWorld(ScreenToView(screen));
}

// Orthographic rays run parallel along the forward; perspective rays spread out from the camera's
// position. The perspective direction is the step from the camera to the near plane, so
// nearDistance must not be 0 there.
Ray Camera::RayThroughView(Vector3 v) const {
    const Vector3 origin = ViewToWorld({v.x, v.y, nearDistance});
    if (orthographic) return Ray(origin, Rotation() * Vector3::forward);
    return Ray(origin, origin - Position());
}

Ray Camera::RayThroughScreen(Vector3 screen) const {
    return RayThroughView(ScreenToView(screen));
}

void RegisterCameraTypes() {
    // The numbers are written out here and must be kept equal to the enum values in the header.
    base::RegisterEnum<TransparencySortMode>(
        "engine.TransparencySortMode",
        {{"Default", 0}, {"Perspective", 1}, {"Orthographic", 2}, {"CustomAxis", 3}}, "engine");
    base::RegisterEnum<CameraClear>("engine.CameraClear",
                                    {{"Sky", 1}, {"Flat", 2}, {"DepthOnly", 3}, {"None", 4}}, "engine");
    // Pixel area and aspect have only a getter, as they are worked out from the other settings.
    ComponentClass<Camera>("engine.Camera", "engine")
        .Base<Component>()
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearDistance", &Camera::nearDistance)
        .Field("farDistance", &Camera::farDistance)
        .Field("screenArea", &Camera::screenArea)
        .Field("depth", &Camera::depth)
        .Field("renderTarget", &Camera::renderTarget)
        .Field("visibleLayers", &Camera::visibleLayers)
        .Field("isMain", &Camera::isMain)
        .Field("clearMode", &Camera::clearMode)
        .Field("clearColor", &Camera::clearColor)
        .Field("highDynamicRange", &Camera::highDynamicRange)
        .Field("transparencySortMode", &Camera::transparencySortMode)
        .Field("transparencySortAxis", &Camera::transparencySortAxis)
        .Property("pixelArea", &Camera::PixelArea)
        .Property("aspect", &Camera::Aspect)
        .Method("WorldToView", &Camera::WorldToView)
        .Params({"position"})
        .Method("ViewToWorld", &Camera::ViewToWorld)
        .Params({"position"})
        .Method("ViewToScreen", &Camera::ViewToScreen)
        .Params({"position"})
        .Method("ScreenToView", &Camera::ScreenToView)
        .Params({"position"})
        .Method("WorldToScreen", &Camera::WorldToScreen)
        .Params({"position"})
        .Method("ScreenToWorld", &Camera::ScreenToWorld)
        .Params({"position"})
        .Method("RayThroughView", &Camera::RayThroughView)
        .Params({"position"})
        .Method("RayThroughScreen", &Camera::RayThroughScreen)
        .Params({"position"})
        .Static("Main", [] { return Ref<Camera>::FromRaw(Camera::Main()); });
}

}  // namespace engine
