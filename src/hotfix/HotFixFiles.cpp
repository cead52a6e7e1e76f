/*
 * Carries out the update's file writes and deletions, calling an optional hook at the boundaries
 * of each operation.
 */
#include "hotfix/HotFixFiles.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include "engine/io/FileUtil.h"

namespace PModule::hotfix {

namespace fs = std::filesystem;

namespace {

std::atomic<OperationHook> hook{nullptr};

void Boundary() {
    // The pointer is loaded once, so a hook cleared meanwhile cannot turn into a null call.
    if (OperationHook h = hook.load()) h();
}

}  // namespace

void SetOperationHook(OperationHook h) {
    hook.store(h);
}

bool WriteFile(const std::string& path, std::string_view data) {
    Boundary();
    const bool ok = engine::WriteFileAtomic(path, data);
    Boundary();
    return ok;
}

void RemoveFile(const std::string& path) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link is still removed.
    if (!fs::exists(fs::symlink_status(path, ec))) return;
    Boundary();
    fs::remove(path, ec);
}

void RemoveTree(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return;
    Boundary();
    fs::remove_all(path, ec);
}

}  // namespace PModule::hotfix
