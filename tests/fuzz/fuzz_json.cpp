// The generic JSON reader and writer, and the tree reader of the typed mapper.
#include "FuzzSupport.h"
#include "core/PDataParse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Engine();
    const std::string_view text = fuzz::Text(data, size);
    const base::Value v = PModule::PDataParse::JSONParse(text);
    if (!v.IsNull()) {
        // What the writer makes of a value must read back.
        const std::string again = PModule::PDataParse::JSONStringify(v);
        if (PModule::PDataParse::JSONParse(again).IsNull()) __builtin_trap();
    }
    try {
        PModule::PDataParse::JSONParseNewtom(text);
    } catch (const std::exception&) {
    }
    return 0;
}
