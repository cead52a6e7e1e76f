/*
 * Turns a JSON description into a PackSpec, and a PackSpec into an output folder of zip bundles,
 * loose files and a catalog. ReadPackSpec fills the spec without opening the source files it
 * names. Pack then takes the bundles one after another: it reads and test-loads the contents,
 * writes the zip, measures the written file and then adds bundle and entries to the shared
 * CatalogData. Loose files follow and the catalog comes last, so a pack that fails earlier does
 * not reach the catalog, though bundles and files already written stay. Failure is reported as
 * false with the reason in `error`.
 */
#include "engine/assets/AssetPacker.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include <zip.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Json.h"

namespace engine {

namespace {

using json = nlohmann::json;

// 2020-01-01 00:00 as a DOS date and time, for every entry.
constexpr zip_uint16_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;
// The upper 16 bits of a zip entry's external attributes hold the Unix mode, here a regular file
// with permissions 0644. They are read that way because the entry is marked ZIP_OPSYS_UNIX when
// the attributes are set.
constexpr zip_uint32_t kFileMode = 0100644u << 16;

// A key the description does not know is a mistake (a misspelt "bundles" would pack nothing).
bool KnownKeys(const json& j, std::initializer_list<const char*> known, const std::string& where,
               std::string& error) {
    // Callers pass an object. For an array, items() would give the indices as keys, so ReadEntry
    // tests is_object() before it calls this.
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        if (std::any_of(known.begin(), known.end(), [&](const char* k) { return key == k; })) continue;
        std::string list;
        for (const char* k : known) list += std::string(list.empty() ? "" : ", ") + k;
        error = where + ": unknown key \"" + key + "\" (known: " + list + ")";
        return false;
    }
    return true;
}

// Fills `e` from one entry object. `loose` tells an entry of the "files" list from one in a bundle
// and decides whether e.name is read from "path" or from "name"; the other of the two then counts
// as an unknown key. Absent texts stay empty, and the defaults for type and name are settled
// later, in ToCatalogEntry. On false `e` may be partly filled, and the callers drop it.
bool ReadEntry(const json& j, PackEntry& e, bool loose, const std::string& where, std::string& error) {
    auto fail = [&](const std::string& what) {
        error = where + ": " + what;
        return false;
    };
    if (!j.is_object()) return fail("an entry must be an object");
    if (!KnownKeys(j, {"file", "address", "type", "labels", loose ? "path" : "name", "deps", "subAssets"},
                   where, error))
        return false;
    // An absent key is no error and leaves `out` as it was, so the required texts are tested for
    // emptiness after all of them are read.
    auto text = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_string()) return fail(std::string("\"") + key + "\" must be text");
        out = it->get<std::string>();
        return true;
    };
    auto texts = [&](const char* key, std::vector<std::string>& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_array()) return fail(std::string("\"") + key + "\" must be a list of texts");
        for (const auto& v : *it) {
            if (!v.is_string()) return fail(std::string("\"") + key + "\" must be a list of texts");
            out.push_back(v.get<std::string>());
        }
        return true;
    };
    if (!text("address", e.address) || !text("type", e.type) || !text("file", e.source) ||
        !text(loose ? "path" : "name", e.name) || !texts("labels", e.labels) || !texts("deps", e.deps))
        return false;
    if (e.address.empty()) return fail("an entry needs an address");
    // The description has no key for inline data, so an entry read here must name a file.
    // PackEntry::data serves specs that are built in code.
    if (e.source.empty()) return fail("\"" + e.address + "\" needs a \"file\"");
    if (auto subs = j.find("subAssets"); subs != j.end()) {
        if (!subs->is_array()) return fail("\"subAssets\" must be a list");
        for (const auto& s : *subs) {
            SubAssetDesc d;
            // Unknown keys are reported before absent ones, so a misspelt "rect" is named in the
            // message instead of being reported as missing. A value that is no object skips this
            // test and is refused by the next one.
            if (s.is_object() && !KnownKeys(s, {"name", "rect", "pivot"}, where + " sub-asset", error))
                return false;
            // contains() comes before each s[...] because `s` is const, and operator[] on a const
            // json object requires that the key exists.
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("rect") ||
                !s["rect"].is_array() || s["rect"].size() != 4)
                return fail("a sub-asset needs a \"name\" and a \"rect\" of 4 numbers");
            d.name = s["name"].get<std::string>();
            for (const auto& n : s["rect"])
                if (!n.is_number()) return fail("a sub-asset needs a \"rect\" of 4 numbers");
            d.rect = Rect(s["rect"][0].get<float>(), s["rect"][1].get<float>(), s["rect"][2].get<float>(),
                          s["rect"][3].get<float>());
            // The pivot is optional; without one `d` keeps the default of SubAssetDesc.
            if (auto p = s.find("pivot"); p != s.end()) {
                if (!p->is_array() || p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number())
                    return fail("a sub-asset's \"pivot\" must be 2 numbers");
                d.pivot = Vector2((*p)[0].get<float>(), (*p)[1].get<float>());
            }
            e.subAssets.push_back(std::move(d));
        }
    }
    return true;
}

// The entry's content, from its source file or its inline data.
bool Content(const PackSpec& spec, const PackEntry& e, std::string& out, std::string& error) {
    // No source means inline data, even when that is empty: the entry is then packed with no
    // bytes.
    if (e.source.empty()) {
        out = e.data;
        return true;
    }
    std::string path = JoinWithin(spec.sourceDir, e.source);
    if (path.empty()) {
        error = "\"" + e.address + "\": \"" + e.source + "\" leaves the source folder";
        return false;
    }
    if (!ReadWholeFile(path, out)) {
        error = "\"" + e.address + "\": cannot read " + e.source;
        return false;
    }
    return true;
}

// Builds the catalog's record of an entry and proves that the content loads: the kind's loader
// runs on the very bytes that will be packed, and the objects it makes are dropped on return.
// `provider` and `bundle` are left to the caller, which knows where the entry goes.
bool ToCatalogEntry(const PackEntry& e, const std::string& content, CatalogEntry& c, std::string& error) {
    c.address = e.address;
    c.type = e.type;
    if (c.type.empty()) {
        // The source file's extension counts before the address's: a source "src/a.txt" with the
        // address "intro" is judged by the source. When several kinds read the extension, the
        // first one is taken.
        auto kinds = AssetKinds::ForExtension(ExtensionOf(e.source.empty() ? e.address : e.source));
        if (kinds.empty()) {
            error = "\"" + e.address + "\": no asset type reads its extension; give a \"type\"";
            return false;
        }
        c.type = kinds.front()->type->fullName;
    }
    const base::TypeInfo* t = base::TypeRegistry::Instance().FindByFullName(c.type);
    const AssetKind* kind = AssetKinds::Find(t);
    if (!kind) {
        error = "\"" + e.address + "\": \"" + c.type + "\" is no asset type";
        return false;
    }
    c.labels = e.labels;
    c.path = e.name.empty() ? e.address : e.name;
    c.deps = e.deps;
    c.subAssets = e.subAssets;
    std::vector<base::ObjectPtr> objects;
    // The trial load uses the name derived from the catalog path, not from the source file, and
    // the sub-assets as the catalog will list them.
    AssetSource src{AssetNameOf(c.path), content, &c.subAssets};
    std::string why;
    if (!kind->load(src, objects, why)) {
        error = "\"" + e.address + "\" does not load as " + c.type + ": " + why;
        return false;
    }
    return true;
}

}  // namespace

// Declared ahead because ReadPackSpec, which calls it, comes first. The `static` here also gives
// the definition further down internal linkage, although the word is not repeated there.
static bool ReadPackSpecText(const std::string& descriptionPath, PackSpec& out, std::string& error);

// The json library throws when a value has the wrong type: a text for "compress", for instance,
// makes value() raise a type_error. Catching it here turns it into a reason like the others. On
// false `out` may hold part of the description.
bool ReadPackSpec(const std::string& descriptionPath, PackSpec& out, std::string& error) {
    try {
        return ReadPackSpecText(descriptionPath, out, error);
    } catch (const json::exception& e) {
        error = descriptionPath + ": " + e.what();
        return false;
    }
}

bool ReadPackSpecText(const std::string& descriptionPath, PackSpec& out, std::string& error) {
    // Starts again from the defaults, so nothing of an earlier read remains in `out`.
    out = {};
    std::string text;
    if (!ReadWholeFile(descriptionPath, text)) {
        error = "cannot read " + descriptionPath;
        return false;
    }
    json j;
    std::string why;
    if (!ParseJsonBounded(text, j, why) || !j.is_object()) {
        error = descriptionPath + ": not a JSON object" + (why.empty() ? "" : ": " + why);
        return false;
    }
    if (!KnownKeys(j, {"bundles", "files", "remoteUrl", "remoteHash", "catalogPath", "hashFile"},
                   descriptionPath, error))
        return false;
    std::error_code ec;
    // Made absolute first, because the parent path of a bare "pack.json" would be empty; this way
    // it is the current folder.
    out.sourceDir = std::filesystem::absolute(descriptionPath, ec).parent_path().string();
    if (auto bundles = j.find("bundles"); bundles != j.end()) {
        if (!bundles->is_array()) {
            error = descriptionPath + ": \"bundles\" must be a list";
            return false;
        }
        for (const auto& b : *bundles) {
            PackBundle pb;
            if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) {
                error = descriptionPath + ": a bundle needs a \"name\"";
                return false;
            }
            // The name is known to be text by now, which the message built here relies on.
            if (!KnownKeys(b, {"name", "path", "compress", "remote", "entries"},
                           descriptionPath + ": bundle \"" + b["name"].get<std::string>() + "\"", error))
                return false;
            pb.name = b["name"].get<std::string>();
            pb.path = b.value("path", pb.name + ".bundle");
            pb.compress = b.value("compress", false);
            pb.remote = b.value("remote", false);
            // The list order is kept and becomes the order in the zip and in the catalog. The
            // index goes into the messages, so the third entry of bundle "base" is reported as
            // "base[2]".
            if (auto entries = b.find("entries"); entries != b.end() && entries->is_array())
                for (std::size_t i = 0; i < entries->size(); ++i) {
                    PackEntry e;
                    if (!ReadEntry((*entries)[i], e, false, pb.name + "[" + std::to_string(i) + "]", error))
                        return false;
                    pb.entries.push_back(std::move(e));
                }
            out.bundles.push_back(std::move(pb));
        }
    }
    out.remoteUrl = j.value("remoteUrl", std::string());
    out.remoteHash = j.value("remoteHash", std::string());
    // The fallback is the value `out` already holds, so the default is kept in PackSpec alone.
    out.catalogPath = j.value("catalogPath", out.catalogPath);
    out.hashFile = j.value("hashFile", false);
    if (auto files = j.find("files"); files != j.end() && files->is_array())
        for (std::size_t i = 0; i < files->size(); ++i) {
            PackEntry e;
            if (!ReadEntry((*files)[i], e, true, "files[" + std::to_string(i) + "]", error)) return false;
            out.files.push_back(std::move(e));
        }
    return true;
}

namespace {

// Where a bundle is written, relative to the output folder and in full; empty when refused.
bool BundlePath(const PackSpec& spec, const PackBundle& b, bool nested, const std::string& outDir,
                std::string& rel, std::string& path, std::string& error) {
    // A remote bundle's name becomes part of a file name and of a web address, hence the plain
    // name. The "/" is required because PublishBundle joins remoteUrl and the file name without
    // adding one.
    if (b.remote && (!IsPlainName(b.name) || spec.remoteUrl.empty() || spec.remoteUrl.back() != '/')) {
        error =
            "bundle \"" + b.name + "\": a remote bundle needs a plain name and \"remoteUrl\" ending in \"/\"";
        return false;
    }
    // The catalog records `rel`, which counts from the output folder. With the catalog in a
    // sub-folder the two places differ, so just the bundles listed by their full address are
    // taken.
    if (!b.remote && nested) {
        error = "bundle \"" + b.name + "\": a catalog in a sub-folder takes remote bundles only";
        return false;
    }
    // The digest that names a remote bundle is known only after the zip is written, so bundle
    // "base" is first written as ".base.packing" and renamed by PublishBundle. A local bundle goes
    // straight to its path, which may be empty in a spec built in code.
    rel = b.remote ? "." + b.name + ".packing" : b.path.empty() ? b.name + ".bundle" : b.path;
    path = IsPlainRelativePath(rel) ? JoinWithin(outDir, rel) : std::string();
    if (path.empty()) {
        error = "bundle \"" + b.name + "\": its path must stay inside the output folder";
        return false;
    }
    return true;
}

// The zip file of a bundle's entries, with fixed times and modes so that the same input gives the
// same bytes.
bool WriteBundleZip(const PackBundle& b, const std::string& path, const std::vector<CatalogEntry>& entries,
                    const std::vector<std::string>& contents, std::string& error) {
    int zerr = 0;
    // ZIP_TRUNCATE drops what an archive already at this path contains; otherwise the new entries
    // would be added to the old ones.
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
    if (!za) {
        error = "bundle \"" + b.name + "\": cannot create " + path;
        return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < entries.size() && ok; ++i) {
        // The final 0 leaves the buffer with the caller. libzip reads it as late as zip_close, so
        // `contents` must stay unchanged until then.
        zip_source_t* src = zip_source_buffer(za, contents[i].data(), contents[i].size(), 0);
        zip_int64_t idx = src ? zip_file_add(za, entries[i].path.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            // zip_file_add takes over the source on success only, so after a failure it still has
            // to be freed here.
            if (src) zip_source_free(src);
            error = "bundle \"" + b.name + "\": entry \"" + entries[i].path + "\": " + zip_strerror(za);
            ok = false;
            break;
        }
        auto index = static_cast<zip_uint64_t>(idx);
        // The calls are chained, so the first one that fails leaves its reason in the archive for
        // the message below. Level 9 is the strongest deflate and means nothing for stored
        // entries.
        ok = zip_set_file_compression(za, index, b.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9) == 0 &&
             zip_file_set_dostime(za, index, kDosTime, kDosDate, 0) == 0 &&
             zip_file_set_external_attributes(za, index, 0, ZIP_OPSYS_UNIX, kFileMode) == 0;
        if (!ok) error = "bundle \"" + b.name + "\": " + zip_strerror(za);
    }
    if (!ok) {
        zip_discard(za);
        return false;
    }
    // The contents are compressed and written here. A failed close leaves the archive open, so it
    // has to be discarded as well.
    if (zip_close(za) != 0) {
        error = "bundle \"" + b.name + "\": " + zip_strerror(za);
        zip_discard(za);
        return false;
    }
    return true;
}

// Lists a written bundle in the catalog with its size and digest; a remote one is renamed after
// its digest first.
bool PublishBundle(const PackSpec& spec, const PackBundle& b, const std::string& rel, const std::string& path,
                   const std::string& outDir, CatalogData& catalog, std::string& error) {
    std::string written;
    // Size and digest come from the bytes on disk, because the download side compares what it
    // receives with exactly these two values.
    if (!ReadWholeFile(path, written)) {
        error = "bundle \"" + b.name + "\": cannot read back " + path;
        return false;
    }
    const std::string md5 = Md5Hex(written);
    if (!b.remote) {
        // A local bundle is listed with a path and no address, a remote one below with an address
        // and no path.
        catalog.bundles.push_back({b.name, rel, static_cast<std::int64_t>(written.size()), md5, ""});
        return true;
    }
    // The hash in the file name tells the versions apart on the server and in caches.
    const std::string file = b.name + "_" + md5 + ".bundle";
    std::error_code ec;
    // Unchanged input gives the same digest and so the same name; packing it again replaces that
    // file and adds no second one.
    std::filesystem::rename(path, outDir + "/" + file, ec);
    if (ec) {
        error = "bundle \"" + b.name + "\": cannot write " + file;
        return false;
    }
    catalog.bundles.push_back(
        {b.name, "", static_cast<std::int64_t>(written.size()), md5, spec.remoteUrl + file});
    return true;
}

// Reads and test-loads all entries before the zip is begun, so a bad entry leaves no new bundle
// behind. `contents` and `entries` run in parallel: WriteBundleZip takes the bytes of entries[i]
// from contents[i]. The entries join the catalog after the bundle they name.
bool PackOneBundle(const PackSpec& spec, const PackBundle& b, bool nested, const std::string& outDir,
                   CatalogData& catalog, std::string& error) {
    std::string rel, path;
    if (!BundlePath(spec, b, nested, outDir, rel, path, error)) return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::vector<std::string> contents;
    contents.reserve(b.entries.size());
    std::vector<CatalogEntry> entries;
    for (const auto& e : b.entries) {
        std::string content;
        CatalogEntry c;
        if (!Content(spec, e, content, error) || !ToCatalogEntry(e, content, c, error)) return false;
        c.provider = "bundle";
        c.bundle = b.name;
        contents.push_back(std::move(content));
        entries.push_back(std::move(c));
    }
    if (!WriteBundleZip(b, path, entries, contents, error) ||
        !PublishBundle(spec, b, rel, path, outDir, catalog, error))
        return false;
    for (auto& e : entries) catalog.entries.push_back(std::move(e));
    return true;
}

// Works file by file, so files before a failing one are already in the output folder when this
// returns false.
bool PackLooseFiles(const PackSpec& spec, const std::string& outDir, CatalogData& catalog,
                    std::string& error) {
    for (const auto& e : spec.files) {
        std::string content;
        CatalogEntry c;
        if (!Content(spec, e, content, error) || !ToCatalogEntry(e, content, c, error)) return false;
        c.provider = "file";
        // Here c.path becomes a real place on disk, so it has to be a plain relative path before
        // it is joined to the output folder.
        std::string path = IsPlainRelativePath(c.path) ? JoinWithin(outDir, c.path) : std::string();
        if (path.empty()) {
            error = "\"" + e.address + "\": its path must stay inside the output folder";
            return false;
        }
        if (!WriteFileAtomic(path, content)) {
            error = "\"" + e.address + "\": cannot write " + path;
            return false;
        }
        catalog.entries.push_back(std::move(c));
    }
    return true;
}

// The catalog, checked by reading it back, and beside it its ".hash" when asked for.
bool WriteCatalogFiles(const PackSpec& spec, const std::string& catalogFile, const CatalogData& catalog,
                       std::string& error) {
    std::string text = WriteCatalog(catalog);
    CatalogData check;
    // BuildCatalog uses the same parser when the catalog is loaded. What it would refuse there is
    // refused here, before an existing catalog file is replaced.
    if (!ParseCatalog(text, check, error)) {
        error = "the catalog would not read back: " + error;
        return false;
    }
    if (!WriteFileAtomic(catalogFile, text)) {
        error = "cannot write " + catalogFile;
        return false;
    }
    if (!spec.hashFile) return true;
    std::string hashFile = catalogFile;
    // Cuts the extension only when the last dot belongs to the file name: "out.d/catalog.json"
    // becomes "out.d/catalog", while "out.d/catalog" stays whole.
    if (auto dot = hashFile.rfind('.'); dot != std::string::npos && dot > hashFile.rfind('/'))
        hashFile.erase(dot);
    if (!WriteFileAtomic(hashFile + ".hash", Md5Hex(text))) {
        error = "cannot write " + hashFile + ".hash";
        return false;
    }
    return true;
}

}  // namespace

bool Pack(const PackSpec& spec, const std::string& outDir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    // Tests for the folder and not the result of create_directories, which returns false when the
    // folder already exists.
    if (!std::filesystem::is_directory(outDir, ec)) {
        error = "cannot create " + outDir;
        return false;
    }
    // A "/" puts the catalog below the output folder, which makes BundlePath refuse local bundles
    // and the test further down refuse loose files.
    const bool nested = spec.catalogPath.find('/') != std::string::npos;
    const std::string catalogFile =
        IsPlainRelativePath(spec.catalogPath) ? JoinWithin(outDir, spec.catalogPath) : "";
    if (catalogFile.empty()) {
        error = "the catalog's path must stay inside the output folder";
        return false;
    }
    CatalogData catalog;
    catalog.remoteHash = spec.remoteHash;
    std::set<std::string> bundleNames;
    for (const auto& b : spec.bundles) {
        // insert().second is false for a name seen before. Catalog entries refer to their bundle
        // by name alone, so two bundles of one name could not be told apart.
        if (b.name.empty() || !bundleNames.insert(b.name).second) {
            error = "bundle \"" + b.name + "\": every bundle needs a name of its own";
            return false;
        }
        if (!PackOneBundle(spec, b, nested, outDir, catalog, error)) return false;
    }
    if (nested && !spec.files.empty()) {
        error = "a catalog in a sub-folder takes remote bundles only";
        return false;
    }
    return PackLooseFiles(spec, outDir, catalog, error) &&
           WriteCatalogFiles(spec, catalogFile, catalog, error);
}

}  // namespace engine
