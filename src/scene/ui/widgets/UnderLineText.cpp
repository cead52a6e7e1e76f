/*
 * Draws a line under or through a text by cloning its node and filling the clone with a repeated
 * character. Awake chooses that character, so it has to run before CreateLink builds the line;
 * Start calls CreateLink when autoLink is on, and the type binding offers it to other callers.
 */
#include "scene/ui/widgets/UnderLineText.h"

#include <cmath>

#include "engine/object/Engine.h"
#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace PModule {

// The choice replaces whatever fillChar held before.
void UnderLineText::Awake() {
    fillChar = underLineType != UnderLineType::Bottom ? "-" : "_";
}

void UnderLineText::Start() {
    if (autoLink) CreateLink(linkText.Get());
}

void UnderLineText::CreateLink(engine::Text* text, std::function<void()> onClickBtn) {
    if (!text || !text->IsLive()) return;
    engine::Node* source = text->GetNode();
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    if (!source || !engine) return;
    std::shared_ptr<engine::Node> copy = engine->Clone(source, source, true);
    if (!copy) return;
    copy->SetName("Underline");
    // The clone starts with the source's own scale and position, so both are reset before it is
    // stretched.
    copy->SetLocalScale(engine::Vector3::one);
    if (auto rt = copy->GetComponent<engine::RectTransform>()) {
        rt->SetAnchoredPosition3D(engine::Vector3::zero);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({0, 0});  // with the anchored position at 0: both offsets 0
    }
    if (auto line = copy->GetComponent<engine::Text>()) {
        // A single fill character is set first so that its width can be measured.
        line->SetText(fillChar);
        const float one = line->PreferredWidth();
        // Ties to even, as the default rounding mode does; a fill glyph of no width gets one.
        const double ratio =
            one > 0 ? std::nearbyint(static_cast<double>(text->PreferredWidth()) / one) : 1.0;
        // The cap is applied while the value is still a double, since casting one too large for an
        // int is undefined. A text 100 wide with a glyph of 8 gives 12.5, which rounds to 12.
        const int n = std::isfinite(ratio) ? static_cast<int>(std::min<double>(ratio, kMaxFill)) : 1;
        std::string fill = fillChar;
        // `fill` already holds one character, so a count of 0 still leaves one.
        for (int i = 1; i < n; ++i) fill += fillChar;
        line->SetText(std::move(fill));
    }
    if (onClickBtn) {
        // An existing button is reused. One added here comes after the cloning, so the clone does
        // not receive it.
        auto button = source->GetComponent<engine::Button>();
        if (!button) button = source->AddComponent<engine::Button>();
        if (button) button->OnClick().Add(std::move(onClickBtn));
    }
    // The copy would underline itself again when it starts.
    if (auto own = copy->GetComponent<UnderLineText>()) own->autoLink = false;
}

void RegisterUnderLineTextTypes() {
    base::RegisterEnum<UnderLineType>("PModule.UnderLineType", {{"Bottom", 0}, {"Center", 1}});
    using U = UnderLineText;
    engine::ComponentClass<U>("PModule.UnderLineText")
        .Base<engine::Component>()
        .Field("linkText", &U::linkText)
        .Field("underLineType", &U::underLineType)
        .Field("autoLink", &U::autoLink)
        .Field("fillChar", &U::fillChar)
        .Method("CreateLink",
                [](U& u, engine::Ref<engine::Text> text, std::function<void()> onClickBtn) {
                    // CreateLink returns early on a null pointer, so an empty reference does
                    // nothing.
                    u.CreateLink(text.Get(), std::move(onClickBtn));
                },
                {base::Value()})
        .Params({"text", "onClickBtn"});
}

}  // namespace PModule
