/*
 * Turns pointer events into reports to one callback and hands them on to the nodes under the
 * button. OnPointerEvent updates the pressed and hovered look, then Route picks the handler.
 * OnDown starts a gesture by setting touchIndex_, passIndex_ and evtType_, which the later
 * handlers read, while Update times the long press. In evtType_, bit 1 means a press was taken, 4
 * a drag past the threshold and 8 a reported long press. Callbacks and passed events may destroy
 * the button, so the code holds a shared pointer across them and tests IsLive before going on.
 */
#include "scene/ui/widgets/PButton.h"

#include <cmath>

#include "base/Bind.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/RectTransform.h"
#include "scene/ui/PUICtr.h"

namespace PModule {

namespace {

using engine::Node;
using engine::PointerEventData;
using Kind = engine::PointerEventKind;
using engine::Vector2;

// The event as scripts hold it: the pointer's own object when it is shared, else a copy.
PButton::PointerRef Shared(PointerEventData& data) {
    // The long press keeps this pointer after the event call has returned, so an event that no
    // shared pointer owns has to be copied.
    if (auto self = data.weak_from_this().lock()) return std::static_pointer_cast<PointerEventData>(self);
    return std::make_shared<PointerEventData>(data);
}

}  // namespace

void PButton::Awake() {
    Button::Awake();
    // Authored distances count for both-axis drags too.
    dragDistanceSq_ = m_DragDistance * m_DragDistance;
}

void PButton::AddTouchArea(float x, float y, float w, float h, bool isWorld) {
    // Only the centre is converted from world space; w and h are stored as given, in the button's
    // own units.
    const Vector2 p = isWorld ? LocalOfWorld(x, y) : Vector2{x, y};
    m_TouchAreas.push_back({p.x, p.y, w, h});
}

void PButton::AddPassThrough(float x, float y, float w, float h, bool isWorldPos) {
    m_PassThrough = true;
    const Vector2 p = isWorldPos ? LocalOfWorld(x, y) : Vector2{x, y};
    m_PassThroughAreas.push_back({p.x, p.y, w, h});
}

void PButton::ClearPassThroughAreas() {
    m_PassThrough = false;
    m_PassThroughAreas.clear();
}

Vector2 PButton::LocalPoint(Vector2 screen) const {
    Node* n = GetNode();
    auto rt = n ? n->GetComponent<engine::RectTransform>() : nullptr;
    // Taking away the position of the rectangle's middle gives a point measured from the centre,
    // as the stored areas are.
    return PUICtr::Screen2CanvasSelf(n, screen) - PUICtr::GetPivotPosSelf(rt.get(), {0.5f, 0.5f});
}

Vector2 PButton::LocalOfWorld(float x, float y) const {
    Node* n = GetNode();
    auto rt = n ? n->GetComponent<engine::RectTransform>() : nullptr;
    return PUICtr::World2CanvasSelf(n, {x, y, 0}) - PUICtr::GetPivotPosSelf(rt.get(), {0.5f, 0.5f});
}

// The first match wins where areas overlap, and the edges are outside. An area (10, 0, 100, 40)
// spans x from -40 to 60 and y from -20 to 20, so (59, 0) is in and (60, 0) is not. A miss is -2,
// which keeps it apart from the -1 that Check returns.
int PButton::AreaIndex(const std::vector<engine::Vector4>& areas, Vector2 p) const {
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const engine::Vector4& a = areas[i];
        if (p.x > a.x - a.z / 2 && p.x < a.x + a.z / 2 && p.y > a.y - a.w / 2 && p.y < a.y + a.w / 2)
            return static_cast<int>(i);
    }
    return -2;
}

int PButton::Fire(PButtonEvtType type, PointerEventData& data) {
    if (!interactable || !IsActiveAndEnabled()) return 0;
    if ((m_ButtonType & static_cast<int>(type)) == 0) return 2;
    Send(type, data, true);
    // Also reached when no callback is set: the result tells that the event was due, not that
    // somebody heard it.
    return 1;
}

void PButton::Send(PButtonEvtType type, PointerEventData& data, bool withIndices) {
    if (!m_BtnEvt) return;
    auto keep = shared_from_this();  // the callback may destroy the button
    // A copy is called because the callback may set another BtnEvt, which would destroy the
    // function while it runs.
    BtnEvtCb cb = m_BtnEvt;
    // Reports without indices carry 0 for both, which does not mean that the first area was hit.
    cb(static_cast<int>(type), engine::Ref<Node>::FromRaw(GetNode()), Shared(data),
       withIndices ? passIndex_ : 0, withIndices ? touchIndex_ : 0);
}

// Finds the pass-through index and, unless onlyCheck is set, passes the event on when that index
// is 0 or more. Without areas the whole button passes events, as index 0. The result is -1 when
// pass-through is off, or when there are no areas and the press missed the touch areas; it is -2
// when areas exist but the press or the point missed. The touch test uses the touchIndex_ of the
// latest press with button 0, or 0 before the first.
int PButton::Check(Kind kind, PointerEventData& data, bool onlyCheck, const Vector2* point) {
    if (!m_PassThrough) return -1;
    if (m_PassThroughAreas.empty()) {
        if (touchIndex_ < 0) return -1;
        if (!onlyCheck) PassEvent(data, kind);
        return 0;
    }
    if (touchIndex_ < 0) return -2;
    const Vector2 p = point ? *point : LocalPoint(data.position);
    const int i = AreaIndex(m_PassThroughAreas, p);
    if (i >= 0 && !onlyCheck) PassEvent(data, kind);
    return i;
}

// Collects the hits that come after this button in the raycast order: for hits A, button, B, C the
// result is B, C. If the button itself was not hit, the list is empty.
std::vector<Node*> PButton::NodesBelow(Vector2 screen) const {
    std::vector<Node*> out;
    Node* self = GetNode();
    bool met = false;
    for (const auto& hit : engine::EventSystem::Current().RaycastAll(screen)) {
        Node* n = hit.node.Get();
        if (!n) continue;
        if (n == self) {
            met = true;
            continue;
        }
        if (met) out.push_back(n);
    }
    return out;
}

Node* PButton::PassEvent(PointerEventData& data, Kind kind) {
    // A node below that passes the event back up here must not start another round.
    if (passing_) return nullptr;
    const auto below = NodesBelow(data.position);
    if (below.empty()) return nullptr;
    // Only the first node below is tried, together with its ancestors; nodes further down are not
    // searched when none of these handles the kind.
    return PassEventParent(below.front(), data, kind);
}

Node* PButton::PassEventParent(Node* node, PointerEventData& data, Kind kind) {
    if (!node || passing_) return nullptr;
    Node* handler = engine::EventSystem::GetEventHandler(node, kind);
    // A node below may be a child of this button, and the search upwards then ends here; sending
    // the event would bring it back to the button itself.
    if (!handler || handler == GetNode()) return nullptr;
    ++passing_;
    // Keeps the object alive until passing_ has been counted down, even if the handler destroys
    // the button.
    auto keep = shared_from_this();
    engine::EventSystem::Execute(handler, kind, data);
    --passing_;
    return handler;
}

// Sends to a remembered node, or up its hierarchy, instead of casting a ray again. A node that
// took the start of a drag thus gets the rest of it after the pointer has left it.
void PButton::Give(Node* n, Kind kind, PointerEventData& data) {
    if (!n || !n->IsLive() || passing_) return;
    ++passing_;
    auto keep = shared_from_this();
    engine::EventSystem::ExecuteHierarchy(n, kind, data);
    --passing_;
}

bool PButton::HandlesPointer(Kind kind) const {
    switch (kind) {
        case Kind::Down:
        case Kind::Up:
        case Kind::Click:
        case Kind::Enter:
        case Kind::Exit:
        // Drags are claimed whatever the button's type, because they may have to be passed to the
        // node below.
        case Kind::BeginDrag:
        case Kind::Drag:
        case Kind::EndDrag:
            return true;
        default:
            return false;
    }
}

void PButton::OnPointerEvent(Kind kind, PointerEventData& data) {
    auto keep = shared_from_this();
    // The pressed and hovered state the look follows; the handlers below decide the rest.
    switch (kind) {
        case Kind::Down:
            Selectable::HandlePointerDown(data);
            break;
        case Kind::Up:
            Selectable::HandlePointerUp(data);
            break;
        case Kind::Enter:
            Selectable::HandlePointerEnter(data);
            break;
        case Kind::Exit:
            Selectable::HandlePointerExit(data);
            break;
        default:
            break;
    }
    Route(kind, data);
    if (IsLive()) RefreshTransition();
}

void PButton::Route(Kind kind, PointerEventData& data) {
    switch (kind) {
        case Kind::Down:
            return OnDown(data);
        case Kind::Up:
            return OnUp(data);
        case Kind::Click:
            // Needs a press since the last cancel: a long press or a drag sets this to 0 on a
            // button of the click type, so the release raises no standard click.
            if (clickAllowed_ != 1) return;
            Button::OnPointerEvent(kind, data);
            if (IsLive()) Check(kind, data, false, nullptr);
            return;
        case Kind::Enter:
        case Kind::Exit:
            Check(kind, data, false, nullptr);
            return;
        case Kind::BeginDrag:
            return OnBeginDrag(data);
        case Kind::Drag:
            return OnDrag(data);
        case Kind::EndDrag:
            return OnEndDrag(data);
        default:
            return;
    }
}

void PButton::OnDown(PointerEventData& data) {
    // The reset comes before the button test, so a press with another button leaves evtType_ at 0
    // and OnUp ignores its release.
    clickAllowed_ = 1;
    passIndex_ = -2;
    evtType_ = 0;
    passedNode_ = {};
    passedSelectable_ = {};
    if (data.button != 0) return;
    const Vector2 local = LocalPoint(data.position);
    // Without touch areas the whole button counts as area 0; otherwise a miss gives -2.
    touchIndex_ = m_TouchAreas.empty() ? 0 : AreaIndex(m_TouchAreas, local);
    if (touchIndex_ < 0 && !m_CanTouchAreaOut) return;
    // Only the index is worked out here, since the Press report carries it. The event itself is
    // passed on below, after the callback has run.
    passIndex_ = Check(Kind::Down, data, true, &local);
    // Result 2 counts as a taken press too. With the default type Click (2), 2 & 1 is 0 and no
    // Press is reported, yet bit 1 must be set or OnUp would send no Click.
    if (Fire(PButtonEvtType::Press, data) != 0) {
        evtType_ = 1;
        if (Has(PButtonType::LongPress)) {
            longPressRunning_ = true;
            longPressElapsed_ = 0;
            longPressData_ = Shared(data);
        }
    }
    if (!IsLive()) return;
    if (passIndex_ >= 0) {
        Node* passed = PassEvent(data, Kind::Down);
        passedNode_ = engine::Ref<Node>::FromRaw(passed);
        // A button below has now been pressed; it is remembered so that OnBeginDrag can release
        // it.
        if (passed && passed->GetComponent<engine::Button>()) passedSelectable_ = passedNode_;
    }
}

void PButton::Update() {
    if (!longPressRunning_) return;
    // The test comes before the addition, so the report falls one update after the time is
    // reached. With a time of 1 and frames of 0.4 the sum goes 0.4, 0.8, 1.2, and the fourth
    // update fires. A time of 0 fires on the first.
    if (longPressElapsed_ >= m_LongPressTime) {
        FireLongPress();
        return;
    }
    longPressElapsed_ += engine::GetTime().frameDelta;
}

void PButton::FireLongPress() {
    longPressRunning_ = false;
    PointerRef data = std::move(longPressData_);
    if (!data) data = std::make_shared<PointerEventData>();
    // If the type lacks LongPress, or the button is inactive or not interactable, the press mark
    // stays as it was.
    if (Fire(PButtonEvtType::LongPress, *data) != 1 || !IsLive()) return;
    // evtType_ goes from 1 to 8: without bit 1 OnUp sends no Click, and with bit 8 OnBeginDrag
    // reports just the ordinary drag.
    evtType_ |= 8;
    evtType_ &= ~1;
    if (Has(PButtonType::Click)) {
        clickAllowed_ = 0;
        // Uses Send because ClickCancel is 3, not a flag: the mask test in Fire would match the
        // Press and Click bits.
        Send(PButtonEvtType::ClickCancel, *data, true);
    }
}

void PButton::OnUp(PointerEventData& data) {
    if (evtType_ == 0) return;
    longPressRunning_ = false;
    longPressData_.reset();
    // Measured again at the release point, so the Click report and the passed Up use the place
    // where the pointer was let go.
    passIndex_ = Check(Kind::Up, data, true, nullptr);
    if (Has(PButtonType::Click) && (evtType_ & 1)) Fire(PButtonEvtType::Click, data);
    if (!IsLive()) return;
    // During a drag the bits are kept, because OnEndDrag needs bit 4 to know that DragEnd is due.
    if (!data.dragging) evtType_ = 0;
    if (passIndex_ >= 0) PassEvent(data, Kind::Up);
}

void PButton::OnBeginDrag(PointerEventData& data) {
    // The button below was pressed through this one. It gets its Up now, so that it does not stay
    // pressed while the drag goes on.
    if (Node* sel = passedSelectable_.Get()) {
        passedSelectable_ = {};
        Give(sel, Kind::Up, data);
    }
    // After a long press nothing is passed down, and dragStarted_ at false stops OnDrag after its
    // ordinary report.
    if (evtType_ & 8) {
        dragStarted_ = false;
        if (Has(PButtonType::DragOrdinary)) Send(PButtonEvtType::DragStartOrdinary, data, false);
        passedNode_ = {};
        return;
    }
    if (touchIndex_ >= 0 || m_CanTouchAreaOut) {
        dragStarted_ = true;
        // Cleared, not toggled: a press the button did not take never set it.
        evtType_ &= ~1;
        longPressRunning_ = false;
        longPressData_.reset();
        if (Has(PButtonType::Click)) {
            clickAllowed_ = 0;
            Send(PButtonEvtType::ClickCancel, data, false);
        }
        if (Has(PButtonType::DragOrdinary)) Send(PButtonEvtType::DragStartOrdinary, data, false);
        // The node that takes the drag may differ from the one that took the press, such as a
        // scroll list around a button, so passedNode_ is replaced.
        if (IsLive() && passIndex_ >= 0)
            passedNode_ = engine::Ref<Node>::FromRaw(PassEvent(data, Kind::BeginDrag));
        return;
    }
    if (Has(PButtonType::DragOrdinary)) Send(PButtonEvtType::DragStartOrdinary, data, false);
    passedNode_ = {};
}

void PButton::OnDrag(PointerEventData& data) {
    if (Has(PButtonType::DragOrdinary)) Send(PButtonEvtType::DragOrdinary, data, false);
    if (!dragStarted_ || (touchIndex_ < 0 && !m_CanTouchAreaOut)) return;
    // Once past the threshold, the drag belongs to this button and the node below gets no more
    // Drag events.
    if (evtType_ & 4) {
        Send(PButtonEvtType::Drag, data, false);
        return;
    }
    if (Has(PButtonType::Drag)) {
        // Measured from the press position, not from the previous event, so slow drags add up.
        const float dx = data.position.x - data.pressPosition.x;
        const float dy = data.position.y - data.pressPosition.y;
        const bool h = (m_DragDirection & static_cast<int>(PButtonDragDirection::Horizontal)) != 0;
        const bool v = (m_DragDirection & static_cast<int>(PButtonDragDirection::Vertical)) != 0;
        if (!h && !v) {
            Give(passedNode_.Get(), Kind::Drag, data);
            return;
        }
        bool past = false;
        // With both axes the distance is a circle, compared squared. At the default 5, a move of
        // (3, 4) gives 25 and is not past, while (4, 4) gives 32 and is. With one axis the other
        // is ignored: under Horizontal, (2, 50) still goes to the node below.
        if (h && v)
            past = dx * dx + dy * dy > dragDistanceSq_;
        else if (h)
            past = std::fabs(dx) > m_DragDistance;
        else
            past = std::fabs(dy) > m_DragDistance;
        if (past) {
            evtType_ |= 4;
            Send(PButtonEvtType::DragStart, data, false);
            // The event that crosses the threshold is reported as the first Drag as well, so its
            // movement is not lost.
            if (IsLive()) Send(PButtonEvtType::Drag, data, false);
            return;
        }
    }
    Give(passedNode_.Get(), Kind::Drag, data);
}

void PButton::OnEndDrag(PointerEventData& data) {
    if (Has(PButtonType::DragOrdinary)) Send(PButtonEvtType::DragEndOrdinary, data, false);
    if (touchIndex_ < 0 && !m_CanTouchAreaOut) return;
    if (Has(PButtonType::Drag) && (evtType_ & 4)) Send(PButtonEvtType::DragEnd, data, false);
    evtType_ = 0;
    if (dragStarted_)
        if (Node* passed = passedNode_.Get()) {
            // Cleared first, so the node gets one EndDrag. It gets it even if this button took the
            // drag over, which closes the drag it was given at the start.
            passedNode_ = {};
            Give(passed, Kind::EndDrag, data);
        }
}

void RegisterPButtonTypes() {
    // The names and numbers are written out by hand and must be kept equal to the enums in the
    // header.
    base::RegisterEnum<PButtonType>(
        "PModule.PButtonType",
        {{"None", 0}, {"Press", 1}, {"Click", 2}, {"Drag", 4}, {"LongPress", 8}, {"DragOrdinary", 16}});
    base::RegisterEnum<PButtonEvtType>("PModule.PButtonEvtType", {{"None", 0},
                                                                  {"Press", 1},
                                                                  {"Click", 2},
                                                                  {"ClickCancel", 3},
                                                                  {"Drag", 4},
                                                                  {"DragStart", 5},
                                                                  {"DragEnd", 6},
                                                                  {"LongPress", 8},
                                                                  {"DragOrdinary", 16},
                                                                  {"DragStartOrdinary", 17},
                                                                  {"DragEndOrdinary", 18}});
    base::RegisterEnum<PButtonDragDirection>("PModule.PButtonDragDirection",
                                             {{"Horizontal", 1}, {"Vertical", 2}});
    using C = PButtonConfig;
    base::ClassBuilder<C>("PModule.PButtonConfig", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("pButtonType", &C::pButtonType)
        .Field("dragDirection", &C::dragDirection)
        .Field("longPressTime", &C::longPressTime)
        .Field("dragDistance", &C::dragDistance)
        .Field("passThrough", &C::passThrough);
    using B = PButton;
    // Bound through the setters, so setting DragDistance by name also renews the square that the
    // both-axis test reads.
    engine::ComponentClass<B>("PModule.PButton")
        .Base<engine::Button>()
        .Property("LongPressTime", &B::GetLongPressTime, &B::SetLongPressTime)
        .Property("ButtonType", &B::GetButtonType, &B::SetButtonType)
        .Property("DragDirection", &B::GetDragDirection, &B::SetDragDirection)
        .Property("DragDistance", &B::GetDragDistance, &B::SetDragDistance)
        .Property("BtnEvt", &B::GetBtnEvt, &B::SetBtnEvt)
        .Property("PassThrough", &B::GetPassThrough, &B::SetPassThrough)
        .Property("PassThroughAreas", &B::GetPassThroughAreas, &B::SetPassThroughAreas)
        .Property("TouchAreas", &B::GetTouchAreas, &B::SetTouchAreas)
        .Property("CanTouchAreaOut", &B::GetCanTouchAreaOut, &B::SetCanTouchAreaOut)
        .Method("AddTouchArea", &B::AddTouchArea)
        .Params({"x", "y", "w", "h", "isWorld"})
        .Method("ClearTouchAreas", &B::ClearTouchAreas)
        .Method("AddPassThrough", &B::AddPassThrough)
        .Params({"x", "y", "w", "h", "isWorldPos"})
        .Method("ClearPassThroughAreas", &B::ClearPassThroughAreas);
}

}  // namespace PModule
