#include "hotfix/HotFixFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/io/FileUtil.h"
#include "engine/object/Engine.h"

namespace PModule::hotfix {

namespace fs = std::filesystem;

namespace {

void CrashPoint() {
    static long seen = 0;
    engine::Engine* e = engine::Engine::CurrentOrNull();
    const base::Value* at = e && e->Settings() ? e->Settings()->Find("hotFixCrashAt") : nullptr;
    if (!at || !at->IsInteger() || at->AsInt64() <= 0) return;
    if (++seen == at->AsInt64()) {
        std::fflush(nullptr);
        std::_Exit(kCrashStatus);
    }
}

}  // namespace

bool WriteFile(const std::string& path, std::string_view data) {
    CrashPoint();
    const bool ok = engine::WriteFileAtomic(path, data);
    CrashPoint();
    return ok;
}

void RemoveFile(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return;
    CrashPoint();
    fs::remove(path, ec);
}

void RemoveTree(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return;
    CrashPoint();
    fs::remove_all(path, ec);
}

}  // namespace PModule::hotfix
