/*
 * Turns touches and scrolls into pointer events on UI nodes. Frame hands the first touch to
 * ProcessTouch, which ray-casts its position with RaycastAll and takes the finger's
 * PointerEventData through press, drag and release. RaycastAll walks the node tree of the active
 * root canvases with Visit and sorts what it finds, topmost first. Events reach components through
 * Execute, either on a remembered node or on the nearest handler that GetEventHandler finds above
 * the hit. A finger's state stays in pointers_ until its touch ends or is canceled, and a press or
 * drag exists only after a Began step.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace engine {

EventSystem::EventSystem(Engine& engine) : engine_(engine), input_(engine.Service<Input>()) {
    // Touches step and canvases follow the screen before the pointer is followed.
    Canvas::All();
    hook_ = engine.AddFrameHook(FramePhase::BeforeUpdate, [this] { Frame(); });
}

EventSystem::~EventSystem() {
    // The hook's lambda holds a bare this, so it must be gone before the object is.
    engine_.RemoveFrameHook(hook_);
}

EventSystem& EventSystem::Current() {
    return Engine::Current().Service<EventSystem>();
}

namespace {

// A hit together with the sort keys that RaycastAll needs but does not hand out.
struct Candidate {
    UiRaycastResult result;
    float rank = 0;  // overlay above cameras; cameras by depth
    // Position in Canvas::All(); with equal rank and sorting order the later canvas wins.
    int canvasIndex = 0;
};

// What a node inherits from those above it. Visit takes it by value, so a change made at one node
// reaches its subtree but not its siblings.
struct WalkState {
    bool raycasterOn = false;
    bool groupsAllow = true;
    bool outsideClip = false;  // a clip or mask above keeps the point out
    int sortingOrder = 0;
};

// Whether a clip or a mask on the node keeps a point out of what lies below it.
bool ClipsOut(Node* n, Vector2 p, Camera* cam) {
    auto rt = n->GetComponent<RectTransform>();
    if (!rt) return false;
    bool clips = false;
    for (const auto& c : n->GetComponents<RectClip>()) clips = clips || c->GetEnabled();
    // A mask cuts by the shape of the node's first enabled graphic, so an enabled mask without
    // such a graphic does not clip.
    Graphic* shape = nullptr;
    for (const auto& m : n->GetComponents<StencilMask>())
        if (m->GetEnabled())
            for (const auto& g : n->GetComponents<Graphic>())
                if (g->GetEnabled()) {
                    shape = g.get();
                    break;
                }
    if (!clips && !shape) return false;
    // The rectangle is the cheaper test and bounds both kinds of clip; the shape is asked only for
    // points inside it.
    if (!RectScreen::ContainsScreenPoint(*rt, p, cam)) return true;
    return shape && !shape->IsRaycastLocationValid(p, cam);
}

// Depth-first walk in hierarchy order that adds each graphic under the point to out. The depth
// counter is shared by reference across the whole root canvas, while rank and canvasIndex stay
// those of the root even below a nested canvas.
void Visit(Node* n, WalkState st, Vector2 p, Camera* cam, float rank, int canvasIndex, int& depth,
           std::vector<Candidate>& out) {
    if (!n->ActiveInTree()) return;
    for (const auto& c : n->GetComponents<Canvas>()) {
        if (!c->GetEnabled()) continue;
        auto rc = n->GetComponent<UiRaycaster>();
        // The nearest enabled canvas decides alone: a nested canvas without an enabled raycaster
        // switches hits off for its subtree, even when the root has one.
        st.raycasterOn = rc && rc->GetEnabled();
        if (c->overrideSorting) st.sortingOrder = c->sortingOrder;
        break;
    }
    for (const auto& g : n->GetComponents<CanvasGroup>()) {
        if (!g->GetEnabled()) continue;
        // Groups combine with AND down the tree unless one ignores its parents. Below a group that
        // does not block, a blocking child group still gives false, but the same child with
        // ignoreParentGroups gives true again.
        st.groupsAllow = g->ignoreParentGroups ? g->blocksRaycasts : (st.groupsAllow && g->blocksRaycasts);
    }
    for (const auto& g : n->GetComponents<Graphic>()) {
        // Counted before any test, so skipped graphics use up a number too and depth keeps
        // matching the hierarchy order.
        const int d = depth++;
        if (!st.raycasterOn || !st.groupsAllow || st.outsideClip || !g->raycastTarget ||
            !g->IsActiveAndEnabled())
            continue;
        RectTransform* rt = g->GetRectTransform();
        if (!rt) continue;
        Vector3 world;
        if (!RectScreen::ScreenToWorldOnRect(*rt, p, cam, world)) continue;
        // The rectangle is in the node's own space, so the world hit is brought back there; this
        // also covers rotated and scaled nodes.
        const Vector3 local = n->InverseTransformPoint(world);
        if (!rt->GetRect().Contains(Vector2(local.x, local.y))) continue;
        float distance = 0;
        if (cam) {
            Node* cn = cam->GetNode();
            // Measured along the view direction, not as a straight line: with a camera at z -10
            // facing +z, every point at z 0 has distance 10. A negative value lies behind the
            // camera and is dropped.
            distance = Vector3::Dot(world - cn->GetPosition(), cn->GetRotation() * Vector3::forward);
            if (distance < 0) continue;
        }
        // Asked last, once the point is known to be inside the rectangle.
        if (!g->IsRaycastLocationValid(p, cam)) continue;
        Candidate c;
        c.result.node = Ref<Node>::FromRaw(n);
        c.result.graphic = Ref<Graphic>::FromRaw(g.get());
        c.result.camera = Ref<Camera>::FromRaw(cam);
        c.result.screenPosition = p;
        c.result.worldPosition = world;
        c.result.distance = distance;
        c.result.sortingOrder = st.sortingOrder;
        c.result.depth = d;
        c.rank = rank;
        c.canvasIndex = canvasIndex;
        out.push_back(std::move(c));
    }
    // Worked out after the node's own graphics, so a clip affects only what lies below it. Once
    // set, the flag holds for the whole subtree and is not tested again.
    if (!st.outsideClip && !n->Children().empty()) st.outsideClip = ClipsOut(n, p, cam);
    for (const auto& child : n->Children()) Visit(child.get(), st, p, cam, rank, canvasIndex, depth, out);
}

}  // namespace

std::vector<UiRaycastResult> EventSystem::RaycastAll(Vector2 p) const {
    std::vector<UiRaycastResult> results;
    // NaN or infinite coordinates hit nothing.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return results;
    std::vector<Candidate> found;
    const auto canvases = Canvas::All();
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        // Nested canvases are reached through their root's walk; starting at them as well would
        // report their graphics twice.
        if (!c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        Camera* cam = c->EventCamera();
        if (cam && !cam->PixelArea().Contains(p)) continue;
        // Infinity puts overlay canvases above every finite camera depth. Two overlays compare
        // equal here and fall through to the sorting order.
        const float rank = cam ? cam->depth : std::numeric_limits<float>::infinity();
        WalkState st;
        st.sortingOrder = c->sortingOrder;
        int depth = 0;
        Visit(c->GetNode(), st, p, cam, rank, static_cast<int>(i), depth, found);
    }
    // The first differing key decides. A graphic under a nested canvas with sorting order 5 beats
    // one of order 0 in the same root, whatever their depths; with equal orders, depth 7 beats
    // depth 3.
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (a.rank != b.rank) return a.rank > b.rank;
        if (a.result.sortingOrder != b.result.sortingOrder)
            return a.result.sortingOrder > b.result.sortingOrder;
        if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
        if (a.result.depth != b.result.depth) return a.result.depth > b.result.depth;
        return a.result.distance < b.result.distance;
    });
    results.reserve(found.size());
    for (auto& c : found) results.push_back(std::move(c.result));
    return results;
}

// Casts afresh at the touch's present position instead of reading pointers_, so it works for
// fingers that ProcessTouch never saw. A finger without a touch gives false.
bool EventSystem::IsPointerOverUi(int fingerId) const {
    const Touch* t = input_.FindTouch(fingerId);
    return t && IsPointOverUi(t->position);
}

// The map keeps ownership. The pointer must not be held past the step that ends or cancels the
// touch, since that step erases the entry.
const PointerEventData* EventSystem::PointerData(int fingerId) const {
    auto it = pointers_.find(fingerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

// Runs every enabled component on the node that handles the kind, without looking at parents. The
// result is true as soon as one was called, even if it threw: the exception is reported and the
// next component still gets its turn.
bool EventSystem::Execute(Node* node, PointerEventKind kind, PointerEventData& data) {
    if (!node || !node->IsLive()) return false;
    bool handled = false;
    // A copy of the list, because a handler may add or remove components while the loop runs. The
    // enabled test is made at each component's turn, so one disabled by an earlier handler is
    // skipped.
    const auto components = node->Components();
    for (const auto& c : components) {
        auto* h = dynamic_cast<PointerHandler*>(c.get());
        if (!h || !c->IsActiveAndEnabled() || !h->HandlesPointer(kind)) continue;
        handled = true;
        try {
            h->OnPointerEvent(kind, data);
        } catch (const std::exception& e) {
            if (Engine* en = Engine::CurrentOrNull()) en->ReportError("pointer event", e.what());
        }
    }
    return handled;
}

// Only asks and calls no handler. The node itself counts, and a node that is no longer live ends
// the search with null.
Node* EventSystem::GetEventHandler(Node* node, PointerEventKind kind) {
    for (Node* n = node; n; n = n->GetParent()) {
        if (!n->IsLive()) return nullptr;
        for (const auto& c : n->Components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && c->IsActiveAndEnabled() && h->HandlesPointer(kind)) return n;
        }
    }
    return nullptr;
}

Node* EventSystem::ExecuteHierarchy(Node* node, PointerEventKind kind, PointerEventData& data) {
    Node* target = GetEventHandler(node, kind);
    if (!target) return nullptr;
    // Holds the node while its handlers run, as one of them may destroy it.
    auto keep = target->shared_from_this();
    Execute(target, kind, data);
    return target;
}

// Moves the hover from the old element to target, where null means leaving everything. Nodes above
// both elements get neither event. Going from C in A/B/C to D in A/D, the common node is A: C and
// B get Exit, A stays in hovered, and D gets Enter.
void EventSystem::EnterExit(PointerEventData& data, Node* target) {
    Node* old = data.pointerEnter.Get();
    // When the old element is gone, old is null; if hovered still has entries, the work goes on so
    // that the remaining nodes get their Exit.
    if (old == target && (old || data.hovered.empty())) return;
    Node* common = nullptr;
    if (old && target)
        for (Node* t = target; t; t = t->GetParent())
            if (t == old || old->IsChildOf(t)) {
                common = t;
                break;
            }
    // Exits run from the element up, and only for nodes the new element is not under.
    std::vector<Ref<Node>> kept;
    for (auto& h : data.hovered) {
        Node* n = h.Get();
        if (!n) continue;
        const bool stays = common && (n == common || common->IsChildOf(n));
        if (stays)
            kept.push_back(h);
        else
            Execute(n, PointerEventKind::Exit, data);
    }
    data.hovered = std::move(kept);
    // Set between the two rounds: Exit handlers still see the old element, Enter handlers the new
    // one.
    data.pointerEnter = Ref<Node>::FromRaw(target);
    if (!target) return;
    std::vector<Node*> entering;
    for (Node* n = target; n && n != common; n = n->GetParent()) entering.push_back(n);
    for (Node* n : entering) {
        if (!n->IsLive()) continue;
        data.hovered.push_back(Ref<Node>::FromRaw(n));
        Execute(n, PointerEventKind::Enter, data);
    }
}

// Ends a press in a fixed order: Up, then Click or Drop, then EndDrag, then the exits. A canceled
// touch gets no Click and no Drop, but still Up and EndDrag, so handlers can put their state back.
void EventSystem::Release(PointerEventData& data, Node* hit, bool canceled) {
    Node* press = data.pointerPress.Get();
    if (press) Execute(press, PointerEventKind::Up, data);
    // A click needs the pressed node to be the click handler under the release point. If a child
    // took Down and only its parent handles Click, the two differ and no Click is sent.
    Node* clickHandler = GetEventHandler(hit, PointerEventKind::Click);
    if (!canceled && press && press == clickHandler && data.eligibleForClick) {
        Execute(press, PointerEventKind::Click, data);
    } else if (!canceled && data.pointerDrag.Get() && data.dragging) {
        ExecuteHierarchy(hit, PointerEventKind::Drop, data);
    }
    if (data.dragging)
        if (Node* drag = data.pointerDrag.Get()) Execute(drag, PointerEventKind::EndDrag, data);
    // Cleared after the last press and drag event, so those handlers still see the full state,
    // while the exits below run with no press or drag left.
    data.eligibleForClick = false;
    data.lastPress = data.pointerPress;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    EnterExit(data, nullptr);
}

void EventSystem::ProcessTouch(const Touch& touch) {
    auto& slot = pointers_[touch.fingerId];
    if (!slot) slot = std::make_shared<PointerEventData>();
    // The extra owner also keeps data valid when the map entry is erased, here or by a nested
    // call.
    auto keep = slot;  // handlers may process other touches meanwhile
    PointerEventData& data = *keep;
    data.pointerId = touch.fingerId;
    data.button = 0;
    data.position = touch.position;
    data.delta = touch.deltaPosition;
    data.scrollDelta = Vector2::zero;
    // Every phase casts anew, so the hover and the release target follow what is under the finger
    // now, not what was pressed.
    auto hits = RaycastAll(touch.position);
    data.pointerCurrentRaycast = hits.empty() ? UiRaycastResult{} : hits.front();
    Node* hit = data.pointerCurrentRaycast.node.Get();
    data.enterEventCamera = data.pointerCurrentRaycast.camera;

    switch (touch.phase) {
        case TouchPhase::Began: {
            data.eligibleForClick = true;
            data.delta = Vector2::zero;
            data.dragging = false;
            data.useDragThreshold = true;
            data.pressPosition = touch.position;
            data.pointerPressRaycast = data.pointerCurrentRaycast;
            // Enter comes before Down, so a handler is hovered by the time it is pressed.
            EnterExit(data, hit);
            Node* pressed = ExecuteHierarchy(hit, PointerEventKind::Down, data);
            // With no Down handler the click handler takes the press; otherwise a node that
            // handles only Click could never be clicked.
            if (!pressed) pressed = GetEventHandler(hit, PointerEventKind::Click);
            const double now = engine_.GetTime().unscaledSinceStart;
            data.clickCount = pressed && pressed == data.lastPress.Get() && now - data.clickTime < 0.3
                                  ? data.clickCount + 1
                                  : 1;
            data.clickTime = now;
            data.pointerPress = Ref<Node>::FromRaw(pressed);
            data.rawPointerPress = Ref<Node>::FromRaw(hit);
            data.pressEventCamera = data.pointerCurrentRaycast.camera;
            data.pointerDrag = Ref<Node>::FromRaw(GetEventHandler(hit, PointerEventKind::Drag));
            // Sent at the press, before any movement. A handler may clear useDragThreshold here to
            // have its drag begin on the next step.
            if (Node* d = data.pointerDrag.Get()) Execute(d, PointerEventKind::InitializePotentialDrag, data);
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            EnterExit(data, hit);
            Node* drag = data.pointerDrag.Get();
            if (!drag) break;
            // Compares squares to spare the root: at the default threshold of 10, a move by (6, 8)
            // gives 36 + 64 = 100 and starts the drag. The distance is taken from the press
            // position, so slow movement adds up.
            if (!data.dragging &&
                (!data.useDragThreshold ||
                 (touch.position - data.pressPosition).LengthSquared() >= dragThreshold * dragThreshold)) {
                Execute(drag, PointerEventKind::BeginDrag, data);
                // Set after BeginDrag, whose handlers therefore still see dragging as false.
                data.dragging = true;
            }
            // A drag may begin on a stationary step, but Drag itself is sent only for movement,
            // including the step that began it.
            if (data.dragging && touch.phase == TouchPhase::Moved) {
                // A drag taken by another node ends the press early: a button inside a dragged
                // list gets its Up now and no Click later. A node that takes both keeps its press.
                if (Node* press = data.pointerPress.Get(); press && press != drag) {
                    Execute(press, PointerEventKind::Up, data);
                    data.eligibleForClick = false;
                    data.pointerPress = nullptr;
                    data.rawPointerPress = nullptr;
                }
                // Read again, because the handlers above may have destroyed the node or cleared
                // the drag.
                if (Node* d = data.pointerDrag.Get()) Execute(d, PointerEventKind::Drag, data);
            }
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            Release(data, hit, touch.phase == TouchPhase::Canceled);
            pointers_.erase(touch.fingerId);
            break;
        case TouchPhase::None:
            break;
    }
}

// Uses event data of its own, so a scroll leaves presses, drags and hovers alone. With nothing
// under the point the node is null and no event is sent.
void EventSystem::Scroll(Vector2 screenPoint, Vector2 delta) {
    auto hits = RaycastAll(screenPoint);
    PointerEventData data;
    data.position = screenPoint;
    data.scrollDelta = delta;
    if (!hits.empty()) data.pointerCurrentRaycast = hits.front();
    ExecuteHierarchy(data.pointerCurrentRaycast.node.Get(), PointerEventKind::Scroll, data);
}

void EventSystem::Frame() {
    if (!followFirstTouch) return;
    const auto& touches = input_.Touches();
    if (touches.empty()) return;
    // Copied, since handlers run during the step and may change the touch list. Other touches are
    // processed only when given to ProcessTouch directly.
    const Touch first = touches.front();
    ProcessTouch(first);
}

namespace {
// Builds a new dictionary on each call, so writing to it does not change the event data.
base::Value ResultValue(const UiRaycastResult& r) {
    auto d = std::make_shared<base::Dict>();
    d->Append("node", base::Conv<Ref<Node>>::To(r.node));
    d->Append("graphic", base::Conv<Ref<Graphic>>::To(r.graphic));
    d->Append("screenPosition", base::Conv<Vector2>::To(r.screenPosition));
    d->Append("worldPosition", base::Conv<Vector3>::To(r.worldPosition));
    d->Append("distance", base::Value(static_cast<double>(r.distance)));
    d->Append("sortingOrder", r.sortingOrder);
    d->Append("depth", r.depth);
    return base::Value(std::move(d));
}
}  // namespace

void RegisterEventSystemTypes() {
    // The numbers repeat those of PointerEventKind, including the jump from 7 to 12, and have to
    // change together with them.
    base::RegisterEnum<PointerEventKind>("engine.PointerEventKind",
                                         {{"Enter", 0},
                                          {"Exit", 1},
                                          {"Down", 2},
                                          {"Up", 3},
                                          {"Click", 4},
                                          {"Drag", 5},
                                          {"Drop", 6},
                                          {"Scroll", 7},
                                          {"InitializePotentialDrag", 12},
                                          {"BeginDrag", 13},
                                          {"EndDrag", 14}},
                                         "engine");
    base::ClassBuilder<PointerEventData>("engine.PointerEventData", base::TypeKind::Plain, "engine")
        .Field("pointerId", &PointerEventData::pointerId)
        .Field("button", &PointerEventData::button)
        .Field("position", &PointerEventData::position)
        .Field("delta", &PointerEventData::delta)
        .Field("pressPosition", &PointerEventData::pressPosition)
        .Field("scrollDelta", &PointerEventData::scrollDelta)
        .Field("dragging", &PointerEventData::dragging)
        .Field("useDragThreshold", &PointerEventData::useDragThreshold)
        .Field("clickCount", &PointerEventData::clickCount)
        .Field("pointerEnter", &PointerEventData::pointerEnter)
        .Field("pointerPress", &PointerEventData::pointerPress)
        .Field("rawPointerPress", &PointerEventData::rawPointerPress)
        .Field("pointerDrag", &PointerEventData::pointerDrag)
        .Field("pressEventCamera", &PointerEventData::pressEventCamera)
        .Field("enterEventCamera", &PointerEventData::enterEventCamera)
        .Property("pointerCurrentRaycast",
                  [](PointerEventData& d) { return ResultValue(d.pointerCurrentRaycast); })
        .Property("pointerPressRaycast",
                  [](PointerEventData& d) { return ResultValue(d.pointerPressRaycast); });
    base::ClassBuilder<EventSystem>("engine.EventSystem", base::TypeKind::Static, "engine")
        .Static("RaycastAll",
                [](Vector2 p) {
                    base::List out;
                    for (const auto& r : EventSystem::Current().RaycastAll(p)) out.push_back(ResultValue(r));
                    return std::make_shared<base::List>(std::move(out));
                })
        .Params({"screenPoint"})
        .Static("IsPointerOverUi",
                [](int fingerId) { return EventSystem::Current().IsPointerOverUi(fingerId); })
        .Params({"fingerId"})
        .Static("Execute",
                [](Ref<Node> node, PointerEventKind kind, std::shared_ptr<PointerEventData> data) {
                    // Handlers take the data by reference, so a missing object is replaced by a
                    // blank one.
                    if (!data) data = std::make_shared<PointerEventData>();
                    return EventSystem::Execute(node.Get(), kind, *data);
                })
        .Params({"node", "kind", "eventData"})
        .Static("GetEventHandler",
                [](Ref<Node> node, PointerEventKind kind) {
                    return Ref<Node>::FromRaw(EventSystem::GetEventHandler(node.Get(), kind));
                })
        .Params({"node", "kind"});
}

}  // namespace engine
