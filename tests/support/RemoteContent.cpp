/*
 * Sets up both sides of a catalog update on disk: a packaged catalog holding just the address of
 * the remote hash, and a served folder that Publish fills. The constructor mounts that folder on
 * the server and writes the packaged catalog, so both exist before anything is published. Publish
 * packs bundles and parses the resulting catalog back into published_, and the name lookups work
 * from that parsed copy.
 */
#include "support/RemoteContent.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/io/FileUtil.h"
#include "support/World.h"

namespace test {

RemoteContent::RemoteContent(HttpFixture& server, const std::string& dir, std::string host)
    : host_(host.empty() ? server.Url("") : std::move(host)),
      served_(dir + "/server"),
      packaged_(dir + "/packaged/catalog.json"),
      cache_(dir + "/cache"),
      bundleCache_(dir + "/cache/bundles") {
    server.Server().ServeFolder("/A", served_);
    engine::CatalogData packaged;
    packaged.remoteHash = HashAddress();
    if (!engine::WriteFileAtomic(packaged_, engine::WriteCatalog(packaged)))
        throw std::runtime_error("cannot write " + packaged_);
}

engine::PackEntry RemoteContent::Text(std::string address, std::size_t size, std::vector<std::string> labels,
                                      char fill) {
    engine::PackEntry e;
    e.address = std::move(address);
    e.data = std::string(size, fill);
    e.labels = std::move(labels);
    e.type = "engine.TextAsset";
    return e;
}

std::vector<engine::PackBundle> RemoteContent::Standard(std::size_t size) {
    auto bundle = [](std::string name, std::vector<engine::PackEntry> entries) {
        engine::PackBundle b;
        b.name = std::move(name);
        b.entries = std::move(entries);
        b.remote = true;
        return b;
    };
    auto needsShared = [](engine::PackEntry e) {
        e.deps = {"remote_shared"};
        return e;
    };
    // All texts have the same length, so a size cannot tell the hd and ld variants apart; the fill
    // character can ('H' against 'L', 'M' against 'm').
    return {bundle("remote_shared", {Text("shared.txt", size, {"shared"}, 's')}),
            bundle("remote_basic_hd", {needsShared(Text("hero_hd.txt", size, {"basic", "hd"}, 'H'))}),
            bundle("remote_basic_ld", {needsShared(Text("hero_ld.txt", size, {"basic", "ld"}, 'L'))}),
            bundle("remote_extra_hd", {Text("map_hd.txt", size, {"extra", "hd"}, 'M')}),
            bundle("remote_extra_ld", {Text("map_ld.txt", size, {"extra", "ld"}, 'm')})};
}

void RemoteContent::Publish(const std::vector<engine::PackBundle>& bundles) {
    engine::PackSpec spec;
    spec.bundles = bundles;
    spec.remoteUrl = host_ + "/A/";
    spec.remoteHash = HashAddress();
    spec.catalogPath = "catalog/catalog_main.json";
    spec.hashFile = true;
    std::string error;
    ASSERT_TRUE(engine::Pack(spec, served_, error)) << error;
    std::string text;
    ASSERT_TRUE(engine::ReadWholeFile(served_ + "/catalog/catalog_main.json", text));
    // Reading the packed file back gives the bundle records their final urls, which the lookups
    // below depend on.
    ASSERT_TRUE(engine::ParseCatalog(text, published_, error)) << error;
}

const engine::CatalogBundle& RemoteContent::Bundle(const std::string& name) const {
    for (const auto& b : published_.bundles)
        if (b.name == name) return b;
    // The result is a reference into published_, so there is nothing to return for an unknown
    // name, and a later Publish can invalidate a reference still held.
    throw std::runtime_error("no published bundle " + name);
}

std::string RemoteContent::ServedPath(const std::string& name) const {
    // Keeping just the file name makes the path independent of the host written into the catalog.
    return "/A/" + engine::AddressFileName(Bundle(name).url);
}

std::string RemoteContent::ServedFile(const std::string& name) const {
    return served_ + "/" + engine::AddressFileName(Bundle(name).url);
}

}  // namespace test
