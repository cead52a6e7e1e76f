#include <sys/statfs.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#include "res/codec/PEncode.h"
#include "res/files/PFileCtr.h"
#include "res/files/PFileCtrDetail.h"

namespace PModule {

namespace fs = std::filesystem;
using filedetail::Describe;
using filedetail::DescribeCurrent;
using filedetail::ErrorLog;
using filedetail::FileStage;

// ---- the task handle ----

bool PFileTask::IsCompleted() const {
    std::lock_guard lock(mu_);
    return completed_;
}

bool PFileTask::HasFailed() const {
    std::lock_guard lock(mu_);
    return failed_;
}

std::string PFileTask::Error() const {
    std::lock_guard lock(mu_);
    return error_;
}

base::Value PFileTask::Result() const {
    std::lock_guard lock(mu_);
    return result_;
}

void PFileTask::WhenDone(std::function<void()> next) {
    if (!next) return;
    {
        std::lock_guard lock(mu_);
        if (!completed_) {
            next_.push_back(std::move(next));
            return;
        }
    }
    next();
}

void PFileTask::Finish(std::unique_lock<std::mutex>& lock) {
    completed_ = true;
    std::vector<std::function<void()>> next = std::move(next_);
    next_.clear();
    lock.unlock();
    for (auto& n : next) n();
}

void PFileTask::SetResult(base::Value result) {
    std::unique_lock lock(mu_);
    if (completed_) return;
    result_ = std::move(result);
    Finish(lock);
}

void PFileTask::SetError(std::string error) {
    std::unique_lock lock(mu_);
    if (completed_) return;
    error_ = std::move(error);
    failed_ = true;
    Finish(lock);
}

namespace {

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The file's content as the file holds it, digested the way CreateMD5 reports files.
std::string TextDigest(const std::string& text) {
    std::string d = PEncode::MD5Str(text);
    for (char& c : d) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return d;
}

// Runs a callback given by the caller; a throw is reported and does not stop the operation.
template <class F>
void Guard(const char* what, F&& f) {
    try {
        f();
    } catch (...) {
        ErrorLog(std::string(what) + " callback error:" + DescribeCurrent());
    }
}

}  // namespace

PFileTaskPtr PFileCtr::FailedTask(const std::exception& e) {
    auto task = std::make_shared<PFileTask>();
    task->SetError(Describe(e));
    return task;
}

// ---- reads and writes that come back to their starter ----

PFileTaskPtr PFileCtr::ReadBinaryAsync(const std::string& path) {
    auto task = std::make_shared<PFileTask>();
    if (!FileExists(path)) {
        task->SetResult(nullptr);
        return task;
    }
    const bool fromWorker = filedetail::OnFileWorker();
    try {
        filedetail::RunOnWorker([task, path, fromWorker] {
            base::BytesPtr bytes;
            std::string error;
            try {
                // Opened for reading only, so read-only files can be read.
                bytes = base::MakeBytes(filedetail::ReadAll(path));
            } catch (...) {
                error = DescribeCurrent();
            }
            filedetail::ReturnToStarter(fromWorker, [task, bytes, error] {
                if (!error.empty())
                    task->SetError(error);
                else
                    task->SetResult(bytes);
            });
        });
    } catch (const std::exception& e) {
        task->SetError(Describe(e));
    }
    return task;
}

PFileTaskPtr PFileCtr::WriteBinaryAsync(const std::string& path, const base::BytesPtr& buffer,
                                        BytesCallback cb) {
    auto task = std::make_shared<PFileTask>();
    const bool fromWorker = filedetail::OnFileWorker();
    auto fail = [task, cb](const std::string& description) {
        ErrorLog("WriteBinaryAsync error:" + description);
        if (cb) Guard("WriteBinaryAsync", [&] { cb(nullptr); });
        task->SetResult(nullptr);
    };
    std::shared_ptr<FileStage> stage;
    try {
        if (!buffer) throw std::invalid_argument("the buffer is null");
        DirExistOrCreate(path);
        stage = std::make_shared<FileStage>(path);
    } catch (...) {
        fail(DescribeCurrent());
        return task;
    }
    try {
        filedetail::RunOnWorker([task, stage, buffer, cb, fail, fromWorker]() mutable {
            std::string error;
            try {
                stage->Write(buffer->data(), buffer->size());
                // Closed and in place before the callback, which may read the file.
                stage->Commit();
            } catch (...) {
                error = DescribeCurrent();
            }
            stage.reset();
            filedetail::ReturnToStarter(fromWorker, [task, buffer, cb, fail, error] {
                if (!error.empty()) {
                    fail(error);
                    return;
                }
                if (cb) Guard("WriteBinaryAsync", [&] { cb(buffer); });
                task->SetResult(nullptr);
            });
        });
    } catch (...) {
        fail(DescribeCurrent());
    }
    return task;
}

PFileTaskPtr PFileCtr::Save2JsonTextAsync(const std::string& path, std::string text,
                                          std::function<void()> callback) {
    auto task = std::make_shared<PFileTask>();
    const bool fromWorker = filedetail::OnFileWorker();
    std::shared_ptr<FileStage> stage;
    try {
        if (FileExists(path)) {
            // The file's bytes against the text's UTF-8 bytes: comparing an ASCII form would take
            // "a?b" on disk for the new text "aéb" and never write it.
            std::string a = TextDigest(text);
            std::string b = CreateMD5(path, false);
            if (a == b) {
                if (callback) callback();
                task->SetResult(nullptr);
                return task;
            }
            PDebug::Log("Save2JsonFileAsync datain:" + a + ",datainFile:" + b + ",path:" + path);
        } else {
            DirExistOrCreate(path);
        }
        stage = std::make_shared<FileStage>(path);
    } catch (const std::exception& e) {
        task->SetError(Describe(e));
        return task;
    }
    auto data = std::make_shared<std::string>(std::move(text));
    try {
        filedetail::RunOnWorker([task, stage, data, callback, fromWorker]() mutable {
            std::string error;
            try {
                stage->Write(data->data(), data->size());
                stage->Commit();
            } catch (...) {
                error = DescribeCurrent();
            }
            stage.reset();
            filedetail::ReturnToStarter(fromWorker, [task, callback, error] {
                if (!error.empty()) {
                    task->SetError(error);
                    return;
                }
                try {
                    if (callback) callback();
                } catch (...) {
                    task->SetError(DescribeCurrent());
                    throw;
                }
                task->SetResult(nullptr);
            });
        });
    } catch (const std::exception& e) {
        task->SetError(Describe(e));
    }
    return task;
}

// ---- copies and moves, finished on workers ----

namespace {
// On a worker: the source copied into the stage, the stage put in place (over the destination, or
// only where there is none), then the source removed when asked. The task ends with 1, or
// through `fail`.
void FinishCopyOnWorker(const std::string& source, std::shared_ptr<FileStage> stage, bool replace,
                        bool removeSource, const PFileTaskPtr& task,
                        std::function<void(const std::string&)> fail) {
    filedetail::RunOnWorker([=]() mutable {
        try {
            filedetail::CopyInto(source, *stage);
            if (replace)
                stage->Commit();
            else
                stage->CommitNoReplace();
            stage.reset();
            // The source goes only once its copy is complete and in place.
            if (removeSource) fs::remove(source);
            task->SetResult(1);
        } catch (...) {
            stage.reset();
            fail(DescribeCurrent());
        }
    });
}
}  // namespace

PFileTaskPtr PFileCtr::CopyFileAsync(const std::string& sourceFilePath, const std::string& destFilePath,
                                     SourceOptions sourceFileOptions, bool overwrite) {
    auto task = std::make_shared<PFileTask>();
    auto fail = [task](const std::string& description) {
        ErrorLog("CopyFile Error:" + description);
        task->SetResult(0);
    };
    std::shared_ptr<FileStage> stage;
    try {
        if (!FileExists(sourceFilePath)) filedetail::Fail("Could not find file", sourceFilePath, ENOENT);
        std::error_code ec;
        if (!overwrite && (fs::exists(fs::symlink_status(destFilePath, ec))))
            filedetail::Fail("The file already exists", destFilePath, EEXIST);
        stage = std::make_shared<FileStage>(destFilePath);
    } catch (...) {
        fail(DescribeCurrent());
        return task;
    }
    try {
        FinishCopyOnWorker(sourceFilePath, std::move(stage), overwrite,
                           sourceFileOptions == SourceOptions::DeleteSource, task, fail);
    } catch (...) {
        fail(DescribeCurrent());
    }
    return task;
}

namespace {
// Waits on a worker for the task, then hands its result to the callback there.
void ThenOnWorker(const PFileTaskPtr& task, PFileCtr::ResultCallback cb, const char* what) {
    task->WhenDone([task, cb = std::move(cb), what] {
        auto call = [task, cb, what] {
            int result = task->HasFailed() ? 0 : task->Result().AsInt();
            if (cb) Guard(what, [&] { cb(result); });
        };
        // A task that ended before its hand-off completed on the caller's thread.
        if (filedetail::OnFileWorker())
            call();
        else
            filedetail::RunOnWorker(call);
    });
}
}  // namespace

void PFileCtr::CopyFile(const std::string& srcPath, const std::string& desPath, ResultCallback cb) {
    ThenOnWorker(CopyFileAsync(srcPath, desPath, SourceOptions::None, false), std::move(cb), "CopyFile");
}

void PFileCtr::MoveFile(const std::string& srcPath, const std::string& desPath, ResultCallback cb) {
    ThenOnWorker(InternalMoveToAsync(srcPath, desPath), std::move(cb), "MoveFile");
}

PFileTaskPtr PFileCtr::InternalMoveToAsync(const std::string& sourceFilePath,
                                           const std::string& destFilePath) {
    if (IsUncPath(sourceFilePath) || IsNetworkDrive(sourceFilePath) || IsUncPath(destFilePath) ||
        IsNetworkDrive(destFilePath))
        return CopyFileAsync(sourceFilePath, destFilePath, SourceOptions::DeleteSource, false);

    auto task = std::make_shared<PFileTask>();
    auto fail = [task](const std::string& description) {
        ErrorLog("InternalMoveToAsync error:" + description);
        task->SetResult(0);
    };
    try {
        if (!FileExists(sourceFilePath)) {
            ErrorLog("InternalMoveToAsync error: " + sourceFilePath + " not exist");
            task->SetResult(0);
            return task;
        }
        // A rename replaces the destination in one step, so a failed move never loses it.
        if (std::rename(sourceFilePath.c_str(), destFilePath.c_str()) == 0) {
            task->SetResult(1);
            return task;
        }
        if (errno != EXDEV) filedetail::Fail("Could not move file", sourceFilePath, errno);
        // Another volume: a complete copy beside the destination, renamed over it, then the
        // source goes.
        FinishCopyOnWorker(sourceFilePath, std::make_shared<FileStage>(destFilePath), true, true, task, fail);
    } catch (...) {
        fail(DescribeCurrent());
    }
    return task;
}

bool PFileCtr::IsUncPath(const std::string& path) {
    // "\\server\share...". A leading "//" is an ordinary absolute path here.
    if (path.size() < 5 || path[0] != '\\' || path[1] != '\\' || path[2] == '\\') return false;
    std::size_t end = path.find('\\', 2);
    return end != std::string::npos && end + 1 < path.size() && path[end + 1] != '\\';
}

bool PFileCtr::IsNetworkDrive(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    if (ec) return false;
    // The nearest part of the path that exists tells the file system.
    while (!p.empty() && !fs::exists(p, ec)) {
        fs::path parent = p.parent_path();
        if (parent == p) break;
        p = parent;
    }
    struct statfs st {};
    if (p.empty() || ::statfs(p.c_str(), &st) != 0) return false;
    switch (static_cast<unsigned long>(st.f_type)) {
        case 0x6969:      // NFS
        case 0x517B:      // SMB
        case 0xFF534D42:  // CIFS
        case 0xFE534D42:  // SMB2
        case 0x5346414F:  // AFS
        case 0x73757245:  // Coda
        case 0x564C:      // NCP
        case 0x00C36400:  // Ceph
            return true;
        default:
            return false;
    }
}

}  // namespace PModule
