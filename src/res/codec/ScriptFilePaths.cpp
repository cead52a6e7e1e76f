/*
 * Keeps one process-wide check for reading and one for writing, and passes each path through the
 * matching one. While that check is null, the path is refused with an exception.
 */
#include "res/codec/ScriptFilePaths.h"

#include <atomic>
#include <stdexcept>

#include "base/Text.h"

namespace PModule {

namespace {

std::atomic<ScriptFilePaths::Check> g_read{nullptr};
std::atomic<ScriptFilePaths::Check> g_write{nullptr};

const std::string& Apply(ScriptFilePaths::Check check, const std::string& path) {
    if (!check) throw std::runtime_error("no file service to check '" + base::Abbreviate(path) + "'");
    return check(path);
}

}  // namespace

// The two stores are separate, so a concurrent caller may meet the new read check beside the old
// write check.
void ScriptFilePaths::Install(Check read, Check write) {
    g_read = read;
    g_write = write;
}

const std::string& ScriptFilePaths::Read(const std::string& path) {
    return Apply(g_read, path);
}

const std::string& ScriptFilePaths::Write(const std::string& path) {
    return Apply(g_write, path);
}

}  // namespace PModule
