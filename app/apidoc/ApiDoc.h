#pragma once

// The Lua API reference, made from the type registry after every layer has registered: the
// page "lua-api.md" and annotation stubs for the Lua language server, one file per module
// ("lua-types/PModule.lua", ...). What is there is exactly what a script can reach.

#include <map>
#include <string>

namespace apidoc {

// The documents by their path under docs/, in a fixed order: the same registry gives the same
// bytes. Registers every layer's types first.
std::map<std::string, std::string> Generate();

// Writes them under `dir`, replacing what is there; false with the reason.
bool Write(const std::string& dir, std::string& error);

}  // namespace apidoc
