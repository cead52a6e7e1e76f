// The CSV reader.
#include "FuzzSupport.h"
#include "core/PDataParse.h"

// A DataParseError is an ordinary answer to bad text; any other exception ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Engine();
    try {
        PModule::PDataParse::CSVParse(fuzz::Text(data, size));
    } catch (const PModule::DataParseError&) {
    }
    return 0;
}
