#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/device/UrlOpener.h"

namespace engine {

enum class PopUpKind : std::uint8_t { Dialog, Message, RateUs };

// One alert dialog of the phone, drawn outside the game's interface.
struct PopUp {
    int id = 0;
    PopUpKind kind = PopUpKind::Dialog;
    std::string title, message;
    std::vector<std::string> buttons;  // in the order shown
    std::string link;                  // the rate-us prompt opens it for its first button
};

// The phone's pop-up plug-in. A shown pop-up waits for the player; pressing one of its buttons
// closes it and reports the button's index to its own answer once, on the main thread, in the
// next frame. The rate-us prompt opens its link (through the URL opener) before it reports its
// first button.
class PopUpPlugin {
public:
    using Answer = std::function<void(int button)>;

    explicit PopUpPlugin(UrlOpener& urls) : urls_(urls) {}

    // Shows the pop-up (its id is assigned here) and returns the id.
    int Show(PopUp popUp, Answer answer);
    // The pop-ups on screen, oldest first.
    std::vector<PopUp> Showing() const;
    // The player presses a button; any thread. False when the pop-up is not showing (already
    // answered, say) or has no such button.
    bool Press(int id, int button);
    // The phone answers each pop-up shown from now on by itself, pressing `button` (the last one
    // when it has fewer) `afterFrames` frames after it shows; a negative button stops it.
    void AutoPress(int button, int afterFrames);
    // The automatic press in force, as {button, afterFrames}; a negative button when none.
    std::pair<int, int> AutoPressing() const;

    // The frame's part: automatic presses that are due, then the answers of pressed pop-ups.
    void Deliver();

private:
    struct Open {
        PopUp popUp;
        Answer answer;
        std::int64_t autoDue = -1;  // the frame of the phone's own press, -1 for none
        int autoButton = 0;
    };
    struct Pressed {
        Answer answer;
        int button;
    };

    bool PressLocked(std::size_t index, int button);

    UrlOpener& urls_;
    mutable std::mutex mu_;
    std::vector<Open> open_;
    std::vector<Pressed> pressed_;
    int nextId_ = 1;
    int autoButton_ = -1;
    int autoFrames_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace engine
