#include "lua/LuaSource.h"

#include <filesystem>
#include <mutex>

#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "res/files/PFileCtr.h"
#include "res/files/SafePath.h"
#include "res/manager/PResCtr.h"

namespace PModule {

namespace {

std::mutex& Mu() {
    static std::mutex mu;
    return mu;
}

LuaSource& Installed() {
    static LuaSource source;
    return source;
}

base::BytesPtr ReadIn(const std::string& dir, const std::string& assetName) {
    if (dir.empty() || assetName.empty()) return nullptr;
    // Module names are script input: the join keeps them inside the folder.
    std::string path = SafePath::Join(dir, assetName);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return nullptr;
    return PFileCtr::ReadBinary(path);
}

}  // namespace

LuaSource LuaSources::Default() {
    // Scripts are the resource manager's text assets: the catalog's, else the packaged store's.
    return [](const std::string& assetName) -> base::BytesPtr {
        auto res = PSltCtr::Slt<PResCtr>(true);
        return res ? res->GetSrcByteArr(assetName) : nullptr;
    };
}

LuaSource LuaSources::Folder(std::string dir) {
    return [dir = std::move(dir)](const std::string& assetName) { return ReadIn(dir, assetName); };
}

void LuaSources::Set(LuaSource source) {
    std::lock_guard lock(Mu());
    Installed() = std::move(source);
}

LuaSource LuaSources::Current() {
    std::lock_guard lock(Mu());
    return Installed() ? Installed() : Default();
}

}  // namespace PModule
