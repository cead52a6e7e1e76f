/*
 * Keeps the process-wide list of effect kinds that node bundles ask for when they pause.
 */
#include "scene/node/PEffectPausers.h"

#include <utility>

namespace PModule {

namespace {

struct Registry {
    std::uint32_t next = 0;
    std::vector<std::pair<std::uint32_t, PEffectPauserPtr>> kinds;
};

// Main thread only, like the bundles that read it.
Registry& Kinds() {
    static Registry r;
    return r;
}

}  // namespace

std::uint32_t PEffectPausers::Add(PEffectPauser pauser) {
    Registry& r = Kinds();
    // Ids start at 1, so the first kind does not get 0.
    r.kinds.emplace_back(++r.next, std::make_shared<const PEffectPauser>(std::move(pauser)));
    return r.next;
}

bool PEffectPausers::Remove(std::uint32_t id) {
    auto& k = Kinds().kinds;
    return std::erase_if(k, [id](const auto& p) { return p.first == id; }) > 0;
}

std::vector<PEffectPauserPtr> PEffectPausers::All() {
    // A copy, so kinds may be added or removed while the caller iterates.
    std::vector<PEffectPauserPtr> out;
    for (const auto& [id, p] : Kinds().kinds) out.push_back(p);
    return out;
}

}  // namespace PModule
