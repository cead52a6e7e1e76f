#include "core/PNodeScheduleBdl.h"

#include <algorithm>
#include <cmath>

#include "base/Limits.h"

#include "core/PNodeUpdateBdl.h"
#include "engine/object/Engine.h"

namespace PModule {

namespace {

double RealNow() {
    return engine::GetTime().realSinceStart;
}
float FrameDelta() {
    return engine::GetTime().frameDelta;
}

enum WaitFor { kEndOfFrame, kFixedUpdate, kUntil, kWhile };

// Leeway of the one-shots and counters: they end when less than this remains.
constexpr float kEarly = 0.01f;

}  // namespace

void PNodeScheduleItem::Init(std::uint32_t idx, engine::RoutineHandle bundle,
                             std::function<void(std::uint32_t, std::uint32_t)> icb) {
    id = idx;
    bdl = std::move(bundle);
    interruptCb = std::move(icb);
}

void PNodeScheduleItem::Clean() {
    bdl = {};
    interruptCb = nullptr;
    isPause = false;
    bindId = 0;
    link.reset();
}

PNodeScheduleBdl::PNodeScheduleBdl() = default;

PNodeScheduleBdl::~PNodeScheduleBdl() {
    for (auto& [id, rec] : items)
        if (rec->link) rec->link->rec = nullptr;
}

std::shared_ptr<PNodeScheduleBdl> PNodeScheduleBdl::Self() {
    return std::static_pointer_cast<PNodeScheduleBdl>(shared_from_this());
}

bool PNodeScheduleBdl::Usable() const {
    return IsLive() && !m_IsDestroy;
}

std::uint32_t PNodeScheduleBdl::NewId() {
    // After a wrap, or next to ids that callers chose for StartCRT, skip ids still in use.
    std::uint32_t id = ids.AutoId();
    while (items.count(id)) id = ids.AutoId();
    return id;
}

PNodeScheduleItem* PNodeScheduleBdl::Register(std::uint32_t id, InterruptCb interruptCb) {
    // An id taken over from a caller may have been registered again meanwhile.
    while (items.count(id)) Unschedule(id, true, false);
    std::unique_ptr<PNodeScheduleItem> rec;
    if (!itemPool.empty()) {
        rec = std::move(itemPool.back());
        itemPool.pop_back();
    } else {
        rec = std::make_unique<PNodeScheduleItem>();
    }
    rec->Init(id, {}, std::move(interruptCb));
    rec->link = std::make_shared<PNodeScheduleLink>();
    rec->link->rec = rec.get();
    PNodeScheduleItem* raw = rec.get();
    items.emplace(id, std::move(rec));
    return raw;
}

bool PNodeScheduleBdl::Held(const LinkPtr& link) const {
    return paused || (link->rec && link->rec->isPause);
}

bool PNodeScheduleBdl::Unschedule(std::uint32_t idx, bool needStop, bool isNormalEnd) {
    auto it = items.find(idx);
    if (it == items.end()) return false;
    auto keepSelf = shared_from_this();  // the interrupt callback may destroy the node
    std::unique_ptr<PNodeScheduleItem> rec = std::move(it->second);
    items.erase(it);
    if (rec->link) {
        rec->link->rec = nullptr;
        if (needStop) rec->link->stopped = true;
    }
    if (needStop) {
        if (rec->bindId != 0)
            if (auto upd = GetComponent<PNodeUpdateBdl>()) upd->UnscheduleUpdate(rec->bindId, 1, false);
        if (rec->bdl) StopRoutine(rec->bdl);
    }
    InterruptCb icb = std::move(rec->interruptCb);
    rec->Clean();
    itemPool.push_back(std::move(rec));
    if (icb) icb(idx, isNormalEnd ? 1u : 0u);
    return true;
}

void PNodeScheduleBdl::Complete(const LinkPtr& link, std::uint32_t id, const IdCb& callback) {
    // A driver left running after a cancel still calls back, but never ends a schedule that
    // has taken its id over since.
    if (link->rec) Unschedule(id, false, true);
    if (callback) callback(id);
}

std::uint32_t PNodeScheduleBdl::Drive(std::uint32_t id, const LinkPtr& link, engine::Routine r) {
    engine::RoutineHandle h = StartRoutine(std::move(r));
    if (!h) {
        // Refused (inactive node): report the cancel rather than hand out an id nothing drives.
        if (link->rec) Unschedule(id, false, false);
        return 0;
    }
    if (link->rec) link->rec->bdl = h;
    return id;
}

void PNodeScheduleBdl::PauseById(std::uint32_t id) {
    if (auto it = items.find(id); it != items.end()) it->second->isPause = true;
}

void PNodeScheduleBdl::ResumeById(std::uint32_t id) {
    if (auto it = items.find(id); it != items.end()) it->second->isPause = false;
}

void PNodeScheduleBdl::UnscheduleAllSchedule() {
    std::vector<std::pair<std::uint32_t, LinkPtr>> snapshot;
    snapshot.reserve(items.size());
    for (auto& [id, rec] : items) snapshot.emplace_back(id, rec->link);
    std::sort(snapshot.begin(), snapshot.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Schedules removed or made by earlier interrupt callbacks are left alone.
    for (auto& [id, link] : snapshot)
        if (link && link->rec) Unschedule(id, true, false);
}

void PNodeScheduleBdl::DestroyBdl() {
    PNodeBdlBase::DestroyBdl();
    if (m_IsDestroy) return;
    m_IsDestroy = true;
    UnscheduleAllSchedule();
}

// ---- update-list variants ----

std::uint32_t PNodeScheduleBdl::Schedule(float deltaT, RepeatCb callback, int times, InterruptCb interruptCb,
                                         bool cbFirstTime) {
    if (!std::isfinite(deltaT) || !Usable()) return 0;
    const std::uint32_t id = NewId();
    LinkPtr link = Register(id, std::move(interruptCb))->link;
    auto upd = GetComponent<PNodeUpdateBdl>();
    std::uint32_t bind = 0;
    if (upd) {
        PNodeUpdateBdl* host = upd.get();
        auto tick = [self = Self(), link, id, deltaT, times, callback, host, t = deltaT, count = 0](
                        float dt, std::uint32_t bindId) mutable {
            if (link->stopped || self->Held(link)) return;
            t -= dt;
            if (t <= 0) {
                t += deltaT;
                if (callback) {
                    ++count;
                    callback(count, times, id);
                    if (link->stopped) return;
                }
            }
            if (times > 0 && count >= times) {
                host->UnscheduleUpdate(bindId, 1, false);
                if (link->rec) self->Unschedule(id, false, true);
            }
        };
        bind = upd->ScheduleUpdate(std::move(tick), 1, 0, nullptr, -1);
    }
    if (bind == 0) {
        // Nothing would ever drive it.
        if (link->rec) Unschedule(id, false, false);
        return 0;
    }
    if (link->rec) link->rec->bindId = bind;
    if (cbFirstTime && callback) callback(0, times, id);
    return id;
}

std::uint32_t PNodeScheduleBdl::ScheduleOnce(float delayTime, IdCb callback, int isRealTime,
                                             InterruptCb interruptCb) {
    if (!Usable()) return 0;
    const std::uint32_t id = NewId();
    LinkPtr link = Register(id, std::move(interruptCb))->link;
    auto upd = GetComponent<PNodeUpdateBdl>();
    std::uint32_t bind = 0;
    if (upd) {
        const bool realTime = isRealTime != 0;
        PNodeUpdateBdl* host = upd.get();
        const double deadline = realTime ? RealNow() + delayTime - kEarly : 0.0;
        auto tick = [self = Self(), link, id, callback, host, realTime, deadline, t = delayTime](
                        float dt, std::uint32_t bindId) mutable {
            if (link->stopped || self->Held(link)) return;
            if (realTime) {
                if (RealNow() < deadline) return;
            } else {
                t -= dt;
                if (t > kEarly) return;
            }
            host->UnscheduleUpdate(bindId, 1, false);
            self->Complete(link, id, callback);
        };
        bind = upd->ScheduleUpdate(std::move(tick), 1, 0, nullptr, -1);
    }
    if (bind == 0) {
        if (link->rec) Unschedule(id, false, false);
        return 0;
    }
    if (link->rec) link->rec->bindId = bind;
    return id;
}

// ---- routine variants ----

engine::Routine PNodeScheduleBdl::RunCRT(std::shared_ptr<PNodeScheduleBdl> self, LinkPtr link,
                                         std::uint32_t id, engine::Routine bundle, IdCb callback) {
    co_await std::move(bundle);
    while (self->Held(link)) co_await engine::NextFrame{};
    self->Complete(link, id, callback);
}

engine::Routine PNodeScheduleBdl::RunWait(std::shared_ptr<PNodeScheduleBdl> self, LinkPtr link,
                                          std::uint32_t id, int kind, Predicate predicate, IdCb callback) {
    if (kind == kEndOfFrame)
        co_await engine::WaitForEndOfFrame{};
    else if (kind == kFixedUpdate)
        co_await engine::WaitForFixedUpdate{};
    else if (kind == kUntil)
        co_await engine::WaitUntil(std::move(predicate));
    else
        co_await engine::WaitWhile(std::move(predicate));
    while (self->Held(link)) co_await engine::NextFrame{};
    self->Complete(link, id, callback);
}

engine::Routine PNodeScheduleBdl::RunOnceExt(std::shared_ptr<PNodeScheduleBdl> self, LinkPtr link,
                                             std::uint32_t id, float delayTime, bool realTime,
                                             IdCb callback) {
    if (realTime) {
        const double deadline = RealNow() + delayTime - kEarly;
        // Checked at once, then in every frame whose previous step was not held; the clock
        // runs on while held.
        if (RealNow() < deadline) {
            bool prevHeld = self->Held(link);
            for (;;) {
                co_await engine::NextFrame{};
                if (!prevHeld && RealNow() >= deadline) break;
                prevHeld = self->Held(link);
            }
        }
    } else {
        float remain = delayTime;
        const double start = RealNow();
        bool first = true;
        while (remain > kEarly) {
            co_await engine::NextFrame{};
            if (self->Held(link)) continue;
            // The first step counts the real time since scheduling, held time included.
            remain -= first ? static_cast<float>(RealNow() - start) : FrameDelta();
            first = false;
        }
    }
    while (self->Held(link)) co_await engine::NextFrame{};
    self->Complete(link, id, callback);
}

engine::Routine PNodeScheduleBdl::RunScheduleExt(std::shared_ptr<PNodeScheduleBdl> self, LinkPtr link,
                                                 std::uint32_t id, float deltaT, RepeatCb callback,
                                                 int times) {
    int count = 0;
    double t = deltaT;
    const double start = RealNow();
    bool first = true;
    const std::int64_t cap = std::max<std::int64_t>(1, base::GetLimits().scheduleCatchUp);
    std::int64_t made = 0;  // calls in the current frame
    for (;;) {
        while (t > 0) {
            co_await engine::NextFrame{};
            made = 0;
            if (self->Held(link)) continue;
            t -= first ? RealNow() - start : static_cast<double>(FrameDelta());
            first = false;
        }
        // Missed periods are made up within the same frame, up to the cap.
        t += deltaT;
        while (self->Held(link)) {
            co_await engine::NextFrame{};
            made = 0;
        }
        if (callback) {
            ++count;
            callback(count, times, id);
            if (link->stopped) co_return;
        }
        if (times > 0 && count >= times) {
            if (link->rec) self->Unschedule(id, false, true);
            co_return;
        }
        if (++made >= cap && t <= 0) {
            // No period makes one frame run without end: the rest of the debt is dropped.
            if (deltaT > 0) {
                t = deltaT;
            } else {
                co_await engine::NextFrame{};
                made = 0;
            }
        }
    }
}

engine::Routine PNodeScheduleBdl::RunCount(std::shared_ptr<PNodeScheduleBdl> self, LinkPtr link,
                                           std::uint32_t id, float t, float from, float to,
                                           CountCb callback) {
    float elapsed = 0;
    const double start = RealNow();
    const float tmax = t - kEarly;
    bool first = true;
    while (elapsed < tmax) {
        co_await engine::NextFrame{};
        if (self->Held(link)) continue;
        elapsed += first ? static_cast<float>(RealNow() - start) : FrameDelta();
        first = false;
        if (callback) {
            const float k = std::clamp(elapsed / t, 0.0f, 1.0f);
            // The end value is reported exactly, not as from + (to - from) * 1.
            callback(k >= 1.0f ? to : from + (to - from) * k, id);
            if (link->stopped) co_return;
        }
    }
    while (self->Held(link)) co_await engine::NextFrame{};
    if (elapsed < t && callback) {
        callback(to, id);
        if (link->stopped) co_return;
    }
    if (link->rec) self->Unschedule(id, false, true);
}

std::uint32_t PNodeScheduleBdl::ScheduleExt(float deltaT, RepeatCb callback, int times,
                                            InterruptCb interruptCb, bool cbFirstTime) {
    // Without a positive period and an end the catch-up would never leave the creating call.
    if (!std::isfinite(deltaT) || (deltaT <= 0 && (times <= 0 || !callback))) return 0;
    if (!Usable()) return 0;
    const std::uint32_t id = NewId();
    if (cbFirstTime && callback) callback(0, times, id);
    LinkPtr link = Register(id, std::move(interruptCb))->link;
    return Drive(id, link, RunScheduleExt(Self(), link, id, deltaT, std::move(callback), times));
}

std::uint32_t PNodeScheduleBdl::ScheduleOnceExt(float delayTime, IdCb callback, int isRealTime,
                                                InterruptCb interruptCb) {
    if (!Usable()) return 0;
    const std::uint32_t id = NewId();
    LinkPtr link = Register(id, std::move(interruptCb))->link;
    return Drive(id, link, RunOnceExt(Self(), link, id, delayTime, isRealTime != 0, std::move(callback)));
}

std::uint32_t PNodeScheduleBdl::ScheduleCount(float t, float from, float to, CountCb callback,
                                              InterruptCb interruptCb, bool cbFirstTime) {
    if (!Usable()) return 0;
    const std::uint32_t id = NewId();
    if (cbFirstTime && callback) callback(from, id);
    LinkPtr link = Register(id, std::move(interruptCb))->link;
    return Drive(id, link, RunCount(Self(), link, id, t, from, to, std::move(callback)));
}

std::uint32_t PNodeScheduleBdl::WaitForEndOfFrame(IdCb callback, InterruptCb interruptCb) {
    if (!Usable()) return 0;
    const std::uint32_t id = NewId();
    LinkPtr link = Register(id, std::move(interruptCb))->link;
    return Drive(id, link, RunWait(Self(), link, id, kEndOfFrame, nullptr, std::move(callback)));
}

std::uint32_t PNodeScheduleBdl::WaitForFixedUpdate(IdCb callback, InterruptCb interruptCb) {
    if (!Usable()) return 0;
    const std::uint32_t id = NewId();
    LinkPtr link = Register(id, std::move(interruptCb))->link;
    return Drive(id, link, RunWait(Self(), link, id, kFixedUpdate, nullptr, std::move(callback)));
}

std::uint32_t PNodeScheduleBdl::WaitUntil(Predicate predicate, IdCb callback, InterruptCb interruptCb) {
    if (!predicate || !Usable()) return 0;
    const std::uint32_t id = NewId();
    LinkPtr link = Register(id, std::move(interruptCb))->link;
    return Drive(id, link, RunWait(Self(), link, id, kUntil, std::move(predicate), std::move(callback)));
}

std::uint32_t PNodeScheduleBdl::WaitWhile(Predicate predicate, IdCb callback, InterruptCb interruptCb) {
    if (!predicate || !Usable()) return 0;
    const std::uint32_t id = NewId();
    LinkPtr link = Register(id, std::move(interruptCb))->link;
    return Drive(id, link, RunWait(Self(), link, id, kWhile, std::move(predicate), std::move(callback)));
}

std::uint32_t PNodeScheduleBdl::StartCRT(engine::Routine bundle, std::uint32_t idx, IdCb callback,
                                         InterruptCb interruptCb) {
    if (!bundle.Valid() || !Usable()) return 0;
    std::uint32_t id = idx;
    if (idx != 0)
        Unschedule(idx, true, false);
    else
        id = NewId();
    LinkPtr link = Register(id, std::move(interruptCb))->link;
    return Drive(id, link, RunCRT(Self(), link, id, std::move(bundle), std::move(callback)));
}

}  // namespace PModule
