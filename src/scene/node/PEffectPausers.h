#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Node.h"

namespace PModule {

// A kind of effect host that node bundles pause and resume with the rest of what is animated
// under their node (the action hosts of the actions layer, which registers itself here). The
// bundle finds the host on each node it walks, pauses it once and keeps only a weak handle, so
// a host destroyed while paused is skipped when the bundle resumes.
struct PEffectPauser {
    std::function<std::shared_ptr<engine::Component>(engine::Node&)> find;  // the host on a node, or null
    std::function<void(engine::Component&)> pause;
    std::function<void(engine::Component&)> resume;
};
using PEffectPauserPtr = std::shared_ptr<const PEffectPauser>;

class PEffectPausers {
public:
    // The kind's id, for Remove.
    static std::uint32_t Add(PEffectPauser pauser);
    static bool Remove(std::uint32_t id);
    // The kinds in the order they were added.
    static std::vector<PEffectPauserPtr> All();
};

}  // namespace PModule
