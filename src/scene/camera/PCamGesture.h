#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Value.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

namespace PModule {

class PCamNode;
class PCamCfg;
class PInputNode;

enum class PCamGestureType : int { None = 0, Zoom = 1, Pan = 2, Press = 4, Sweep = 8 };
enum class PCamGestureNotifyType : int { None = 0, Zoom = 1, Pan = 2 };

// The gestures of one camera: a pinch zooms its field of view between limits, a one-finger
// drag pans it inside a rectangle that widens as it zooms in, and presses and sweeps go to the
// scripts. Results are posted as "sys_camgesture_zoom", "sys_camgesture_pan",
// "sys_camgesture_press" and "sys_camgesture_sweep". A locked record ignores its gestures.
class PCamGesture : public base::Object {
public:
    enum class LockType : int { LockWithPriority = 0, LockWithoutPriority = 1 };

    int gestureType = 0;  // PCamGestureType flags
    int sendNotify = 0;   // PCamGestureNotifyType flags
    float zoomSpeed = 10;
    float zoomDamping = 10;
    float panDamping = 80;
    engine::Vector2 zoomRatioLong{0.5f, 1};
    engine::Vector2 zoomRatioShort{0.5f, 1};
    engine::Vector2 panRatioLong{10, 40};
    engine::Vector2 panRatioShort{10, 40};
    LockType lockType = LockType::LockWithPriority;

    void InitCamGesture(PCamNode& node, PCamCfg& cfg, float inter);
    void InitPress();
    void InitSweep();
    void FuncZoom1(float increment);
    void FuncZoom2(float increment);
    void FuncPan(engine::Vector2 increment);
    void FuncPress(int type, std::optional<engine::Vector2> pos, float t);
    void FuncSweep(int type, std::optional<engine::Vector2> pos, std::optional<engine::Vector2> increment,
                   float t);
    void AdjPan();
    void SetZoom(float rt);
    float GetZoomRt() const;
    void SetPanRange(float x, float y);
    bool GetLock() const { return m_Lock; }
    void SetLock(bool isLock) { m_Lock = isLock; }

    const std::string& CamName() const { return m_CamName; }
    engine::Vector2 ZoomRatio() const { return m_ZoomRatio; }
    float ViewScale() const { return m_ViewScale; }
    engine::Vector4 PanRect() const { return {m_MinX, m_MinY, m_MaxX, m_MaxY}; }
    PInputNode* InputNode() const { return m_InputNode.get(); }

private:
    bool Has(PCamGestureType t) const { return (gestureType & static_cast<int>(t)) != 0; }
    bool Notifies(PCamGestureNotifyType t) const { return (sendNotify & static_cast<int>(t)) != 0; }
    engine::Node* CamNode() const { return m_CamTransform.Get(); }
    bool HasLens() const;
    float Fov() const;
    void SetFov(float f);
    void Zoom(float increment);
    void RebuildRect();
    // Where the camera's world (x, y) lies in the rectangle, 0 to 1 on each axis.
    engine::Vector2 Fraction(float x, float y) const;
    void Post(const char* name, base::Args args) const;
    void Subscribe(int which);

    std::string m_CamName;
    std::shared_ptr<PInputNode> m_InputNode;
    engine::Ref<engine::VirtualCamera> m_Cam1;
    engine::Ref<engine::Camera> m_Cam2;
    engine::Ref<engine::Node> m_CamTransform;
    engine::Vector2 m_ZoomRatio{0, 0};
    engine::Vector2 m_PanRatio{0, 0};
    float m_MinX = 2, m_MaxX = 2, m_MinY = 2, m_MaxY = 2;
    float m_DtX = 0, m_DtY = 0;
    bool m_Lock = false;
    engine::Vector2 m_OriPos;
    float m_ViewScale = 1;
    bool zoomReady_ = false;
    // The touch-node listeners, made once so that a second start replaces rather than doubles.
    base::FunctionPtr listeners_[5];
};

// Drives the virtual camera on its node from the node's camera input axes: a pointer at a screen
// edge (axes 0 and 1, pixels) pans it, the zoom axis (2) changes its field of view.
class PanAndZoom : public engine::Component {
public:
    float panSpeed = 2;
    float zoomSpeed = 3;
    float zoomInMax = 3;
    float zoomOutMax = 20;

    void Awake() override;
    void Update() override;

    // Where the pointer pushes the view: -1, 0 or +1 on each axis, within 5% of an edge.
    static engine::Vector2 PanDirection(float x, float y, float width, float height);

private:
    void PanScreen(float x, float y, float dt);
    void ZoomScreen(float increment, float dt);

    engine::Ref<engine::CameraInputAxes> m_InputProvider;
    engine::Ref<engine::VirtualCamera> m_VirtualCamera;
    engine::Ref<engine::Node> m_CameraTransform;
};

}  // namespace PModule
