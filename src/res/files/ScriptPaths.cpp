/*
 * Grants a script's path only when SafePath places it in the persistent or cache folder or, for
 * reads, the asset folder.
 */
#include "res/files/ScriptPaths.h"

#include "base/Text.h"
#include "core/PSltCtr.h"
#include "res/files/PFileCtr.h"
#include "res/files/SafePath.h"

namespace PModule {

namespace {

const std::string& Check(const std::string& path, bool write) {
    auto files = PSltCtr::Slt<PFileCtr>();
    // Without a file service every path is refused. An embedded null is refused because C file
    // calls would stop there and open a shorter name than the one tested.
    if (files && !path.empty() && path.find('\0') == std::string::npos) {
        if (SafePath::Contains(files->GetPersistentDataPath(), path) ||
            SafePath::Contains(files->GetTemporaryCachePath(), path))
            return path;
        if (!write && SafePath::Contains(files->GetAssetDir(), path)) return path;
    }
    throw ScriptPathError("'" + base::Abbreviate(path) + "' is outside the folders scripts may " +
                          (write ? "write" : "read"));
}

}  // namespace

const std::string& ScriptPaths::Read(const std::string& path) {
    return Check(path, false);
}

const std::string& ScriptPaths::Write(const std::string& path) {
    return Check(path, true);
}

}  // namespace PModule
