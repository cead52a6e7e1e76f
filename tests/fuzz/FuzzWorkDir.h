#pragma once

// A folder of the run's own for the files fuzz targets write.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

// Made fresh on first use under the system's temporary folder ($TMPDIR, else /tmp), readable by
// this user only, and removed with what it holds when the run ends: no two runs share a file, and
// no name can be planted for a run in advance.
inline const std::string& WorkDir() {
    static const std::string dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pmodule-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("pmodule fuzz: no folder of its own");
            std::abort();
        }
        return pattern;
    }();
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ec;
                                          std::filesystem::remove_all(dir, ec);
                                      }) == 0;
    (void)removedAtExit;
    return dir;
}

inline std::string WorkFile(const std::string& name) {
    return WorkDir() + "/" + name;
}

}  // namespace fuzz
