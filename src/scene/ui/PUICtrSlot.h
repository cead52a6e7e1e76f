#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/Value.h"
#include "engine/object/Node.h"

namespace PModule {

// What a binder keeps in a node's "PNodeEvent_ButtonCb" slot: the kind of control it was made
// for and the listener's id there. A slot of another kind counts as empty.
class SlotListener : public base::Object {
public:
    enum class Kind { Button, Trigger, Toggle, Slider, Dropdown };
    SlotListener(Kind k, std::uint32_t i) : kind(k), id(i) {}
    Kind kind;
    std::uint32_t id;

    // The listener of that kind in the node's slot, or none.
    static std::shared_ptr<SlotListener> Find(engine::Node* t, const std::string& key, Kind kind);
    // Stores the listener, installing `unbind` as the node's destroy hook when the slot held none
    // of this kind.
    static void Keep(engine::Node* t, const std::string& key, std::shared_ptr<SlotListener> listener,
                     bool hadOne, std::function<void(engine::Node*)> unbind);
};

// The engine's float comparison: closer than 1e-6 of the larger magnitude (or 8 of the
// smallest float).
bool Approximately(float a, float b);

}  // namespace PModule
