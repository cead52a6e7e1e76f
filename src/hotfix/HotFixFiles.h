#pragma once

// The update's writes and deletions. Every write lands whole, by a temporary file and a rename.
// For crash tests, the setting "hotFixCrashAt" (k > 0) ends the process at the k-th operation
// boundary (before or after a write, before a deletion); off when the setting is absent.

#include <string>
#include <string_view>

namespace PModule::hotfix {

// False when the file could not be written (the old one, if any, stays).
bool WriteFile(const std::string& path, std::string_view data);
void RemoveFile(const std::string& path);
// A file, a link or a folder with all it holds; nothing when there is none.
void RemoveTree(const std::string& path);

// The process's exit status at a crash point.
constexpr int kCrashStatus = 86;

}  // namespace PModule::hotfix
