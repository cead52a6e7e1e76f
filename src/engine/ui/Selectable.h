#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Engine;
class Selectable;

// How a control finds its neighbours for keyboard and gamepad moves: not at all, along one axis
// only, in every direction by position, or from the neighbours set by hand.
enum class NavigationMode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };

struct Navigation {
    NavigationMode mode = NavigationMode::Automatic;
    Ref<Selectable> onUp, onDown, onLeft, onRight;  // the explicit neighbours
};

// How a control's look follows its state: not at all, by tinting its target graphic, or by
// swapping the target image's sprite.
enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };

// The tints of the states, times the multiplier, faded in over the fade duration.
struct ColorBlock {
    Color normal = Color::white;
    Color highlighted{0.961f, 0.961f, 0.961f, 1};
    Color pressed{0.784f, 0.784f, 0.784f, 1};
    Color selected{0.961f, 0.961f, 0.961f, 1};
    Color disabled{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

// The sprites shown in a control's states (none: the image keeps its own).
struct StateSprites {
    SpritePtr highlighted, pressed, selected, disabled;
};

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

// One keyboard or gamepad move, sent to the selected control.
struct MoveEventData {
    MoveDirection direction = MoveDirection::None;
    bool used = false;
};

// A control the player can press and select and move between with keys: its interactable
// switch (which the canvas groups above it can override), its pressed and hovered state, and
// its navigation. Subclasses extend the pointer handlers they take and the move handler.
//
// Its look follows its state (disabled, pressed, selected, highlighted, normal, in that order of
// precedence) on the target graphic (the graphic on its own node when none is set): a colour
// tint faded in over the fade duration on the unscaled clock, or the state's sprite shown over
// the image's own. The state is shown again after each pointer event, selection change and
// `SetInteractable`; a disabled control shows nothing of it.
//
// Automatic navigation looks among the other enabled, interactable controls on active nodes for
// the one that lies most nearly in the direction of the move and nearest to this one (the
// centres of their rectangles in world space); horizontal and vertical modes look only along
// their axis.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Navigation navigation;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    StateSprites stateSprites;
    Ref<Graphic> targetGraphic;

    // Sets the switch and shows the state it gives.
    void SetInteractable(bool on);
    SelectionState CurrentSelectionState() const;
    // Shows the current state on the target graphic; `instant` skips the fade.
    void RefreshTransition(bool instant = false);

    // Interactable, and allowed by the canvas groups above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    bool IsPointerInside() const { return inside_; }
    bool IsSelected() const;
    // Makes this the selected control.
    void Select();

    virtual Selectable* FindSelectableOnLeft();
    virtual Selectable* FindSelectableOnRight();
    virtual Selectable* FindSelectableOnUp();
    virtual Selectable* FindSelectableOnDown();
    // The control that lies in `direction` (world space) from this one, or null.
    Selectable* FindSelectable(Vector3 direction);

    virtual void HandleMove(MoveEventData& data);
    virtual void HandlePointerDown(PointerEventData& data);
    virtual void HandlePointerUp(PointerEventData& data);
    virtual void HandlePointerEnter(PointerEventData& data);
    virtual void HandlePointerExit(PointerEventData& data);
    virtual void HandleSelect() {}
    virtual void HandleDeselect() {}
    // After an animation wrote the control's fields directly.
    virtual void HandleAnimationApplied() {}
    // Back to the normal state at once: not pressed, not hovered.
    void ClearState();

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;

    // The enabled controls on active nodes, in the order they were enabled.
    static std::vector<Selectable*> All();

private:
    Vector3 Centre() const;
    Graphic* Target() const;
    void DispatchPointer(PointerEventKind kind, PointerEventData& data);
    void ShowState(SelectionState state, bool instant);
    bool pressed_ = false;
    bool inside_ = false;
};

// The selected control, and the moves sent to it (an engine service).
class Navigator {
public:
    explicit Navigator(Engine& engine);
    static Navigator& Current();

    Selectable* Selected() const { return selected_.Get(); }
    // Deselects the old control and selects the new one (null: none).
    void SetSelected(Selectable* s);
    // Sends a move to the selected control when it is active and enabled.
    void Move(MoveDirection direction);

    std::vector<Selectable*>& Enabled() { return enabled_; }

private:
    Ref<Selectable> selected_;
    std::vector<Selectable*> enabled_;
};

void RegisterSelectableTypes();

}  // namespace engine
