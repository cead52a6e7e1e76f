// pmpack DESCRIPTION OUTDIR: packs the asset files a description names into bundles and writes
// their catalog (see engine/AssetPacker.h).

#include <cstdio>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetPacker.h"
#include "engine/object/TypeBinding.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pmpack DESCRIPTION OUTDIR\n");
        return 2;
    }
    engine::RegisterEngineTypes();
    engine::PackSpec spec;
    std::string error;
    if (!engine::ReadPackSpec(argv[1], spec, error) || !engine::Pack(spec, argv[2], error)) {
        std::fprintf(stderr, "pmpack: %s\n", error.c_str());
        return 1;
    }
    std::size_t entries = spec.files.size();
    for (const auto& b : spec.bundles) entries += b.entries.size();
    std::printf("pmpack: %zu bundles, %zu entries in %s\n", spec.bundles.size(), entries, argv[2]);
    return 0;
}
