#pragma once

#include <stdexcept>
#include <string>

namespace PModule {

// A path a script handed to the file service or a codec that names something outside the
// folders scripts may use.
class ScriptPathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folders scripts reach through the file service: they read and write the persistent and
// cache folders, and read the packaged content. Links are resolved for the part of a path that
// exists; a relative path counts from the working folder, as the file system reads it.
class ScriptPaths {
public:
    ScriptPaths() = delete;
    // `path` itself when scripts may read it; raises ScriptPathError otherwise.
    static const std::string& Read(const std::string& path);
    // `path` itself when scripts may write, move or delete it; raises ScriptPathError otherwise.
    static const std::string& Write(const std::string& path);
};

}  // namespace PModule
