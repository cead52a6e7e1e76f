#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"

namespace engine {

namespace {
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

Vector3 Camera::Position() const {
    return GetNode() ? GetNode()->GetPosition() : Vector3::zero;
}

Quaternion Camera::Rotation() const {
    return GetNode() ? GetNode()->GetRotation() : Quaternion::identity;
}

float Camera::DepthOf(const Camera& camera, Vector3 world) {
    return (Quaternion::Inverse(camera.Rotation()) * (world - camera.Position())).z;
}

Rect Camera::PixelRect() const {
    Engine* e = Engine::CurrentOrNull();
    float w = e ? static_cast<float>(e->Screen().width) : 0.0f;
    float h = e ? static_cast<float>(e->Screen().height) : 0.0f;
    if (renderTarget) {
        w = static_cast<float>(renderTarget->Width());
        h = static_cast<float>(renderTarget->Height());
    }
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::Aspect() const {
    const Rect p = PixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = Quaternion::Inverse(Rotation()) * (world - Position());
    const float aspect = Aspect();
    float nx, ny;
    if (orthographic) {
        nx = local.x / (orthographicSize * aspect);
        ny = local.y / orthographicSize;
    } else {
        const float t = std::tan(fieldOfView * 0.5f * Scalar::Deg2Rad);
        nx = local.x / (local.z * t * aspect);
        ny = local.y / (local.z * t);
    }
    return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f, d = v.z;
    const float aspect = Aspect();
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect, ny * orthographicSize, d};
    } else {
        const float t = std::tan(fieldOfView * 0.5f * Scalar::Deg2Rad);
        local = {nx * d * t * aspect, ny * d * t, d};
    }
    return Position() + Rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const Rect p = PixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const Rect p = PixelRect();
    return {p.width != 0 ? (s.x - p.x) / p.width : 0.0f, p.height != 0 ? (s.y - p.y) / p.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    const Vector3 origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(origin, Rotation() * Vector3::forward);
    return Ray(origin, origin - Position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void RegisterCameraTypes() {
    base::RegisterEnum<CameraClear>("engine.CameraClear",
                                    {{"Sky", 1}, {"Flat", 2}, {"DepthOnly", 3}, {"None", 4}}, "engine");
    ComponentClass<Camera>("engine.Camera", "engine")
        .Base<Component>()
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("depth", &Camera::depth)
        .Field("renderTarget", &Camera::renderTarget)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("isMain", &Camera::isMain)
        .Field("clearMode", &Camera::clearMode)
        .Field("clearColor", &Camera::clearColor)
        .Field("highDynamicRange", &Camera::highDynamicRange)
        .Property("pixelRect", &Camera::PixelRect)
        .Property("aspect", &Camera::Aspect)
        .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
        .Params({"position"})
        .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint)
        .Params({"position"})
        .Method("ViewportToScreenPoint", &Camera::ViewportToScreenPoint)
        .Params({"position"})
        .Method("ScreenToViewportPoint", &Camera::ScreenToViewportPoint)
        .Params({"position"})
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .Params({"position"})
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .Params({"position"})
        .Method("ViewportPointToRay", &Camera::ViewportPointToRay)
        .Params({"position"})
        .Method("ScreenPointToRay", &Camera::ScreenPointToRay)
        .Params({"position"})
        .Static("Main", [] { return Ref<Camera>::FromRaw(Camera::Main()); });
}

}  // namespace engine
