#pragma once

// The update's writes and deletions. Every write lands whole, by a temporary file and a rename.

#include <string>
#include <string_view>

namespace PModule::hotfix {

// False when the file could not be written (the old one, if any, stays).
bool WriteFile(const std::string& path, std::string_view data);
void RemoveFile(const std::string& path);
// A file, a link or a folder with all it holds; nothing when there is none.
void RemoveTree(const std::string& path);

// Called at each operation boundary of the functions above (before and after a write, before a
// deletion). The crash tests' player installs one that ends the process at a chosen boundary;
// nothing else does.
using OperationHook = void (*)();
void SetOperationHook(OperationHook hook);

}  // namespace PModule::hotfix
