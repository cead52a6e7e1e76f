/*
 * Finds the fonts, materials and sprite assets that rich text names, by a hash of the name. A
 * Resolve call looks in the current registry first, then asks the request functions of that kind,
 * and stores a found answer so the next lookup ends at the first step. The assets live in the
 * instance, while the request functions live in one static table beside it, so replacing the
 * instance leaves them in place. Entries are told apart by hash alone; the names are not compared.
 */
#include "engine/ui/RichTextRegistry.h"

#include <algorithm>
#include <array>

#include "base/Bind.h"
#include "base/Text.h"

namespace engine {

namespace {

using Handlers = std::vector<base::FunctionPtr>;

// One list per Request value, with the enumerator as index, so a new kind needs a larger array.
// Being a local static, it is built at first use and does not depend on the start-up order of
// other globals.
std::array<Handlers, 3>& Requests() {
    static std::array<Handlers, 3> requests;
    return requests;
}

// Stops at the first answer that is not null, whatever its type; later functions are then not
// asked.
base::Value Ask(RichTextRegistry::Request kind, std::int32_t hash, std::string_view name) {
    // A copy: a handler may add or remove handlers.
    const Handlers handlers = Requests()[static_cast<std::size_t>(kind)];
    const base::Value args[] = {base::Value(static_cast<std::int64_t>(hash)), base::Value(std::string(name))};
    for (const auto& f : handlers) {
        if (!f || !f->IsCallable()) continue;
        base::Value v = f->Invoke(args);
        if (!v.IsNull()) return v;
    }
    return {};
}

}  // namespace

std::shared_ptr<RichTextRegistry> RichTextRegistry::s_Instance;

// Worked in unsigned numbers so that overflow wraps, and turned signed only at the end. For "ab":
// 0 * 33 XOR 97 = 97, then 97 * 33 = 3201 XOR 98 = 3299. Upper and lower case hash differently.
std::int32_t RichTextRegistry::HashName(std::string_view utf8Name) {
    std::uint32_t h = 0;
    for (char16_t u : base::ToUtf16(utf8Name)) h = (h * 33u) ^ static_cast<std::uint32_t>(u);
    return static_cast<std::int32_t>(h);
}

const std::shared_ptr<RichTextRegistry>& RichTextRegistry::Instance() {
    if (!s_Instance) s_Instance = std::make_shared<RichTextRegistry>();
    return s_Instance;
}

void RichTextRegistry::AddFont(const FontPtr& font) {
    if (font) AddFont(HashName(font->GetName()), font);
}

void RichTextRegistry::AddFont(std::int32_t hash, const FontPtr& font) {
    if (font) fonts_[hash] = font;
}

bool RichTextRegistry::AddMaterial(std::int32_t hash, const MaterialPtr& material) {
    if (!material) return false;
    // Unlike the assignments used for fonts and sprite assets, emplace leaves an existing entry
    // alone and reports whether it inserted.
    return materials_.emplace(hash, material).second;
}

void RichTextRegistry::AddSpriteAsset(const RichTextSpriteAssetPtr& asset) {
    if (asset) AddSpriteAsset(HashName(asset->GetName()), asset);
}

void RichTextRegistry::AddSpriteAsset(std::int32_t hash, const RichTextSpriteAssetPtr& asset) {
    if (asset) sprites_[hash] = asset;
}

RichTextSpriteAssetPtr RichTextRegistry::FindSpriteAsset(std::int32_t hash) const {
    auto it = sprites_.find(hash);
    return it == sprites_.end() ? nullptr : it->second;
}

FontPtr RichTextRegistry::FindFont(std::int32_t hash) const {
    auto it = fonts_.find(hash);
    return it == fonts_.end() ? nullptr : it->second;
}

MaterialPtr RichTextRegistry::FindMaterial(std::int32_t hash) const {
    auto it = materials_.find(hash);
    return it == materials_.end() ? nullptr : it->second;
}

// A miss is not remembered: a name nobody answers goes to the request functions again on each
// call.
FontPtr RichTextRegistry::ResolveFont(std::string_view name) {
    const std::int32_t hash = HashName(name);
    if (FontPtr f = Instance()->FindFont(hash)) return f;
    FontPtr f = base::FromValue<FontPtr>(Ask(Request::Font, hash, name));
    // The instance is fetched again because a request function may have replaced it during Ask.
    if (f) Instance()->AddFont(hash, f);
    return f;
}

MaterialPtr RichTextRegistry::ResolveMaterial(std::string_view name) {
    const std::int32_t hash = HashName(name);
    if (MaterialPtr m = Instance()->FindMaterial(hash)) return m;
    MaterialPtr m = base::FromValue<MaterialPtr>(Ask(Request::Material, hash, name));
    // If a request function has itself added a material under this hash, that one stays
    // registered, while the caller still gets the answer m.
    if (m) Instance()->AddMaterial(hash, m);
    return m;
}

RichTextSpriteAssetPtr RichTextRegistry::ResolveSpriteAsset(std::string_view name) {
    const std::int32_t hash = HashName(name);
    if (RichTextSpriteAssetPtr a = Instance()->FindSpriteAsset(hash)) return a;
    RichTextSpriteAssetPtr a = base::FromValue<RichTextSpriteAssetPtr>(Ask(Request::SpriteAsset, hash, name));
    if (a) Instance()->AddSpriteAsset(hash, a);
    return a;
}

void RichTextRegistry::AddRequest(Request kind, const base::FunctionPtr& f) {
    // The same function may be added more than once; each entry is counted and needs its own
    // removal.
    if (f) Requests()[static_cast<std::size_t>(kind)].push_back(f);
}

bool RichTextRegistry::RemoveRequest(Request kind, const base::FunctionPtr& f) {
    Handlers& h = Requests()[static_cast<std::size_t>(kind)];
    // The last one added goes first, as with any event.
    auto it = std::find(h.rbegin(), h.rend(), f);
    if (it == h.rend()) return false;
    // A reverse iterator's base lies one element past what it refers to, hence the step. Removing
    // A from [A, B, A] erases index 2 and leaves [A, B].
    h.erase(std::next(it).base());
    return true;
}

std::size_t RichTextRegistry::RequestCount(Request kind) {
    return Requests()[static_cast<std::size_t>(kind)].size();
}

void RichTextRegistry::ClearRequests() {
    for (auto& h : Requests()) h.clear();
}

void RegisterRichTextRegistryTypes() {
    using R = RichTextRegistry;
    // Reading "instance" creates a registry when there is none, while "s_Instance" shows the slot
    // as it is. The lambdas taking a std::string own the text for the length of the call, as the
    // functions behind them only view it.
    base::ClassBuilder<R>("engine.RichTextRegistry", base::TypeKind::Plain, "engine")
        .StaticField("s_Instance", &R::s_Instance, false)
        .StaticProperty("instance", [] { return R::Instance(); })
        .Static("HashName", [](std::string name) { return R::HashName(name); })
        .Params({"name"})
        .Method("FindFont", &R::FindFont)
        .Params({"hash"})
        .Method("FindMaterial", &R::FindMaterial)
        .Params({"hash"})
        .Method("FindSpriteAsset", &R::FindSpriteAsset)
        .Params({"hash"})
        .Method("AddSpriteAsset", [](R& r, RichTextSpriteAssetPtr a) { r.AddSpriteAsset(a); })
        .Params({"spriteAsset"})
        .Static("ResolveFont", [](std::string name) { return R::ResolveFont(name); })
        .Params({"name"})
        .Static("ResolveMaterial", [](std::string name) { return R::ResolveMaterial(name); })
        .Params({"name"})
        .Static("ResolveSpriteAsset", [](std::string name) { return R::ResolveSpriteAsset(name); })
        .Params({"name"});
}

}  // namespace engine
