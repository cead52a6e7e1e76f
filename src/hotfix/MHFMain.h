#pragma once

// The records of the content update's published trees: the main manifest, the section manifests
// and their file items. Every reader takes a parsed JSON object and raises HotFixError for a
// missing required key or a value of the wrong type.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Value.h"

namespace PModule {

// A manifest or task record that cannot be used (a missing key, a wrong type, a path that leaves
// its root). The update routines turn it into their error result.
class HotFixError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MHFMainKey {
    static constexpr const char* engineVersion = "engineVersion";
    static constexpr const char* version = "version";
    static constexpr const char* basicDir = "basicDir";
    static constexpr const char* sectionArr = "sectionArr";
};

struct MHFSectionKey {
    static constexpr const char* engineVersion = "engineVersion";
    static constexpr const char* version = "version";
    static constexpr const char* hFDic = "hFDic";
};

struct MHFSecItemKey {
    static constexpr const char* path = "path";
    static constexpr const char* mD5 = "mD5";
    static constexpr const char* mD5Z = "mD5Z";
    static constexpr const char* size = "size";
};

// The main manifest: the tree's version and its directories.
class MHFMain : public base::Object {
public:
    std::string engineVersion;
    std::string version;
    std::vector<std::string> basicDir;
    std::vector<std::string> sectionArr;

    // "version", "basicDir" and "sectionArr" are required; the lists hold texts.
    static std::shared_ptr<MHFMain> FromJson(const base::DictPtr& d);
};

// One file of a section.
class MHFSecItem : public base::Object {
public:
    MHFSecItem() = default;
    MHFSecItem(std::string _path, std::optional<std::string> _mD5, std::optional<std::string> _mD5Z,
               std::int64_t _size)
        : path(std::move(_path)), mD5(std::move(_mD5)), mD5Z(std::move(_mD5Z)), size(_size) {}

    std::string path;
    std::optional<std::string> mD5;
    std::optional<std::string> mD5Z;
    std::int64_t size = 0;

    // A new file item, keys "path", "mD5", "mD5Z", "size" in this order, the size as a 64-bit
    // integer; an absent digest is null.
    static base::DictPtr GetJsonData(const std::string& path, const std::optional<std::string>& mD5,
                                     const std::optional<std::string>& mD5Z, std::int64_t size);
    // "path" is required; a digest that is not text counts as absent; "size" is an integer when
    // present.
    static std::shared_ptr<MHFSecItem> FromJson(const base::DictPtr& d);
};

// A section manifest: its version and its files by identity.
class MHFSection : public base::Object {
public:
    std::string engineVersion;
    std::string version;
    std::vector<std::pair<std::string, std::shared_ptr<MHFSecItem>>> hFDic;

    // "version" and "hFDic" are required; every member of "hFDic" is a file item.
    static std::shared_ptr<MHFSection> FromJson(const base::DictPtr& d);
};

namespace hotfix {

// A required member of a manifest or record; HotFixError when it is missing.
const base::Value& Required(const base::DictPtr& d, std::string_view key);
// A required text member.
const std::string& RequiredText(const base::DictPtr& d, std::string_view key);
// The member when it is a string, else none (null, absent and other kinds alike).
std::optional<std::string> TextOrNone(const base::DictPtr& d, std::string_view key);

}  // namespace hotfix

}  // namespace PModule
