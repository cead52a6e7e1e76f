/*
 * Collects a scene's live root nodes in list order, leaving out destroyed ones.
 */
#include "engine/object/Scene.h"

namespace engine {

std::vector<Node*> Scene::GetRootNodes() const {
    std::vector<Node*> out;
    out.reserve(roots_.size());
    for (const auto& n : roots_)
        if (n->IsLive()) out.push_back(n.get());
    return out;
}

}  // namespace engine
