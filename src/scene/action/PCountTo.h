#pragma once

#include <functional>

#include "scene/action/PAction.h"

namespace PModule {

// Counts from one value to another over its duration and hands each value to `cb`: every
// frame, or every `dt` seconds on the carry's clock. Nothing of the node is touched. In
// additive stepping the running value lives in `from`.
class PCountTo : public PActInterval {
public:
    float from;
    float to;
    std::function<void(float)> cb;
    // The reporting interval in seconds, or −1 for every frame.
    float dt = -1;

    // `dt1` is kept only when it is above 0 and at most the duration.
    PCountTo(float t, float f, float t1, float dt1, std::function<void(float)> c,
             PEaseType tp = PEaseType::Linear, bool a = true);
    static std::shared_ptr<PCountTo> Create(float time, float from, float to, float dt,
                                            std::function<void(float)> cb,
                                            PEaseType pEaseType = PEaseType::Linear, bool accurate = true);

    PActionPtr Clone() const override { return std::make_shared<PCountTo>(*this); }
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;

private:
    static engine::Routine RunStepped(std::shared_ptr<PCountTo> self, PActionEnd endCallback,
                                      PTimeCarry tleft);
    void Report(float v) const {
        if (cb) cb(v);
    }
    friend struct CountStepper;
};

}  // namespace PModule
