#include "base/Limits.h"

#include <type_traits>

namespace base {

namespace {
Limits& Mutable() {
    static Limits limits;
    return limits;
}
}  // namespace

const Limits& GetLimits() {
    return Mutable();
}

std::vector<std::string> ApplyLimits(const DictPtr& overrides) {
    Limits& l = Mutable();
    l = Limits{};
    std::vector<std::string> rejected;
    if (!overrides) return rejected;
    for (const auto& [key, v] : *overrides) {
        bool known = false;
#define PM_LIMIT_APPLY(type, name, def, what) \
    if (!known && key == #name) { \
        known = true; \
        if (!v.IsNumber()) \
            rejected.push_back(key); \
        else \
            l.name = std::is_floating_point_v<type> ? static_cast<type>(v.AsDouble()) \
                                                    : static_cast<type>(v.AsInt64()); \
    }
        PM_LIMITS(PM_LIMIT_APPLY)
#undef PM_LIMIT_APPLY
        if (!known) rejected.push_back(key);
    }
    return rejected;
}

}  // namespace base
