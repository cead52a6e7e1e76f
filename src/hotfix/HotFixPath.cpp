/*
 * Checks relative paths part by part and joins them to a root, adding a check against links when
 * the root is local.
 */
#include "hotfix/HotFixPath.h"

#include "hotfix/MHFMain.h"
#include "res/files/SafePath.h"

namespace PModule::hotfix {

std::string RelPath(std::string_view rel, bool isDir) {
    std::string_view r = rel;
    // Only one separator is dropped: "/pack/b" becomes "pack/b", but "//b" still starts with one
    // and is refused.
    if (!r.empty() && r.front() == '/') r.remove_prefix(1);
    auto refuse = [&](const char* why) { throw HotFixError("the path \"" + std::string(rel) + "\" " + why); };
    if (!r.empty() && r.front() == '/') refuse("is absolute");
    if (r.find('\0') != std::string_view::npos) refuse("holds a NUL");
    bool onlyHere = true;
    std::size_t start = 0;
    while (start <= r.size()) {
        std::size_t end = r.find('/', start);
        if (end == std::string_view::npos) end = r.size();
        std::string_view part = r.substr(start, end - start);
        if (part == "..") refuse("leaves its root");
        // One real part is enough: "./a" names something below the root, while "./" does not.
        if (!part.empty() && part != ".") onlyHere = false;
        start = end + 1;
    }
    if (isDir && onlyHere) refuse("names the root itself");
    return std::string(r);
}

std::string Join(std::string_view root, std::string_view rel) {
    std::string out(root);
    // With an empty root the relative path comes back unchanged.
    if (rel.empty() || out.empty()) return out + std::string(rel);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    // A root of "/" keeps its separator, so joining "a" gives "/a" and not "//a".
    if (out.empty() || out.back() != '/') out += '/';
    out += rel;
    return out;
}

std::string JoinLocal(const std::string& root, std::string_view rel, bool isDir) {
    std::string checked = RelPath(rel, isDir);
    std::string joined = Join(root, checked);
    // The text check cannot see links, so the joined path is tested as well; an empty root is
    // refused.
    if (root.empty() || !SafePath::Contains(root, joined))
        throw HotFixError("the path \"" + std::string(rel) + "\" leaves its root \"" + root + "\"");
    return joined;
}

std::string SectionName(std::string_view path) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool IsLocalAddress(std::string_view root) {
    return root.starts_with("file:") || root.starts_with("/");
}

}  // namespace PModule::hotfix
