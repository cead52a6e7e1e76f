// Binding the extended button: its one callback is kept in the node's "PNodeEvent_ButtonCb"
// slot, tagged as this kind, so a slot left by another kind of binder counts as empty here.

#include <cfloat>
#include <cmath>
#include <limits>

#include "core/EngineExt.h"
#include "core/PNodeBdlBase.h"
#include "scene/node/PNodeEvent.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/PUICtrSlot.h"
#include "scene/ui/widgets/PButton.h"

namespace PModule {

namespace {

// Wraps the callback in a base::Object so a base::Value can hold it. The class itself is the tag:
// As<BtnExtSlot> gives null for an object of another type.
class BtnExtSlot : public base::Object {
public:
    explicit BtnExtSlot(PUICtr::BtnExtCb c) : callback(std::move(c)) {}
    PUICtr::BtnExtCb callback;
};

bool HasExtSlot(engine::Node* t) {
    auto events = PNodeEvent::GetPNodeEvent(t);
    base::Value stored;
    if (!events || !events->TryGetCustomData(PNodeBdlBase::CustomDataKey::PNodeEvent_ButtonCb, stored))
        return false;
    return stored.As<BtnExtSlot>() != nullptr;
}

}  // namespace

// The tolerance is a millionth of the larger magnitude, so it shrinks with the inputs: 1000 and
// 1000.0005 match, but 0.001 against 0 does not, as the allowance is then just 1e-9. The tiny
// floor is what lets 0 match 0, since the test is strict. NaN matches nothing.
bool Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8);
}

engine::Node* PUICtr::BindBtnExt(engine::Node* t, BtnExtCb callback,
                                 const std::shared_ptr<PButtonConfig>& config) {
    auto button = t && t->IsLive() ? t->GetComponent<PButton>() : nullptr;
    if (!button) return nullptr;
    if (config) {
        // Zero in these four fields means "not set" and keeps the button's present value.
        // passThrough has no such mark, so a config always overwrites it.
        if (config->pButtonType != 0) button->SetButtonType(config->pButtonType);
        if (config->dragDirection != 0) button->SetDragDirection(config->dragDirection);
        if (!Approximately(config->longPressTime, 0)) button->SetLongPressTime(config->longPressTime);
        if (!Approximately(config->dragDistance, 0)) button->SetDragDistance(config->dragDistance);
        button->SetPassThrough(config->passThrough);
    }
    std::shared_ptr<PNodeEvent> events;
    // A slot of this kind means an earlier bind already added the destroy hook; adding it again
    // would stack hooks on the node.
    if (HasExtSlot(t)) {
        events = PNodeEvent::GetPNodeEvent(t);
    } else {
        PNodeEvent::PNodeEventArgs args;
        // The hook holds the button: it may be gone from the node's components by then.
        args.funcOnDestroy = [held = engine::Ref<PButton>(button)](NodeRef) {
            if (PButton* b = held.Raw()) b->SetBtnEvt(nullptr);
        };
        events = PNodeEvent::AddPNodeEvent(t, args);
    }
    // Passed on without a move, because the slot below takes the callback by move afterwards.
    button->SetBtnEvt(callback);
    if (events)
        events->SetCustomData(PNodeBdlBase::CustomDataKey::PNodeEvent_ButtonCb,
                              base::Value(std::static_pointer_cast<base::Object>(
                                  std::make_shared<BtnExtSlot>(std::move(callback)))));
    return t;
}

engine::Node* PUICtr::BindBtnExtByName(engine::Node* t, const std::string& name, BtnExtCb callback,
                                       const std::shared_ptr<PButtonConfig>& config) {
    return BindBtnExt(t && t->IsLive() ? EngineExt::GetNodeFromChild(t, name) : nullptr, std::move(callback),
                      config);
}

// Clears just the button's callback. The slot and its destroy hook stay on the node, so a later
// BindBtnExt finds them and reuses them.
engine::Node* PUICtr::UnbindBtnExt(engine::Node* t) {
    auto button = t ? t->GetComponent<PButton>() : nullptr;
    if (!button) return nullptr;
    button->SetBtnEvt(nullptr);
    return t;
}

}  // namespace PModule
