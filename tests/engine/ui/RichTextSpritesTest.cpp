/*
 * Follows sprite tags in rich text from the JSON sprite asset, through text layout, to pixels on a
 * small screen. The fixture packs a two-colour sheet and several sprite assets into a temporary
 * catalog and resets the static rich text registry around each test. The tests then check parsing
 * and loading, the room and vertices a sprite gets in a layout, and the mesh parts and colours
 * drawn after a frame. Glyph indices, vertex indices and mesh parts follow text order, so the
 * expected numbers depend on the order of the tags.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/Text.h"
#include "engine/assets/AssetSystem.h"
#include "engine/object/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextRegistry.h"
#include "engine/ui/RichTextSprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "support/AssetFixtures.h"
#include "support/World.h"

namespace {

using engine::Node;
using engine::Rgba8;
using engine::RichTextRegistry;
using engine::RichTextSpriteAsset;
using engine::TextLayout;

const Rgba8 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// A 16 × 8 sheet: a red and a blue block of 6 × 6, each holding a 4 × 4 glyph one pixel in, so
// that samples at a glyph's edge keep its colour.
std::string SheetBytes() {
    // The blocks start at x 0 and x 8, so a glyph rectangle at (1, 1) or (9, 1) has a border of
    // its own colour on each side. Filtering at the glyph's edge then cannot mix in the
    // neighbouring colour.
    engine::Texture2D sheet(16, 8);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            sheet.SetPixel(x, y, kRed);
            sheet.SetPixel(8 + x, y, kBlue);
        }
    auto png = sheet.EncodePng();
    return {png.begin(), png.end()};
}

// A glyph's index is its place in this list: ruby 0, gem 1, wide 2. The last one covers the whole
// 16 by 8 sheet and serves to test a sprite that is not square.
const char* kIcons = R"({"kind": "sprites", "sheet": "icons.png", "glyphs": [
  {"name": "ruby", "rect": [1, 1, 4, 4]}, {"name": "gem", "rect": [9, 1, 4, 4]},
  {"name": "wide", "rect": [0, 0, 16, 8]}]})";

// A 128 × 32 screen, a catalog with the sheet and its sprite asset, and an empty registry.
struct SpriteScene : ::testing::Test {
    test::World w;
    test::TempDir dir;
    // The screen size is set before any canvas exists, and At() relies on the same width of 128. A
    // failed catalog load is reported with EXPECT, since ASSERT returns from the function and
    // cannot be used in a constructor.
    SpriteScene() {
        w.Engine().Screen().width = 128;
        w.Engine().Screen().height = 32;
        engine::PackSpec s;
        s.files = {test::Entry("Icons.asset", kIcons, {}, "engine.RichTextSpriteAsset"),
                   test::Entry("Broken.asset", R"({"kind": "sprites", "sheet": "none.png", "glyphs": []})",
                               {}, "engine.RichTextSpriteAsset"),
                   test::Entry("Off.asset", R"({"kind": "sprites", "sheet": "icons.png", "glyphs": [
                       {"rect": [10, 0, 8, 8]}]})",
                               {}, "engine.RichTextSpriteAsset"),
                   test::Entry("icons.png", SheetBytes(), {}, "engine.Texture2D")};
        std::string error;
        EXPECT_TRUE(w.Engine().Assets().LoadCatalog(test::PackInto(dir.Path(), s), error)) << error;
        // The registry and its record of requests are static and outlive a test, so both are
        // cleared to keep one test's assets and names out of the next.
        RichTextRegistry::s_Instance = nullptr;
        RichTextRegistry::ClearRequests();
    }
    // The body runs before the members are destroyed, so the registry lets go of its instance
    // while the World is still alive.
    ~SpriteScene() override { RichTextRegistry::s_Instance = nullptr; }
    // CompleteNow finishes the load in place, which lets the result be read on the next line. A
    // result of another type comes back as null.
    std::shared_ptr<RichTextSpriteAsset> Load(const std::string& key) {
        auto h = w.Engine().Assets().LoadAsset(engine::AssetSystem::TypeOf<RichTextSpriteAsset>(), key);
        h.CompleteNow();
        return std::dynamic_pointer_cast<RichTextSpriteAsset>(h.Result());
    }
    // Reads the rendered screen row by row, so (10, 3) is entry 3 * 128 + 10 = 394. A frame must
    // have been stepped first, and x and y must stay within 0 to 127 and 0 to 31.
    Rgba8 At(int x, int y) {
        return w.Engine().Service<engine::Renderer>().Screen().Pixels()[static_cast<std::size_t>(y * 128 +
                                                                                                 x)];
    }
};

TEST_F(SpriteScene, SheetsLoadThroughTheCatalogAndBadFilesAreRefusedWithAReason) {
    // Each entry breaks one rule of the format, and the reason is matched as a part of the error
    // text, so the rest of the wording may change. These faults are found from the JSON alone,
    // which makes Read return null.
    struct Case {
        const char* json;
        const char* reason;
    } bad[] = {
        {R"([1])", "JSON object"},
        {R"({"kind": "atlas", "sheet": "a.png", "glyphs": []})", "\"kind\" must be \"sprites\""},
        {R"({"kind": "sprites", "glyphs": []})", "\"sheet\""},
        {R"({"kind": "sprites", "sheet": "a.png"})", "\"glyphs\""},
        {R"({"kind": "sprites", "sheet": "a.png", "glyphs": [{"rect": [0, 0, 1]}]})", "4 whole numbers"},
        {R"({"kind": "sprites", "sheet": "a.png", "glyphs": [{"rect": [0, -1, 1, 1]}]})", "4 whole numbers"},
        {R"({"kind": "sprites", "sheet": "a.png", "glyphs": [{"rect": [0, 0, 0, 1]}]})", "glyph 0 is empty"},
        {R"({"kind": "sprites", "sheet": "a.png", "glyphs": [{"name": 3, "rect": [0, 0, 1, 1]}]})",
         "\"name\""},
    };
    for (const auto& c : bad) {
        std::string error;
        EXPECT_EQ(RichTextSpriteAsset::Read(c.json, "x", error), nullptr) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << ": " << error;
    }

    auto icons = Load("Icons.asset");
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->GlyphCount(), 3);
    EXPECT_EQ(icons->FindGlyph("gem"), 1);
    EXPECT_EQ(icons->FindGlyph("none"), -1);
    engine::Vector4 uv;
    ASSERT_TRUE(icons->GlyphUv(1, uv));
    // Texture coordinates are the pixel rectangle divided by the sheet size. The gem starts at x 9
    // of 16 and ends at y 1 + 4 = 5 of 8.
    EXPECT_FLOAT_EQ(uv.x, 9.0f / 16);
    EXPECT_FLOAT_EQ(uv.w, 5.0f / 8);
    ASSERT_NE(icons->Sheet(), nullptr);
    EXPECT_EQ(icons->Sheet()->GetPixel(9, 1), kBlue);
    // Index 3 is the first one past the three glyphs.
    EXPECT_FALSE(icons->GlyphUv(3, uv));

    // A sheet that is missing, or a glyph off it, leaves the asset drawing nothing.
    for (const char* key : {"Broken.asset", "Off.asset"}) {
        auto a = Load(key);
        ASSERT_NE(a, nullptr) << key;
        // Unlike the malformed files above, these parse and yield an object, with the failure kept
        // in LastError. The glyph in Off.asset reaches x 10 + 8 = 18 on a sheet 16 wide.
        EXPECT_EQ(a->Sheet(), nullptr) << key;
        EXPECT_FALSE(a->LastError().empty()) << key;
        EXPECT_FALSE(a->GlyphUv(0, uv)) << key;
    }
}

TEST_F(SpriteScene, SpritesTakeAGlyphsPlaceAndUnknownNamesAreAskedOnceAndDrawNothing) {
    auto icons = Load("Icons.asset");
    std::map<std::string, int> asked;
    engine::TextLayoutSettings s;
    s.fontSize = 20;
    // Counts each call by name, so the test can tell one lookup per distinct name from one lookup
    // per tag. Returning null stands for a name nobody knows.
    s.spriteAssetByName = [&](std::string_view name) {
        ++asked[std::string(name)];
        return name == "Icons" ? icons : nullptr;
    };
    const std::string text =
        "Q<sprite=Icons name=gem>V<sprite=\"Icons\" index=2>W<sprite=Icons index=7><sprite=Nope>"
        "<sprite=Nope index=1><sprite='Icons' name=none>Z<sprite=Icons index=x>";
    const auto r = TextLayout::Generate(text, s);
    const std::u16string t = base::ToUtf16(text);
    // The layout has one character entry per UTF-16 unit of the source, markup included, so a tag
    // is looked up by where its first character sits in the text. The part must occur in the text,
    // and the first occurrence is taken.
    auto at = [&](const std::string& part) { return r.characters[t.find(base::ToUtf16(part))]; };
    auto adv = [](char32_t c) { return engine::Font::Default()->Glyph(c).advance * 20; };

    // The gem is as high as the font size and square; the wide glyph is twice as wide as high.
    const auto gem = at("<sprite=Icons name=gem>");
    EXPECT_FALSE(gem.isMarkup);
    EXPECT_FLOAT_EQ(gem.charWidth, 20);
    EXPECT_FLOAT_EQ(gem.cursorPos.x, at("Q").cursorPos.x + adv('Q'));
    EXPECT_FLOAT_EQ(at("V").cursorPos.x, gem.cursorPos.x + 20);
    // The height is the font size of 20 and the width follows the glyph's proportions: 20 * 16 / 8
    // = 40.
    EXPECT_FLOAT_EQ(at("<sprite=\"Icons\" index=2>").charWidth, 40);
    // Checked with ASSERT because the index is used right below and would be -1 for a character
    // that draws nothing.
    ASSERT_GE(gem.vertexIndex, 0);
    const auto* v = &r.vertices[static_cast<std::size_t>(gem.vertexIndex)];
    EXPECT_FLOAT_EQ(v[0].position.y - v[3].position.y, 20);
    // The bottom edge sits at the font's descender, so a sprite lines up with the letters beside
    // it and does not stand on the baseline.
    EXPECT_FLOAT_EQ(v[3].position.y, gem.cursorPos.y + engine::Font::Default()->Descender() * 20);
    // Each glyph owns four vertices, so dividing the first vertex index by 4 gives its entry in
    // the glyph list.
    const auto& g = r.glyphs[static_cast<std::size_t>(gem.vertexIndex / 4)];
    EXPECT_EQ(g.sprite, icons);
    EXPECT_EQ(g.spriteIndex, 1);
    EXPECT_EQ(g.font, nullptr);

    // An index past the glyphs, an unknown asset or glyph name: markup that takes no room.
    for (const char* unknown :
         {"<sprite=Icons index=7>", "<sprite=Nope>", "<sprite=Nope index=1>", "<sprite='Icons' name=none>"}) {
        EXPECT_TRUE(at(unknown).isMarkup) << unknown;
        EXPECT_EQ(at(unknown).vertexIndex, -1) << unknown;
    }
    // Four unresolved tags lie between W and Z, yet Z starts right after W's own advance.
    EXPECT_FLOAT_EQ(at("Z").cursorPos.x, at("W").cursorPos.x + adv('W'));
    // A tag that is not well formed stays text.
    EXPECT_FALSE(at("<sprite=Icons index=x>").isMarkup);
    EXPECT_GE(at("<sprite=Icons index=x>").vertexIndex, 0);
    // Icons is named in five tags and Nope in two, but each was asked for once. The failed lookup
    // is remembered within the layout as well.
    EXPECT_EQ(asked, (std::map<std::string, int>{{"Icons", 1}, {"Nope", 1}}));

    // Without a way to find sprite assets (a plain text), the markup is text.
    s.spriteAssetByName = nullptr;
    EXPECT_FALSE(TextLayout::Generate("<sprite=Icons>", s).characters[0].isMarkup);
}

TEST_F(SpriteScene, RichTextsDrawSpritesFromTheirSheetAndRunsWithTheirMaterial) {
    auto grey = std::make_shared<engine::Material>(engine::ShaderLibrary::kGrey);
    // Materials are filed under the hash of their name, which has to match the name written in the
    // material tag below.
    RichTextRegistry::Instance()->AddMaterial(RichTextRegistry::HashName("Grey"), grey);
    RichTextRegistry::Instance()->AddSpriteAsset(Load("Icons.asset"));

    auto canvasNode = Node::Create("Canvas");
    auto canvas = canvasNode->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::CanvasMode::ScreenOverlay;
    canvas->FollowScreen();
    auto n = Node::Create("rich", canvasNode.get());
    auto rich = n->AddComponent<engine::RichText>();
    auto rt = n->GetComponent<engine::RectTransform>();
    // Anchors and pivot at the lower left, with a size equal to the screen, make layout
    // coordinates equal to screen pixels. The centres computed from vertices can then be passed
    // straight to At().
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({128, 32});
    rich->SetFontSize(20);
    rich->SetColor({1, 1, 1, 1});
    // Five quads result, in this order: ruby, gem, ruby in grey, the letter in grey, and the
    // letter with the unknown material. The green colour tag is there to show that it does not
    // tint the sprite.
    rich->SetText(
        "<color=#00FF00><sprite=Icons index=0></color><sprite=Icons name=gem>"
        "<material=Grey><sprite=Icons index=0>A</material><material=Unknown>A</material>");
    w.Step();

    const auto& r = rich->Layout();
    ASSERT_EQ(r.glyphs.size(), 5u);
    // Quad q starts at vertex q * 4. Vertices 0 and 1 differ in x and vertices 0 and 3 in y, so
    // their averages give the middle of the quad.
    auto centre = [&](std::size_t q) {
        const auto* v = &r.vertices[q * 4];
        return std::pair<int, int>{static_cast<int>((v[0].position.x + v[1].position.x) / 2),
                                   static_cast<int>((v[0].position.y + v[3].position.y) / 2)};
    };
    auto [rx, ry] = centre(0);
    EXPECT_EQ(At(rx, ry), kRed) << "a sprite keeps its own colours";
    auto [bx, by] = centre(1);
    EXPECT_EQ(At(bx, by), kBlue);
    auto [gx, gy] = centre(2);
    const Rgba8 g = At(gx, gy);
    // Pure red turned to grey keeps only red's share of the brightness, 0.299, in each of the
    // three channels.
    EXPECT_EQ(g, Rgba8(engine::Color(0.299f, 0.299f, 0.299f, 1))) << "the red sprite in grey";
    // The sprite is 20 high, so its top is 10 above the centre and 12 is already outside it.
    EXPECT_NE(At(rx, ry + 12), kRed) << "nothing above the sprite";
    EXPECT_EQ(At(rx, ry + 12), kBlack);

    // Sprites are parts of their own drawn from the sheet; runs carry their material.
    const auto& parts = rich->GetMesh().Parts();
    // A part ends where the texture or the material changes. The first two sprites share both,
    // giving 2 quads * 6 indices = 12, and the other three quads each stand alone.
    ASSERT_EQ(parts.size(), 4u);
    // This compares pointers, so loading the key again has to give the same sheet object that the
    // registered asset draws from.
    EXPECT_EQ(parts[0].texture, Load("Icons.asset")->Sheet());
    EXPECT_EQ(parts[0].indexCount, 12) << "the two plain sprites are one part";
    EXPECT_EQ(parts[0].material, nullptr);
    EXPECT_EQ(parts[1].material, grey);
    EXPECT_EQ(parts[2].material, grey) << "the glyph of the run";
    EXPECT_NE(parts[2].texture, parts[0].texture);
    EXPECT_EQ(parts[3].material, nullptr) << "an unknown material leaves the text's own";
}

}  // namespace
