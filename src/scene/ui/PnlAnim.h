#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/object/Node.h"

namespace PModule {

// The animations of panels: "state@clip@child@event". The state is played on the animator of the
// panel's node, or of its descendant named by the third field; the clip's frame event named by
// the fourth field ("evt_end" at the clip's end when the clip field is empty or the event is not
// given, "evt_start" at its start, any other name an event the clip has) completes it.
class PnlAnim {
public:
    using Done = std::function<void(std::optional<std::string>, std::optional<std::string>)>;

    struct Spec {
        std::string state;
        std::string clip;
        std::string child;
        std::string evt;
    };
    static Spec Parse(const std::string& spec);

    // Plays the specification; `done` runs once, with the clip and event names when the
    // completion event fires, or at once with two nulls when nothing could be played or no
    // completion could be bound. True when an animation was started.
    static bool Play(engine::Node* node, const std::string& spec, Done done);
    // Plays the state only, binding nothing.
    static void PlayOnly(engine::Node* node, const std::string& spec);
};

}  // namespace PModule
