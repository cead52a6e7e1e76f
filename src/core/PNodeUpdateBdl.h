#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/PAutoId.h"
#include "core/PNodeBdlBase.h"

namespace PModule {

// One registered per-frame callback. What a run reads comes first, so one cache line holds it;
// the registry lists the fields in the record's own order (id, cb, oid, cbEnd, t, isNormalEnd,
// isPause).
struct PNodeUpdateItem {
    std::uint32_t id = 0;
    bool isPause = false;
    bool isNormalEnd = false;
    float t = 0;                                              // lifetime in seconds; 0 or less: no limit
    std::function<void(float, std::uint32_t)> cb;             // (dt, id)
    int oid = 0;                                              // lower runs first
    std::function<void(std::uint32_t, std::uint32_t)> cbEnd;  // (id, isNormalEnd)
};

// Per-frame callbacks of one node in three channels: type 1 every frame (Update), 2 after the
// frame's updates (LateUpdate), any other value the fixed step (FixedUpdate). Additions to a
// channel in use and removals of its active callbacks wait for the channel's next run, so a
// channel never changes while it is walked. The component switches itself off (no engine
// calls at all) while every channel is empty.
class PNodeUpdateBdl : public PNodeBdlBase {
public:
    using UpdateCb = std::function<void(float, std::uint32_t)>;
    using EndCb = std::function<void(std::uint32_t, std::uint32_t)>;

    // The new callback's id, or 0 when `callback` is none (or the component is gone).
    std::uint32_t ScheduleUpdate(UpdateCb callback, int type = 1, int oid = 0, EndCb interruptCb = nullptr,
                                 float t = 0);
    // With `id` 0 every callback of the channel (of all three for `type` 0). An active callback
    // ends at the channel's next run; a pending addition ends at once.
    bool UnscheduleUpdate(std::uint32_t id, int type, bool isNormalEnd);
    // With `id` 0: whether the channel is in use. `type` 0 selects the fixed-step channel here.
    bool IsScheduleUpdate(std::uint32_t id, int type) const;
    bool PauseById(std::uint32_t id, int type);
    bool ResumeById(std::uint32_t id, int type);
    void Pause() { paused = true; }
    void Resume() { paused = false; }
    bool IsPause() const { return paused; }
    // Switches the component off and ends every callback at once with end flag 0.
    void UnscheduleAllUpdate();

    static void RunCbEnd(PNodeUpdateItem& item);
    static void DicRunCbEnd(std::vector<PNodeUpdateItem>& list, bool isNormalEnd);

    void DestroyBdl() override;
    bool OnePerNode() const override { return true; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    using ItemList = std::vector<PNodeUpdateItem>;
    struct Channel {
        bool inUse = false;            // false: the channel has no list ("none")
        bool changed = false;          // additions or removals may be pending
        std::uint32_t generation = 0;  // counts the lists the channel has had
        ItemList active;               // the list, in running order, while in use
        ItemList adds;                 // pending; a cancelled one keeps its slot with id 0
        std::unordered_set<std::uint32_t> removes;
    };
    // Where a callback is: its channel, whether it is still a pending addition, its slot.
    struct Where {
        std::uint8_t channel;
        bool pending;
        std::uint32_t pos;
    };

    static int ChannelOf(int type) { return type == 1 ? 0 : type == 2 ? 1 : 2; }
    void RunChannel(int ch, int type, float dt);
    void MergeAdds(Channel& c, int ch);
    bool RemovePending(Channel& c, int ch);
    void Reindex(const ItemList& list, int ch, std::size_t from);
    // The callback `id` in channel `ch` (any channel for -1).
    const Where* Locate(std::uint32_t id, int ch) const;
    PNodeUpdateItem& ItemAt(const Where& w);
    void SwitchOffWhenEmpty();
    // Asks the engine for the callbacks of the channels in use only.
    void ListenToChannelsInUse();
    // A list dropped while a run may still walk it lives on until the runs end.
    void Retire(ItemList list);
    std::uint32_t NextId();

    // What a run reads first.
    bool paused = false;
    int running_ = 0;  // channel runs in progress
    std::vector<ItemList> retired_;
    Channel channels_[3];  // per-frame, late, fixed step
    PAutoId ids{1, 0xFFFFFFFEu};
    std::unordered_map<std::uint32_t, Where> where_;
};

}  // namespace PModule
