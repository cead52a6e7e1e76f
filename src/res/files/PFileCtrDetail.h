#pragma once

// Shared internals of the PFileCtr sources.

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"
#include "engine/io/FileStage.h"

namespace PModule::filedetail {

using engine::FileStage;

// One entry of a folder listing. A link counts as what it points to; `isLink` marks it so that
// walks do not descend through it.
struct Entry {
    std::string name;
    bool isDir = false;
    bool isFile = false;
    bool isLink = false;
};

// The entries of a folder sorted by name; raises the file system's error for a missing folder.
std::vector<Entry> List(const std::string& dir);

// The absolute, lexically normal form of a folder path, without a trailing separator.
std::string FullPath(const std::string& path);
// `dir` + "/" + `name`, without doubling a separator.
std::string Join(const std::string& dir, std::string_view name);

// "*" and "?" wildcards on a name.
bool WildcardMatch(const std::string& pattern, const std::string& name);

// An error's description: its type and message.
std::string Describe(const std::exception& e);
std::string DescribeCurrent();

// Raises std::filesystem::filesystem_error for an errno value.
[[noreturn]] void Fail(const std::string& what, const std::string& path, int err);

// The whole file, opened for reading only.
base::Bytes ReadAll(const std::string& path);

// Copies a file's content into a stage, 4096 bytes at a time.
void CopyInto(const std::string& src, FileStage& stage);

// The platform's error log, which the framework's log level does not silence.
void ErrorLog(const std::string& line);

// Runs `work` on a new worker thread.
void RunOnWorker(std::function<void()> work);
bool OnFileWorker();
// Runs `step` back on the thread kind that started an operation: inline on a file worker,
// otherwise on the main thread through PMTDispatcher.
void ReturnToStarter(bool startedOnWorker, std::function<void()> step);

}  // namespace PModule::filedetail
