// AES texts from outside: Base64, then the cipher and its padding; and the number forms on top.
#include "FuzzSupport.h"
#include "res/codec/CodecError.h"
#include "res/codec/PEncode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Engine();
    const std::string text(fuzz::Text(data, size));
    try {
        PModule::PEncode::AesDecrypt(text);
    } catch (const PModule::CodecError&) {
    }
    try {
        PModule::PEncode::AesDecryptNum(text);
    } catch (const PModule::CodecError&) {
    }
    try {
        PModule::PEncode::DecodeBase64(text);
    } catch (const PModule::CodecError&) {
    }
    return 0;
}
