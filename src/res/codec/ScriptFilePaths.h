#pragma once

#include <string>

namespace PModule {

// The check that the codecs' file forms apply to paths scripts give them. The folders scripts may
// use are the file service's to know: it installs its check when it registers. Until then every
// such path is refused.
class ScriptFilePaths {
public:
    ScriptFilePaths() = delete;
    // Each gives the path back, or raises a std::runtime_error naming it.
    using Check = const std::string& (*)(const std::string& path);
    static void Install(Check read, Check write);
    static const std::string& Read(const std::string& path);
    static const std::string& Write(const std::string& path);
};

}  // namespace PModule
