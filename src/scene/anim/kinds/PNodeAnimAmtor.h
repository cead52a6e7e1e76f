#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "scene/anim/kinds/PNodeAnimBase.h"

namespace PModule {

// One step of an animation index: a parameter change, or a change of the animator's node or
// controller; each may set the animator's speed afterwards.
class PNodeAnimAmtorItem2 : public PNodeAnimItem2 {
public:
    std::string animName;
    // 0 exclusive trigger, 1 trigger, 2 state (played by a rebind), 3 float, 4 int, 5 bool.
    std::int32_t animType = 0;
    std::string animTypeArg;
    // 0 parameter step, 1 replace the animator's child node, 2 remove it, 3 swap the controller.
    std::int32_t assetChange = 0;
    std::vector<std::string> argsQueue;
    std::int32_t argsQueueIdx = 0;
    float speed = -1;  // below 0: the speed stays
    bool dynamicCpnt = false;
    bool resetAnim = false;
};

// The steps of one animation index.
class PNodeAnimAmtorItem1 : public base::Object {
public:
    std::vector<std::shared_ptr<PNodeAnimAmtorItem2>> items;
};

// Drives an animator on its node or a child: triggers, parameters, states, controller swaps and
// a child "_AnimAnimator" that carries the animator, replaced from node templates.
class PNodeAnimAmtor : public PNodeAnimBase<engine::Animator> {
public:
    static constexpr const char* kChildName = "_AnimAnimator";

    std::vector<std::shared_ptr<PNodeAnimAmtorItem1>> configs;

    void PlayAnim() override;
    std::int32_t SetArgsQueue(const std::string& d, std::int32_t idx1, std::int32_t idx2,
                              std::int32_t queueIdx = 0) override {
        return SetArgsQueue(Split(d, ';'), idx1, idx2, queueIdx);
    }
    std::int32_t SetArgsQueue(const Strings& d, std::int32_t idx1, std::int32_t idx2,
                              std::int32_t queueIdx = 0);
    void Reset() override;

    // Rebinds the animator (default states, parameters at their defaults), updates it by 0 s
    // and, with a state name, plays that state from its start.
    static void RebindAmtor(engine::Animator* animator,
                            const std::optional<std::string>& state = std::nullopt);
    // Resets every trigger of the animator and sets `name` when it is one of them; otherwise
    // logs the kind's error line. False when `name` is no trigger.
    static bool SetExclusiveTrigger(engine::Animator* animator, const std::string& name);

private:
    void RunSteps(const std::vector<std::shared_ptr<PNodeAnimAmtorItem2>>& steps);
    void SetParameter(engine::Animator* animator, const PNodeAnimAmtorItem2& s);
    engine::Animator* ChangeAmtorNode(PNodeAnimAmtorItem2& s);
    engine::Animator* RemoveAmtorNode();
    void ChangeAmtorController(PNodeAnimAmtorItem2& s, engine::Animator* animator);
    // The line to use now, the position advanced; null when the queue is used up.
    static const std::string* TakeLine(PNodeAnimAmtorItem2& s);
};

}  // namespace PModule
