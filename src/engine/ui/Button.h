#pragma once

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Signal.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A clickable UI element: a click on its node (or below it, when nothing nearer takes it) calls
// its click listeners while it is interactable, active and enabled.
class Button : public Selectable {
public:
    // Listeners are added and removed by id; scripts add and remove the function itself.
    Signal<>& OnClick() { return onClick_; }
    // What a click does (the event system calls it; tests may too).
    void Press();

    bool HandlesPointer(PointerEventKind kind) const override {
        return kind == PointerEventKind::Click || Selectable::HandlesPointer(kind);
    }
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
