#pragma once

#include <vector>

#include "engine/object/Component.h"
#include "engine/render/Camera.h"

namespace engine {

// A base camera draws first and clears its target; overlay cameras draw over it, in the order
// of its stack.
enum class CameraRole { Base = 0, Overlay = 1 };

// What the render pipeline keeps for a camera, beside it on its node.
class CameraRenderData : public Component {
public:
    CameraRole role = CameraRole::Base;
    // Overlay cameras drawn after this base camera, first to last.
    std::vector<Ref<Camera>> overlays;
    bool postProcessing = false;

    bool StackHolds(const Camera* c) const;
    void RemoveFromStack(const Camera* c);
};

// Lens flares of the camera on the same node are drawn.
class LensFlares : public Component {};

void RegisterCameraRenderTypes();

}  // namespace engine
