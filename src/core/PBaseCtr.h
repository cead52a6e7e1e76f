#pragma once

#include "base/Value.h"

namespace PModule {

// A disposable base: Dispose (or Close) runs the dispose step once with disposing = true;
// destruction without a Dispose runs it with disposing = false.
class PBaseCtr : public base::Object {
public:
    PBaseCtr() = default;
    ~PBaseCtr() override;
    PBaseCtr(const PBaseCtr&) = delete;
    PBaseCtr& operator=(const PBaseCtr&) = delete;

    virtual void Init() {}
    void Dispose();
    void Close() { Dispose(); }

protected:
    // Overrides call the base step last. The destructor can reach only this class's step.
    virtual void Dispose(bool disposing);

    bool disposed = false;

private:
    bool finalizeSuppressed_ = false;
};

}  // namespace PModule
