/*
 * A graphic that accepts ray casts at any point while producing no geometry, plus its
 * registration.
 */
#include "scene/ui/widgets/Empty4Raycast.h"

#include "base/Bind.h"
#include "engine/object/TypeBinding.h"

namespace PModule {

bool Empty4Raycast::IsRaycastLocationValid(engine::Vector2, const engine::Camera*) const {
    // Neither argument is read, so a null camera gives the same answer.
    return true;
}

void Empty4Raycast::PopulateMesh(engine::VertexList& mesh) {
    // Nothing is added after the clear, so no earlier vertices remain to be drawn.
    mesh.Clear();
}

void RegisterEmpty4RaycastType() {
    using S = Empty4Raycast;
    engine::ComponentClass<S>("PModule.Empty4Raycast")
        .Base<engine::Graphic>()
        .Method("IsRaycastLocationValid",
                [](S& s, engine::Vector2 screenPoint, engine::Ref<engine::Camera> eventCamera) {
                    return s.IsRaycastLocationValid(screenPoint, eventCamera.Get());
                })
        .Params({"screenPoint", "eventCamera"});
}

}  // namespace PModule
