// Text encoding detection over a file's bytes.
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "res/codec/CodecError.h"
#include "res/codec/EncodingType.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Engine();
    // The path is made once and stays the same. Opening with "wb" cuts the file to nothing first,
    // so no bytes of an earlier input remain in it.
    static const std::string path = fuzz::WorkFile("input.txt");
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    try {
        PModule::EncodingType::GetType(path);
    } catch (const PModule::CodecError&) {
    }
    return 0;
}
