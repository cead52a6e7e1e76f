#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonRig.h"
#include "engine/object/Signal.h"

namespace engine {

class Skeleton;

// One animation played on a track (or an empty one, which has no animation).
class SkeletonEntry : public base::Object {
public:
    int TrackIndex() const { return track_; }
    const SkeletonAnimation* Animation() const { return animation_; }
    // "<empty>" for an empty entry.
    std::string AnimationName() const { return animation_ ? animation_->name : "<empty>"; }
    float Duration() const { return animation_ ? animation_->duration : 0.0f; }
    // Seconds played; below 0 while a queued entry's delay runs.
    float Played() const { return static_cast<float>(trackTime_); }
    // Where the animation is posed: the played time, wrapped on loops and held at the end
    // otherwise (0 before the start).
    float AnimationTime() const;
    // The entry this one is mixing out, until the mix is over.
    const std::shared_ptr<SkeletonEntry>& MixingFrom() const { return mixingFrom_; }
    // Seconds of the mix played so far.
    float MixTime() const { return static_cast<float>(mixTime_); }
    // How far this entry has replaced the one it mixes out, 0 to 1 (1 without a mix).
    float MixAlpha() const;

    bool loop = false;
    float delay = 0;  // queued entries: the previous entry's track time at which this one begins
    float timeScale = 1;
    // Seconds over which this entry replaces the previous one of its track (from the mix table
    // when it is made; an empty entry takes the time it was set with).
    float mixDuration = 0;

private:
    friend class SkeletonState;
    int track_ = 0;
    const SkeletonAnimation* animation_ = nullptr;
    double trackTime_ = 0;
    double mixTime_ = 0;
    std::shared_ptr<SkeletonEntry> mixingFrom_;
    bool pendingStart_ = true;
    bool fresh_ = true;
    bool completed_ = false;
};
using SkeletonEntryPtr = std::shared_ptr<SkeletonEntry>;

enum class SkeletonNotification { Start = 0, Interrupt = 1, End = 2, Dispose = 3, Complete = 4 };

// Plays animations of a rig on numbered tracks. An entry that becomes current hears "Start" at
// the next update; one that is replaced (by a new animation or by the next queued one) hears
// "Interrupt", "End" and "Dispose" at once and is then mixed out over the new entry's mix
// duration; a cleared one hears "End" and "Dispose"; a queued one that never played only
// "Dispose". Each update advances every current entry by the frame time × the state's and the
// entry's time scale, then, in this order: the user events whose keys it passed (wrapping on
// loops), "Complete" each time the entry reaches the end of its animation (once, without a
// loop), and the takeover of the next queued entry once its delay has passed. Handlers are
// called from a snapshot and may change the state; when they replace the entry, what was still
// due for it is dropped.
class SkeletonState : public base::Object {
public:
    explicit SkeletonState(SkeletonRigPtr rig) : rig_(std::move(rig)) {}

    float timeScale = 1;
    const SkeletonRigPtr& Rig() const { return rig_; }
    // Ends every track (as StopAll), then plays from `rig` at time scale 1; handlers stay.
    void SetRig(SkeletonRigPtr rig);
    // The rig's mix table, shared with every state of that rig.
    SkeletonMixTable* MixTable() const { return rig_ ? rig_->MixTable().get() : nullptr; }

    // Null (nothing changes) for an unknown animation or a negative track.
    SkeletonEntryPtr PlayAnimation(int track, std::string_view animation, bool loop);
    // Queued after the track's last entry; a delay of 0 or less counts from that entry's end.
    SkeletonEntryPtr QueueAnimation(int track, std::string_view animation, bool loop, float delay);
    // Replaces the track's entry by an empty one that mixes the old one out over `mixDuration`.
    SkeletonEntryPtr PlayEmpty(int track, float mixDuration);
    void StopTrack(int track);
    void StopAll();
    SkeletonEntryPtr Current(int track) const;
    // The current entry of every track in track order (null for an empty track).
    std::vector<SkeletonEntryPtr> Tracks() const;

    void Update(float dt);
    // Poses the skeleton: the setup pose, then each track in order over what the tracks below
    // left, each entry mixed linearly in time with the one it replaces.
    void Apply(Skeleton& skeleton) const;

    Signal<SkeletonEntryPtr>& On(SkeletonNotification n) { return notes_[static_cast<int>(n)]; }
    Signal<SkeletonEntryPtr, SkeletonEvent>& OnEvent() { return events_; }

    static constexpr int kMaxTracks = 64;

private:
    struct Track {
        SkeletonEntryPtr current;
        std::deque<SkeletonEntryPtr> queue;
    };

    SkeletonEntryPtr Make(int track, const SkeletonAnimation* a, bool loop, const SkeletonEntry* previous);
    Track& At(int track);
    void Notify(SkeletonNotification n, const SkeletonEntryPtr& e) { On(n).Invoke(e); }
    void Replace(int track, const SkeletonEntryPtr& entry, bool interrupt);
    void Step(int track, double dt);
    bool IsCurrent(int track, const SkeletonEntryPtr& e) const;

    SkeletonRigPtr rig_;
    std::vector<Track> tracks_;
    Signal<SkeletonEntryPtr> notes_[5];
    Signal<SkeletonEntryPtr, SkeletonEvent> events_;
};
using SkeletonStatePtr = std::shared_ptr<SkeletonState>;

}  // namespace engine
