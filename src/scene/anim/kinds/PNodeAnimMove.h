/*
 * Declares a component that moves nodes and the records that configure it. PlayAnim selects a
 * record from `configs` and StartMove acts on its `moveType`, either starting a move tracked in
 * `moveIds` or stopping moves and playing end animations.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "scene/anim/kinds/PNodeAnimBase.h"

namespace PModule {

// One animation state to play at the end. An empty `endAnim` skips the entry, and `endAnimatorCfg`
// is used only when `endAnimator` is not live.
class PNodeAnimMoveEnd : public base::Object {
public:
    std::string endAnim;
    engine::Ref<engine::Animator> endAnimator;
    std::string endAnimatorCfg;
};

// Declared ahead because the record needs the nested MoveType, and so the complete component
// class.
class PNodeAnimMoveItem;

// Moves a node in its parent's plane, one move per record, on the game-wide per-frame channel;
// end animations play only when a move reaches its end by itself.
class PNodeAnimMove : public PNodeAnimBase<> {
public:
    // SetArgsQueue casts a number from text to this type, so changing the values changes what
    // existing text means.
    enum class MoveType : std::int32_t {
        TimeDistance = 0,
        SpeedDistance = 1,
        JumpToPos = 2,
        TimeSpeed = 3,
        RunEndCbs = 4,
        StopMove = 5,
        StopMoveAll = 6,
    };

    std::vector<std::shared_ptr<PNodeAnimMoveItem>> configs;
    // Scheduler id to index in `configs`; null before the first registered move and after
    // StopMoveAll.
    std::shared_ptr<std::map<std::int32_t, std::int32_t>> moveIds;

    void PlayAnim() override;
    void StartMove(const std::shared_ptr<PNodeAnimMoveItem>& e, std::int32_t idx);
    void StartMoveEase(engine::Node* target, engine::Vector3 endVector,
                       const std::shared_ptr<PNodeAnimMoveItem>& e, float time, std::int32_t idx);
    void StopMove(const std::vector<std::int32_t>& arr);
    void StopMoveAll();
    static bool _GetTransform(const engine::Ref<engine::Node>& tar, const std::string& tarCfg,
                              engine::Node*& ret);
    std::int32_t SetArgsQueue(const std::string& cfg, std::int32_t idx1, std::int32_t idx2,
                              std::int32_t queueIdx = 0) override;

protected:
    void DestroyKind() override { StopMoveAll(); }

private:
    void Register(const std::shared_ptr<PNodeAnimMoveItem>& e, std::int32_t idx, float duration,
                  std::function<void(float, std::uint32_t)> step);
    static void PlayEnds(const PNodeAnimMoveItem& e);
};

class PNodeAnimMoveItem : public PNodeAnimItem2 {
public:
    PNodeAnimMove::MoveType moveType = PNodeAnimMove::MoveType::TimeDistance;
    float time = 0;
    float speed = 0;
    engine::Ref<engine::Node> target;
    std::string targetCfg;
    // Read by TimeDistance only; 0 moves at constant speed.
    std::int32_t easeType = 0;
    engine::Ref<engine::Node> moveFrom;
    std::string moveFromCfg;
    engine::Ref<engine::Node> moveTo;
    std::string moveToCfg;
    // Local target, used when neither `moveTo` nor `moveToCfg` gives a point; z is ignored.
    engine::Vector3 moveToPos{0, 0, 0};
    engine::Vector3 direction{0, 0, 0};
    // Indices of records in `configs`, not scheduler ids.
    std::vector<std::int32_t> stopMoveIds;
    std::vector<std::shared_ptr<PNodeAnimMoveEnd>> endCbs;
};

}  // namespace PModule
