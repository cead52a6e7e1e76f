/*
 * Every change of a toggle's state runs through Toggle::Set, which checks the group's rule, stores
 * the state, shows or hides the graphic, has the group turn the others off and then tells the
 * listeners. The group does its part by calling Set(false) on its other members, so the two
 * classes call each other. SetGroup and OnEnable put an active toggle in its group's list, and
 * OnDisable takes it out.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/object/TypeBinding.h"

namespace engine {

// An inactive toggle only remembers the group, and OnEnable joins it later. A toggle that is
// already on wins over the one that was on in the new group, whose listeners are told.
void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Remove(this);
    group_ = Ref<ToggleGroup>::FromRaw(group);
    if (group && IsActiveAndEnabled()) {
        group->Add(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::Flip() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* group = group_.Get();
    const bool grouped = group && IsActiveAndEnabled();
    // With A alone on, A.Set(false) finds no other toggle on and returns with nothing changed and
    // no listener called. SetAllTogglesOff and NotifyToggleOn raise allowSwitchOff to get past
    // this.
    if (grouped && !on && !group->allowSwitchOff) {
        bool other = false;
        for (Toggle* t : group->ActiveToggles()) other = other || t != this;
        if (!other) return;  // the group keeps one on
    }
    auto keep = shared_from_this();  // a listener may destroy the toggle
    isOn_ = on;
    ShowGraphic();
    // isOn_ is already true here, and the listeners of the toggles that go off run before this
    // one's own.
    if (grouped && on) group->NotifyToggleOn(this, notify);
    if (notify) valueChanged_.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

bool Toggle::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Click || Selectable::HandlesPointer(kind);
}

void Toggle::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    // A click ends here whichever button made it, though only button 0 flips; Selectable does not
    // get it.
    if (kind == PointerEventKind::Click) {
        if (data.button == 0) Flip();
        return;
    }
    Selectable::OnPointerEvent(kind, data);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
    // A toggle turned on while disabled did not go through the group, so joining settles it: this
    // one stays on and the others go off silently.
    if (ToggleGroup* group = group_.Get()) {
        group->Add(this);
        if (isOn_) group->NotifyToggleOn(this, false);
    }
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = group_.Get()) group->Remove(this);
    Selectable::OnDisable();
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->GetIsOn()) on.push_back(t);
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allowed = allowSwitchOff;
    allowSwitchOff = true;
    // Loops over a copy, since a listener called by Set may enable, disable or regroup toggles and
    // so change toggles_.
    auto keep = toggles_;
    for (const auto& r : keep)
        if (Toggle* t = r.Get()) t->Set(false, sendCallback);
    allowSwitchOff = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    const bool allowed = allowSwitchOff;
    allowSwitchOff = true;
    auto keep = toggles_;
    for (const auto& r : keep)
        if (Toggle* t = r.Get(); t && t != toggle) t->Set(false, sendCallback);
    allowSwitchOff = allowed;
}

void ToggleGroup::Add(Toggle* t) {
    for (const auto& r : toggles_)
        if (r.Get() == t) return;
    toggles_.push_back(Ref<Toggle>::FromRaw(t));
}

void ToggleGroup::Remove(Toggle* t) {
    // Entries whose toggle no longer exists are swept out along with t.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r.Get() || r.Get() == t; });
}

void RegisterToggleTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // isOn and group are bound through their setters, so a write through the binding still updates
    // the graphic and the group.
    ComponentClass<Toggle>("engine.Toggle", "engine")
        .Base<Selectable>()
        .Field("graphic", &Toggle::graphic)
        .Property("isOn", &Toggle::GetIsOn, &Toggle::SetIsOn)
        .Property(
            "group", [](Toggle& t) { return Ref<ToggleGroup>::FromRaw(t.GetGroup()); },
            [](Toggle& t, Ref<ToggleGroup> g) { t.SetGroup(g.Get()); })
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
        .Params({"value"})
        .Method("AddValueChangedListener",
                [](Toggle& t, std::function<void(bool)> f) { return t.ValueChanged().Add(std::move(f)); })
        .Params({"call"})
        .Method("RemoveValueChangedListener",
                [](Toggle& t, std::uint32_t id) { return t.ValueChanged().Remove(id); })
        .Params({"id"})
        .Method("RemoveAllValueChangedListeners", [](Toggle& t) { t.ValueChanged().Clear(); });
    ComponentClass<ToggleGroup>("engine.ToggleGroup", "engine")
        .Base<Component>()
        .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
        .Method("AnyTogglesOn", &ToggleGroup::AnyTogglesOn)
        .Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff, {true})
        .Params({"sendCallback"});
}

}  // namespace engine
