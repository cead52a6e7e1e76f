#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/PSlt.h"
#include "engine/object/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace PModule {

class BpTipInnerData;

// The UI helper library of the scripts (static only). A binder keeps the listener it installed
// in the node's PNodeEvent under "PNodeEvent_ButtonCb" (an event trigger's under that key and its
// type number), so binding again replaces it and leaves other listeners alone; the slot records
// the kind of control it was made for, and a slot of another kind counts as empty.
class PUICtr : public PSlt {
public:
    using NodeRef = engine::Ref<engine::Node>;
    using NodeCb = std::function<void(NodeRef)>;
    using TextCb = std::function<void(engine::Ref<engine::Text>)>;
    using PercentCb = std::function<void(float)>;
    using LinkCb = std::function<void(int, std::string)>;

    // ---- getters: the root's own component for an empty name, else the named node's ----
    static engine::Text* GetText(engine::Node* rootNode, const std::string& nodeName = "");
    static engine::RichText* GetTextTmp(engine::Node* rootNode, const std::string& nodeName = "");
    static engine::Button* GetButton(engine::Node* rootNode, const std::string& nodeName = "");

    // ---- texts ----
    // Sets the text; with a font name, loads that font (asynchronously with `cb`, which then
    // hears the text) and sets it when one came.
    static engine::Text* ChangeText(engine::Text* cpnt, const std::string& text, bool sizeFitter = false,
                                    const std::optional<std::string>& fontName = std::nullopt,
                                    TextCb cb = nullptr, PercentCb percentCb = nullptr);
    static engine::Text* ChangeText(engine::Node* rootNode, const std::string& nodeName,
                                    const std::string& text, bool sizeFitter = false,
                                    const std::optional<std::string>& fontName = std::nullopt,
                                    TextCb cb = nullptr, PercentCb percentCb = nullptr);

    // ---- event binding ----
    static engine::Node* BindBtn(engine::Node* t, NodeCb callback);
    static engine::Node* BindBtnByName(engine::Node* t, const std::string& name, NodeCb callback);
    static engine::Node* UnbindBtn(engine::Node* t);
    static engine::Node* BindEventTrigger(engine::Node* t, NodeCb callback, int type = 4);
    static engine::Node* BindEventTriggerByName(engine::Node* t, const std::string& name, NodeCb callback,
                                                int type = 4);
    static engine::Node* UnbindTriggers(engine::Node* t);
    static engine::RichText* TextTmpBindLink(engine::Node* rootNode, const std::string& nodeName = "",
                                             LinkCb cb = nullptr);

    // ---- the tip box ----
    static std::shared_ptr<engine::Node> Tipbox(const std::shared_ptr<BpTipInnerData>& data, int type = 1);

    static void RegisterTypes();
};

}  // namespace PModule
