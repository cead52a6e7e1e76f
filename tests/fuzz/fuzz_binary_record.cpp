// The binary record reader, as scripts and the catalog reach it.
#include "FuzzSupport.h"
#include "base/TypeRegistry.h"
#include "res/files/PFileCtr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Engine();
    PModule::RegisterFileTypes();
    static const base::TypeInfo* record = base::TypeRegistry::Instance().FindByFullName("PModule.MTCData");
    try {
        PModule::PFileCtr::BinaryDeserializeObject(record, base::MakeBytes(base::Bytes(data, data + size)));
    } catch (const std::exception&) {
    }
    return 0;
}
