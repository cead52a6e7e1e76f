#pragma once

#include <functional>
#include <string>

#include "base/Value.h"

namespace PModule {

// Where `require` finds the text of a module: given the asset name ("ui.panel.lua.txt", dots
// kept), the stored bytes (possibly scrambled), or null when there is no such asset.
using LuaSource = std::function<base::BytesPtr(const std::string& assetName)>;

class LuaSources {
public:
    LuaSources() = delete;

    // The source of the running game: the content folder's "lua" folder.
    static LuaSource Default();
    // Files named by the asset name in `dir`; names that would leave the folder find nothing.
    static LuaSource Folder(std::string dir);
    // The source new states use; an empty source restores the default.
    static void Set(LuaSource source);
    static LuaSource Current();
};

}  // namespace PModule
