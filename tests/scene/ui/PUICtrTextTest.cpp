#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "base/Text.h"
#include "engine/io/FileUtil.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextRegistry.h"
#include "engine/ui/TextLayout.h"
#include "scene/SceneFixture.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/TMPCfg.h"

namespace {

using PModule::PUICtr;
using MarkupList = PUICtr::MarkupList;

// Lists a table from corner arrays to texts as "text|x,y|x,y|x,y|x,y", sorted, ";" between.
constexpr const char* kFlat = R"(
function flat(t)
  if t == nil then return "nil" end
  local out = {}
  for k, v in pairs(t) do
    local s = v
    for i = 1, 4 do s = s .. string.format("|%g,%g", k[i].x, k[i].y) end
    table.insert(out, s)
  end
  table.sort(out)
  return table.concat(out, ";")
end
)";

// Joined as flat() joins them.
std::string Sorted(std::vector<std::string> parts) {
    std::sort(parts.begin(), parts.end());
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ";") + p;
    return out;
}

std::string Corner(const engine::TextVertex& v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "|%g,%g", static_cast<double>(v.position.x),
                  static_cast<double>(v.position.y));
    return buf;
}

struct TextTools : scenetest::SceneFixture {
    TextTools() {
        Run(kFlat);
        node = engine::Node::Create("label");
        rect = node->AddComponent<engine::RectTransform>();
        text = node->AddComponent<engine::Text>();
        text->SetFontSize(20);
        rect->SetSizeDelta({400, 200});
        Run("PUICtr = PModule.PUICtr function __set(n) label = n end");
        lua = Lua();
        base::Value v(std::static_pointer_cast<base::Object>(node));
        std::string error;
        EXPECT_TRUE(lua->luaState->CallPath("__set", std::span<const base::Value>(&v, 1), nullptr, &error))
            << error;
    }
    // The corners the layout gives the characters [first, last] of the marked-up text, as flat()
    // writes them: taken from the layout's own character records, not from any counting.
    std::string Expected(const std::string& matched, int first, int last) {
        const auto r =
            engine::TextLayout::Generate(text->GetText(), text->SettingsFor(rect->GetRect().size()));
        const int a = r.characters[static_cast<std::size_t>(first)].vertexIndex;
        const int b = r.characters[static_cast<std::size_t>(last)].vertexIndex;
        EXPECT_GE(a, 0);
        EXPECT_GE(b, 0);
        if (a < 0 || b < 0) return "";
        return matched + Corner(r.vertices[a]) + Corner(r.vertices[a + 3]) + Corner(r.vertices[b + 1]) +
               Corner(r.vertices[b + 2]);
    }
    int IndexOf(const std::string& part) const {
        return static_cast<int>(base::ToUtf16(text->GetText()).find(base::ToUtf16(part)));
    }
    std::string CharPos(const std::string& rule, bool wrap, std::string* newString = nullptr) {
        Run("__t, __s = PUICtr.GetCharPosInString(label, '" + rule + "', 0, " + (wrap ? "true" : "false") +
            ") __flat = flat(__t)");
        if (newString) *newString = lua->luaState->GetPath("__s").AsString();
        return lua->luaState->GetPath("__flat").AsString();
    }

    std::shared_ptr<engine::Node> node;
    std::shared_ptr<engine::RectTransform> rect;
    std::shared_ptr<engine::Text> text;
    std::shared_ptr<PModule::PLuaCtr> lua;
};

TEST_F(TextTools, RichTextMarkupIsStrippedAndRecordedRightmostFirst) {
    struct Case {
        const char* text;
        const char* plain;
        MarkupList list;
    } cases[] = {
        {"a<b>bc</b>d", "abcd", {{6, 4}, {1, 3}}},
        {"<b>x", "<b>x", {}},  // unbalanced: kept, nothing recorded
        {"ab<quad size=20 width=1>cd<quad size=20 width=1>", "abcd", {{26, 22, 5}, {2, 22, 2}}},
        {"<color=#ff0000>r</color><i>s</i><material=2>t</material>",
         "rst",
         {{45, 11}, {32, 12}, {28, 4}, {24, 3}, {16, 8}, {0, 15}}},
        {"\xF0\x9F\x98\x80<b>x</b><size=3>y</size>", "\xF0\x9F\x98\x80x<size=3>y</size>", {{6, 4}, {2, 3}}},
        {"<i></b></i><b>", "</b><b>", {{7, 4}, {0, 3}}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MarkupList list{{99}};
        EXPECT_EQ(PUICtr::RemoveRichText(c.text, list), c.plain);
        EXPECT_EQ(list, c.list);
    }
    // From Lua: the text, then the list.
    EXPECT_EQ(Eval("select(2, PUICtr.RemoveRichText('a<b>bc</b>d'))[2][1]").AsInt(), 1);
}

TEST_F(TextTools, RemoveTextPairsByRankOrFailsOnUnbalancedPairs) {
    EXPECT_EQ(PUICtr::RemoveText("x<u>a</u><u>b</u>", {"<u>", "</u>"}),
              (MarkupList{{1, 3}, {5, 4}, {9, 3}, {13, 4}}));
    EXPECT_EQ(PUICtr::RemoveText("a1b22", {"[0-9]+"}), (MarkupList{{1, 1, 0}, {3, 2, 0}}));
    EXPECT_EQ(PUICtr::RemoveText("<u>a", {"<u>", "</u>"}), std::nullopt);
    EXPECT_EQ(PUICtr::RemoveText("</u>a<u>", {"<u>", "</u>"}), std::nullopt);
    EXPECT_THROW(PUICtr::RemoveText("abc", {"(unclosed"}), std::invalid_argument);
    EXPECT_TRUE(Eval("PUICtr.RemoveText('<u>a', {'<u>', '</u>'}) == nil").AsBool());
}

TEST_F(TextTools, ARunawayPatternCountsAsNoMatchInBoundedTime) {
    // Nested repeats backtrack without end on a long run; the match limit stops them, and the
    // whole search then counts as finding nothing, even the "!" further on.
    const std::string subject = std::string(40, 'a') + "!";
    EXPECT_EQ(PUICtr::RemoveText(subject, {"(a+)+b|!"}), MarkupList{});
    text->SetText(subject);
    std::string newString;
    EXPECT_EQ(CharPos("(a+)+b|!", false, &newString), "nil");
    EXPECT_EQ(newString, subject);
    EXPECT_EQ(PUICtr::ImageTextMixed(node.get(), "(a+)+b|!", 10, 10, true), std::nullopt);
    EXPECT_EQ(text->GetText(), subject);
}

TEST_F(TextTools, CornersOfMatchesAreTheirGlyphsThroughMarkupSpacesAndPlaceholders) {
    text->SetText("a <b>big</b> <quad size=20 width=1> go <color=#f00>home</color>, two words");
    const std::string got = CharPos("big|home|two words", false);
    const std::string want = Sorted({Expected("big", IndexOf("big"), IndexOf("big") + 2),
                                     Expected("home", IndexOf("home"), IndexOf("home") + 3),
                                     Expected("two words", IndexOf("two"), IndexOf("words") + 4)});
    EXPECT_EQ(got, want);
    // Without rich text the markup is text like any other.
    text->SetSupportRichText(false);
    text->SetText("<b>x</b> y");
    EXPECT_EQ(CharPos("b>", false), Sorted({Expected("b>", 1, 2), Expected("b>", 6, 7)}));
}

TEST_F(TextTools, MatchesMissingOrNotLaidOutGiveNull) {
    text->SetText("go home");
    std::string newString;
    EXPECT_EQ(CharPos("away", true, &newString), "nil");
    EXPECT_EQ(newString, "go home");
    // Below the box: the line is cut, its glyphs have no quads.
    rect->SetSizeDelta({400, 30});
    text->SetText("one\ntwo\nthree");
    EXPECT_EQ(CharPos("three", false, &newString), "nil");
    EXPECT_EQ(newString, "one\ntwo\nthree");
    // An empty match matches, but has no glyphs to put corners on.
    text->SetText("");
    EXPECT_EQ(CharPos("x*", false), "");
}

TEST_F(TextTools, AWrappedMatchGetsOneLineFeedBeforeIt) {
    // "go home" runs over the end of the first line.
    text->SetText("wellwell <b>go home</b>");
    const auto settings = text->SettingsFor({1000, 200});
    rect->SetSizeDelta({engine::TextLayout::PreferredWidth("wellwell <b>go</b>", settings) + 1, 200});
    std::string newString;
    // Left broken: corners from both lines.
    const std::string broken = CharPos("go home", false, &newString);
    EXPECT_EQ(broken, Expected("go home", IndexOf("go"), IndexOf("home") + 3));
    EXPECT_EQ(newString, "wellwell <b>go home</b>");
    // Mended: the line feed goes just before the first character, inside the bold run.
    const std::string mended = CharPos("go home", true, &newString);
    EXPECT_EQ(newString, "wellwell <b>\ngo home</b>");
    EXPECT_EQ(text->GetText(), newString);
    EXPECT_EQ(mended, Expected("go home", IndexOf("go"), IndexOf("home") + 3));
    EXPECT_NE(mended, broken);
}

TEST_F(TextTools, AMatchLongerThanALineIsMendedOnceThenTakenAsItLies) {
    text->SetText("a verylongwordthatneverfits");
    const auto settings = text->SettingsFor({1000, 200});
    rect->SetSizeDelta({engine::TextLayout::PreferredWidth("a verylong", settings), 200});
    std::string newString;
    const std::string got = CharPos("verylongwordthatneverfits", true, &newString);
    EXPECT_EQ(newString, "a \nverylongwordthatneverfits");
    EXPECT_EQ(got, Expected("verylongwordthatneverfits", 3, 27));
}

TEST_F(TextTools, PlaceholdersGoBeforeAfterOrInsteadOfMatchesAndReportTheirCorners) {
    text->SetText("go home");
    auto corners = PUICtr::ImageTextMixed(node.get(), "home", 40, 40, true);
    EXPECT_EQ(text->GetText(), "go <quad size=40 width=1>home");
    ASSERT_TRUE(corners.has_value());
    ASSERT_EQ(corners->size(), 1u);
    const auto r = engine::TextLayout::Generate(text->GetText(), text->SettingsFor(rect->GetRect().size()));
    const int v = r.characters[3].vertexIndex;  // the tag's first unit carries the placeholder
    ASSERT_GE(v, 0);
    EXPECT_FLOAT_EQ((*corners)[0][0].x, r.vertices[v].position.x);
    EXPECT_FLOAT_EQ((*corners)[0][2].x - (*corners)[0][0].x, 40);
    EXPECT_FLOAT_EQ((*corners)[0][0].y - (*corners)[0][1].y, 40);

    text->SetText("a1 b2");
    PUICtr::ImageTextMixed(node.get(), "[0-9]", 30, 20, false);
    EXPECT_EQ(text->GetText(), "a1<quad size=20 width=1.5> b2<quad size=20 width=1.5>");
    // Rightmost first; a space after a placeholder does not shift the one before it.
    corners = PUICtr::ImageTextMixed(node.get(), 0, 0);
    ASSERT_EQ(corners->size(), 2u);
    const auto r2 = engine::TextLayout::Generate(text->GetText(), text->SettingsFor(rect->GetRect().size()));
    EXPECT_FLOAT_EQ((*corners)[1][0].x, r2.vertices[r2.characters[2].vertexIndex].position.x);
    EXPECT_FLOAT_EQ((*corners)[0][0].x, r2.vertices[r2.characters[29].vertexIndex].position.x);

    text->SetText("x :) y :)");
    PUICtr::ImageTextMixed(node.get(), ":\\)", 10, 10);
    EXPECT_EQ(text->GetText(), "x <quad size=10 width=1> y <quad size=10 width=1>");
    EXPECT_EQ(PUICtr::ImageTextMixed(node.get(), "zzz", 10, 10, true), std::nullopt);
    // From Lua, the three forms by their argument count.
    text->SetText("go home");
    EXPECT_EQ(Eval("#PUICtr.ImageTextMixed(label, 'home', 40, 40, false)").AsInt(), 1);
    EXPECT_EQ(Eval("#PUICtr.ImageTextMixed(label, 'go', 40, 40)").AsInt(), 2);
    EXPECT_EQ(Eval("#PUICtr.ImageTextMixed(label, 0, 0)").AsInt(), 2);
}

TEST_F(TextTools, LengthLimitedTextKeepsWhatAWidthShows) {
    auto font = text->GetFont();
    rect->SetSizeDelta({400, font->LineHeight() * 20 + 1});
    const auto settings = text->SettingsFor({1000, 200});
    const float hello = engine::TextLayout::PreferredWidth("hello", settings);
    struct Case {
        const char* text;
        float width;
        const char* kept;
    } cases[] = {
        {"hello world", hello + 1, "hello "},
        {"hello world", 1000, "hello world"},
        {"", 100, ""},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 1, "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        text->SetText(c.text);
        EXPECT_EQ(PUICtr::LengthLimitedText(node.get(), c.width), c.kept);
    }
    EXPECT_EQ(Eval("PUICtr.LengthLimitedText(label, 1000)").AsString(), "\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
}

// ---- the rich texts' shared fonts and materials ----

struct RichRegistry : scenetest::SceneFixture {
    RichRegistry() {
        engine::PackSpec spec;
        std::string font;
        engine::ReadWholeFile(engine::Font::kDefaultPath, font);
        spec.bundles.push_back(
            {"ui",
             "ui.bundle",
             false,
             {test::Entry("Title.asset", font, {}, "engine.Font"),
              test::Entry("ab.mat", R"({"shader": "UI/Default"})"),
              test::Entry("c .mat", R"({"shader": "UI/Default"})"),
              test::Entry("Glow.mat", R"({"shader": "UI/Default"})"),
              test::Entry("Grey.mat", R"({"shader": "grey"})"),
              test::Entry("Icons.asset",
                          R"({"kind": "sprites", "sheet": "icons.png",
                                                 "glyphs": [{"name": "coin", "rect": [0, 0, 4, 4]}]})",
                          {}, "engine.RichTextSpriteAsset"),
              test::Entry("icons.png", test::PngBytes(4, 4, 0, 0, 255), {}, "engine.Texture2D")},
             false});
        world.Engine().Assets().AddCatalogFile(test::PackInto(dir / "cat", spec));
        engine::RichTextRegistry::s_Instance = nullptr;
        engine::RichTextRegistry::ClearRequests();
        Run("PUICtr = PModule.PUICtr calls = 0");
    }
    ~RichRegistry() override { engine::RichTextRegistry::ClearRequests(); }
};

TEST_F(RichRegistry, MaterialHashesWrapAsSigned32BitNumbers) {
    struct Case {
        const char* name;
        int hash;
    } cases[] = {{"", 0},
                 {"a", 97},
                 {"ab", 3299},
                 {"\xC3\xA9", 233},
                 {"GlowMaterial", -315409960},
                 {"Shadow", -998069370},
                 {"\xF0\x9F\x98\x80", 1769949}};
    for (const auto& c : cases) {
        EXPECT_EQ(PUICtr::GetTMPMatHashCode(c.name), c.hash) << c.name;
        EXPECT_EQ(Eval(std::string("PUICtr.GetTMPMatHashCode('") + c.name + "')").AsInt(), c.hash) << c.name;
    }
}

TEST_F(RichRegistry, MaterialsRegisterOnceAndAClearForgetsThem) {
    using R = engine::RichTextRegistry;
    Run("PUICtr.TMPAddMaterials({'ab', 'missing'}) PUICtr.TMPAddMaterial('ab')");
    auto ab = R::Instance()->FindMaterial(3299);
    ASSERT_NE(ab, nullptr);
    // "c " has the same hash as "ab": the first one stays.
    PUICtr::TMPAddMaterial("c ");
    EXPECT_EQ(R::Instance()->FindMaterial(3299), ab);
    EXPECT_EQ(R::ResolveMaterial("ab"), ab);

    PUICtr::TMPAddMaterial("Glow");
    EXPECT_NE(R::ResolveMaterial("Glow"), nullptr);
    Run("PUICtr.TMPClear()");
    EXPECT_EQ(R::s_Instance, nullptr);
    EXPECT_EQ(R::ResolveMaterial("Glow"), nullptr);
    PUICtr::TMPAddMaterial("Glow");
    EXPECT_NE(R::ResolveMaterial("Glow"), nullptr);
    PUICtr::TMPClear();
    PUICtr::TMPClear();  // nothing to clear
    EXPECT_EQ(R::s_Instance, nullptr);
}

TEST_F(RichRegistry, FontsArriveInTheBackgroundAndMarkupFindsThem) {
    using R = engine::RichTextRegistry;
    Run("PUICtr.TMPAddFonts({'Title', 'Nope'})");
    ASSERT_TRUE(world.StepUntil([] { return R::Instance()->FindFont(R::HashName("Title")) != nullptr; }, 5));
    auto title = R::Instance()->FindFont(R::HashName("Title"));
    EXPECT_NE(title, engine::Font::Default());
    EXPECT_EQ(R::Instance()->FindFont(R::HashName("Nope")), nullptr);

    auto node = engine::Node::Create("rich");
    node->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 100});
    auto rich = node->AddComponent<engine::RichText>();
    rich->SetText("x<font=Title>y</font>z<font=Unknown>w</font>");
    const auto& r = rich->Layout();
    ASSERT_EQ(r.glyphs.size(), 3u + std::string("<font=Unknown>w</font>").size());
    EXPECT_EQ(r.glyphs[0].font, engine::Font::Default());
    EXPECT_EQ(r.glyphs[1].font, title);
    EXPECT_EQ(r.glyphs[2].font, engine::Font::Default());
}

TEST_F(RichRegistry, RequestsAreInstalledOnceAndAnswerUnknownNames) {
    using R = engine::RichTextRegistry;
    Run(R"(
        function askFont(hash, name) calls = calls + 1 lastHash = hash lastName = name
          return PUICtr.GetDefaultFont() end
        function askMat(hash, name) return nil end
        PUICtr.AddFontAssetRequest(askFont)
        PUICtr.AddFontAssetRequest(askFont)
        PUICtr.AddMatAssetRequest(askMat)
        PUICtr.AddSpriteAssetRequest(askMat)
    )");
    EXPECT_EQ(R::RequestCount(R::Request::Font), 1u);
    EXPECT_EQ(R::RequestCount(R::Request::Material), 1u);
    EXPECT_EQ(R::RequestCount(R::Request::SpriteAsset), 1u);
    EXPECT_EQ(R::ResolveFont("Fancy"), engine::Font::Default());
    EXPECT_EQ(R::ResolveFont("Fancy"), engine::Font::Default());  // kept: asked once
    EXPECT_EQ(Eval("calls").AsInt(), 1);
    EXPECT_EQ(Eval("lastHash").AsInt(), PUICtr::GetTMPMatHashCode("Fancy"));
    EXPECT_EQ(Eval("lastName").AsString(), "Fancy");
    EXPECT_EQ(R::ResolveMaterial("Nothing"), nullptr);
    EXPECT_EQ(R::ResolveSpriteAsset("Icons"), nullptr);
    // Clearing the registry keeps the requests.
    PUICtr::TMPClear();
    EXPECT_EQ(R::ResolveFont("Fancy"), engine::Font::Default());
    EXPECT_EQ(Eval("calls").AsInt(), 2);
}

TEST_F(RichRegistry, ScriptsAnswerSpriteAssetsAndMaterialsThatRichTextsDraw) {
    using R = engine::RichTextRegistry;
    world.Engine().Screen().width = 64;
    world.Engine().Screen().height = 32;
    Run(R"(
        asked = {}
        local function load(typeName, file)
          return PSltCtr.Slt('PResCtr', true):LoadRes(typeName, file, 1)
        end
        PUICtr.AddSpriteAssetRequest(function(hash, name)
          asked[name] = (asked[name] or 0) + 1
          return load('engine.RichTextSpriteAsset', name .. '.asset')
        end)
        PUICtr.AddMatAssetRequest(function(hash, name) return load('engine.Material', name .. '.mat') end)
    )");
    auto canvasNode = engine::Node::Create("Canvas");
    auto canvas = canvasNode->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::CanvasMode::ScreenOverlay;
    canvas->FollowScreen();
    auto node = engine::Node::Create("rich", canvasNode.get());
    auto rich = node->AddComponent<engine::RichText>();
    auto rt = node->GetComponent<engine::RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({64, 32});
    rich->SetFontSize(20);
    rich->SetText("<sprite=Icons name=coin><sprite=Missing><material=Grey><sprite=Icons index=0></material>");
    world.Step();

    const auto& r = rich->Layout();
    ASSERT_EQ(r.glyphs.size(), 2u) << "the missing sheet draws nothing";
    auto pixel = [&](std::size_t q) {
        const auto* v = &r.vertices[q * 4];
        const int x = static_cast<int>((v[0].position.x + v[1].position.x) / 2);
        const int y = static_cast<int>((v[0].position.y + v[3].position.y) / 2);
        return world.Engine().Service<engine::Renderer>().Screen().Pixels()[static_cast<std::size_t>(y * 64 +
                                                                                                     x)];
    };
    EXPECT_EQ(pixel(0), engine::Rgba8(0, 0, 255, 255));
    EXPECT_EQ(pixel(1), engine::Rgba8(engine::Color(0.114f, 0.114f, 0.114f, 1))) << "blue in grey";
    EXPECT_EQ(Eval("asked.Icons").AsInt(), 1);
    EXPECT_EQ(Eval("asked.Missing").AsInt(), 1);
    // Found assets are kept; a name still unknown is asked again by the next layout.
    rich->LayOutNow();
    EXPECT_EQ(Eval("asked.Icons").AsInt(), 1);
    EXPECT_EQ(Eval("asked.Missing").AsInt(), 2);

    // Authored lists hold the sprite assets themselves.
    auto cfg = std::make_shared<PModule::TMPCfg>();
    Run("function __setcfg(c) cfg = c end");
    base::Value v(std::static_pointer_cast<base::Object>(cfg));
    std::string error;
    ASSERT_TRUE(Lua()->luaState->CallPath("__setcfg", std::span<const base::Value>(&v, 1), nullptr, &error))
        << error;
    Run("cfg.spriteArr = "
        "{engine.RichTextRegistry.instance:FindSpriteAsset(PUICtr.GetTMPMatHashCode('Icons'))}");
    ASSERT_EQ(cfg->spriteArr.size(), 1u);
    EXPECT_EQ(cfg->spriteArr[0], R::Instance()->FindSpriteAsset(R::HashName("Icons")));
    EXPECT_EQ(Eval("cfg.spriteArr[1].glyphCount").AsInt(), 1);
    EXPECT_EQ(Eval("cfg.spriteArr[1]:FindGlyph('coin')").AsInt(), 0);
    // After a clear, what was found is asked for again.
    PUICtr::TMPClear();
    rich->LayOutNow();
    EXPECT_EQ(Eval("asked.Icons").AsInt(), 2);
    EXPECT_EQ(R::Instance()->SpriteAssetCount(), 1u);
}

TEST_F(RichRegistry, TheDefaultFontIsTheEnginesOwn) {
    EXPECT_EQ(PUICtr::GetDefaultFont(), engine::Font::Default());
    EXPECT_EQ(engine::Font::BuiltIn("Arial.ttf"), nullptr);
    EXPECT_TRUE(Eval("PUICtr.GetDefaultFont() ~= nil").AsBool());
    EXPECT_TRUE(Eval("PModule.TMPCfg ~= nil").AsBool());
}

}  // namespace
