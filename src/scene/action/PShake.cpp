/*
 * Shakes a node by adding noise to the position it had when the run began, for a set duration.
 * Play hands shared pointers to the Run routine, which stores that position in originPos, writes
 * offsets from it each unpaused frame and writes it back at the end. OnStop uses the same field
 * when a run is cut short.
 */
#include "scene/action/PShake.h"

#include "engine/object/Engine.h"
#include "scene/action/TimedRun.h"

namespace PModule {

namespace {
// Shared by all shakes: two with equal frequency and amplitudes move in step.
float GameTime() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? static_cast<float>(e->GetTime().scaledSinceStart) : 0.0f;
}
}  // namespace

PShake::PShake(float t, float f, float x, float y, float z, bool i)
    : PActInterval(PActionType::Shake), isWorld(i), shakeFreq(f), ampX(x), ampY(y), ampZ(z) {
    time = t;
}

std::shared_ptr<PShake> PShake::Create(float time, float intensity, float frequency,
                                       engine::Vector3 direction, bool isWorld) {
    // The constructor takes the frequency before the amplitudes, while Create takes the intensity
    // first.
    return std::make_shared<PShake>(time, frequency, direction.x * intensity, direction.y * intensity,
                                    direction.z * intensity, isWorld);
}

engine::Routine PShake::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    return Run(SelfAs<PShake>(), target ? target->SharedAs<engine::Node>() : nullptr, std::move(endCallback),
               CarryOr(std::move(tleft)));
}

engine::Routine PShake::Run(std::shared_ptr<PShake> self, std::shared_ptr<engine::Node> target,
                            PActionEnd endCallback, PTimeCarry tleft) {
    if (!self->runningFlag || !target || !target->IsLive()) co_return;
    self->durnintFlag = true;
    float t = CarryStart(tleft);
    const float time = self->Duration();
    self->originPos = self->Get(*target);
    // A carry that covers the duration skips the loop, yet the origin is written and the end
    // callback still runs.
    while (t < time) {
        if (!self->runningFlag) co_return;
        if (!self->isPause) {
            t += ActionFrameTime() * self->Speed();
            // Each axis samples its own row of the noise, so the axes move independently.
            const float x = self->shakeFreq * GameTime();
            // Subtracting 0.5 centres the offset: with ampX 2, a sample of 0.75 moves x by 0.5 and
            // one of 0.25 by -0.5.
            const engine::Vector3 jiggle{self->ampX * (engine::Scalar::PerlinNoise(x, 1) - 0.5f),
                                         self->ampY * (engine::Scalar::PerlinNoise(x, 2) - 0.5f),
                                         self->ampZ * (engine::Scalar::PerlinNoise(x, 3) - 0.5f)};
            // Offsets start from originPos, not from the current position, so they don't add up
            // over frames.
            self->Set(*target, self->originPos + jiggle);
        }
        co_await engine::NextFrame{};
    }
    if (!self->runningFlag) co_return;
    self->Set(*target, self->originPos);
    while (self->isPause) {
        co_await engine::NextFrame{};
        if (!self->runningFlag) co_return;
    }
    *tleft = t - time;
    self->durnintFlag = false;
    if (endCallback) endCallback(tleft);
}

void PShake::OnStop(engine::Node* target) {
    // durnintFlag is set just before originPos is read and cleared on a normal end, so a finished
    // shake doesn't pull the node back.
    if (durnintFlag && target && target->IsLive()) Set(*target, originPos);
}

}  // namespace PModule
