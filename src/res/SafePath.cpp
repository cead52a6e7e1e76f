#include "res/SafePath.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/PDebug.h"

namespace PModule {

namespace fs = std::filesystem;

namespace {

// ".." segments that climb above the start, read lexically.
bool ClimbsOut(std::string_view rel) {
    int depth = 0;
    std::size_t i = 0;
    while (i <= rel.size()) {
        std::size_t j = rel.find('/', i);
        if (j == std::string_view::npos) j = rel.size();
        std::string_view seg = rel.substr(i, j - i);
        if (seg == "..") {
            if (--depth < 0) return true;
        } else if (!seg.empty() && seg != ".") {
            ++depth;
        }
        i = j + 1;
    }
    return false;
}

// The absolute path with every link of its existing part resolved, as its components.
bool Components(const std::string& path, std::vector<std::string>& out) {
    std::error_code ec;
    fs::path abs = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), ec);
    if (ec) return false;
    fs::path real = fs::weakly_canonical(abs, ec);
    if (ec) return false;
    out.clear();
    for (const fs::path& part : real.lexically_normal()) {
        std::string s = part.string();
        if (!s.empty()) out.push_back(std::move(s));
    }
    return true;
}

}  // namespace

bool SafePath::Contains(const std::string& base, const std::string& path) {
    if (base.empty()) return false;
    std::vector<std::string> b, p;
    if (!Components(base, b) || !Components(path, p)) return false;
    if (p.size() < b.size()) return false;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (b[i] != p[i]) return false;
    return true;
}

std::string SafePath::Join(const std::string& base, std::string_view relative) {
    // An empty base would mean the working folder: it is most often the empty result of a join
    // refused before, and must not become a place to write.
    if (base.empty()) {
        PDebug::LogError("SafePath refused a path without a folder: \"" + std::string(relative) + "\"");
        return {};
    }
    std::string_view rel = relative;
    if (!rel.empty() && rel.front() == '/') rel.remove_prefix(1);
    if (rel.empty()) return base;
    std::string joined;
    if (rel.front() != '/' && !ClimbsOut(rel)) {
        joined = base;
        if (!joined.empty() && joined.back() != '/') joined += '/';
        joined += rel;
        if (Contains(base, joined)) return joined;
    }
    PDebug::LogError("SafePath refused a path outside its folder: \"" + std::string(relative) + "\" in \"" +
                     base + "\"");
    return {};
}

}  // namespace PModule
