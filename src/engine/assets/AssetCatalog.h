#pragma once

// The asset catalog file, the project's own format (JSON):
//   { "catalog": 1,
//     "remoteHash": "https://host/A/catalog/catalog_main.hash",
//     "bundles": [ { "name": "base", "path": "base.bundle", "size": 1234,
//                    "md5": "<32 lower-case hex digits>" },
//                  { "name": "remote_basic", "url": "https://host/A/remote_basic_<md5>.bundle",
//                    "size": 5678, "md5": "<md5>" } ],
//     "entries": [ { "address": "MResCfg.txt", "type": "engine.TextAsset",
//                    "labels": ["base"], "provider": "bundle", "bundle": "base",
//                    "path": "MResCfg.txt", "deps": [],
//                    "subAssets": [ { "name": "a", "rect": [x, y, w, h], "pivot": [0.5, 0.5] } ] } ] }
// An entry's keys are its address and its labels (content labels and the quality keys "hd" and
// "ld"). Its provider is "bundle" (the entry `path` inside the zip file of `bundle`) or "file"
// (a loose file at `path`, relative to the catalog's folder). `deps` names further bundles the
// entry needs. Bundle paths are relative to the catalog's folder. A bundle with a "url" is remote:
// it is downloaded into the bundle cache, and its name (a plain file name) is its entry there.
// "remoteHash" is the address of the ".hash" of this catalog's remote version, whose catalog
// lies beside it with the ending ".json"; the ".hash" holds the MD5 of that catalog's bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/TypeRegistry.h"
#include "engine/assets/AssetKinds.h"

namespace engine {

struct CatalogBundle {
    std::string name;
    std::string path;  // local bundles
    std::int64_t size = 0;
    std::string md5;
    std::string url;  // remote bundles

    bool IsRemote() const { return !url.empty(); }
};

struct CatalogEntry {
    std::string address;
    std::string type;  // registered full type name
    std::vector<std::string> labels;
    std::string provider;  // "bundle" or "file"
    std::string bundle;
    std::string path;
    std::vector<std::string> deps;
    std::vector<SubAssetDesc> subAssets;

    const base::TypeInfo* typeInfo = nullptr;  // resolved when read
};

struct CatalogData {
    std::string remoteHash;
    std::vector<CatalogBundle> bundles;
    std::vector<CatalogEntry> entries;
};

// Reads a catalog; false with a one-line message naming the place on malformed input (bad JSON,
// a wrong value type, an unknown asset type or bundle, a bad digest, an absolute or climbing
// path, more entries than the limits allow).
bool ParseCatalog(std::string_view json, CatalogData& out, std::string& error);
// The catalog's text: two-space indented JSON in a fixed member order, ending in a line feed.
std::string WriteCatalog(const CatalogData& data);

// Whether a relative path stays where it is joined: not empty, not absolute, no ".." segment,
// no back slash or NUL.
bool IsPlainRelativePath(std::string_view path);
// One plain path segment: a relative path without "/".
bool IsPlainName(std::string_view name);
// Whether an address is http or https (the scheme in any case) with a host.
bool IsWebAddress(std::string_view address);
// The last segment of an address's path, without its query or fragment.
std::string AddressFileName(std::string_view address);
bool IsMd5Hex(std::string_view text);

}  // namespace engine
