#pragma once

// Relative paths from manifests and task records, joined to a root that is a folder or an
// address. Such a path may begin with one separator, which is dropped; what is left must stay
// below the root.

#include <string>
#include <string_view>

namespace PModule::hotfix {

// The relative path with one leading "/" dropped. HotFixError when what is left is absolute,
// has a ".." part or a NUL, or (with `isDir`) names the root itself: empty, "." or only
// separators and "." parts.
std::string RelPath(std::string_view rel, bool isDir = false);

// `root` and a checked relative path with one "/" between; the root itself for an empty path.
std::string Join(std::string_view root, std::string_view rel);

// Join for a root on this machine: the relative path is checked (RelPath) and, where the parts
// exist, links may not lead out of the root either. HotFixError otherwise.
std::string JoinLocal(const std::string& root, std::string_view rel, bool isDir = false);

// The last part of a section's path, its name ("pack/b/" and "/pack/b" give "b").
std::string SectionName(std::string_view path);

// True for an address the request service reads from this machine ("file:" or a bare path).
bool IsLocalAddress(std::string_view root);

}  // namespace PModule::hotfix
