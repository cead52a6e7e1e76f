#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/object/Engine.h"
#include "engine/object/Node.h"
#include "scene/action/PActionBdl.h"
#include "scene/action/PActionCtr.h"
#include "support/World.h"

namespace actiontest {

// Nodes in a manual-clock world with a steady frame time. The call that runs an action is
// frame 1 of its timeline; each Frame() is the next one.
struct ActionWorld : ::testing::Test {
    // End flags the callbacks of Run received, in order; it outlives the world, whose shutdown
    // stops what is still running.
    std::vector<int> ends;
    test::World world;
    std::shared_ptr<engine::Node> node = engine::Node::Create("target");
    float dt = 0.25f;

    ActionWorld() { FrameTime(0.25f); }

    // The frame time seen by calls made before the next frame, and by the frames that follow.
    void FrameTime(float s) {
        dt = s;
        world.Engine().GetTime().frameDelta = s;
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    std::int32_t Run(const PModule::PActionPtr& a, engine::Node* on = nullptr) {
        return PModule::PActionCtr::RunPAction(on ? on : node.get(), a,
                                               [this](std::int32_t v) { ends.push_back(v); });
    }
    PModule::PActionBdl* Host(engine::Node* on = nullptr) const {
        auto h = (on ? on : node.get())->GetComponent<PModule::PActionBdl>();
        return h.get();
    }
    float X() const { return node->GetLocalPosition().x; }
};

// The position's x after each of `frames` frames, the first entry being the start call's.
template <class F>
std::vector<float> Timeline(ActionWorld& w, int frames, F read) {
    std::vector<float> xs{read()};
    for (int i = 1; i < frames; ++i) {
        w.Frame();
        xs.push_back(read());
    }
    return xs;
}

}  // namespace actiontest
