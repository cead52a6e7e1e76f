/*
 * Provides a timed wait, a function call and a visibility switch as actions. The wait is a
 * coroutine that counts scaled frame time and passes its excess on through the carry; the other
 * two do their work in a single Act call.
 */
#include "scene/action/PDelay.h"

#include <exception>

#include "engine/object/Engine.h"
#include "scene/action/TimedRun.h"

namespace PModule {

PDelay::PDelay(float _time) : PActInterval(PActionType::Delay) {
    time = _time;
}

std::shared_ptr<PDelay> PDelay::Create(float _time) {
    return std::make_shared<PDelay>(_time);
}

engine::Routine PDelay::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    return Run(SelfAs<PDelay>(), std::move(endCallback), CarryOr(std::move(tleft)));
}

engine::Routine PDelay::Run(std::shared_ptr<PDelay> self, PActionEnd endCallback, PTimeCarry tleft) {
    if (!self->runningFlag) co_return;
    float t = CarryStart(tleft);
    const float time = self->Duration();
    // Time is added before the frame is awaited, so the starting frame counts and one more frame
    // passes after the sum is reached. With a time of 1, t = 0.95 and a scaled frame of 0.1, the
    // carry ends at 0.05. The speed is read anew each frame, the duration only once.
    while (t < time) {
        if (!self->runningFlag) co_return;
        if (!self->isPause) t += ActionFrameTime() * self->Speed();
        co_await engine::NextFrame{};
    }
    if (!self->runningFlag) co_return;
    while (self->isPause) {
        co_await engine::NextFrame{};
        if (!self->runningFlag) co_return;
    }
    *tleft = t - time;
    if (endCallback) endCallback(tleft);
}

PFunc::PFunc(std::function<void()> _func) : PActInstant(PActionType::Func), func(std::move(_func)) {}

std::shared_ptr<PFunc> PFunc::Create(std::function<void()> _func) {
    return std::make_shared<PFunc>(std::move(_func));
}

void PFunc::Act(engine::Node* target) {
    if (!func) return;
    // A failing function is reported; the action still ends normally.
    try {
        func();
    } catch (const std::exception& e) {
        // Without a current engine the message is dropped.
        if (auto* engine = engine::Engine::CurrentOrNull()) engine->ReportError("PFunc", e.what());
    }
}

PVisible::PVisible(bool v) : PActInstant(PActionType::Visible), visible(v) {}

std::shared_ptr<PVisible> PVisible::Create(bool v) {
    return std::make_shared<PVisible>(v);
}

void PVisible::Act(engine::Node* target) {
    if (target && target->IsLive()) target->SetActive(visible);
}

}  // namespace PModule
