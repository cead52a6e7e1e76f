#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Engine;

// Phases as the input system numbers them.
enum class TouchPhase { None = 0, Began = 1, Moved = 2, Ended = 3, Canceled = 4, Stationary = 5 };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels, origin at the bottom left
    Vector2 deltaPosition;  // since the previous frame
    Vector2 startPosition;
    TouchPhase phase = TouchPhase::None;
};

// The touches of the current frame. Touches come from the player's input or from tests, which
// inject them: each finger takes at most one step a frame (press, move, release or cancel), at
// the start of the frame, so a press and a release injected together give a frame in which the
// touch began and one in which it ended. A touch that ended or was canceled is listed in that
// frame and gone in the next; one that is held without moving is stationary.
class Input {
public:
    explicit Input(Engine& engine);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The input of the current engine.
    static Input& Current();

    void Press(int fingerId, Vector2 position);
    void Move(int fingerId, Vector2 position);
    void Release(int fingerId);
    void Cancel(int fingerId);

    // Active touches in the order their fingers went down.
    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* FindTouch(int fingerId) const;

    // Takes the next step of every finger; the engine calls this at the start of each frame.
    void BeginFrame();

    // Whether the list of active touches is switched on for the framework's readers (it is
    // kept either way).
    bool enhancedTouch = false;

private:
    enum class Kind { Press, Move, Release, Cancel };
    struct Step {
        int fingerId;
        Kind kind;
        Vector2 position;
    };

    Engine& engine_;
    std::uint32_t hook_ = 0;
    std::deque<Step> pending_;
    std::vector<Touch> touches_;
};

}  // namespace engine
