#include "engine/anim/Skeleton.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Engine.h"

namespace engine {

namespace {

// Completions counted for one entry in one update at most.
constexpr int kMaxLoopsPerUpdate = 64;

}  // namespace

// ---- rig ----

SkeletonEventDataPtr SkeletonRig::DefineEvent(std::string name) {
    if (auto e = FindEvent(name)) return e;
    auto e = std::make_shared<SkeletonEventData>();
    e->name = std::move(name);
    events_.push_back(e);
    return e;
}

SkeletonAnimation& SkeletonRig::DefineAnimation(std::string name, float duration) {
    for (auto& a : animations_)
        if (a.name == name) {
            a.duration = duration;
            return a;
        }
    animations_.push_back({std::move(name), duration, {}});
    return animations_.back();
}

bool SkeletonRig::AddKey(std::string_view animation, float time, std::string_view event) {
    auto data = FindEvent(event);
    auto it = std::find_if(animations_.begin(), animations_.end(),
                           [&](const SkeletonAnimation& a) { return a.name == animation; });
    if (!data || it == animations_.end()) return false;
    auto at = std::upper_bound(it->timeline.begin(), it->timeline.end(), time,
                               [](float t, const SkeletonEvent& e) { return t < e.time; });
    it->timeline.insert(at, {data, time});
    return true;
}

const SkeletonAnimation* SkeletonRig::FindAnimation(std::string_view name) const {
    for (const auto& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

SkeletonEventDataPtr SkeletonRig::FindEvent(std::string_view name) const {
    for (const auto& e : events_)
        if (e->name == name) return e;
    return nullptr;
}

// ---- state ----

SkeletonEntryPtr SkeletonState::Make(int track, const SkeletonAnimation* a, bool loop) {
    auto e = std::make_shared<SkeletonEntry>();
    e->track_ = track;
    e->animation_ = a;
    e->loop = loop;
    return e;
}

SkeletonState::Track& SkeletonState::At(int track) {
    if (static_cast<std::size_t>(track) >= tracks_.size())
        tracks_.resize(static_cast<std::size_t>(track) + 1);
    return tracks_[static_cast<std::size_t>(track)];
}

bool SkeletonState::IsCurrent(int track, const SkeletonEntryPtr& e) const {
    return static_cast<std::size_t>(track) < tracks_.size() &&
           tracks_[static_cast<std::size_t>(track)].current == e;
}

void SkeletonState::Replace(int track, const SkeletonEntryPtr& entry, bool interrupt) {
    SkeletonEntryPtr old = At(track).current;
    std::deque<SkeletonEntryPtr> queued;
    queued.swap(At(track).queue);
    At(track).current = entry;
    if (old) {
        if (interrupt) Notify(SkeletonNotification::Interrupt, old);
        Notify(SkeletonNotification::End, old);
        Notify(SkeletonNotification::Dispose, old);
    }
    for (const auto& q : queued) Notify(SkeletonNotification::Dispose, q);
}

SkeletonEntryPtr SkeletonState::PlayAnimation(int track, std::string_view animation, bool loop) {
    const SkeletonAnimation* a = rig_ ? rig_->FindAnimation(animation) : nullptr;
    if (!a || track < 0) return nullptr;
    auto e = Make(track, a, loop);
    Replace(track, e, true);
    return e;
}

SkeletonEntryPtr SkeletonState::PlayEmpty(int track, float blend) {
    if (track < 0) return nullptr;
    auto e = Make(track, nullptr, false);
    e->blend = std::isfinite(blend) ? blend : 0.0f;
    Replace(track, e, true);
    return e;
}

SkeletonEntryPtr SkeletonState::QueueAnimation(int track, std::string_view animation, bool loop,
                                               float delay) {
    const SkeletonAnimation* a = rig_ ? rig_->FindAnimation(animation) : nullptr;
    if (!a || track < 0) return nullptr;
    if (!std::isfinite(delay)) delay = 0;
    auto e = Make(track, a, loop);
    Track& t = At(track);
    if (!t.current) {
        // Nothing plays: it begins at once, after its delay.
        e->delay = std::max(0.0f, delay);
        e->trackTime_ = -e->delay;
        t.current = e;
        return e;
    }
    const SkeletonEntryPtr& last = t.queue.empty() ? t.current : t.queue.back();
    e->delay = delay > 0 ? delay : std::max(0.0f, last->Duration() + delay);
    t.queue.push_back(e);
    return e;
}

void SkeletonState::StopTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
    SkeletonEntryPtr old = tracks_[track].current;
    std::deque<SkeletonEntryPtr> queued;
    queued.swap(tracks_[track].queue);
    tracks_[track].current = nullptr;
    if (old) {
        Notify(SkeletonNotification::End, old);
        Notify(SkeletonNotification::Dispose, old);
    }
    for (const auto& q : queued) Notify(SkeletonNotification::Dispose, q);
}

void SkeletonState::StopAll() {
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) StopTrack(i);
}

SkeletonEntryPtr SkeletonState::Current(int track) const {
    return track >= 0 && static_cast<std::size_t>(track) < tracks_.size() ? tracks_[track].current : nullptr;
}

std::vector<SkeletonEntryPtr> SkeletonState::Tracks() const {
    std::vector<SkeletonEntryPtr> out;
    for (const auto& t : tracks_) out.push_back(t.current);
    return out;
}

void SkeletonState::Step(int track, double dt) {
    SkeletonEntryPtr e = tracks_[track].current;
    if (!e) return;
    if (e->pendingStart_) {
        e->pendingStart_ = false;
        Notify(SkeletonNotification::Start, e);
        if (!IsCurrent(track, e)) return;
    }
    double step = dt * e->timeScale;
    if (!(step >= 0)) step = 0;
    const double prev = e->trackTime_, now = prev + step;
    e->trackTime_ = now;
    if (now >= 0) {
        const bool fromStart = e->fresh_ || prev < 0;
        e->fresh_ = false;
        const double from = std::max(prev, 0.0);
        const double d = e->Duration();
        // User events of the time passed, wrapped into the animation on loops.
        if (e->animation_ && !e->animation_->timeline.empty() && (now > from || fromStart)) {
            std::vector<SkeletonEvent> due;
            auto collect = [&](double a, double b, bool inclusive) {
                for (const auto& ev : e->animation_->timeline)
                    if ((inclusive ? ev.time >= a : ev.time > a) && ev.time <= b) due.push_back(ev);
            };
            if (!e->loop || d <= 0) {
                collect(std::min(from, d), std::min(now, d), fromStart);
            } else {
                const double k0 = std::floor(from / d), k1 = std::floor(now / d);
                if (k0 == k1) {
                    collect(from - k0 * d, now - k0 * d, fromStart);
                } else {
                    collect(from - k0 * d, d, fromStart);
                    for (int k = 0; k < std::min<double>(k1 - k0 - 1, kMaxLoopsPerUpdate); ++k)
                        collect(0, d, true);
                    collect(0, now - k1 * d, true);
                }
            }
            for (const auto& ev : due) {
                events_.Invoke(e, ev);
                if (!IsCurrent(track, e)) return;
            }
        }
        int completions = 0;
        if (!e->loop || d <= 0) {
            if (!e->completed_ && now >= d) completions = 1;
            if (e->loop && d <= 0) completions = 1;
        } else {
            completions = static_cast<int>(
                std::min<double>(std::floor(now / d) - std::floor(from / d), kMaxLoopsPerUpdate));
        }
        for (int i = 0; i < completions; ++i) {
            e->completed_ = true;
            Notify(SkeletonNotification::Complete, e);
            if (!IsCurrent(track, e)) return;
        }
    }
    // The next queued entry takes over once this one has played its delay.
    auto& q = tracks_[track].queue;
    if (!q.empty() && e->trackTime_ >= q.front()->delay) {
        SkeletonEntryPtr next = q.front();
        q.pop_front();
        tracks_[track].current = next;
        Notify(SkeletonNotification::Interrupt, e);
        Notify(SkeletonNotification::End, e);
        Notify(SkeletonNotification::Dispose, e);
    }
}

void SkeletonState::Update(float dt) {
    double d = static_cast<double>(dt) * timeScale;
    if (!(d >= 0)) d = 0;
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) Step(i, d);
}

// ---- components ----

void WorldSkeleton::SetRig(SkeletonRigPtr rig) {
    rig_ = std::move(rig);
    state_ = rig_ ? std::make_shared<SkeletonState>(rig_) : nullptr;
}

void WorldSkeleton::Update() {
    if (auto s = state_) s->Update(Engine::Current().GetTime().frameDelta);
}

}  // namespace engine
