/*
 * Finds particle emitters and trails from a node and switches their playback, time mode or speed.
 * The node overloads of RunParticle first resolve an emitter through GetParticle and then hand it
 * to the emitter overload, which drops null, so a failed lookup ends quietly.
 */
#include "scene/anim/ParticleCtr.h"

#include "core/EngineExt.h"

namespace PModule {

engine::ParticleEmitter* ParticleCtr::GetParticle(engine::Node* t) {
    if (!t || !t->IsLive()) return nullptr;
    // The result is a bare pointer that does not keep the emitter alive, and null when the node
    // has none.
    return t->GetComponent<engine::ParticleEmitter>().get();
}

engine::ParticleEmitter* ParticleCtr::GetParticle(engine::Node* t, const std::string& objName) {
    if (objName.empty()) return GetParticle(t);
    if (!t || !t->IsLive()) return nullptr;
    // The one-argument overload checks the found node again, so a null or dead result becomes a
    // null emitter.
    return GetParticle(EngineExt::GetNodeFromChild(t, objName));
}

void ParticleCtr::RunParticle(engine::ParticleEmitter* p, int state) {
    if (!p || !p->IsLive()) return;
    switch (state) {
        case 1:
            p->Play();
            break;
        case 0:
            p->Stop();
            break;
        case 2:
            p->Pause();
            break;
        default:
            break;
    }
}

void ParticleCtr::RunParticle(engine::Node* t, int state) {
    RunParticle(GetParticle(t), state);
}

void ParticleCtr::RunParticle(engine::Node* t, const std::string& objName, int state) {
    RunParticle(GetParticle(t, objName), state);
}

void ParticleCtr::UseUnscaledTime(engine::Node* t, bool useUnscaledTime) {
    if (!t || !t->IsLive()) return;
    for (const auto& p : t->GetComponentsInSubtree<engine::ParticleEmitter>())
        p->unscaledTime = useUnscaledTime;
}

void ParticleCtr::SimulationSpeed(engine::Node* t, float simulationSpeed) {
    if (!t || !t->IsLive()) return;
    for (const auto& p : t->GetComponentsInSubtree<engine::ParticleEmitter>()) p->speed = simulationSpeed;
}

void ParticleCtr::ClearTrailRender(engine::Node* tr) {
    if (!tr || !tr->IsLive()) return;
    for (const auto& trail : tr->GetComponentsInSubtree<engine::Trail>()) trail->Clear();
}

}  // namespace PModule
