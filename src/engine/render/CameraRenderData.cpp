#include "engine/render/CameraRenderData.h"

#include <algorithm>

#include "engine/object/TypeBinding.h"

namespace engine {

bool CameraRenderData::StackHolds(const Camera* c) const {
    return std::any_of(cameraStack.begin(), cameraStack.end(),
                       [c](const Ref<Camera>& r) { return r.Raw() == c; });
}

void CameraRenderData::RemoveFromStack(const Camera* c) {
    std::erase_if(cameraStack, [c](const Ref<Camera>& r) { return r.Raw() == c; });
}

void RegisterCameraRenderTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    base::RegisterEnum<CameraRenderType>("engine.CameraRenderType", {{"Base", 0}, {"Overlay", 1}}, "engine");
    ComponentClass<CameraRenderData>("engine.CameraRenderData", "engine")
        .Base<Component>()
        .Field("renderType", &CameraRenderData::renderType)
        .Field("cameraStack", &CameraRenderData::cameraStack)
        .Field("renderPostProcessing", &CameraRenderData::renderPostProcessing);
    ComponentClass<FlareLayer>("engine.FlareLayer", "engine").Base<Component>();
}

}  // namespace engine
