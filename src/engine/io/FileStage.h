#pragma once

#include <cstddef>
#include <string>

namespace engine {

// A new file beside its target, published by a rename: the target is either untouched or
// complete. Dropped without a commit, it removes itself. The target's folder must exist.
class FileStage {
public:
    explicit FileStage(std::string target);
    ~FileStage();
    FileStage(const FileStage&) = delete;
    FileStage& operator=(const FileStage&) = delete;

    // The permission bits of the published file (by default those of the file it replaces, or
    // what the process's mask allows).
    void SetMode(unsigned mode);
    void Write(const void* data, std::size_t size);
    // Replaces the target.
    void Commit();
    // Fails with EEXIST, leaving the target alone, when something already exists there.
    void CommitNoReplace();

private:
    void Close();
    std::string target_;
    std::string temp_;
    int fd_ = -1;
};

}  // namespace engine
