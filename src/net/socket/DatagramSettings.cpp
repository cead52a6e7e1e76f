/*
 * Reads the datagram settings from the current engine; without an engine or a settings table, or
 * where a key is absent or holds another type, the default stands.
 */
#include "net/socket/DatagramSettings.h"

#include "engine/object/Engine.h"

namespace PModule {

DatagramSettings DatagramSettings::Current() {
    DatagramSettings s;
    engine::Engine* e = engine::Engine::CurrentOrNull();
    const base::DictPtr& settings = e ? e->Settings() : nullptr;
    if (!settings) return s;
    if (const base::Value* v = settings->Find("kcpConv"); v && v->IsNumber())
        s.kcpConv = static_cast<std::uint32_t>(v->AsInt64());
    if (const base::Value* v = settings->Find("udpAnyPort"); v && v->IsBool()) s.udpAnyPort = v->AsBool();
    return s;
}

}  // namespace PModule
