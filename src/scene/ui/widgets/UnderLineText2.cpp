#include "scene/ui/widgets/UnderLineText2.h"

#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"

namespace PModule {

void UnderLineText2::ClickRange(int n) {
    if (ClickCb cb = onUnderlineClick) cb(n);
}

bool UnderLineText2::IsInit() const {
    const engine::Node* n = GetNode();
    return n && n->GetParent();
}

void UnderLineText2::Awake() {
    targetText = GetComponent<engine::Text>();
}

void UnderLineText2::RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using U = UnderLineText2;
    // Colours of 8-bit channels cross as colours of 0 to 1.
    auto color = [](engine::Rgba8 U::*field) {
        return std::make_pair([field](U& u) { return engine::Color(u.*field); },
                              [field](U& u, engine::Color c) { u.*field = engine::Rgba8(c); });
    };
    auto [g1get, g1set] = color(&U::gradientColor1);
    auto [g2get, g2set] = color(&U::gradientColor2);
    auto [g3get, g3set] = color(&U::gradientColor3);
    auto [g4get, g4set] = color(&U::gradientColor4);
    auto [lineGet, lineSet] = color(&U::lineColor);
    engine::ComponentClass<U>("Velk.UI.UnderLineText2", "Velk")
        .Base<engine::Component>()
        .Field("useGradientColor", &U::useGradientColor)
        .Property("gradientColor1", g1get, g1set)
        .Property("gradientColor2", g2get, g2set)
        .Property("gradientColor3", g3get, g3set)
        .Property("gradientColor4", g4get, g4set)
        .Field("useAlign", &U::useAlign)
        .Field("wordSpace", &U::wordSpace)
        .Field("lineSpace", &U::lineSpace)
        .Field("useUnderline", &U::useUnderline)
        .Field("ignoreBreakSign", &U::ignoreBreakSign)
        .Field("_lineHeight", &U::_lineHeight)
        .Field("lineHeightJustify", &U::lineHeightJustify)
        .Field("lineOffset", &U::lineOffset)
        .Property("lineColor", lineGet, lineSet)
        .Field("lineAlignToMiddle", &U::lineAlignToMiddle)
        .Field("useCustomLineIndexArray", &U::useCustomLineIndexArray)
        .Field("useTag_u", &U::useTag_u)
        .Field("useRectBtns", &U::useRectBtns)
        .Property(
            "customLineIndexArray",
            [](U& u) {
                std::vector<std::vector<int>> out;
                for (const auto& r : u.customLineIndexArray) out.push_back({r[0], r[1]});
                return out;
            },
            [](U& u, std::vector<std::vector<int>> v) {
                u.customLineIndexArray.clear();
                for (const auto& r : v)
                    if (r.size() >= 2) u.customLineIndexArray.push_back({r[0], r[1]});
            })
        .Field("halfLineHeight", &U::halfLineHeight)
        .Field("onUnderlineClick", &U::onUnderlineClick)
        .Field("targetText", &U::targetText, false)
        .Property("lineHeight", &U::GetLineHeight, &U::SetLineHeight)
        .Method("BindBtnCallback", &U::BindBtnCallback)
        .Params({"callback"})
        .Method("IsInit", &U::IsInit);
}

}  // namespace PModule
