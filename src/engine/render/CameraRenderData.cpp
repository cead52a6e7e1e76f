/*
 * Looks up and removes overlay cameras by raw pointer identity, and registers the camera
 * components and the role enum with the type system.
 */
#include "engine/render/CameraRenderData.h"

#include <algorithm>

#include "engine/object/TypeBinding.h"

namespace engine {

bool CameraRenderData::StackHolds(const Camera* c) const {
    return std::any_of(overlays.begin(), overlays.end(), [c](const Ref<Camera>& r) { return r.Raw() == c; });
}

void CameraRenderData::RemoveFromStack(const Camera* c) {
    // Each entry for this camera goes at once, duplicates included, and the remaining overlays
    // keep their drawing order.
    std::erase_if(overlays, [c](const Ref<Camera>& r) { return r.Raw() == c; });
}

void RegisterCameraRenderTypes() {
    // The flag makes repeated calls harmless, as the registrations run once per process.
    static bool done = false;
    if (done) return;
    done = true;
    base::RegisterEnum<CameraRole>("engine.CameraRole", {{"Base", 0}, {"Overlay", 1}}, "engine");
    ComponentClass<CameraRenderData>("engine.CameraRenderData", "engine")
        .Base<Component>()
        .Field("role", &CameraRenderData::role)
        .Field("overlays", &CameraRenderData::overlays)
        .Field("postProcessing", &CameraRenderData::postProcessing);
    ComponentClass<LensFlares>("engine.LensFlares", "engine").Base<Component>();
}

}  // namespace engine
