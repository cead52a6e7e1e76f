#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"
#include "engine/render/Camera.h"

namespace engine {

// A camera pose and lens that a real camera can take: the camera director on the real camera's
// node follows the live virtual camera of the highest priority.
class VirtualCamera : public Component {
public:
    int priority = 10;
    float lensFieldOfView = 60.0f;      // vertical, degrees
    float lensOrthographicSize = 5.0f;  // half the view height, in world units
    // A followed node carries the camera with it, `followOffset` away (world units); a looked-at
    // node turns the camera to face it. Either may be none.
    Ref<Node> follow;
    Ref<Node> lookAt;
    Vector3 followOffset{0, 0, -10};

    // Enabled virtual cameras on active nodes, in the order they were enabled.
    static std::vector<VirtualCamera*> All();
    // Every virtual camera of the loaded scenes, disabled or inactive ones too, in scene and
    // hierarchy order.
    static std::vector<VirtualCamera*> AllLoaded();

    // The pose the camera gives: its node's, moved by the follow target and turned by the
    // look-at target.
    Vector3 ViewPosition() const;
    Quaternion ViewRotation() const;
    // The one of the highest priority, the first enabled among equals; null when none is live.
    static VirtualCamera* Live();

    void OnEnable() override;
    void OnDisable() override;
};

// On a real camera's node: once a frame, after the updates, the live virtual camera gives the
// camera its world position, rotation and lens (the field of view, or the orthographic size
// for an orthographic camera).
class CameraDirector : public Component {
public:
    // The virtual camera that drove the camera last, or null.
    VirtualCamera* Current() const { return current_.Get(); }
    void Drive();
    void LateUpdate() override { Drive(); }

private:
    Ref<VirtualCamera> current_;
};

// Three input axes for camera controls: 0 and 1 a pointer position in pixels, 2 a zoom amount.
class CameraInputAxes : public Component {
public:
    float axes[3] = {0, 0, 0};
    // 0 for an axis it does not have.
    float GetAxisValue(int axis) const { return axis >= 0 && axis < 3 ? axes[axis] : 0.0f; }
    void SetAxisValue(int axis, float value) {
        if (axis >= 0 && axis < 3) axes[axis] = value;
    }
};

void RegisterVirtualCameraTypes();

}  // namespace engine
