#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/PAutoId.h"
#include "core/PNodeBdlBase.h"
#include "engine/object/Routine.h"

namespace PModule {

// A routine carried as a value, so that the type registry (and the scripts behind it) can hand
// routines to the operations that run them. The routine is taken out by the first user.
class PRoutineObj : public base::Object {
public:
    PRoutineObj() = default;
    explicit PRoutineObj(engine::Routine r) : routine_(std::move(r)) {}
    engine::Routine Take() { return std::move(routine_); }
    bool Valid() const { return routine_.Valid(); }

private:
    engine::Routine routine_;
};

// Where a driver finds out whether its schedule is still registered and whether it was
// stopped; shared between the record and the driver, because records are pooled.
struct PNodeScheduleLink;

// The record of one schedule (pooled and reused).
struct PNodeScheduleItem {
    std::uint32_t id = 0;
    bool isPause = false;
    std::function<void(std::uint32_t, std::uint32_t)> interruptCb;
    engine::RoutineHandle bdl;  // the driving routine; empty for the update-list variants
    std::uint32_t bindId = 0;   // the driving per-frame callback; 0 for the routine variants
    std::shared_ptr<PNodeScheduleLink> link;

    void Init(std::uint32_t idx, engine::RoutineHandle bundle,
              std::function<void(std::uint32_t, std::uint32_t)> icb);
    // Clears everything but the id.
    void Clean();
};

struct PNodeScheduleLink {
    PNodeScheduleItem* rec = nullptr;  // null once the schedule left the registry
    bool stopped = false;              // cancelled with its driver stopped
};

// The timers of one node: one-shots, repeating timers, value counters, waits for the end of the
// frame, the next fixed step or a condition, and wrapped routines. `Schedule` and
// `ScheduleOnce` run on channel 1 of the node's PNodeUpdateBdl; the others are routines of this
// component. Every schedule reports its end once through its interrupt callback: 1 when it
// ended by itself, 0 when it was cancelled.
class PNodeScheduleBdl : public PNodeBdlBase {
public:
    using IdCb = std::function<void(std::uint32_t)>;
    using InterruptCb = std::function<void(std::uint32_t, std::uint32_t)>;
    using RepeatCb = std::function<void(int, int, std::uint32_t)>;  // (count, times, id)
    using CountCb = std::function<void(float, std::uint32_t)>;      // (value, id)
    using Predicate = std::function<bool()>;

    PNodeScheduleBdl();
    ~PNodeScheduleBdl() override;

    // Every creating operation returns the schedule id, or 0 when nothing was scheduled.
    std::uint32_t Schedule(float deltaT, RepeatCb callback, int times = 0, InterruptCb interruptCb = nullptr,
                           bool cbFirstTime = false);
    std::uint32_t ScheduleExt(float deltaT, RepeatCb callback, int times = 0,
                              InterruptCb interruptCb = nullptr, bool cbFirstTime = false);
    std::uint32_t ScheduleOnce(float delayTime, IdCb callback, int isRealTime = 0,
                               InterruptCb interruptCb = nullptr);
    std::uint32_t ScheduleOnceExt(float delayTime, IdCb callback, int isRealTime = 0,
                                  InterruptCb interruptCb = nullptr);
    std::uint32_t ScheduleCount(float t, float from, float to, CountCb callback,
                                InterruptCb interruptCb = nullptr, bool cbFirstTime = false);
    std::uint32_t WaitForEndOfFrame(IdCb callback, InterruptCb interruptCb = nullptr);
    std::uint32_t WaitForFixedUpdate(IdCb callback, InterruptCb interruptCb = nullptr);
    std::uint32_t WaitUntil(Predicate predicate, IdCb callback, InterruptCb interruptCb = nullptr);
    std::uint32_t WaitWhile(Predicate predicate, IdCb callback, InterruptCb interruptCb = nullptr);
    // Runs `bundle` to its end, then calls `callback`. A non-zero `idx` first cancels the
    // schedule of that id and takes the id over.
    std::uint32_t StartCRT(engine::Routine bundle, std::uint32_t idx = 0, IdCb callback = nullptr,
                           InterruptCb interruptCb = nullptr);

    bool Unschedule(std::uint32_t idx, bool needStop = true, bool isNormalEnd = false);
    bool StopCRT(std::uint32_t idx, bool needStop = true, bool isNormalEnd = false) {
        return Unschedule(idx, needStop, isNormalEnd);
    }
    bool IsSchedule(std::uint32_t idx) const { return items.count(idx) != 0; }
    void PauseById(std::uint32_t id);
    void ResumeById(std::uint32_t id);
    void Pause() { paused = true; }
    void Resume() { paused = false; }
    bool IsPause() const { return paused; }
    void UnscheduleAllSchedule();

    void DestroyBdl() override;
    bool OnePerNode() const override { return true; }

private:
    using LinkPtr = std::shared_ptr<PNodeScheduleLink>;

    bool Usable() const;
    std::uint32_t NewId();
    PNodeScheduleItem* Register(std::uint32_t id, InterruptCb interruptCb);
    // Starts the driving routine of a registered schedule; a refused start cancels it.
    std::uint32_t Drive(std::uint32_t id, const LinkPtr& link, engine::Routine r);
    bool Held(const LinkPtr& link) const;
    // Ends the schedule normally (when still its own) and then calls `callback`.
    void Complete(const LinkPtr& link, std::uint32_t id, const IdCb& callback);
    std::shared_ptr<PNodeScheduleBdl> Self();

    static engine::Routine RunCRT(std::shared_ptr<PNodeScheduleBdl> self, LinkPtr link, std::uint32_t id,
                                  engine::Routine bundle, IdCb callback);
    static engine::Routine RunWait(std::shared_ptr<PNodeScheduleBdl> self, LinkPtr link, std::uint32_t id,
                                   int kind, Predicate predicate, IdCb callback);
    static engine::Routine RunOnceExt(std::shared_ptr<PNodeScheduleBdl> self, LinkPtr link, std::uint32_t id,
                                      float delayTime, bool realTime, IdCb callback);
    static engine::Routine RunScheduleExt(std::shared_ptr<PNodeScheduleBdl> self, LinkPtr link,
                                          std::uint32_t id, float deltaT, RepeatCb callback, int times);
    static engine::Routine RunCount(std::shared_ptr<PNodeScheduleBdl> self, LinkPtr link, std::uint32_t id,
                                    float t, float from, float to, CountCb callback);

    PAutoId ids{1, 0xFFFFFFFEu};
    std::unordered_map<std::uint32_t, std::unique_ptr<PNodeScheduleItem>> items;
    std::vector<std::unique_ptr<PNodeScheduleItem>> itemPool;
    bool paused = false;
};

}  // namespace PModule
