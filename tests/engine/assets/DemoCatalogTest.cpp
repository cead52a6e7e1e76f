/*
 * Packs the demo's sources into a temporary folder and compares the result byte for byte with the
 * committed catalog. It then loads the committed catalog into a test engine and completes each of
 * its entries. The catalog is also parsed separately, because that gives the list of addresses to
 * load.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetPacker.h"
#include "engine/assets/AssetSystem.h"
#include "engine/io/FileUtil.h"
#include "support/World.h"

namespace {

std::string Source() {
    // Without the variable the paths are relative to the working directory, which must then be the
    // one that holds content/demo.
    const char* dir = std::getenv("PM_SOURCE_DIR");
    return std::string(dir ? dir : ".") + "/content/demo";
}

std::string Read(const std::string& path) {
    std::string s;
    engine::ReadWholeFile(path, s);
    return s;
}

// The demo's catalog is committed; packing its sources again must give the same bytes.
TEST(DemoCatalog, TheCommittedCatalogMatchesItsSources) {
    test::World w;
    test::TempDir out;
    engine::PackSpec spec;
    std::string error;
    ASSERT_TRUE(engine::ReadPackSpec(Source() + "/catalog-src/pack.json", spec, error)) << error;
    ASSERT_TRUE(engine::Pack(spec, out.Path(), error)) << error;
    // The walk follows the fresh output, so each packed file needs a committed twin at the same
    // relative path.
    for (const auto& f : std::filesystem::recursive_directory_iterator(out.Path())) {
        if (!f.is_regular_file()) continue;
        std::string rel = std::filesystem::relative(f.path(), out.Path()).string();
        EXPECT_EQ(Read(f.path().string()), Read(Source() + "/catalog/" + rel))
            << rel << " differs: run `make demo-catalog`";
    }
    // Every entry of the committed catalog loads.
    engine::AssetSystem& assets = w.Engine().Assets();
    ASSERT_TRUE(assets.LoadCatalog(Source() + "/catalog/catalog.json", error)) << error;
    engine::CatalogData data;
    ASSERT_TRUE(engine::ParseCatalog(Read(Source() + "/catalog/catalog.json"), data, error)) << error;
    for (const auto& e : data.entries) {
        auto h = assets.LoadAsset(nullptr, e.address);
        // Finishes the load on the spot, so the status below is final without stepping any frames.
        h.CompleteNow();
        EXPECT_EQ(h.Status(), engine::AsyncStatus::Succeeded) << e.address << ": " << h.Error();
    }
}

}  // namespace
