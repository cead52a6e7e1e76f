#include <fstream>
#include <sstream>

#include "core/PSys.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "res/manager/PResCtr.h"
#include "scene/ui/Bp_policy_inner.h"
#include "scene/ui/Bp_tipsgl1_inner.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/PanelFixture.h"
#include "scene/ui/widgets/UnderLineText2.h"

namespace {

using PModule::Bp_policy_inner;
using PModule::Bp_tipsgl1_inner;
using PModule::BpTipInnerData;
using PModule::PSltCtr;
using PModule::PUICtr;

std::string SourceFile(const std::string& rel) {
    const char* dir = std::getenv("PM_SOURCE_DIR");
    std::ifstream in(std::string(dir ? dir : ".") + "/" + rel);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The demo's packaged templates of the built-in boxes, under the built-in records' names.
struct Boxes : paneltest::PanelFixture {
    std::vector<int> answers;

    Boxes() {
        std::vector<std::pair<std::string, std::string>> index, content;
        for (const char* n : {"Bp_tipsgl1_inner", "Bp_tipdbl1_inner", "Bp_policy_inner"}) {
            std::string file = n;
            for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            index.emplace_back("prefab_" + file + ".prefab", std::string("ui/") + n);
            content.emplace_back(std::string("ui/") + n + ".template",
                                 SourceFile(std::string("content/demo/packaged/ui/") + n + ".template"));
        }
        Packaged(index, content);
        engine::EventSystem::Current();
    }
    static PModule::PnlDataPtr Inner(const std::string& name) {
        return std::dynamic_pointer_cast<PModule::PnlData>(
            PSltCtr::Slt<PModule::PResCtr>()->GetPnlDataInner(name));
    }
    BpTipInnerData::NumberCb Answer() {
        return [this](int n) { answers.push_back(n); };
    }
    // A tap at a world point over the canvas of `node`, through the pointer dispatcher.
    void TapAt(engine::Node* node, engine::Vector3 worldPoint) {
        engine::Canvas* canvas = nullptr;
        for (engine::Node* n = node; n && !canvas; n = n->GetParent())
            canvas = n->GetComponent<engine::Canvas>().get();
        ASSERT_TRUE(canvas);
        const engine::Vector2 at = engine::RectScreen::WorldToScreen(canvas->EventCamera(), worldPoint);
        engine::Input::Current().Press(0, at);
        world.Step();
        engine::Input::Current().Release(0);
        world.Step();
    }
    // A tap at a place of the node's rectangle (0 to 1 from its lower left corner).
    void Tap(engine::Node* node, float fx = 0.5f, float fy = 0.5f) {
        ASSERT_TRUE(node);
        const auto c = node->GetComponent<engine::RectTransform>()->WorldCorners();
        TapAt(node, c[0] + (c[3] - c[0]) * fx + (c[1] - c[0]) * fy);
    }
    static engine::Text* TextOf(engine::Node* root, const std::string& name) {
        return PUICtr::GetText(root, name);
    }
};

TEST_F(Boxes, ATipBoxShowsItsRecordAndEachButtonClosesItsOwnBox) {
    auto data = std::make_shared<BpTipInnerData>();
    data->title = "Update";
    data->content = "A new version";
    data->btn1Str = "Later";
    data->contentSize = 28;
    data->cb = Answer();
    auto box = PUICtr::Tipbox(data, 2);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetParent(), pnl->GetLayer(10));
    EXPECT_EQ(TextOf(box.get(), "Text_Title")->GetText(), "Update");
    EXPECT_EQ(TextOf(box.get(), "Text_Content")->GetFontSize(), 28);
    EXPECT_EQ(TextOf(box->Find("Image_Bg/Button_1"), "Text")->GetText(), "Later");
    EXPECT_FALSE(box->Find("Image_Bg/Button_0")->ActiveFlag());
    EXPECT_EQ(TextOf(box.get(), "Text_Content")->GetComponent<PModule::UnderLineText2>(), nullptr)
        << "no links, no underline effect";

    // A second box over the first; each button answers for its own box.
    auto again = std::make_shared<BpTipInnerData>(*data);
    again->layerId = 11;
    auto top = PUICtr::Tipbox(again, 2);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->GetParent(), pnl->GetLayer(11));
    EXPECT_EQ(Inner("Bp_tipdbl1_inner").get(), PModule::MPnlDataInner::PanelDataInner()[3].get());
    EXPECT_EQ(PModule::MPnlDataInner::PanelDataInner()[3]->layerId, 10) << "the built-in record stays";
    Tap(top->Find("Image_Bg/Button_2"));
    EXPECT_EQ(answers, std::vector<int>{2});
    EXPECT_FALSE(top->IsLive());
    EXPECT_TRUE(box->IsLive());
    EXPECT_EQ(Stack(), "Bp_tipdbl1_inner");
    Tap(box->Find("Image_Bg/Button_1"));
    EXPECT_EQ(answers, (std::vector<int>{2, 1}));
    EXPECT_EQ(Stack(), "");
}

TEST_F(Boxes, TheMapFormReadsItsKeysAndLinksGetTheUnderline) {
    struct Case {
        const char* showClose;
        const char* spacing;
        bool shown;
        float lineSpacing;
    } cases[] = {{nullptr, "1.5", false, 1.5f}, {"1", "2,5", true, 1.0f}, {"2", "", false, 1.0f}};
    for (const auto& c : cases) {
        auto node = pnl->PanelOn(Inner("Bp_tipsgl1_inner"));
        ASSERT_TRUE(node);
        std::map<std::string, std::string> m = {
            {"title", "T"},    {"content", "Read the <u>terms</u>"}, {"button1", "Yes"},
            {"button2", "No"}, {"colorUnderline", "#FF0000"},        {"spacing", c.spacing}};
        if (c.showClose) m["showCloseBtn"] = c.showClose;
        std::vector<int> links;
        node->GetComponent<Bp_tipsgl1_inner>()->SetPnlData(m, Answer(), [&](int n) { links.push_back(n); });
        engine::Node* close = node->Find("Image_Bg/Button_0");
        EXPECT_EQ(close->ActiveFlag(), c.shown) << (c.showClose ? c.showClose : "none");
        engine::Text* content = TextOf(node.get(), "Text_Content");
        EXPECT_FLOAT_EQ(content->GetLineSpacing(), c.lineSpacing) << c.spacing;
        auto u = content->GetComponent<PModule::UnderLineText2>();
        ASSERT_TRUE(u);
        EXPECT_TRUE(u->useUnderline && u->useCustomLineIndexArray && u->useTag_u && u->useRectBtns);
        EXPECT_EQ(u->lineColor, engine::Rgba8(255, 0, 0, 255));
        u->ClickRange(1);
        EXPECT_EQ(links, std::vector<int>{1});
        EXPECT_EQ(node->Find("Image_Bg/Button_2"), nullptr) << "the one-button box";
        if (c.shown) {
            Tap(close);
            EXPECT_EQ(answers.back(), 0);
        } else {
            pnl->PanelOffByGameObject(node.get(), false);
        }
    }
}

TEST_F(Boxes, ThePolicyBoxReportsTheAgeAcceptsOrQuitsAndOpensItsPages) {
    auto settings = std::make_shared<base::Dict>();
    settings->Set("privacyPolicyUrl", "https://example.com/privacy_policy.html");
    settings->Set("termsOfServiceUrl", "https://example.com/terms_of_service.html");
    world.Engine().SetSettings(settings);
    auto open = [&] {
        auto node = pnl->PanelOn(Inner("Bp_policy_inner"));
        EXPECT_TRUE(node);
        return node;
    };
    std::vector<std::pair<int, int>> ends;
    auto node = open();
    auto box = node->GetComponent<Bp_policy_inner>();
    box->SetEndCallback([&](int a, int b) { ends.emplace_back(a, b); });
    box->SetEndCallback(nullptr);
    engine::Node* chosen = node->Find("Image_Bg/Chosen");
    engine::Node* ages = node->Find("Image_Bg/Node_AgeBtn");
    EXPECT_EQ(chosen->GetPosition(), ages->GetChild(2)->GetPosition());
    EXPECT_EQ(pnl->PanelOn(Inner("Bp_policy_inner")), nullptr) << "unique";
    Tap(node->Find("Image_Bg/Button_1"));
    EXPECT_EQ(ends, (std::vector<std::pair<int, int>>{{1, 2}})) << "untouched: age index 2";
    EXPECT_FALSE(node->IsLive());

    node = open();
    node->GetComponent<Bp_policy_inner>()->SetEndCallback([&](int a, int b) { ends.emplace_back(a, b); });
    ages = node->Find("Image_Bg/Node_AgeBtn");
    Tap(ages->GetChild(0));
    EXPECT_EQ(node->Find("Image_Bg/Chosen")->GetPosition(), ages->GetChild(0)->GetPosition());
    // A tap beside the text opens nothing; one on the first link opens the privacy page.
    engine::Node* content = node->Find("Image_Bg/Text_Content");
    Tap(content, 0.02f, 0.02f);
    EXPECT_TRUE(world.Engine().Native().Urls().Opened().empty());
    engine::RichText* rich = PUICtr::GetTextTmp(content);
    const engine::TextLayoutResult& layout = rich->Layout();
    ASSERT_EQ(layout.links.size(), 2u);
    const engine::TextCharInfo& ch =
        layout.characters[static_cast<std::size_t>(layout.links[0].firstCharIdx + 1)];
    TapAt(content, content->TransformPoint({ch.cursorPos.x + ch.charWidth * 0.5f,
                                            ch.cursorPos.y + rich->GetFontSize() * 0.3f, 0}));
    EXPECT_EQ(world.Engine().Native().Urls().Opened(),
              std::vector<std::string>{"https://example.com/privacy_policy.html"});
    EXPECT_FALSE(Bp_policy_inner::OpenPage(2)) << "no third page";
    Tap(node->Find("Image_Bg/Button_1"));
    EXPECT_EQ(ends.back(), std::make_pair(1, 0));

    // Declining closes the box and quits; the end callback is not called.
    node = open();
    node->GetComponent<Bp_policy_inner>()->SetEndCallback([&](int a, int b) { ends.emplace_back(a, b); });
    Tap(node->Find("Image_Bg/Button_0"));
    EXPECT_FALSE(node->IsLive());
    EXPECT_TRUE(world.Engine().QuitRequested());
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(Boxes, APolicyTemplateWithTwoAgeButtonsAndUnderlinedLinks) {
    auto settings = std::make_shared<base::Dict>();
    settings->Set("privacyPolicyUrl", "https://example.com/p");
    settings->Set("termsOfServiceUrl", "https://example.com/t");
    world.Engine().SetSettings(settings);
    const std::string rect =
        R"({"type": "engine.RectTransform", "properties": {"sizeDelta": {"x": 200, "y": 80},
        "anchoredPosition": {"x": %X%, "y": %Y%}}})";
    auto at = [&](int x, int y) {
        std::string r = rect;
        r.replace(r.find("%X%"), 3, std::to_string(x));
        r.replace(r.find("%Y%"), 3, std::to_string(y));
        return r;
    };
    const std::string button = R"(, {"type": "engine.Image"}, {"type": "engine.Button"})";
    Template("Policy2",
             R"({"name": "Node_AgeBtn", "components": [)" + at(0, 0) + R"(], "children": [
                  {"name": "Age0", "components": [)" +
                 at(-300, 0) + button + R"(]},
                  {"name": "Age1", "components": [)" +
                 at(300, 0) + button + R"(]}]},
                {"name": "Chosen", "components": [)" +
                 at(0, 300) + R"(]},
                {"name": "Text_Content", "components": [)" +
                 at(0, -300) + R"(, {"type": "engine.Text",
                  "properties": {"text": "Read the terms and the policy."}}, {"type": "Velk.UI.UnderLineText2"}]},
                {"name": "Button_1", "components": [)" +
                 at(0, 600) + R"(, {"type": "engine.Image"}]})",
             R"({"type": "engine.RectTransform"}, {"type": "PModule.Bp_policy_inner"})");
    auto record = Inner("Bp_policy_inner")->Clone();
    record->fileName = "Policy2";
    auto node = pnl->PanelOn(record);
    ASSERT_TRUE(node);
    std::vector<std::pair<int, int>> ends;
    node->GetComponent<Bp_policy_inner>()->SetEndCallback([&](int a, int b) { ends.emplace_back(a, b); });
    engine::Node* chosen = node->Find("Chosen");
    const engine::Vector3 placed = chosen->GetPosition();
    EXPECT_NE(placed, node->Find("Node_AgeBtn/Age0")->GetPosition());
    EXPECT_NE(placed, node->Find("Node_AgeBtn/Age1")->GetPosition());

    // The underlined ranges: 1 the privacy page, 2 the terms, anything else nothing.
    auto underline = node->Find("Text_Content")->GetComponent<PModule::UnderLineText2>();
    ASSERT_TRUE(underline);
    for (int range : {1, 2, 3, 0}) underline->ClickRange(range);
    EXPECT_EQ(world.Engine().Native().Urls().Opened(),
              (std::vector<std::string>{"https://example.com/p", "https://example.com/t"}));

    world.Step();
    EXPECT_EQ(chosen->GetPosition(), placed) << "no third age button: the marker stays";
    Tap(node->Find("Button_1"));
    EXPECT_EQ(ends, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_FALSE(pnl->CheckExistByName("Bp_policy_inner"));
}

}  // namespace
