/*
 * Moves nodes by per-frame callbacks registered with PCoroutineCtr. PlayAnim picks a record,
 * StartMove works out start, target, velocity and duration in the parent's space, and Register
 * schedules the step and notes its id in `moveIds`. An eased move takes its own step from
 * StartMoveEase but goes through the same Register. The stop methods look ids up in `moveIds`, and
 * the end callback removes them from it.
 */
#include "scene/anim/kinds/PNodeAnimMove.h"

#include <algorithm>
#include <cmath>

#include "core/PCoroutineCtr.h"
#include "core/PSltCtr.h"
#include "scene/action/PEase.h"

namespace PModule {

using engine::Node;
using engine::Vector2;
using engine::Vector3;

void PNodeAnimMove::PlayAnim() {
    if (animIdx < 0) return;
    // An index past the last record stops every move of this component.
    if (static_cast<std::size_t>(animIdx) >= configs.size()) {
        StopMoveAll();
        return;
    }
    if (auto e = configs[static_cast<std::size_t>(animIdx)]) StartMove(e, animIdx);
}

// A live reference wins over the path, which is looked up only when the reference gives no node.
// On false, `ret` is null.
bool PNodeAnimMove::_GetTransform(const engine::Ref<Node>& tar, const std::string& tarCfg, Node*& ret) {
    ret = tar.Get();
    if (ret) return true;
    if (!tarCfg.empty()) ret = GetNode(tarCfg);
    return ret != nullptr;
}

// Static on purpose of use: it needs the record only, so the end callback can call it after the
// component is gone.
void PNodeAnimMove::PlayEnds(const PNodeAnimMoveItem& e) {
    for (const auto& end : e.endCbs) {
        if (!end || end->endAnim.empty()) continue;
        if (engine::Animator* a = end->endAnimator.Get()) {
            a->PlayState(end->endAnim);
        } else if (!end->endAnimatorCfg.empty()) {
            if (auto found = GetTargerCpnt<engine::Animator>(end->endAnimatorCfg))
                found->PlayState(end->endAnim);
        }
    }
}

void PNodeAnimMove::StartMove(const std::shared_ptr<PNodeAnimMoveItem>& e, std::int32_t idx) {
    if (!e) return;
    // Handled before the stop below, so playing the end animations does not interrupt a move
    // already running for this record.
    if (e->moveType == MoveType::RunEndCbs) {
        PlayEnds(*e);
        return;
    }
    // A record has at most one move of its own: without this, starting it again would leave two
    // callbacks pushing the node each frame.
    if (moveIds) {
        std::vector<std::int32_t> same{idx};
        StopMove(same);
    }
    if (e->moveType == MoveType::StopMove) {
        StopMove(e->stopMoveIds);
        return;
    }
    if (e->moveType == MoveType::StopMoveAll) {
        StopMoveAll();
        return;
    }
    Node* node = nullptr;
    if (!_GetTransform(e->target, e->targetCfg, node)) node = GetNode();
    if (!node) return;

    Vector2 from;
    if (Node* f = e->moveFrom.Get()) {
        // The start is copied in world space, then read back as a local position, because the
        // distance below is measured in the parent's space.
        node->SetPosition(f->GetPosition());
        from = {node->GetLocalPosition().x, node->GetLocalPosition().y};
    } else if (Vector2 p; !e->moveFromCfg.empty() && GetConfigPos({}, node, 0, p, e->moveFromCfg)) {
        // A start given as text also sets z to 0, while a start node passes on its own depth.
        node->SetLocalPosition({p.x, p.y, 0});
        from = p;
    } else {
        from = {node->GetLocalPosition().x, node->GetLocalPosition().y};
    }

    Vector3 velocity{0, 0, 0};
    float duration = 0;
    if (e->moveType == MoveType::TimeSpeed) {
        const Vector3 d = e->direction;
        const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // The direction is normalised, so `speed` is units per second whatever its length: (3, 4,
        // 0) at speed 10 gives (6, 8, 0). A direction of almost no length leaves the velocity at
        // zero, yet the move is still registered for `time`.
        if (len > 1e-5f) velocity = {d.x / len * e->speed, d.y / len * e->speed, d.z / len * e->speed};
        duration = e->time;
    } else {
        Vector2 to{e->moveToPos.x, e->moveToPos.y};
        if (Node* t = e->moveTo.Get()) {
            const Vector3 w = t->GetPosition();
            // The target must be in the same space as `from`. Without a parent, world and local
            // positions are the same.
            const Vector3 local = node->GetParent() ? node->GetParent()->InverseTransformPoint(w) : w;
            to = {local.x, local.y};
        } else if (Vector2 p; !e->moveToCfg.empty() && GetConfigPos({}, node, 0, p, e->moveToCfg)) {
            to = p;
        }
        const float dx = to.x - from.x, dy = to.y - from.y;
        const float dist = std::sqrt(dx * dx + dy * dy);
        float s = 0;
        switch (e->moveType) {
            case MoveType::TimeDistance:
                if (!(e->time > 0)) return;
                if (e->easeType != 0) {
                    StartMoveEase(node, {to.x, to.y, 0}, e, e->time, idx);
                    return;
                }
                // From (0, 0) to (30, 40) the distance is 50, so a time of 2 gives s = 25 and a
                // velocity of (15, 20). With SpeedDistance at speed 100, the same path lasts 0.5.
                s = dist / e->time;
                duration = e->time;
                break;
            case MoveType::SpeedDistance:
                if (!(e->speed > 0)) return;
                s = e->speed;
                duration = dist / e->speed;
                break;
            // Nothing is scheduled for a jump, so the end animations are played here instead of in
            // the end callback.
            case MoveType::JumpToPos:
                node->SetLocalPosition({to.x, to.y, 0});
                PlayEnds(*e);
                return;
            // `moveType` may come from text as any integer, so values outside the enum arrive here
            // and start nothing.
            default:
                return;
        }
        if (dist > 1e-5f) velocity = {dx / dist * s, dy / dist * s, 0};
    }
    engine::Ref<Node> moved = engine::Ref<Node>::FromRaw(node);
    Register(e, idx, duration, [moved, velocity](float dt, std::uint32_t) {
        if (Node* n = moved.Get()) {
            // Adds to the current position, so a change made by other code between frames is kept,
            // and moves of different records on one node add up.
            const Vector3 p = n->GetLocalPosition();
            n->SetLocalPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z + velocity.z * dt});
        }
    });
}

void PNodeAnimMove::StartMoveEase(Node* target, Vector3 endVector,
                                  const std::shared_ptr<PNodeAnimMoveItem>& e, float time, std::int32_t idx) {
    if (!target || !e) return;
    const Vector3 start = target->GetLocalPosition();
    endVector.z = 0;
    const PEaseFunc curve = PEase::GetEaseFunc(static_cast<PEaseType>(e->easeType));
    engine::Ref<Node> moved = engine::Ref<Node>::FromRaw(target);
    float t = 0;
    // `t` is copied into the mutable callback, so each eased move has its own clock. Positions are
    // computed from `start`, which overrides what other code did to the node meanwhile.
    Register(e, idx, time, [moved, start, endVector, curve, time, t](float dt, std::uint32_t) mutable {
        if (t >= time) return;
        Node* n = moved.Get();
        if (!n) return;
        t += dt;
        if (t >= time) {
            // The curve is read inside [0, 1] only, and the last step lands on the end.
            n->SetLocalPosition(endVector);
            return;
        }
        // The outer clamp cuts curves that overshoot, so the node stays between start and end.
        // With k = 0.25, a move from x 100 to x 300 stands at 150.
        const float k = std::clamp(curve(std::clamp(t / time, 0.0f, 1.0f), 0, 1, 1), 0.0f, 1.0f);
        n->SetLocalPosition({start.x + (endVector.x - start.x) * k, start.y + (endVector.y - start.y) * k,
                             start.z + (endVector.z - start.z) * k});
    });
}

void PNodeAnimMove::Register(const std::shared_ptr<PNodeAnimMoveItem>& e, std::int32_t idx, float duration,
                             std::function<void(float, std::uint32_t)> step) {
    auto crt = PSltCtr::Slt<PCoroutineCtr>(true);
    if (!crt) return;
    std::weak_ptr<PNodeAnimMove> weak = SharedAs<PNodeAnimMove>();
    const std::uint32_t id = crt->ScheduleUpdate(
        std::move(step), 1, 0,
        [weak, e](std::uint32_t sid, std::uint32_t isNormalEnd) {
            if (isNormalEnd == 1) PlayEnds(*e);
            if (auto self = weak.lock())
                if (self->moveIds) self->moveIds->erase(static_cast<std::int32_t>(sid));
        },
        duration);
    if (id == 0) return;
    // Maps the scheduler's id to the record index, which is how StopMove finds the moves of a
    // record.
    if (!moveIds) moveIds = std::make_shared<std::map<std::int32_t, std::int32_t>>();
    (*moveIds)[static_cast<std::int32_t>(id)] = idx;
}

void PNodeAnimMove::StopMoveAll() {
    if (!moveIds) return;
    // Taken out of the member first, so an end callback that runs during the loop sees a null
    // `moveIds` and leaves the walked map alone.
    auto ids = std::move(moveIds);
    moveIds = nullptr;
    auto crt = PSltCtr::Slt<PCoroutineCtr>(false);
    if (!crt) return;
    for (const auto& [id, idx] : *ids) crt->UnscheduleUpdate(static_cast<std::uint32_t>(id), 1);
}

void PNodeAnimMove::StopMove(const std::vector<std::int32_t>& arr) {
    if (!moveIds) return;
    // Ids are collected before unscheduling, since an end callback erases from `moveIds` and would
    // invalidate the iterator of a direct loop.
    std::vector<std::int32_t> ids;
    for (const auto& [id, idx] : *moveIds)
        if (std::find(arr.begin(), arr.end(), idx) != arr.end()) ids.push_back(id);
    auto crt = PSltCtr::Slt<PCoroutineCtr>(false);
    if (!crt) return;
    for (std::int32_t id : ids) crt->UnscheduleUpdate(static_cast<std::uint32_t>(id), 1);
}

std::int32_t PNodeAnimMove::SetArgsQueue(const std::string& cfg, std::int32_t idx1, std::int32_t,
                                         std::int32_t) {
    if (idx1 < 0 || static_cast<std::size_t>(idx1) >= configs.size()) return 0;
    auto& e = configs[static_cast<std::size_t>(idx1)];
    if (!e) return 0;
    const Strings parts = Split(cfg, ';');
    // The text is key and value pairs, not a queue: "time;2;speed;5" sets two fields. A last key
    // without a value, an unknown key and a number that does not parse leave the record as it was.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string& key = parts[i];
        const std::string& value = parts[i + 1];
        float f = 0;
        std::int32_t v = 0;
        if (key == "targetCfg") {
            e->targetCfg = value;
        } else if (key == "moveFromCfg") {
            e->moveFromCfg = value;
        } else if (key == "moveToCfg") {
            e->moveToCfg = value;
        } else if (key == "time") {
            if (ParseFloat(value, f)) e->time = f;
        } else if (key == "speed") {
            if (ParseFloat(value, f)) e->speed = f;
        } else if (key == "moveType") {
            if (ParseInt(value, v)) e->moveType = static_cast<MoveType>(v);
        }
    }
    // 0 is returned after a successful change too, so callers cannot tell it from a bad index.
    return 0;
}

}  // namespace PModule
