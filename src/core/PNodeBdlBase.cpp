#include "core/PNodeBdlBase.h"

namespace PModule {

bool PNodeBdlBase::SetCustomData(const std::string& key, base::Value value, bool unique) {
    if (!customData) customData = std::make_unique<base::Dict>();
    if (base::Value* present = customData->Find(key)) {
        if (unique) return false;
        *present = std::move(value);
        return true;
    }
    customData->Append(key, std::move(value));
    return true;
}

bool PNodeBdlBase::TryGetCustomData(std::string_view key, base::Value& value, bool isRemove) {
    base::Value* present = customData ? customData->Find(key) : nullptr;
    if (!present) {
        value = base::Value();
        return false;
    }
    value = *present;
    if (isRemove) customData->Erase(key);
    return true;
}

bool PNodeBdlBase::ClearCustomData(std::string_view key) {
    if (!customData) return false;
    if (key.empty()) {
        customData->Clear();
        return true;
    }
    return customData->Erase(key);
}

void PNodeBdlBase::DestroyBdl() {
    if (customData) customData->Clear();
}

}  // namespace PModule
