/*
 * Plays the animations of a rig on tracks and turns the result into a skeleton's pose. Playing and
 * queueing make entries; Update moves their clocks, sends events and notices and hands over to
 * queued entries; Apply reads those clocks and writes bones and slots without changing the state.
 * A current entry holds the one it is mixing out, so a transition lives inside the entry itself.
 * Handlers run in the middle of these methods and may call back in, so a track is changed before
 * the notices of that change go out.
 */
#include "engine/anim/SkeletonState.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.h"

namespace engine {

namespace {

// Completions counted for one entry in one update at most.
constexpr int kMaxLoopsPerUpdate = 64;

// The value of a timeline at `t`: held before the first key and after the last, stepped keys
// held until the next.
template <class Key, class Get, class Lerp>
auto Sample(const std::vector<Key>& keys, float t, Get get, Lerp lerp) {
    // Needs at least one key, sorted by time. The search finds the first key later than t, so of
    // several keys at the same time the last one counts.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    if (next == keys.begin()) return get(keys.front());
    auto at = next - 1;
    if (next == keys.end() || at->stepped) return get(*at);
    const float span = next->time - at->time;
    const float f = span > 0 ? (t - at->time) / span : 1.0f;
    return lerp(get(*at), get(*next), f);
}

struct Pair {
    float a, b;
};

Pair SampleKeys(const std::vector<SkeletonKey>& keys, float t) {
    return Sample(
        keys, t,
        [](const SkeletonKey& k) {
            return Pair{k.a, k.b};
        },
        [](Pair x, Pair y, float f) {
            return Pair{x.a + (y.a - x.a) * f, x.b + (y.b - x.b) * f};
        });
}

}  // namespace

// Keys are offsets from the setup pose, not from what bones holds: a setup rotation of 30 with a
// key of 15 gives 45 whatever a lower track left there. Bones and slots without keys keep their
// incoming values, which is what lets tracks be layered. The timelines index bones, slots and
// setup directly, so all must belong to the same rig.
void PoseAnimation(const SkeletonAnimation& a, float t, const Skeleton& skeleton,
                   std::vector<Skeleton::Bone>& bones, std::vector<Skeleton::Slot>& slots) {
    const auto& setup = skeleton.Rig()->Bones();
    for (const auto& tl : a.bones) {
        Skeleton::Bone& b = bones[static_cast<std::size_t>(tl.bone)];
        const SkeletonBoneData& s = setup[static_cast<std::size_t>(tl.bone)];
        if (!tl.rotate.empty()) b.rotation = s.rotation + SampleKeys(tl.rotate, t).a;
        if (!tl.translate.empty()) {
            const Pair p = SampleKeys(tl.translate, t);
            b.x = s.x + p.a;
            b.y = s.y + p.b;
        }
        if (!tl.scale.empty()) {
            const Pair p = SampleKeys(tl.scale, t);
            b.scaleX = s.scaleX * p.a;
            b.scaleY = s.scaleY * p.b;
        }
    }
    for (const auto& tl : a.slots) {
        Skeleton::Slot& slot = slots[static_cast<std::size_t>(tl.slot)];
        if (!tl.color.empty())
            slot.color = Sample(
                tl.color, t, [](const SkeletonColorKey& k) { return k.color; },
                [](Color x, Color y, float f) { return Color::LerpUnbounded(x, y, f); });
        if (!tl.attachment.empty()) {
            auto next = std::upper_bound(tl.attachment.begin(), tl.attachment.end(), t,
                                         [](float v, const SkeletonAttachmentKey& k) { return v < k.time; });
            // Attachments do not blend: the latest key at or before t counts, and the first key
            // also covers the time before it.
            const auto& key = next == tl.attachment.begin() ? tl.attachment.front() : *(next - 1);
            slot.attachment = key.name.empty() ? nullptr : skeleton.GetAttachment(tl.slot, key.name);
        }
    }
}

namespace {

float LerpAngle(float from, float to, float f) {
    // Turns the short way round: from 350 to 10 the difference of -340 becomes 20, so halfway is
    // 360, not 180. The result is not wrapped back into one turn.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return from + d * f;
}

}  // namespace

// ---- entries ----

float SkeletonEntry::AnimationTime() const {
    if (trackTime_ <= 0) return 0;
    const double d = Duration();
    if (d <= 0) return 0;
    // With a duration of 2, a played time of 5 is posed at 1 on a loop and at 2 without one. A
    // loop at exactly 2 is back at 0.
    if (loop) return static_cast<float>(std::fmod(trackTime_, d));
    return static_cast<float>(std::min(trackTime_, d));
}

float SkeletonEntry::MixAlpha() const {
    // Written as a negated test so that a NaN duration also counts as no mix and never reaches the
    // division.
    if (!mixingFrom_ || !(mixDuration > 0)) return 1;
    return static_cast<float>(std::clamp(mixTime_ / mixDuration, 0.0, 1.0));
}

// ---- state ----

SkeletonEntryPtr SkeletonState::Make(int track, const SkeletonAnimation* a, bool loop,
                                     const SkeletonEntry* previous) {
    auto e = std::make_shared<SkeletonEntry>();
    e->track_ = track;
    e->animation_ = a;
    e->loop = loop;
    // Without a previous entry or an animation the mix duration stays 0, and the entry then takes
    // over in one step.
    if (previous && a && MixTable())
        e->mixDuration = MixTable()->GetMix(previous->animation_ ? previous->animation_->name : "", a->name);
    return e;
}

SkeletonState::Track& SkeletonState::At(int track) {
    // Callers check the range first, since a negative track would turn into a huge size here.
    // Growing moves the tracks, so a reference from an earlier call must not be kept across this.
    if (static_cast<std::size_t>(track) >= tracks_.size())
        tracks_.resize(static_cast<std::size_t>(track) + 1);
    return tracks_[static_cast<std::size_t>(track)];
}

bool SkeletonState::IsCurrent(int track, const SkeletonEntryPtr& e) const {
    // The bounds test matters after a handler has run: SetRig empties the track list.
    return static_cast<std::size_t>(track) < tracks_.size() &&
           tracks_[static_cast<std::size_t>(track)].current == e;
}

void SkeletonState::SetRig(SkeletonRigPtr rig) {
    // The tracks end while the old rig is still held, because the entries carry raw pointers to
    // animations found in it and handlers may read them.
    StopAll();
    tracks_.clear();
    rig_ = std::move(rig);
    timeScale = 1;
}

void SkeletonState::Replace(int track, const SkeletonEntryPtr& entry, bool interrupt) {
    // The local pointer keeps the old entry alive through its notices. Current entry and queue are
    // both exchanged before the first notice, so a handler that plays something acts on the new
    // state.
    SkeletonEntryPtr old = At(track).current;
    std::deque<SkeletonEntryPtr> queued;
    queued.swap(At(track).queue);
    At(track).current = entry;
    // An entry still waiting out its delay (played time below 0) has shown nothing, so there is
    // nothing to mix out.
    if (old && entry->mixDuration > 0 && old->trackTime_ >= 0) {
        old->mixingFrom_ = nullptr;  // one entry mixes out at a time
        entry->mixingFrom_ = old;
    }
    if (old) {
        if (interrupt) Notify(SkeletonNotification::Interrupt, old);
        Notify(SkeletonNotification::End, old);
        Notify(SkeletonNotification::Dispose, old);
    }
    for (const auto& q : queued) Notify(SkeletonNotification::Dispose, q);
}

SkeletonEntryPtr SkeletonState::PlayAnimation(int track, std::string_view animation, bool loop) {
    const SkeletonAnimation* a = rig_ ? rig_->FindAnimation(animation) : nullptr;
    if (!a || track < 0 || track >= kMaxTracks) return nullptr;
    // The mix duration is looked up against the entry playing now, so this must come before
    // Replace. A handler called by Replace may already have put another entry in place when this
    // one is returned.
    auto e = Make(track, a, loop, Current(track).get());
    Replace(track, e, true);
    return e;
}

SkeletonEntryPtr SkeletonState::PlayEmpty(int track, float mixDuration) {
    if (track < 0 || track >= kMaxTracks) return nullptr;
    auto e = Make(track, nullptr, false, nullptr);
    // Set before Replace, which reads it to decide whether the old entry is mixed out. A duration
    // of 0, below 0 or not finite drops the old entry at once.
    e->mixDuration = std::isfinite(mixDuration) && mixDuration > 0 ? mixDuration : 0.0f;
    Replace(track, e, true);
    return e;
}

SkeletonEntryPtr SkeletonState::QueueAnimation(int track, std::string_view animation, bool loop,
                                               float delay) {
    const SkeletonAnimation* a = rig_ ? rig_->FindAnimation(animation) : nullptr;
    if (!a || track < 0 || track >= kMaxTracks) return nullptr;
    if (!std::isfinite(delay)) delay = 0;
    delay = std::clamp(delay, -SkeletonLimits::kMaxTime, SkeletonLimits::kMaxTime);
    Track& t = At(track);
    if (!t.current) {
        // Nothing plays: it begins at once, after its delay.
        auto e = Make(track, a, loop, nullptr);
        e->delay = std::max(0.0f, delay);
        // The delay is kept as negative played time: with a delay of 0.5 the clock starts at -0.5
        // and the animation begins when it crosses 0.
        e->trackTime_ = -e->delay;
        t.current = e;
        return e;
    }
    const SkeletonEntryPtr last = t.queue.empty() ? t.current : t.queue.back();
    // The delay is stored in the played time of the entry before it. After an entry of 2 seconds,
    // a delay of 0 gives 2, -0.5 gives 1.5 and -3 gives 0.
    auto e = Make(track, a, loop, last.get());
    // A delay of 0 or less counts from the end of the last entry, less the mix.
    e->delay = delay > 0 ? delay : std::max(0.0f, last->Duration() + delay);
    t.queue.push_back(e);
    return e;
}

void SkeletonState::StopTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
    SkeletonEntryPtr old = tracks_[track].current;
    std::deque<SkeletonEntryPtr> queued;
    queued.swap(tracks_[track].queue);
    // Nothing is mixed out here; at the next Apply the track adds nothing over the tracks below
    // it.
    tracks_[track].current = nullptr;
    if (old) {
        Notify(SkeletonNotification::End, old);
        Notify(SkeletonNotification::Dispose, old);
    }
    for (const auto& q : queued) Notify(SkeletonNotification::Dispose, q);
}

void SkeletonState::StopAll() {
    // The size is read again each time round, as handlers may add tracks or clear them.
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
        // Cleared before the call, so a handler that updates the state again does not cause a
        // second Start. Start is sent even while a delay is still running.
        e->pendingStart_ = false;
        Notify(SkeletonNotification::Start, e);
        if (!IsCurrent(track, e)) return;
    }
    double step = dt * e->timeScale;
    // Negative and NaN steps count as 0, so time never runs backwards.
    if (!(step >= 0)) step = 0;
    step = std::min<double>(step, SkeletonLimits::kMaxTime);
    if (const auto& from = e->mixingFrom_) {
        // The entry mixed out keeps playing (silently) until the mix is over.
        double fromStep = dt * from->timeScale;
        // The outgoing entry moves by its own time scale, while the progress of the mix follows
        // the incoming entry's.
        from->trackTime_ += fromStep >= 0 ? std::min<double>(fromStep, SkeletonLimits::kMaxTime) : 0;
        e->mixTime_ += step;
        if (e->mixTime_ >= e->mixDuration) e->mixingFrom_ = nullptr;
    }
    const double prev = e->trackTime_, now = prev + step;
    e->trackTime_ = now;
    if (now >= 0) {
        // Spans of time exclude their start, so a key is not fired twice by neighbouring updates.
        // The first span has no update before it and must include its start, or a key at time 0
        // would be lost.
        const bool fromStart = e->fresh_ || prev < 0;
        e->fresh_ = false;
        const double from = std::max(prev, 0.0);
        const double d = e->Duration();
        // User events of the time passed, wrapped into the animation on loops.
        if (e->animation_ && !e->animation_->timeline.empty() && (now > from || fromStart)) {
            // The events are copied before any handler runs, since a handler may exchange the rig
            // they come from.
            std::vector<SkeletonEvent> due;
            auto collect = [&](double a, double b, bool inclusive) {
                for (const auto& ev : e->animation_->timeline)
                    if ((inclusive ? ev.time >= a : ev.time > a) && ev.time <= b) due.push_back(ev);
            };
            if (!e->loop || d <= 0) {
                // Past the end both bounds equal the duration, which leaves an empty span, so a
                // held animation fires nothing more.
                collect(std::min(from, d), std::min(now, d), fromStart);
            } else {
                // Counts whole loops. With a duration of 1, going from 0.9 to 2.3 collects after
                // 0.9 up to 1, then one full loop, then 0 to 0.3.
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
            // A loop without length has no laps to count, so it completes once on each update.
            if (e->loop && d <= 0) completions = 1;
        } else {
            // Counts the loop ends crossed: from 0.9 to 2.3 with a duration of 1 gives 2. The cap
            // bounds the handler calls after a long step over a very short animation.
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
    // Played time does not wrap, so a delay longer than one loop works too. The next entry starts
    // at its own 0 and hears Start at the following update; time beyond the delay is not carried
    // over.
    if (!q.empty() && e->trackTime_ >= q.front()->delay) {
        SkeletonEntryPtr next = q.front();
        q.pop_front();
        tracks_[track].current = next;
        if (next->mixDuration > 0) {
            // Drops an older mix still running, so that entries do not chain up and Apply has at
            // most two poses to blend.
            e->mixingFrom_ = nullptr;
            next->mixingFrom_ = e;
        }
        Notify(SkeletonNotification::Interrupt, e);
        Notify(SkeletonNotification::End, e);
        Notify(SkeletonNotification::Dispose, e);
    }
}

void SkeletonState::Update(float dt) {
    double d = static_cast<double>(dt) * timeScale;
    if (!(d >= 0)) d = 0;
    d = std::min<double>(d, SkeletonLimits::kMaxTime);
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) Step(i, d);
}

void SkeletonState::Apply(Skeleton& skeleton) const {
    skeleton.SetBonesToSetupPose();
    skeleton.SetSlotsToSetupPose();
    // With another rig the bone and slot indices would not match, so the skeleton is left in its
    // setup pose.
    if (!rig_ || skeleton.Rig() != rig_) return;
    std::vector<Skeleton::Bone> fromBones, toBones;
    std::vector<Skeleton::Slot> fromSlots, toSlots;
    for (const auto& t : tracks_) {
        const SkeletonEntry* e = t.current.get();
        if (!e) continue;
        const SkeletonEntry* from = e->mixingFrom_.get();
        const bool begun = e->trackTime_ >= 0;
        if (!from) {
            if (begun && e->animation_)
                PoseAnimation(*e->animation_, e->AnimationTime(), skeleton, skeleton.Bones(),
                              skeleton.Slots());
            continue;
        }
        // Both poses over what the tracks below left, then the one replacing the other
        // linearly in time.
        const float f = e->MixAlpha();
        // Both poses start from the same copy, so a bone that neither animation keys comes out
        // unchanged. An empty entry adds nothing to its copy and so fades the old animation into
        // the tracks below.
        fromBones = toBones = skeleton.Bones();
        fromSlots = toSlots = skeleton.Slots();
        if (from->animation_)
            PoseAnimation(*from->animation_, from->AnimationTime(), skeleton, fromBones, fromSlots);
        if (begun && e->animation_)
            PoseAnimation(*e->animation_, e->AnimationTime(), skeleton, toBones, toSlots);
        auto& bones = skeleton.Bones();
        for (std::size_t i = 0; i < bones.size(); ++i) {
            const auto &x = fromBones[i], &y = toBones[i];
            bones[i].x = x.x + (y.x - x.x) * f;
            bones[i].y = x.y + (y.y - x.y) * f;
            bones[i].rotation = LerpAngle(x.rotation, y.rotation, f);
            bones[i].scaleX = x.scaleX + (y.scaleX - x.scaleX) * f;
            bones[i].scaleY = x.scaleY + (y.scaleY - x.scaleY) * f;
        }
        auto& slots = skeleton.Slots();
        for (std::size_t i = 0; i < slots.size(); ++i) {
            slots[i].color = Color::LerpUnbounded(fromSlots[i].color, toSlots[i].color, f);
            // The entry coming in shows its attachments at once where it keys them.
            slots[i].attachment = toSlots[i].attachment != slots[i].attachment ? toSlots[i].attachment
                                                                               : fromSlots[i].attachment;
        }
    }
}

}  // namespace engine
