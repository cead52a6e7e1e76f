#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"

namespace engine {

class Engine;

// How an impulse's strength runs in time: rising, held, then falling (seconds).
struct ImpulseEnvelope {
    float attackTime = 0;
    float sustainTime = 0.2f;
    float decayTime = 0.7f;

    // The whole length; parts that are negative or not numbers count as 0.
    double Duration() const;
};

// One emitted impulse, as the manager keeps it.
struct Impulse {
    std::int32_t sourceId = 0;
    Vector3 position{0, 0, 0};
    float gain = 1;
    ImpulseEnvelope envelope;
    double startTime = 0;  // scaled seconds since start
};

// A component that lets camera impulses go from its node's position with its own settings.
class ImpulseSource : public Component {
public:
    float amplitudeGain = 1;
    ImpulseEnvelope envelope;

    // Hands an impulse with the current settings to the engine's impulse manager.
    void Emit();
    // How many impulses this source has let go.
    int EmitCount() const { return emitted_; }

private:
    int emitted_ = 0;
};

// The engine's running camera impulses (a service); an impulse runs for its envelope's length
// of scaled time.
class ImpulseManager {
public:
    explicit ImpulseManager(Engine& engine) : engine_(engine) {}

    void Add(const Impulse& i) { impulses_.push_back(i); }
    // The impulses still running now; ended ones are dropped.
    const std::vector<Impulse>& Active();
    void ClearAll() { impulses_.clear(); }

private:
    Engine& engine_;
    std::vector<Impulse> impulses_;
};

void RegisterCameraImpulseTypes();

}  // namespace engine
