#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/Value.h"
#include "engine/math/Math.h"
#include "engine/object/Node.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"

namespace engine {

class Engine;

// One UI element under a screen point.
struct UiRaycastResult {
    Ref<Node> node;
    Ref<Graphic> graphic;
    Ref<Camera> camera;  // the event camera of its canvas; none for overlay canvases
    Vector2 screenPosition;
    Vector3 worldPosition;
    float distance = 0;    // from the camera; 0 for overlay canvases
    int sortingOrder = 0;  // of its canvas
    int depth = 0;         // draw order within its root canvas
    int displayIndex = 0;  // the display the element is drawn on
    bool IsValid() const { return node.IsLive(); }
};

enum class PointerEventKind {
    Enter = 0,
    Exit = 1,
    Down = 2,
    Up = 3,
    Click = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
};

// What a pointer did, as the handlers see it.
class PointerEventData : public base::Object {
public:
    int pointerId = 0;
    int button = 0;  // 0 the primary button (every touch)
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    Ref<Node> pointerEnter;     // the element the pointer is over
    Ref<Node> pointerPress;     // the node that took the press (its down or click handler)
    Ref<Node> rawPointerPress;  // the element pressed, handler or not
    Ref<Node> pointerDrag;      // the node that takes the drag
    Ref<Node> lastPress;
    Ref<Camera> enterEventCamera;
    Ref<Camera> pressEventCamera;
    UiRaycastResult pointerCurrentRaycast;
    UiRaycastResult pointerPressRaycast;
    std::vector<Ref<Node>> hovered;  // the element and the nodes above it that got an enter
};

// Implemented by components that take pointer events. The first enabled handler of a kind,
// looked for from the hit node up through its parents, gets the event.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool HandlesPointer(PointerEventKind kind) const = 0;
    virtual void OnPointerEvent(PointerEventKind kind, PointerEventData& data) = 0;
};

// The UI's touch handling: ray casts over the drawn elements and pointer events to their
// handlers. Each frame, before the updates, it follows the first touch; tests may feed it
// touches or points directly instead.
//
// A UI ray cast looks at the graphics that are ray-cast targets, enabled and on active nodes,
// whose nearest canvas carries an enabled UiRaycaster and whose canvas groups let ray casts
// through, and whose rectangle (and filter) holds the point. Results come top first: overlay
// canvases above camera and world ones (those by their camera's depth), then by canvas sorting
// order, then later-drawn elements (later in the hierarchy) first, then the nearer.
class EventSystem {
public:
    explicit EventSystem(Engine& engine);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& Current();

    std::vector<UiRaycastResult> RaycastAll(Vector2 screenPoint) const;
    // Whether the touch of that finger is over a UI element now.
    bool IsPointerOverUi(int fingerId) const;
    bool IsPointOverUi(Vector2 screenPoint) const { return !RaycastAll(screenPoint).empty(); }

    // One step of a touch, as the frame would process it.
    void ProcessTouch(const Touch& touch);
    // A scroll at a point.
    void Scroll(Vector2 screenPoint, Vector2 delta);
    // Follow the first touch each frame (on by default).
    bool followFirstTouch = true;
    float dragThreshold = 10.0f;  // pixels a press moves before it becomes a drag

    // Sends the event to `node`'s first enabled handler of the kind; whether one took it.
    static bool Execute(Node* node, PointerEventKind kind, PointerEventData& data);
    // The first node from `node` up that has a handler of the kind.
    static Node* GetEventHandler(Node* node, PointerEventKind kind);
    // Sends to that node; returns it, or null.
    static Node* ExecuteHierarchy(Node* node, PointerEventKind kind, PointerEventData& data);

    // The pointer state of a finger that is down, or null.
    const PointerEventData* PointerData(int fingerId) const;

private:
    void Frame();
    void EnterExit(PointerEventData& data, Node* target);
    void Release(PointerEventData& data, Node* hit, bool canceled);

    Engine& engine_;
    Input& input_;  // made before this service, so dropped after it
    std::uint32_t hook_ = 0;
    std::map<int, std::shared_ptr<PointerEventData>> pointers_;
};

void RegisterEventSystemTypes();

}  // namespace engine
