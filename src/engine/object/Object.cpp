/*
 * Hands out object ids from 1 upwards and counts the objects in memory; both counters are relaxed
 * atomics, because neither orders access to other data.
 */
#include "engine/object/Object.h"

#include <atomic>

#include "base/TypeRegistry.h"

namespace engine {

namespace {
std::atomic<std::int32_t> g_nextId{1};
std::atomic<std::int64_t> g_live{0};
}  // namespace

Object::Object() : instanceId_(g_nextId.fetch_add(1, std::memory_order_relaxed)) {
    g_live.fetch_add(1, std::memory_order_relaxed);
}
Object::~Object() {
    g_live.fetch_sub(1, std::memory_order_relaxed);
}

std::int64_t Object::LiveCount() {
    return g_live.load(std::memory_order_relaxed);
}

std::string Object::TypeName() const {
    if (const base::TypeInfo* t = Type()) return t->fullName;
    // On a polymorphic object, typeid gives the run-time type, not Object.
    return typeid(*this).name();
}

}  // namespace engine
