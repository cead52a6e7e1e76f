/*
 * Turns queued finger steps into the list of touches for one frame. Press, Move, Release and
 * Cancel only append to the queue; BeginFrame, hooked in before the update, ages the existing
 * touches and then applies the steps. Readers therefore see an unchanged list from one BeginFrame
 * to the next.
 */
#include "engine/ui/Input.h"

#include <algorithm>
#include <unordered_set>

#include "engine/object/Engine.h"

namespace engine {

Input::Input(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddFrameHook(FramePhase::BeforeUpdate, [this] { BeginFrame(); });
}

Input::~Input() {
    engine_.RemoveFrameHook(hook_);
}

Input& Input::Current() {
    return Engine::Current().Service<Input>();
}

void Input::Press(int fingerId, Vector2 position) {
    pending_.push_back({fingerId, Kind::Press, position});
}
void Input::Move(int fingerId, Vector2 position) {
    pending_.push_back({fingerId, Kind::Move, position});
}
void Input::Release(int fingerId) {
    pending_.push_back({fingerId, Kind::Release, {}});
}
void Input::Cancel(int fingerId) {
    pending_.push_back({fingerId, Kind::Cancel, {}});
}

// The pointer leads into touches_, so do not keep it past the next BeginFrame.
const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::BeginFrame() {
    // Touches that ended last frame are gone; the others rest until a step moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero;
    }
    // With Press 1, Move 1, Press 2 queued, this frame takes both presses and leaves Move 1 for
    // the next. Skipped steps keep their order.
    std::unordered_set<int> stepped;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (stepped.count(it->fingerId)) {
            ++it;
            continue;
        }
        stepped.insert(it->fingerId);
        auto found = std::find_if(touches_.begin(), touches_.end(),
                                  [&](const Touch& t) { return t.fingerId == it->fingerId; });
        switch (it->kind) {
            case Kind::Press:
                // A press for a finger that is already down is used up without effect.
                if (found == touches_.end()) {
                    Touch t;
                    t.fingerId = it->fingerId;
                    t.position = t.startPosition = it->position;
                    t.phase = TouchPhase::Began;
                    touches_.push_back(t);
                }
                break;
            case Kind::Move:
                if (found != touches_.end()) {
                    // The delta must be taken before the position is overwritten: from (10, 10) to
                    // (13, 10) it is (3, 0). A move to the same spot leaves the touch stationary.
                    found->deltaPosition = it->position - found->position;
                    found->position = it->position;
                    if (!found->deltaPosition.EqualsExact(Vector2::zero)) found->phase = TouchPhase::Moved;
                }
                break;
            case Kind::Release:
                // The touch stays listed for this frame; the next BeginFrame removes it.
                if (found != touches_.end()) found->phase = TouchPhase::Ended;
                break;
            case Kind::Cancel:
                if (found != touches_.end()) found->phase = TouchPhase::Canceled;
                break;
        }
        it = pending_.erase(it);
    }
}

}  // namespace engine
