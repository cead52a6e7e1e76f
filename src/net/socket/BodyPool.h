#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/Value.h"

namespace PModule {

// Arrays for received bodies, recycled. The thread that cuts bodies out of a stream takes them
// here, and whichever thread lets a body go (usually the main thread, after the scripts' callback)
// hands the array back, so a busy connection does not make the two threads fight over the
// allocator. Both sides move arrays in batches through a thread's own small cache.
class BodyPool {
public:
    // An array of `size` bytes (contents unspecified).
    static base::BytesPtr Take(std::size_t size);
    // An empty array with room for `capacity` bytes, to be filled by appending (no bytes are
    // cleared first).
    static base::BytesPtr TakeEmpty(std::size_t capacity);

    // Arrays with room for more than this are allocated and freed as usual: 16 KiB bodies and
    // their frame header.
    static constexpr std::size_t kMaxKept = 16 * 1024 + 64;

    // Blocks of kRunBlock bytes for runs of whole frames, recycled between the thread that fills
    // them and the one that cuts them (contents unspecified).
    static constexpr std::size_t kRunBlock = 72 * 1024;
    struct GiveRunBack {
        void operator()(std::uint8_t* block) const;
    };
    using RunBlock = std::unique_ptr<std::uint8_t[], GiveRunBack>;
    static RunBlock TakeRunBlock();
    // Drops `bytes` from `at` (part of a run block, read and no longer needed here) from every
    // core's cache, where the processor can: the thread that fills the block next then writes it
    // without first taking each line back from the cores that wrote and read it. The bytes stay.
    static void EvictRun(const std::uint8_t* at, std::size_t bytes);
    // The processor cache line EvictRun drops at a time.
    static constexpr std::uintptr_t kCacheLine = 64;
};

}  // namespace PModule
