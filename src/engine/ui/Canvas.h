#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class CanvasMode {
    ScreenOverlay = 0,  // drawn over everything; canvas units map to screen pixels
    ScreenCamera = 1,   // placed in front of a camera, filling its view
    World = 2,          // a rectangle in the world like any other node
};

// The root of a tree of UI elements. A root canvas in a screen mode follows the screen: every
// frame (and when enabled) it places its node and sizes its rectangle to the screen divided by
// the scale factor, which a CanvasScaler on the same node computes when there is one.
class Canvas : public Component {
public:
    CanvasMode renderMode = CanvasMode::ScreenOverlay;
    Ref<Camera> worldCamera;       // the camera of the camera mode, the event camera of the world mode
    float planeDistance = 100.0f;  // camera mode: distance in front of the camera
    int sortingOrder = 0;          // higher draws on top
    bool overrideSorting = false;  // a nested canvas with its own sorting order
    float scaleFactor = 1.0f;
    float referencePixelsPerUnit = 100.0f;
    bool gammaVertexColors = false;

    // No canvas above this one.
    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // The order that decides which canvas lies on top: the nearest canvas (this one or above)
    // that sets its own sorting, else the root's.
    int EffectiveSortingOrder();
    // The camera through which screen points reach this canvas: none for the overlay mode (and
    // for the camera mode without a camera), else the canvas's camera, or the main camera for
    // the world mode.
    Camera* EventCamera();

    // Places a root canvas of a screen mode on the screen now.
    void FollowScreen();
    // Every enabled canvas follows the screen now.
    static void FollowScreenAll();
    // Enabled canvases on active nodes, in the order they were enabled.
    static std::vector<Canvas*> All();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

enum class CanvasScaleMode { FixedPixels = 0, FollowScreen = 1 };
enum class ScreenMatch { WidthOrHeight = 0, Expand = 1, Shrink = 2 };

// Computes the scale factor of the canvas on its node. Scaling with the screen size compares the
// screen with a reference resolution: matching the width (weight 0), the height (1) or between
// on a logarithmic scale, or the smaller (expand) or larger (shrink) of the two ratios. A
// constant pixel size keeps the factor at 1.
class CanvasScaler : public Component {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::FollowScreen;
    ScreenMatch matchMode = ScreenMatch::WidthOrHeight;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;

    float ScaleFor(float screenWidth, float screenHeight) const;
    void OnEnable() override;
};

// Alpha, interactivity and ray-cast blocking for a subtree. Groups multiply down the tree
// until one ignores its parents.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the enabled groups on `node` and above allow.
    static bool AllowsRaycasts(const Node* node);
    static bool AllowsInteraction(const Node* node);
    static float CombinedAlpha(const Node* node);
};

// Marks a canvas whose elements take part in UI ray casts. Switching it off lets touches pass
// through the canvas.
class UiRaycaster : public Component {};

// Screen points and UI rectangles. Without a camera (overlay canvases) screen pixels are world
// units on the plane z = 0; with one, the point's ray from the camera meets the rectangle's
// plane. These fail (false) for a ray parallel to the plane, a plane behind the camera or a
// point that is not a number.
class RectScreen {
public:
    static bool ScreenToWorldOnRect(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                    Vector3& world);
    static bool ScreenToLocalOnRect(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                    Vector2& local);
    static bool ContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);
    // Overlay: the world point's x and y.
    static Vector2 WorldToScreen(const Camera* camera, Vector3 world);
};

void RegisterCanvasTypes();

}  // namespace engine
