/*
 * Keeps the text, focus and listeners of an editable field. Typing and backspace work only while
 * focused and, like the setters, go through Set, which stores the text, refreshes the visuals and
 * then notifies. A left click starts the edit, and deselecting ends it.
 */
#include "engine/ui/InputField.h"

#include "engine/object/TypeBinding.h"

namespace engine {

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable() || focused_) return;
    // Set before Select, so a call back into this method during selection returns at the check
    // above.
    focused_ = true;
    if (!IsSelected()) Select();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the listeners run, so one that deactivates the field again does not fire
    // end-edit twice.
    focused_ = false;
    auto keep = shared_from_this();  // a listener may destroy the field
    // Listeners get a copy, as one of them may change text_ during the call.
    const std::string text = text_;
    endEdit_.Invoke(text);
}

void InputField::Type(const std::string& typed) {
    if (!focused_ || typed.empty()) return;
    Set(text_ + typed, true);
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) return;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to remove a whole code point: for "aé",
    // bytes 61 C3 A9, end goes from 2 to 1 and "a" remains.
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    Set(text_.substr(0, end), true);
}

void InputField::Set(std::string text, bool notify) {
    // Equal text stops here, with neither a redraw nor a notification.
    if (text == text_) return;
    auto keep = shared_from_this();
    text_ = std::move(text);
    // Runs before the listeners, so they find the shown text already up to date.
    Show();
    if (notify) {
        const std::string copy = text_;
        valueChanged_.Invoke(copy);
    }
}

void InputField::Show() {
    if (TextElement* t = textComponent.Get()) {
        if (inputType == InputType::Password) {
            std::size_t n = 0;
            // Counts the bytes that start a code point, so "é1", three bytes long, shows two
            // stars.
            for (unsigned char c : text_) n += (c & 0xC0) != 0x80;
            t->SetText(std::string(n, '*'));
        } else {
            t->SetText(text_);
        }
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

bool InputField::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Click || Selectable::HandlesPointer(kind);
}

// Clicks end here whatever the button and do not reach Selectable; only button 0 starts an edit.
void InputField::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    if (kind == PointerEventKind::Click) {
        if (data.button == 0) ActivateInputField();
        return;
    }
    Selectable::OnPointerEvent(kind, data);
}

void InputField::HandleDeselect() {
    DeactivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    // Drops focus without end-edit. Doing it before the base call means that a deselect from there
    // finds nothing to end.
    focused_ = false;
    Selectable::OnDisable();
}

void RegisterInputFieldTypes() {
    // Makes repeated calls harmless: the types are registered once.
    static bool done = false;
    if (done) return;
    done = true;
    base::RegisterEnum<InputType>("engine.InputType", {{"Standard", 0}, {"AutoCorrect", 1}, {"Password", 2}},
                                  "engine");
    ComponentClass<InputField>("engine.InputField", "engine")
        .Base<Selectable>()
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Property(
            "inputType", [](InputField& f) { return f.inputType; },
            [](InputField& f, InputType t) { f.inputType = t; })
        .Property(
            "text", [](InputField& f) { return f.GetText(); },
            [](InputField& f, std::string s) { f.SetText(std::move(s)); })
        .Property("isFocused", &InputField::IsFocused)
        .Method("SetTextWithoutNotify", &InputField::SetTextWithoutNotify)
        .Params({"text"})
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField)
        .Method("AddValueChangedListener",
                [](InputField& f, std::function<void(std::string)> fn) {
                    // The wrapper adapts the signal's reference argument to a callback that takes
                    // its string by value.
                    return f.ValueChanged().Add([fn](const std::string& s) { fn(s); });
                })
        .Params({"call"})
        .Method("RemoveAllValueChangedListeners", [](InputField& f) { f.ValueChanged().Clear(); })
        .Method("AddEndEditListener",
                [](InputField& f, std::function<void(std::string)> fn) {
                    return f.EndEdit().Add([fn](const std::string& s) { fn(s); });
                })
        .Params({"call"})
        .Method("RemoveAllEndEditListeners", [](InputField& f) { f.EndEdit().Clear(); });
}

}  // namespace engine
