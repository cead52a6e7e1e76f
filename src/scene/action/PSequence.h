#pragma once

#include "scene/action/PAction.h"

namespace PModule {

class PActionBdl;

// Plays its members one after another, passing the carry from each to the next.
class PSequence : public PActGroup {
public:
    // The list is the group's own from now on (emptied when the group ends or is stopped).
    explicit PSequence(PActionList a, std::int32_t n = 1);
    static std::shared_ptr<PSequence> Create(PActionList a, std::int32_t n = 1);

    // The index of the member last started.
    std::int32_t curIdx = 0;

    // The members' durations added up, when built.
    float GetTime() const;

    PActionPtr Clone() const override;
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;
    // Members in the other order, each reversed in place.
    PActionPtr Reverse(bool needClone = true) override;

private:
    static engine::Routine Run(std::shared_ptr<PSequence> self, std::shared_ptr<engine::Node> target,
                               std::shared_ptr<PActionBdl> host, PActionEnd endCallback, PTimeCarry tleft);
};

// Plays its members side by side; a pass ends when the last member calls back.
class PSpawn : public PActGroup {
public:
    explicit PSpawn(PActionList a, std::int32_t n = 1);
    static std::shared_ptr<PSpawn> Create(PActionList a, std::int32_t n = 1);

    // The longest member duration, when built.
    float GetTime() const;

    PActionPtr Clone() const override;
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;
    PActionPtr Reverse(bool needClone = true) override;

private:
    static engine::Routine Run(std::shared_ptr<PSpawn> self, std::shared_ptr<engine::Node> target,
                               std::shared_ptr<PActionBdl> host, PActionEnd endCallback, PTimeCarry tleft);
};

}  // namespace PModule
