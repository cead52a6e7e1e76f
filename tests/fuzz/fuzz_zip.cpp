// Extraction of the first entry of a zip archive, in its bounded form. Failures are logged and
// give false; none may crash or leave the destination half written.
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "res/codec/ZipCompress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Engine();
    static const std::string src = fuzz::WorkFile("input.zip"), des = fuzz::WorkFile("entry.out");
    if (FILE* f = std::fopen(src.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    PModule::ZipCompress::Decompress(src, des, std::size_t{1} << 20);
    return 0;
}
