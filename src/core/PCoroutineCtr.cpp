#include "core/PCoroutineCtr.h"

#include <vector>

#include "base/Bind.h"
#include "engine/object/TypeBinding.h"

#include "engine/object/Engine.h"
#include "engine/object/Node.h"

namespace PModule {

// ---- set-up and teardown ----

void PCoroutineCtr::AddCompanions() {
    engine::Node* n = GetNode();
    if (!n || !IsLive()) return;
    if (!n->GetComponent<PNodeScheduleBdl>()) n->AddComponent<PNodeScheduleBdl>();
    if (!n->GetComponent<PNodeUpdateBdl>()) n->AddComponent<PNodeUpdateBdl>();
}

void PCoroutineCtr::Awake() {
    AddCompanions();
}

void PCoroutineCtr::OnInitSlt() {
    PSltMono::OnInitSlt();
    ids = PAutoId(1, 0xFFFFFFFEu);
    AddCompanions();
    scheduleBdl = GetComponent<PNodeScheduleBdl>();
    updateBdl = GetComponent<PNodeUpdateBdl>();
}

void PCoroutineCtr::Teardown() {
    if (m_IsDestroy) return;
    m_IsDestroy = true;
    StopCRTQueueAll();
    if (auto* s = scheduleBdl.Get()) s->UnscheduleAllSchedule();
    if (auto* u = updateBdl.Get()) u->UnscheduleAllUpdate();
    scheduleBdl.Reset();
    updateBdl.Reset();
}

// ---- routine queue ----

std::uint32_t PCoroutineCtr::StartCRTQueue(Actions actions, int maxNum, QueueCb callback) {
    if (!actions || m_IsDestroy || !IsLive()) return 0;
    std::uint32_t id = ids.AutoId();
    while (queues.count(id)) id = ids.AutoId();
    auto item = std::make_shared<CrtQueueItem>();
    item->id = id;
    item->maxNum = maxNum;
    item->callback = std::move(callback);
    item->actions = std::move(actions);
    queues.emplace(id, item);
    auto self = std::static_pointer_cast<PCoroutineCtr>(shared_from_this());
    engine::RoutineHandle driver = StartRoutine(Driver(self, item));
    if (!driver) {
        queues.erase(id);
        return 0;
    }
    if (item->stopped)
        driver.Stop();
    else
        item->actionsCache[-1] = driver;
    return id;
}

engine::Routine PCoroutineCtr::Driver(std::shared_ptr<PCoroutineCtr> self,
                                      std::shared_ptr<CrtQueueItem> item) {
    item->total = static_cast<int>(item->actions->size());
    item->finished = 0;
    item->running = 0;
    for (;;) {
        if (item->stopped || item->actions->empty()) co_return;
        if (item->running < item->maxNum) {
            engine::Routine next = std::move(item->actions->front());
            item->actions->pop_front();
            const int index = static_cast<int>(item->actions->size());
            ++item->running;
            const std::int64_t key = item->nextKey++;
            engine::RoutineHandle h = self->StartRoutine(Wrapper(self, item, key, index, std::move(next)));
            // The wrapper may have ended inside its first step, or stopped the queue.
            if (item->stopped)
                h.Stop();
            else if (h.IsRunning())
                item->actionsCache[key] = h;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine PCoroutineCtr::Wrapper(std::shared_ptr<PCoroutineCtr> self,
                                       std::shared_ptr<CrtQueueItem> item, std::int64_t key, int index,
                                       engine::Routine routine) {
    // An error inside the routine ends the wrapper here, without a report (the engine logs it).
    co_await std::move(routine);
    ++item->finished;
    --item->running;
    item->actionsCache.erase(key);
    if (item->finished == item->total && !item->stopped) self->StopCRTQueue(item->id);
    if (item->callback) item->callback(item->finished, item->total, item->id, index);
}

bool PCoroutineCtr::StopCRTQueue(std::uint32_t idx) {
    auto it = queues.find(idx);
    if (it == queues.end()) return false;
    std::shared_ptr<CrtQueueItem> item = it->second;
    item->stopped = true;
    item->actions->clear();
    auto running = std::move(item->actionsCache);
    item->actionsCache.clear();
    for (auto& [key, h] : running) h.Stop();
    queues.erase(idx);
    return true;
}

void PCoroutineCtr::StopCRTQueueAll() {
    std::vector<std::uint32_t> all;
    all.reserve(queues.size());
    for (auto& [id, q] : queues) all.push_back(id);
    for (auto id : all) StopCRTQueue(id);
}

// ---- pause ----

void PCoroutineCtr::Pause() {
    paused = true;
    if (auto* s = scheduleBdl.Get()) s->Pause();
    if (auto* u = updateBdl.Get()) u->Pause();
}

void PCoroutineCtr::Resume() {
    paused = false;
    if (auto* s = scheduleBdl.Get()) s->Resume();
    if (auto* u = updateBdl.Get()) u->Resume();
}

void PCoroutineCtr::UnscheduleAll() {
    UnscheduleAllSchedule();
    UnscheduleAllUpdate();
}

// ---- forwarded to the schedule component ----

std::uint32_t PCoroutineCtr::StartCRT(engine::Routine routine, std::uint32_t idx, IdCb callback,
                                      InterruptCb interruptCb) {
    auto* s = scheduleBdl.Get();
    return s ? s->StartCRT(std::move(routine), idx, std::move(callback), std::move(interruptCb)) : 0;
}

bool PCoroutineCtr::StopCRT(std::uint32_t idx, bool needStop) {
    auto* s = scheduleBdl.Get();
    return s ? s->StopCRT(idx, needStop, false) : false;
}

std::uint32_t PCoroutineCtr::Schedule(float deltaT, RepeatCb callback, int times, InterruptCb interruptCb,
                                      bool cbFirstTime) {
    auto* s = scheduleBdl.Get();
    return s ? s->Schedule(deltaT, std::move(callback), times, std::move(interruptCb), cbFirstTime) : 0;
}

std::uint32_t PCoroutineCtr::ScheduleExt(float deltaT, RepeatCb callback, int times, InterruptCb interruptCb,
                                         bool cbFirstTime) {
    auto* s = scheduleBdl.Get();
    return s ? s->ScheduleExt(deltaT, std::move(callback), times, std::move(interruptCb), cbFirstTime) : 0;
}

std::uint32_t PCoroutineCtr::ScheduleOnce(float delayT, IdCb callback, int isRealTime,
                                          InterruptCb interruptCb) {
    auto* s = scheduleBdl.Get();
    return s ? s->ScheduleOnce(delayT, std::move(callback), isRealTime, std::move(interruptCb)) : 0;
}

std::uint32_t PCoroutineCtr::ScheduleOnceExt(float delayT, IdCb callback, int isRealTime,
                                             InterruptCb interruptCb) {
    auto* s = scheduleBdl.Get();
    return s ? s->ScheduleOnceExt(delayT, std::move(callback), isRealTime, std::move(interruptCb)) : 0;
}

std::uint32_t PCoroutineCtr::ScheduleCount(float t, float from, float to, CountCb callback,
                                           InterruptCb interruptCb, bool cbFirstTime) {
    auto* s = scheduleBdl.Get();
    return s ? s->ScheduleCount(t, from, to, std::move(callback), std::move(interruptCb), cbFirstTime) : 0;
}

bool PCoroutineCtr::Unschedule(std::uint32_t idx, bool needStop) {
    auto* s = scheduleBdl.Get();
    return s ? s->Unschedule(idx, needStop, false) : false;
}

bool PCoroutineCtr::IsSchedule(std::uint32_t idx) const {
    auto* s = scheduleBdl.Get();
    return s ? s->IsSchedule(idx) : false;
}

std::uint32_t PCoroutineCtr::WaitUntil(Predicate predicate, IdCb callback, InterruptCb interruptCb) {
    auto* s = scheduleBdl.Get();
    return s ? s->WaitUntil(std::move(predicate), std::move(callback), std::move(interruptCb)) : 0;
}

std::uint32_t PCoroutineCtr::WaitWhile(Predicate predicate, IdCb callback, InterruptCb interruptCb) {
    auto* s = scheduleBdl.Get();
    return s ? s->WaitWhile(std::move(predicate), std::move(callback), std::move(interruptCb)) : 0;
}

std::uint32_t PCoroutineCtr::WaitForEndOfFrame(IdCb callback, IdCb) {
    auto* s = scheduleBdl.Get();
    return s ? s->WaitForEndOfFrame(std::move(callback), nullptr) : 0;
}

std::uint32_t PCoroutineCtr::WaitForFixedUpdate(IdCb callback, InterruptCb interruptCb) {
    auto* s = scheduleBdl.Get();
    return s ? s->WaitForFixedUpdate(std::move(callback), std::move(interruptCb)) : 0;
}

void PCoroutineCtr::PauseScheduleById(std::uint32_t id) {
    if (auto* s = scheduleBdl.Get()) s->PauseById(id);
}

void PCoroutineCtr::ResumeScheduleById(std::uint32_t id) {
    if (auto* s = scheduleBdl.Get()) s->ResumeById(id);
}

void PCoroutineCtr::UnscheduleAllSchedule() {
    if (auto* s = scheduleBdl.Get()) s->UnscheduleAllSchedule();
}

// ---- forwarded to the update component ----

std::uint32_t PCoroutineCtr::ScheduleUpdate(UpdateCb func, int type, int oid, InterruptCb interruptCb,
                                            float t) {
    auto* u = updateBdl.Get();
    return u ? u->ScheduleUpdate(std::move(func), type, oid, std::move(interruptCb), t) : 0;
}

bool PCoroutineCtr::UnscheduleUpdate(std::uint32_t id, int type) {
    auto* u = updateBdl.Get();
    return u ? u->UnscheduleUpdate(id, type, false) : false;
}

bool PCoroutineCtr::IsScheduleUpdate(std::uint32_t id, int type) const {
    auto* u = updateBdl.Get();
    return u ? u->IsScheduleUpdate(id, type) : false;
}

void PCoroutineCtr::PauseUpdateById(std::uint32_t id, int type) {
    if (auto* u = updateBdl.Get()) u->PauseById(id, type);
}

void PCoroutineCtr::ResumeUpdateById(std::uint32_t id, int type) {
    if (auto* u = updateBdl.Get()) u->ResumeById(id, type);
}

void PCoroutineCtr::UnscheduleAllUpdate() {
    if (auto* u = updateBdl.Get()) u->UnscheduleAllUpdate();
}

// ---- registration ----

namespace {

engine::Routine TakeRoutine(const std::shared_ptr<PRoutineObj>& r) {
    return r ? r->Take() : engine::Routine();
}

template <class T>
using StartCrtFn = std::uint32_t (T::*)(engine::Routine, std::uint32_t, PNodeScheduleBdl::IdCb,
                                        PNodeScheduleBdl::InterruptCb);

// Routines reach the registry inside a PRoutineObj, which the call takes the routine out of.
template <class T>
auto startCrt(StartCrtFn<T> fn) {
    return [fn](T& self, std::shared_ptr<PRoutineObj> routine, std::uint32_t idx, PNodeScheduleBdl::IdCb cb,
                PNodeScheduleBdl::InterruptCb icb) {
        return (self.*fn)(TakeRoutine(routine), idx, std::move(cb), std::move(icb));
    };
}

// The end callback of an item given as a table: cbEnd(id, isNormalEnd).
void RunCbEndOf(const base::Value& item) {
    const base::DictPtr& d = item.AsDict();
    if (!d) return;
    const base::Value* cb = d->Find("cbEnd");
    if (!cb || !cb->IsFunction()) return;
    const base::Value* id = d->Find("id");
    const base::Value* normal = d->Find("isNormalEnd");
    base::CallWith(cb->AsFunction(), id ? id->AsInt64() : 0, normal && normal->AsBool() ? 1 : 0);
}

}  // namespace

void RegisterSchedulerTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using base::Value;
    using S = PNodeScheduleBdl;
    using U = PNodeUpdateBdl;
    using C = PCoroutineCtr;

    engine::ComponentClass<PNodeBdlBase>("PModule.PNodeBdlBase")
        .Base<engine::Component>()
        .Field("m_IsDestroy", &PNodeBdlBase::m_IsDestroy)
        .Method("SetCustomData", &PNodeBdlBase::SetCustomData, {false})
        .Params({"key", "value", "unique"})
        .Method("TryGetCustomData", &PNodeBdlBase::TryGetCustomData, {false})
        .Params({"key", "value", "isRemove"})
        .Method("ClearCustomData", &PNodeBdlBase::ClearCustomData)
        .Params({"key"})
        .Method("DestroyBdl", &PNodeBdlBase::DestroyBdl);
    base::ClassBuilder<PNodeBdlBase::CustomDataKey>("PModule.PNodeBdlBase.CustomDataKey",
                                                    base::TypeKind::Static)
        .NoFactory()
        .StaticField("PNodeEvent_ButtonCb", &PNodeBdlBase::CustomDataKey::PNodeEvent_ButtonCb)
        .StaticField("PNodeCtr_DebugKey", &PNodeBdlBase::CustomDataKey::PNodeCtr_DebugKey)
        .StaticField("EngineExt_ColorRollback", &PNodeBdlBase::CustomDataKey::EngineExt_ColorRollback);

    base::ClassBuilder<PNodeUpdateItem>("PModule.PNodeUpdateItem", base::TypeKind::Record)
        .Field("id", &PNodeUpdateItem::id)
        .Field("cb", &PNodeUpdateItem::cb)
        .Field("oid", &PNodeUpdateItem::oid)
        .Field("cbEnd", &PNodeUpdateItem::cbEnd)
        .Field("t", &PNodeUpdateItem::t)
        .Field("isNormalEnd", &PNodeUpdateItem::isNormalEnd)
        .Field("isPause", &PNodeUpdateItem::isPause);
    engine::ComponentClass<U>("PModule.PNodeUpdateBdl")
        .Base<PNodeBdlBase>()
        .Method("ScheduleUpdate", &U::ScheduleUpdate, {1, 0, Value(), 0.0})
        .Params({"func", "type", "oid", "interruptCb", "t"})
        .Method("UnscheduleUpdate", &U::UnscheduleUpdate, {1, false})
        .Params({"id", "type", "isNormalEnd"})
        .Method("IsScheduleUpdate", &U::IsScheduleUpdate, {1})
        .Params({"id", "type"})
        .Method("PauseById", &U::PauseById, {1})
        .Params({"id", "type"})
        .Method("ResumeById", &U::ResumeById, {1})
        .Params({"id", "type"})
        .Method("Pause", &U::Pause)
        .Method("Resume", &U::Resume)
        .Method("IsPause", &U::IsPause)
        .Method("UnscheduleAllUpdate", &U::UnscheduleAllUpdate)
        // Items cross as tables {id, cbEnd, isNormalEnd, ...}.
        .Static("RunCbEnd", [](Value item) { RunCbEndOf(item); })
        .Params({"item"})
        .Static("DicRunCbEnd",
                [](base::ListPtr list, bool isNormalEnd) {
                    if (!list) return;
                    for (Value& item : *list) {
                        if (const base::DictPtr& d = item.AsDict()) d->Set("isNormalEnd", isNormalEnd);
                        RunCbEndOf(item);
                    }
                })
        .Params({"list", "isNormalEnd"})
        .Method("DestroyBdl", &U::DestroyBdl);

    base::ClassBuilder<PRoutineObj>("PModule.PRoutineObj", base::TypeKind::Record)
        .Property("Valid", &PRoutineObj::Valid);
    base::ClassBuilder<PNodeScheduleItem>("PModule.PNodeScheduleItem", base::TypeKind::Record)
        .Field("id", &PNodeScheduleItem::id)
        .Field("isPause", &PNodeScheduleItem::isPause)
        .Field("interruptCb", &PNodeScheduleItem::interruptCb)
        .Field("bindId", &PNodeScheduleItem::bindId);
    // isRealTime is an int; scripts may pass a boolean.
    auto onceBool = [](auto fn) {
        return [fn](S& s, float delay, S::IdCb cb, bool realTime, S::InterruptCb icb) {
            return (s.*fn)(delay, std::move(cb), realTime ? 1 : 0, std::move(icb));
        };
    };
    engine::ComponentClass<S>("PModule.PNodeScheduleBdl")
        .Base<PNodeBdlBase>()
        .Method("Schedule", &S::Schedule, {0, Value(), false})
        .Params({"deltaT", "callback", "times", "interruptCb", "cbFirstTime"})
        .Method("ScheduleExt", &S::ScheduleExt, {0, Value(), false})
        .Params({"deltaT", "callback", "times", "interruptCb", "cbFirstTime"})
        .Method("ScheduleOnce", &S::ScheduleOnce, {0, Value()})
        .Params({"delayTime", "callback", "isRealTime", "interruptCb"})
        .Method("ScheduleOnce", onceBool(&S::ScheduleOnce), {Value()})
        .Params({"delayTime", "callback", "isRealTime", "interruptCb"})
        .Method("ScheduleOnceExt", &S::ScheduleOnceExt, {0, Value()})
        .Params({"delayTime", "callback", "isRealTime", "interruptCb"})
        .Method("ScheduleOnceExt", onceBool(&S::ScheduleOnceExt), {Value()})
        .Params({"delayTime", "callback", "isRealTime", "interruptCb"})
        .Method("ScheduleCount", &S::ScheduleCount, {Value(), false})
        .Params({"t", "from", "to", "callback", "interruptCb", "cbFirstTime"})
        .Method("WaitForEndOfFrame", &S::WaitForEndOfFrame, {Value()})
        .Params({"callback", "interruptCb"})
        .Method("WaitForFixedUpdate", &S::WaitForFixedUpdate, {Value()})
        .Params({"callback", "interruptCb"})
        .Method("WaitUntil", &S::WaitUntil, {Value()})
        .Params({"predicate", "callback", "interruptCb"})
        .Method("WaitWhile", &S::WaitWhile, {Value()})
        .Params({"predicate", "callback", "interruptCb"})
        .Method("StartCRT", startCrt(static_cast<StartCrtFn<S>>(&S::StartCRT)), {0, Value(), Value()})
        .Params({"routine", "idx", "callback", "interruptCb"})
        .Method("Unschedule", &S::Unschedule, {true, false})
        .Params({"idx", "needStop", "isNormalEnd"})
        .Method("StopCRT", &S::StopCRT, {true, false})
        .Params({"idx", "needStop", "isNormalEnd"})
        .Method("IsSchedule", &S::IsSchedule)
        .Params({"idx"})
        .Method("PauseById", &S::PauseById)
        .Params({"idx"})
        .Method("ResumeById", &S::ResumeById)
        .Params({"idx"})
        .Method("Pause", &S::Pause)
        .Method("Resume", &S::Resume)
        .Method("IsPause", &S::IsPause)
        .Method("UnscheduleAllSchedule", &S::UnscheduleAllSchedule)
        .Method("DestroyBdl", &S::DestroyBdl);

    auto ctrOnceBool = [](auto fn) {
        return [fn](C& c, float delay, C::IdCb cb, bool realTime, C::InterruptCb icb) {
            return (c.*fn)(delay, std::move(cb), realTime ? 1 : 0, std::move(icb));
        };
    };
    base::ClassBuilder<C::CrtQueueItem>("PModule.PCoroutineCtr.CrtQueueItem", base::TypeKind::Record)
        .Field("id", &C::CrtQueueItem::id)
        .Field("maxNum", &C::CrtQueueItem::maxNum)
        .Field("callback", &C::CrtQueueItem::callback);
    engine::ComponentClass<C>("PModule.PCoroutineCtr", "PModule", base::TypeKind::NodeSingleton)
        .Base<PSltMono>()
        // A script's list of routines is copied when the queue starts.
        .Method("StartCRTQueue",
                [](C& c, base::ListPtr list, int maxNum, C::QueueCb cb) -> std::uint32_t {
                    if (!list) return 0;
                    auto actions = std::make_shared<std::deque<engine::Routine>>();
                    for (const Value& v : *list) actions->push_back(TakeRoutine(v.As<PRoutineObj>()));
                    return c.StartCRTQueue(std::move(actions), maxNum, std::move(cb));
                },
                {Value()})
        .Params({"actions", "maxNum", "callback"})
        .Method("StopCRTQueue", &C::StopCRTQueue)
        .Params({"idx"})
        .Method("StopCRTQueueAll", &C::StopCRTQueueAll)
        .Method("Pause", &C::Pause)
        .Method("Resume", &C::Resume)
        .Method("IsPause", &C::IsPause)
        .Method("UnscheduleAll", &C::UnscheduleAll)
        .Method("StartCRT", startCrt(static_cast<StartCrtFn<C>>(&C::StartCRT)), {0, Value(), Value()})
        .Params({"routine", "idx", "callback", "interruptCb"})
        .Method("StopCRT", &C::StopCRT, {true})
        .Params({"idx", "needStop"})
        .Method("Schedule", &C::Schedule, {0, Value(), false})
        .Params({"deltaT", "callback", "times", "interruptCb", "cbFirstTime"})
        .Method("ScheduleExt", &C::ScheduleExt, {0, Value(), false})
        .Params({"deltaT", "callback", "times", "interruptCb", "cbFirstTime"})
        .Method("ScheduleOnce", &C::ScheduleOnce, {0, Value()})
        .Params({"delayT", "callback", "isRealTime", "interruptCb"})
        .Method("ScheduleOnce", ctrOnceBool(&C::ScheduleOnce), {Value()})
        .Params({"delayT", "callback", "isRealTime", "interruptCb"})
        .Method("ScheduleOnceExt", &C::ScheduleOnceExt, {0, Value()})
        .Params({"delayT", "callback", "isRealTime", "interruptCb"})
        .Method("ScheduleOnceExt", ctrOnceBool(&C::ScheduleOnceExt), {Value()})
        .Params({"delayT", "callback", "isRealTime", "interruptCb"})
        .Method("ScheduleCount", &C::ScheduleCount, {Value(), false})
        .Params({"t", "from", "to", "callback", "interruptCb", "cbFirstTime"})
        .Method("Unschedule", &C::Unschedule, {true})
        .Params({"idx", "needStop"})
        .Method("IsSchedule", &C::IsSchedule)
        .Params({"idx"})
        .Method("WaitUntil", &C::WaitUntil, {Value()})
        .Params({"predicate", "callback", "interruptCb"})
        .Method("WaitWhile", &C::WaitWhile, {Value()})
        .Params({"predicate", "callback", "interruptCb"})
        .Method("WaitForEndOfFrame", &C::WaitForEndOfFrame, {Value()})
        .Params({"callback", "interruptCb"})
        .Method("WaitForFixedUpdate", &C::WaitForFixedUpdate, {Value()})
        .Params({"callback", "interruptCb"})
        .Method("PauseScheduleById", &C::PauseScheduleById)
        .Params({"id"})
        .Method("ResumeScheduleById", &C::ResumeScheduleById)
        .Params({"id"})
        .Method("UnscheduleAllSchedule", &C::UnscheduleAllSchedule)
        .Method("ScheduleUpdate", &C::ScheduleUpdate, {1, 0, Value(), 0.0})
        .Params({"func", "type", "oid", "interruptCb", "t"})
        .Method("UnscheduleUpdate", &C::UnscheduleUpdate, {0, 1})
        .Params({"id", "type"})
        .Method("IsScheduleUpdate", &C::IsScheduleUpdate, {1})
        .Params({"id", "type"})
        .Method("PauseUpdateById", &C::PauseUpdateById, {1})
        .Params({"id", "type"})
        .Method("ResumeUpdateById", &C::ResumeUpdateById, {1})
        .Params({"id", "type"})
        .Method("UnscheduleAllUpdate", &C::UnscheduleAllUpdate)
        .Method("ScheduleOnceEditor", &C::ScheduleOnceEditor)
        .Params({"delayT"});
}

}  // namespace PModule
