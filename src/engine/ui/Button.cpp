/*
 * Passes pointer events on to listeners: a button answers a click itself and leaves the other
 * kinds to Selectable, while the triggers look up one signal per kind of event.
 */
#include "engine/ui/Button.h"

#include "engine/object/Node.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Button::Press() {
    if (!IsInteractable() || !IsActiveAndEnabled()) return;
    auto self = shared_from_this();  // a listener may destroy the button
    onClick_.Invoke();
}

void Button::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    if (kind == PointerEventKind::Click)
        Press();
    else
        Selectable::OnPointerEvent(kind, data);
}

PointerTriggers::Listeners& PointerTriggers::Entry(PointerEventKind kind) {
    for (auto& s : entries_)
        if (s.kind == kind) return *s.listeners;
    // Each signal sits behind a shared pointer, so a reference handed out earlier stays good when
    // the vector grows and moves its slots; Clear() drops the entries' hold on them.
    entries_.push_back({kind, std::make_shared<Listeners>()});
    return *entries_.back().listeners;
}

bool PointerTriggers::HasEntry(PointerEventKind kind) const {
    for (const auto& s : entries_)
        if (s.kind == kind) return true;
    return false;
}

void PointerTriggers::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    auto self = shared_from_this();
    for (auto s : entries_)  // a listener may add entries
        if (s.kind == kind) s.listeners->Invoke(data);
}

}  // namespace engine
