// The value controls (toggle, slider, input field, drop-down), the toggle binder, the colour
// button and the scroll-view helpers. The value setters share the binders' callback slot; each
// kind of control keeps its own tag there and installs its own unbinding hook.

#include <cmath>

#include "core/EngineExt.h"
#include "core/PNodeBdlBase.h"
#include "core/PSltCtr.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "scene/ui/PPnlCtr.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/PUICtrSlot.h"
#include "scene/ui/widgets/PSlider.h"

namespace PModule {

using engine::Node;
using engine::Vector2;
using engine::Vector3;

namespace {

const std::string& Key() {
    return PNodeBdlBase::CustomDataKey::PNodeEvent_ButtonCb;
}

// An empty name means the root itself, otherwise the named child is looked up. The result is a raw
// pointer that keeps nothing alive, so the setters that go on to run listeners first take a
// shared_from_this of their own.
template <class T>
T* Own(Node* rootNode, const std::string& nodeName) {
    if (!rootNode || !rootNode->IsLive()) return nullptr;
    Node* n = nodeName.empty() ? rootNode : EngineExt::GetNodeFromChild(rootNode, nodeName);
    return n ? n->GetComponent<T>().get() : nullptr;
}

// A node's local position is where its pivot lies, so the centre is found by adding (0.5 - pivot)
// times the size. With pivot (0, 1) and a 200 by 100 rectangle the offset is (100, -50). The sum
// is in the parent's space, hence the parent's TransformPoint; a node without a parent is already
// in world space.
Vector3 RectCentreWorld(engine::RectTransform* rt) {
    Node* n = rt->GetNode();
    const engine::Rect r = rt->GetRect();
    const Vector3 local = n->GetLocalPosition();
    const Vector3 p(local.x + (0.5f - rt->GetPivot().x) * r.width,
                    local.y + (0.5f - rt->GetPivot().y) * r.height, local.z);
    Node* parent = n->GetParent();
    return parent ? parent->TransformPoint(p) : p;
}

}  // namespace

// ---- getters ----

engine::Toggle* PUICtr::GetToggle(Node* rootNode, const std::string& nodeName) {
    return Own<engine::Toggle>(rootNode, nodeName);
}

// Unlike the other getters here, an empty name gives null and does not fall back to the root.
PSlider* PUICtr::GetSlider(Node* rootNode, const std::string& nodeName) {
    if (!rootNode || !rootNode->IsLive() || nodeName.empty()) return nullptr;
    Node* n = EngineExt::GetNodeFromChild(rootNode, nodeName);
    return n ? n->GetComponent<PSlider>().get() : nullptr;
}

engine::InputField* PUICtr::GetInputField(Node* rootNode, const std::string& nodeName) {
    return Own<engine::InputField>(rootNode, nodeName);
}

engine::Dropdown* PUICtr::GetDropdown(Node* rootNode, const std::string& nodeName) {
    return Own<engine::Dropdown>(rootNode, nodeName);
}

// ---- setters ----

engine::InputField* PUICtr::ChangeInputField(Node* rootNode, const std::string& nodeName,
                                             const std::string& value, TextChangeCb changeCb,
                                             TextChangeCb endEditCb, int inputType) {
    engine::InputField* field = GetInputField(rootNode, nodeName);
    if (!field) return nullptr;
    // Setting the text can run listeners that destroy the field. This reference keeps the object's
    // memory valid, so IsLive can still be asked afterwards.
    auto keep = field->shared_from_this();
    field->inputType = static_cast<engine::InputType>(inputType);
    // A listener list is cleared only when a callback comes to replace it; without one, the
    // present listeners stay. Clearing comes before SetText and adding after it, so neither the
    // replaced nor the new change callback hears this text being set.
    if (changeCb) field->ValueChanged().Clear();
    if (endEditCb) field->EndEdit().Clear();
    field->SetText(value);
    if (!field->IsLive()) return nullptr;  // a kept listener destroyed it
    if (changeCb) field->ValueChanged().Add([changeCb](const std::string& s) { changeCb(s); });
    if (endEditCb) field->EndEdit().Add([endEditCb](const std::string& s) { endEditCb(s); });
    return field;
}

engine::Toggle* PUICtr::ChangeToggle(Node* rootNode, const std::string& nodeName, bool value,
                                     BoolCb callback) {
    engine::Toggle* toggle = GetToggle(rootNode, nodeName);
    if (!toggle) return nullptr;
    // Without a callback this just sets the value: the listener bound earlier stays and the slot
    // is not touched.
    if (!callback) {
        toggle->SetIsOn(value);
        return toggle;
    }
    Node* t = toggle->GetNode();
    auto keep = toggle->shared_from_this();
    auto old = SlotListener::Find(t, Key(), SlotListener::Kind::Toggle);
    // Removed by its id, so listeners added by other code stay. It must go before SetIsOn, or the
    // callback being replaced would still hear the new value.
    if (old) toggle->ValueChanged().Remove(old->id);
    toggle->SetIsOn(value);
    if (!toggle->IsLive()) return nullptr;
    const std::uint32_t id = toggle->ValueChanged().Add(callback);
    // The slot keeps the new id so that the next ChangeToggle or BindToggle can remove this
    // listener. Keep is also told whether a slot of this kind was there before. The hook clears
    // the toggle's whole listener list, not just this id.
    SlotListener::Keep(t, Key(), std::make_shared<SlotListener>(SlotListener::Kind::Toggle, id),
                       old != nullptr, [held = engine::Ref<engine::Toggle>::FromRaw(toggle)](Node*) {
                           if (engine::Toggle* g = held.Raw()) g->ValueChanged().Clear();
                       });
    return toggle;
}

PSlider* PUICtr::ChangeSlider(Node* rootNode, const std::string& nodeName, float value, float min, float max,
                              FloatCb callback, bool wholeNumbers) {
    PSlider* slider = GetSlider(rootNode, nodeName);
    if (!slider) return nullptr;
    auto keep = slider->shared_from_this();
    // Whole numbers and limits are set before the value, so the value meets the new range and not
    // the old one.
    slider->SetWholeNumbers(wholeNumbers);
    // For min and max, -1 means "leave the limit as it is", so this method cannot set a limit of
    // -1.
    if (!Approximately(min, -1.0f)) slider->SetMinValue(min);
    if (!Approximately(max, -1.0f)) slider->SetMaxValue(max);
    if (!slider->IsLive()) return nullptr;
    auto event = slider->GetOnValueChanged();
    if (!callback) {
        slider->SetValue(value);
        return slider;
    }
    Node* t = slider->GetNode();
    auto old = SlotListener::Find(t, Key(), SlotListener::Kind::Slider);
    if (old && event) event->RemoveListener(old->id);
    slider->SetValue(value);
    // A slider without an event still gets its value and is returned, but the callback is not
    // bound and no slot is written.
    if (!slider->IsLive() || !event) return slider->IsLive() ? slider : nullptr;
    const std::uint32_t id = event->AddListener(callback);
    // The hook clears the event the slider had when it was bound.
    SlotListener::Keep(t, Key(), std::make_shared<SlotListener>(SlotListener::Kind::Slider, id),
                       old != nullptr, [event](Node*) { event->RemoveAllListeners(); });
    return slider;
}

engine::Dropdown* PUICtr::ChangeDropdown(Node* rootNode, const std::string& nodeName, int idx,
                                         const std::optional<std::vector<std::string>>& names, IntCb callback,
                                         const std::vector<engine::SpritePtr>& images, bool needClear) {
    engine::Dropdown* dropdown = GetDropdown(rootNode, nodeName);
    if (!dropdown) return nullptr;
    auto keep = dropdown->shared_from_this();
    if (needClear) dropdown->ClearOptions();
    std::vector<engine::Dropdown::OptionData> options;
    // When names are given they decide the number of options, and images are matched by index:
    // three names with one image make three options, the last two without a picture, while images
    // beyond the names are dropped. Without names, each image makes an option with empty text. An
    // empty list of names counts as given, so it adds nothing.
    if (names) {
        for (std::size_t i = 0; i < names->size(); ++i)
            options.push_back({(*names)[i], i < images.size() ? images[i] : nullptr});
    } else {
        for (const auto& s : images) options.push_back({std::string(), s});
    }
    if (!options.empty()) dropdown->AddOptions(options);
    // An idx of -1 keeps the current selection. Both paths below use this; with a callback it has
    // to run after the old listener is removed and before the new one is added, so neither of them
    // hears it.
    auto setValue = [dropdown, idx] {
        if (idx != -1) dropdown->SetValue(idx);
    };
    if (!callback) {
        setValue();
        return dropdown;
    }
    Node* t = dropdown->GetNode();
    auto old = SlotListener::Find(t, Key(), SlotListener::Kind::Dropdown);
    if (old) dropdown->ValueChanged().Remove(old->id);
    setValue();
    if (!dropdown->IsLive()) return nullptr;
    const std::uint32_t id = dropdown->ValueChanged().Add(callback);
    SlotListener::Keep(t, Key(), std::make_shared<SlotListener>(SlotListener::Kind::Dropdown, id),
                       old != nullptr, [held = engine::Ref<engine::Dropdown>::FromRaw(dropdown)](Node*) {
                           if (engine::Dropdown* d = held.Raw()) d->ValueChanged().Clear();
                       });
    return dropdown;
}

// ---- the toggle binder ----

Node* PUICtr::BindToggle(Node* t, BoolCb callback) {
    // Unlike ChangeToggle, this leaves the toggle's value alone and adds a listener even for an
    // empty callback, which is tested when the toggle changes. Both use the same kind of slot, so
    // binding through one replaces what the other bound.
    auto toggle = t && t->IsLive() ? t->GetComponent<engine::Toggle>() : nullptr;
    if (!toggle) return nullptr;
    auto old = SlotListener::Find(t, Key(), SlotListener::Kind::Toggle);
    if (old) toggle->ValueChanged().Remove(old->id);
    const std::uint32_t id = toggle->ValueChanged().Add([callback](bool on) {
        if (callback) callback(on);
    });
    SlotListener::Keep(t, Key(), std::make_shared<SlotListener>(SlotListener::Kind::Toggle, id),
                       old != nullptr, [held = engine::Ref<engine::Toggle>(toggle)](Node*) {
                           if (engine::Toggle* g = held.Raw()) g->ValueChanged().Clear();
                       });
    return t;
}

Node* PUICtr::UnbindToggle(Node* t) {
    auto toggle = t ? t->GetComponent<engine::Toggle>() : nullptr;
    if (!toggle) return nullptr;
    // Drops all the toggle's listeners, including those added by other code. The slot is left in
    // place, so the next bind still finds an old entry.
    toggle->ValueChanged().Clear();
    return t;
}

// ---- the colour button ----

std::shared_ptr<Node> PUICtr::CreateBtnColor(NodeCb callback,
                                             const std::optional<std::vector<engine::Color>>& colors,
                                             Vector2 size) {
    // The node is made without a parent; placing it in the scene is left to the caller, who gets
    // the shared pointer.
    auto n = Node::Create("New Node");
    auto img = n->AddComponent<engine::Image>();
    auto button = n->AddComponent<engine::Button>();
    auto ref = NodeRef::FromRaw(n.get());
    button->OnClick().Clear();
    button->OnClick().Add([ref, callback] {
        if (callback) callback(ref);
    });
    button->transition = engine::Transition::ColorTint;
    button->targetGraphic = engine::Ref<engine::Graphic>(img);
    if (colors) {
        const auto& c = *colors;
        engine::ColorBlock block;
        const engine::Color none(0, 0, 0, 0);
        // Covers list sizes the switch has no case for: an empty list, or one of five or more,
        // leaves all states fully transparent. No list at all is different, as the button then
        // keeps its default colours.
        block.normal = block.highlighted = block.pressed = block.selected = block.disabled = none;
        switch (c.size()) {
            case 1:
                block.normal = block.highlighted = block.pressed = block.selected = block.disabled = c[0];
                break;
            case 2:
                block.normal = block.highlighted = block.selected = c[0];
                block.pressed = block.disabled = c[1];
                break;
            case 3:
            // The order is normal, pressed, disabled, then highlighted. With three colours the
            // highlighted state repeats the normal one.
            case 4:
                block.normal = block.selected = c[0];
                block.highlighted = c.size() == 4 ? c[3] : c[0];
                block.pressed = c[1];
                block.disabled = c[2];
                break;
            default:
                break;
        }
        block.colorMultiplier = 1;
        block.fadeDuration = 0.1f;
        button->colors = block;
    }
    // A size of about zero (length below 1e-5) means "not given" and keeps the rectangle's own
    // size.
    if (size.LengthSquared() >= 1e-10f)
        if (auto rt = n->GetComponent<engine::RectTransform>()) rt->SetSizeDelta(size);
    return n;
}

// ---- scroll views ----

void PUICtr::ScrollViewToPercent(Node* tr, const std::string& nodeName, int verOrHor, float percent) {
    auto view = EngineExt::GetCpnt<engine::ScrollView>(tr, nodeName);
    // A view that was not found arrives as null, which the overload below ignores.
    ScrollViewToPercent(view.get(), verOrHor, percent);
}

void PUICtr::ScrollViewToPercent(engine::ScrollView* c, int verOrHor, float percent) {
    if (!c || !c->IsLive()) return;
    // Here 2 is the horizontal axis (index 0) and 1 the vertical (index 1); other numbers do
    // nothing. The percent is passed on unchecked, as a normalized position rather than a number
    // out of 100.
    if (verOrHor == 2) c->SetNormalizedPosition(0, percent);
    if (verOrHor == 1) c->SetNormalizedPosition(1, percent);
}

void PUICtr::ScrollViewBanScroll(const std::string& panelName, const std::string& nodeName, int verOrHor,
                                 int isEnable) {
    auto pnl = PSltCtr::Slt<PPnlCtr>(false);
    auto view = pnl ? pnl->GetCpntByName<engine::ScrollView>(panelName, nodeName) : nullptr;
    if (!view) return;
    // Any verOrHor other than 1 means horizontal here, and any isEnable other than 1 turns
    // scrolling off.
    if (verOrHor == 1)
        view->scrollsVertically = isEnable == 1;
    else
        view->scrollsHorizontally = isEnable == 1;
}

Vector2 PUICtr::CalculateNavPosition(engine::RectTransform* item, Node* scrollRect,
                                     engine::RectTransform* viewport, engine::RectTransform* content) {
    auto view = scrollRect && scrollRect->IsLive() ? scrollRect->GetComponent<engine::ScrollView>() : nullptr;
    // With a part missing the current position is returned, so Navigate leaves the view where it
    // is. Zero is the answer only when there is no view at all.
    if (!view || !item || !viewport || !content) return view ? view->GetNormalizedPosition() : Vector2::zero;
    // Both centres are brought into the scroll view's own space, so their difference does not
    // depend on where the view sits in the world.
    const Vector3 itemCentre = scrollRect->InverseTransformPoint(RectCentreWorld(item));
    const Vector3 viewCentre = scrollRect->InverseTransformPoint(RectCentreWorld(viewport));
    float dy = viewCentre.y - itemCentre.y;
    float dx = 0;
    // The horizontal distance counts only if the view scrolls that way, and the vertical one is
    // dropped only for a view that scrolls just horizontally.
    if (view->scrollsHorizontally) {
        dx = viewCentre.x - itemCentre.x;
        if (!view->scrollsVertically) dy = 0;
    }
    const Vector2 current = view->GetNormalizedPosition();
    // The span is the distance the content can travel, and it turns a distance into a share of the
    // scroll range. With content 1000 wide and a viewport of 200 it is 800; an item centred 400 to
    // the right of the view's centre gives dx = -400, so x grows by 0.5, from 0.1 to 0.6.
    const float spanX = content->GetRect().width - viewport->GetRect().width;
    const float spanY = content->GetRect().height - viewport->GetRect().height;
    // No room to scroll on an axis: it stays where it is.
    float x = spanX > 0 ? current.x - dx / spanX : current.x;
    float y = spanY > 0 ? current.y - dy / spanY : current.y;
    auto clamp01 = [](float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); };
    // clamp01 lets NaN through, since both of its comparisons are false for it. The finite test
    // therefore comes first and falls back to the current position. Clamping means an item near
    // the content's edge ends up off centre.
    x = std::isfinite(x) ? clamp01(x) : current.x;
    y = std::isfinite(y) ? clamp01(y) : current.y;
    return {x, y};
}

void PUICtr::Navigate(engine::RectTransform* item, Node* scrollRect, engine::RectTransform* viewport,
                      engine::RectTransform* content) {
    auto view = scrollRect && scrollRect->IsLive() ? scrollRect->GetComponent<engine::ScrollView>() : nullptr;
    if (!view) return;
    // Sets both axes in one call; an axis that needs no move gets its current value back, held to
    // 0..1 by the calculation.
    view->SetNormalizedPosition(CalculateNavPosition(item, scrollRect, viewport, content));
}

}  // namespace PModule
