#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Value.h"
#include "core/PNodeBdlBase.h"
#include "core/PNodeScheduleBdl.h"
#include "core/PNodeUpdateBdl.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Particles.h"
#include "engine/anim/SoundSource.h"
#include "lua/LuaRef.h"
#include "lua/PLuaCtr.h"
#include "scene/node/PEffectPausers.h"
#include "scene/node/PNodeCtr.h"

namespace PModule {

class PNodeSpineBdl;

// Binds one node to a Lua table, the node's script object, and calls its lifecycle functions
// ("awake" once at binding, "onEnable", "start", "onDisable", "onPause", "onResume",
// "onPanelOff", "onDestroy", "_nativeOnDestroy"). It owns the node's schedules and per-frame
// callbacks through the node's PNodeScheduleBdl and PNodeUpdateBdl, so they die and pause with
// the node, and pauses everything animated under the node. Paused effects are held by weak
// handles: one destroyed while paused is skipped at the resume.
class PNodeBdl : public PNodeBdlBase {
public:
    using EndCallback = PNodeCtr::EndCallback;
    using Fn = base::FunctionPtr;

    bool inited = false;
    std::optional<std::string> srcName;
    std::string pnlName;
    std::vector<std::shared_ptr<Injection>> injections;
    int componentFlag = 0;
    int pnlType = 0;
    std::shared_ptr<LuaTable> bindSrc;
    Fn luaAwake, luaOnEnable, luaStart, luaOnDisable, luaOnDestroy, luaNativeOnDestroy, luaOnPause,
        luaOnResume, luaOnPanelOff;
    EndCallback endCallback;
    engine::Ref<PNodeScheduleBdl> scheduleBdl;
    engine::Ref<PNodeUpdateBdl> updateBdl;
    std::shared_ptr<PNodeSpineBdl> spineBdl;
    bool paused = false;

    // Binding and callbacks.
    PNodeBdl& Init(const PNodeCtr::PNodeArgs& pNodeArgs);
    void SetEndCallback(EndCallback callback);
    const std::shared_ptr<LuaTable>& GetBindSrc() const { return bindSrc; }
    const std::shared_ptr<PNodeSpineBdl>& GetSpineBdl() const { return spineBdl; }
    // Makes the skeleton registry when the node has an animation state and there is none yet,
    // without binding again; the registry or null.
    const std::shared_ptr<PNodeSpineBdl>& EnsureSpineBdl();
    bool IsPause() const { return paused; }
    void OnPanelOff();
    void DestroyBdl() override;

    // Pause and resume.
    void Pause(bool effChildren);
    void Resume(bool effChildren);
    void PauseEffs();
    void ResumeEffs();

    // Forwarders to the scheduler; 0 or false without it.
    std::uint32_t Schedule(float deltaT, PNodeScheduleBdl::RepeatCb callback, int times = 0,
                           PNodeScheduleBdl::InterruptCb interruptCb = nullptr, bool cbFirstTime = false);
    std::uint32_t ScheduleExt(float deltaT, PNodeScheduleBdl::RepeatCb callback, int times = 0,
                              PNodeScheduleBdl::InterruptCb interruptCb = nullptr, bool cbFirstTime = false);
    std::uint32_t ScheduleOnce(float delayT, PNodeScheduleBdl::IdCb callback, int isRealTime = 0,
                               PNodeScheduleBdl::InterruptCb interruptCb = nullptr);
    std::uint32_t ScheduleOnceExt(float delayT, PNodeScheduleBdl::IdCb callback, int isRealTime = 0,
                                  PNodeScheduleBdl::InterruptCb interruptCb = nullptr);
    std::uint32_t ScheduleCount(float t, float from, float to, PNodeScheduleBdl::CountCb callback,
                                PNodeScheduleBdl::InterruptCb interruptCb = nullptr,
                                bool cbFirstTime = false);
    std::uint32_t StartCRT(engine::Routine bundle, std::uint32_t idx = 0,
                           PNodeScheduleBdl::IdCb callback = nullptr,
                           PNodeScheduleBdl::InterruptCb interruptCb = nullptr);
    std::uint32_t WaitForEndOfFrame(PNodeScheduleBdl::IdCb callback,
                                    PNodeScheduleBdl::InterruptCb interruptCb = nullptr);
    std::uint32_t WaitForFixedUpdate(PNodeScheduleBdl::IdCb callback,
                                     PNodeScheduleBdl::InterruptCb interruptCb = nullptr);
    std::uint32_t WaitUntil(PNodeScheduleBdl::Predicate predicate, PNodeScheduleBdl::IdCb callback,
                            PNodeScheduleBdl::InterruptCb interruptCb = nullptr);
    std::uint32_t WaitWhile(PNodeScheduleBdl::Predicate predicate, PNodeScheduleBdl::IdCb callback,
                            PNodeScheduleBdl::InterruptCb interruptCb = nullptr);
    bool Unschedule(std::uint32_t idx, bool needStop = true);
    bool StopCRT(std::uint32_t idx, bool needStop = true);
    bool IsSchedule(std::uint32_t idx) const;
    void PauseScheduleById(std::uint32_t id);
    void ResumeScheduleById(std::uint32_t id);
    void PauseSchedule();
    void ResumeSchedule();
    void UnscheduleAllSchedule();

    // Forwarders to the update lists; 0 or false without them.
    std::uint32_t ScheduleUpdate(PNodeUpdateBdl::UpdateCb func, int type = 1, int oid = 0,
                                 PNodeUpdateBdl::EndCb interruptCb = nullptr, float t = 0);
    bool UnscheduleUpdate(std::uint32_t id, int type = 1);
    bool IsScheduleUpdate(std::uint32_t id, int type = 1) const;
    void PauseUpdateById(std::uint32_t id, int type = 1);
    void ResumeUpdateById(std::uint32_t id, int type = 1);
    void PauseUpdate();
    void ResumeUpdate();
    void UnscheduleAllUpdate();
    void UnscheduleAll();

    // The audio key of the node: its engine instance id written in decimal.
    std::string InstanceKey() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    bool OnePerNode() const override { return true; }

    // What PauseEffs collected, for inspection.
    std::size_t PausedCount() const;

private:
    // What PauseEffs paused, by weak handle, with what resuming needs (a stored speed, the
    // host's kind). Look-ups are by address, checked against the handle.
    template <class T, class Extra>
    struct Paused {
        std::vector<std::pair<std::weak_ptr<T>, Extra>> items;
        std::unordered_map<const T*, std::size_t> index;
        bool Has(const std::shared_ptr<T>& p) const {
            auto it = index.find(p.get());
            return it != index.end() && items[it->second].first.lock() == p;
        }
        void Add(const std::shared_ptr<T>& p, Extra e) {
            index[p.get()] = items.size();
            items.emplace_back(p, std::move(e));
        }
        std::vector<std::pair<std::weak_ptr<T>, Extra>> Take() {
            index.clear();
            return std::exchange(items, {});
        }
    };

    void BindWith(const std::string& name);
    void CallLua(const Fn& fn);
    void CollectOn(engine::Node& node);
    // 0 stop, 1 pause, 2 unpause the sound effects under both audio keys.
    void AudioKeys(int what);

    Paused<engine::Component, PEffectPauserPtr> pausedActions;
    Paused<engine::Animator, float> pausedAnimators;
    Paused<engine::Component, float> pausedSkeletons;  // the skeleton component, its state's time scale
    Paused<engine::SoundSource, char> pausedSounds;
    Paused<engine::ParticleEmitter, char> pausedParticles;
    Paused<engine::UiParticle, char> pausedUiParticles;
};

}  // namespace PModule
