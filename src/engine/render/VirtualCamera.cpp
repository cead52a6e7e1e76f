/*
 * Chooses one of the enabled virtual cameras and applies its view to a real camera. Cameras enter
 * a list held by the engine when enabled and leave it when disabled; Live picks from that list by
 * priority. CameraDirector::Drive then copies the chosen camera's position, rotation and lens to
 * its own node and Camera.
 */
#include "engine/render/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Engine.h"
#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"

namespace engine {

namespace {
struct VirtualCameraSet {
    explicit VirtualCameraSet(Engine&) {}
    std::vector<VirtualCamera*> cameras;
};
}  // namespace

void VirtualCamera::OnEnable() {
    Engine::Current().Service<VirtualCameraSet>().cameras.push_back(this);
}

void VirtualCamera::OnDisable() {
    auto& v = Engine::Current().Service<VirtualCameraSet>().cameras;
    // The list holds raw pointers, so a camera has to be taken out when it is disabled, or Live
    // would go on choosing it.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

std::vector<VirtualCamera*> VirtualCamera::All() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return {};
    // Returns a copy, so cameras may be enabled or disabled while a caller walks the result.
    return e->Service<VirtualCameraSet>().cameras;
}

std::vector<VirtualCamera*> VirtualCamera::AllLoaded() {
    std::vector<VirtualCamera*> out;
    Engine* e = Engine::CurrentOrNull();
    if (!e) return out;
    // Walks the nodes instead of the list, so disabled cameras are found too.
    for (Node* n : e->AllNodes())
        for (const auto& c : n->Components())
            if (auto* v = dynamic_cast<VirtualCamera*>(c.get()); v && v->IsLive()) out.push_back(v);
    return out;
}

Vector3 VirtualCamera::ViewPosition() const {
    // The offset is added along the world axes; turning the followed node does not swing the
    // camera around it.
    if (Node* f = follow.Get()) return f->GetPosition() + followOffset;
    return GetNode() ? GetNode()->GetPosition() : Vector3{};
}

Quaternion VirtualCamera::ViewRotation() const {
    Node* at = lookAt.Get();
    if (!at) return GetNode() ? GetNode()->GetRotation() : Quaternion::identity;
    const Vector3 d = at->GetPosition() - ViewPosition();
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // With the target exactly at the view position there is no direction to look in, so the node's
    // own rotation is kept.
    if (flat == 0 && d.y == 0) return GetNode() ? GetNode()->GetRotation() : Quaternion::identity;
    constexpr float kDeg = 57.29577951308232f;
    // Pitch is negated so that a higher target gives a negative angle: d = (0, 1, 1) gives pitch
    // -45 and yaw 0, while d = (1, 0, 1) gives pitch 0 and yaw 45.
    return Quaternion::FromEuler(-std::atan2(d.y, flat) * kDeg, std::atan2(d.x, d.z) * kDeg, 0);
}

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : All())
        if (!best || v->priority > best->priority) best = v;
    return best;
}

void CameraDirector::Drive() {
    VirtualCamera* live = VirtualCamera::Live();
    // Set before the checks below, so it follows the choice even when there is no Camera to drive.
    // With no live camera the node keeps its last pose.
    current_ = Ref<VirtualCamera>::FromRaw(live);
    auto cam = GetComponent<Camera>();
    if (!live || !cam || !live->GetNode() || !GetNode()) return;
    GetNode()->SetPosition(live->ViewPosition());
    GetNode()->SetRotation(live->ViewRotation());
    if (cam->orthographic)
        cam->orthographicSize = live->lensOrthographicSize;
    else
        cam->fieldOfView = live->lensFieldOfView;
}

void RegisterVirtualCameraTypes() {
    static bool done = false;
    // Later calls return here, so the types are registered once.
    if (done) return;
    done = true;
    ComponentClass<VirtualCamera>("engine.VirtualCamera", "engine")
        .Base<Component>()
        .Field("priority", &VirtualCamera::priority)
        .Field("lensFieldOfView", &VirtualCamera::lensFieldOfView)
        .Field("lensOrthographicSize", &VirtualCamera::lensOrthographicSize)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Static("Live", [] { return Ref<VirtualCamera>::FromRaw(VirtualCamera::Live()); });
    ComponentClass<CameraDirector>("engine.CameraDirector", "engine")
        .Base<Component>()
        .Method("Drive", &CameraDirector::Drive)
        .Property("current", [](CameraDirector& d) { return Ref<VirtualCamera>::FromRaw(d.Current()); });
    ComponentClass<CameraInputAxes>("engine.CameraInputAxes", "engine")
        .Base<Component>()
        .Method("GetAxisValue", &CameraInputAxes::GetAxisValue)
        .Params({"axis"})
        .Method("SetAxisValue", &CameraInputAxes::SetAxisValue)
        .Params({"axis", "value"});
}

}  // namespace engine
