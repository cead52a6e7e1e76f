#pragma once

#include "engine/math/Math.h"
#include "scene/action/PAction.h"

namespace PModule {

// Jiggles the node around where it started with noise sampled at the game time, then puts it
// back. A stop in the middle puts it back too.
class PShake : public PActInterval {
public:
    bool isWorld = false;

    PShake(float t, float f, float x, float y, float z, bool i = false);
    // The amplitudes are `direction` × `intensity` per axis.
    static std::shared_ptr<PShake> Create(float time, float intensity, float frequency,
                                          engine::Vector3 direction, bool isWorld = false);

    PActionPtr Clone() const override { return std::make_shared<PShake>(*this); }
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;
    void OnStop(engine::Node* target) override;

    const engine::Vector3& OriginPos() const { return originPos; }
    float ShakeFreq() const { return shakeFreq; }
    engine::Vector3 Amplitude() const { return {ampX, ampY, ampZ}; }

private:
    static engine::Routine Run(std::shared_ptr<PShake> self, std::shared_ptr<engine::Node> target,
                               PActionEnd endCallback, PTimeCarry tleft);
    engine::Vector3 Get(engine::Node& n) const { return isWorld ? n.GetPosition() : n.GetLocalPosition(); }
    void Set(engine::Node& n, const engine::Vector3& p) const {
        if (isWorld)
            n.SetPosition(p);
        else
            n.SetLocalPosition(p);
    }

    engine::Vector3 originPos;
    float shakeFreq = 0;
    float ampX = 0, ampY = 0, ampZ = 0;
};

}  // namespace PModule
