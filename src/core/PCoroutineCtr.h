#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "core/PAutoId.h"
#include "core/PNodeScheduleBdl.h"
#include "core/PNodeUpdateBdl.h"
#include "core/PSlt.h"
#include "engine/object/Object.h"
#include "engine/object/Routine.h"

namespace PModule {

// The game-wide host of routines, timers and per-frame callbacks that belong to no particular
// node. Its node carries a PNodeScheduleBdl and a PNodeUpdateBdl, to which almost every
// operation forwards; once they are gone (teardown) every forwarded call returns its default.
// Its own logic is the routine queue: a queue of routines with a limit on how many run at once.
class PCoroutineCtr : public PSltMono {
public:
    using IdCb = PNodeScheduleBdl::IdCb;
    using InterruptCb = PNodeScheduleBdl::InterruptCb;
    using RepeatCb = PNodeScheduleBdl::RepeatCb;
    using CountCb = PNodeScheduleBdl::CountCb;
    using Predicate = PNodeScheduleBdl::Predicate;
    using UpdateCb = PNodeUpdateBdl::UpdateCb;
    // (finished count, total count, queue id, routine index)
    using QueueCb = std::function<void(int, int, std::uint32_t, int)>;
    // The caller's queue of routines, consumed in place: routines appended later are taken too.
    using Actions = std::shared_ptr<std::deque<engine::Routine>>;

    struct CrtQueueItem {
        std::uint32_t id = 0;
        int maxNum = 0;
        QueueCb callback;
        Actions actions;
        // The driver under -1, the running routines under keys of their own from 0 up (the
        // documented index may repeat when routines are appended, the key never does).
        std::map<std::int64_t, engine::RoutineHandle> actionsCache;
        int total = 0;
        int finished = 0;
        int running = 0;
        std::int64_t nextKey = 0;
        bool stopped = false;
    };

    // Routine queue.
    std::uint32_t StartCRTQueue(Actions actions, int maxNum, QueueCb callback = nullptr);
    bool StopCRTQueue(std::uint32_t idx);
    void StopCRTQueueAll();

    void Pause();
    void Resume();
    bool IsPause() const { return paused; }
    void UnscheduleAll();

    // Forwarded to the schedule component.
    std::uint32_t StartCRT(engine::Routine routine, std::uint32_t idx = 0, IdCb callback = nullptr,
                           InterruptCb interruptCb = nullptr);
    bool StopCRT(std::uint32_t idx, bool needStop = true);
    std::uint32_t Schedule(float deltaT, RepeatCb callback, int times = 0, InterruptCb interruptCb = nullptr,
                           bool cbFirstTime = false);
    std::uint32_t ScheduleExt(float deltaT, RepeatCb callback, int times = 0,
                              InterruptCb interruptCb = nullptr, bool cbFirstTime = false);
    std::uint32_t ScheduleOnce(float delayT, IdCb callback, int isRealTime = 0,
                               InterruptCb interruptCb = nullptr);
    std::uint32_t ScheduleOnceExt(float delayT, IdCb callback, int isRealTime = 0,
                                  InterruptCb interruptCb = nullptr);
    std::uint32_t ScheduleCount(float t, float from, float to, CountCb callback,
                                InterruptCb interruptCb = nullptr, bool cbFirstTime = false);
    bool Unschedule(std::uint32_t idx, bool needStop = true);
    bool IsSchedule(std::uint32_t idx) const;
    std::uint32_t WaitUntil(Predicate predicate, IdCb callback, InterruptCb interruptCb = nullptr);
    std::uint32_t WaitWhile(Predicate predicate, IdCb callback, InterruptCb interruptCb = nullptr);
    // The interrupt callback given here is not passed on.
    std::uint32_t WaitForEndOfFrame(IdCb callback, IdCb interruptCb = nullptr);
    std::uint32_t WaitForFixedUpdate(IdCb callback, InterruptCb interruptCb = nullptr);
    void PauseScheduleById(std::uint32_t id);
    void ResumeScheduleById(std::uint32_t id);
    void UnscheduleAllSchedule();

    // Forwarded to the update component.
    std::uint32_t ScheduleUpdate(UpdateCb func, int type = 1, int oid = 0, InterruptCb interruptCb = nullptr,
                                 float t = 0);
    bool UnscheduleUpdate(std::uint32_t id = 0, int type = 1);
    bool IsScheduleUpdate(std::uint32_t id, int type = 1) const;
    void PauseUpdateById(std::uint32_t id, int type = 1);
    void ResumeUpdateById(std::uint32_t id, int type = 1);
    void UnscheduleAllUpdate();

    // Serves only the engine's editor.
    void ScheduleOnceEditor(float) {}

    void Awake() override;
    void OnInitSlt() override;
    void OnDestroy() override { Teardown(); }
    void OnApplicationQuit() override { Teardown(); }

private:
    void AddCompanions();
    void Teardown();
    static engine::Routine Driver(std::shared_ptr<PCoroutineCtr> self, std::shared_ptr<CrtQueueItem> item);
    static engine::Routine Wrapper(std::shared_ptr<PCoroutineCtr> self, std::shared_ptr<CrtQueueItem> item,
                                   std::int64_t key, int index, engine::Routine routine);

    PAutoId ids{1, 0xFFFFFFFEu};
    std::map<std::uint32_t, std::shared_ptr<CrtQueueItem>> queues;
    engine::Ref<PNodeScheduleBdl> scheduleBdl;
    engine::Ref<PNodeUpdateBdl> updateBdl;
    bool paused = false;
};

// Registers the node component base, the update lists, the per-node scheduler and the routine
// controller with the type registry.
void RegisterSchedulerTypes();

}  // namespace PModule
