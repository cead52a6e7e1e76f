#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/object/TaskPool.h"
#include "support/World.h"

namespace {

TEST(TaskPool, TheEngineShutdownRunsQueuedTasksAndJoinsTheSharedPool) {
    std::atomic<int> done{0};
    {
        test::World w;
        for (int i = 0; i < 64; ++i)
            engine::TaskPool::Shared().Post([&done] {
                for (int k = 0; k < 2000; ++k) std::this_thread::yield();
                ++done;
            });
    }  // the engine shuts down here
    EXPECT_EQ(done.load(), 64);
    // The next user gets a running pool again.
    std::atomic<bool> ran{false};
    engine::TaskPool::Shared().Post([&ran] { ran = true; });
    engine::TaskPool::ShutdownShared();
    EXPECT_TRUE(ran.load());
}

}  // namespace
