#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/Value.h"

struct zip;

namespace engine {

// One opened bundle: a zip file whose size and MD5 matched the catalog when it was opened. Entry
// names only select entries; nothing is ever written where an entry name points.
class AssetBundle : public base::Object {
public:
    // Opens the bundle when the file's size and MD5 (32 lower-case hex digits) match; null with
    // a reason otherwise.
    static std::shared_ptr<AssetBundle> Open(const std::string& path, std::int64_t size,
                                             const std::string& md5, std::string& error);
    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    // Reads one entry whole: up to its declared size, which the limits cap, and no further; a
    // short or corrupt entry is an error.
    bool Read(const std::string& entry, std::string& out, std::string& error);

private:
    explicit AssetBundle(zip* za) : za_(za) {}
    zip* za_;
};

// MD5 of bytes as 32 lower-case hex digits.
std::string Md5Hex(std::string_view bytes);

// MD5 of bytes given in pieces.
class Md5Stream {
public:
    Md5Stream();
    ~Md5Stream();
    Md5Stream(const Md5Stream&) = delete;
    Md5Stream& operator=(const Md5Stream&) = delete;
    void Update(const void* data, std::size_t size);
    // 32 lower-case hex digits of what was given since the start (or the last Reset).
    std::string HexDigest();
    void Reset();

private:
    void* ctx_;
};

}  // namespace engine
