#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonRig.h"
#include "engine/object/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace engine {

// How skeleton assets reach the assets they name (atlas pages, atlases, materials): set by the
// asset system when it registers its kinds. The loader returns the object and something that
// keeps it loaded while held (may be null).
struct SkeletonAssetRef {
    base::ObjectPtr object;
    std::shared_ptr<void> hold;
};
using SkeletonAssetLoader =
    std::function<SkeletonAssetRef(const base::TypeInfo* type, const std::string& key)>;
void SetSkeletonAssetLoader(SkeletonAssetLoader loader);
const SkeletonAssetLoader& GetSkeletonAssetLoader();

// Texture pages and the named rectangles on them, with the material skeletons drawn from it
// use (".asset" JSON of kind "atlas", see docs/architecture.md).
class SkeletonAtlas : public Object {
public:
    struct PageDesc {
        std::string image;  // asset key of the page image
    };
    struct RegionDesc {
        std::string name;
        int page = 0;
        PixelRect rect;
    };

    // Reads the file; null with the reason in `error`. Pages are loaded on first use.
    static std::shared_ptr<SkeletonAtlas> Read(std::string_view bytes, std::string name, std::string& error);
    // An atlas of pages already in memory (regions must lie on their page).
    static std::shared_ptr<SkeletonAtlas> FromPages(std::string name, std::vector<TexturePtr> pages,
                                                    std::vector<RegionDesc> regions, MaterialPtr material,
                                                    std::string* error = nullptr);

    const std::vector<PageDesc>& PageDescs() const { return pageDescs_; }
    const std::vector<RegionDesc>& RegionDescs() const { return regionDescs_; }
    const std::string& MaterialName() const { return materialName_; }

    // Loads the pages and the material when not done yet; false with the reason (a page
    // missing, a region off its page), and the atlas then finds no regions.
    bool Resolve(std::string* error = nullptr);
    bool IsResolved() const { return resolved_; }
    const std::vector<TexturePtr>& Pages() const { return pages_; }
    // The material skeletons drawn from the atlas use: the named one (a copy) or a plain one,
    // with the first page as its main texture. Null until resolved.
    const MaterialPtr& PrimaryMaterial();
    SkeletonRegionPtr FindRegion(std::string_view name);

private:
    std::vector<PageDesc> pageDescs_;
    std::vector<RegionDesc> regionDescs_;
    std::string materialName_;
    bool resolved_ = false, failed_ = false;
    std::vector<TexturePtr> pages_;
    std::vector<SkeletonRegionPtr> regions_;
    MaterialPtr material_;
    std::vector<std::shared_ptr<void>> holds_;
};
using SkeletonAtlasPtr = std::shared_ptr<SkeletonAtlas>;

// A skeleton file as an asset (".asset" JSON of kind "skeleton"): its rig and its atlases. The
// rig's attachments find their regions in the atlases, in order, the first time the rig is
// asked for.
class SkeletonDataAsset : public Object {
public:
    static std::shared_ptr<SkeletonDataAsset> Read(std::string_view bytes, std::string name,
                                                   std::string& error);
    // A data asset over a rig and atlases already in memory.
    static std::shared_ptr<SkeletonDataAsset> FromRig(std::string name, std::shared_ptr<SkeletonRig> rig,
                                                      std::vector<SkeletonAtlasPtr> atlases);

    // The rig with its regions bound; null when an atlas cannot be loaded (see LastError).
    SkeletonRigPtr GetRig();
    // The atlases, loaded on first use (null entries for those that cannot be).
    const std::vector<SkeletonAtlasPtr>& Atlases();
    SkeletonAtlasPtr FirstAtlas();
    // The first atlas's primary material, or null.
    MaterialPtr PrimaryMaterial();
    // Searches the atlases in order.
    SkeletonRegionPtr FindRegion(std::string_view name);
    const std::string& LastError() const { return error_; }

private:
    std::shared_ptr<SkeletonRig> rig_;
    std::vector<SkeletonAtlasPtr> atlases_;
    bool atlasesLoaded_ = false, bound_ = false;
    std::string error_;
    std::vector<std::shared_ptr<void>> holds_;
};
using SkeletonDataAssetPtr = std::shared_ptr<SkeletonDataAsset>;

// Regions cut from sprites: the sprite's texture and its texture rectangle.
SkeletonRegionPtr RegionOfSprite(const Sprite& sprite);

// What repacking a skin gives: the new skin, one texture holding every region it draws and a
// material (a copy of the property source) with that texture as its main texture.
struct SkeletonRepack {
    SkeletonSkinPtr skin;
    MaterialPtr material;
    TexturePtr texture;
};
struct SkeletonRepackOptions {
    int maxSize = 1024;  // pixels a side
    int padding = 2;
    bool keepNonDrawing = true;  // attachments without a region are kept as they are
};
// Null members when the regions do not fit in one texture or nothing draws; `error` says why.
SkeletonRepack RepackSkin(const SkeletonSkin& skin, std::string newName, const Material* propertySource,
                          const SkeletonRepackOptions& options = {}, std::string* error = nullptr);

}  // namespace engine
