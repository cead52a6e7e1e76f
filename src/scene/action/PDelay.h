#pragma once

#include <functional>

#include "scene/action/PAction.h"

namespace PModule {

// Waits for its duration. Unlike the other timed kinds it waits for a pause to be lifted even
// when the carry already covers its time.
class PDelay : public PActInterval {
public:
    explicit PDelay(float _time);
    static std::shared_ptr<PDelay> Create(float _time);

    PActionPtr Clone() const override { return std::make_shared<PDelay>(*this); }
    engine::Routine Play(engine::Node* target, PActionEnd endCallback = {}, PTimeCarry tleft = {}) override;

private:
    static engine::Routine Run(std::shared_ptr<PDelay> self, PActionEnd endCallback, PTimeCarry tleft);
};

// Calls a function.
class PFunc : public PActInstant {
public:
    std::function<void()> func;

    explicit PFunc(std::function<void()> _func);
    static std::shared_ptr<PFunc> Create(std::function<void()> _func);

    PActionPtr Clone() const override { return std::make_shared<PFunc>(*this); }

protected:
    void Act(engine::Node* target) override;
};

// Shows or hides the target node. Hiding it ends every routine of its host, so a group that
// hides its own target goes no further.
class PVisible : public PActInstant {
public:
    bool visible;

    explicit PVisible(bool v);
    static std::shared_ptr<PVisible> Create(bool v);

    PActionPtr Clone() const override { return std::make_shared<PVisible>(*this); }

protected:
    void Act(engine::Node* target) override;
};

}  // namespace PModule
