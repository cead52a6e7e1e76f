#pragma once

// How the engine's pings cross the type registry: scripts start one by address and hand it to
// the routines that wait on it.

#include "base/Bind.h"
#include "engine/device/Pinger.h"

namespace engine {

class PingBox : public base::Object {
public:
    explicit PingBox(std::shared_ptr<Ping> p = {}) : ping(std::move(p)) {}
    std::shared_ptr<Ping> ping;
};

void RegisterPingTypes();

}  // namespace engine

namespace base {

template <>
struct Conv<std::shared_ptr<engine::Ping>> {
    static std::shared_ptr<engine::Ping> From(const Value& v) {
        auto b = v.As<engine::PingBox>();
        return b ? b->ping : nullptr;
    }
    static Value To(const std::shared_ptr<engine::Ping>& p) {
        return p ? Value(std::make_shared<engine::PingBox>(p)) : Value();
    }
    static TypeRef Type() { return detail::NamedRef<engine::PingBox>(); }
};

}  // namespace base
