#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"

namespace engine {

// The playing state of a particle effect.
enum class ParticleState { Stopped = 0, Playing = 1, Paused = 2 };

// The particles of an effect as counts, nothing drawn: a playing effect emits `rate` particles
// a second (up to `maxParticles` alive), each living `lifetime` seconds of the effect's own
// time. A stopped effect emits no more but lets what it emitted live out; a paused one freezes.
// An effect that does not loop stops emitting after `duration` seconds.
struct ParticleCounts {
    float rate = 10;
    float lifetime = 1;
    int maxParticles = 1000;
    bool looping = true;
    float duration = 5;

    ParticleState State() const;
    void Play();
    void Pause() { paused_ = true; }
    // Back from a pause to what the effect did before it.
    void Resume() { paused_ = false; }
    void Stop();
    void Clear();
    // Advances the effect by `dt` seconds of its own time.
    void Advance(double dt);

    int Alive() const { return alive_; }
    std::uint64_t Emitted() const { return emitted_; }
    // Seconds the effect has played since it last started.
    double Time() const { return time_; }
    // Emitting, or with particles still alive.
    bool IsAlive() const { return emitting_ || alive_ > 0; }

private:
    struct Batch {
        double left;  // seconds to live
        int count;
    };
    std::deque<Batch> batches_;
    double time_ = 0;
    double owed_ = 0;  // particles due but not yet whole
    std::uint64_t emitted_ = 0;
    int alive_ = 0;
    bool emitting_ = false;
    bool paused_ = false;
};

// A particle system. The "with children" forms reach the particle systems of the whole subtree.
// Its clock is the scaled frame time, or the unscaled one with `unscaledTime`, times `speed`.
class ParticleEmitter : public Component {
public:
    bool autoPlay = true;
    bool unscaledTime = false;
    float speed = 1;
    ParticleCounts counts;

    ParticleState State() const { return counts.State(); }
    bool IsPlaying() const { return State() == ParticleState::Playing; }
    bool IsPaused() const { return State() == ParticleState::Paused; }
    bool IsStopped() const { return State() == ParticleState::Stopped; }
    bool IsAlive() const { return counts.IsAlive(); }
    int ParticleCount() const { return counts.Alive(); }
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Takes a paused system back to playing or stopped, whichever it was.
    void Resume(bool withChildren = true);
    // Stops emitting; what was emitted lives on.
    void Stop(bool withChildren = true);
    // Removes what was emitted (counted).
    void Clear(bool withChildren = true);
    int ClearCount() const { return clears_; }

    void Awake() override;
    void Update() override;

private:
    template <class F>
    void Each(bool withChildren, F&& f);
    int clears_ = 0;
};

// A particle effect drawn in the UI; its clock is the unscaled frame time.
class UiParticle : public Component {
public:
    ParticleCounts counts;

    bool IsPlaying() const { return counts.State() == ParticleState::Playing; }
    bool IsPaused() const { return counts.State() == ParticleState::Paused; }
    int ParticleCount() const { return counts.Alive(); }
    // A paused effect goes on where it stopped.
    void Play();
    void Pause() { counts.Pause(); }
    void Resume() { counts.Resume(); }
    void Stop() { counts.Stop(); }

    void Update() override;
};

// The trail a moving node leaves: its world positions, each kept for `time` seconds (scaled
// frame time), a new one taken when the node has moved `minVertexDistance` from the last.
class Trail : public Component {
public:
    float time = 1;
    float minVertexDistance = 0.1f;
    bool emitting = true;

    std::size_t PointCount() const { return points_.size(); }
    Vector3 Point(std::size_t i) const { return i < points_.size() ? points_[i].position : Vector3{}; }
    // Drops every point (counted).
    void Clear();
    int ClearCount() const { return clears_; }

    void LateUpdate() override;

private:
    struct Sample {
        Vector3 position;
        double age;
    };
    std::deque<Sample> points_;
    int clears_ = 0;
};

// A line through a list of points, in world space or the node's own.
class Polyline : public Component {
public:
    bool useWorldSpace = true;
    float width = 1;

    int GetPositionCount() const { return static_cast<int>(points_.size()); }
    // Counts below 0 give 0; new points start at the origin.
    void SetPositionCount(int count);
    // Indexes outside the line are ignored (0 for a read).
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    const std::vector<Vector3>& Positions() const { return points_; }

private:
    std::vector<Vector3> points_;
};

}  // namespace engine
