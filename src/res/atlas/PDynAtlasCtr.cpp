/*
 * Packs named images into one square texture and tracks the remaining space as free rectangles
 * that may overlap one another. A request looks its key up in the item map; on a miss it loads the
 * image, places it in the first free rectangle with room, and cuts that area out of every free
 * rectangle it overlaps. When nothing fits, the texture doubles and the search starts over.
 * Removal merges the item's area with its free neighbours and puts it first in the list. Texture,
 * edge length, free list and item map describe one layout, so they must change together.
 */
#include "res/atlas/PDynAtlasCtr.h"

#include <algorithm>

#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/render/RenderTexture.h"

namespace PModule {

namespace {

using engine::PixelRect;

// Stays an empty function until SetSpriteSource fills it, which is why TryAddSprite tests it
// before the call.
PDynAtlasCtr::SpriteSource& Source() {
    static PDynAtlasCtr::SpriteSource source;
    return source;
}

// Strict comparisons: rectangles that only share an edge do not overlap, so an image placed flush
// against a free rectangle leaves it whole.
bool Overlap(const PixelRect& f, const PixelRect& r) {
    return f.x < r.xMax() && f.y < r.yMax() && r.x < f.xMax() && r.y < f.yMax();
}

bool Inside(const PixelRect& a, const PixelRect& s) {
    return a.x >= s.x && a.y >= s.y && a.xMax() <= s.xMax() && a.yMax() <= s.yMax();
}

engine::TexturePtr NewAtlasTexture(int size) {
    auto t = std::make_shared<engine::Texture2D>(size, size);
    t->SetName("_DynAtlas");
    return t;
}

void DestroyTexture(const engine::TexturePtr& t) {
    if (!t || !t->IsLive()) return;
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->DestroyImmediate(t.get());
}

}  // namespace

// The pieces are full-length strips that overlap at the corners. With no padding and limits of 5,
// placing 100 by 50 at the origin of a free 512 by 512 leaves {0, 50, 512, 462} and {100, 0, 412,
// 512}; the strips at lower x and lower y would be 0 wide or high and are dropped. An image
// covering the whole rectangle gives true with no pieces, which takes it off the free list.
bool PDynAtlasRect::CheckSplit(const PixelRect& r, std::vector<PDynAtlasRect>& ret) const {
    ret.clear();
    const PixelRect& f = rect;
    if (!Overlap(f, r)) return false;
    auto piece = [&](PixelRect p) {
        PDynAtlasRect out = *this;
        out.rect = p;
        ret.push_back(out);
    };
    if (const int w = r.x - f.x - padding; w >= 1 && w >= wmin) piece({f.x, f.y, w, f.height});
    if (const int h = f.yMax() - r.yMax() - padding; h >= 1 && h > hmin)
        piece({f.x, r.yMax() + padding, f.width, h});
    if (const int w = f.xMax() - r.xMax() - padding; w >= 1 && w >= wmin)
        piece({r.xMax() + padding, f.y, w, f.height});
    if (const int h = r.y - f.y - padding; h >= 1 && h >= hmin) piece({f.x, f.y, f.width, h});
    return true;
}

std::vector<PDynAtlasRect> SliceRectArr(const std::vector<PDynAtlasRect>& arr, const PixelRect& tar) {
    std::vector<PDynAtlasRect> out;
    out.reserve(arr.size() + 4);
    std::vector<PDynAtlasRect> pieces;
    for (const PDynAtlasRect& f : arr) {
        if (f.CheckSplit(tar, pieces))
            out.insert(out.end(), pieces.begin(), pieces.end());
        else
            out.push_back(f);
    }
    return out;
}

// A neighbour is absorbed only when it lies exactly `padding` away and spans this rectangle's
// whole side. Undoing the CheckSplit example, {0, 0, 100, 50} meets {0, 50, 512, 462} and becomes
// {0, 0, 100, 512}, then meets {100, 0, 412, 512} and becomes {0, 0, 512, 512}; both neighbours
// now lie inside it and are erased.
void PDynAtlasRect::CheckJoin(std::vector<PDynAtlasRect>& arr) {
    PixelRect& s = rect;
    const int p = padding;
    for (int i = 0; i < static_cast<int>(arr.size()); ++i) {
        const PixelRect r = arr[static_cast<std::size_t>(i)].rect;
        bool joined = true;
        if (s.xMax() + p == r.x && r.y <= s.y && s.yMax() <= r.yMax()) {
            s.width += p + r.width;
        } else if (s.x == r.xMax() + p && r.y <= s.y && s.yMax() <= r.yMax()) {
            s.x = r.x;
            s.width += p + r.width;
        } else if (s.yMax() + p == r.y && r.x <= s.x && s.xMax() <= r.xMax()) {
            s.height += p + r.height;
        } else if (s.y == r.yMax() + p && r.x <= s.x && s.xMax() <= r.xMax()) {
            s.y = r.y;
            s.height += p + r.height;
        } else {
            joined = false;
        }
        if (!joined) continue;
        // Runs backwards so that erasing does not shift entries still to be checked. Each erased
        // entry sits at or before i, so i steps back with it and the outer ++i lands on the next
        // unvisited one.
        for (int j = i; j >= 0; --j)
            if (Inside(arr[static_cast<std::size_t>(j)].rect, s)) {
                arr.erase(arr.begin() + j);
                --i;
            }
    }
    arr.insert(arr.begin(), *this);
}

void PDynAtlasRect::Expand(int oldEdge, int newEdge) {
    if (rect.xMax() == oldEdge) rect.width = newEdge - rect.x;
    if (rect.yMax() == oldEdge) rect.height = newEdge - rect.y;
}

void PDynAtlasCtr::SetSpriteSource(SpriteSource source) {
    Source() = std::move(source);
}

void PDynAtlasCtr::ClearMemory() {
    if (auto atlas = PSltCtr::Slt<PDynAtlasCtr>(false)) atlas->ResetAtlas(false);
}

std::string PDynAtlasCtr::GetSpriteKey(const std::string& name, const std::string& suffix) {
    return suffix.empty() ? name : name + suffix;
}

// With isInit true this only creates a missing atlas and leaves an existing one alone, so
// GetSprite and RemoveSprite call it first; with false it only empties an existing one.
void PDynAtlasCtr::ResetAtlas(bool isInit) {
    if (isInit ? atlasTexture != nullptr : atlasTexture == nullptr) return;
    atlasSize = AtlasInitSize;
    freeRects.clear();
    freeRects.emplace_back(PixelRect(0, 0, atlasSize, atlasSize), minDis, padding);
    items.clear();
    DestroyTexture(atlasTexture);
    atlasTexture = NewAtlasTexture(atlasSize);
}

// Turns the pivot from pixels into a fraction of the size: (50, 25) in a 100 by 50 image becomes
// (0.5, 0.5). A zero side gives 0 instead of a division by zero.
engine::SpritePtr PDynAtlasCtr::SpriteOver(const PDynAtlasItem& item) const {
    const engine::Vector2 size = item.rectf.size();
    const engine::Vector2 pivot(size.x > 0 ? item.pivot.x / size.x : 0.0f,
                                size.y > 0 ? item.pivot.y / size.y : 0.0f);
    return engine::Sprite::Create(atlasTexture, item.rectf, pivot, 1.0f);
}

engine::SpritePtr PDynAtlasCtr::GetSprite(const std::string& name, const std::string& suffix) {
    ResetAtlas(true);
    auto it = items.find(GetSpriteKey(name, suffix));
    if (it != items.end()) return SpriteOver(it->second);
    return TryAddSprite(name, suffix).second;
}

// Loops until the image is placed, fails to load, or finds no room at the largest size. From 512
// that allows three doublings, to 1024, 2048 and 4096, and each pass loads the source again. The
// flag is false only when nothing loaded.
std::pair<bool, engine::SpritePtr> PDynAtlasCtr::TryAddSprite(const std::string& name,
                                                              const std::string& suffix) {
    const std::string key = GetSpriteKey(name, suffix);
    for (;;) {
        engine::SpritePtr source = Source() ? Source()(name, suffix) : nullptr;
        if (!source) return {false, nullptr};
        const int w = static_cast<int>(source->GetRect().width),
                  h = static_cast<int>(source->GetRect().height);
        const PixelRect wanted(0, 0, w, h);
        for (const PDynAtlasRect& f : freeRects) {
            if (!f.CanInsert(wanted)) continue;
            const PixelRect r(f.rect.x, f.rect.y, w, h);
            engine::SpritePtr placed = PlaceSprite(source, r, key);
            // Replacing the list invalidates f, so r was copied out of it first and the loop is
            // left at once.
            freeRects = SliceRectArr(freeRects, r);
            return {true, placed};
        }
        if (atlasSize >= kLargestSize) {
            PDebug::LogError("图集尺寸已最大");
            // The image keeps its own texture and gets no entry in items, so the next request for
            // it tries again.
            return {true, source};
        }
        ExpandAtlas();
    }
}

engine::SpritePtr PDynAtlasCtr::PlaceSprite(const engine::SpritePtr& source, const PixelRect& r,
                                            const std::string& key) {
    CopySpritePixels(source, r);
    PDynAtlasItem item;
    item.rect = r;
    item.rectf = static_cast<engine::Rect>(r);
    item.name = key;
    item.pivot = source->Pivot();
    auto& stored = items[key] = item;
    return SpriteOver(stored);
}

// Takes the sprite's own rectangle when it is as large as its texture, and its texture rectangle
// otherwise, then writes those pixels with their lower corner at r.
void PDynAtlasCtr::CopySpritePixels(const engine::SpritePtr& source, const PixelRect& r) {
    const engine::TexturePtr& tex = source->Texture();
    const engine::Rect sr = source->GetRect();
    const engine::Rect area =
        tex->Width() == static_cast<int>(sr.width) && tex->Height() == static_cast<int>(sr.height)
            ? sr
            : source->TextureRect();
    const PixelRect a(static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.width),
                      static_cast<int>(area.height));
    // Through a render target, so that textures that cannot be read directly are read too.
    auto target = engine::RenderTexture::AcquirePooled(tex->Width(), tex->Height(), 0, true);
    if (!target) return;
    if (!engine::Blit(tex.get(), target.get())) {
        // A source destroyed under its sprite leaves its area empty.
        engine::RenderTexture::ReleasePooled(target);
        atlasTexture->SetPixels(r.x, r.y, a.width, a.height,
                                std::vector<engine::Rgba8>(static_cast<std::size_t>(a.width) * a.height));
        atlasTexture->Apply();
        return;
    }
    // ReadPixels reads the active target, so this one is made active first; the previous one is
    // restored before the release, so that a pooled target is not left active.
    auto previous = engine::RenderTexture::ActivePtr();
    engine::RenderTexture::SetActive(target);
    engine::Texture2D copy(a.width, a.height);
    copy.ReadPixels(a, 0, 0);
    engine::RenderTexture::SetActive(previous);
    engine::RenderTexture::ReleasePooled(target);
    atlasTexture->SetPixels(r.x, r.y, a.width, a.height, copy.Pixels());
    atlasTexture->Apply();
}

// Packed pixels keep their coordinates, so the item rectangles stay valid. Growing from 512 to
// 1024, a free {100, 0, 412, 512} touches both old edges and becomes {100, 0, 924, 1024}; it then
// covers the new right strip {512, 0, 512, 1024}, which is dropped below.
void PDynAtlasCtr::ExpandAtlas() {
    const int old = atlasSize;
    atlasSize = old * 2;
    PDebug::LogWarning("图集尺寸过小,扩大图集到{0}", atlasSize);
    auto grown = NewAtlasTexture(atlasSize);
    grown->SetPixels(0, 0, old, old, atlasTexture->GetPixels(0, 0, old, old));
    grown->Apply();
    atlasTexture = grown;  // the old texture lives on in the sprites made over it
    for (PDynAtlasRect& f : freeRects) f.Expand(old, atlasSize);
    // The new right and top strips are free too; a rectangle inside another one goes.
    freeRects.emplace_back(PixelRect(old, 0, atlasSize - old, atlasSize), minDis, padding);
    freeRects.emplace_back(PixelRect(0, old, atlasSize, atlasSize - old), minDis, padding);
    std::vector<PDynAtlasRect> kept;
    for (std::size_t i = 0; i < freeRects.size(); ++i) {
        bool covered = false;
        // Of several equal rectangles only the first is kept; without the index test each would
        // count as covered by the other and their space would be lost.
        for (std::size_t j = 0; j < freeRects.size() && !covered; ++j)
            covered = j != i && Inside(freeRects[i].rect, freeRects[j].rect) &&
                      (!(freeRects[i].rect == freeRects[j].rect) || j < i);
        if (!covered) kept.push_back(freeRects[i]);
    }
    freeRects = std::move(kept);
}

bool PDynAtlasCtr::RemoveSprite(const std::string& name, const std::string& suffix) {
    ResetAtlas(true);
    auto it = items.find(GetSpriteKey(name, suffix));
    if (it == items.end()) return false;
    // Copies the area before the erase below destroys the entry.
    PDynAtlasRect freed(it->second.rect, minDis, padding);
    items.erase(it);
    freed.CheckJoin(freeRects);
    return true;
}

void PDynAtlasCtr::SetPadding(int d) {
    padding = d;
    // Pieces take their padding from the rectangle they are cut from, not from the controller, so
    // the existing free rectangles need the new value too.
    for (PDynAtlasRect& f : freeRects) f.padding = d;
}

void PDynAtlasCtr::SetAtlasMinDis(int s) {
    minDis = s;
    // Free rectangles already smaller than the new limit stay in the list; it only decides which
    // pieces later splits keep.
    for (PDynAtlasRect& f : freeRects) f.hmin = f.wmin = s;
}

void PDynAtlasCtr::OnDestroySlt() {
    PSlt::OnDestroySlt();
    if (!atlasTexture) return;
    DestroyTexture(atlasTexture);
    atlasTexture = nullptr;
    freeRects.clear();
    items.clear();
    atlasSize = AtlasInitSize;
}

void RegisterAtlasTypes() {
    using engine::PixelRect;
    const base::Value null;
    base::ClassBuilder<PDynAtlasRect>("PModule.PDynAtlasRect", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("rect", &PDynAtlasRect::rect)
        .Field("hmin", &PDynAtlasRect::hmin)
        .Field("wmin", &PDynAtlasRect::wmin)
        .Field("padding", &PDynAtlasRect::padding)
        .Method("CanInsert", &PDynAtlasRect::CanInsert)
        .Params({"r"})
        .Method("CheckSplit",
                [](PDynAtlasRect& f, PixelRect r, base::ListPtr& ret) {
                    std::vector<PDynAtlasRect> pieces;
                    const bool split = f.CheckSplit(r, pieces);
                    // The registered form gives null when there is no overlap, and a list,
                    // possibly empty, when there is.
                    ret = split ? base::Conv<std::vector<PDynAtlasRect>>::To(pieces).AsList() : nullptr;
                    return split;
                })
        .Params({"r", "ret"})
        .Method("CheckJoin",
                [](PDynAtlasRect& s, base::ListPtr arr) {
                    auto list = base::Conv<std::vector<PDynAtlasRect>>::From(base::Value(arr));
                    s.CheckJoin(list);
                    if (!arr) return;
                    // The join worked on a converted copy, so the result is written back into the
                    // caller's own list.
                    arr->clear();
                    for (const auto& r : list) arr->push_back(base::Conv<PDynAtlasRect>::To(r));
                })
        .Params({"arr"})
        .Method("Expand", &PDynAtlasRect::Expand)
        .Params({"oldEdge", "newEdge"})
        .Static("SliceRectArr", &SliceRectArr)
        .Params({"arr", "tar"});
    base::ClassBuilder<PDynAtlasItem>("PModule.PDynAtlasItem", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("rect", &PDynAtlasItem::rect)
        .Field("rectf", &PDynAtlasItem::rectf)
        .Field("name", &PDynAtlasItem::name)
        .Field("pivot", &PDynAtlasItem::pivot);
    base::ClassBuilder<PDynAtlasCtr>("PModule.PDynAtlasCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Field("atlasTexture", &PDynAtlasCtr::atlasTexture)
        .Field("atlasSize", &PDynAtlasCtr::atlasSize)
        .Field("freeRects", &PDynAtlasCtr::freeRects)
        .Field("items", &PDynAtlasCtr::items)
        .Field("padding", &PDynAtlasCtr::padding)
        .Field("minDis", &PDynAtlasCtr::minDis)
        .StaticProperty("AtlasInitSize", [] { return PDynAtlasCtr::AtlasInitSize; })
        .Method("GetSprite",
                [](PDynAtlasCtr& c, std::string name, base::Value suffix) {
                    return c.GetSprite(name, suffix.IsNull() ? std::string() : suffix.AsString());
                },
                {null})
        .Params({"name", "suffix"})
        .Method("RemoveSprite",
                [](PDynAtlasCtr& c, std::string name, base::Value suffix) {
                    return c.RemoveSprite(name, suffix.IsNull() ? std::string() : suffix.AsString());
                },
                {null})
        .Params({"name", "suffix"})
        .Method("ResetAtlas", &PDynAtlasCtr::ResetAtlas, {false})
        .Params({"isInit"})
        .Method("SetPadding", &PDynAtlasCtr::SetPadding)
        .Params({"d"})
        .Method("SetAtlasMinDis", &PDynAtlasCtr::SetAtlasMinDis)
        .Params({"s"})
        .Method("OnDestroySlt", &PDynAtlasCtr::OnDestroySlt);
}

}  // namespace PModule
