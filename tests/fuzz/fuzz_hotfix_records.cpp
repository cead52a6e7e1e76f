// Update manifests, task records and their paths and versions, as a server or a damaged file
// may hold them.
#include <string>

#include "FuzzSupport.h"
#include "core/PDataParse.h"
#include "hotfix/HotFixPath.h"
#include "hotfix/MHFMain.h"
#include "hotfix/PHotFixCtr.h"

namespace {

using PModule::HotFixError;
using PModule::PHotFixCtr;

// A checked relative path never climbs out of its root or starts at the top.
void CheckPath(const std::string& rel, bool isDir) {
    // A HotFixError is a proper refusal. When RelPath does return, the result must have no leading
    // slash and no ".." as a whole part, so "a/../b" traps while "a..b" passes.
    try {
        const std::string r = PModule::hotfix::RelPath(rel, isDir);
        if (!r.empty() && r.front() == '/') __builtin_trap();
        if (r == ".." || r.starts_with("../") || r.ends_with("/..") || r.find("/../") != std::string::npos)
            __builtin_trap();
    } catch (const HotFixError&) {
    }
}

// Compares a version with itself: 3 is demanded when its format is valid and 0 when it is not. A
// valid version against no version at all must give 2.
void CheckVersion(const base::DictPtr& d) {
    const auto v = PModule::hotfix::TextOrNone(d, "version");
    const bool valid = PHotFixCtr::CheckVersionFormat(v).has_value();
    if (PHotFixCtr::VersionCheck(v, v) != (valid ? 3 : 0)) __builtin_trap();
    if (valid && PHotFixCtr::VersionCheck(std::nullopt, v) != 2) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Engine();
    const base::Value v = PModule::PDataParse::JSONParse(fuzz::Text(data, size));
    if (!v.IsDict()) return 0;
    const base::DictPtr& d = v.AsDict();
    CheckVersion(d);
    // Each record type reads the same dictionary in a try of its own, so a HotFixError from one
    // does not keep the next from running.
    try {
        auto m = PModule::MHFMain::FromJson(d);
        for (const auto& dir : m->basicDir) CheckPath(dir, true);
        for (const auto& dir : m->sectionArr) CheckPath(dir, true);
    } catch (const HotFixError&) {
    }
    try {
        auto s = PModule::MHFSection::FromJson(d);
        for (const auto& [name, item] : s->hFDic) {
            CheckPath(name, false);
            CheckPath(item->path, false);
        }
    } catch (const HotFixError&) {
    }
    try {
        PModule::MHFSecItem::FromJson(d);
    } catch (const HotFixError&) {
    }
    // These two calls stand outside any try, so an exception out of them would end the run.
    PHotFixCtr::RecordMatches(d, "1.0.0.1", std::nullopt);
    PHotFixCtr::RecordMatches(d, std::nullopt, std::nullopt);
    return 0;
}
