#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Downloaded bundles on disk, one folder per bundle name and one per version inside it:
// <folder>/<bundle>/<hash>/<file>, the hash being the 32 lower-case hex digits of the bundle's
// MD5. A version enters only complete: it is written under a hidden staging folder and renamed
// into place once its checks passed. Names, hashes and files that are not plain path segments
// are refused. Main thread only.
class BundleCache {
public:
    // The folder is made when missing; empty text leaves the cache without a folder (not ready).
    void SetFolder(std::string folder);
    const std::string& Folder() const { return folder_; }
    // True once the cache has a folder that exists.
    bool Ready() const;

    // Removes every cached bundle; false when something could not be removed or there is no
    // folder.
    bool ClearCache();
    // The folders of the cache that exist (one here).
    std::vector<std::string> CacheFolders() const;
    // The bundle names cached in a folder of the cache, sorted.
    std::vector<std::string> Entries(const std::string& cacheFolder) const;
    // The versions of a bundle that hold a file, sorted.
    std::vector<std::string> CachedVersions(const std::string& bundle) const;
    // Removes one version; false when it was not there or the name or hash is not plain.
    bool ClearCachedVersion(const std::string& bundle, const std::string& hash);

    // Where a version's file lies (empty text for names that are not plain).
    std::string PathOf(const std::string& bundle, const std::string& hash, const std::string& file) const;
    // The version's file exists with this size.
    bool IsCached(const std::string& bundle, const std::string& hash, const std::string& file,
                  std::int64_t size) const;

    // A version being written. Dropped without Commit, it leaves nothing behind.
    class Stage {
    public:
        ~Stage();
        Stage(const Stage&) = delete;
        Stage& operator=(const Stage&) = delete;
        bool Write(const std::uint8_t* data, std::size_t size, std::string& error);
        // Drops what was written (the answer starts over).
        bool Restart(std::string& error);

    private:
        friend class BundleCache;
        Stage() = default;
        int fd_ = -1;
        std::string temp_, target_;
    };
    std::unique_ptr<Stage> Begin(const std::string& bundle, const std::string& hash, const std::string& file,
                                 std::string& error);
    // Moves the staged file into place, replacing an older copy of the same version.
    bool Commit(Stage& stage, std::string& error);

private:
    std::string folder_;
};

}  // namespace engine
