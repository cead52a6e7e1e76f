// pmscramble CONTENT IN OUT: scrambles IN into OUT with the scramble key of CONTENT/settings.json,
// as shipped Lua sources are stored (the loader unscrambles them).

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "engine/io/FileUtil.h"
#include "engine/io/Json.h"
#include "engine/object/Engine.h"
#include "res/codec/PEncode.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: pmscramble CONTENT IN OUT\n");
        return 2;
    }
    const std::string settingsPath = std::string(argv[1]) + "/settings.json";
    std::string text, error;
    nlohmann::json j;
    if (!engine::ReadWholeFile(settingsPath, text) || !engine::ParseJsonBounded(text, j, error) ||
        !j.is_object()) {
        std::fprintf(stderr, "pmscramble: cannot read the settings %s %s\n", settingsPath.c_str(),
                     error.c_str());
        return 1;
    }
    engine::Engine engine{engine::EngineOptions{std::make_shared<engine::ManualClock>(), nullptr}};
    engine.SetSettings(engine::JsonToValue(j).AsDict());
    std::string source;
    if (!engine::ReadWholeFile(argv[2], source)) {
        std::fprintf(stderr, "pmscramble: cannot read %s\n", argv[2]);
        return 1;
    }
    base::BytesPtr scrambled;
    try {
        scrambled = PModule::PEncode::Encrypt(base::MakeBytes(base::Bytes(source.begin(), source.end())));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pmscramble: %s\n", e.what());
        return 1;
    }
    const std::string out(scrambled->begin(), scrambled->end());
    if (!engine::WriteFileAtomic(argv[3], out)) {
        std::fprintf(stderr, "pmscramble: cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("pmscramble: %s into %s\n", argv[2], argv[3]);
    return 0;
}
