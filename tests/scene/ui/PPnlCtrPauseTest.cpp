/*
 * Exercises the stack of open panels: which of them are paused, how they are looked up, and how
 * groups of them are closed. Every panel gets a pause mode, a layer and a group id when it opens;
 * the controller keeps them in `panelItems` from bottom to top and works out the pause flags again
 * as panels come and go. The recorded events and the stack string from the base fixture let the
 * tests compare whole sequences. Events() also empties its record, so it is called once before a
 * step whose events matter.
 */
#include "engine/ui/Canvas.h"
#include "scene/node/PNodeBdl.h"
#include "scene/ui/PanelFixture.h"

namespace {

using PModule::PnlDataPtr;

struct Pausing : paneltest::PanelFixture {
    Pausing() {
        // Each panel gets a child Inner with a raycaster, which serves as lookup target, touch
        // switch and host for a sub-panel.
        for (const char* n : {"U", "V", "W", "X"})
            Template(n, R"({"name": "Inner", "components": [{"type": "engine.UiRaycaster"}]})");
    }
    // Unique is 0 so that one test can have several panels of the same name open.
    PnlDataPtr Open(const std::string& name, int pause, int layer = 6, int gid = 0) {
        auto d = Record(name, layer, 0, "PanelRec");
        d->pause = pause;
        d->gid = gid;
        d->unique = 0;
        EXPECT_TRUE(pnl->PanelOn(d)) << name;
        return d;
    }
    // The pause flag of every panel, bottom first ("U- V+").
    std::string Paused() {
        std::string out;
        for (const auto& item : pnl->panelItems) {
            // The flag is held twice, in the stack item and in the bundle on the panel's node.
            // Both must agree, so every use of Paused() checks this as well.
            const bool bundle = item->pnlNode->GetComponent<PModule::PNodeBdl>()->IsPause();
            EXPECT_EQ(bundle, item->isPause) << item->pnlData->panelName;
            out += (out.empty() ? "" : " ") + item->pnlData->panelName + (item->isPause ? "+" : "-");
        }
        return out;
    }
};

TEST_F(Pausing, CoveringPanelsPauseThePausableOnesBelowThemUntilTheyGo) {
    Open("U", 2);
    // Mode 3 covers what lies below and mode 2 can be paused, so opening V pauses U, and closing V
    // lets U resume.
    Open("V", 3);
    EXPECT_EQ(Paused(), "U+ V-");
    Open("W", 2);
    EXPECT_EQ(Paused(), "U+ V- W-") << "W neither covers nor lies under a cover";
    pnl->PanelOffByName("V");
    EXPECT_EQ(Paused(), "U- W-");
    EXPECT_NE(Calls().find("onResume"), std::string::npos);

    // U (2), V (1), W (2): the refresh leaves W and V running and pauses U; 0 is never paused.
    pnl->PanelOffAll();
    Open("U", 2);
    Open("X", 0);
    Open("V", 1);
    Open("W", 2);
    pnl->RefreshPause();
    EXPECT_EQ(Paused(), "U+ X- V- W-");

    // A panel whose node went is closed by the refresh, which walks what the stack was.
    auto lost = std::make_shared<PModule::PnlItem>(Record("Lost", 6), nullptr);
    // The entry is put together by hand, since a normal close would take it off the stack together
    // with its node.
    lost->pnlData->pause = 2;
    lost->isPause = true;
    auto dead = engine::Node::Create("Dead");
    lost->pnlNode = dead;
    world.Engine().DestroyImmediate(dead.get());
    pnl->panelItems.insert(pnl->panelItems.begin(), lost);
    Events();
    // Closing V refreshes the pause flags, and on the way the dead entry is closed too, with its
    // event and a log line. The stack shrinks by two while it is being walked, so the walk must
    // not run on the live list.
    EXPECT_TRUE(pnl->PanelOffByName("V"));
    EXPECT_EQ(Stack(), "U,X,W");
    EXPECT_NE(Events().find("off Lost 1"), std::string::npos);
    EXPECT_TRUE(
        Logged("PPnlCtr.DestroyPnlNode Error:Lost already destroyed, But you still try to access it"));
    EXPECT_EQ(Paused(), "U- X- W-");
}

TEST_F(Pausing, ASubPanelOfAPausedHostOpensPausedAndResumesWithIt) {
    Open("U", 2);
    Open("V", 3);
    auto sub = Record("W", 1, 0, "PanelRec");
    sub->panelName = "S";
    sub->unique = 0;
    // Using a node inside U as root makes S a sub-panel of U. It stands right after its host in
    // the stack, below V, and is covered together with it.
    sub->rootNode = engine::Ref<engine::Node>::FromRaw(pnl->GetPanelByName("U")->Find("Inner"));
    ASSERT_TRUE(pnl->PanelOn(sub));
    EXPECT_EQ(Paused(), "U+ S+ V-");
    pnl->PanelOffByName("V");
    EXPECT_EQ(Paused(), "U- S-");
}

TEST_F(Pausing, QueriesAndWholePanelChanges) {
    Open("U", 2, 6, 1);
    auto second = Open("U", 2, 7, 2);
    Open("V", 2, 8, 4);
    engine::Node* lowU = pnl->GetPanelByName("U");
    EXPECT_EQ(pnl->GetPanelsByName("U").size(), 2u);
    EXPECT_EQ(pnl->GetPanelById(lowU->GetObjectId()), lowU);
    EXPECT_EQ(pnl->GetAllPanelNames(), (std::vector<std::string>{"U", "U", "V"}));
    EXPECT_EQ(pnl->GetBindSrcsByName("U")->size(), 2u);
    // Group ids work as bits: 6 is 2 + 4 and meets the second U and V, while 8 shares no bit with
    // 1, 2 or 4.
    EXPECT_TRUE(pnl->CheckExistByGid(6));
    EXPECT_FALSE(pnl->CheckExistByGid(8));
    // By default one open name is enough; with 1 as second argument all must be open. An empty
    // list is therefore false in the first case and true in the second.
    EXPECT_TRUE(pnl->CheckExistByNames({"Z", "V"}));
    EXPECT_FALSE(pnl->CheckExistByNames({"Z", "V"}, 1));
    EXPECT_FALSE(pnl->CheckExistByNames({}));
    EXPECT_TRUE(pnl->CheckExistByNames({}, 1));
    EXPECT_EQ(pnl->GetRootNodeByChild(lowU->Find("Inner")), lowU);
    EXPECT_EQ(pnl->GetChildNodeByName("U", "Inner"), lowU->Find("Inner"));
    EXPECT_EQ(pnl->GetChildNodeByNames({"V", "Inner"}), pnl->GetPanelByName("V")->Find("Inner"));
    EXPECT_EQ(pnl->GetCpntByName("U", "", "engine.UiRaycaster")->GetNode(), lowU->Find("Inner"));
    EXPECT_EQ(pnl->GetCpntByName<engine::UiRaycaster>("U")->GetNode(), lowU->Find("Inner"));
    EXPECT_EQ(pnl->GetCpntById<engine::UiRaycaster>(lowU->GetObjectId(), "Inner")->GetNode(),
              lowU->Find("Inner"));
    EXPECT_EQ(pnl->GetCpntByName<engine::UiRaycaster>("Z"), nullptr);
    EXPECT_EQ(pnl->GetBindSrcByName("Z"), nullptr);
    EXPECT_EQ(pnl->GetChildNodeByName("Z", "Inner"), nullptr);

    // Alpha and touch of a whole panel.
    EXPECT_FLOAT_EQ(pnl->GetPanelAlpha("U"), -1);
    // The alpha reads -1 until one has been set. Setting it by name reaches the panel that
    // GetPanelByName returns, here the lower U.
    pnl->SetPanelAlpha("U", 0.5f);
    EXPECT_FLOAT_EQ(pnl->GetPanelAlpha(lowU->GetObjectId()), 0.5f);
    pnl->SetUITouchEnabled("U", false);
    // Touch is switched off through the raycasters below the panel's node, not on that node alone.
    EXPECT_FALSE(lowU->Find("Inner")->GetComponent<engine::UiRaycaster>()->GetEnabled());
    pnl->SetPanelColor("Z", engine::Color::red);  // no such panel: nothing
    EXPECT_FALSE(pnl->CheckPanelColor("U"));
    pnl->SetPanelColor("U", engine::Color::red);
    // The check turns true only for the U that was recoloured, and the other panel of that name is
    // not affected.
    EXPECT_TRUE(pnl->CheckPanelColor(lowU->GetObjectId())) << "the lower one keeps its colours";
    EXPECT_FALSE(pnl->CheckPanelColor(pnl->GetPanelsByName("U")[1]->GetObjectId()));
    pnl->RollbackPanelColor("U");

    // The scene's own name, without its folders and extension.
    engine::Scene* active = world.Engine().GetActiveScene();
    ASSERT_TRUE(active);
    EXPECT_TRUE(pnl->CheckExistScene("Scenes/Sub/" + active->GetName() + ".scene"));
    EXPECT_FALSE(pnl->CheckExistScene("Other"));

    // A scene loaded through the controller names every later panel event.
    pnl->PanelOnScene("Arena", nullptr, 2);
    Events();
    Open("W", 2);
    // Slot 1 of the shared event arguments carries the scene name.
    EXPECT_EQ(pnl->eventArgs->at(1).AsString(), "Arena");
    pnl->PanelOffByName("W");

    console.Clear();
    pnl->Debug2ShowPanelsOn();
    EXPECT_EQ(console.Lines(), (std::vector<std::string>{"U", "U", "V"}));
    (void)second;

    // Closes from a node inside a panel or from one of its components; nothing outside panels.
    auto loose = engine::Node::Create("Loose");
    EXPECT_FALSE(pnl->PanelOffByChild(loose.get()));
    EXPECT_FALSE(pnl->PanelOffByChild(nullptr));
    // A node is followed upwards to the panel it belongs to, so Inner is enough to close V. A
    // component, by contrast, must sit on the panel's own node, as the bundle does.
    EXPECT_TRUE(pnl->PanelOffByChild(pnl->GetPanelByName("V")->Find("Inner")));
    auto caster = lowU->Find("Inner")->GetComponent<engine::UiRaycaster>();
    EXPECT_FALSE(pnl->PanelOffByComponent(caster.get())) << "a component below the panel's node";
    EXPECT_TRUE(pnl->PanelOffByComponent(lowU->GetComponent<PModule::PNodeBdl>().get()));
    EXPECT_EQ(Stack(), "U");
}

TEST_F(Pausing, BulkClosesByNameGroupLayerAndExceptions) {
    struct Case {
        const char* what;
        std::function<bool()> close;
        const char* left;
    } cases[] = {
        {"all of a name", [&] { return pnl->PanelOffAll("U"); }, "V,W,X"},
        {"a group", [&] { return pnl->PanelOffAllGid(2); }, "U,W,X"},
        {"all but a group", [&] { return pnl->PanelOffAllExceptGid(2); }, "V"},
        {"all but names",
         [&] {
             return pnl->PanelOffAllExcept({"U", "X"});
         },
         "U,X"},
        {"MASK_1 and up", [&] { return pnl->PanelOffAllLayerId(13); }, "U,V"},
        {"up to BOTTOM_4", [&] { return pnl->PanelOffAllLayerId(-999, 4); }, "W,X"},
        {"a closed range", [&] { return pnl->PanelOffAllLayerId(2, 13); }, "U,X"},
        {"nothing", [&] { return pnl->PanelOffAllLayerId(-999, -999); }, "U,V,W,X"},
    };
    for (const auto& c : cases) {
        // Every case starts from the same four panels, on layers -2, 3, 13 and 22 and in groups 1,
        // 2, 4 and 8. Layer bounds are inclusive and -999 leaves the lower end open: 2 to 13
        // closes V and W, up to 4 closes U and V.
        pnl->PanelOffAll();
        Open("U", 2, -2, 1);
        Open("V", 2, 3, 2);
        Open("W", 2, 13, 4);
        Open("X", 2, 22, 8);
        Events();
        const bool any = c.close();
        EXPECT_EQ(Stack(), c.left) << c.what;
        // The return value says whether at least one panel was closed.
        EXPECT_EQ(any, Stack() != "U,V,W,X") << c.what;
    }
    // Top first, each with its own events; the callback comes at the end of the frame, also when
    // nothing was open.
    pnl->PanelOffAll();
    Open("U", 2);
    Open("V", 2);
    Events();
    int ends = 0;
    EXPECT_TRUE(pnl->PanelOffAll("", true, -1, [&] { ++ends; }));
    // All four events carry this one frame number, so both panels must close within the call
    // itself.
    const std::string f = "@" + std::to_string(Frame());
    EXPECT_EQ(Events(), "off V 1" + f + ",off V 2" + f + ",off U 1" + f + ",off U 2" + f);
    // Nothing is open, so the result is false, yet the callback is still queued. Neither has run
    // until the frame ends, and then both do.
    EXPECT_FALSE(pnl->PanelOffAll("", true, -1, [&] { ++ends; }));
    EXPECT_EQ(ends, 0);
    world.Step();
    EXPECT_EQ(ends, 2);

    // The controller's end closes everything.
    Open("U", 2);
    // The reference is taken before the controller goes, because afterwards the panel could no
    // longer be looked up by name.
    auto node = engine::Ref<engine::Node>::FromRaw(pnl->GetPanelByName("U"));
    PModule::PSltCtr::DestroySltAll();
    world.Step();
    EXPECT_FALSE(node.IsLive());
}

}  // namespace
