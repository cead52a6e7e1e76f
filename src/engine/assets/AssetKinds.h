#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/TypeRegistry.h"
#include "base/Value.h"
#include "engine/math/Math.h"

namespace engine {

// A named part of an image file: a sprite of a sheet or an atlas. `rect` in texture pixels from
// the bottom-left corner, `pivot` normalised within the rect.
struct SubAssetDesc {
    std::string name;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
};

// What a loader reads: the asset's name, the stored bytes and, for images, the sprites cut from it.
struct AssetSource {
    std::string name;
    std::string_view bytes;
    const std::vector<SubAssetDesc>* subAssets = nullptr;
};

// One kind of asset: its registered type, the file extensions the packaged store reads it from,
// the types its objects are, and the loader that turns one file into those objects. A loader
// lists its objects with the main one first, except where a kind serves a part first (the
// sprites of a sprite file come before their texture).
struct AssetKind {
    const base::TypeInfo* type = nullptr;
    std::vector<std::string> extensions;  // lower case, without the dot
    std::vector<const base::TypeInfo*> yields;
    std::function<bool(const AssetSource&, std::vector<base::ObjectPtr>& out, std::string& error)> load;
};

// The table of asset kinds, filled at registration (main thread, before loading starts).
class AssetKinds {
public:
    static void Add(AssetKind kind);
    static const AssetKind* Find(const base::TypeInfo* type);
    // Kinds that read files with this extension, in registration order.
    static std::vector<const AssetKind*> ForExtension(std::string_view ext);
    // Whether objects of the kind can serve a request for `wanted` (null: any type).
    static bool Serves(const AssetKind& kind, const base::TypeInfo* wanted);
    // Whether the object is a `wanted` (null: anything).
    static bool Is(const base::Object& o, const base::TypeInfo* wanted);
};

// "ui/icon_hd.png" gives "icon_hd": the file name without folders and without its last extension.
std::string AssetNameOf(std::string_view path);
// The last extension in lower case, without the dot ("" when none).
std::string ExtensionOf(std::string_view path);

// Registers the plain asset classes, the catalog's handles and locations, and the asset kinds.
void RegisterCatalogTypes();

}  // namespace engine
