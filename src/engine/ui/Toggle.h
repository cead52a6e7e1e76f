#pragma once

#include <vector>

#include "engine/object/Signal.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

// An on/off control: a click (or a submit) flips it. Its graphic is shown while it is on. In a
// group, turning one on turns the others off, and the last one on cannot be turned off unless
// the group allows it. Value-changed fires only on a real change, and not for the silent form.
class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;

    bool GetIsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    Signal<bool>& ValueChanged() { return valueChanged_; }

    ToggleGroup* GetGroup() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);
    // What a click does.
    void Flip();

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Signal<bool> valueChanged_;
};

// Keeps at most one of its toggles on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns the group's other toggles off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    const std::vector<Ref<Toggle>>& Toggles() const { return toggles_; }

private:
    friend class Toggle;
    void Add(Toggle* t);
    void Remove(Toggle* t);
    std::vector<Ref<Toggle>> toggles_;
};

void RegisterToggleTypes();

}  // namespace engine
