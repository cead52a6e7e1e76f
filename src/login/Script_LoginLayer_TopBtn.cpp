/*
 * Wires two buttons of the login panel: one opens an info box whose text can be copied, the other
 * hands a JSON description of the player to customer service. Both texts are built at the click
 * from the open login panel, so they carry the resource version its view holds at that moment. A
 * builder returns an empty text when something it cannot do without is absent, and the click then
 * does nothing. The info box's id is kept between clicks so that a new box replaces the old one.
 */
#include "login/Script_LoginLayer_TopBtn.h"

#include "base/Text.h"
#include "core/PSltCtr.h"
#include "engine/device/Clipboard.h"
#include "engine/object/Engine.h"
#include "engine/object/Node.h"
#include "login/LoginPanelView.h"
#include "login/Script_LoginLayerInner.h"
#include "lua/PLuaCtr.h"
#include "native/NativeCSAihelp.h"
#include "native/NativeCommonFunc.h"
#include "native/PDeviceCtr.h"
#include "scene/ui/Bp_tipsgl1_inner.h"
#include "scene/ui/PPnlCtr.h"
#include "scene/ui/PUICtr.h"

namespace PModule {

namespace {

constexpr const char* kLoginPanel = "LoginLayerInner";
// The layer the info box opens on.
constexpr int kInfoLayer = 10;

engine::Node* LoginPanel() {
    auto pnl = PSltCtr::Slt<PPnlCtr>(false);
    return pnl ? pnl->GetPanelByName(kLoginPanel) : nullptr;
}

// The size test relies on the caller starting out with "{": at length 1 no comma is written, from
// the second member on one is.
void AddMember(std::string& out, const char* name, const std::string& value) {
    out += out.size() > 1 ? "," : "";
    base::AppendJsonString(out, name);
    out += ':';
    base::AppendJsonString(out, value);
}

}  // namespace

void Script_LoginLayer_TopBtn::InitButtons() {
    auto self = engine::Ref<Script_LoginLayer_TopBtn>(SharedAs<Script_LoginLayer_TopBtn>());
    PUICtr::BindEventTriggerByName(
        GetNode(), "Button_Setting",
        [self](engine::Ref<engine::Node>) {
            if (auto* me = self.Get()) me->ShowInfo();
        },
        4);
    PUICtr::BindEventTriggerByName(
        GetNode(), "Button_Feedback", [](engine::Ref<engine::Node>) { ShowFeedback(); }, 4);
}

std::string Script_LoginLayer_TopBtn::InfoText() {
    engine::Node* panel = LoginPanel();
    auto view = panel ? panel->GetComponent<Script_Login_Special>() : nullptr;
    if (!view) return {};
    auto native = PSltCtr::Slt<NativeCommonFunc>(true);
    if (!native) return {};
    const std::string channel = native->getPlatform() == "IOS" ? "ios" : "google";
    // With channel "google", client version "1.2" and resVersion "7" this gives "STORE
    // VERSION:google1.2", "VER:7", "DEVICE ID:" and then the id on its own line. The id is
    // appended after formatting, so braces in it are not taken as placeholders.
    return base::Format("STORE VERSION:" + channel + "{0}\nVER:{1}\nDEVICE ID:\n",
                        native->GetClientVersion().value_or(""), view->resVersion) +
           native->GetDID();
}

void Script_LoginLayer_TopBtn::ShowInfo() {
    const std::string text = InfoText();
    if (text.empty()) return;
    auto pnl = PSltCtr::Slt<PPnlCtr>(false);
    // An id of 0 stands for no box, as set below when Tipbox returns none.
    if (pnl && infoBoxId != 0) pnl->PanelOffById(infoBoxId);
    auto data = std::make_shared<BpTipInnerData>();
    data->layerId = kInfoLayer;
    data->title = "";
    data->content = text;
    data->btn1Str = "Copy";
    data->showCloseBtn = true;
    data->cb = [text](int) {
        if (engine::Engine* e = engine::Engine::CurrentOrNull())
            e->Service<engine::Clipboard>().SetText(text);
    };
    auto box = PUICtr::Tipbox(data, 1);
    infoBoxId = box ? box->GetObjectId() : 0;
}

std::string Script_LoginLayer_TopBtn::FeedbackText() {
    engine::Node* panel = LoginPanel();
    auto view = panel ? panel->GetComponent<Script_Login_Special>() : nullptr;
    if (!view) return {};
    auto flow = panel->GetComponent<Script_LoginLayerInner>();
    auto native = PSltCtr::Slt<NativeCommonFunc>(true);
    const std::string did = native ? native->GetDID() : std::string();
    std::string tag;
    // The Lua function is called only once a Lua state exists; before that, or on an empty answer,
    // the device's local server is used, then the literal "null".
    if (auto lua = PSltCtr::Slt<PLuaCtr>(false); lua && lua->luaState)
        tag = lua->CallLuaFunction<std::string>("AccountCtr", "AccountCtr.getServerName");
    if (tag.empty())
        if (auto device = PSltCtr::Slt<PDeviceCtr>(true)) tag = device->GetLocalServer();
    if (tag.empty()) tag = "null";
    const std::string word = native && native->getPlatform() == "IOS" ? "IOS" : "Android";
    // Without a uid from the flow, device id "abc" on Android is sent as "Android_abc_DID"; with
    // uid "42" it is "Android_42".
    const std::string uid = flow && !flow->uid.empty() ? flow->uid : did + "_DID";
    // Written by the JSON writer, so a quote in a script's value cannot add members.
    std::string out = "{";
    AddMember(out, "resVersion", view->resVersion);
    AddMember(out, "tagServer", tag);
    AddMember(out, "showType", "CS");
    AddMember(out, "uid", word + "_" + uid);
    AddMember(out, "DID", did);
    AddMember(out, "ClientVersion", native ? native->GetClientVersion().value_or("") : std::string());
    return out + "}";
}

void Script_LoginLayer_TopBtn::ShowFeedback() {
    const std::string text = FeedbackText();
    if (text.empty()) return;
    if (auto cs = PSltCtr::Slt<NativeCSAihelp>(true)) cs->ShowCustomerService(text);
}

}  // namespace PModule
