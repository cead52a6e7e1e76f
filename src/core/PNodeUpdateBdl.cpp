#include "core/PNodeUpdateBdl.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>

#include "engine/object/Engine.h"

namespace PModule {

namespace {

void Report(const char* where, const char* what) {
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->ReportError(where, what);
}

// A throwing callback is reported and does not keep the others of its run from running.
template <class F>
void Guarded(const char* where, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Report(where, e.what());
    } catch (...) {
        Report(where, "unknown error");
    }
}

bool ByOid(const PNodeUpdateItem& a, const PNodeUpdateItem& b) {
    return a.oid < b.oid;
}

}  // namespace

void PNodeUpdateBdl::RunCbEnd(PNodeUpdateItem& item) {
    if (!item.cbEnd) return;
    Guarded("PNodeUpdateBdl.cbEnd", [&] { item.cbEnd(item.id, item.isNormalEnd ? 1u : 0u); });
}

PNodeUpdateBdl::PNodeUpdateBdl() {
    perFrame_.active = ItemList(ItemAllocator(&firstList_));
}

PNodeUpdateBdl::~PNodeUpdateBdl() {
    // Lists give their storage back while the storage inside the component still stands.
    retired_.clear();
    for (int ch = 0; ch < 3; ++ch) {
        ItemList gone = std::move(ChannelAt(ch).active);
    }
}

void PNodeUpdateBdl::DicRunCbEnd(std::span<PNodeUpdateItem> list, bool isNormalEnd) {
    for (auto& item : list) {
        if (item.id == 0) continue;  // a cancelled pending addition
        item.isNormalEnd = isNormalEnd;
        RunCbEnd(item);
    }
}

std::uint32_t PNodeUpdateBdl::NextId() {
    // After a wrap the counter skips ids still in use.
    std::uint32_t id = ids.AutoId();
    while (where_.count(id)) id = ids.AutoId();
    return id;
}

std::uint32_t PNodeUpdateBdl::ScheduleUpdate(UpdateCb callback, int type, int oid, EndCb interruptCb,
                                             float t) {
    if (!callback || !IsLive() || m_IsDestroy) return 0;
    const std::uint32_t id = NextId();
    const int ch = ChannelOf(type);
    Channel& c = ChannelAt(ch);
    Pending& p = pending_[ch];
    PNodeUpdateItem item;
    item.id = id;
    item.t = t;
    item.cb = std::move(callback);
    item.oid = oid;
    item.cbEnd = std::move(interruptCb);
    if (c.inUse) {
        p.adds.push_back(std::move(item));
        c.changed = true;
        where_[id] =
            Where{static_cast<std::uint8_t>(ch), true, static_cast<std::uint32_t>(p.adds.size() - 1)};
    } else {
        c.active.clear();
        c.active.push_back(std::move(item));
        c.inUse = true;
        ++c.generation;
        where_[id] = Where{static_cast<std::uint8_t>(ch), false, 0};
        ListenToChannelsInUse();
    }
    if (!GetEnabled()) SetEnabled(true);
    return id;
}

const PNodeUpdateBdl::Where* PNodeUpdateBdl::Locate(std::uint32_t id, int ch) const {
    auto it = where_.find(id);
    if (it == where_.end()) return nullptr;
    if (ch >= 0 && it->second.channel != ch) return nullptr;
    return &it->second;
}

PNodeUpdateItem& PNodeUpdateBdl::ItemAt(const Where& w) {
    return w.pending ? pending_[w.channel].adds[w.pos] : ChannelAt(w.channel).active[w.pos];
}

bool PNodeUpdateBdl::UnscheduleUpdate(std::uint32_t id, int type, bool isNormalEnd) {
    if (id == 0) {
        const int first = type == 0 ? 0 : ChannelOf(type);
        const int last = type == 0 ? 2 : first;
        for (int ch = first; ch <= last; ++ch) {
            Channel& c = ChannelAt(ch);
            Pending& p = pending_[ch];
            if (!c.inUse) continue;
            ItemList taken = std::move(p.adds);
            p.adds.clear();
            for (const auto& a : taken)
                if (a.id) where_.erase(a.id);
            // The first removal asked for keeps its end flag.
            for (auto& item : c.active)
                if (p.removes.insert(item.id).second) item.isNormalEnd = isNormalEnd;
            c.changed = true;
            DicRunCbEnd(taken, false);
        }
        return true;
    }
    const Where* w = Locate(id, type == 0 ? -1 : ChannelOf(type));
    if (!w) return false;
    Channel& c = ChannelAt(w->channel);
    Pending& p = pending_[w->channel];
    if (!w->pending) {
        if (p.removes.insert(id).second) ItemAt(*w).isNormalEnd = isNormalEnd;
        c.changed = true;
        return true;
    }
    PNodeUpdateItem taken = std::move(p.adds[w->pos]);
    p.adds[w->pos] = PNodeUpdateItem{};  // id 0 marks the slot as cancelled
    where_.erase(id);
    taken.isNormalEnd = isNormalEnd;
    RunCbEnd(taken);
    return true;
}

bool PNodeUpdateBdl::IsScheduleUpdate(std::uint32_t id, int type) const {
    const int ch = ChannelOf(type);
    if (id == 0) return ChannelAt(ch).inUse;
    const Where* w = Locate(id, ch);
    return w && !w->pending;
}

bool PNodeUpdateBdl::PauseById(std::uint32_t id, int type) {
    const Where* w = id ? Locate(id, type == 0 ? -1 : ChannelOf(type)) : nullptr;
    if (!w) return false;
    ItemAt(*w).isPause = true;
    return true;
}

bool PNodeUpdateBdl::ResumeById(std::uint32_t id, int type) {
    const Where* w = id ? Locate(id, type == 0 ? -1 : ChannelOf(type)) : nullptr;
    if (!w) return false;
    ItemAt(*w).isPause = false;
    return true;
}

void PNodeUpdateBdl::UnscheduleAllUpdate() {
    SetEnabled(false);
    // Everything is detached before any end callback runs: a callback that schedules anew
    // keeps what it scheduled, and none ends twice.
    ItemList actives[3];
    bool had[3];
    ItemList adds[3];
    for (int ch = 0; ch < 3; ++ch) {
        Channel& c = ChannelAt(ch);
        Pending& p = pending_[ch];
        had[ch] = c.inUse;
        actives[ch] = std::move(c.active);  // the storage goes with the list
        c.active.clear();
        if (c.inUse) ++c.generation;
        c.inUse = false;
        adds[ch] = std::move(p.adds);
        p.adds.clear();
        p.removes.clear();
    }
    where_.clear();
    ListenToChannelsInUse();
    for (int ch = 0; ch < 3; ++ch)
        if (had[ch]) DicRunCbEnd(actives[ch], false);
    for (auto& a : adds) DicRunCbEnd(a, false);
    for (int ch = 0; ch < 3; ++ch)
        if (had[ch]) Retire(std::move(actives[ch]));
}

void PNodeUpdateBdl::Retire(ItemList list) {
    if (running_ > 0) retired_.push_back(std::move(list));
}

void PNodeUpdateBdl::ListenToChannelsInUse() {
    SetFrameCallbacks((perFrame_.inUse ? engine::Callbacks::Update : 0u) |
                      (lateAndFixed_[0].inUse ? engine::Callbacks::LateUpdate : 0u) |
                      (lateAndFixed_[1].inUse ? engine::Callbacks::FixedUpdate : 0u));
}

void PNodeUpdateBdl::DestroyBdl() {
    PNodeBdlBase::DestroyBdl();
    if (m_IsDestroy) return;
    m_IsDestroy = true;
    UnscheduleAllUpdate();
}

void PNodeUpdateBdl::SwitchOffWhenEmpty() {
    if (!perFrame_.inUse && !lateAndFixed_[0].inUse && !lateAndFixed_[1].inUse) SetEnabled(false);
}

void PNodeUpdateBdl::Awake() {
    SwitchOffWhenEmpty();
}
void PNodeUpdateBdl::OnEnable() {
    SwitchOffWhenEmpty();
}

void PNodeUpdateBdl::Update() {
    RunChannel(0, 1, engine::GetTime().frameDelta);
}
void PNodeUpdateBdl::LateUpdate() {
    RunChannel(1, 2, engine::GetTime().frameDelta);
}
void PNodeUpdateBdl::FixedUpdate() {
    RunChannel(2, 3, engine::GetTime().fixedStep);
}

void PNodeUpdateBdl::Reindex(const ItemList& list, int ch, std::size_t from) {
    for (std::size_t i = from; i < list.size(); ++i)
        where_[list[i].id] = Where{static_cast<std::uint8_t>(ch), false, static_cast<std::uint32_t>(i)};
}

void PNodeUpdateBdl::MergeAdds(Channel& c, int ch) {
    ItemList adds = std::move(pending_[ch].adds);
    pending_[ch].adds.clear();
    adds.erase(std::remove_if(adds.begin(), adds.end(), [](const PNodeUpdateItem& a) { return a.id == 0; }),
               adds.end());
    if (adds.empty()) return;
    std::stable_sort(adds.begin(), adds.end(), ByOid);
    ItemList& list = c.active;
    // The list is sorted; items up to the first new one keep their places.
    const auto firstMoved = std::upper_bound(list.begin(), list.end(), adds.front(), ByOid) - list.begin();
    const auto old = static_cast<std::ptrdiff_t>(list.size());
    list.insert(list.end(), std::make_move_iterator(adds.begin()), std::make_move_iterator(adds.end()));
    std::inplace_merge(list.begin(), list.begin() + old, list.end(), ByOid);
    Reindex(list, ch, static_cast<std::size_t>(firstMoved));
}

// Carries out the pending removals at the start of a run; false when the run ends there (the
// channel emptied, or an end callback replaced its list).
bool PNodeUpdateBdl::RemovePending(Channel& c, int ch) {
    const std::uint32_t generation = c.generation;
    auto& removes = pending_[ch].removes;
    ItemList& list = c.active;
    ItemList ended;
    std::size_t firstGone = list.size();
    for (std::size_t i = list.size(); i-- > 0 && !removes.empty();) {
        if (!removes.erase(list[i].id)) continue;
        ended.push_back(std::move(list[i]));
        list[i].id = 0;
        firstGone = i;
    }
    removes.clear();
    list.erase(std::remove_if(list.begin(), list.end(), [](const PNodeUpdateItem& a) { return a.id == 0; }),
               list.end());
    for (const auto& e : ended) where_.erase(e.id);
    Reindex(list, ch, firstGone);
    // The items are out of every list before their end callbacks run, so those callbacks
    // may change this channel freely.
    for (auto& e : ended) RunCbEnd(e);
    if (c.generation != generation) return false;
    if (c.active.empty()) {
        if (pending_[ch].adds.empty()) {
            c.inUse = false;
            ++c.generation;
            ListenToChannelsInUse();
            SwitchOffWhenEmpty();
        }
        return false;
    }
    return true;
}

void PNodeUpdateBdl::RunChannel(int ch, int type, float dt) {
    Channel& c = ChannelAt(ch);
    if (!c.inUse || paused) return;
    // The engine keeps a component destroyed during its walk until the walk ends, and a list
    // dropped by a callback is retired (its buffer moved, not freed) until this run ends, so
    // nothing is held or copied per run.
    ++running_;
    struct EndRun {
        PNodeUpdateBdl& self;
        ~EndRun() {
            if (--self.running_ == 0 && !self.retired_.empty()) self.retired_.clear();
        }
    } endRun{*this};
    if (c.changed) {
        c.changed = false;
        if (!pending_[ch].adds.empty()) MergeAdds(c, ch);
        if (!pending_[ch].removes.empty() && !RemovePending(c, ch)) return;
    }
    // The buffer stays in place through the walk: additions and removals wait for the next run,
    // and a dropped list is retired.
    PNodeUpdateItem* const items = c.active.data();
    const std::size_t n = c.active.size();
    for (std::size_t i = 0; i < n; ++i) {
        PNodeUpdateItem& item = items[i];
        if (item.isPause) continue;
        Guarded("PNodeUpdateBdl.callback", [&] { item.cb(dt, item.id); });
        if (item.t > 0) {
            item.t -= dt;
            if (item.t <= 0) UnscheduleUpdate(item.id, type, true);
        }
    }
}

}  // namespace PModule
