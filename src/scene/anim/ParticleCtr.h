#pragma once

#include <string>

#include "core/PSlt.h"
#include "engine/anim/Particles.h"
#include "engine/object/Node.h"

namespace PModule {

// Particle helpers for scripts and the effect binders: find a node's particle system, run it by
// a numeric state, and set the time mode and speed of, or clear the trails under, a subtree.
// The controller keeps no state; every operation is static.
class ParticleCtr : public PSltMono {
public:
    static engine::ParticleEmitter* GetParticle(engine::Node* t);
    // With an empty name the system on `t`; otherwise the one on the first node of that name at or
    // below `t`.
    static engine::ParticleEmitter* GetParticle(engine::Node* t, const std::string& objName);
    // 1 plays, 0 stops (what was emitted lives on), 2 pauses, each with the child systems; any
    // other state does nothing.
    static void RunParticle(engine::ParticleEmitter* p, int state);
    static void RunParticle(engine::Node* t, int state);
    static void RunParticle(engine::Node* t, const std::string& objName, int state);
    // For every system on the active nodes of the subtree, `t` included.
    static void UseUnscaledTime(engine::Node* t, bool useUnscaledTime);
    static void SimulationSpeed(engine::Node* t, float simulationSpeed);
    // Clears every trail on the active nodes of the subtree.
    static void ClearTrailRender(engine::Node* tr);
};

}  // namespace PModule
