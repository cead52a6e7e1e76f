#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Value.h"
#include "engine/object/Object.h"
#include "engine/render/Material.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichTextSprites.h"

namespace engine {

// The rich texts' shared fonts, materials and sprite assets by name hash, made on first use. Names a text's
// markup gives that the registry lacks are asked of the request functions, in the order they
// were added (the first non-null answer counts; what is found so is kept). Main
// thread only.
class RichTextRegistry : public Object {
public:
    // Signed 32-bit: h = h × 33 XOR unit over the UTF-16 units of the name, wrapping.
    static std::int32_t HashName(std::string_view utf8Name);

    // The one registry, made when there is none.
    static const std::shared_ptr<RichTextRegistry>& Instance();
    // The instance slot itself (null: the next use makes a new, empty registry).
    static std::shared_ptr<RichTextRegistry> s_Instance;

    // Under the hash of the font's name; one already there is replaced.
    void AddFont(const FontPtr& font);
    void AddFont(std::int32_t hash, const FontPtr& font);
    // False when a material is there under that hash already (it stays).
    bool AddMaterial(std::int32_t hash, const MaterialPtr& material);
    // Under the hash of the asset's name; one already there is replaced.
    void AddSpriteAsset(const RichTextSpriteAssetPtr& asset);
    void AddSpriteAsset(std::int32_t hash, const RichTextSpriteAssetPtr& asset);
    FontPtr FindFont(std::int32_t hash) const;
    MaterialPtr FindMaterial(std::int32_t hash) const;
    RichTextSpriteAssetPtr FindSpriteAsset(std::int32_t hash) const;
    std::size_t FontCount() const { return fonts_.size(); }
    std::size_t MaterialCount() const { return materials_.size(); }
    std::size_t SpriteAssetCount() const { return sprites_.size(); }

    // What markup naming `name` gets: the registry's, else what a request function answers.
    static FontPtr ResolveFont(std::string_view name);
    static MaterialPtr ResolveMaterial(std::string_view name);
    static RichTextSpriteAssetPtr ResolveSpriteAsset(std::string_view name);

    // Request functions, called with (hash, name), answering the asset or null. They belong to
    // the renderer, not to one registry: clearing the registry keeps them.
    enum class Request { Font = 0, SpriteAsset = 1, Material = 2 };
    static void AddRequest(Request kind, const base::FunctionPtr& f);
    // False when the function was not there (compared by identity).
    static bool RemoveRequest(Request kind, const base::FunctionPtr& f);
    static std::size_t RequestCount(Request kind);
    static void ClearRequests();

private:
    std::unordered_map<std::int32_t, FontPtr> fonts_;
    std::unordered_map<std::int32_t, MaterialPtr> materials_;
    std::unordered_map<std::int32_t, RichTextSpriteAssetPtr> sprites_;
};

void RegisterRichTextRegistryTypes();

}  // namespace engine
