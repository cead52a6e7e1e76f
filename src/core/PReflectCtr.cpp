#include "core/PReflectCtr.h"

#include <mutex>
#include <unordered_map>

namespace PModule {

namespace {
struct Cache {
    std::mutex mu;
    std::unordered_map<std::string, const base::TypeInfo*> types;
    std::size_t searches = 0;
};
Cache& TheCache() {
    static Cache c;
    return c;
}
}  // namespace

const base::TypeInfo* PReflectCtr::FindType(std::string_view name, bool engineDomain) {
    std::string key = engineDomain ? std::string(kEngineNamespace) + "." + std::string(name) : std::string(name);
    Cache& c = TheCache();
    {
        std::lock_guard lock(c.mu);
        auto it = c.types.find(key);
        if (it != c.types.end()) return it->second;
        ++c.searches;
    }
    // Every module in load order, for exactly that full name.
    auto& reg = base::TypeRegistry::Instance();
    const base::TypeInfo* found = nullptr;
    for (const std::string& module : reg.Modules()) {
        const base::TypeInfo* t = reg.FindByFullName(key);
        if (t && t->module == module) {
            found = t;
            break;
        }
    }
    if (found) {
        std::lock_guard lock(c.mu);
        c.types.emplace(key, found);
    }
    return found;
}

void PReflectCtr::RemoveCacheType(std::string_view name) {
    Cache& c = TheCache();
    std::lock_guard lock(c.mu);
    c.types.erase(std::string(name));
}

void PReflectCtr::ClearCacheTypes() {
    Cache& c = TheCache();
    std::lock_guard lock(c.mu);
    c.types.clear();
}

std::size_t PReflectCtr::SearchCount() {
    Cache& c = TheCache();
    std::lock_guard lock(c.mu);
    return c.searches;
}

}  // namespace PModule
