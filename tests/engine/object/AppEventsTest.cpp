/*
 * Checks that pausing, losing focus and shutting down survive a callback that destroys nodes still
 * waiting for the same event. One component destroys the other roots, and the rest count the
 * events that reach them.
 */
#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "support/World.h"

namespace {

// Destroys every other root when the application event reaches it, as a controller that tears
// the whole game down at quit does.
class Wrecker : public engine::Component {
public:
    int calls = 0;
    void DestroyOthers() {
        ++calls;
        auto& e = engine::Engine::Current();
        // Only roots are destroyed, since children go with their parent. Its own node is spared.
        for (engine::Node* n : e.AllNodes())
            if (n != GetNode() && !n->GetParent()) engine::DestroyImmediate(n);
    }
    void OnApplicationPause(bool) override { DestroyOthers(); }
    void OnApplicationFocus(bool) override { DestroyOthers(); }
    void OnApplicationQuit() override { DestroyOthers(); }
};

// Counts into the test's variable, which outlives the component's node; events must be set before
// an event arrives.
class Witness : public engine::Component {
public:
    int* events = nullptr;
    void OnApplicationPause(bool) override { ++*events; }
    void OnApplicationFocus(bool) override { ++*events; }
    void OnApplicationQuit() override { ++*events; }
};

TEST(AppEvents, ACallbackMayDestroyNodesTheWalkHasNotReached) {
    for (int which = 0; which < 3; ++which) {
        test::World w;
        int events = 0;
        auto first = engine::Node::Create("first")->AddComponent<Wrecker>();
        // Created after the destroying component, so they come later in the walk and must see
        // nothing.
        for (int i = 0; i < 4; ++i)
            engine::Node::Create("n" + std::to_string(i))->AddComponent<Witness>()->events = &events;
        if (which == 0) w.Engine().SetPaused(true);
        if (which == 1) w.Engine().SetFocused(false);
        if (which == 2) w.Engine().Shutdown();
        EXPECT_EQ(first->calls, 1);
        EXPECT_EQ(events, 0) << which;
    }
}

}  // namespace
