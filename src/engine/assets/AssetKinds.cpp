/*
 * Keeps the one table of asset kinds and answers which kind loads a type, reads an extension or
 * can serve a request; two helpers split a path into name and extension. Lookups scan in
 * registration order without a lock, so the table must be complete before other threads read it.
 */
#include "engine/assets/AssetKinds.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace engine {

namespace {

// Each kind has its own allocation, so pointers from Find and ForExtension stay valid when the
// vector grows.
std::vector<std::unique_ptr<AssetKind>>& Table() {
    static std::vector<std::unique_ptr<AssetKind>> t;
    return t;
}

}  // namespace

void AssetKinds::Add(AssetKind kind) {
    // Adding a type again overwrites its kind in place, keeping its position and address.
    for (auto& k : Table())
        if (k->type == kind.type) {
            *k = std::move(kind);
            return;
        }
    Table().push_back(std::make_unique<AssetKind>(std::move(kind)));
}

const AssetKind* AssetKinds::Find(const base::TypeInfo* type) {
    if (!type) return nullptr;
    for (auto& k : Table())
        if (k->type == type) return k.get();
    return nullptr;
}

std::vector<const AssetKind*> AssetKinds::ForExtension(std::string_view ext) {
    std::vector<const AssetKind*> out;
    for (auto& k : Table())
        if (std::find(k->extensions.begin(), k->extensions.end(), ext) != k->extensions.end())
            out.push_back(k.get());
    return out;
}

bool AssetKinds::Serves(const AssetKind& kind, const base::TypeInfo* wanted) {
    if (!wanted) return true;
    if (kind.type && kind.type->IsA(wanted)) return true;
    for (const base::TypeInfo* t : kind.yields)
        if (t && t->IsA(wanted)) return true;
    return false;
}

bool AssetKinds::Is(const base::Object& o, const base::TypeInfo* wanted) {
    if (!wanted) return true;
    const base::TypeInfo* t = o.Type();
    return t && t->IsA(wanted);
}

std::string AssetNameOf(std::string_view path) {
    if (auto slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    // A leading dot is kept: ".config" stays whole, and "a.tar.gz" gives "a.tar".
    if (auto dot = path.rfind('.'); dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
    return std::string(path);
}

std::string ExtensionOf(std::string_view path) {
    if (auto slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    auto dot = path.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    std::string ext(path.substr(dot + 1));
    // The cast matters: tolower is undefined for negative char values.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

}  // namespace engine
