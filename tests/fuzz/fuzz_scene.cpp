// The scene and node-template reader.
#include "FuzzSupport.h"
#include "engine/object/SceneFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Engine();
    engine::NodeTemplate t;
    std::string error;
    // The template and error text are not checked; a crash or an escaping exception is the
    // finding.
    engine::ParseNodeTemplate(fuzz::Text(data, size), t, error);
    return 0;
}
