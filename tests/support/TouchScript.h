#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/math/Math.h"
#include "support/World.h"

namespace test {

// One finger's step in a frame. A finger with no step in a frame that is down is held
// (stationary) in that frame.
struct FingerStep {
    enum Kind { Down, Move, Hold, Up, Cancel };
    int finger = 0;
    Kind kind = Hold;
    engine::Vector2 pos{};
};

inline FingerStep Down(int finger, float x, float y) {
    return {finger, FingerStep::Down, {x, y}};
}
inline FingerStep Move(int finger, float x, float y) {
    return {finger, FingerStep::Move, {x, y}};
}
inline FingerStep Hold(int finger) {
    return {finger, FingerStep::Hold, {}};
}
inline FingerStep Up(int finger) {
    return {finger, FingerStep::Up, {}};
}
inline FingerStep Cancel(int finger) {
    return {finger, FingerStep::Cancel, {}};
}

// Finger steps per frame, injected into the engine's touches as the manual-clock world steps:
// frame i's steps reach the touches at the start of frame i, then `after(i)` runs after it.
class TouchScript {
public:
    using Frame = std::vector<FingerStep>;

    TouchScript() = default;
    TouchScript(std::initializer_list<Frame> frames) : frames_(frames) {}

    TouchScript& Then(Frame f) {
        frames_.push_back(std::move(f));
        return *this;
    }
    // A straight drag of `finger` from `from` to `to` in `steps` moving frames.
    TouchScript& Drag(int finger, engine::Vector2 from, engine::Vector2 to, int steps);
    // Two fingers about `centre` spreading from `fromGap` to `toGap` pixels apart along x.
    TouchScript& Pinch(engine::Vector2 centre, float fromGap, float toGap, int steps);

    std::size_t Size() const { return frames_.size(); }
    const std::vector<Frame>& Frames() const { return frames_; }

    void Run(World& world, const std::function<void(std::size_t frame)>& after = nullptr,
             double dt = 0.25) const;
    // Injects one frame's steps without stepping the world.
    static void Inject(const Frame& frame);

private:
    std::vector<Frame> frames_;
};

}  // namespace test
