/*
 * Fills in the text, button, event trigger, link and tip box helpers of a static UI library.
 * Lookups turn a root and a name into a component pointer or null, and the setters and binders
 * pass that null back, so a missing node ends a call quietly. Both button and trigger binding
 * follow one path: find the listener id kept in the node's event data, remove that listener, add
 * the new one, then store its id. That stored id is the only state the binders share. The first
 * binding of a slot also hooks the node's destruction, to empty the control's listeners.
 */
#include "scene/ui/PUICtr.h"

#include "core/EngineExt.h"
#include "core/PNodeBdlBase.h"
#include "core/PSltCtr.h"
#include "engine/assets/AssetSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "res/manager/PResCtr.h"
#include "scene/node/PNodeEvent.h"
#include "scene/screen/PScreenCtr.h"
#include "scene/ui/Bp_tipsgl1_inner.h"
#include "scene/ui/PPnlCtr.h"
#include "scene/ui/PUICtrSlot.h"
#include "scene/ui/PointerEvtClick.h"

namespace PModule {

namespace {

bool Live(const engine::Node* n) {
    return n && n->IsLive();
}

// An empty name means the root itself, otherwise the node found under it by name. The pointer
// returned is raw and keeps nothing alive, so use it at once or wrap it in a Ref before storing
// it.
template <class T>
T* Own(engine::Node* rootNode, const std::string& nodeName) {
    if (!Live(rootNode)) return nullptr;
    engine::Node* n = nodeName.empty() ? rootNode : EngineExt::GetNodeFromChild(rootNode, nodeName);
    return n ? n->GetComponent<T>().get() : nullptr;
}

// Each trigger type gets a slot of its own: type 4 gives "PNodeEvent_ButtonCb4", while a plain
// button uses the key without a number. A button and several trigger types can therefore be bound
// on one node without overwriting each other's ids.
std::string TriggerKey(int type) {
    return PNodeBdlBase::CustomDataKey::PNodeEvent_ButtonCb + std::to_string(type);
}

}  // namespace

std::shared_ptr<SlotListener> SlotListener::Find(engine::Node* t, const std::string& key, Kind kind) {
    auto events = PNodeEvent::GetPNodeEvent(t);
    base::Value stored;
    if (!events || !events->TryGetCustomData(key, stored)) return nullptr;
    auto slot = stored.As<SlotListener>();
    // A record of another kind is reported as absent, since its id belongs to a different
    // control's listener list and must not be removed from this one.
    return slot && slot->kind == kind ? slot : nullptr;
}

void SlotListener::Keep(engine::Node* t, const std::string& key, std::shared_ptr<SlotListener> listener,
                        bool hadOne, std::function<void(engine::Node*)> unbind) {
    std::shared_ptr<PNodeEvent> events = PNodeEvent::GetPNodeEvent(t);
    // The destroy hook is added only for a slot's first listener. Rebinding merely overwrites the
    // stored record, so hooks do not pile up; the hook needs no id because the unbind functions
    // passed in clear the whole list.
    if (!hadOne) {
        PNodeEvent::PNodeEventArgs args;
        args.funcOnDestroy = [unbind = std::move(unbind)](PUICtr::NodeRef n) { unbind(n.Raw()); };
        events = PNodeEvent::AddPNodeEvent(t, args);
    }
    if (events) events->SetCustomData(key, base::Value(std::static_pointer_cast<base::Object>(listener)));
}

// ---- getters ----

engine::Text* PUICtr::GetText(engine::Node* rootNode, const std::string& nodeName) {
    return Own<engine::Text>(rootNode, nodeName);
}

engine::RichText* PUICtr::GetTextTmp(engine::Node* rootNode, const std::string& nodeName) {
    return Own<engine::RichText>(rootNode, nodeName);
}

engine::Button* PUICtr::GetButton(engine::Node* rootNode, const std::string& nodeName) {
    return Own<engine::Button>(rootNode, nodeName);
}

// ---- texts ----

engine::Text* PUICtr::ChangeText(engine::Text* cpnt, const std::string& text, bool sizeFitter,
                                 const std::optional<std::string>& fontName, TextCb cb, PercentCb percentCb) {
    if (!cpnt || !cpnt->IsLive()) return nullptr;
    cpnt->SetText(text);
    // Captures the flag by value because the asynchronous font callback runs a copy of this after
    // the call has returned.
    auto fit = [sizeFitter](engine::Text* t) {
        if (!sizeFitter) return;
        if (engine::RectTransform* rect = t->GetRectTransform()) engine::UiLayout::RebuildNow(*rect);
    };
    // With no font name, or an empty one, the text is set and fitted but neither callback is ever
    // called.
    auto res = fontName && !fontName->empty() ? PSltCtr::Slt<PResCtr>(true) : nullptr;
    if (!res) {
        fit(cpnt);
        return cpnt;
    }
    if (cb) {
        auto ref = engine::Ref<engine::Text>::FromRaw(cpnt);
        res->LoadRes<engine::Font>(
            *fontName, 1, "",
            [ref, cb, fit](std::shared_ptr<engine::Font> font) {
                engine::Text* t = ref.Get();
                // The text may have been destroyed while the font was loading; then nothing is
                // changed and cb is not called. If only the font is missing, cb is still called.
                if (!t) return;
                if (font) t->SetFont(font);
                fit(t);
                cb(ref);
            },
            std::move(percentCb));
        // Fits the new text now with the font it has; the load callback fits it again, because
        // another font changes the measurements.
        fit(cpnt);
        return cpnt;
    }
    // A font that does not load leaves the text's own.
    if (auto font = res->LoadRes<engine::Font>(*fontName, 1, "")) cpnt->SetFont(font);
    fit(cpnt);
    return cpnt;
}

engine::Text* PUICtr::ChangeText(engine::Node* rootNode, const std::string& nodeName, const std::string& text,
                                 bool sizeFitter, const std::optional<std::string>& fontName, TextCb cb,
                                 PercentCb percentCb) {
    return ChangeText(GetText(rootNode, nodeName), text, sizeFitter, fontName, std::move(cb),
                      std::move(percentCb));
}

// ---- event binding ----

engine::Node* PUICtr::BindBtn(engine::Node* t, NodeCb callback) {
    auto button = Live(t) ? t->GetComponent<engine::Button>() : nullptr;
    if (!button) return nullptr;
    const std::string& key = PNodeBdlBase::CustomDataKey::PNodeEvent_ButtonCb;
    auto old = SlotListener::Find(t, key, SlotListener::Kind::Button);
    // Removes only the listener recorded here, so those added to the button by other code stay.
    if (old) button->OnClick().Remove(old->id);
    auto ref = NodeRef::FromRaw(t);
    // An empty callback still replaces the previous one, leaving a listener that does nothing.
    const std::uint32_t id = button->OnClick().Add([ref, callback] {
        if (callback) callback(ref);
    });
    // The hook holds the button: by the time the node's destroy hooks run, it may be gone from
    // the node's components.
    SlotListener::Keep(t, key, std::make_shared<SlotListener>(SlotListener::Kind::Button, id), old != nullptr,
                       [held = engine::Ref<engine::Button>(button)](engine::Node*) {
                           if (engine::Button* b = held.Raw()) b->OnClick().Clear();
                       });
    return t;
}

engine::Node* PUICtr::BindBtnByName(engine::Node* t, const std::string& name, NodeCb callback) {
    return BindBtn(EngineExt::GetNodeFromChild(t, name), std::move(callback));
}

// Clears every listener on the button, not just the one from BindBtn. The stored record stays, so
// a later BindBtn counts as a rebind and adds no second destroy hook.
engine::Node* PUICtr::UnbindBtn(engine::Node* t) {
    auto button = t ? t->GetComponent<engine::Button>() : nullptr;
    if (!button) return nullptr;
    button->OnClick().Clear();
    return t;
}

engine::Node* PUICtr::BindEventTrigger(engine::Node* t, NodeCb callback, int type) {
    if (!Live(t)) return nullptr;
    auto triggers = t->GetComponent<engine::PointerTriggers>();
    // The trigger component is created on demand, unlike in BindBtn, where a node without a button
    // is refused.
    if (!triggers) triggers = t->AddComponent<engine::PointerTriggers>();
    if (!triggers) return nullptr;
    auto& entry = triggers->Entry(static_cast<engine::PointerEventKind>(type));
    const std::string key = TriggerKey(type);
    auto old = SlotListener::Find(t, key, SlotListener::Kind::Trigger);
    if (old) entry.Remove(old->id);
    auto ref = NodeRef::FromRaw(t);
    // The pointer data is dropped here: the callback hears only the node.
    const std::uint32_t id = entry.Add([ref, callback](engine::PointerEventData&) {
        if (callback) callback(ref);
    });
    SlotListener::Keep(t, key, std::make_shared<SlotListener>(SlotListener::Kind::Trigger, id),
                       old != nullptr,
                       [held = engine::Ref<engine::PointerTriggers>(triggers)](engine::Node*) {
                           if (engine::PointerTriggers* p = held.Raw()) p->Clear();
                       });
    return t;
}

engine::Node* PUICtr::BindEventTriggerByName(engine::Node* t, const std::string& name, NodeCb callback,
                                             int type) {
    return BindEventTrigger(EngineExt::GetNodeFromChild(t, name), std::move(callback), type);
}

// Works on the whole component rather than on one type, so it undoes the bindings of all types
// together.
engine::Node* PUICtr::UnbindTriggers(engine::Node* t) {
    auto triggers = t ? t->GetComponent<engine::PointerTriggers>() : nullptr;
    if (!triggers) return nullptr;
    triggers->Clear();
    return t;
}

engine::RichText* PUICtr::TextTmpBindLink(engine::Node* rootNode, const std::string& nodeName, LinkCb cb) {
    engine::RichText* text = GetTextTmp(rootNode, nodeName);
    if (!text) return nullptr;
    engine::Node* node = text->GetNode();
    auto click = node->GetComponent<PointerEvtClick>();
    if (!click) click = node->AddComponent<PointerEvtClick>();
    // The text is returned even when no click component could be added, so a non-null result does
    // not prove that links are bound.
    if (!click) return text;
    auto ref = engine::Ref<engine::RichText>::FromRaw(text);
    click->BindCallback([ref, cb](std::shared_ptr<engine::PointerEventData> data) {
        engine::RichText* t = ref.Get();
        if (!t || !data || !cb) return;
        // The camera is looked up at each click, not at binding time, so a click uses the one
        // current then, or null without a screen controller.
        auto screen = PSltCtr::Slt<PScreenCtr>(false);
        std::string id;
        const int index =
            t->FindLinkAtScreenPoint(data->position, screen ? screen->GetUiCamera() : nullptr, &id);
        // A negative index means the click hit no link; 0 is a valid link.
        if (index >= 0) cb(index, id);
    });
    return text;
}

// ---- the tip box ----

std::shared_ptr<engine::Node> PUICtr::Tipbox(const std::shared_ptr<BpTipInnerData>& data, int type) {
    auto res = PSltCtr::Slt<PResCtr>(true);
    auto pnl = PSltCtr::Slt<PPnlCtr>(true);
    if (!res || !pnl) return nullptr;
    // Type 1 picks the first record and any other number the second. A record that is not a
    // PnlData ends the call with null.
    auto record = std::dynamic_pointer_cast<PnlData>(
        res->GetPnlDataInner(type == 1 ? "Bp_tipsgl1_inner" : "Bp_tipdbl1_inner"));
    if (!record) return nullptr;
    // The built-in record itself never changes.
    bool cloned = false;
    if (data && !data->res.empty()) {
        record = record->Clone();
        cloned = true;
        record->fileName = data->res;
    }
    // A layerId of 0 keeps the record's own layer. The flag avoids a second clone, which would be
    // needless work: with both a res and a layerId of 5, one copy carries both changes; with
    // neither, the built-in record is passed on as it is.
    if (data && data->layerId != 0) {
        if (!cloned) record = record->Clone();
        record->layerId = data->layerId;
    }
    auto node = pnl->PanelOn(record, nullptr);
    if (!node) return nullptr;
    // The data is handed over after the panel is on, and only if the node carries this component;
    // otherwise the node is returned without it.
    if (data)
        if (auto box = node->GetComponent<Bp_tipsgl1_inner>()) box->SetPnlData(data);
    return node;
}

}  // namespace PModule
