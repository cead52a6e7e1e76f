#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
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

// An allocator that hands out one item's storage inside its owner for a list of one item, and
// the heap for the rest. The storage travels with the list when the list is moved, so a list
// dropped during its own walk keeps its items where the walk reads them.
template <class T>
class FirstListAllocator {
public:
    struct Storage {
        alignas(T) unsigned char bytes[sizeof(T)];
        bool taken = false;
    };
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    FirstListAllocator() = default;
    explicit FirstListAllocator(Storage* storage) : storage_(storage) {}
    template <class U>
    FirstListAllocator(const FirstListAllocator<U>&) {}  // other element types use the heap

    T* allocate(std::size_t n) {
        if (n == 1 && storage_ && !storage_->taken) {
            storage_->taken = true;
            return reinterpret_cast<T*>(storage_->bytes);
        }
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) {
        if (storage_ && p == reinterpret_cast<T*>(storage_->bytes))
            storage_->taken = false;
        else
            std::allocator<T>().deallocate(p, n);
    }
    // A copy of a list lives on the heap.
    FirstListAllocator select_on_container_copy_construction() const { return {}; }
    friend bool operator==(const FirstListAllocator& a, const FirstListAllocator& b) {
        return a.storage_ == b.storage_;
    }

private:
    template <class U>
    friend class FirstListAllocator;
    Storage* storage_ = nullptr;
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
    static void DicRunCbEnd(std::span<PNodeUpdateItem> list, bool isNormalEnd);

    PNodeUpdateBdl();
    ~PNodeUpdateBdl() override;

    void DestroyBdl() override;
    bool OnePerNode() const override { return true; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    using ItemAllocator = FirstListAllocator<PNodeUpdateItem>;
    using ItemList = std::vector<PNodeUpdateItem, ItemAllocator>;
    // What a run reads.
    struct Channel {
        bool inUse = false;            // false: the channel has no list ("none")
        bool changed = false;          // additions or removals may be pending
        std::uint32_t generation = 0;  // counts the lists the channel has had
        ItemList active;               // the list, in running order, while in use
    };
    // What waits for the channel's next run.
    struct Pending {
        ItemList adds;  // a cancelled one keeps its slot with id 0
        std::unordered_set<std::uint32_t> removes;
    };
    // Where a callback is: its channel, whether it is still a pending addition, its slot.
    struct Where {
        std::uint8_t channel;
        bool pending;
        std::uint32_t pos;
    };

    static int ChannelOf(int type) { return type == 1 ? 0 : type == 2 ? 1 : 2; }
    Channel& ChannelAt(int ch) { return ch == 0 ? perFrame_ : lateAndFixed_[ch - 1]; }
    const Channel& ChannelAt(int ch) const { return ch == 0 ? perFrame_ : lateAndFixed_[ch - 1]; }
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

    // What a run of the per-frame channel reads, side by side: the flags, the retired lists
    // (looked at as the run ends), the channel and the storage of its list while it holds one
    // callback (most nodes have one), so the run reads no other block.
    bool paused = false;
    int running_ = 0;  // channel runs in progress
    std::vector<ItemList> retired_;
    Channel perFrame_;
    ItemAllocator::Storage firstList_;
    Channel lateAndFixed_[2];
    Pending pending_[3];  // per-frame, late, fixed step
    PAutoId ids{1, 0xFFFFFFFEu};
    std::unordered_map<std::uint32_t, Where> where_;
};

}  // namespace PModule
