#pragma once

#include <vector>

#include "base/Value.h"
#include "engine/object/Component.h"

namespace PModule {

// Calls a list of listeners set up in a scene or template when something calls Invoke. A
// listener is a function (made in C++ with base::MakeFunction, or a script function) or a call
// of a registered method, described as {"target": path below this node ("" for the node itself),
// "component": registered type name (none: the node), "method": name, "args": [...]}.
class InvokeEventFromInspector : public engine::Component {
public:
    std::vector<base::Value> Event;

    // Every listener in order. One that fails is logged and the others still run.
    void Invoke();
};

}  // namespace PModule
