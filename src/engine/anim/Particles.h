#pragma once

#include "engine/object/Component.h"

namespace engine {

// The playing state of a particle effect; there is no simulation or drawing here.
enum class ParticleState { Stopped = 0, Playing = 1, Paused = 2 };

// A particle system as state. The "with children" forms reach the particle systems of the
// whole subtree.
class ParticleEmitter : public Component {
public:
    bool autoPlay = true;
    bool unscaledTime = false;
    float speed = 1;

    ParticleState State() const { return state_; }
    bool IsPlaying() const { return state_ == ParticleState::Playing; }
    bool IsPaused() const { return state_ == ParticleState::Paused; }
    bool IsStopped() const { return state_ == ParticleState::Stopped; }
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Stops emitting; what was emitted lives on.
    void Stop(bool withChildren = true);
    // Removes what was emitted (counted).
    void Clear(bool withChildren = true);
    int ClearCount() const { return clears_; }

    void Awake() override;

private:
    template <class F>
    void Each(bool withChildren, F&& f);
    ParticleState state_ = ParticleState::Stopped;
    int clears_ = 0;
};

// A particle effect drawn in the UI, as state.
class UiParticle : public Component {
public:
    bool IsPlaying() const { return state_ == ParticleState::Playing; }
    bool IsPaused() const { return state_ == ParticleState::Paused; }
    void Play() { state_ = ParticleState::Playing; }
    void Pause() { state_ = ParticleState::Paused; }
    void Stop() { state_ = ParticleState::Stopped; }

private:
    ParticleState state_ = ParticleState::Stopped;
};

}  // namespace engine
