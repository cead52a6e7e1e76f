/*
 * Lets sources start timed camera impulses and hands out those still running. Emit copies the
 * source's settings into an impulse, so later changes to the source don't affect it, and Active
 * drops ended impulses by the same scaled clock.
 */
#include "engine/render/CameraImpulse.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Engine.h"
#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"

namespace engine {

namespace {

// Infinity counts as 0 too, so one odd part can't make an impulse endless.
double Part(float v) {
    return std::isfinite(v) && v > 0 ? static_cast<double>(v) : 0.0;
}

}  // namespace

double ImpulseEnvelope::Duration() const {
    return Part(attackTime) + Part(sustainTime) + Part(decayTime);
}

void ImpulseSource::Emit() {
    Engine& e = Engine::Current();
    Impulse i;
    i.sourceId = GetObjectId();
    // Without a node the impulse stays at the default position, the origin.
    if (Node* n = GetNode()) i.position = n->GetPosition();
    i.gain = amplitudeGain;
    i.envelope = envelope;
    i.startTime = e.GetTime().scaledSinceStart;
    e.Service<ImpulseManager>().Add(i);
    ++emitted_;
}

const std::vector<Impulse>& ImpulseManager::Active() {
    const double now = engine_.GetTime().scaledSinceStart;
    // The default envelope lasts 0 + 0.2 + 0.7 = 0.9 seconds, so an impulse started at 10 ends at
    // about 10.9. Ended ones stay stored until this runs.
    std::erase_if(impulses_, [now](const Impulse& i) { return now - i.startTime >= i.envelope.Duration(); });
    return impulses_;
}

void RegisterCameraImpulseTypes() {
    // Repeated calls register nothing further.
    static bool done = false;
    if (done) return;
    done = true;
    ComponentClass<ImpulseSource>("engine.ImpulseSource", "engine")
        .Base<Component>()
        .Field("amplitudeGain", &ImpulseSource::amplitudeGain)
        .Property(
            "attackTime", [](ImpulseSource& s) { return s.envelope.attackTime; },
            [](ImpulseSource& s, float v) { s.envelope.attackTime = v; })
        .Property(
            "sustainTime", [](ImpulseSource& s) { return s.envelope.sustainTime; },
            [](ImpulseSource& s, float v) { s.envelope.sustainTime = v; })
        .Property(
            "decayTime", [](ImpulseSource& s) { return s.envelope.decayTime; },
            [](ImpulseSource& s, float v) { s.envelope.decayTime = v; })
        .Property("emitCount", &ImpulseSource::EmitCount)
        .Method("Emit", &ImpulseSource::Emit);
}

}  // namespace engine
