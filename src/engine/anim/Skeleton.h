#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Bind.h"
#include "engine/anim/SkeletonColorTarget.h"
#include "engine/object/Component.h"
#include "engine/object/Signal.h"

namespace engine {

// A named event a skeleton's animations can carry, with its default values.
struct SkeletonEventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};
using SkeletonEventDataPtr = std::shared_ptr<const SkeletonEventData>;

// An event as it fires: its data (compare it to tell events apart) and the time of its key.
struct SkeletonEvent : base::Object {
    SkeletonEvent() = default;
    SkeletonEvent(SkeletonEventDataPtr d, float t) : data(std::move(d)), time(t) {}
    SkeletonEventDataPtr data;
    float time = 0;
};

struct SkeletonAnimation {
    std::string name;
    float duration = 0;
    std::vector<SkeletonEvent> timeline;  // in time order
};

// What a skeleton can play: its animations and the events they carry. (Bones, slots and skins
// come with the skeleton's drawing.)
class SkeletonRig {
public:
    SkeletonEventDataPtr DefineEvent(std::string name);
    // A new animation, or the one of that name with its duration replaced.
    SkeletonAnimation& DefineAnimation(std::string name, float duration);
    // Keys the event at `time` of the animation; false when either is unknown.
    bool AddKey(std::string_view animation, float time, std::string_view event);

    const SkeletonAnimation* FindAnimation(std::string_view name) const;
    SkeletonEventDataPtr FindEvent(std::string_view name) const;

private:
    std::vector<std::shared_ptr<SkeletonEventData>> events_;
    std::deque<SkeletonAnimation> animations_;  // stable addresses: entries point at them
};
using SkeletonRigPtr = std::shared_ptr<const SkeletonRig>;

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

    bool loop = false;
    float delay = 0;  // queued entries: the previous entry's track time at which this one begins
    float timeScale = 1;
    float blend = 0;

private:
    friend class SkeletonState;
    int track_ = 0;
    const SkeletonAnimation* animation_ = nullptr;
    double trackTime_ = 0;
    bool pendingStart_ = true;
    bool fresh_ = true;
    bool completed_ = false;
};
using SkeletonEntryPtr = std::shared_ptr<SkeletonEntry>;

enum class SkeletonNotification { Start = 0, Interrupt = 1, End = 2, Dispose = 3, Complete = 4 };

// Plays animations of a rig on numbered tracks. An entry that becomes current hears "Start" at
// the next update; one that is replaced (by a new animation or by the next queued one) hears
// "Interrupt", "End" and "Dispose"; a cleared one "End" and "Dispose"; a queued one that never
// played only "Dispose". Each update advances every current entry by the frame time × the
// state's and the entry's time scale, fires the user events whose keys it passed (wrapping on
// loops) and "Complete" each time the entry reaches the end of its animation (once, without a
// loop). Handlers are called from a snapshot and may change the state.
class SkeletonState : public base::Object {
public:
    explicit SkeletonState(SkeletonRigPtr rig) : rig_(std::move(rig)) {}

    float timeScale = 1;
    const SkeletonRigPtr& Rig() const { return rig_; }

    // Null (nothing changes) for an unknown animation or a negative track.
    SkeletonEntryPtr PlayAnimation(int track, std::string_view animation, bool loop);
    // Queued after the track's last entry; a delay of 0 or less counts from that entry's end.
    SkeletonEntryPtr QueueAnimation(int track, std::string_view animation, bool loop, float delay);
    SkeletonEntryPtr PlayEmpty(int track, float blend);
    void StopTrack(int track);
    void StopAll();
    SkeletonEntryPtr Current(int track) const;
    // The current entry of every track in track order (null for an empty track).
    std::vector<SkeletonEntryPtr> Tracks() const;

    void Update(float dt);

    Signal<SkeletonEntryPtr>& On(SkeletonNotification n) { return notes_[static_cast<int>(n)]; }
    Signal<SkeletonEntryPtr, SkeletonEvent>& OnEvent() { return events_; }

private:
    struct Track {
        SkeletonEntryPtr current;
        std::deque<SkeletonEntryPtr> queue;
    };

    SkeletonEntryPtr Make(int track, const SkeletonAnimation* a, bool loop);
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

// What the skeleton components with an animation state share (world and UI skeletons).
class AnimatedSkeleton {
public:
    virtual ~AnimatedSkeleton() = default;
    // Null until the component has a rig.
    virtual const SkeletonStatePtr& AnimationState() const = 0;
};

// A skeleton in the world, with its animation state; it updates the state each frame by the
// scaled frame time.
class WorldSkeleton : public Component, public SkeletonColorTarget, public AnimatedSkeleton {
public:
    // A new rig gets a new animation state.
    void SetRig(SkeletonRigPtr rig);
    const SkeletonRigPtr& GetRig() const { return rig_; }
    const SkeletonStatePtr& AnimationState() const override { return state_; }
    Color GetSkeletonColor() const override { return color_; }
    void SetSkeletonColor(Color c) override { color_ = c; }

    void Update() override;

private:
    SkeletonRigPtr rig_;
    SkeletonStatePtr state_;
    Color color_ = Color::white;
};

}  // namespace engine

namespace base {
template <>
struct Conv<engine::SkeletonEvent> : CopiedRecordConv<engine::SkeletonEvent> {};
}  // namespace base
