#include "res/files/PCacheDataCtr.h"

namespace PModule {

base::Value PCacheDataCtr::GetData(const std::string& key) const {
    auto it = data_.find(key);
    return it == data_.end() ? base::Value() : it->second;
}

base::Value PCacheDataCtr::SetData(const std::string& key, base::Value value) {
    data_[key] = value;
    return value;
}

bool PCacheDataCtr::ClearData(const std::string& key) {
    if (key.empty()) {
        data_.clear();
        return true;
    }
    return data_.erase(key) > 0;
}

void PCacheDataCtr::OnDestroySlt() {
    PSlt::OnDestroySlt();
    data_.clear();
}

}  // namespace PModule
