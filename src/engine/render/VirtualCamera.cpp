#include "engine/render/VirtualCamera.h"

#include <algorithm>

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
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

std::vector<VirtualCamera*> VirtualCamera::All() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return {};
    return e->Service<VirtualCameraSet>().cameras;
}

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : All())
        if (!best || v->priority > best->priority) best = v;
    return best;
}

void CameraDirector::Drive() {
    VirtualCamera* live = VirtualCamera::Live();
    current_ = Ref<VirtualCamera>::FromRaw(live);
    auto cam = GetComponent<Camera>();
    if (!live || !cam || !live->GetNode() || !GetNode()) return;
    GetNode()->SetPosition(live->GetNode()->GetPosition());
    GetNode()->SetRotation(live->GetNode()->GetRotation());
    if (cam->orthographic)
        cam->orthographicSize = live->lensOrthographicSize;
    else
        cam->fieldOfView = live->lensFieldOfView;
}

void RegisterVirtualCameraTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentClass<VirtualCamera>("engine.VirtualCamera", "engine")
        .Base<Component>()
        .Field("priority", &VirtualCamera::priority)
        .Field("lensFieldOfView", &VirtualCamera::lensFieldOfView)
        .Field("lensOrthographicSize", &VirtualCamera::lensOrthographicSize)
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
