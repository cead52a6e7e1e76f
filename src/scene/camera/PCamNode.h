#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Bind.h"
#include "base/Value.h"
#include "core/PNodeBdlBase.h"
#include "engine/math/Math.h"
#include "engine/object/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "scene/camera/PCamGesture.h"

namespace PModule {

enum class PCamAdjType : int { None = 0, Pos = 1, FieldView = 2 };

// A camera's attributes as set up, to put them back.
struct PCamAttr : base::Object {
    engine::Vector3 pos;
    float fieldOfView = 0;
    int priority = 0;
    bool isLock = false;
};

// One camera a camera node drives.
class PCamCfg : public base::Object {
public:
    PCamAdjType adjTp = PCamAdjType::None;
    engine::Ref<engine::Node> camTransform;  // empty: the camera node's own node
    engine::Vector3 ratioLongValue;
    engine::Vector3 ratioShortValue;
    std::shared_ptr<PCamGesture> camGesture = std::make_shared<PCamGesture>();
    PCamAttr attrBackup;
    engine::Ref<engine::VirtualCamera> cam1;
    engine::Ref<engine::Camera> cam2;
};

// On a camera's node: adapts its cameras to the screen's aspect between a short and a long
// aspect, starts their gestures, backs up their attributes, chooses the prime camera (whose
// gestures are unlocked) and answers the scripts' "sys_camnode_*" events. Its own camera goes
// on the base camera's overlay stack, ordered by `priority`.
class PCamNode : public PNodeBdlBase {
public:
    int priority = -1;
    engine::TransparencySortMode transparencySortMode = engine::TransparencySortMode::Default;
    engine::Vector3 transparencySortAxis{0, 1, 0};
    engine::Vector2 ratioLong{16, 9};
    engine::Vector2 ratioShort{4, 3};
    std::optional<std::vector<std::shared_ptr<PCamCfg>>> camsArr;

    void Awake() override;
    void DestroyBdl() override;

    std::shared_ptr<PCamCfg> GetCamCfgByName(const std::string& camName) const;
    engine::Node* GetCamTransByName(const std::string& camName) const;
    int GetPriority() const { return priority; }
    engine::VirtualCamera* SetCamPrime(const std::string& camName);
    void InitCamPrime();
    void ResetCams(const std::string& camName);
    static void ResetCamAttr(PCamCfg* cfg);
    void SetLock(const std::string& camName, bool isLock);
    float GetZoom(const std::string& camName) const;
    void SetZoom(const std::string& camName, float rt);
    void SetPanRange(const std::string& camName, float x, float y);

    // The adaptation factor for a screen of w × h between the two aspects: 0 at the short
    // aspect and below, 1 at the long one and above, a sine ease between.
    static float AdaptFactor(float w, float h, engine::Vector2 ratioLong, engine::Vector2 ratioShort);
    engine::Camera* GetCamera() const { return m_Camera.Get(); }

private:
    void InitCams();
    void InitCamCfg(PCamCfg& cfg, float inter);
    void InitNotify();

    engine::Ref<engine::Camera> m_Camera;
    std::uint32_t m_SetCamPrimeId = 0, m_ResetCamsId = 0, m_SetZoomId = 0, m_SetPanRangeId = 0,
                  m_GetZoomId = 0;
};

// Turns its node every frame to look at a target's world position.
class CamLookAt : public engine::Component {
public:
    engine::Ref<engine::Node> tar2LookAt;
    void Update() override;
};

// Keeps its node facing a camera: with axis type 2 it looks along the direction from the camera
// with one component removed (x for lock 1, y for lock 2, z otherwise); otherwise it takes the
// camera's orientation.
class Billboard : public engine::Component {
public:
    engine::Ref<engine::Camera> camTarget;
    std::string cameraName;
    int axisType = 1;
    int axisLock = 2;

    void Start() override;
    void Update() override;
    void SetCameraTarget(engine::Camera* c, int aType = 1, int aLock = 2);
    void SetCameraTarget(const std::string& camName, int aType = 1, int aLock = 2);
};

// Gives the node's camera a transparency sort mode and axis when created.
class CameraExtForAnim : public engine::Component {
public:
    engine::TransparencySortMode transparencySortMode = engine::TransparencySortMode::Default;
    engine::Vector3 transparencySortAxis{0, 1, 0};
    void Awake() override;

private:
    engine::Ref<engine::Camera> m_Camera;
};

// A world-space canvas on its node takes the main camera; it may override its parents' sorting.
class AttatchCam2WorldCanvas : public engine::Component {
public:
    bool overrideSorting = false;
    void Start() override;
};

}  // namespace PModule

namespace base {
template <>
struct Conv<PModule::PCamAttr> : CopiedRecordConv<PModule::PCamAttr> {};
}  // namespace base
