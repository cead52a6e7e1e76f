/*
 * Turns the JSON text of an asset catalog into CatalogData and back, refusing names, paths and
 * addresses that are not of a plain form. ParseCatalog checks the size limits first, then reads
 * the bundles, then the entries, because entries refer to bundles by name. Reader does the work
 * for each element and keeps the reason for a failure, which ParseCatalog passes on. The small
 * Is... functions are pure checks on text that touch neither disk nor network. WriteCatalog leaves
 * out optional members whose empty form the parser would refuse.
 */
#include "engine/assets/AssetCatalog.h"

#include <cctype>
#include <set>

#include "base/Limits.h"
#include "engine/io/Json.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Each reading method returns false once something is wrong, with the reason in error, so calls
// can be chained with || and stop at the first failure. An optional member that is absent leaves
// the output as it was, which is how callers supply defaults.
struct Reader {
    std::string error;

    bool Fail(const std::string& where, const std::string& what) {
        error = where + ": " + what;
        return false;
    }
    bool Text(const json& o, const char* key, std::string& out, const std::string& where, bool required) {
        auto it = o.find(key);
        if (it == o.end()) return !required || Fail(where, std::string("needs \"") + key + "\"");
        if (!it->is_string()) return Fail(where, std::string("\"") + key + "\" must be text");
        out = it->get<std::string>();
        return true;
    }
    bool Texts(const json& o, const char* key, std::vector<std::string>& out, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return true;
        if (!it->is_array()) return Fail(where, std::string("\"") + key + "\" must be a list of texts");
        for (const auto& e : *it) {
            if (!e.is_string()) return Fail(where, std::string("\"") + key + "\" must be a list of texts");
            out.push_back(e.get<std::string>());
        }
        return true;
    }
    // Needs exactly n numbers. A failure part way leaves the earlier ones written, so the output
    // counts only when the result is true.
    bool Numbers(const json& o, const char* key, float* out, std::size_t n, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return true;
        if (!it->is_array() || it->size() != n)
            return Fail(where, std::string("\"") + key + "\" must be " + std::to_string(n) + " numbers");
        for (std::size_t i = 0; i < n; ++i) {
            if (!(*it)[i].is_number())
                return Fail(where, std::string("\"") + key + "\" must be " + std::to_string(n) + " numbers");
            out[i] = (*it)[i].get<float>();
        }
        return true;
    }

    bool Bundle(const json& b, CatalogBundle& out, const std::string& where) {
        if (!b.is_object()) return Fail(where, "a bundle must be an object");
        // "path" is required only when there is no "url"; the presence of "url" alone, even an
        // empty one, makes the bundle a remote one for the checks below.
        if (!Text(b, "name", out.name, where, true) || !Text(b, "url", out.url, where, false) ||
            !Text(b, "path", out.path, where, !b.contains("url")) || !Text(b, "md5", out.md5, where, true))
            return false;
        if (out.name.empty()) return Fail(where, "a bundle needs a name");
        std::string here = where + "/" + out.name;
        if (b.contains("url")) {
            // The name becomes a folder of the bundle cache.
            if (!IsPlainName(out.name) || out.name[0] == '.')
                return Fail(here, "a remote bundle's name must be a plain file name");
            const std::string file = AddressFileName(out.url);
            if (!IsWebAddress(out.url) || !IsPlainName(file) || file[0] == '.')
                return Fail(here, "\"url\" must be an http or https address of a file");
        } else if (!IsPlainRelativePath(out.path)) {
            return Fail(here, "\"path\" must stay inside the catalog folder");
        }
        // Upper-case digits are refused because AssetBundle::Open compares the digest as text with
        // lower-case output, so they could never match.
        if (!IsMd5Hex(out.md5)) return Fail(here, "\"md5\" must be 32 lower-case hex digits");
        auto size = b.find("size");
        // 10.0 is not an integer to the JSON library and fails. A number of 2^63 or more turns
        // negative in the conversion and fails as well; 0 is accepted.
        if (size == b.end() || !size->is_number_integer() || size->get<std::int64_t>() < 0)
            return Fail(here, "\"size\" must be a whole number of bytes");
        out.size = size->get<std::int64_t>();
        return true;
    }

    // `bundles` must already hold the names of all bundles in the catalog, since "bundle" and
    // "deps" are looked up in it.
    bool Entry(const json& e, CatalogEntry& out, const std::string& where,
               const std::set<std::string>& bundles) {
        if (!e.is_object()) return Fail(where, "an entry must be an object");
        if (!Text(e, "address", out.address, where, true)) return false;
        if (out.address.empty()) return Fail(where, "an entry needs an address");
        std::string here = where + "/" + out.address;
        if (!Text(e, "type", out.type, here, true) || !Text(e, "provider", out.provider, here, true) ||
            !Text(e, "bundle", out.bundle, here, false) || !Text(e, "path", out.path, here, true) ||
            !Texts(e, "labels", out.labels, here) || !Texts(e, "deps", out.deps, here))
            return false;
        // The type has to be registered, and known to AssetKinds, before a catalog that names it
        // is parsed; otherwise the whole catalog is refused.
        out.typeInfo = base::TypeRegistry::Instance().FindByFullName(out.type);
        if (!out.typeInfo || !AssetKinds::Find(out.typeInfo))
            return Fail(here, "\"" + out.type + "\" is no asset type");
        // A bundle entry's path only selects a name inside the zip, so it just has to be
        // non-empty. A file entry's path leads to the disk and must be a plain relative one.
        if (out.provider == "bundle") {
            if (!bundles.count(out.bundle)) return Fail(here, "unknown bundle \"" + out.bundle + "\"");
            if (out.path.empty()) return Fail(here, "needs the entry name in \"path\"");
        } else if (out.provider == "file") {
            if (!IsPlainRelativePath(out.path))
                return Fail(here, "\"path\" must stay inside the catalog folder");
        } else {
            return Fail(here, "\"provider\" must be \"bundle\" or \"file\"");
        }
        for (const std::string& d : out.deps)
            if (!bundles.count(d)) return Fail(here, "unknown bundle \"" + d + "\" in \"deps\"");
        if (auto subs = e.find("subAssets"); subs != e.end()) {
            if (!subs->is_array()) return Fail(here, "\"subAssets\" must be a list");
            for (const auto& s : *subs) {
                SubAssetDesc d;
                if (!s.is_object()) return Fail(here, "a sub-asset must be an object");
                if (!Text(s, "name", d.name, here, true)) return false;
                if (d.name.empty()) return Fail(here, "a sub-asset needs a name");
                // Without "pivot" the pivot stays at the middle, (0.5, 0.5). "rect" has no
                // default: the zeros are replaced, or the entry fails.
                float r[4] = {0, 0, 0, 0}, p[2] = {0.5f, 0.5f};
                if (!s.contains("rect")) return Fail(here + "[" + d.name + "]", "needs \"rect\"");
                if (!Numbers(s, "rect", r, 4, here + "[" + d.name + "]") ||
                    !Numbers(s, "pivot", p, 2, here + "[" + d.name + "]"))
                    return false;
                d.rect = Rect(r[0], r[1], r[2], r[3]);
                d.pivot = Vector2(p[0], p[1]);
                out.subAssets.push_back(std::move(d));
            }
        }
        return true;
    }
};

}  // namespace

bool IsMd5Hex(std::string_view s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A single path segment: "a.zip" passes, while "a/b", "..", "." and the empty name do not.
bool IsPlainName(std::string_view name) {
    return IsPlainRelativePath(name) && name.find('/') == std::string_view::npos;
}

bool IsWebAddress(std::string_view a) {
    auto starts = [&](std::string_view scheme) {
        if (a.size() <= scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != scheme[i]) return false;
        return true;
    };
    // `rest` is where the host starts; 0 stands for neither scheme.
    std::size_t rest = starts("https://") ? 8 : starts("http://") ? 7 : 0;
    if (rest == 0) return false;
    std::size_t hostEnd = a.find_first_of("/?#", rest);
    return hostEnd != rest && a.find_first_of(" \t\r\n", 0) == std::string_view::npos;
}

std::string AddressFileName(std::string_view a) {
    // The query and fragment go first, so a slash inside them is not taken for the last one of the
    // path.
    a = a.substr(0, a.find_first_of("?#"));
    std::size_t scheme = a.find("://");
    std::size_t pathStart = scheme == std::string_view::npos ? 0 : a.find('/', scheme + 3);
    // An address with a host but no path has no file name. Without this return, the search below
    // would find the slashes of "://" and give the host instead.
    if (pathStart == std::string_view::npos) return {};
    std::size_t slash = a.rfind('/');
    // With no slash at all, rfind gives npos and npos + 1 wraps to 0, so the whole text is the
    // name.
    return std::string(a.substr(slash + 1));
}

// Judges the text alone, segment by segment. Only a whole segment of "." or ".." is refused, so
// "..a/b" passes. Backslashes are refused since some platforms take them as separators, and a null
// character because it would end the path early in C calls.
bool IsPlainRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    std::size_t i = 0;
    // The <= lets a trailing slash be seen: for "a/" the second round starts at 2, the size, finds
    // an empty segment and fails. For "a/b" i becomes 4 after the last segment and the loop ends.
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string_view::npos) j = path.size();
        std::string_view seg = path.substr(i, j - i);
        if (seg == ".." || seg.empty() || seg == ".") return false;
        i = j + 1;
    }
    return true;
}

// `out` is emptied first and is meant for use only when the result is true, since a failure can
// come after parts of it were filled.
bool ParseCatalog(std::string_view text, CatalogData& out, std::string& error) {
    out = {};
    const auto& limits = base::GetLimits();
    if (static_cast<std::int64_t>(text.size()) > limits.catalogFileSize) {
        error = "catalog larger than " + std::to_string(limits.catalogFileSize) + " bytes";
        return false;
    }
    json j;
    std::string why;
    if (!ParseJsonBounded(text, j, why)) {
        error = "not valid JSON: " + why;
        return false;
    }
    Reader r;
    if (!j.is_object() || !j.contains("catalog")) {
        error = "not an asset catalog (no \"catalog\" member)";
        return false;
    }
    if (auto remote = j.find("remoteHash"); remote != j.end()) {
        const std::string file = remote->is_string() ? AddressFileName(remote->get<std::string>()) : "";
        // The name needs something before ".hash": "c.hash" has 6 characters and passes, ".hash"
        // has 5 and fails. The length test also keeps size() - 5 from wrapping below zero.
        if (!remote->is_string() || !IsWebAddress(remote->get<std::string>()) || !IsPlainName(file) ||
            file.size() <= 5 || file.compare(file.size() - 5, 5, ".hash") != 0) {
            error = "\"remoteHash\" must be an http or https address of a \".hash\" file";
            return false;
        }
        out.remoteHash = remote->get<std::string>();
    }
    auto bundles = j.find("bundles");
    auto entries = j.find("entries");
    // "bundles" may be absent, as for a catalog of loose files; "entries" must be there but may be
    // empty.
    if ((bundles != j.end() && !bundles->is_array()) || entries == j.end() || !entries->is_array()) {
        error = "\"bundles\" and \"entries\" must be lists";
        return false;
    }
    // Bundles and entries share one limit, checked before any of them is read.
    std::size_t count = entries->size() + (bundles != j.end() ? bundles->size() : 0);
    if (static_cast<std::int64_t>(count) > limits.catalogEntries) {
        error = "catalog holds more than " + std::to_string(limits.catalogEntries) + " entries and bundles";
        return false;
    }
    std::set<std::string> names;
    if (bundles != j.end()) {
        for (std::size_t i = 0; i < bundles->size(); ++i) {
            CatalogBundle b;
            if (!r.Bundle((*bundles)[i], b, "bundles[" + std::to_string(i) + "]")) {
                error = r.error;
                return false;
            }
            // Entries find their bundle by name, so a name may stand for one bundle only.
            // Addresses are not compared: entries with the same address are all kept.
            if (!names.insert(b.name).second) {
                error = "bundles: \"" + b.name + "\" appears twice";
                return false;
            }
            out.bundles.push_back(std::move(b));
        }
    }
    out.entries.reserve(entries->size());
    for (std::size_t i = 0; i < entries->size(); ++i) {
        CatalogEntry e;
        if (!r.Entry((*entries)[i], e, "entries[" + std::to_string(i) + "]", names)) {
            error = r.error;
            out = {};
            return false;
        }
        out.entries.push_back(std::move(e));
    }
    return true;
}

// The ordered JSON type keeps members in the order they are added, so equal data gives equal text.
// The type is written by name only, as typeInfo is looked up again on reading. Text that is not
// valid UTF-8 makes dump throw.
std::string WriteCatalog(const CatalogData& data) {
    using oj = nlohmann::ordered_json;
    oj doc = oj::object();
    doc["catalog"] = 1;
    // An empty address would be refused by ParseCatalog, so the member is left out instead.
    if (!data.remoteHash.empty()) doc["remoteHash"] = data.remoteHash;
    oj bundles = oj::array();
    for (const auto& b : data.bundles) {
        // Only a remote bundle gets a "url": Reader::Bundle goes by its presence, so an empty one
        // on a local bundle would make the catalog unreadable.
        if (b.IsRemote())
            bundles.push_back(oj{{"name", b.name}, {"url", b.url}, {"size", b.size}, {"md5", b.md5}});
        else
            bundles.push_back(oj{{"name", b.name}, {"path", b.path}, {"size", b.size}, {"md5", b.md5}});
    }
    doc["bundles"] = std::move(bundles);
    oj entries = oj::array();
    for (const auto& e : data.entries) {
        oj o = oj::object();
        o["address"] = e.address;
        o["type"] = e.type;
        o["labels"] = e.labels;
        o["provider"] = e.provider;
        if (e.provider == "bundle") o["bundle"] = e.bundle;
        o["path"] = e.path;
        o["deps"] = e.deps;
        if (!e.subAssets.empty()) {
            oj subs = oj::array();
            // The inner braces hold numbers, so they become JSON lists, in the order Reader::Entry
            // reads them: x, y, width, height and then x, y.
            for (const auto& s : e.subAssets)
                subs.push_back(oj{{"name", s.name},
                                  {"rect", {s.rect.x, s.rect.y, s.rect.width, s.rect.height}},
                                  {"pivot", {s.pivot.x, s.pivot.y}}});
            o["subAssets"] = std::move(subs);
        }
        entries.push_back(std::move(o));
    }
    doc["entries"] = std::move(entries);
    return doc.dump(2) + "\n";
}

}  // namespace engine
