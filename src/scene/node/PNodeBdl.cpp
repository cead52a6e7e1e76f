/*
 * Ties a node to its Lua table and carries the node's lifecycle, pause state and timers between
 * the two. Init attaches the wanted helper components, then binds the table and stores its
 * callbacks, which the lifecycle methods call with the table as argument. Pause records what it
 * stops under the node, and Resume restores from those records. DestroyBdl runs the closing
 * callbacks while the table is still bound, then cancels timers and drops the links. The
 * scheduling methods forward to the helper components and give 0 or false, or do nothing, when the
 * component is absent.
 */
#include "scene/node/PNodeBdl.h"

#include <span>

#include "core/EngineExt.h"
#include "core/PSltCtr.h"
#include "engine/anim/Skeleton.h"
#include "engine/math/Math.h"
#include "engine/object/Engine.h"
#include "scene/anim/PAudioCtr.h"
#include "scene/node/PNodeSpineBdl.h"

namespace PModule {

namespace {

// A speed that is nearly zero counts as stopped, so it is not recorded and resuming leaves it
// alone.
bool NotZero(float v) {
    return !engine::Scalar::NearlyEqual(v, 0.0f);
}

// The node's skeleton component that has an animation state (one without a rig has none yet).
std::pair<std::shared_ptr<engine::Component>, engine::AnimatedSkeleton*> SkeletonOn(const engine::Node& n) {
    // The first live match wins. The owning pointer is returned with the raw interface pointer,
    // since the latter does not keep the component alive.
    for (const auto& c : n.Components())
        if (c->IsLive())
            if (auto* s = dynamic_cast<engine::AnimatedSkeleton*>(c.get()); s && s->AnimationState())
                return {c, s};
    return {nullptr, nullptr};
}

}  // namespace

// ---- binding ----

PNodeBdl& PNodeBdl::Init(const PNodeCtr::PNodeArgs& pNodeArgs) {
    auto self = shared_from_this();  // Lua may destroy the node while it is being bound
    // Set before the binding, so an Awake that comes later does not bind a second time.
    inited = true;
    pnlName = pNodeArgs.pnlName;
    // A missing callback leaves one set earlier in place.
    if (pNodeArgs.endCallback) endCallback = pNodeArgs.endCallback;
    if (!m_IsDestroy && IsLive()) {
        // The bundle's own flags replace those of the arguments and are not merged: own 1 with
        // argument 3 adds the schedule component alone.
        const int flags = componentFlag != 0 ? componentFlag : static_cast<int>(pNodeArgs.componentFlag);
        engine::Node* n = GetNode();
        if (n && (flags & 1)) {
            auto s = n->GetComponent<PNodeScheduleBdl>();
            // A component already on the node is reused, so the node does not get a second one.
            scheduleBdl = s ? s : n->AddComponent<PNodeScheduleBdl>();
        }
        if (n && (flags & 2)) {
            auto u = n->GetComponent<PNodeUpdateBdl>();
            updateBdl = u ? u : n->AddComponent<PNodeUpdateBdl>();
        }
        // Comes before the binding, so the field is already filled when the script's awake runs.
        EnsureSpineBdl();
        // The bundle's own name has priority over the one in the arguments.
        if (srcName)
            BindWith(*srcName);
        else if (pNodeArgs.srcName)
            BindWith(*pNodeArgs.srcName);
    }
    // Runs even when the bundle was already destroyed and nothing was bound.
    if (pNodeArgs.startCallback) pNodeArgs.startCallback();
    return *this;
}

// Creates the registry on the first call that finds a skeleton with an animation state. Until then
// it returns null and a later call tries again; after destruction it creates nothing.
const std::shared_ptr<PNodeSpineBdl>& PNodeBdl::EnsureSpineBdl() {
    if (!spineBdl && !m_IsDestroy)
        if (engine::Node* n = GetNode())
            if (auto [c, s] = SkeletonOn(*n); c) spineBdl = std::make_shared<PNodeSpineBdl>(c);
    return spineBdl;
}

void PNodeBdl::BindWith(const std::string& name) {
    // A bundle is bound once; later calls are ignored while a table is set.
    if (bindSrc || name.empty()) return;
    // Stored before the table is requested, so the audio calls can use the name even if the
    // binding fails.
    srcName = name;
    auto lua = PSltCtr::Slt<PLuaCtr>(true);
    if (!lua) return;
    auto table = lua->ComponentBindSrc(engine::Ref<engine::Component>(SharedAs<engine::Component>()), name,
                                       injections.empty() ? nullptr : &injections);
    if (!table) return;
    bindSrc = table;
    // The names and the slots below match by position, so a new callback goes into both lists at
    // the same place.
    static constexpr const char* kNames[] = {"awake",     "onEnable",  "start",
                                             "onDisable", "onDestroy", "_nativeOnDestroy",
                                             "onPause",   "onResume",  "onPanelOff"};
    Fn* const slots[] = {&luaAwake,           &luaOnEnable, &luaStart,    &luaOnDisable, &luaOnDestroy,
                         &luaNativeOnDestroy, &luaOnPause,  &luaOnResume, &luaOnPanelOff};
    std::vector<Fn> found = table->GetFunctions(kNames);
    // Moves the functions over by index, so GetFunctions must return them in the order of kNames
    // and no more than there are slots.
    for (std::size_t i = 0; i < found.size(); ++i) *slots[i] = std::move(found[i]);
    // Emptied before the call, so awake runs once for this binding.
    Fn awake = std::exchange(luaAwake, nullptr);
    CallLua(awake);
}

void PNodeBdl::CallLua(const Fn& fn) {
    // Without a bound table nothing is called, which is why DestroyBdl clears bindSrc after its
    // last callback.
    if (!fn || !bindSrc) return;
    const base::Value arg(std::static_pointer_cast<base::Object>(bindSrc));
    fn->Invoke(std::span<const base::Value>(&arg, 1));
}

void PNodeBdl::SetEndCallback(EndCallback callback) {
    if (callback) endCallback = std::move(callback);
}

void PNodeBdl::OnPanelOff() {
    auto self = shared_from_this();
    // Taken out first, so it runs once: if the panel was closed earlier, the call from DestroyBdl
    // finds nothing left to run.
    Fn f = std::exchange(luaOnPanelOff, nullptr);
    CallLua(f);
}

// The node's object id as text, the second audio key of this bundle; empty without a node.
std::string PNodeBdl::InstanceKey() const {
    const engine::Node* n = GetNode();
    return n ? std::to_string(n->GetObjectId()) : std::string();
}

// 0 stops, 1 pauses and any other value resumes. The caller must have checked that srcName is set,
// because it is dereferenced here.
void PNodeBdl::AudioKeys(int what) {
    auto audio = PSltCtr::Slt<PAudioCtr>(true);
    if (!audio) return;
    // Sounds may be filed under the script name or under this one node, so both keys are handled.
    for (const std::string& key : {*srcName, InstanceKey()}) {
        if (what == 0)
            audio->StopEffsByAudioKey(key);
        else if (what == 1)
            audio->PauseEffsByAudioKey(key);
        else
            audio->UnPauseEffsByAudioKey(key);
    }
}

// Sound and repacked assets are handled before the destroyed check, the callbacks and links after
// it. The bundle holds itself throughout, because the callbacks may release it.
void PNodeBdl::DestroyBdl() {
    auto self = shared_from_this();
    if (srcName && !srcName->empty()) AudioKeys(0);
    // Repack results belong to the node: destroyed, not only dropped, with the custom data.
    for (const std::string* key : {&CustomDataKey::RepackedSkinMat, &CustomDataKey::RepackedSkinAtlas}) {
        base::Value v;
        if (TryGetCustomData(*key, v, true))
            if (auto o = v.As<engine::Object>()) engine::DestroyImmediate(o.get());
    }
    PNodeBdlBase::DestroyBdl();
    if (m_IsDestroy) return;
    // Set before the first callback, so a DestroyBdl call made from inside one ends at the check
    // above.
    m_IsDestroy = true;
    // Told before the script's own closing callbacks, and emptied first so that it cannot run
    // twice.
    if (EndCallback cb = std::exchange(endCallback, nullptr))
        cb(engine::Ref<engine::Node>(NodePtr()), pnlName);
    // The closing order is onPanelOff, onDestroy, _nativeOnDestroy. The remaining lifecycle
    // callbacks are then dropped, so a later OnDisable calls nothing.
    if (bindSrc) {
        OnPanelOff();
        CallLua(std::exchange(luaOnDestroy, nullptr));
        CallLua(std::exchange(luaNativeOnDestroy, nullptr));
        luaOnEnable = luaStart = luaOnDisable = nullptr;
    }
    injections.clear();
    // Timers are cancelled while the helper references still work. After the resets below, the
    // forwarders find no component and schedule nothing.
    UnscheduleAllSchedule();
    UnscheduleAllUpdate();
    scheduleBdl.Reset();
    updateBdl.Reset();
    if (auto s = std::exchange(spineBdl, nullptr)) s->DestroyBdl();
    // The table may outlive the bundle, so its node entry is overwritten. This comes last because
    // the callbacks above still receive the table with its entry in place.
    if (auto t = std::exchange(bindSrc, nullptr)) t->Set("node", base::Value(std::string()));
}

// ---- lifecycle ----

void PNodeBdl::Awake() {
    // An explicit Init that came first has done the binding already.
    if (inited) return;
    auto ctr = PSltCtr::Slt<PNodeCtr>(true);
    // The arguments come from the controller; without one, defaults are used and the bundle's own
    // fields decide.
    Init(ctr ? ctr->GetPNodeArg() : PNodeCtr::PNodeArgs{});
}

void PNodeBdl::OnEnable() {
    auto self = shared_from_this();
    CallLua(luaOnEnable);
}

void PNodeBdl::Start() {
    auto self = shared_from_this();
    CallLua(luaStart);
}

void PNodeBdl::OnDisable() {
    auto self = shared_from_this();
    CallLua(luaOnDisable);
}

// ---- pause and resume ----

void PNodeBdl::Pause(bool effChildren) {
    if (paused) return;
    auto self = shared_from_this();
    // The script hears of the pause first, while paused is still false and its timers have not
    // been stopped.
    CallLua(luaOnPause);
    paused = true;
    if (auto* s = scheduleBdl.Get()) s->Pause();
    if (auto* u = updateBdl.Get()) u->Pause();
    if (srcName && !srcName->empty()) AudioKeys(1);
    // Without effChildren the animations, sounds and particles under the node keep running, apart
    // from sounds paused by key.
    if (effChildren) PauseEffs();
}

void PNodeBdl::Resume(bool effChildren) {
    if (!paused) return;
    auto self = shared_from_this();
    // The script is told before its timers restart, so it can prepare for them.
    CallLua(luaOnResume);
    paused = false;
    if (auto* s = scheduleBdl.Get()) s->Resume();
    if (auto* u = updateBdl.Get()) u->Resume();
    if (srcName && !srcName->empty()) AudioKeys(2);
    // Without effChildren, effects recorded by an earlier pause stay stopped until ResumeEffs is
    // called.
    if (effChildren) ResumeEffs();
}

// Stops the effects on one node and records what is needed to undo it. Anything already recorded
// is skipped, which protects the saved values: an animator at speed 1.5 is stored and set to 0,
// and a second walk must not replace the 1.5 with 0.
void PNodeBdl::CollectOn(engine::Node& node) {
    for (const PEffectPauserPtr& kind : PEffectPausers::All()) {
        if (!kind->find) continue;
        auto host = kind->find(node);
        if (!host || !host->IsLive() || pausedActions.Has(host)) continue;
        // The kind is stored with the host, so ResumeEffs uses the resume function that matches
        // the pause, even if the kind has been removed from the list since.
        pausedActions.Add(host, kind);
        if (kind->pause) kind->pause(*host);
    }
    if (auto a = node.GetComponent<engine::Animator>(); a && !pausedAnimators.Has(a) && NotZero(a->speed)) {
        pausedAnimators.Add(a, a->speed);
        a->speed = 0;
    }
    if (auto [c, s] = SkeletonOn(node); c && !pausedSkeletons.Has(c)) {
        // The state may be null or already stopped; neither is recorded.
        if (const auto& state = s->AnimationState(); state && NotZero(state->timeScale)) {
            pausedSkeletons.Add(c, state->timeScale);
            state->timeScale = 0;
        }
    }
    if (auto src = node.GetComponent<engine::SoundSource>();
        src && !pausedSounds.Has(src) && src->IsPlaying()) {
        src->Pause();
        // The stored 0 has no meaning; a sound needs no saved value.
        pausedSounds.Add(src, 0);
    }
    if (auto p = node.GetComponent<engine::ParticleEmitter>();
        p && !p->IsPaused() && !pausedParticles.Has(p)) {
        p->Pause(false);
        pausedParticles.Add(p, 0);
    }
    if (auto p = node.GetComponent<engine::UiParticle>(); p && !p->IsPaused() && !pausedUiParticles.Has(p)) {
        p->Pause();
        pausedUiParticles.Add(p, 0);
    }
}

void PNodeBdl::PauseEffs() {
    engine::Node* n = GetNode();
    if (!n || !n->IsLive()) return;
    auto self = shared_from_this();
    // Visits the nodes through the shared walk and lets CollectOn add to the same records for all
    // of them.
    EngineExt::RecursivelyChildrenActive(n, [this](engine::Node* visited) { CollectOn(*visited); });
}

// Undoes the recorded pauses kind by kind. It works from the records and not from the node tree,
// so an effect moved to another parent meanwhile is still resumed.
void PNodeBdl::ResumeEffs() {
    auto self = shared_from_this();
    // Gives null for a component that has been freed or is no longer live, and the loops below
    // then skip it.
    auto live = [](const auto& weak) {
        auto p = weak.lock();
        return p && p->IsLive() ? p : nullptr;
    };
    for (const auto& [weak, kind] : pausedActions.Take())
        if (auto host = live(weak); host && kind->resume) kind->resume(*host);
    // The saved speed is written back over whatever was set during the pause.
    for (const auto& [weak, speed] : pausedAnimators.Take())
        if (auto a = live(weak)) a->speed = speed;
    // The animation state is checked again, since it may have gone since the pause.
    for (const auto& [weak, scale] : pausedSkeletons.Take())
        if (auto c = live(weak))
            if (auto* s = dynamic_cast<engine::AnimatedSkeleton*>(c.get()); s && s->AnimationState())
                s->AnimationState()->timeScale = scale;
    for (const auto& [weak, unused] : pausedSounds.Take())
        if (auto src = live(weak)) src->Resume();
    // Back to what each effect did: a stopped one with particles still alive stays stopped.
    for (const auto& [weak, unused] : pausedParticles.Take())
        if (auto p = live(weak)) p->Resume(false);
    for (const auto& [weak, unused] : pausedUiParticles.Take())
        if (auto p = live(weak)) p->Resume();
}

// Counts records rather than running effects, so one destroyed during the pause may still be
// included.
std::size_t PNodeBdl::PausedCount() const {
    return pausedActions.items.size() + pausedAnimators.items.size() + pausedSkeletons.items.size() +
           pausedSounds.items.size() + pausedParticles.items.size() + pausedUiParticles.items.size();
}

// ---- forwarders ----

std::uint32_t PNodeBdl::Schedule(float deltaT, PNodeScheduleBdl::RepeatCb callback, int times,
                                 PNodeScheduleBdl::InterruptCb interruptCb, bool cbFirstTime) {
    // The component exists if Init saw bit 1 in the flags. Without it the callbacks are dropped
    // uncalled and the id is 0; the forwarders below follow the same pattern.
    auto* s = scheduleBdl.Get();
    return s ? s->Schedule(deltaT, std::move(callback), times, std::move(interruptCb), cbFirstTime) : 0;
}

std::uint32_t PNodeBdl::ScheduleExt(float deltaT, PNodeScheduleBdl::RepeatCb callback, int times,
                                    PNodeScheduleBdl::InterruptCb interruptCb, bool cbFirstTime) {
    auto* s = scheduleBdl.Get();
    return s ? s->ScheduleExt(deltaT, std::move(callback), times, std::move(interruptCb), cbFirstTime) : 0;
}

std::uint32_t PNodeBdl::ScheduleOnce(float delayT, PNodeScheduleBdl::IdCb callback, int isRealTime,
                                     PNodeScheduleBdl::InterruptCb interruptCb) {
    auto* s = scheduleBdl.Get();
    return s ? s->ScheduleOnce(delayT, std::move(callback), isRealTime, std::move(interruptCb)) : 0;
}

std::uint32_t PNodeBdl::ScheduleOnceExt(float delayT, PNodeScheduleBdl::IdCb callback, int isRealTime,
                                        PNodeScheduleBdl::InterruptCb interruptCb) {
    auto* s = scheduleBdl.Get();
    return s ? s->ScheduleOnceExt(delayT, std::move(callback), isRealTime, std::move(interruptCb)) : 0;
}

std::uint32_t PNodeBdl::ScheduleCount(float t, float from, float to, PNodeScheduleBdl::CountCb callback,
                                      PNodeScheduleBdl::InterruptCb interruptCb, bool cbFirstTime) {
    auto* s = scheduleBdl.Get();
    return s ? s->ScheduleCount(t, from, to, std::move(callback), std::move(interruptCb), cbFirstTime) : 0;
}

std::uint32_t PNodeBdl::StartCRT(engine::Routine bundle, std::uint32_t idx, PNodeScheduleBdl::IdCb callback,
                                 PNodeScheduleBdl::InterruptCb interruptCb) {
    // Without a schedule component the routine is discarded unstarted.
    auto* s = scheduleBdl.Get();
    return s ? s->StartCRT(std::move(bundle), idx, std::move(callback), std::move(interruptCb)) : 0;
}

std::uint32_t PNodeBdl::WaitForEndOfFrame(PNodeScheduleBdl::IdCb callback,
                                          PNodeScheduleBdl::InterruptCb interruptCb) {
    auto* s = scheduleBdl.Get();
    return s ? s->WaitForEndOfFrame(std::move(callback), std::move(interruptCb)) : 0;
}

std::uint32_t PNodeBdl::WaitForFixedUpdate(PNodeScheduleBdl::IdCb callback,
                                           PNodeScheduleBdl::InterruptCb interruptCb) {
    auto* s = scheduleBdl.Get();
    return s ? s->WaitForFixedUpdate(std::move(callback), std::move(interruptCb)) : 0;
}

std::uint32_t PNodeBdl::WaitUntil(PNodeScheduleBdl::Predicate predicate, PNodeScheduleBdl::IdCb callback,
                                  PNodeScheduleBdl::InterruptCb interruptCb) {
    auto* s = scheduleBdl.Get();
    return s ? s->WaitUntil(std::move(predicate), std::move(callback), std::move(interruptCb)) : 0;
}

std::uint32_t PNodeBdl::WaitWhile(PNodeScheduleBdl::Predicate predicate, PNodeScheduleBdl::IdCb callback,
                                  PNodeScheduleBdl::InterruptCb interruptCb) {
    auto* s = scheduleBdl.Get();
    return s ? s->WaitWhile(std::move(predicate), std::move(callback), std::move(interruptCb)) : 0;
}

bool PNodeBdl::Unschedule(std::uint32_t idx, bool needStop) {
    auto* s = scheduleBdl.Get();
    // The last argument is fixed to false here and is not offered to callers.
    return s ? s->Unschedule(idx, needStop, false) : false;
}

bool PNodeBdl::StopCRT(std::uint32_t idx, bool needStop) {
    auto* s = scheduleBdl.Get();
    return s ? s->StopCRT(idx, needStop, false) : false;
}

bool PNodeBdl::IsSchedule(std::uint32_t idx) const {
    auto* s = scheduleBdl.Get();
    // False also when there is no schedule component at all.
    return s ? s->IsSchedule(idx) : false;
}

void PNodeBdl::PauseScheduleById(std::uint32_t id) {
    if (auto* s = scheduleBdl.Get()) s->PauseById(id);
}

void PNodeBdl::ResumeScheduleById(std::uint32_t id) {
    if (auto* s = scheduleBdl.Get()) s->ResumeById(id);
}

void PNodeBdl::PauseSchedule() {
    // Touches the timers alone: the paused flag, the updates, the sounds and the script's onPause
    // are left as they are.
    if (auto* s = scheduleBdl.Get()) s->Pause();
}

void PNodeBdl::ResumeSchedule() {
    if (auto* s = scheduleBdl.Get()) s->Resume();
}

void PNodeBdl::UnscheduleAllSchedule() {
    if (auto* s = scheduleBdl.Get()) s->UnscheduleAllSchedule();
}

std::uint32_t PNodeBdl::ScheduleUpdate(PNodeUpdateBdl::UpdateCb func, int type, int oid,
                                       PNodeUpdateBdl::EndCb interruptCb, float t) {
    // Depends on bit 2 of the flags in Init, independently of the schedule component.
    auto* u = updateBdl.Get();
    return u ? u->ScheduleUpdate(std::move(func), type, oid, std::move(interruptCb), t) : 0;
}

bool PNodeBdl::UnscheduleUpdate(std::uint32_t id, int type) {
    auto* u = updateBdl.Get();
    // The type is passed along with the id. The script registration fills in 1 both here and in
    // ScheduleUpdate when it is omitted.
    return u ? u->UnscheduleUpdate(id, type, false) : false;
}

bool PNodeBdl::IsScheduleUpdate(std::uint32_t id, int type) const {
    auto* u = updateBdl.Get();
    return u ? u->IsScheduleUpdate(id, type) : false;
}

void PNodeBdl::PauseUpdateById(std::uint32_t id, int type) {
    if (auto* u = updateBdl.Get()) u->PauseById(id, type);
}

void PNodeBdl::ResumeUpdateById(std::uint32_t id, int type) {
    if (auto* u = updateBdl.Get()) u->ResumeById(id, type);
}

void PNodeBdl::PauseUpdate() {
    // The counterpart of PauseSchedule for updates, likewise without changing the paused flag.
    if (auto* u = updateBdl.Get()) u->Pause();
}

void PNodeBdl::ResumeUpdate() {
    if (auto* u = updateBdl.Get()) u->Resume();
}

void PNodeBdl::UnscheduleAllUpdate() {
    if (auto* u = updateBdl.Get()) u->UnscheduleAllUpdate();
}

// The helper components stay attached, so new timers can be added afterwards, unlike after
// DestroyBdl.
void PNodeBdl::UnscheduleAll() {
    UnscheduleAllSchedule();
    UnscheduleAllUpdate();
}

}  // namespace PModule
