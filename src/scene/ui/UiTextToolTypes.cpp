/*
 * Binds PUICtr's text tools and its calls for shared fonts and materials to a builder that the
 * caller has opened, then registers the TMPCfg asset class with a builder of its own. The entries
 * are thin lambdas: they unwrap node references, pass the arguments on and, for the calls that add
 * or clear fonts and materials, return nothing.
 */
#include "base/Bind.h"
#include "engine/object/TypeBinding.h"
#include "lua/LuaRef.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/TMPCfg.h"
#include "scene/ui/UiHelperTypes.h"

namespace PModule {

// Takes the builder by reference, so the entries join the class the caller is describing. There is
// no run-once flag here: each call adds the entries again, so the caller has to see to it that it
// runs once.
void RegisterUiTextTools(base::ClassBuilder<PUICtr>& b) {
    using U = PUICtr;
    using NodeRef = engine::Ref<engine::Node>;
    b.Static("RemoveText",
             [](std::string str, std::vector<std::string> item) { return U::RemoveText(str, item); })
        .Params({"str", "item"})
        .Static("RemoveRichText",
                [](std::string str, U::MarkupList& list) { return U::RemoveRichText(str, list); })
        .Params({"str", "list"})
        .Static("GetCharPosInString",
                [](NodeRef t, std::string matchRule, int layout, bool wrap, std::string& newString) {
                    // newString is a non-const reference, so PUICtr can write a second result into
                    // it beside the returned one. RemoveRichText's list works the same way.
                    return U::GetCharPosInString(t.Get(), matchRule, layout, wrap, newString);
                })
        .Params({"t", "matchRule", "layout", "wrap", "newString"})
        .Static("ImageTextMixed", [](NodeRef t, float width,
                                     float height) { return U::ImageTextMixed(t.Get(), width, height); })
        .Params({"t", "width", "height"})
        .Static("ImageTextMixed",
                [](NodeRef t, std::string matchRule, float width, float height) {
                    // The ImageTextMixed entries have no defaults, so the argument count tells
                    // them apart: three without a match rule, four with one, five with before as
                    // well.
                    return U::ImageTextMixed(t.Get(), matchRule, width, height);
                })
        .Params({"t", "matchRule", "width", "height"})
        .Static("ImageTextMixed",
                [](NodeRef t, std::string matchRule, float width, float height, bool before) {
                    return U::ImageTextMixed(t.Get(), matchRule, width, height, before);
                })
        .Params({"t", "matchRule", "width", "height", "before"})
        .Static("LengthLimitedText",
                [](NodeRef t, float length) { return U::LengthLimitedText(t.Get(), length); })
        .Params({"t", "length"})
        .Static("TMPAddFont", [](std::string name) { U::TMPAddFont(name); })
        .Params({"fontName"})
        .Static("TMPAddFonts", [](std::vector<std::string> names) { U::TMPAddFonts(names); })
        .Params({"fontNames"})
        .Static("TMPAddMaterial", [](std::string name) { U::TMPAddMaterial(name); })
        .Params({"resName"})
        .Static("TMPAddMaterials", [](std::vector<std::string> names) { U::TMPAddMaterials(names); })
        .Params({"resNames"})
        .Static("GetTMPMatHashCode", [](std::string name) { return U::GetTMPMatHashCode(name); })
        .Params({"resName"})
        .Static("TMPClear", [] { U::TMPClear(); })
        .Static("AddFontAssetRequest", [](base::FunctionPtr f) { U::AddFontAssetRequest(f); })
        .Params({"func"})
        .Static("AddSpriteAssetRequest", [](base::FunctionPtr f) { U::AddSpriteAssetRequest(f); })
        .Params({"func"})
        .Static("AddMatAssetRequest", [](base::FunctionPtr f) { U::AddMatAssetRequest(f); })
        .Params({"func"})
        .Static("GetDefaultFont", [] { return U::GetDefaultFont(); });
    // A separate class, so it must not be chained onto b, which describes PUICtr.
    base::ClassBuilder<TMPCfg>("PModule.TMPCfg", base::TypeKind::Asset)
        .Field("fontArr", &TMPCfg::fontArr)
        .Field("matArr", &TMPCfg::matArr)
        .Field("spriteArr", &TMPCfg::spriteArr);
}

}  // namespace PModule
