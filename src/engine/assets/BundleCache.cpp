/*
 * Keeps downloaded bundles on disk as folder/bundle/hash/file and answers every query from the
 * file system, with no index in memory. A download goes from Begin through Stage::Write to a
 * temporary file in the staging folder, and Commit then renames it to its final path. A Stage
 * dropped before a successful Commit deletes its temporary file. SetFolder has to come first,
 * because an empty folder makes queries come back empty or false and Begin fail.
 */
#include "engine/assets/BundleCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/assets/AssetCatalog.h"
#include "engine/io/StaleFiles.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The leading dot keeps this folder out of Children's listings and stops CacheName from accepting
// it as a bundle. Being inside the cache folder, it normally shares a file system with the
// targets, which rename needs.
constexpr const char* kStaging = ".staging";

// Lists the visible subfolders or the regular files of a directory, sorted because directory order
// is unspecified. A directory that cannot be opened gives an empty list.
std::vector<std::string> Children(const std::string& dir, bool folders) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        // Links are never followed out of the cache.
        if (e.is_symlink(ec)) continue;
        if (folders ? e.is_directory(ec) : e.is_regular_file(ec)) out.push_back(std::move(name));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A bundle name or file of the cache: a plain segment, not hidden (the staging folder is).
bool CacheName(const std::string& name) {
    // Indexing an empty std::string at 0 reads its terminator, so this is well defined for any
    // name.
    return IsPlainName(name) && name[0] != '.';
}

// Call this straight after the failing system call, before anything else can overwrite errno.
std::string Errno(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

}  // namespace

void BundleCache::SetFolder(std::string folder) {
    folder_ = std::move(folder);
    if (folder_.empty()) return;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // Downloads that a kill interrupted left their parts behind; those of live writers stay.
    SweepDeadWriters(folder_ + "/" + kStaging, ".part", false, false);
}

// Looks at the disk on each call, so a folder that could not be created, or was removed later, is
// noticed here.
bool BundleCache::Ready() const {
    std::error_code ec;
    return !folder_.empty() && fs::is_directory(folder_, ec);
}

// Empties the cache folder, staging included, but keeps the folder itself. One entry that cannot
// be removed does not stop the rest; it only turns the result false.
bool BundleCache::ClearCache() {
    if (!Ready()) return false;
    bool ok = true;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder_, ec)) {
        std::error_code rm;
        fs::remove_all(e.path(), rm);
        if (rm) ok = false;
    }
    return ok && !ec;
}

std::vector<std::string> BundleCache::CacheFolders() const {
    if (!Ready()) return {};
    return {folder_};
}

// The comparison is by exact text: after SetFolder("/c"), asking for "/c/" gives an empty list.
std::vector<std::string> BundleCache::Entries(const std::string& cacheFolder) const {
    if (!Ready() || cacheFolder != folder_) return {};
    return Children(folder_, true);
}

std::vector<std::string> BundleCache::CachedVersions(const std::string& bundle) const {
    std::vector<std::string> out;
    if (!Ready() || !CacheName(bundle)) return out;
    const std::string dir = folder_ + "/" + bundle;
    // A hash folder counts as a version only if it holds at least one visible regular file, so an
    // empty one is left out.
    for (auto& hash : Children(dir, true))
        if (IsMd5Hex(hash) && !Children(dir + "/" + hash, false).empty()) out.push_back(std::move(hash));
    return out;
}

bool BundleCache::ClearCachedVersion(const std::string& bundle, const std::string& hash) {
    if (!Ready() || !CacheName(bundle) || !IsMd5Hex(hash)) return false;
    const fs::path dir = fs::path(folder_) / bundle / hash;
    std::error_code ec;
    // The link test is needed because is_directory follows links.
    if (fs::is_symlink(dir, ec) || !fs::is_directory(dir, ec)) return false;
    fs::remove_all(dir, ec);
    if (ec) return false;
    // The bundle's folder goes with its last version.
    if (fs::is_empty(dir.parent_path(), ec)) fs::remove(dir.parent_path(), ec);
    // The version is already gone here, so a failure to tidy the parent folder does not change the
    // result.
    return true;
}

// Builds the path without touching the disk; an empty string means a part was refused. With folder
// "/c", bundle "ui", file "ui.bin" and a valid hash H, the result is "/c/ui/H/ui.bin".
std::string BundleCache::PathOf(const std::string& bundle, const std::string& hash,
                                const std::string& file) const {
    if (folder_.empty() || !CacheName(bundle) || !IsMd5Hex(hash) || !CacheName(file)) return {};
    return folder_ + "/" + bundle + "/" + hash + "/" + file;
}

bool BundleCache::IsCached(const std::string& bundle, const std::string& hash, const std::string& file,
                           std::int64_t size) const {
    const std::string path = PathOf(bundle, hash, file);
    struct stat st {};
    // lstat examines the entry itself, so a link fails the regular-file test. A file of any other
    // length counts as not cached.
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == size;
}

BundleCache::Stage::~Stage() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool BundleCache::Stage::Write(const std::uint8_t* data, std::size_t size, std::string& error) {
    // write may accept only part of the data: if 4 of 10 bytes go through, the next round starts
    // at byte 4 with 6 left. An interrupted call is simply repeated.
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = Errno("cannot write " + temp_);
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool BundleCache::Stage::Restart(std::string& error) {
    // Both steps are needed: truncating leaves the file offset where it was, and the next write
    // would then leave a gap of zeros at the start.
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) {
        error = Errno("cannot rewrite " + temp_);
        return false;
    }
    return true;
}

std::unique_ptr<BundleCache::Stage> BundleCache::Begin(const std::string& bundle, const std::string& hash,
                                                       const std::string& file, std::string& error) {
    static std::atomic<unsigned> counter{0};
    const std::string target = PathOf(bundle, hash, file);
    if (target.empty()) {
        error = "the bundle cache takes plain names only";
        return nullptr;
    }
    std::error_code ec;
    const std::string staging = folder_ + "/" + kStaging;
    fs::create_directories(staging, ec);
    std::unique_ptr<Stage> stage(new Stage());
    stage->target_ = target;
    // The process id separates concurrent processes and the atomic counter separates stages within
    // one, so two downloads of the same version never share a file.
    stage->temp_ = staging + "/" + bundle + "." + hash + "." + std::to_string(::getpid()) + "_" +
                   std::to_string(counter++) + ".part";
    stage->fd_ = ::open(stage->temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (stage->fd_ < 0) {
        error = Errno("cannot create " + stage->temp_);
        // Clearing the name keeps the destructor from unlinking a file this stage did not open.
        stage->temp_.clear();
        return nullptr;
    }
    return stage;
}

bool BundleCache::Commit(Stage& stage, std::string& error) {
    // On disk before it is published: a cached version is never a torn file.
    if (::fsync(stage.fd_) != 0) {
        error = Errno("cannot write " + stage.temp_);
        return false;
    }
    ::close(stage.fd_);
    // Stops the destructor from closing the number again, when it might already belong to another
    // open file.
    stage.fd_ = -1;
    std::error_code ec;
    fs::create_directories(fs::path(stage.target_).parent_path(), ec);
    if (ec || ::rename(stage.temp_.c_str(), stage.target_.c_str()) != 0) {
        error = Errno("cannot place " + stage.target_);
        return false;
    }
    // The file now lives under its target name, so the destructor has nothing left to remove.
    stage.temp_.clear();
    return true;
}

}  // namespace engine
