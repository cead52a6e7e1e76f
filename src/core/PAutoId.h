#pragma once

#include <cstdint>

#include "base/Value.h"

namespace PModule {

// A wrapping counter of unsigned 32-bit ids: start, start + 1, ..., maximum, start, ...
// The limit is kept in 64 bits so that a maximum of 0xFFFFFFFF does not wrap it to 0.
class PAutoId {
public:
    PAutoId(std::uint32_t idOri = 1, std::uint32_t idMax = 0xFFFFFFFEu) { Reset(idOri, idMax); }

    void Reset(std::uint32_t idOri, std::uint32_t idMax) {
        start_ = idOri;
        limit_ = static_cast<std::uint64_t>(idMax) + 1;
        current_ = idOri;
    }
    void Reset() { current_ = start_; }

    // Hands out the next id.
    std::uint32_t AutoId() {
        std::uint64_t v = current_;
        if (v < limit_) {
            current_ = v + 1;
            return static_cast<std::uint32_t>(v);
        }
        current_ = static_cast<std::uint64_t>(start_) + 1;
        return start_;
    }

    std::uint32_t Start() const { return start_; }
    std::uint64_t Limit() const { return limit_; }

private:
    std::uint32_t start_ = 1;
    std::uint64_t limit_ = 0xFFFFFFFFull;
    std::uint64_t current_ = 1;
};

// A counter that scripts hold: registered as "PModule.PAutoId" (a new one counts 1 to
// 0xFFFFFFFE until Reset gives it a range).
class PAutoIdRef : public base::Object {
public:
    PAutoId ids;
};

}  // namespace PModule
