#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/Bind.h"
#include "core/PSlt.h"
#include "engine/math/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace PModule {

// One free rectangle of the atlas, with the limits its pieces inherit.
class PDynAtlasRect : public base::Object {
public:
    PDynAtlasRect() = default;
    PDynAtlasRect(engine::PixelRect r, int minDis, int pad)
        : rect(r), hmin(minDis), wmin(minDis), padding(pad) {}

    engine::PixelRect rect;
    int hmin = 0;  // smallest height of a piece split from it
    int wmin = 0;  // smallest width of such a piece
    int padding = 0;

    // Room for r's size (the padding plays no part).
    bool CanInsert(const engine::PixelRect& r) const {
        return rect.width >= r.width && rect.height >= r.height;
    }
    // When r overlaps this rectangle: true, with the pieces of it that r leaves free (lower x,
    // higher y, higher x, lower y, each kept only when wide or high enough).
    bool CheckSplit(const engine::PixelRect& r, std::vector<PDynAtlasRect>& ret) const;
    // Grows this freed rectangle over the free rectangles it touches edge to edge, drops those
    // that end up inside it, and puts it first in `arr`.
    void CheckJoin(std::vector<PDynAtlasRect>& arr);
    // After the atlas grew: a rectangle on the old far edge reaches the new one.
    void Expand(int oldEdge, int newEdge);
};

// Each free rectangle split around `tar`, in order.
std::vector<PDynAtlasRect> SliceRectArr(const std::vector<PDynAtlasRect>& arr, const engine::PixelRect& tar);

// One packed image.
class PDynAtlasItem : public base::Object {
public:
    engine::PixelRect rect;
    engine::Rect rectf;
    std::string name;
    engine::Vector2 pivot;  // the source sprite's pivot, in pixels
};

// Packs images, loaded by name, into one square texture at run time. The free space is a list
// of maximal free rectangles searched first fit; a full atlas doubles its edge up to 4096.
// Sprites handed out keep the texture they were made over, so they stay whole when the atlas
// grows (the old texture lives on in them) and go blank when a reset destroys it. Main thread
// only.
class PDynAtlasCtr : public PSlt {
public:
    static constexpr int AtlasInitSize = 512;
    static constexpr int kLargestSize = 4096;

    // Loads a source image synchronously by name and suffix (the catalog first, then the
    // packaged resources); filled by the resource manager.
    using SpriteSource = std::function<engine::SpritePtr(const std::string& name, const std::string& suffix)>;
    static void SetSpriteSource(SpriteSource source);
    // The resource manager's memory clearing: a fresh, empty atlas when there is one.
    static void ClearMemory();

    // A new sprite over the packed image, packing it on first request; null when it does not load.
    engine::SpritePtr GetSprite(const std::string& name, const std::string& suffix = {});
    // Whether a packed image was freed. Its pixels stay until the area is packed again.
    bool RemoveSprite(const std::string& name, const std::string& suffix = {});
    void ResetAtlas(bool isInit = false);
    void SetPadding(int d);
    void SetAtlasMinDis(int s);
    void OnDestroySlt() override;

    engine::TexturePtr atlasTexture;
    int atlasSize = 0;
    std::vector<PDynAtlasRect> freeRects;
    std::map<std::string, PDynAtlasItem> items;
    int padding = 0;
    int minDis = 5;

private:
    std::pair<bool, engine::SpritePtr> TryAddSprite(const std::string& name, const std::string& suffix);
    engine::SpritePtr PlaceSprite(const engine::SpritePtr& source, const engine::PixelRect& r,
                                  const std::string& key);
    void ExpandAtlas();
    void CopySpritePixels(const engine::SpritePtr& source, const engine::PixelRect& r);
    static std::string GetSpriteKey(const std::string& name, const std::string& suffix);
    engine::SpritePtr SpriteOver(const PDynAtlasItem& item) const;
};

// Registers the atlas controller and its records.
void RegisterAtlasTypes();

}  // namespace PModule

namespace base {
// The atlas records cross the registry as copies.
template <>
struct Conv<PModule::PDynAtlasRect> : CopiedRecordConv<PModule::PDynAtlasRect> {};
template <>
struct Conv<PModule::PDynAtlasItem> : CopiedRecordConv<PModule::PDynAtlasItem> {};
}  // namespace base
