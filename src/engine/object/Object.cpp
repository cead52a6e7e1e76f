#include "engine/object/Object.h"

#include <atomic>

#include "base/TypeRegistry.h"

namespace engine {

namespace {
std::atomic<std::int32_t> g_nextId{1};
}

Object::Object() : instanceId_(g_nextId.fetch_add(1, std::memory_order_relaxed)) {}
Object::~Object() = default;

std::string Object::TypeName() const {
    if (const base::TypeInfo* t = Type()) return t->fullName;
    return typeid(*this).name();
}

}  // namespace engine
