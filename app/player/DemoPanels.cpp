// The panel step: a Lua-bound panel opens on its layer, a covering tip box pauses it, a tap on
// the box's button through the pointer dispatcher closes the box and resumes the panel, then the
// policy box is answered with an age range and accepted.

#include <string>

#include "Demo.h"
#include "core/NotifyKey.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "lua/PLuaCtr.h"
#include "res/manager/PResCtr.h"
#include "scene/ui/Bp_policy_inner.h"
#include "scene/ui/Bp_tipsgl1_inner.h"
#include "scene/ui/PPnlCtr.h"

namespace player::demo {

namespace {

// The shop's class; it reports the calls it gets.
constexpr const char* kShop = R"(
package.preload["demo.PanelShop"] = function()
  local Shop = {}
  for _, f in ipairs({"awake", "start", "onPause", "onResume", "onPanelOff", "onDestroy"}) do
    Shop[f] = function(self) demoShopCalls[#demoShopCalls + 1] = f end
  end
  return Shop
end
demoShopCalls = {}
)";

// Presses and releases the first finger in the middle of `node`'s rectangle.
engine::Routine Tap(engine::Node* node) {
    auto rect = node ? node->GetComponent<engine::RectTransform>() : nullptr;
    std::shared_ptr<engine::Canvas> canvas;
    for (engine::Node* n = node; n && !canvas; n = n->GetParent()) canvas = n->GetComponent<engine::Canvas>();
    if (!rect || !canvas) co_return;
    const auto c = rect->WorldCorners();
    const engine::Vector2 at = engine::RectScreen::WorldToScreen(canvas->EventCamera(), (c[0] + c[2]) * 0.5f);
    engine::Input::Current().Press(0, at);
    co_await engine::NextFrame{};
    engine::Input::Current().Release(0);
    co_await engine::NextFrame{};
}

PModule::PnlDataPtr Inner(const std::string& name) {
    auto res = PModule::PSltCtr::Slt<PModule::PResCtr>();
    return std::dynamic_pointer_cast<PModule::PnlData>(res->GetPnlDataInner(name));
}

}  // namespace

engine::Routine DemoPanels(Context& ctx) {
    using namespace PModule;
    auto lua = PSltCtr::Slt<PLuaCtr>();
    if (!lua || !lua->luaState || !lua->luaState->Run(kShop, "=demo")) {
        ctx.Fail("no Lua state for the shop");
        co_return;
    }
    auto calls = [&lua] {
        lua->luaState->Run("demoText = table.concat(demoShopCalls, ', ') demoShopCalls = {}", "=demo");
        std::string text = lua->luaState->GetPath("demoText").AsString();
        return text.empty() ? std::string("-") : text;
    };
    engine::EventSystem::Current();
    auto bus = PSltCtr::Slt<PNotifyCtr>();
    std::vector<std::uint32_t> listeners;
    for (const char* name : {NotifyKey::ui_ppnlctr_panelon, NotifyKey::ui_ppnlctr_paneloff})
        listeners.push_back(
            bus->AddNotify(name, [&ctx](const std::string& event, std::uint32_t, const base::Args& a) {
                ctx.Say(event + " " + (*a)[0].AsString() + " state " + std::to_string((*a)[2].AsInt()));
            }));
    auto pnl = PSltCtr::Slt<PPnlCtr>();

    auto shop = std::make_shared<PnlData>();
    shop->panelName = "DemoShop";
    shop->fileName = "DemoShop";
    shop->resType = 2;
    shop->layerId = static_cast<int>(PnlLayerId::MIDDLE_2);
    shop->srcName = "demo.PanelShop";
    auto shopNode = pnl->PanelOn(shop);
    if (!shopNode) {
        ctx.Fail("the shop panel did not open");
        co_return;
    }
    ctx.Say("shop on " + shopNode->GetParent()->GetName() + ": " + calls());
    co_await engine::NextFrame{};
    ctx.Say("next frame: " + calls());

    // A tip box that covers what lies below it.
    auto tipRecord = Inner("Bp_tipsgl1_inner")->Clone();
    tipRecord->pause = 3;
    auto tip = pnl->PanelOn(tipRecord);
    int answer = -1;
    if (auto box = tip ? tip->GetComponent<Bp_tipsgl1_inner>() : nullptr) {
        auto data = std::make_shared<BpTipInnerData>();
        data->title = "Sale";
        data->content = "Everything at half price today.";
        data->btn1Str = "OK";
        data->cb = [&answer](int n) { answer = n; };
        box->SetPnlData(data);
    } else {
        ctx.Fail("the tip box did not open");
        co_return;
    }
    ctx.Say("the shop below the tip box: " + calls() + ", paused " +
            (pnl->panelItems[0]->isPause ? "yes" : "no"));
    co_await Tap(tip->Find("Image_Bg/Button_1"));
    ctx.Say("tapped button " + std::to_string(answer) + "; the refresh gave the shop: " + calls() +
            ", paused " + (pnl->panelItems[0]->isPause ? "yes" : "no"));
    if (answer != 1 || pnl->CheckExistByName("Bp_tipsgl1_inner"))
        ctx.Fail("the tip box's button did not answer");

    // The policy box, answered with the fourth age range.
    auto policy = pnl->PanelOn(Inner("Bp_policy_inner"));
    std::pair<int, int> accepted{0, -1};
    if (auto box = policy ? policy->GetComponent<Bp_policy_inner>() : nullptr)
        box->SetEndCallback([&accepted](int a, int age) { accepted = {a, age}; });
    if (policy) {
        engine::Node* ages = policy->Find("Image_Bg/Node_AgeBtn");
        co_await Tap(ages && ages->GetChildCount() > 3 ? ages->GetChild(3) : nullptr);
        co_await Tap(policy->Find("Image_Bg/Button_1"));
    }
    ctx.Say("policy accepted: " + std::to_string(accepted.first) + ", age range " +
            std::to_string(accepted.second));
    if (accepted != std::make_pair(1, 3)) ctx.Fail("the policy box did not report the age range");

    pnl->PanelOffByName("DemoShop", false, -1);
    ctx.Say("shop closed: " + calls());
    for (std::uint32_t id : listeners) bus->RemoveNotify(id);
}

}  // namespace player::demo
