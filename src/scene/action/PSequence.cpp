/*
 * Runs groups of actions, in order or side by side, for a set number of passes or endlessly. Play
 * turns the raw target into shared pointers and passes them to a static Run routine, which starts
 * each member as a routine of its own on the target's PActionBdl. The sequence awaits each member
 * and lets them share one carry; the spawn gives each member a copy and counts their callbacks.
 * Clearing runningFlag ends either Run without its end callback.
 */
#include "scene/action/PSequence.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "engine/object/Engine.h"
#include "scene/action/PActionBdl.h"

namespace PModule {

namespace {

// Without a current engine this stays 0, so an endless pass looks as if it crossed no frame and
// waits for one.
std::int64_t FrameCount() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->GetTime().frames : 0;
}

// Stops at INT32_MAX, since an endless group could otherwise overflow the counter.
std::int32_t NextPass(std::int32_t n) {
    return n < INT32_MAX ? n + 1 : n;
}

std::shared_ptr<engine::Node> Held(engine::Node* n) {
    return n ? n->SharedAs<engine::Node>() : nullptr;
}

// A null result makes Run return at its first check, with no end callback.
std::shared_ptr<PActionBdl> HostOf(engine::Node* n) {
    return n && n->IsLive() ? n->GetComponent<PActionBdl>() : nullptr;
}

}  // namespace

// ---- sequence ----

PSequence::PSequence(PActionList a, std::int32_t n) : PActGroup(PActionType::Sequence, std::move(a), n) {
    time = GetTime();
}

std::shared_ptr<PSequence> PSequence::Create(PActionList a, std::int32_t n) {
    return std::make_shared<PSequence>(std::move(a), n);
}

// One pass only, with null members skipped: members of 0.5 and 1 give 1.5, whatever the pass
// count.
float PSequence::GetTime() const {
    float sum = 0;
    for (auto& m : *actions)
        if (m) sum += m->time;
    return sum;
}

PActionPtr PSequence::Clone() const {
    auto c = std::make_shared<PSequence>(*this);
    // The copied list holds pointers to the same members, so the clone needs its own before it is
    // changed or played.
    c->CloneMembers();
    return c;
}

PActionPtr PSequence::Reverse(bool needClone) {
    auto r = std::static_pointer_cast<PSequence>(PAction::Reverse(needClone));
    std::reverse(r->actions->begin(), r->actions->end());
    // Members are reversed in place because r already has the list to change. A, B, C becomes C,
    // B, A, each running backwards.
    for (auto& m : *r->actions)
        if (m) m->Reverse(false);
    return r;
}

engine::Routine PSequence::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    return Run(SelfAs<PSequence>(), Held(target), HostOf(target), std::move(endCallback),
               CarryOr(std::move(tleft)));
}

engine::Routine PSequence::Run(std::shared_ptr<PSequence> self, std::shared_ptr<engine::Node> target,
                               std::shared_ptr<PActionBdl> host, PActionEnd endCallback, PTimeCarry tleft) {
    if (!host || self->actions->empty()) co_return;
    self->BeginRun();
    // Fixed for the whole run, so members added later are not played.
    const std::size_t len = self->actions->size();
    const bool endless = self->playNum <= 0;
    // The 64-bit p can step past a playNum of INT32_MAX and end the loop without overflowing.
    for (std::int64_t p = self->curPlayNum; endless || p <= self->playNum; ++p) {
        if (!endless) self->curPlayNum = static_cast<std::int32_t>(p);
        const std::int64_t frameAtPass = FrameCount();
        for (std::size_t i = 0; i < len; ++i) {
            if (!self->runningFlag) co_return;
            // The list may have lost members since the run began: the run ends there.
            if (i >= self->actions->size()) co_return;
            // This own reference keeps the member alive if the list is emptied while it plays.
            PActionPtr member = (*self->actions)[i];
            if (!member) continue;
            self->curIdx = static_cast<std::int32_t>(i);
            // All members get the same carry: one that overshoots by 0.02 leaves 0.02 there, and
            // the next starts its clock at 0.02.
            engine::RoutineHandle h = host->StartRoutine(member->Play(target.get(), {}, tleft));
            // Refused: the host's node went inactive or the host is gone.
            if (!h) co_return;
            co_await h;
        }
        if (endless) {
            self->curPlayNum = NextPass(self->curPlayNum);
            // A pass that crossed no frame waits one, so an endless group never spins in a frame.
            if (FrameCount() == frameAtPass) co_await engine::NextFrame{};
        }
    }
    // Set before the callback, so the callback already sees a completed run.
    self->completedRun_ = true;
    if (endCallback) endCallback(tleft);
}

// ---- spawn ----

PSpawn::PSpawn(PActionList a, std::int32_t n) : PActGroup(PActionType::Spawn, std::move(a), n) {
    time = GetTime();
}

std::shared_ptr<PSpawn> PSpawn::Create(PActionList a, std::int32_t n) {
    return std::make_shared<PSpawn>(std::move(a), n);
}

// Members of 0.5 and 2 give 2, as they start together; an empty list gives 0.
float PSpawn::GetTime() const {
    float longest = 0;
    for (auto& m : *actions)
        if (m) longest = std::max(longest, m->time);
    return longest;
}

PActionPtr PSpawn::Clone() const {
    auto c = std::make_shared<PSpawn>(*this);
    c->CloneMembers();
    return c;
}

PActionPtr PSpawn::Reverse(bool needClone) {
    auto r = std::static_pointer_cast<PSpawn>(PAction::Reverse(needClone));
    for (auto& m : *r->actions)
        if (m) m->Reverse(false);
    return r;
}

engine::Routine PSpawn::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    return Run(SelfAs<PSpawn>(), Held(target), HostOf(target), std::move(endCallback),
               CarryOr(std::move(tleft)));
}

namespace {
struct SpawnPass {
    std::size_t finished = 0;
    std::optional<float> lastCarry;
};
}  // namespace

engine::Routine PSpawn::Run(std::shared_ptr<PSpawn> self, std::shared_ptr<engine::Node> target,
                            std::shared_ptr<PActionBdl> host, PActionEnd endCallback, PTimeCarry tleft) {
    if (!host || self->actions->empty()) co_return;
    self->BeginRun();
    const std::size_t len = self->actions->size();
    const bool endless = self->playNum < 1;
    for (std::int64_t p = self->curPlayNum; endless || p <= self->playNum; ++p) {
        const std::int64_t frameAtPass = FrameCount();
        // New for each pass and shared with the callbacks, so a late callback from an earlier pass
        // can't count toward this one, and the record outlives a Run that returns early.
        auto pass = std::make_shared<SpawnPass>();
        PActionEnd passCallback = [pass](const PTimeCarry& c) {
            pass->lastCarry = *c;
            ++pass->finished;
        };
        std::size_t started = 0;
        for (std::size_t i = 0; i < len; ++i) {
            if (!self->runningFlag) co_return;
            if (i >= self->actions->size()) co_return;
            PActionPtr member = (*self->actions)[i];
            if (!member) continue;
            // Each member writes its leftover into its own copy, so none disturbs another's start.
            auto carry = std::make_shared<float>(*tleft);
            if (!host->StartRoutine(member->Play(target.get(), passCallback, carry))) co_return;
            ++started;
        }
        // Counts callbacks against members really started, so null entries don't hold up the pass.
        // If all have called back by now, no frame is spent here.
        while (pass->finished < started) {
            if (!self->runningFlag) co_return;
            co_await engine::NextFrame{};
        }
        // The next pass goes on from the leftover of the member that called back last.
        if (pass->lastCarry) *tleft = *pass->lastCarry;
        if (endless) {
            self->curPlayNum = NextPass(self->curPlayNum);
            if (FrameCount() == frameAtPass) co_await engine::NextFrame{};
        } else {
            self->curPlayNum = static_cast<std::int32_t>(p);
        }
    }
    self->completedRun_ = true;
    if (endCallback) endCallback(tleft);
}

}  // namespace PModule
