/*
 * Keeps one selected control per engine, moves that selection by direction or by press, and fits
 * each control's look to its state. Controls enter a shared list in the navigator when enabled and
 * leave it when disabled, and directional searches draw their candidates from that list. Pointer
 * events only set the pressed and hovered flags or change the selection; the state is then worked
 * out afresh from those facts and shown on the target graphic. Code that changes one of these
 * facts must therefore refresh the look afterwards.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/Canvas.h"

namespace engine {

Navigator::Navigator(Engine&) {}

Navigator& Navigator::Current() {
    return Engine::Current().Service<Navigator>();
}

// Selecting the control that is already selected returns early, so its handlers don't run again.
// Null clears the selection and runs only the deselect half.
void Navigator::SetSelected(Selectable* s) {
    Selectable* old = selected_.Get();
    if (old == s) return;
    // Stored before the handlers run, because the refreshes below ask IsSelected: the old control
    // must already read as unselected and the new one as selected, or each would show its former
    // state.
    selected_ = Ref<Selectable>::FromRaw(s);
    if (old) {
        // Holds the control through its own handler and the refresh after it, even if the handler
        // drops the last other reference.
        auto keep = old->shared_from_this();
        old->HandleDeselect();
        old->RefreshTransition();
    }
    if (s) {
        auto keep = s->shared_from_this();
        s->HandleSelect();
        s->RefreshTransition();
    }
}

void Navigator::Move(MoveDirection direction) {
    Selectable* s = selected_.Get();
    if (!s || !s->IsActiveAndEnabled()) return;
    auto keep = s->shared_from_this();
    MoveEventData data;
    data.direction = direction;
    try {
        // A standard exception from a move handler is reported to the engine and goes no further,
        // so the caller of Move carries on.
        s->HandleMove(data);
    } catch (const std::exception& e) {
        Engine::Current().ReportError("move event", e.what());
    }
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(GetNode());
}

// Without an engine there is no navigator to ask, so the answer is false.
bool Selectable::IsSelected() const {
    Engine* e = Engine::CurrentOrNull();
    return e && e->Service<Navigator>().Selected() == this;
}

void Selectable::Select() {
    if (!IsActiveAndEnabled()) return;
    Navigator::Current().SetSelected(this);
}

// Returns a copy of the navigator's list, so a caller can walk it while controls are enabled or
// disabled. Without an engine it is empty.
std::vector<Selectable*> Selectable::All() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return {};
    return e->Service<Navigator>().Enabled();
}

Vector3 Selectable::Centre() const {
    Node* n = GetNode();
    // The middle of the rectangle is taken in the node's own space and then transformed: a
    // rectangle from (0, 0) to (100, 40) gives the local point (50, 20). Without a rectangle the
    // node's position serves.
    if (auto rt = GetComponent<RectTransform>())
        return n->TransformPoint(Vector3(rt->GetRect().center().x, rt->GetRect().center().y, 0));
    return n ? n->GetPosition() : Vector3::zero;
}

Selectable* Selectable::FindSelectable(Vector3 direction) {
    const float len = direction.Length();
    // A zero direction can't be normalised and points nowhere, so it finds nothing.
    if (len <= 0 || !GetNode()) return nullptr;
    direction = direction / len;
    const Vector3 from = Centre();
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : All()) {
        // Mode None takes a control out of the search as a target too, just as a press doesn't
        // select it.
        if (s == this || !s->IsActiveAndEnabled() || !s->IsInteractable() ||
            s->navigation.mode == NavigationMode::None)
            continue;
        const Vector3 to = s->Centre() - from;
        const float along = Vector3::Dot(direction, to);
        // Drops controls behind or exactly sideways. One at the very same centre also gives 0
        // here, which keeps the division below from dividing by zero.
        if (along <= 0) continue;
        // Nearer and better aligned wins: the cosine of the angle over the distance.
        const float score = along / to.LengthSquared();
        // Moving right, a control at offset (3, 0) scores 3/9 = 0.33 and one at (1, 1) scores 1/2
        // = 0.5, so the nearer diagonal one wins. On a tie, as between (2, 0) and (1, 1), the one
        // enabled earlier stays, because the comparison is strict.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

namespace {

// Whether a mode searches by position along the given axis. None fails on both axes; Explicit is
// answered by the callers before they get here.
bool Along(NavigationMode m, bool horizontal) {
    return m == NavigationMode::Automatic ||
           (horizontal ? m == NavigationMode::Horizontal : m == NavigationMode::Vertical);
}

// An explicit neighbour counts only while it is active and enabled. Otherwise the move finds
// nothing; there is no fallback to a search by position.
Selectable* Live(const Ref<Selectable>& r) {
    Selectable* s = r.Get();
    return s && s->IsActiveAndEnabled() ? s : nullptr;
}

}  // namespace

// Left is the control's own left: the node's rotation turns the axis, so on a control turned a
// quarter counter-clockwise it points down in world space. The other three directions work the
// same way.
Selectable* Selectable::FindSelectableOnLeft() {
    if (navigation.mode == NavigationMode::Explicit) return Live(navigation.onLeft);
    return Along(navigation.mode, true) ? FindSelectable(GetNode()->GetRotation() * Vector3::left) : nullptr;
}

Selectable* Selectable::FindSelectableOnRight() {
    if (navigation.mode == NavigationMode::Explicit) return Live(navigation.onRight);
    return Along(navigation.mode, true) ? FindSelectable(GetNode()->GetRotation() * Vector3::right) : nullptr;
}

Selectable* Selectable::FindSelectableOnUp() {
    if (navigation.mode == NavigationMode::Explicit) return Live(navigation.onUp);
    return Along(navigation.mode, false) ? FindSelectable(GetNode()->GetRotation() * Vector3::up) : nullptr;
}

Selectable* Selectable::FindSelectableOnDown() {
    if (navigation.mode == NavigationMode::Explicit) return Live(navigation.onDown);
    return Along(navigation.mode, false) ? FindSelectable(GetNode()->GetRotation() * Vector3::down) : nullptr;
}

void Selectable::HandleMove(MoveEventData& data) {
    Selectable* next = nullptr;
    switch (data.direction) {
        case MoveDirection::Left:
            next = FindSelectableOnLeft();
            break;
        case MoveDirection::Right:
            next = FindSelectableOnRight();
            break;
        case MoveDirection::Up:
            next = FindSelectableOnUp();
            break;
        case MoveDirection::Down:
            next = FindSelectableOnDown();
            break;
        case MoveDirection::None:
            return;
    }
    // With no neighbour the selection stays put and the event stays unused, so the sender can tell
    // that nothing moved.
    if (!next) return;
    next->Select();
    data.used = true;
}

// Only button 0 counts. The pressed flag is set even when the control can't be selected; a control
// that isn't interactable still shows as disabled, since that state is tested first.
void Selectable::HandlePointerDown(PointerEventData& data) {
    if (data.button != 0) return;
    if (IsInteractable() && navigation.mode != NavigationMode::None) Select();
    pressed_ = true;
}

void Selectable::HandlePointerUp(PointerEventData& data) {
    if (data.button != 0) return;
    pressed_ = false;
}

void Selectable::HandlePointerEnter(PointerEventData&) {
    inside_ = true;
}

void Selectable::HandlePointerExit(PointerEventData&) {
    inside_ = false;
}

void Selectable::ClearState() {
    pressed_ = false;
    inside_ = false;
}

bool Selectable::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Up ||
           kind == PointerEventKind::Enter || kind == PointerEventKind::Exit;
}

void Selectable::SetInteractable(bool on) {
    interactable = on;
    RefreshTransition();
}

// The order of the tests is the precedence. A press usually selects the control as well, so
// pressed must come before selected or it would never be seen on such a control.
SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (IsSelected()) return SelectionState::Selected;
    if (inside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>().get();
}

// Does nothing on an inactive or disabled control, so a late refresh can't paint over the look
// that OnDisable restored.
void Selectable::RefreshTransition(bool instant) {
    if (!IsActiveAndEnabled()) return;
    ShowState(CurrentSelectionState(), instant);
}

void Selectable::ShowState(SelectionState state, bool instant) {
    Graphic* g = Target();
    if (!g) return;
    switch (transition) {
        case Transition::ColorTint: {
            // Indexed by the numeric value of SelectionState, so the order here must match that
            // enum: Pressed is 2 and picks the third entry. The sprite table below relies on the
            // same order.
            const Color c[] = {colors.normal, colors.highlighted, colors.pressed, colors.selected,
                               colors.disabled};
            g->CrossFadeTint(c[static_cast<int>(state)] * colors.colorMultiplier,
                             instant ? 0 : colors.fadeDuration);
            break;
        }
        case Transition::SpriteSwap:
            if (auto* image = dynamic_cast<Image*>(g)) {
                // Normal has no sprite of its own; its null removes the override and the image
                // shows its own sprite again.
                const SpritePtr s[] = {nullptr, stateSprites.highlighted, stateSprites.pressed,
                                       stateSprites.selected, stateSprites.disabled};
                image->SetOverrideSprite(s[static_cast<int>(state)]);
            }
            break;
        case Transition::None:
            break;
    }
}

void Selectable::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    auto keep = shared_from_this();  // a handler may destroy the control
    DispatchPointer(kind, data);
    // Comes after the handler so that it shows the flags and selection the handler left behind.
    RefreshTransition();
}

// Kinds other than these four fall through without effect, in line with HandlesPointer.
void Selectable::DispatchPointer(PointerEventKind kind, PointerEventData& data) {
    switch (kind) {
        case PointerEventKind::Down:
            HandlePointerDown(data);
            break;
        case PointerEventKind::Up:
            HandlePointerUp(data);
            break;
        case PointerEventKind::Enter:
            HandlePointerEnter(data);
            break;
        case PointerEventKind::Exit:
            HandlePointerExit(data);
            break;
        default:
            break;
    }
}

void Selectable::OnEnable() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return;
    auto& list = e->Service<Navigator>().Enabled();
    // The check keeps a control from being listed twice. Appending keeps the order of enabling,
    // which settles ties in FindSelectable.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    // Shown without a fade, so a control appears in its state at once.
    RefreshTransition(true);
}

void Selectable::OnDisable() {
    // A control disabled while pressed or hovered may miss the matching up or exit event, so both
    // flags are dropped here and it doesn't come back looking pressed.
    ClearState();
    // A disabled control leaves its graphic as it found it.
    if (Graphic* g = Target()) {
        if (transition == Transition::ColorTint) g->CrossFadeTint(Color::white, 0);
        if (transition == Transition::SpriteSwap)
            if (auto* image = dynamic_cast<Image*>(g)) image->SetOverrideSprite(nullptr);
    }
    Engine* e = Engine::CurrentOrNull();
    if (!e) return;
    Navigator& nav = e->Service<Navigator>();
    // The list holds raw pointers, so the control must leave it here; it also leaves before the
    // deselect handler runs, so a search made from that handler can't find it.
    std::erase(nav.Enabled(), this);
    if (nav.Selected() == this) nav.SetSelected(nullptr);
}

void RegisterSelectableTypes() {
    static bool done = false;
    if (done) return;
    // Later calls return at once, so the types are registered a single time.
    done = true;
    // The numbers repeat the values of the C++ enums and must change together with them.
    base::RegisterEnum<NavigationMode>(
        "engine.NavigationMode",
        {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Automatic", 3}, {"Explicit", 4}}, "engine");
    base::RegisterEnum<Transition>("engine.Transition", {{"None", 0}, {"ColorTint", 1}, {"SpriteSwap", 2}},
                                   "engine");
    base::RegisterEnum<MoveDirection>(
        "engine.MoveDirection", {{"Left", 0}, {"Up", 1}, {"Right", 2}, {"Down", 3}, {"None", 4}}, "engine");
    // Writes to interactable and transition go through code that refreshes the look, whereas
    // navigationMode is a plain write because no look depends on it.
    ComponentClass<Selectable>("engine.Selectable", "engine")
        .Base<Component>()
        .Property(
            "interactable", [](Selectable& s) { return s.interactable; },
            [](Selectable& s, bool on) { s.SetInteractable(on); })
        .Property(
            "transition", [](Selectable& s) { return s.transition; },
            [](Selectable& s, Transition t) {
                s.transition = t;
                s.RefreshTransition(true);
            })
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Property(
            "navigationMode", [](Selectable& s) { return s.navigation.mode; },
            [](Selectable& s, NavigationMode m) { s.navigation.mode = m; })
        .Method("IsInteractable", &Selectable::IsInteractable)
        .Method("IsPressed", &Selectable::IsPressed)
        .Method("Select", &Selectable::Select)
        .Method("FindSelectableOnLeft",
                [](Selectable& s) { return Ref<Selectable>::FromRaw(s.FindSelectableOnLeft()); })
        .Method("FindSelectableOnRight",
                [](Selectable& s) { return Ref<Selectable>::FromRaw(s.FindSelectableOnRight()); })
        .Method("FindSelectableOnUp",
                [](Selectable& s) { return Ref<Selectable>::FromRaw(s.FindSelectableOnUp()); })
        .Method("FindSelectableOnDown",
                [](Selectable& s) { return Ref<Selectable>::FromRaw(s.FindSelectableOnDown()); });
    base::ClassBuilder<Navigator>("engine.Navigator", base::TypeKind::Static, "engine")
        .Static("Move", [](MoveDirection d) { Navigator::Current().Move(d); })
        .Params({"direction"})
        .Static("GetSelected", [] { return Ref<Selectable>::FromRaw(Navigator::Current().Selected()); });
}

}  // namespace engine
