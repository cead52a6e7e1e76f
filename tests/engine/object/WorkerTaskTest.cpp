#include <gtest/gtest.h>

#include <chrono>
#include <latch>
#include <stdexcept>
#include <thread>

#include "engine/object/WorkerTask.h"
#include "support/World.h"

namespace {

using engine::WorkerTask;
using engine::WorkerTaskStatus;

// Opens `gate` from another thread once the calling thread has begun a blocking wait (or after a
// deadline, so that a wait that never comes fails the test instead of hanging it).
std::thread OpenWhenBlocked(std::latch& gate, std::uint64_t before) {
    return std::thread([&gate, before] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (WorkerTask::BlockingWaits() == before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        gate.count_down();
    });
}

TEST(WorkerTask, StatusRunsFromScheduledToFinishedAndWaitAnyTakesTheFirstFinished) {
    test::ConsoleCapture console;
    std::latch startedA{1}, startedB{1}, gateA{1}, gateB{1};
    engine::TaskPool pool(2);
    engine::TaskStarter start(pool);
    auto a = start.StartNew([&] {
        startedA.count_down();
        gateA.wait();
    });
    auto b = start.StartNew([&] {
        startedB.count_down();
        gateB.wait();
        throw std::runtime_error("parse failed");
    });
    auto c = start.StartNew([] {});
    startedA.wait();
    startedB.wait();
    EXPECT_EQ(a->Status(), WorkerTaskStatus::Running);
    EXPECT_EQ(c->Status(), WorkerTaskStatus::Scheduled);  // both threads are taken

    const auto before = WorkerTask::BlockingWaits();
    std::thread opener = OpenWhenBlocked(gateB, before);
    EXPECT_EQ(WorkerTask::WaitAny({a, b, c}), 1);  // b ends first, by throwing
    opener.join();
    EXPECT_EQ(WorkerTask::BlockingWaits(), before + 1);
    EXPECT_TRUE(b->IsFinished());
    EXPECT_NE(console.Text().find("parse failed"), std::string::npos);

    // A finished task answers at once.
    EXPECT_EQ(WorkerTask::WaitAny({a, nullptr, b}), 2);
    EXPECT_EQ(WorkerTask::BlockingWaits(), before + 1);
    EXPECT_EQ(WorkerTask::WaitAny({}), -1);
    EXPECT_EQ(WorkerTask::WaitAny({nullptr}), -1);
    gateA.count_down();
    EXPECT_EQ(WorkerTask::WaitAny({a}), 0);
    EXPECT_EQ(WorkerTask::WaitAny({c}), 0);
}

TEST(WorkerTask, TheDefaultStarterUsesTheSharedPoolAsItIsNow) {
    engine::TaskStarter start;
    EXPECT_EQ(WorkerTask::WaitAny({start.StartNew([] {})}), 0);
    engine::TaskPool::ShutdownShared();  // a later start uses the pool made again
    EXPECT_EQ(WorkerTask::WaitAny({start.StartNew([] {})}), 0);
    engine::TaskPool::ShutdownShared();
}

}  // namespace
