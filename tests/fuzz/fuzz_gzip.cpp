// Gzip decoding of outside bytes, in its bounded form.
#include "FuzzSupport.h"
#include "res/codec/GZipCompress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Engine();
    try {
        PModule::GZipCompress::Decompress(fuzz::Bytes(data, size), std::size_t{1} << 20);
    } catch (const PModule::CodecError&) {
    }
    return 0;
}
