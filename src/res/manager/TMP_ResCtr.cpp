/*
 * Swaps the global fallback list of the rich text renderer and parks the replaced one in a static
 * pointer, which doubles as the marker that a switch is in force. Changing fonts does not lay out
 * existing texts; RefreshAllText is a separate call. Restart and destruction both roll back before
 * handing over to PSlt.
 */
#include "res/manager/TMP_ResCtr.h"

#include "base/Bind.h"
#include "core/EngineExt.h"
#include "core/PSltCtr.h"
#include "engine/ui/Font.h"
#include "res/manager/PResCtr.h"

namespace PModule {

void TMP_ResCtr::ChangeFallBackList(const std::vector<std::string>& list) {
    if (savedFallbacks) return;
    savedFallbacks = engine::RichText::GlobalFallbacks();
    // Built as a new list, so the saved one keeps its entries untouched.
    auto fonts = std::make_shared<engine::FontList>();
    fonts->reserve(list.size());
    // Without a resource manager each name still adds an empty entry, so positions match `list`.
    auto res = PSltCtr::Slt<PResCtr>();
    for (const std::string& name : list)
        fonts->push_back(res ? res->LoadRes<engine::Font>(name, 3) : nullptr);
    engine::RichText::SetGlobalFallbacks(std::move(fonts));
}

void TMP_ResCtr::RollBack() {
    if (!savedFallbacks) return;
    engine::RichText::SetGlobalFallbacks(std::move(savedFallbacks));
    // Clears the marker so that a later ChangeFallBackList can save and switch again.
    savedFallbacks = nullptr;
}

void TMP_ResCtr::RefreshAllText() {
    EngineExt::RecursivelyChildren(nullptr, [](engine::Node* n) {
        if (auto text = n->GetComponent<engine::RichText>()) text->SetText(text->GetText(), true);
    });
}

bool TMP_ResCtr::IsValid(const base::Object* o) {
    return EngineExt::IsValid(o);
}

void TMP_ResCtr::OnRestartSlt() {
    RollBack();
    PSlt::OnRestartSlt();
}

void TMP_ResCtr::OnDestroySlt() {
    RollBack();
    PSlt::OnDestroySlt();
}

void RegisterFontFallbackTypes() {
    using T = TMP_ResCtr;
    base::ClassBuilder<T>("PModule.TMP_ResCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .StaticProperty("savedFallbacks",
                        []() -> base::Value {
                            if (!T::savedFallbacks) return {};
                            return base::ToValue(*T::savedFallbacks);
                        })
        .Static("ChangeFallBackList", &T::ChangeFallBackList)
        .Params({"list"})
        .Static("RollBack", &T::RollBack)
        .Static("RefreshAllText", &T::RefreshAllText)
        .Static("IsValid", [](base::ObjectPtr o) { return T::IsValid(o.get()); })
        .Params({"o"})
        .Method("OnRestartSlt", &T::OnRestartSlt)
        .Method("OnDestroySlt", &T::OnDestroySlt);
}

}  // namespace PModule
