#pragma once

// Temporary files that writers leave when they are killed mid-write. Their names carry the
// writer's process id ("<name>.<pid>_<n><ending>"), so a later process can tell the files of
// dead writers from those of writers still at work.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The process id in a temporary name "<name>.<pid>_<n><ending>" (with `hidden`, the name also
// begins with "."); 0 for any other name.
long TempFileWriter(std::string_view fileName, std::string_view ending, bool hidden);
// True when no process `pid` runs any more. This process and processes of other users count as
// running.
bool WriterGone(long pid);
// Removes the temporaries of dead writers in `folder` and, with `recursive`, below it; links are
// neither followed nor removed. Returns how many were removed.
std::size_t SweepDeadWriters(const std::string& folder, std::string_view ending, bool hidden, bool recursive);
// The hidden temporaries of interrupted whole-file writes (FileStage) in a folder tree.
inline std::size_t SweepStaleStages(const std::string& folder) {
    return SweepDeadWriters(folder, ".tmp", true, true);
}

}  // namespace engine
