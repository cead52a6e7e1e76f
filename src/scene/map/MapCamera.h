#pragma once

#include <string>
#include <vector>

#include "base/Value.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace engine {
class EventSystem;
struct Touch;
}  // namespace engine

namespace PModule {

class MultithreadingJson;

// Turns touches on the world map into camera and item gestures: one finger drags the map and
// lets it slide out when lifted, two fingers pinch-zoom, a tap reports the ground point, and
// map items are selected, clicked, held, dragged and dropped, the map scrolling by itself while
// an item is dragged near a screen edge. Results go to the scripts as "map_mapcamera_*" events.
// Rays are cast from `cameraMap` through the touch against the layers "BackMap" (the ground),
// "Item" and "FloatItem".
class MapCamera : public engine::Component {
public:
    enum class ETouchState : int {
        None = 0,
        Choose = 1,
        Move = 2,
        Zoom = 3,
        MoveItem = 4,
        ChooseItem = 5,
        ChooseFloat = 6,
        MoveFloat = 7,
        HoldItem = 8,
    };
    enum class EHitType : int { None = 0, Back = 1, Item = 2, Float = 3 };

    engine::Ref<engine::Node> cameraRoot;
    engine::Ref<engine::Camera> cameraMap;
    float moveBase = 0.005f;
    float m_MoveDampening = 1;
    float slideDampening = 1;
    float slideTime = 1;
    float AutoMoveDampening = 0.005f;
    float m_ZoomDampening = 0.001f;
    bool isFollowing = false;
    engine::Ref<engine::Node> followTarget;
    std::vector<engine::Vector2> points;
    bool hideSwitch = false;
    float distance = 0.1f;
    engine::Vector3 velocity;
    engine::Vector3 acSpeed;
    float initSpeed = 1.4f, slidingTime = 0.5f, lerpValue = 0.17f, slideLimit = 1000;
    float zoomMax = 4;
    float zoomJumpMin = 2, zoomJumpMax = 2.5f;
    float zoomMin = 2;
    float zoomInit = 1.5f;
    float zoomJumpDamp = 1, speed = 10;
    static inline int currentLodLevel = 1;
    float BorderUp = 200, BorderLeft = 10, BorderRight = 10, BorderDown = 180;
    bool moveSwitch = true;
    bool zoomSwitch = true;

    void Start() override;
    void LateUpdate() override;

    void Init();
    engine::Vector2 GetFocusPos() const;
    void ChangeZoom(float zoomValue);
    void ChangeMove(float zoomValue) { m_MoveDampening = zoomValue; }
    void AddLayer(int layer);
    void RemoveLayer(int layer);
    void ChangeLod(int levelIndex);
    float GetZoomValue() const { return curZoom; }
    float GetZoomValuePercent() const;
    void FollowTarget(engine::Node* go);
    void UnFollow();
    // Loads a map block ("x_y") on the worker pool; the scripts get it as "map_static_data".
    void LoadJson(const std::string& blockId);
    EHitType HitTest(engine::Vector2 point) const;

    ETouchState TouchState() const { return touchState; }
    bool IsSliding() const { return isSliding; }

private:
    bool Ray(engine::Vector2 screen, int mask, engine::RayHit& hit) const;
    bool OverUi(const engine::Touch& t) const;
    void OneFinger(const engine::Touch& t, bool movedEnough);
    void TwoFingers(const engine::Touch& t0, const engine::Touch& t1);
    void ApplyZoom(float zoom);
    // The camera root's x and z after moving against a delta, held inside the bounds.
    engine::Vector2 Bounded(float x, float z) const;
    void DragMove(engine::Vector2 delta);
    void SlideMove(engine::Vector2 delta);
    void PinchZoom(engine::Vector2 p0, engine::Vector2 d0, engine::Vector2 p1, engine::Vector2 d1);
    void EdgeAutoMove(engine::Vector2 position);
    void GroundPost(const char* event, engine::Vector2 position, bool logHit);
    void ItemPost(const char* event, engine::Vector2 position, const char* layer, bool floating);
    void MoveItem(engine::Vector2 position);
    void MoveFloatItem(engine::Vector2 position);
    void SetItem(engine::Vector2 position);
    void ClickCamera(engine::Vector2 position);
    void SelectItem(engine::Vector2 position);
    void ClickItem(engine::Vector2 position);
    void SelectFloatItem(engine::Vector2 position);
    void ClickFloatItem(engine::Vector2 position);
    void HoldItem(engine::Vector2 position);
    void ReleaseItem();
    float Dpi() const;
    // The block loader, one for the class, made when the class is first used.
    static MultithreadingJson& mapJson();

    engine::EventSystem* eventSystem = nullptr;
    ETouchState touchState = ETouchState::None;
    float curZoom = 0;
    engine::Vector3 autoMoveVelocity;
    bool isSliding = false;
};

}  // namespace PModule
