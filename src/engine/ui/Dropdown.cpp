#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/object/TypeBinding.h"

namespace engine {

void Dropdown::AddOption(OptionData option) {
    options_.push_back(std::move(option));
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    v = options_.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
    if (v == value_) return;
    auto keep = shared_from_this();  // a listener may destroy the drop-down
    value_ = v;
    RefreshShownValue();
    if (notify) valueChanged_.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    const OptionData* shown =
        value_ >= 0 && value_ < static_cast<int>(options_.size()) ? &options_[value_] : nullptr;
    if (TextElement* t = captionText.Get()) t->SetText(shown ? shown->text : std::string());
    if (Image* i = captionImage.Get()) {
        i->SetSprite(shown ? shown->image : nullptr);
        i->SetEnabled(shown && shown->image);
    }
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void RegisterDropdownTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentClass<Dropdown>("engine.Dropdown", "engine")
        .Base<Selectable>()
        .Field("captionText", &Dropdown::captionText)
        .Field("captionImage", &Dropdown::captionImage)
        .Property("value", &Dropdown::GetValue, &Dropdown::SetValue)
        .Property("optionCount", [](Dropdown& d) { return static_cast<int>(d.GetOptions().size()); })
        .Method("GetOptionText",
                [](Dropdown& d, int i) {
                    const auto& o = d.GetOptions();
                    return i >= 0 && i < static_cast<int>(o.size()) ? o[i].text : std::string();
                })
        .Params({"index"})
        .Method("AddOption",
                [](Dropdown& d, std::string text, SpritePtr image) {
                    d.AddOption({std::move(text), std::move(image)});
                },
                {base::Value()})
        .Params({"text", "image"})
        .Method("ClearOptions", &Dropdown::ClearOptions)
        .Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify)
        .Params({"input"})
        .Method("RefreshShownValue", &Dropdown::RefreshShownValue)
        .Method("AddValueChangedListener",
                [](Dropdown& d, std::function<void(int)> f) { return d.ValueChanged().Add(std::move(f)); })
        .Params({"call"})
        .Method("RemoveValueChangedListener",
                [](Dropdown& d, std::uint32_t id) { return d.ValueChanged().Remove(id); })
        .Params({"id"})
        .Method("RemoveAllValueChangedListeners", [](Dropdown& d) { d.ValueChanged().Clear(); });
}

}  // namespace engine
