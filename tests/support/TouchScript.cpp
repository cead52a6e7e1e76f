/*
 * Records finger gestures as a list of frames and replays them against a world, one frame per
 * step. The builders append to the list and return the script, so gestures chain in time. Run
 * leaves the list intact, so a script can be replayed.
 */
#include "support/TouchScript.h"

#include "engine/ui/Input.h"

namespace test {

// Adds steps + 2 frames: with 4 steps from x 0 to 100, the moves land on 25, 50, 75 and 100.
TouchScript& TouchScript::Drag(int finger, engine::Vector2 from, engine::Vector2 to, int steps) {
    frames_.push_back({Down(finger, from.x, from.y)});
    for (int i = 1; i <= steps; ++i) {
        const engine::Vector2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        frames_.push_back({Move(finger, p.x, p.y)});
    }
    frames_.push_back({Up(finger)});
    return *this;
}

// Fingers 0 and 1 share each frame, so the gap changes symmetrically: 100 to 200 in 2 steps passes
// through 150.
TouchScript& TouchScript::Pinch(engine::Vector2 centre, float fromGap, float toGap, int steps) {
    frames_.push_back({Down(0, centre.x - fromGap / 2, centre.y), Down(1, centre.x + fromGap / 2, centre.y)});
    for (int i = 1; i <= steps; ++i) {
        const float gap = fromGap + (toGap - fromGap) * (static_cast<float>(i) / static_cast<float>(steps));
        frames_.push_back({Move(0, centre.x - gap / 2, centre.y), Move(1, centre.x + gap / 2, centre.y)});
    }
    frames_.push_back({Up(0), Up(1)});
    return *this;
}

void TouchScript::Inject(const Frame& frame) {
    auto& input = engine::Input::Current();
    for (const FingerStep& s : frame) {
        switch (s.kind) {
            case FingerStep::Down:
                input.Press(s.finger, s.pos);
                break;
            case FingerStep::Move:
                input.Move(s.finger, s.pos);
                break;
            case FingerStep::Up:
                input.Release(s.finger);
                break;
            case FingerStep::Cancel:
                input.Cancel(s.finger);
                break;
            case FingerStep::Hold:
                break;
        }
    }
}

void TouchScript::Run(World& world, const std::function<void(std::size_t)>& after, double dt) const {
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        // Input goes in before the step so that this step already sees it; `after` then observes
        // the result.
        Inject(frames_[i]);
        world.Step(dt);
        if (after) after(i);
    }
}

}  // namespace test
