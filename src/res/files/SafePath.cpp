#include "res/files/SafePath.h"

#include "base/Text.h"
#include "core/PDebug.h"
#include "engine/io/FileUtil.h"

namespace PModule {

bool SafePath::Contains(const std::string& base, const std::string& path) {
    return engine::PathWithin(base, path);
}

std::string SafePath::Join(const std::string& base, std::string_view relative) {
    // An empty base would mean the working folder: it is most often the empty result of a join
    // refused before, and must not become a place to write.
    if (base.empty()) {
        PDebug::LogError("SafePath refused a path without a folder: \"" + base::Abbreviate(relative) + "\"");
        return {};
    }
    std::string_view rel = relative;
    if (!rel.empty() && rel.front() == '/') rel.remove_prefix(1);
    if (rel.empty()) return base;
    if (std::string joined = engine::JoinWithin(base, rel); !joined.empty()) return joined;
    PDebug::LogError("SafePath refused a path outside its folder: \"" + base::Abbreviate(relative) +
                     "\" in \"" + base::Abbreviate(base) + "\"");
    return {};
}

}  // namespace PModule
