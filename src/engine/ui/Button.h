#pragma once

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Signal.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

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

// A clickable UI element: a click on its node (or below it, when nothing nearer takes it) calls
// its click listeners while it is interactable, active and enabled.
class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    // The sprites shown in the button's states (none: the image keeps its own).
    struct StateSprites {
        SpritePtr highlighted, pressed, selected, disabled;
    };
    StateSprites stateSprites;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;
    // Listeners are added and removed by id; scripts add and remove the function itself.
    Signal<>& OnClick() { return onClick_; }
    // What a click does (the event system calls it; tests may too).
    void Press();

    bool HandlesPointer(PointerEventKind kind) const override { return kind == PointerEventKind::Click; }
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;

private:
    Signal<> onClick_;
};

// Calls listeners for the pointer events of its node, one list per kind of event.
class PointerTriggers : public Component, public PointerHandler {
public:
    using Listeners = Signal<PointerEventData&>;
    // The listeners of a kind, made on first use.
    Listeners& Entry(PointerEventKind kind);
    bool HasEntry(PointerEventKind kind) const;
    void Clear() { entries_.clear(); }

    bool HandlesPointer(PointerEventKind kind) const override { return HasEntry(kind); }
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;

private:
    struct Slot {
        PointerEventKind kind;
        std::shared_ptr<Listeners> listeners;
    };
    std::vector<Slot> entries_;
};

}  // namespace engine
