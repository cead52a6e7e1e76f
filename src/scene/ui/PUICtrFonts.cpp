/*
 * Feeds fonts and materials to the rich-text registry under the hash of their name and installs
 * the functions that answer its asset requests. Fonts are registered from a load callback,
 * materials before the call returns. Clearing resets the registry's shared instance, which the
 * adding methods reach through its accessor.
 */
#include "core/PReflectCtr.h"
#include "core/PSltCtr.h"
#include "engine/render/Material.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichTextRegistry.h"
#include "res/manager/PResCtr.h"
#include "scene/ui/PUICtr.h"

namespace PModule {

namespace {

using Registry = engine::RichTextRegistry;

// Removing before adding keeps a function that is installed repeatedly from piling up. An empty
// function changes nothing, so it cannot be used to uninstall one.
void Reinstall(Registry::Request kind, const base::FunctionPtr& func) {
    if (!func) return;
    Registry::RemoveRequest(kind, func);
    Registry::AddRequest(kind, func);
}

}  // namespace

void PUICtr::TMPAddFont(const std::string& fontName) {
    auto res = PSltCtr::Slt<PResCtr>(true);
    if (!res) return;
    // The hash covers the bare name, without the extension added for loading. It is computed up
    // front so the callback needs nothing from the caller's string.
    const std::int32_t hash = Registry::HashName(fontName);
    res->LoadRes<engine::Font>(fontName + ".asset", 1, "", [hash](std::shared_ptr<engine::Font> font) {
        if (font) Registry::Instance()->AddFont(hash, font);
    });
}

void PUICtr::TMPAddFonts(const std::vector<std::string>& fontNames) {
    for (const auto& name : fontNames) TMPAddFont(name);
}

void PUICtr::TMPAddMaterial(const std::string& resName) {
    auto res = PSltCtr::Slt<PResCtr>(true);
    auto material = res ? res->LoadRes<engine::Material>(resName + ".mat", 1) : nullptr;
    if (material) Registry::Instance()->AddMaterial(Registry::HashName(resName), material);
}

void PUICtr::TMPAddMaterials(const std::vector<std::string>& resNames) {
    for (const auto& name : resNames) TMPAddMaterial(name);
}

// Gives the key under which TMPAddMaterial stores a material, provided the same name without
// extension is passed.
int PUICtr::GetTMPMatHashCode(const std::string& resName) {
    return Registry::HashName(resName);
}

void PUICtr::TMPClear() {
    // Through the registry's registered instance field, so that whatever else holds the field
    // (a test, a tool) sees the same reset.
    if (!Registry::s_Instance) return;
    const base::FieldInfo* field = PReflectCtr::GetFieldInfo(
        base::Value(std::static_pointer_cast<base::Object>(Registry::s_Instance)), "s_Instance");
    // A static field has no owning object, hence the empty first value; the empty second one is
    // the new content.
    if (field && field->isStatic) field->Set(base::Value(), base::Value());
}

void PUICtr::AddFontAssetRequest(const base::FunctionPtr& func) {
    Reinstall(Registry::Request::Font, func);
}

void PUICtr::AddSpriteAssetRequest(const base::FunctionPtr& func) {
    Reinstall(Registry::Request::SpriteAsset, func);
}

void PUICtr::AddMatAssetRequest(const base::FunctionPtr& func) {
    Reinstall(Registry::Request::Material, func);
}

// The second built-in font is a fallback for when the first is not available; the result can still
// be null.
engine::FontPtr PUICtr::GetDefaultFont() {
    if (auto f = engine::Font::BuiltIn("Arial.ttf")) return f;
    return engine::Font::BuiltIn("LegacyRuntime.ttf");
}

}  // namespace PModule
