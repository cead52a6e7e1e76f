#include "scene/ui/PointerEvtClick.h"

#include "engine/object/TypeBinding.h"

namespace PModule {

void PointerEvtClick::OnPointerEvent(engine::PointerEventKind kind, engine::PointerEventData& data) {
    if (kind != engine::PointerEventKind::Click) return;
    Cb cb = callback_;
    if (!cb) return;
    auto self = shared_from_this();  // the callback may destroy the node
    auto shared = std::dynamic_pointer_cast<engine::PointerEventData>(data.weak_from_this().lock());
    if (!shared) {
        // Data that no one shares (a test's, say) is handed on as a copy of where it points.
        shared = std::make_shared<engine::PointerEventData>();
        shared->pointerId = data.pointerId;
        shared->button = data.button;
        shared->position = data.position;
        shared->pressPosition = data.pressPosition;
    }
    cb(shared);
}

void PointerEvtClick::RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ComponentClass<PointerEvtClick>("PModule.PointerEvtClick")
        .Base<engine::Component>()
        .Method("BindCallback", &PointerEvtClick::BindCallback)
        .Params({"cb"});
}

}  // namespace PModule
