#pragma once

#include <functional>
#include <string>

#include "base/Value.h"

namespace PModule {

// Where `require` finds the text of a module: given the asset name ("ui.panel.lua.txt", dots
// kept), the stored bytes (possibly scrambled), or null when there is no such asset.
using LuaSource = std::function<base::BytesPtr(const std::string& assetName)>;
// Where a source looked for a name it did not find, in words for the "module not found" message.
using LuaWhere = std::function<std::string(const std::string& assetName)>;

class LuaSources {
public:
    LuaSources() = delete;

    // The source of the running game: the resource manager's text assets (the catalog's, then
    // the packaged store's through its map "MResInner.txt").
    static LuaSource Default();
    // Files named by the asset name in `dir`; names that would leave the folder find nothing.
    static LuaSource Folder(std::string dir);
    // What the default source and a folder source say about a name they did not find.
    static LuaWhere DefaultWhere();
    static LuaWhere FolderWhere(std::string dir);
    // The source new states use; an empty source restores the default.
    static void Set(LuaSource source, LuaWhere where = {});
    static LuaSource Current();
    static LuaWhere CurrentWhere();
};

}  // namespace PModule
