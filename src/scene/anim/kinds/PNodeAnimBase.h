#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"
#include "engine/object/Routine.h"

namespace engine {
class RectTransform;
}

namespace PModule {

// The common base of the step records of every animation kind.
class PNodeAnimItem2 : public base::Object {};

template <class T = void>
class PNodeAnimBase;

// An animation kind: a component that plays one configured step each time its watched index
// changes (animation clips key `animIdx` and `resetAnimIdx`), plus the field parsers of the
// args-queue text that every kind and the pack share.
template <>
class PNodeAnimBase<void> : public engine::Component {
public:
    using Strings = std::vector<std::string>;
    using DelayCb = std::function<void()>;
    using DelayInterruptCb = std::function<void(std::int32_t key, std::int32_t isNormalEnd)>;

    std::int32_t delayCallbackSeq = 0;
    std::map<std::int32_t, engine::RoutineHandle> delayRoutines;
    std::map<std::int32_t, DelayInterruptCb> delayInterruptCbs;
    std::int32_t playedAnimIdx = -1;
    bool lastResetAnimIdx = false;
    std::int32_t animIdx = -1;
    bool resetAnimIdx = false;
    std::int32_t instanceId = 0;

    virtual void PlayAnim() {}
    virtual std::int32_t SetArgsQueue(const std::string& cfg, std::int32_t idx1, std::int32_t idx2,
                                      std::int32_t queueIdx = 0);
    virtual void Reset();
    void RestAnim() { playedAnimIdx = -1; }
    void SetInstanceId(std::int32_t id) { instanceId = id; }
    void UnscheduleAllSchedule();

    void LateUpdate() override;
    void OnDestroy() override { DestroyKind(); }

    // Destroys the first child of this node named `name` now (the child a kind swaps in).
    void DestroyChildNow(std::string_view name);
    // Step `step` of index `index` in a kind's index list (records that hold their `items`), or
    // null when either is out of range or missing.
    template <class Index>
    static auto StepOf(const std::vector<std::shared_ptr<Index>>& configs, std::int32_t index,
                       std::int32_t step) -> decltype(configs.front()->items.front().get()) {
        if (index < 0 || static_cast<std::size_t>(index) >= configs.size() ||
            !configs[static_cast<std::size_t>(index)])
            return nullptr;
        const auto& items = configs[static_cast<std::size_t>(index)]->items;
        if (step < 0 || static_cast<std::size_t>(step) >= items.size()) return nullptr;
        return items[static_cast<std::size_t>(step)].get();
    }
    // Gives a step its queue of args lines, read from `queueIdx` on; the count of lines, 0 for no step.
    template <class Index>
    static std::int32_t SetStepArgsQueue(const std::vector<std::shared_ptr<Index>>& configs, const Strings& d,
                                         std::int32_t index, std::int32_t step, std::int32_t queueIdx) {
        auto* s = StepOf(configs, index, step);
        if (!s) return 0;
        s->argsQueue = d;
        s->argsQueueIdx = queueIdx;
        return static_cast<std::int32_t>(d.size());
    }

    // ---- the args-queue text ----
    // Splits keeping every empty part: "" is one empty part, "a;" two.
    static Strings Split(std::string_view s, char sep);
    static std::string GetConfigStart(const std::string& cfg, Strings& cfgArr);
    static bool TryGetValueFromCfgArr(const Strings& cfgArr, std::int32_t n, std::string& ret);
    // Culture-independent numbers; anything not finite counts as not a number.
    static bool ParseFloat(std::string_view s, float& out);
    static bool ParseInt(std::string_view s, std::int32_t& out);

    using engine::Component::GetNode;
    // A panel name followed by node names; `key` ' ' means "@".
    static engine::Node* GetNode(const std::string& cfg, const Strings* arr = nullptr, std::int32_t n = 0,
                                 std::int32_t matchIdx = 0, char key = ' ');
    template <class C>
    static std::shared_ptr<C> GetTargerCpnt(const std::string& cfg) {
        engine::Node* node = GetNode(cfg);
        if (!node) return nullptr;
        if (auto own = node->GetComponent<C>()) return own;
        return FirstActiveInSubtree<C>(node);
    }
    // The first C on an active node of the subtree below `node` (pre-order).
    template <class C>
    static std::shared_ptr<C> FirstActiveInSubtree(engine::Node* node) {
        std::shared_ptr<C> found;
        node->Walk([&](engine::Node* n) {
            if (found || !n->ActiveInTree()) return false;
            found = n->GetComponent<C>();
            return !found;
        });
        return found;
    }

    static void InitConfigPos(const Strings& cfgArr, engine::Node* t, std::int32_t n,
                              const std::string& cfg = "");
    static bool GetConfigPos(const Strings& cfgArr, engine::Node* t, std::int32_t n, engine::Vector2& ret,
                             const std::string& cfg = "");
    static bool GetConfigPosSelf(const Strings& cfgArr, engine::Node* t, std::int32_t n, engine::Vector2& ret,
                                 const std::string& cfg = "");
    static void InitConfigScale(const Strings& cfgArr, engine::Node* t, std::int32_t n);
    static void InitConfigSize(const Strings& cfgArr, engine::RectTransform* t, std::int32_t n);
    static bool GetConfigSize(const Strings& cfgArr, std::int32_t n, engine::Vector2& ret);
    static bool GetConfigColor(const Strings& cfgArr, std::int32_t n, engine::Color& ret, char key = '@');
    static void InitConfigVisible(const Strings& cfgArr, engine::Node* t, std::int32_t n);
    static void InitConfigRotation(const Strings& cfgArr, engine::Node* t, std::int32_t n);
    static bool IsValid(const base::Object* c) { return c && c->IsLive(); }

protected:
    // What destruction ends; kinds that own other work replace it.
    virtual void DestroyKind() { UnscheduleAllSchedule(); }
    std::int32_t ScheduleDelayCallback(float delay, DelayCb callback, std::int32_t isRealTime = 0,
                                       DelayInterruptCb interruptCb = nullptr);
    bool UnscheduleDelayCallback(std::int32_t key, bool stop = true, bool isNormalEnd = false);

private:
    struct Place;
    static bool ReadPlace(const Strings& cfgArr, std::int32_t n, const std::string& cfg, Place& out);
    static bool GetNotifyWorldPos(const std::string& name, const std::optional<std::string>& arg,
                                  engine::Vector3& pos);
    static engine::Routine DelayRoutine(std::shared_ptr<PNodeAnimBase<>> self, std::int32_t key, float delay,
                                        DelayCb callback, std::int32_t isRealTime);
};

// A kind that drives one component T found on its node or a direct child.
template <class T>
class PNodeAnimBase : public PNodeAnimBase<void> {
public:
    engine::Ref<T> cpnt;
    std::int32_t attachType = 0;

    virtual T* GetCpnt(bool& isNew) {
        if (cpnt.IsLive()) {
            isNew = false;
            return cpnt.Get();
        }
        isNew = true;
        attachType = 0;
        cpnt = nullptr;
        engine::Node* node = GetNode();
        if (!node) return nullptr;
        if (auto own = node->GetComponent<T>()) {
            cpnt = own;
            attachType = 1;
        } else {
            for (const auto& child : node->Children())
                if (auto c = child->GetComponent<T>()) {
                    cpnt = c;
                    attachType = 2;
                    break;
                }
        }
        return cpnt.Get();
    }
    T* GetCpnt() {
        bool isNew = false;
        return GetCpnt(isNew);
    }
    virtual T* ResetCpnt() {
        attachType = 0;
        engine::Node* node = GetNode();
        if (!node || !node->IsLive()) {
            cpnt = nullptr;
            return nullptr;
        }
        if (auto own = node->GetComponent<T>()) {
            cpnt = own;
            attachType = 1;
        } else {
            cpnt = FirstActiveInSubtree<T>(node);
            attachType = 2;
        }
        return cpnt.Get();
    }
    std::int32_t GetAttachType() const { return attachType; }

    void Awake() override { GetCpnt(); }
};

}  // namespace PModule
