// The content scrambler's reader: marked or plain bytes.
#include "FuzzSupport.h"
#include "res/codec/PEncode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Engine();
    auto in = base::MakeBytes(base::Bytes(data, data + size));
    base::BytesPtr out = PModule::PEncode::Decrypt(in);
    if (!out) __builtin_trap();
    // Marked content is six bytes longer than what it holds: a marked input of 20 bytes must come
    // out as 14.
    if (PModule::PEncode::IsEncrypt(in) && out->size() + 6 != size) __builtin_trap();
    return 0;
}
