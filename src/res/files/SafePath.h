#pragma once

#include <string>
#include <string_view>

namespace PModule {

// Keeps paths that come from scripts, servers or manifests inside the folder they are joined to.
class SafePath {
public:
    SafePath() = delete;

    // `base` joined with `relative` after one leading "/" is dropped ("/a/b" and "a/b" give the
    // same path; empty gives `base`). The text of the join is kept as written. When the result
    // would lie outside `base` (an absolute remainder, ".." above the base, or a link that leads
    // out of it), or when `base` is empty, the join is refused: an error line is logged and the
    // result is empty text.
    static std::string Join(const std::string& base, std::string_view relative);

    // True when `path` names `base` itself or something below it, links resolved for the parts
    // that exist; false for an empty base. Logs nothing.
    static bool Contains(const std::string& base, const std::string& path);
};

}  // namespace PModule
