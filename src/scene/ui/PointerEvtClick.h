#pragma once

#include <functional>
#include <memory>

#include "engine/object/Component.h"
#include "engine/ui/EventSystem.h"

namespace PModule {

// Hands the pointer clicks on its node to one callback.
class PointerEvtClick : public engine::Component, public engine::PointerHandler {
public:
    using Cb = std::function<void(std::shared_ptr<engine::PointerEventData>)>;

    // Replaces the callback.
    void BindCallback(Cb cb) { callback_ = std::move(cb); }

    bool HandlesPointer(engine::PointerEventKind kind) const override {
        return kind == engine::PointerEventKind::Click && callback_ != nullptr;
    }
    void OnPointerEvent(engine::PointerEventKind kind, engine::PointerEventData& data) override;

    static void RegisterTypes();

private:
    Cb callback_;
};

}  // namespace PModule
