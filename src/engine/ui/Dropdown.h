#pragma once

#include <string>
#include <vector>

#include "engine/object/Signal.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

// A choice among options, each a text, a picture or both. The caption text and image show the
// chosen option. The value is the chosen option's index, kept within the options; value-changed
// fires only on a real change, and not for the silent form.
//
// A click opens the option list: a copy of the list template (an inactive node below the
// drop-down, holding one item with a toggle, and the item's label and picture) next to the
// template, with one copy of the item per option, the chosen one on. Picking an item chooses its
// option and closes the list; a second click on the drop-down closes it too.
class Dropdown : public Selectable {
public:
    struct OptionData {
        std::string text;
        SpritePtr image;
    };

    Ref<TextElement> captionText;
    Ref<Image> captionImage;
    Ref<Node> listTemplate;
    Ref<TextElement> itemLabel;  // inside the template's item
    Ref<Image> itemPicture;

    const std::vector<OptionData>& GetOptions() const { return options_; }
    void AddOption(OptionData option);
    void AddOptions(const std::vector<OptionData>& options);
    // No options: the value goes back to 0 (without a notice).
    void ClearOptions();

    int GetValue() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    Signal<int>& ValueChanged() { return valueChanged_; }
    // Shows the chosen option in the caption.
    void RefreshShownValue();

    void OpenList();
    void CloseList();
    // The open list's node, or null.
    Node* OpenedList() const { return list_.Get(); }

    bool HandlesPointer(PointerEventKind kind) const override {
        return kind == PointerEventKind::Click || Selectable::HandlesPointer(kind);
    }
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(int v, bool notify);
    std::vector<OptionData> options_;
    int value_ = 0;
    Signal<int> valueChanged_;
    Ref<Node> list_;
};

void RegisterDropdownTypes();

}  // namespace engine
