/*
 * Keeps the state of particle effects, trails and lines without drawing them. The emitter and the
 * UI effect pass a frame time to ParticleCounts::Advance in Update, which first ages the living
 * batches and then emits new ones; the playback calls just change the flags and counters it works
 * on. Emitter calls can spread to the emitters below the node. Trail samples its node's position
 * in LateUpdate, and Polyline is bounds-checked storage.
 */
#include "engine/anim/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Engine.h"
#include "engine/object/Node.h"

namespace engine {

namespace {

// Frame times are sums of binary fractions; this keeps a life of exactly n frames from being
// cut or stretched by one frame through rounding.
constexpr double kEpsilon = 1e-9;

bool Usable(double v) {
    return std::isfinite(v) && v > 0;
}

}  // namespace

ParticleState ParticleCounts::State() const {
    // The pause flag is separate from emitting_, so an effect paused while stopped reports Paused
    // and Resume takes it back to Stopped.
    if (paused_) return ParticleState::Paused;
    return emitting_ ? ParticleState::Playing : ParticleState::Stopped;
}

// Continues a paused emission where it was; otherwise starts a run with clock and fraction at
// zero. Living particles and the emitted total carry over.
void ParticleCounts::Play() {
    if (paused_) {
        paused_ = false;
        if (emitting_) return;
    }
    if (emitting_) return;
    emitting_ = true;
    time_ = 0;
    owed_ = 0;
}

void ParticleCounts::Stop() {
    emitting_ = false;
    paused_ = false;
    owed_ = 0;
}

// Does not stop emission. alive_ is the sum of the batch counts, so the two are reset together.
void ParticleCounts::Clear() {
    batches_.clear();
    alive_ = 0;
    owed_ = 0;
}

void ParticleCounts::Advance(double dt) {
    if (paused_ || !Usable(dt)) return;
    for (auto& b : batches_) b.left -= dt;
    // Batches are queued in birth order, so the check runs from the front and ends at the first
    // one still living.
    while (!batches_.empty() && batches_.front().left <= kEpsilon) {
        alive_ -= batches_.front().count;
        batches_.pop_front();
    }
    if (!emitting_) return;
    double span = dt;
    if (!looping) {
        // The last step of an effect that does not loop emits just for the time left: duration 5,
        // time 4.9 and dt 0.25 give a span of 0.1.
        const double left = std::max(0.0, static_cast<double>(duration) - time_);
        span = std::min(span, left);
    }
    time_ += dt;
    if (Usable(rate) && Usable(lifetime)) {
        // Fractions carry over: rate 10 and dt 0.25 owe 2.5, so 2 are born and 0.5 stays; the next
        // step reaches 3 and 3 are born.
        owed_ += static_cast<double>(rate) * span;
        const double whole = std::floor(owed_ + kEpsilon);
        owed_ = std::max(0.0, owed_ - whole);
        // Particles that find no room are dropped, not owed, as the whole part has already left
        // owed_.
        const int room = std::max(0, maxParticles - alive_);
        const int born = static_cast<int>(std::min<double>(whole, room));
        if (born > 0) {
            batches_.push_back({static_cast<double>(lifetime), born});
            alive_ += born;
            emitted_ += static_cast<std::uint64_t>(born);
        }
    }
    if (!looping && time_ + kEpsilon >= duration) emitting_ = false;
}

template <class F>
void ParticleEmitter::Each(bool withChildren, F&& f) {
    f(*this);
    Node* n = GetNode();
    if (!withChildren || !n) return;
    for (const auto& child : n->Children())
        for (const auto& p : child->GetComponentsInSubtree<ParticleEmitter>(true)) f(*p);
}

void ParticleEmitter::Play(bool withChildren) {
    Each(withChildren, [](ParticleEmitter& p) { p.counts.Play(); });
}

void ParticleEmitter::Pause(bool withChildren) {
    Each(withChildren, [](ParticleEmitter& p) { p.counts.Pause(); });
}

void ParticleEmitter::Resume(bool withChildren) {
    Each(withChildren, [](ParticleEmitter& p) { p.counts.Resume(); });
}

void ParticleEmitter::Stop(bool withChildren) {
    Each(withChildren, [](ParticleEmitter& p) { p.counts.Stop(); });
}

void ParticleEmitter::Clear(bool withChildren) {
    Each(withChildren, [](ParticleEmitter& p) {
        p.counts.Clear();
        ++p.clears_;
    });
}

void ParticleEmitter::Awake() {
    if (autoPlay) counts.Play();
}

void ParticleEmitter::Update() {
    const Time& t = Engine::Current().GetTime();
    counts.Advance(static_cast<double>(unscaledTime ? t.unscaledFrameDelta : t.frameDelta) * speed);
}

void UiParticle::Play() {
    counts.Play();
}

void UiParticle::Update() {
    counts.Advance(Engine::Current().GetTime().unscaledFrameDelta);
}

void Trail::Clear() {
    points_.clear();
    ++clears_;
}

void Trail::LateUpdate() {
    const double dt = Engine::Current().GetTime().frameDelta;
    for (auto& s : points_) s.age += dt;
    while (!points_.empty() && points_.front().age >= time) points_.pop_front();
    if (!emitting || !GetNode()) return;
    const Vector3 at = GetNode()->GetPosition();
    if (!points_.empty()) {
        // Measured from the last kept point, not the last frame, so slow movement adds up until it
        // is far enough.
        const Vector3 d = at - points_.back().position;
        if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < minVertexDistance) return;
    }
    points_.push_back({at, 0});
}

void Polyline::SetPositionCount(int count) {
    points_.resize(static_cast<std::size_t>(std::max(0, count)));
}

void Polyline::SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < GetPositionCount()) points_[static_cast<std::size_t>(index)] = p;
}

Vector3 Polyline::GetPosition(int index) const {
    return index >= 0 && index < GetPositionCount() ? points_[static_cast<std::size_t>(index)] : Vector3{};
}

}  // namespace engine
