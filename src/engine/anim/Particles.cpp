#include "engine/anim/Particles.h"

#include "engine/object/Node.h"

namespace engine {

template <class F>
void ParticleEmitter::Each(bool withChildren, F&& f) {
    f(*this);
    Node* n = GetNode();
    if (!withChildren || !n) return;
    for (const auto& child : n->Children())
        for (const auto& p : child->GetComponentsInSubtree<ParticleEmitter>(true)) f(*p);
}

void ParticleEmitter::Play(bool withChildren) {
    Each(withChildren, [](ParticleEmitter& p) { p.state_ = ParticleState::Playing; });
}

void ParticleEmitter::Pause(bool withChildren) {
    Each(withChildren, [](ParticleEmitter& p) { p.state_ = ParticleState::Paused; });
}

void ParticleEmitter::Stop(bool withChildren) {
    Each(withChildren, [](ParticleEmitter& p) { p.state_ = ParticleState::Stopped; });
}

void ParticleEmitter::Clear(bool withChildren) {
    Each(withChildren, [](ParticleEmitter& p) { ++p.clears_; });
}

void ParticleEmitter::Awake() {
    if (autoPlay) state_ = ParticleState::Playing;
}

}  // namespace engine
