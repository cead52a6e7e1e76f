#include "engine/anim/Particles.h"

#include "engine/object/Node.h"

namespace engine {

template <class F>
void ParticleSystem::Each(bool withChildren, F&& f) {
    f(*this);
    Node* n = GetNode();
    if (!withChildren || !n) return;
    for (const auto& child : n->Children())
        for (const auto& p : child->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) { p.state_ = ParticleState::Playing; });
}

void ParticleSystem::Pause(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) { p.state_ = ParticleState::Paused; });
}

void ParticleSystem::Stop(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) { p.state_ = ParticleState::Stopped; });
}

void ParticleSystem::Clear(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) { ++p.clears_; });
}

void ParticleSystem::Awake() {
    if (playOnAwake) state_ = ParticleState::Playing;
}

}  // namespace engine
