#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// What a camera clears its target to before it draws.
enum class CameraClear { Sky = 1, Flat = 2, DepthOnly = 3, None = 4 };

// How a camera orders transparent items, farthest first: by distance from the camera, by depth
// along its forward, or along a chosen axis; the default follows the projection.
enum class TransparencySortMode { Default = 0, Perspective = 1, Orthographic = 2, CustomAxis = 3 };

// A camera on a node: it looks along the node's forward (+Z) with the node's up, from the
// node's world position (the node's scale plays no part). Screen points are pixels with the
// origin at the bottom left; their z is the distance in front of the camera along its forward.
// View points run from (0, 0) to (1, 1) over the camera's part of the screen, with the same z.
class Camera : public Component {
public:
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height, in world units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearDistance = 0.3f;      // what the camera sees lies between these distances
    float farDistance = 1000.0f;
    Rect screenArea{0, 0, 1, 1};  // the part of the screen, normalised
    float depth = 0.0f;           // cameras with a higher depth draw later, on top
    // Drawn into this texture instead of the screen, whose size it then stands for.
    RenderTexturePtr renderTarget;
    int visibleLayers = -1;  // a bit per layer
    // The main camera is the first enabled, active camera with this flag.
    bool isMain = false;
    CameraClear clearMode = CameraClear::Sky;
    Color clearColor{0.19f, 0.3f, 0.47f, 0.0f};
    bool highDynamicRange = true;
    TransparencySortMode transparencySortMode = TransparencySortMode::Default;
    Vector3 transparencySortAxis{0, 1, 0};  // for CustomAxis: items lower on it draw later

    // The camera's part of the screen, in pixels.
    Rect PixelArea() const;
    float Aspect() const;

    Vector3 WorldToView(Vector3 world) const;
    Vector3 ViewToWorld(Vector3 view) const;
    Vector3 ViewToScreen(Vector3 view) const;
    Vector3 ScreenToView(Vector3 screen) const;
    Vector3 WorldToScreen(Vector3 world) const;
    Vector3 ScreenToWorld(Vector3 screen) const;
    // From the near plane through the point (only x and y are read).
    Ray RayThroughView(Vector3 view) const;
    Ray RayThroughScreen(Vector3 screen) const;

    // Whether the camera draws a layer, and how far in front of it a world point lies.
    static bool SeesLayer(const Camera& camera, int layer) {
        return ((static_cast<unsigned>(camera.visibleLayers) >> (layer & 31)) & 1u) != 0;
    }
    static float DepthOf(const Camera& camera, Vector3 world);
    // How far back a transparent item at a world point lies by the camera's sort mode: larger
    // keys draw first.
    static float SortKeyOf(const Camera& camera, Vector3 world);

    // The main camera, or null.
    static Camera* Main();
    // Enabled cameras on active nodes, in the order they were enabled.
    static std::vector<Camera*> All();

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 Position() const;
    Quaternion Rotation() const;
};

void RegisterCameraTypes();

}  // namespace engine
