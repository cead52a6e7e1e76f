#pragma once

#include <string>
#include <vector>

#include "engine/object/Node.h"
#include "scene/ui/PanelFixture.h"

namespace kindtest {

// The panel fixture with one open panel "Pnl" built from a template and a Lua recorder of
// "ui_animpack_event" (`packEvents`: each report's elements joined with ",").
struct KindFixture : paneltest::PanelFixture {
    engine::Node* panel = nullptr;

    KindFixture() {
        Run(R"(packEvents = {}
            PSltCtr.Slt("PNotifyCtr", true):AddNotify("ui_animpack_event", function(name, id, args)
                local parts = {}
                for i = 1, #args do
                    local v = args[i]
                    parts[i] = type(v) == "userdata" and ("node:" .. v.name) or tostring(v)
                end
                table.insert(packEvents, table.concat(parts, ","))
            end, 0, 0))");
    }
    // Node templates of the asset catalog, by address: (address, root components).
    void Catalog(const std::vector<std::pair<std::string, std::string>>& templates) {
        engine::PackSpec spec;
        std::vector<engine::PackEntry> entries;
        for (const auto& [address, components] : templates)
            entries.push_back(test::Entry(address,
                                          R"({"name": ")" + address + R"(", "nodes": [{"name": ")" + address +
                                              R"(", "components": [)" + components + "]}]}",
                                          {}, "engine.TemplateAsset"));
        spec.bundles.push_back({"kinds", "kinds.bundle", false, entries, false});
        world.Engine().Assets().AddCatalogFile(test::PackInto(dir / "cat", spec));
    }
    // Opens "Pnl" with the given children and root components.
    engine::Node* Open(const std::string& children, const std::string& components = "") {
        Template("Pnl", children, components);
        auto d = Record("Pnl", 6);
        d->unique = 0;
        EXPECT_TRUE(pnl->PanelOn(d));
        panel = pnl->GetPanelByName("Pnl");
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    // A child node with components, as template text.
    static std::string Child(const std::string& name, const std::string& components = "",
                             const std::string& children = "", const std::string& extra = "") {
        return R"({"name": ")" + name + R"(")" + extra + R"(, "components": [)" + components +
               R"(], "children": [)" + children + "]}";
    }
    static std::string Rect(float w = 100, float h = 100) {
        return R"({"type": "engine.RectTransform", "properties": {"sizeDelta": {"x": )" + std::to_string(w) +
               R"(, "y": )" + std::to_string(h) + "}}}";
    }
    // The reports heard since the last look, separated by ";".
    std::string PackEvents() {
        Run("__ev = table.concat(packEvents, ';') packEvents = {}");
        return Lua()->luaState->GetPath("__ev").AsString();
    }
    engine::Node* Find(const std::string& path) const { return panel ? panel->Find(path) : nullptr; }
};

}  // namespace kindtest
