#pragma once

#include <cstdint>
#include <string>

#include "engine/object/Component.h"

namespace PModule {

// The row of buttons above the login panel: a settings button that shows the store channel, the
// versions and the device id in a box whose buttons copy that text, and a feedback button that
// opens customer service with a description of the player.
class Script_LoginLayer_TopBtn : public engine::Component {
public:
    // The instance id of the info box opened last; 0 when none.
    std::int32_t infoBoxId = 0;

    void Start() override { InitButtons(); }
    void InitButtons();

    // What the settings button shows; empty without an open login panel.
    static std::string InfoText();
    // What the feedback button sends; empty without an open login panel.
    static std::string FeedbackText();

    void ShowInfo();
    static void ShowFeedback();

    static void RegisterTypes();
};

}  // namespace PModule
