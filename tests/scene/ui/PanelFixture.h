#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/NotifyKey.h"
#include "core/PNotifyCtr.h"
#include "scene/SceneFixture.h"
#include "scene/ui/PPnlCtr.h"

namespace paneltest {

// A Lua class that records its lifecycle calls with the frame they came in.
inline constexpr const char* kPanelRec = R"(
local PanelRec = {}
for _, f in ipairs({"awake", "start", "onPanelOff", "onDestroy", "onPause", "onResume"}) do
  PanelRec[f] = function(self) table.insert(calls, f .. "@" .. stamp()) end
end
return PanelRec
)";

// The scene fixture with the panel controller, a Lua recorder class, templates in the packaged
// folder and a record of every panel event ("on Name 1@frame").
struct PanelFixture : scenetest::SceneFixture {
    std::shared_ptr<PModule::PPnlCtr> pnl;
    std::vector<std::string> events;
    std::vector<std::pair<std::string, std::string>> names, files;

    PanelFixture() {
        Module("PanelRec", kPanelRec);
        Run("function setStamp(f) stamp = f end");
        base::Value f(base::MakeFunction(
            [this](std::span<const base::Value>) { return base::Value(static_cast<int>(Frame())); }));
        EXPECT_TRUE(Lua()->luaState->CallPath("setStamp", std::span<const base::Value>(&f, 1), nullptr));
        auto bus = PModule::PSltCtr::Slt<PModule::PNotifyCtr>();
        for (const char* name :
             {PModule::NotifyKey::ui_ppnlctr_panelon, PModule::NotifyKey::ui_ppnlctr_paneloff}) {
            const std::string kind =
                std::string(name) == PModule::NotifyKey::ui_ppnlctr_panelon ? "on " : "off ";
            bus->AddNotify(name, [this, kind](const std::string&, std::uint32_t, const base::Args& a) {
                events.push_back(kind + (*a)[0].AsString() + " " + std::to_string((*a)[2].AsInt()) + "@" +
                                 std::to_string(Frame()));
            });
        }
        pnl = PModule::PSltCtr::Slt<PModule::PPnlCtr>();
    }

    // The listeners above write into this fixture: the controllers go before its members do.
    ~PanelFixture() override { PModule::PSltCtr::DestroySltAll(); }

    std::int64_t Frame() { return world.Engine().GetTime().frames; }

    // Adds a node template (its root named `name`) to the packaged folder under `name`.
    void Template(const std::string& name, const std::string& children = "",
                  const std::string& components = "") {
        names.emplace_back(name, "t/" + name);
        files.emplace_back("t/" + name + ".template", R"({"name": ")" + name + R"(", "nodes": [{"name": ")" +
                                                          name + R"(", "components": [)" + components +
                                                          R"(], "children": [)" + children + "]}]}");
        Packaged(names, files);
    }
    // A record of a packaged template.
    static PModule::PnlDataPtr Record(const std::string& panelName, int layerId, int orderId = 0,
                                      const std::string& srcName = "") {
        auto d = std::make_shared<PModule::PnlData>();
        d->panelName = panelName;
        d->fileName = panelName;
        d->resType = 2;
        d->layerId = layerId;
        d->orderId = orderId;
        d->srcName = srcName;
        return d;
    }
    std::string Events() {
        std::string out;
        for (const auto& e : events) out += (out.empty() ? "" : ",") + e;
        events.clear();
        return out;
    }
    std::string Stack() const {
        std::string out;
        for (const auto& n : pnl->GetAllPanelNames()) out += (out.empty() ? "" : ",") + n;
        return out;
    }
};

}  // namespace paneltest
