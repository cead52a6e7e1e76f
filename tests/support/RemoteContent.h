#pragma once

#include <string>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetPacker.h"
#include "support/HttpFixture.h"

namespace test {

// A content tree for catalog updates and downloads: a packaged catalog that names a remote
// version, and remote versions published into a folder the loopback server serves under "/A":
// "/A/catalog/catalog_main.json" beside its ".hash", and the bundles "/A/<name>_<md5>.bundle".
// `host` is the address head written into the catalogs (the server's own by default).
class RemoteContent {
public:
    RemoteContent(HttpFixture& server, const std::string& dir, std::string host = {});

    // The bundles most tests use: "remote_shared" (label "shared"), "remote_basic_hd" and
    // "remote_basic_ld" (labels "basic" and the quality key; both need "remote_shared"),
    // "remote_extra_hd" and "remote_extra_ld" (label "extra"); every entry's text is `size` bytes.
    static std::vector<engine::PackBundle> Standard(std::size_t size = 20000);
    // A text entry of `size` bytes.
    static engine::PackEntry Text(std::string address, std::size_t size, std::vector<std::string> labels,
                                  char fill = 'x');

    // Packs and serves a new remote version made of these bundles.
    void Publish(const std::vector<engine::PackBundle>& bundles);
    // The record of a bundle of the last version published.
    const engine::CatalogBundle& Bundle(const std::string& name) const;
    // The served path of a bundle ("/A/<file>"), and its file on disk.
    std::string ServedPath(const std::string& name) const;
    std::string ServedFile(const std::string& name) const;

    const std::string& PackagedCatalog() const { return packaged_; }
    const std::string& Folder() const { return served_; }
    std::string HashAddress() const { return host_ + "/A/catalog/catalog_main.hash"; }
    std::string CachedCatalog() const { return cache_ + "/catalogs/catalog_main.json"; }
    const std::string& BundleCache() const { return bundleCache_; }
    std::string CatalogCache() const { return cache_ + "/catalogs"; }
    const engine::CatalogData& Published() const { return published_; }

private:
    std::string host_, served_, packaged_, cache_, bundleCache_;
    engine::CatalogData published_;
};

}  // namespace test
