#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/object/Component.h"

namespace PModule {

// What a skeleton line's show step asks: the skeleton data `name` shown with `anim` on track
// `trackIndex`; `reset` 1 resets the skeleton fully, 2 skips the second reset.
struct PackSkeletonShow {
    std::int32_t trackIndex = 0;
    std::string name;
    std::string anim;
    std::int32_t loop = 0;
    std::int32_t reset = 1;
};

// The skeleton facade's part of the pack's skeleton lines, for world and UI skeletons: `show`
// puts new skeleton data on the component, `apply` poses it from its animation state after an
// advance. Unset, show steps do nothing and advances only move the animation state.
struct PackSkeletonHooks {
    std::function<void(engine::Component& skeleton, const PackSkeletonShow& show)> show;
    std::function<void(engine::Component& skeleton)> apply;
};
// Returns the hooks it replaces.
PackSkeletonHooks SetPackSkeletonHooks(PackSkeletonHooks hooks);

// Makes the pack run its skeleton, animator, text, rich-text, sound, image, video and music
// lines.
void InstallPackMediaCommands();

}  // namespace PModule
