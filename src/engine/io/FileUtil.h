#pragma once

#include <string>
#include <string_view>

namespace engine {

// Reads a whole file as bytes. False when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out);
enum class FileAccess { Default, UserOnly };

// Writes through a temporary file in the same folder, flushed to disk, then renamed over the
// target, so readers see either the old or the new file. Creates the folder first. UserOnly
// files are readable and writable by their owner alone, whatever the old file allowed.
bool WriteFileAtomic(const std::string& path, std::string_view data, FileAccess access = FileAccess::Default);

// True when `path` names `base` itself or something below it, links resolved for the parts that
// exist.
bool PathWithin(const std::string& base, const std::string& path);
// `base` joined with a relative path that must stay inside it: no absolute part, no ".." above
// the base, no link leading out. Empty text when refused.
std::string JoinWithin(const std::string& base, std::string_view relative);

}  // namespace engine
