/*
 * Supplies the two callbacks behind module loading: one turns an asset name into bytes, the other
 * words where a missed name was looked for. Each has a resource manager form and a plain folder
 * form. Set swaps both under one mutex, and Current and CurrentWhere hand out copies that run
 * outside the lock, falling back to the default while the installed source is empty.
 */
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

LuaWhere& InstalledWhere() {
    static LuaWhere where;
    return where;
}

base::BytesPtr ReadIn(const std::string& dir, const std::string& assetName) {
    if (dir.empty() || assetName.empty()) return nullptr;
    // Module names are script input: the join keeps them inside the folder.
    std::string path = SafePath::Join(dir, assetName);
    std::error_code ec;
    // An empty path is the join's refusal of the name. The error_code overload makes a failed
    // lookup count as no such file instead of throwing.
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
    // The lambda owns its copy of dir, so the source outlives the caller's string.
    return [dir = std::move(dir)](const std::string& assetName) { return ReadIn(dir, assetName); };
}

LuaWhere LuaSources::DefaultWhere() {
    return [](const std::string& assetName) {
        auto res = PSltCtr::Slt<PResCtr>(false);
        engine::Engine* e = engine::Engine::CurrentOrNull();
        const std::string root = e ? e->Assets().PackagedRoot() : std::string();
        std::string out = "looked in the catalog's script sources (" +
                          std::to_string(res ? res->srcIndex.Size() : 0) +
                          " from the labels loaded so far) and in the packaged store " + root;
        if (!res || !res->innerIndex) return out + ", whose MResInner.txt was not read";
        if (const std::string* path = res->innerIndex->Find(assetName))
            return out + ": MResInner.txt maps it to \"" + *path + "\", which is not there";
        out += ": MResInner.txt has no line for it";
        std::error_code ec;
        if (!root.empty() && std::filesystem::is_regular_file(SafePath::Join(root, assetName), ec)) {
            // Only the last extension goes: "ui.panel.lua.txt" gives the key "ui.panel.lua". A
            // name without a dot stays whole, since rfind then gives npos.
            const std::string stem = assetName.substr(0, assetName.rfind('.'));
            out += " (the file is there: add \"" + assetName + "\": \"" + stem + "\" to MResInner.txt)";
        }
        return out;
    };
}

LuaWhere LuaSources::FolderWhere(std::string dir) {
    return [dir = std::move(dir)](const std::string&) { return "looked in " + dir; };
}

void LuaSources::Set(LuaSource source, LuaWhere where) {
    std::lock_guard lock(Mu());
    Installed() = std::move(source);
    InstalledWhere() = std::move(where);
}

LuaWhere LuaSources::CurrentWhere() {
    std::lock_guard lock(Mu());
    // Tests the source, not the where: after Set with a source alone the result is an empty
    // function, to be checked before it is called.
    if (Installed()) return InstalledWhere();
    return DefaultWhere();
}

LuaSource LuaSources::Current() {
    std::lock_guard lock(Mu());
    return Installed() ? Installed() : Default();
}

}  // namespace PModule
