/*
 * Checks that a producer can go on pushing to a bundle writer while its store is stuck, and that
 * the full byte count arrives afterwards. The fake store announces that a write has begun, then
 * blocks until the test opens it. Its state is shared through one mutex and condition variable,
 * and the steps must run in order: push, wait for the write to begin, push more, open, finish.
 */
#include "engine/assets/BundleWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>

namespace {

// A disk that takes nothing until the test lets it.
struct SlowDisk {
    std::mutex mu;
    std::condition_variable cv;
    bool open = false;
    bool writing = false;
    std::string written;

    engine::BundleWriter::Store Store() {
        return {[this](const std::uint8_t* p, std::size_t n, std::string&) {
                    std::unique_lock lock(mu);
                    writing = true;
                    cv.notify_all();
                    // The wait releases mu while it blocks; otherwise Open could never take the
                    // lock to set the flag.
                    cv.wait(lock, [&] { return open; });
                    written.append(reinterpret_cast<const char*>(p), n);
                    return true;
                },
                [this](std::string&) {
                    std::lock_guard lock(mu);
                    written.clear();
                    return true;
                }};
    }
    bool WaitWriting() {
        std::unique_lock lock(mu);
        return cv.wait_for(lock, std::chrono::seconds(20), [&] { return writing; });
    }
    void Open() {
        std::lock_guard lock(mu);
        open = true;
        cv.notify_all();
    }
};

TEST(BundleWriter, AFullQueueSaysSoInsteadOfHoldingThePusher) {
    SlowDisk disk;
    engine::BundleWriter writer(disk.Store(), 1000);
    const std::string piece(400, 'x');
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(piece.data());
    std::string error;
    ASSERT_TRUE(writer.Push(bytes, piece.size(), error));
    ASSERT_TRUE(disk.WaitWriting());
    // The disk holds the first piece. The frame that pushes must never wait for it: a deadline,
    // not a measurement.
    auto pushing = std::async(std::launch::async, [&] {
        std::string error;
        // With the first piece this makes 5 * 400 = 2000 bytes, past the 1000 given to the writer,
        // before the store has accepted any.
        for (int i = 0; i < 4; ++i)
            if (!writer.Push(bytes, piece.size(), error)) return false;
        return true;
    });
    const bool returned = pushing.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // A fatal assertion here would leave the test and destroy the future, whose destructor waits
    // for its thread, with the disk still closed.
    EXPECT_TRUE(returned) << "Push waited for the disk";
    EXPECT_FALSE(writer.Ready());
    disk.Open();
    EXPECT_TRUE(pushing.get());
    std::string md5;
    ASSERT_TRUE(writer.Finish(md5, error)) << error;
    EXPECT_EQ(disk.written.size(), 5 * piece.size());
    EXPECT_TRUE(writer.Ready());
}

}  // namespace
