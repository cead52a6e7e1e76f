#include "engine/anim/SkeletonAtlas.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "base/TypeRegistry.h"
#include "engine/io/Json.h"

namespace engine {

namespace {

SkeletonAssetLoader& Loader() {
    static SkeletonAssetLoader loader;
    return loader;
}

template <class T>
std::shared_ptr<T> LoadTyped(const std::string& key, std::vector<std::shared_ptr<void>>& holds,
                             std::string& error) {
    const auto& load = Loader();
    if (!load) {
        error = "\"" + key + "\": no asset loader is set";
        return nullptr;
    }
    const base::TypeInfo* type = base::TypeRegistry::Instance().Find(typeid(T));
    SkeletonAssetRef ref = load(type, key);
    auto typed = std::dynamic_pointer_cast<T>(ref.object);
    if (!typed) {
        error = "\"" + key + "\" is not found";
        return nullptr;
    }
    // The hold may own nothing but a release step, so it is kept whatever it points at.
    if (ref.hold.use_count() > 0) holds.push_back(std::move(ref.hold));
    return typed;
}

bool RectOnPage(const PixelRect& r, const Texture& page) {
    return r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 &&
           static_cast<std::int64_t>(r.x) + r.width <= page.Width() &&
           static_cast<std::int64_t>(r.y) + r.height <= page.Height();
}

}  // namespace

void SetSkeletonAssetLoader(SkeletonAssetLoader loader) {
    Loader() = std::move(loader);
}

const SkeletonAssetLoader& GetSkeletonAssetLoader() {
    return Loader();
}

// ---- atlas ----

std::shared_ptr<SkeletonAtlas> SkeletonAtlas::Read(std::string_view bytes, std::string name,
                                                   std::string& error) {
    nlohmann::json j;
    if (!ParseJsonBounded(bytes, j, error)) return nullptr;
    if (!j.is_object()) return (error = "the file must hold a JSON object", nullptr);
    auto kind = j.find("kind");
    if (kind == j.end() || !kind->is_string() || kind->get<std::string>() != "atlas")
        return (error = "the file is no atlas (its \"kind\" must be \"atlas\")", nullptr);
    auto a = std::make_shared<SkeletonAtlas>();
    a->SetName(std::move(name));
    auto pages = j.find("pages");
    if (pages == j.end() || !pages->is_array() || pages->empty())
        return (error = "an atlas needs a list of \"pages\"", nullptr);
    if (pages->size() > 64) return (error = "more than 64 pages", nullptr);
    for (const auto& p : *pages) {
        auto image = p.is_object() ? p.find("image") : p.end();
        if (!p.is_object() || image == p.end() || !image->is_string() || image->get<std::string>().empty())
            return (error = "a page must name its \"image\"", nullptr);
        a->pageDescs_.push_back({image->get<std::string>()});
    }
    if (auto m = j.find("material"); m != j.end() && !m->is_null()) {
        if (!m->is_string()) return (error = "\"material\" must be text", nullptr);
        a->materialName_ = m->get<std::string>();
    }
    auto regions = j.find("regions");
    if (regions != j.end()) {
        if (!regions->is_array()) return (error = "\"regions\" must be a list", nullptr);
        if (regions->size() > 65536) return (error = "too many regions", nullptr);
        for (const auto& r : *regions) {
            if (!r.is_object()) return (error = "a region must be an object", nullptr);
            RegionDesc d;
            auto n = r.find("name");
            if (n == r.end() || !n->is_string() || n->get<std::string>().empty())
                return (error = "a region has no name", nullptr);
            d.name = n->get<std::string>();
            auto page = r.find("page");
            if (page != r.end()) {
                if (!page->is_number_integer() || page->get<long long>() < 0 ||
                    page->get<long long>() >= static_cast<long long>(a->pageDescs_.size()))
                    return (error = "region \"" + d.name + "\": no such page", nullptr);
                d.page = page->get<int>();
            }
            auto rect = r.find("rect");
            bool ok = rect != r.end() && rect->is_array() && rect->size() == 4;
            if (ok)
                for (const auto& v : *rect)
                    ok = ok && v.is_number_integer() && v.get<long long>() >= 0 &&
                         v.get<long long>() <= (1 << 20);
            if (!ok) return (error = "region \"" + d.name + "\": \"rect\" must be 4 whole numbers", nullptr);
            d.rect = {(*rect)[0].get<int>(), (*rect)[1].get<int>(), (*rect)[2].get<int>(),
                      (*rect)[3].get<int>()};
            if (d.rect.width <= 0 || d.rect.height <= 0)
                return (error = "region \"" + d.name + "\" is empty", nullptr);
            a->regionDescs_.push_back(std::move(d));
        }
    }
    return a;
}

std::shared_ptr<SkeletonAtlas> SkeletonAtlas::FromPages(std::string name, std::vector<TexturePtr> pages,
                                                        std::vector<RegionDesc> regions, MaterialPtr material,
                                                        std::string* error) {
    auto a = std::make_shared<SkeletonAtlas>();
    a->SetName(std::move(name));
    for (const auto& p : pages) a->pageDescs_.push_back({p ? p->GetName() : std::string()});
    a->regionDescs_ = std::move(regions);
    a->pages_ = std::move(pages);
    a->material_ = std::move(material);
    a->resolved_ = true;
    for (const auto& d : a->regionDescs_) {
        const TexturePtr page = d.page >= 0 && d.page < static_cast<int>(a->pages_.size())
                                    ? a->pages_[static_cast<std::size_t>(d.page)]
                                    : nullptr;
        if (!page || !RectOnPage(d.rect, *page)) {
            if (error) *error = "region \"" + d.name + "\" lies off its page";
            return nullptr;
        }
        a->regions_.push_back(SkeletonRegion::Make(d.name, page, d.page, d.rect));
    }
    if (!a->material_) a->material_ = std::make_shared<Material>();
    if (!a->pages_.empty() && !a->material_->GetTexture(Material::kMainTexture))
        a->material_->SetTexture(Material::kMainTexture, a->pages_.front());
    return a;
}

bool SkeletonAtlas::Resolve(std::string* error) {
    if (resolved_) return true;
    std::string why;
    auto fail = [&](std::string w) {
        failed_ = true;
        if (error) *error = "atlas \"" + GetName() + "\": " + w;
        return false;
    };
    if (failed_) return fail("it could not be loaded before");
    std::vector<TexturePtr> pages;
    for (const auto& p : pageDescs_) {
        auto t = LoadTyped<Texture2D>(p.image, holds_, why);
        if (!t) return fail(why);
        pages.push_back(std::move(t));
    }
    std::vector<SkeletonRegionPtr> regions;
    for (const auto& d : regionDescs_) {
        const TexturePtr& page = pages[static_cast<std::size_t>(d.page)];
        if (!RectOnPage(d.rect, *page))
            return fail("region \"" + d.name + "\" lies off its " + std::to_string(page->Width()) + "x" +
                        std::to_string(page->Height()) + " page");
        regions.push_back(SkeletonRegion::Make(d.name, page, d.page, d.rect));
    }
    MaterialPtr material;
    if (!materialName_.empty()) {
        auto m = LoadTyped<Material>(materialName_, holds_, why);
        if (!m) return fail(why);
        material = Material::CopyOf(*m);
        material->SetName(m->GetName());
    } else {
        material = std::make_shared<Material>();
        material->SetName(GetName());
    }
    material->SetTexture(Material::kMainTexture, pages.front());
    pages_ = std::move(pages);
    regions_ = std::move(regions);
    material_ = std::move(material);
    resolved_ = true;
    return true;
}

const MaterialPtr& SkeletonAtlas::PrimaryMaterial() {
    Resolve();
    return material_;
}

SkeletonRegionPtr SkeletonAtlas::FindRegion(std::string_view name) {
    if (!Resolve()) return nullptr;
    for (const auto& r : regions_)
        if (r->name == name) return r;
    return nullptr;
}

// ---- data asset ----

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::Read(std::string_view bytes, std::string name,
                                                           std::string& error) {
    auto rig = SkeletonRig::Read(bytes, error);
    if (!rig) return nullptr;
    auto a = std::make_shared<SkeletonDataAsset>();
    a->SetName(std::move(name));
    a->rig_ = std::move(rig);
    return a;
}

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::FromRig(std::string name,
                                                              std::shared_ptr<SkeletonRig> rig,
                                                              std::vector<SkeletonAtlasPtr> atlases) {
    auto a = std::make_shared<SkeletonDataAsset>();
    a->SetName(std::move(name));
    a->rig_ = std::move(rig);
    a->atlases_ = std::move(atlases);
    a->atlasesLoaded_ = true;
    return a;
}

const std::vector<SkeletonAtlasPtr>& SkeletonDataAsset::Atlases() {
    if (atlasesLoaded_ || !rig_) return atlases_;
    atlasesLoaded_ = true;
    for (const auto& key : rig_->AtlasNames()) {
        std::string why;
        auto atlas = LoadTyped<SkeletonAtlas>(key, holds_, why);
        if (!atlas && error_.empty()) error_ = why;
        atlases_.push_back(std::move(atlas));
    }
    return atlases_;
}

SkeletonAtlasPtr SkeletonDataAsset::FirstAtlas() {
    const auto& a = Atlases();
    return a.empty() ? nullptr : a.front();
}

MaterialPtr SkeletonDataAsset::PrimaryMaterial() {
    auto a = FirstAtlas();
    return a ? a->PrimaryMaterial() : nullptr;
}

SkeletonRegionPtr SkeletonDataAsset::FindRegion(std::string_view name) {
    for (const auto& a : Atlases())
        if (a)
            if (auto r = a->FindRegion(name)) return r;
    return nullptr;
}

SkeletonRigPtr SkeletonDataAsset::GetRig() {
    if (!rig_) return nullptr;
    if (bound_) return error_.empty() ? rig_ : nullptr;
    bound_ = true;
    const auto& atlases = Atlases();
    if (!error_.empty()) return nullptr;
    for (const auto& a : atlases) {
        std::string why;
        if (a && !a->Resolve(&why)) {
            error_ = why;
            return nullptr;
        }
    }
    if (atlases.empty()) return rig_;  // attachments without atlases draw nothing
    for (const auto& skin : rig_->Skins())
        for (const auto& e : skin->Entries()) {
            auto a = std::const_pointer_cast<SkeletonAttachment>(e.attachment);
            if (!a || a->region) continue;
            a->region = FindRegion(a->regionName);
            if (!a->region) {
                error_ = "attachment \"" + a->name + "\" of skin \"" + skin->Name() + "\": region \"" +
                         a->regionName + "\" is in no atlas";
                return nullptr;
            }
        }
    return rig_;
}

// ---- regions of sprites, repacking ----

SkeletonRegionPtr RegionOfSprite(const Sprite& sprite) {
    TexturePtr page = std::dynamic_pointer_cast<Texture2D>(sprite.Texture());
    if (!page) return nullptr;
    const Rect r = sprite.TextureRect();
    PixelRect px{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                 static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
    if (!RectOnPage(px, *page)) return nullptr;
    return SkeletonRegion::Make(sprite.GetName(), page, 0, px);
}

SkeletonRepack RepackSkin(const SkeletonSkin& skin, std::string newName, const Material* propertySource,
                          const SkeletonRepackOptions& options, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return SkeletonRepack{};
    };
    const int maxSize = std::clamp(options.maxSize, 1, 8192), pad = std::clamp(options.padding, 0, 64);
    // One place per distinct rectangle of a page, tallest first, in rows.
    struct Place {
        const SkeletonRegion* region;
        int x = 0, y = 0;
    };
    std::vector<Place> places;
    std::map<std::pair<const Texture*, std::tuple<int, int, int, int>>, std::size_t> index;
    for (const auto& e : skin.Entries()) {
        if (!e.attachment || !e.attachment->HasMaterial()) continue;
        const SkeletonRegion& r = *e.attachment->region;
        auto key = std::make_pair(static_cast<const Texture*>(r.page.get()),
                                  std::make_tuple(r.rect.x, r.rect.y, r.rect.width, r.rect.height));
        if (index.emplace(key, places.size()).second) places.push_back({&r});
    }
    if (places.empty()) return fail("the skin draws nothing");
    std::vector<std::size_t> order(places.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return places[a].region->rect.height > places[b].region->rect.height;
    });
    int x = pad, y = pad, rowHeight = 0, width = 0;
    for (std::size_t i : order) {
        const PixelRect& r = places[i].region->rect;
        if (r.width + 2 * pad > maxSize)
            return fail("region \"" + places[i].region->name + "\" is wider than the page");
        if (x + r.width + pad > maxSize) {
            x = pad;
            y += rowHeight + pad;
            rowHeight = 0;
        }
        places[i].x = x;
        places[i].y = y;
        x += r.width + pad;
        rowHeight = std::max(rowHeight, r.height);
        width = std::max(width, x);
    }
    const int height = y + rowHeight + pad;
    if (height > maxSize)
        return fail("the regions do not fit on one page of " + std::to_string(maxSize) + " pixels");
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->SetName(newName);
    std::vector<SkeletonRegionPtr> moved(places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        const SkeletonRegion& r = *places[i].region;
        const std::vector<Rgba8> px = r.page->GetPixels(r.rect.x, r.rect.y, r.rect.width, r.rect.height);
        if (px.empty()) return fail("region \"" + r.name + "\" cannot be read");
        texture->SetPixels(places[i].x, places[i].y, r.rect.width, r.rect.height, px);
        moved[i] =
            SkeletonRegion::Make(r.name, texture, 0, {places[i].x, places[i].y, r.rect.width, r.rect.height});
    }
    SkeletonRepack out;
    out.texture = texture;
    out.material = propertySource ? Material::CopyOf(*propertySource) : std::make_shared<Material>();
    out.material->SetName(newName);
    out.material->SetTexture(Material::kMainTexture, texture);
    out.skin = std::make_shared<SkeletonSkin>(std::move(newName));
    for (const auto& e : skin.Entries()) {
        if (!e.attachment) continue;
        if (!e.attachment->HasMaterial()) {
            if (options.keepNonDrawing) out.skin->SetAttachment(e.slot, e.name, e.attachment);
            continue;
        }
        const SkeletonRegion& r = *e.attachment->region;
        auto key = std::make_pair(static_cast<const Texture*>(r.page.get()),
                                  std::make_tuple(r.rect.x, r.rect.y, r.rect.width, r.rect.height));
        out.skin->SetAttachment(e.slot, e.name, e.attachment->CloneOnto(moved[index.at(key)], 1, true));
    }
    return out;
}

}  // namespace engine
