#pragma once

#include <string>

#include "engine/object/Signal.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

enum class InputType { Standard = 0, AutoCorrect = 1, Password = 2 };

// A one-line text the player types: a click (or selecting it) starts editing, typed text goes
// in at the end, and leaving it (deselecting, or ending the edit) reports the text. Its text
// component shows the text (one '*' per character for a password), its placeholder shows while
// the text is empty. Value-changed fires only on a real change, and not for the silent form.
class InputField : public Selectable {
public:
    Ref<TextElement> textComponent;
    Ref<Graphic> placeholder;
    InputType inputType = InputType::Standard;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    Signal<const std::string&>& ValueChanged() { return valueChanged_; }
    Signal<const std::string&>& EndEdit() { return endEdit_; }

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    // Ends the edit: end-edit hears the text.
    void DeactivateInputField();
    // Typing while focused: text at the end, or the last character taken away.
    void Type(const std::string& typed);
    void Backspace();

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;
    void HandleDeselect() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(std::string text, bool notify);
    void Show();
    std::string text_;
    bool focused_ = false;
    Signal<const std::string&> valueChanged_;
    Signal<const std::string&> endEdit_;
};

void RegisterInputFieldTypes();

}  // namespace engine
