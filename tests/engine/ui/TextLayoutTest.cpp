/*
 * These tests pin down how text is turned into lines, per-character records and quads, and how
 * glyphs are measured and rendered. A typical case lays out a short string with a base set of
 * settings, changes a setting or two, and compares the result with numbers taken from the same
 * font's metrics, so expectations follow the font instead of being typed in as pixels. The
 * result's arrays refer to one another: characters point at their first vertex, vertices point
 * back at their character, and lines name their first character. Indices count markup and
 * whitespace too, which is why many expected values are positions in the source string.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/Limits.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace {

using engine::Font;
using engine::TextLayout;
using engine::TextLayoutResult;
using engine::TextLayoutSettings;

// Throws when there is no font, so a machine without it gets a readable test failure where the
// tests would otherwise dereference null.
const engine::FontPtr& Sans() {
    const auto& f = Font::Default();
    if (!f) throw std::runtime_error("the DejaVu Sans font is not installed");
    return f;
}

// Glyph metrics are relative to a font size of one, so they are multiplied by the pixel size. Line
// height and ascender are used the same way below.
float Advance(char32_t c, float px) {
    return Sans()->Glyph(c).advance * px;
}

// The fields not set here keep their defaults, and the tests change what they need on the returned
// copy.
TextLayoutSettings Settings(int size = 20) {
    TextLayoutSettings s;
    s.font = Sans();
    s.fontSize = size;
    return s;
}

TEST(TextLayoutTest, OneQuadPerVisibleGlyphInCornerOrderEachKnowingItsCharacter) {
    // Indices in this string: A 0, b 1, space 2, c 3, line feed 4, the tag <b> 5 to 7, d 8, the
    // closing tag 9 to 12.
    const std::string text = "Ab c\n<b>d</b>";
    const TextLayoutResult r = TextLayout::Generate(text, Settings());
    // A, b, c, d: no quads for the space, the line feed or the markup.
    ASSERT_EQ(r.vertices.size(), 16u);
    const int expectedChars[] = {0, 1, 3, 8};
    for (int q = 0; q < 4; ++q) {
        // Quad q owns the vertices 4q to 4q + 3, so the last one read here is 15. The size
        // assertion above has to stop the test first if there are fewer.
        const auto* v = &r.vertices[static_cast<std::size_t>(q) * 4];
        for (int k = 0; k < 4; ++k) EXPECT_EQ(v[k].charIndex, expectedChars[q]) << q;
        EXPECT_LT(v[0].position.x, v[1].position.x) << "top left, then top right";
        EXPECT_EQ(v[1].position.x, v[2].position.x) << "then bottom right";
        // Y grows upwards, so the top corners have the larger value.
        EXPECT_GT(v[1].position.y, v[2].position.y);
        EXPECT_EQ(v[3].position.x, v[0].position.x) << "then bottom left";
        EXPECT_EQ(v[3].position.y, v[2].position.y);
    }
    ASSERT_EQ(r.characters.size(), text.size());
    EXPECT_EQ(r.characters[2].vertexIndex, -1);
    EXPECT_GT(r.characters[2].charWidth, 0) << "the space advances";
    // The quads of A and b take vertices 0 to 7, and the space between b and c takes none, so c
    // starts at 8.
    EXPECT_EQ(r.characters[3].vertexIndex, 8);
    EXPECT_TRUE(r.characters[5].isMarkup);
    EXPECT_EQ(r.characters[5].charWidth, 0);
    EXPECT_EQ(r.characters[8].lineNumber, 1);
    // Cursors advance by the glyph metrics.
    EXPECT_FLOAT_EQ(r.characters[1].cursorPos.x - r.characters[0].cursorPos.x, Advance('A', 20));
    ASSERT_EQ(r.lines.size(), 2u);
    // The line feed at 4 still belongs to the first line. The second starts with the opening tag
    // at 5, not with the first drawn letter at 8.
    EXPECT_EQ(r.lines[1].startCharIdx, 5);
    EXPECT_FLOAT_EQ(r.lines[0].height, Sans()->LineHeight() * 20);
    EXPECT_FLOAT_EQ(r.lines[1].topY, r.lines[0].topY - r.lines[0].height);
    // Markup and whitespace count as visible characters here: 13, although four are drawn.
    EXPECT_EQ(r.visibleCharCount, static_cast<int>(text.size()));

    TextLayoutSettings plain = Settings();
    plain.richText = false;
    // With markup off, 11 of the 13 characters get a quad; the space and the line feed still get
    // none.
    EXPECT_EQ(TextLayout::Generate(text, plain).vertices.size(), 4u * 11) << "markup shown as text";
}

TEST(TextLayoutTest, TheSameInputGivesTheSameLayoutAndTheScaleFactorScalesIt) {
    TextLayoutSettings s = Settings(16);
    s.generationExtents = {300, 200};
    s.alignment = engine::TextAlign::Center;
    const std::string text = "Deterministic layout, wrapped and centred in its box.";
    const auto a = TextLayout::Generate(text, s);
    // The second run must match bit for bit, so nothing left over from the first may influence it.
    const auto b = TextLayout::Generate(text, s);
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (std::size_t i = 0; i < a.vertices.size(); ++i)
        EXPECT_TRUE(a.vertices[i].position.EqualsExact(b.vertices[i].position));

    TextLayoutSettings doubled = s;
    doubled.scaleFactor = 2;
    // The box has to grow with the scale factor. Doubled glyphs in the old box would wrap at other
    // words, and the vertices could not be compared pairwise.
    doubled.generationExtents = s.generationExtents * 2;
    const auto c = TextLayout::Generate(text, doubled);
    ASSERT_EQ(c.vertices.size(), a.vertices.size());
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        EXPECT_NEAR(c.vertices[i].position.x, 2 * a.vertices[i].position.x, 1e-3);
        EXPECT_NEAR(c.vertices[i].position.y, 2 * a.vertices[i].position.y, 1e-3);
    }
    EXPECT_NEAR(TextLayout::PreferredWidth(text, doubled), 2 * TextLayout::PreferredWidth(text, s), 1e-3);
}

TEST(TextLayoutTest, WrapsAtSpacesClipsWholeLinesAndMeasuresPreferredSizes) {
    const std::string text = "hello world again";
    const float hello = TextLayout::PreferredWidth("hello", Settings());
    const float helloWorld = TextLayout::PreferredWidth("hello world", Settings());
    TextLayoutSettings s = Settings();
    // Halfway between the two widths, "hello" fits and "hello world" does not, so the break must
    // come at the first space whatever the font's exact metrics are.
    s.generationExtents = {(hello + helloWorld) / 2, 0};
    auto r = TextLayout::Generate(text, s);
    ASSERT_EQ(r.lines.size(), 3u);
    // "hello " covers 0 to 5 and "world " covers 6 to 11, so the next lines start at 6 and 12.
    EXPECT_EQ(r.lines[1].startCharIdx, 6) << "the space stays on the line it ends";
    EXPECT_EQ(r.lines[2].startCharIdx, 12);
    EXPECT_FLOAT_EQ(r.lines[0].width, hello) << "trailing spaces do not count";
    EXPECT_NEAR(TextLayout::PreferredHeight(text, s), 3 * Sans()->LineHeight() * 20, 1e-3);
    EXPECT_NEAR(TextLayout::PreferredWidth(text, s), TextLayout::PreferredWidth(text, Settings()), 1e-3)
        << "the preferred width ignores the box";

    // Room for one and a half lines shows one.
    s.generationExtents.y = Sans()->LineHeight() * 20 * 1.5f;
    r = TextLayout::Generate(text, s);
    EXPECT_EQ(r.visibleLineCount, 1);
    // The one line shown holds five letters and its trailing space: six characters but five quads.
    EXPECT_EQ(r.visibleCharCount, 6);
    EXPECT_EQ(r.vertices.size(), 4u * 5);
    EXPECT_FALSE(r.characters[7].isVisible);
    EXPECT_EQ(r.characters[7].lineNumber, 1) << "cut lines are still laid out";

    // A word longer than the box breaks between letters, never leaving a line empty.
    s.generationExtents = {Advance('W', 20) * 2.5f, 0};
    r = TextLayout::Generate("WWWWW", s);
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[1].startCharIdx, 2);
    // No letter fits in one pixel. A line must still accept its first letter, or breaking would
    // never move forward; two letters therefore give two lines.
    s.generationExtents = {1, 0};
    EXPECT_EQ(TextLayout::Generate("WW", s).lines.size(), 2u);
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheRectangleAroundItsPivot) {
    struct Case {
        engine::TextAlign anchor;
        float left;  // of the line, for a 200 × 100 box centred on its pivot
        float top;
    };
    const float w = TextLayout::PreferredWidth("Hi", Settings());
    const float h = Sans()->LineHeight() * 20;
    // Around a central pivot the box runs from -100 to 100 across and from -50 to 50 up. A line at
    // the bottom right therefore starts at 100 - w, and its top is one line height above -50.
    const Case cases[] = {
        {engine::TextAlign::TopLeft, -100, 50},
        {engine::TextAlign::Center, -w / 2, h / 2},
        {engine::TextAlign::BottomRight, 100 - w, -50 + h},
    };
    for (const Case& c : cases) {
        TextLayoutSettings s = Settings();
        s.generationExtents = {200, 100};
        s.alignment = c.anchor;
        const auto r = TextLayout::Generate("Hi", s);
        EXPECT_NEAR(r.characters[0].cursorPos.x, c.left, 1e-3) << static_cast<int>(c.anchor);
        EXPECT_NEAR(r.lines[0].topY, c.top, 1e-3) << static_cast<int>(c.anchor);
        // The baseline lies one ascender below the line's top.
        EXPECT_NEAR(r.lines[0].baseline, c.top - Sans()->Ascender() * 20, 1e-3);
    }
    TextLayoutSettings low = Settings();
    low.generationExtents = {200, 100};
    // A pivot of zero puts the origin in the bottom left corner, so the box spans 0 to 100 upwards
    // and the first line's top is at 100 with the default alignment.
    low.pivot = {0, 0};
    EXPECT_NEAR(TextLayout::Generate("Hi", low).lines[0].topY, 100, 1e-3) << "a box above its pivot";
}

TEST(TextLayoutTest, MarkupSizesColoursAndLinksOnlyWhenWellFormed) {
    const std::string text = "a<size=40>a</size><color=#FF0000>a</color><link=\"hint\">ab</link><nope>a";
    const auto r = TextLayout::Generate(text, Settings());
    // The closing tag in the search string picks out the right "a": the first is at 0, the opening
    // tag fills 1 to 9, so this one is at 10. Byte offsets serve as character indices because the
    // text is ASCII.
    const int sized = static_cast<int>(text.find("a</size>"));
    EXPECT_FLOAT_EQ(r.characters[static_cast<std::size_t>(sized)].charWidth, Advance('a', 40));
    EXPECT_FLOAT_EQ(r.lines[0].height, Sans()->LineHeight() * 40) << "the tallest glyph sets the line";
    const int red = static_cast<int>(text.find("a</color>"));
    const auto& v =
        r.vertices[static_cast<std::size_t>(r.characters[static_cast<std::size_t>(red)].vertexIndex)];
    EXPECT_EQ(v.color, engine::Rgba8(255, 0, 0, 255));
    ASSERT_EQ(r.links.size(), 1u);
    EXPECT_EQ(r.links[0].id, "hint");
    // The end index is exclusive: the two letters of "ab" give a difference of 2.
    EXPECT_EQ(r.links[0].endCharIdx - r.links[0].firstCharIdx, 2);
    const int unknown = static_cast<int>(text.find("<nope>"));
    EXPECT_FALSE(r.characters[static_cast<std::size_t>(unknown)].isMarkup) << "an unknown tag is text";
    EXPECT_NE(r.characters[static_cast<std::size_t>(unknown) + 1].vertexIndex, -1);

    // A missing value, a negative size, an unknown colour name, a closing tag with nothing open
    // and a tag without its end. Every string starts with the bracket, so character 0 shows
    // whether the tag was taken as markup.
    for (const char* broken : {"<size=>a", "<size=-3>a", "<color=nothing>a", "</b>a", "<b"}) {
        const auto b = TextLayout::Generate(broken, Settings());
        EXPECT_FALSE(b.characters[0].isMarkup) << broken;
    }
}

TEST(TextLayoutTest, CharactersCountInUtf16UnitsAndGlyphMetricsAreReadOnce) {
    // U+00E9 is one unit, U+1D11E (a musical symbol) two.
    const std::string text = "\xC3\xA9\xF0\x9D\x84\x9Ex";
    // Seven bytes become four units: 0 for the first letter, 1 and 2 for the surrogate pair, 3 for
    // the x.
    const auto r = TextLayout::Generate(text, Settings());
    ASSERT_EQ(r.characters.size(), 4u);
    EXPECT_EQ(r.characters[2].charWidth, 0) << "the second unit of a pair";
    EXPECT_EQ(r.vertices.back().charIndex, 3);

    // The shared default font may already have had its glyphs read by other tests, so the count is
    // taken on a font loaded here.
    const auto font = Font::FromFile(Font::kDefaultPath);
    ASSERT_TRUE(font);
    TextLayoutSettings s = Settings();
    s.font = font;
    TextLayout::Generate("the same glyphs, read once", s);
    const auto reads = font->GlyphReads();
    EXPECT_GT(reads, 0u);
    // The same string needs no glyph that the first run did not read, so the counter must stand
    // still.
    TextLayout::Generate("the same glyphs, read once", s);
    EXPECT_EQ(font->GlyphReads(), reads);

    std::string error;
    EXPECT_FALSE(Font::FromBytes({1, 2, 3}, &error));
    EXPECT_FALSE(error.empty());
}

TEST(TextLayoutTest, TextsLongerThanTheLimitAreCut) {
    auto overrides = base::MakeDict({{"textChars", 4}});
    base::ApplyLimits(overrides);
    const auto r = TextLayout::Generate("abcdefgh", Settings());
    // The limit is not part of the settings, so it is lifted straight after the layout; otherwise
    // it would cut the texts of later tests as well.
    base::ApplyLimits(nullptr);
    EXPECT_EQ(r.characters.size(), 4u);
    EXPECT_EQ(r.vertices.size(), 16u);
}

}  // namespace

namespace {

TEST(TextLayoutTest, PlaceholdersAndInklessGlyphsKeepOneQuadEachInTextOrder) {
    TextLayoutSettings s = Settings();
    // A placeholder of size 20, twice as wide; a zero-width joiner has no ink but a quad; the
    // space and the line feed have none.
    const std::string text = "a<quad size=20 width=2> \xE2\x80\x8D\nb";
    const TextLayoutResult r = TextLayout::Generate(text, s);
    ASSERT_EQ(r.vertices.size(), 16u);
    EXPECT_EQ(r.vertices[4].charIndex, 1);
    // The width attribute is a factor on the size: 20 × 2 = 40 across, while the height stays 20.
    EXPECT_FLOAT_EQ(r.vertices[5].position.x - r.vertices[4].position.x, 40);
    EXPECT_FLOAT_EQ(r.vertices[4].position.y - r.vertices[7].position.y, 20);
    EXPECT_EQ(r.glyphs[1].font, nullptr);  // drawn by someone else
    EXPECT_FLOAT_EQ(r.characters[1].charWidth, 40);
    EXPECT_EQ(r.vertices[8].position.x, r.vertices[9].position.x);  // the joiner: empty quad
    // Units: a 0, space 1, line feed 2, joiner 3, an emoji's surrogate pair 4 and 5, zero-width
    // space 6, b 7. A pair's quad belongs to its first unit, so the second leaves none; unlike the
    // joiner, the zero-width space leaves none either.
    const std::u16string units = u"a \n\u200D\U0001F600\u200Bb";
    for (std::size_t c = 0; c < units.size(); ++c)
        EXPECT_EQ(TextLayout::LeavesNoQuad(units, c), c == 1 || c == 2 || c == 5 || c == 6) << c;
    // Bad placeholders and plain texts keep the tag as text.
    for (const char* bad : {"<quad width=1>", "<quad size=x width=1>", "<quad size=20 width=1 z=2>",
                            "<quad size=1e30 width=1e30>", "<quad size=-5 width=1>"}) {
        const TextLayoutResult t = TextLayout::Generate(bad, s);
        // An accepted placeholder would give 4 vertices. More than 8 means at least three quads,
        // so the tag's own letters were laid out.
        EXPECT_GT(t.vertices.size(), 8u) << bad;
    }
    s.richText = false;
    EXPECT_GT(TextLayout::Generate("<quad size=20 width=2>", s).vertices.size(), 8u);
}

}  // namespace

namespace {

TEST(TextLayoutTest, BoldAndItalicRunsAreDrawnThickerAndSlanted) {
    const TextLayoutSettings s = Settings(40);
    const TextLayoutResult plain = TextLayout::Generate("l", s);
    const TextLayoutResult bold = TextLayout::Generate("<b>l</b>", s);
    const TextLayoutResult italic = TextLayout::Generate("<i>l</i>", s);
    ASSERT_EQ(plain.vertices.size(), 4u);
    ASSERT_EQ(bold.vertices.size(), 4u);
    ASSERT_EQ(italic.vertices.size(), 4u);
    auto inkWidth = [](const TextLayoutResult& r) {
        return r.vertices[1].position.x - r.vertices[0].position.x;
    };
    EXPECT_GT(inkWidth(bold), inkWidth(plain));
    // Bold also widens the advance, so following text moves along. Italic below widens the quad to
    // hold the slanted shape but leaves the advance alone.
    EXPECT_GT(bold.contentWidth, plain.contentWidth);
    EXPECT_GT(inkWidth(italic), inkWidth(plain));
    EXPECT_FLOAT_EQ(italic.contentWidth, plain.contentWidth);
    EXPECT_EQ(bold.glyphs[0].style, engine::kGlyphBold);
    EXPECT_EQ(italic.glyphs[0].style, engine::kGlyphItalic);

    // The rendered coverage: more ink when bold; an italic stem is not upright.
    engine::GlyphBitmap p, b, i;
    ASSERT_TRUE(Sans()->RenderGlyph(U'l', 40, 2, p));
    ASSERT_TRUE(Sans()->RenderGlyph(U'l', 40, 2, b, engine::kGlyphBold));
    ASSERT_TRUE(Sans()->RenderGlyph(U'l', 40, 2, i, engine::kGlyphItalic));
    // Adds up the coverage values, a measure of drawn area that does not depend on where the glyph
    // sits in its bitmap.
    auto ink = [](const engine::GlyphBitmap& g) {
        long sum = 0;
        for (auto c : g.coverage) sum += c;
        return sum;
    };
    EXPECT_GT(ink(b), ink(p) * 1.1);
    // Where the stem's coverage is heaviest in the bottom and in the top row of the italic.
    auto heaviest = [](const engine::GlyphBitmap& g, int row) {
        int best = 0;
        // Rows are stored one after another, width values each. The strict comparison keeps the
        // leftmost column when several are equally heavy.
        for (int x = 1; x < g.width; ++x)
            if (g.coverage[static_cast<std::size_t>(row * g.width + x)] >
                g.coverage[static_cast<std::size_t>(row * g.width + best)])
                best = x;
        return best;
    };
    // An italic leans right towards its top, so the larger column in the row near the end of the
    // bitmap means rows run from bottom to top. Rows 3 and height - 4 lie equally far in from the
    // two edges.
    EXPECT_GT(heaviest(i, i.height - 4), heaviest(i, 3) + 4);
    // The upright stem may differ by one column, so the slant is told apart from rounding.
    EXPECT_LE(std::abs(heaviest(p, p.height - 4) - heaviest(p, 3)), 1);
}

}  // namespace
