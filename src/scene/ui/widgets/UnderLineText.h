#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Text.h"

namespace PModule {

enum class UnderLineType : std::int32_t { Bottom = 0, Center = 1 };

// Underlines (or strikes through) a plain text without touching its mesh: a copy of the text
// node named "Underline", stretched over the source, holds a row of "_" (or "-") as wide as the
// source text. It can also make the source clickable.
class UnderLineText : public engine::Component {
public:
    // The most fill characters a line gets, so a tiny fill glyph cannot make a huge text.
    static constexpr int kMaxFill = 4096;

    engine::Ref<engine::Text> linkText;
    UnderLineType underLineType = UnderLineType::Bottom;
    bool autoLink = true;
    std::string fillChar = "_";

    void Awake() override;
    void Start() override;

    // Builds the underline for `text`; `onClickBtn`, when given, is called on clicks of the
    // source text, through a button added to its node.
    void CreateLink(engine::Text* text, std::function<void()> onClickBtn = {});
};

void RegisterUnderLineTextTypes();

}  // namespace PModule
