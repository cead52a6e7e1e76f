#pragma once

#include "engine/math/Math.h"
#include "scene/action/PAction.h"

namespace PModule {

// Fades and tints act on a visual of the target node itself: a UI graphic, a canvas group
// (fades only), a sprite renderer or a skeleton, the first present in that order. The timed
// kinds pick it at their first step; without one, or once it is gone, they end silently (still
// registered until stopped). Nothing is clamped: a fade by +0.5 of 0.8 writes 1.3.

class PFadeTo : public PActInterval {
public:
    float endOpacity;

    PFadeTo(float t, float e, PEaseType p = PEaseType::Linear, bool a = true);
    static std::shared_ptr<PFadeTo> Create(float time, float endOpacity,
                                           PEaseType pEaseType = PEaseType::Linear, bool accurate = true);

    PActionPtr Clone() const override { return std::make_shared<PFadeTo>(*this); }
    // On a skeleton the alpha is set to the end value once more just before the end call.
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;
};

class PFadeBy : public PActInterval {
public:
    float deltaOpacity;

    PFadeBy(float t, float d, PEaseType p = PEaseType::Linear, bool a = true);
    static std::shared_ptr<PFadeBy> Create(float time, float deltaOpacity,
                                           PEaseType pEaseType = PEaseType::Linear, bool accurate = true);

    PActionPtr Clone() const override { return std::make_shared<PFadeBy>(*this); }
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;
    PActionPtr Reverse(bool needClone = true) override;
};

// Sets the alpha of every visual the node has: graphic, canvas group, sprite renderer and
// skeleton (a UI skeleton gets both its graphic alpha and its skeleton alpha).
class PFade : public PActInstant {
public:
    float opacity;

    explicit PFade(float o);
    static std::shared_ptr<PFade> Create(float o);

    PActionPtr Clone() const override { return std::make_shared<PFade>(*this); }

protected:
    void Act(engine::Node* target) override;
};

class PTintTo : public PActInterval {
public:
    engine::Color endColor;

    PTintTo(float t, engine::Color e, PEaseType p = PEaseType::Linear, bool a = true);
    static std::shared_ptr<PTintTo> Create(float time, engine::Color endColor,
                                           PEaseType pEaseType = PEaseType::Linear, bool accurate = true);

    PActionPtr Clone() const override { return std::make_shared<PTintTo>(*this); }
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;
};

class PTintBy : public PActInterval {
public:
    engine::Color deltaColor;

    PTintBy(float t, engine::Color d, PEaseType p = PEaseType::Linear, bool a = true);
    static std::shared_ptr<PTintBy> Create(float time, engine::Color deltaColor,
                                           PEaseType pEaseType = PEaseType::Linear, bool accurate = true);

    PActionPtr Clone() const override { return std::make_shared<PTintBy>(*this); }
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;
    // Red, green and blue change sign; the alpha keeps its own.
    PActionPtr Reverse(bool needClone = true) override;
};

}  // namespace PModule
