#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetBundle.h"

namespace engine {

// Hashes and writes one bundle's bytes on a thread of its own, so that the checks overlap the
// transfer. Pushing never waits: once `queued` bytes wait, Ready() says no and the transfer holds
// back (the frame that pushes goes on).
class BundleWriter {
public:
    static constexpr std::size_t kQueued = 4u << 20;

    // Where the bytes go: `write` appends, `restart` drops what was written. Both run on the
    // writer's thread or inside Restart; false is a failure with the reason set.
    struct Store {
        std::function<bool(const std::uint8_t* data, std::size_t size, std::string& error)> write;
        std::function<bool(std::string& error)> restart;
    };

    explicit BundleWriter(Store store, std::size_t queued = kQueued);
    // Drops what waits; what was written stays with the store.
    ~BundleWriter();
    BundleWriter(const BundleWriter&) = delete;
    BundleWriter& operator=(const BundleWriter&) = delete;

    // Queues the bytes; false, with the write error, once a write failed.
    bool Push(const std::uint8_t* p, std::size_t n, std::string& error);
    // Whether more may be pushed now.
    bool Ready();
    // The answer starts over: what was queued and written goes.
    void Restart();
    // Waits for every queued byte; the MD5 of them, or false with the write error.
    bool Finish(std::string& md5, std::string& error);

private:
    void Drain(std::unique_lock<std::mutex>& lock);
    void Run();

    Store store_;
    const std::size_t queued_;
    Md5Stream md5_;
    std::mutex mu_;
    std::condition_variable cv_;
    std::vector<std::uint8_t> pending_;
    bool busy_ = false, failed_ = false, stop_ = false;
    std::string error_;
    std::thread thread_;
};

}  // namespace engine
