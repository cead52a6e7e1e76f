/*
 * Lays out a string as lines, character records and glyph quads. Run converts the text to UTF-16
 * and passes it through four steps in a fixed order: ClassifyUnits reads markup and sizes every
 * unit, BreakLines cuts the units into spans, MeasureLines gives each span its height and decides
 * which fit, and PlaceGlyphs sets positions and writes quads. Each step keeps one entry per UTF-16
 * unit, so an index means the same character in the text, the units, the links and the result. The
 * preferred sizes use the same steps without the last one. Units hold bare pointers into the
 * settings and into the assets named by markup, so both must outlive them.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <unordered_map>

#include "base/Limits.h"
#include "base/Text.h"

namespace engine {

namespace {

// Glyph, Quad and Sprite get a quad, and Space only moves the pen. Newline ends a line. Markup,
// Trail (the second half of a surrogate pair) and Control take no room but keep their index.
enum class Unit : std::uint8_t { Glyph, Quad, Sprite, Space, Newline, Markup, Trail, Control };

// One UTF-16 unit of the text, with its size and advance already scaled to layout pixels.
struct UnitInfo {
    Unit kind = Unit::Glyph;
    char32_t code = 0;
    Font* font = nullptr;
    // Points at the shared pointer behind `font`, so that ownership is copied only for glyphs that
    // are really emitted.
    const FontPtr* fontRef = nullptr;
    float px = 0;   // glyph size in layout pixels
    float adv = 0;  // advance in layout pixels
    Color color;
    float quadHeight = 0;  // a picture placeholder's or sprite's height in layout pixels
    int style = 0;         // GlyphStyle bits
    const MaterialPtr* material = nullptr;
    const RichTextSpriteAssetPtr* sprite = nullptr;
    int spriteIndex = -1;
};

// What markup named in one layout, each name asked for once; entries never move.
struct NamedAssets {
    // Deques, because push_back leaves the existing elements where they are. Units and markup runs
    // keep pointers to these entries while more names are added.
    std::deque<FontPtr> fonts;
    std::deque<MaterialPtr> materials;
    std::deque<RichTextSpriteAssetPtr> sprites;
    std::unordered_map<std::string, const FontPtr*> fontByName;
    std::unordered_map<std::string, const MaterialPtr*> materialByName;
    std::unordered_map<std::string, const RichTextSpriteAssetPtr*> spriteByName;
};

// The entry for `name`, asking `ask` the first time; null when it answers nothing.
template <class T, class F>
const std::shared_ptr<T>* Named(const std::string& name, std::deque<std::shared_ptr<T>>& store,
                                std::unordered_map<std::string, const std::shared_ptr<T>*>& cache,
                                const F& ask) {
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<T> found = ask(name);
    const std::shared_ptr<T>* at = nullptr;
    if (found) {
        store.push_back(std::move(found));
        at = &store.back();
    }
    // A failed lookup is stored too, as null, so an unknown name used a hundred times is still
    // asked for once.
    cache.emplace(name, at);
    return at;
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x00A0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A);
}

// Scripts written without spaces may break before or after any of their characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Keeps one output character per UTF-16 unit. Anything outside ASCII becomes '?', so it cannot
// match a tag or attribute name.
std::string Lower(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) out.push_back(c < 128 ? static_cast<char>(std::tolower(static_cast<int>(c))) : '?');
    return out;
}

std::string Unquote(std::string v) {
    // The length test keeps a lone quote, which is both the first and the last character, from
    // counting as a pair.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The state of markup while the text is read. Each kind of tag has its own stack or counter, so
// tags of different kinds may overlap, as in <b><i></b></i>, and a closing tag ends the innermost
// run of its own kind.
struct Markup {
    std::vector<Color> colors;
    std::vector<float> sizes;  // canvas units
    std::vector<TextLinkInfo> openLinks;
    std::vector<TextLinkInfo> links;
    int opened[4] = {0, 0, 0, 0};  // b, i, u, s
    // Materials of the open material runs, innermost last (null: the text's own).
    std::vector<const MaterialPtr*> materials;
    // The tag just read was a picture placeholder of this size and width (canvas units).
    bool quad = false;
    float quadSize = 0, quadWidth = 0, quadHeight = 0;
    // The tag just read was a sprite: found (asset and glyph) or not (draws nothing).
    bool sprite = false;
    const RichTextSpriteAssetPtr* spriteAsset = nullptr;
    int spriteIndex = -1;
    // Fonts named by markup, innermost last; each entry lives in `named`.
    const TextLayoutSettings* settings = nullptr;
    NamedAssets* named = nullptr;
    std::vector<const FontPtr*> fonts;
};

// The whole text must be one finite number, so "20px", "inf" and an empty value fail. `out` is
// written only on success.
bool ParseNumber(std::string_view text, float& out) {
    if (text.empty()) return false;
    // strtof needs a terminated string, which a view does not promise.
    const std::string t(text);
    char* stop = nullptr;
    const float v = std::strtof(t.c_str(), &stop);
    if (stop != t.c_str() + t.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// "quad size=20 width=1.5 [height=1] [x=..] [y=..] [material=..]": size and width are needed;
// width and height are multiples of the size.
bool ParseQuad(std::u16string_view body, Markup& m) {
    if (body.size() < 5 || Lower(body.substr(0, 4)) != "quad" || (body[4] != u' ' && body[4] != u'\t'))
        return false;
    const std::string rest = Lower(body.substr(5));
    // The negative start values make a missing size or width fail the range test below, while a
    // missing height counts as 1.
    float size = -1, width = -1, height = 1;
    std::size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
        if (i >= rest.size()) break;
        std::size_t j = i;
        while (j < rest.size() && rest[j] != ' ' && rest[j] != '\t') ++j;
        const std::string_view attr = std::string_view(rest).substr(i, j - i);
        i = j;
        const std::size_t eq = attr.find('=');
        if (eq == std::string_view::npos) return false;
        float v = 0;
        // Each value must be a number, including those of x, y and material, which are then
        // ignored.
        if (!ParseNumber(attr.substr(eq + 1), v)) return false;
        const std::string_view key = attr.substr(0, eq);
        if (key == "size")
            size = v;
        else if (key == "width")
            width = v;
        else if (key == "height")
            height = v;
        else if (key != "x" && key != "y" && key != "material")
            return false;
    }
    // Sizes past any screen stay text, so no position overflows.
    constexpr float kLargest = 16384;
    // Products are tested as well as the size. Size 200 with width 100 would be 20000, over the
    // limit, so that tag stays text.
    if (!(size >= 0 && size <= kLargest) || !(width >= 0 && width * size <= kLargest) ||
        !(height >= 0 && height * size <= kLargest))
        return false;
    // `m` is changed only after every test has passed, so a rejected tag leaves no trace. With
    // size=20 and width=1.5 the placeholder is 30 wide and 20 high.
    m.quad = true;
    m.quadSize = size;
    m.quadWidth = width * size;
    m.quadHeight = height * size;
    return true;
}

// Splits "key=value key=\"value\" ..." into pairs (keys lower case, quotes taken off); false when
// a part has no "=" or a quote is not closed.
bool SplitAttributes(std::u16string_view body, std::vector<std::pair<std::string, std::string>>& out) {
    // Reads sprite="My Icons" name=Star as (sprite, My Icons) and (name, Star). Values keep their
    // case, and a quoted one may hold blanks.
    std::size_t i = 0;
    while (i < body.size()) {
        while (i < body.size() && (body[i] == u' ' || body[i] == u'\t')) ++i;
        if (i >= body.size()) break;
        const std::size_t eq = body.find(u'=', i);
        if (eq == std::u16string_view::npos) return false;
        const std::u16string_view key = body.substr(i, eq - i);
        // A blank before the "=" is refused, as it would become part of the key.
        if (key.empty() || key.find_first_of(u" \t") != std::u16string_view::npos) return false;
        std::size_t v = eq + 1, end;
        std::u16string_view value;
        if (v < body.size() && (body[v] == u'"' || body[v] == u'\'')) {
            end = body.find(body[v], v + 1);
            if (end == std::u16string_view::npos) return false;
            value = body.substr(v + 1, end - v - 1);
            // Steps over the closing quote, so the next part starts after it.
            ++end;
        } else {
            end = v;
            while (end < body.size() && body[end] != u' ' && body[end] != u'\t') ++end;
            value = body.substr(v, end - v);
        }
        out.emplace_back(Lower(key), base::ToUtf8(std::u16string(value)));
        i = end;
    }
    return true;
}

// "sprite=Asset [index=N | name=Glyph]": whether the tag is one; what it finds goes to `m`.
bool ParseSprite(std::u16string_view body, Markup& m) {
    // Without a way to find sprite assets, the tag is left as text.
    if (body.size() < 7 || Lower(body.substr(0, 7)) != "sprite=" || !m.settings ||
        !m.settings->spriteAssetByName)
        return false;
    std::vector<std::pair<std::string, std::string>> attrs;
    if (!SplitAttributes(body, attrs) || attrs.empty() || attrs.size() > 2 || attrs[0].second.empty())
        return false;
    int index = 0;
    std::string glyph;
    bool byName = false;
    if (attrs.size() == 2) {
        const auto& [key, value] = attrs[1];
        if (key == "index") {
            char* stop = nullptr;
            const long v = std::strtol(value.c_str(), &stop, 10);
            // Takes whole numbers up to 1048576. strtol stops at its own limit for longer input,
            // which this range test then refuses.
            if (value.empty() || *stop != '\0' || v < 0 || v > (1 << 20)) return false;
            index = static_cast<int>(v);
        } else if (key == "name") {
            glyph = value;
            byName = true;
        } else {
            return false;
        }
    }
    // From here on the tag counts as markup even if nothing is found. An unknown asset or glyph
    // leaves spriteIndex at -1, and the tag disappears without drawing.
    m.sprite = true;
    m.spriteAsset =
        Named(attrs[0].second, m.named->sprites, m.named->spriteByName, m.settings->spriteAssetByName);
    m.spriteIndex = -1;
    if (!m.spriteAsset) return true;
    RichTextSpriteAsset& asset = **m.spriteAsset;
    if (byName) index = asset.FindGlyph(glyph);
    Vector4 uv;
    // GlyphUv serves here only as a test that the index can be drawn; BuildGlyphMesh asks for the
    // coordinates again.
    if (index >= 0 && asset.GlyphUv(index, uv)) m.spriteIndex = index;
    return true;
}

// A tag at text[i] ('<'): its length when it is markup, applied to `m`; 0 when it is text.
std::size_t ParseTag(std::u16string_view text, std::size_t i, Markup& m, float baseSize, int charIndex) {
    constexpr std::size_t kLongestTag = 128;
    // The first '>' ends the tag, even one inside quotes.
    const std::size_t end = text.find(u'>', i + 1);
    if (end == std::u16string_view::npos || end - i > kLongestTag) return 0;
    std::u16string_view body = text.substr(i + 1, end - i - 1);
    if (body.empty()) return 0;
    const bool closing = body.front() == u'/';
    if (closing) body.remove_prefix(1);
    // These two come first because their attributes are separated by blanks, which the name and
    // value split below does not handle.
    if (!closing && (ParseQuad(body, m) || ParseSprite(body, m))) return end - i + 1;
    const std::size_t eq = body.find(u'=');
    const std::string name = Lower(body.substr(0, eq));
    const std::string value = eq == std::u16string_view::npos
                                  ? std::string()
                                  : Unquote(base::ToUtf8(std::u16string(body.substr(eq + 1))));
    const std::size_t len = end - i + 1;
    static constexpr const char* kFlags[] = {"b", "i", "u", "s"};
    for (int f = 0; f < 4; ++f)
        if (name == kFlags[f]) {
            if (eq != std::u16string_view::npos) return 0;
            if (closing) {
                // A closing tag with nothing open is shown as text, here and for the other kinds
                // below.
                if (m.opened[f] == 0) return 0;
                --m.opened[f];
            } else {
                ++m.opened[f];
            }
            return len;
        }
    if (closing) {
        if (eq != std::u16string_view::npos) return 0;
        if (name == "color" && !m.colors.empty()) {
            m.colors.pop_back();
            return len;
        }
        if (name == "size" && !m.sizes.empty()) {
            m.sizes.pop_back();
            return len;
        }
        if (name == "font" && !m.fonts.empty()) {
            m.fonts.pop_back();
            return len;
        }
        if (name == "material" && !m.materials.empty()) {
            m.materials.pop_back();
            return len;
        }
        if (name == "link" && !m.openLinks.empty()) {
            // The end is the index of the closing tag's '<' and is exclusive. Links are listed in
            // the order they close, so an inner link comes before the one around it and FindLinkAt
            // meets it first.
            TextLinkInfo l = std::move(m.openLinks.back());
            m.openLinks.pop_back();
            l.endCharIdx = charIndex;
            m.links.push_back(std::move(l));
            return len;
        }
        return 0;
    }
    if (name == "color") {
        Color c;
        if (!TryParseColorText(value, c)) return 0;
        m.colors.push_back(c);
        return len;
    }
    if (name == "size") {
        if (value.empty()) return 0;
        char* stop = nullptr;
        const float v = std::strtof(value.c_str(), &stop);
        const std::string rest = stop ? std::string(stop) : std::string();
        if (!(v > 0) || !std::isfinite(v) || (!rest.empty() && rest != "%")) return 0;
        // A percentage applies to the innermost open size. With a base of 20, 150% gives 30, and
        // 50% inside that gives 15.
        const float current = m.sizes.empty() ? baseSize : m.sizes.back();
        m.sizes.push_back(rest == "%" ? current * v / 100.0f : v);
        return len;
    }
    if (name == "material") {
        if (value.empty()) return 0;
        // Unlike a font name, a material name that finds nothing is still consumed. Something is
        // pushed in either case, so the closing tag has an entry to remove.
        const MaterialPtr* found =
            m.settings && m.settings->materialByName
                ? Named(value, m.named->materials, m.named->materialByName, m.settings->materialByName)
                : nullptr;
        // A name without a material keeps the run's material as it was.
        m.materials.push_back(found ? found : (m.materials.empty() ? nullptr : m.materials.back()));
        return len;
    }
    if (name == "font" && m.settings && m.settings->fontByName) {
        const FontPtr* f = value.empty()
                               ? nullptr
                               : Named(value, m.named->fonts, m.named->fontByName, m.settings->fontByName);
        // A font that cannot be found leaves the tag visible as text.
        if (!f) return 0;
        m.fonts.push_back(f);
        return len;
    }
    if (name == "link") {
        // The link starts behind its own tag: <link=a> is 8 units long, so at index 5 the link
        // begins at 13.
        const int after = charIndex + static_cast<int>(len);
        m.openLinks.push_back({value, after, after});
        return len;
    }
    return 0;
}

using LineSpans = std::vector<std::pair<int, int>>;  // [start, end) of each line

// Classifies every unit and sizes its glyph; markup gives the links.
std::vector<UnitInfo> ClassifyUnits(std::u16string_view text, const TextLayoutSettings& s,
                                    const FontPtr& baseRef, float baseSize, float scale,
                                    std::vector<TextLinkInfo>& links, NamedAssets& named) {
    const int n = static_cast<int>(text.size());
    std::vector<UnitInfo> units(static_cast<std::size_t>(n));
    Markup markup;
    markup.settings = &s;
    markup.named = &named;
    for (int i = 0; i < n;) {
        UnitInfo& u = units[static_cast<std::size_t>(i)];
        const char16_t c = text[static_cast<std::size_t>(i)];
        // This refers to the FontPtr itself, not to the slot of the `fonts` stack, so its address
        // stays valid when tags push to or pop from that stack.
        const FontPtr& mainRef = markup.fonts.empty() ? baseRef : *markup.fonts.back();
        Font* main = mainRef.get();
        if (s.richText && c == u'<') {
            // ParseTag sets these flags but never clears them, so one left from an earlier tag
            // would make this tag a picture too.
            markup.quad = false;
            markup.sprite = false;
            if (std::size_t len = ParseTag(text, static_cast<std::size_t>(i), markup, baseSize, i)) {
                // All units of the tag are hidden first. A sprite or placeholder then takes back
                // the first one, so this order matters.
                for (std::size_t k = 0; k < len; ++k)
                    units[static_cast<std::size_t>(i) + k].kind = Unit::Markup;
                if (markup.sprite && markup.spriteIndex >= 0) {
                    // A sprite takes a glyph's place, as high as the run's font size.
                    const RichTextSpriteAsset& asset = **markup.spriteAsset;
                    const PixelRect& r = asset.Glyphs()[static_cast<std::size_t>(markup.spriteIndex)].rect;
                    u.kind = Unit::Sprite;
                    u.font = main;
                    u.fontRef = &mainRef;
                    u.color = markup.colors.empty() ? s.color : markup.colors.back();
                    u.px = (markup.sizes.empty() ? baseSize : markup.sizes.back()) * scale;
                    u.quadHeight = u.px;
                    // Keeps the sprite's proportions: a 32 by 16 picture at 20 pixels is 20 high
                    // and 40 wide.
                    u.adv = u.px * static_cast<float>(r.width) / static_cast<float>(r.height);
                    u.sprite = markup.spriteAsset;
                    u.spriteIndex = markup.spriteIndex;
                    u.material = markup.materials.empty() ? nullptr : markup.materials.back();
                }
                if (markup.quad) {
                    // A picture placeholder takes the room of one glyph, drawn by someone else.
                    u.kind = Unit::Quad;
                    u.font = main;
                    u.fontRef = &mainRef;
                    u.color = markup.colors.empty() ? s.color : markup.colors.back();
                    u.px = markup.quadSize * scale;
                    u.adv = markup.quadWidth * scale;
                    u.quadHeight = markup.quadHeight * scale;
                }
                i += static_cast<int>(len);
                continue;
            }
        }
        char32_t code = c;
        int width = 1;
        // Joins a surrogate pair into one character. For D83D DE00 that is 0x10000 + 0xF400 +
        // 0x200 = 0x1F600. A half without its partner stays a character of its own.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[static_cast<std::size_t>(i) + 1] >= 0xDC00 &&
            text[static_cast<std::size_t>(i) + 1] <= 0xDFFF) {
            code = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) +
                   (static_cast<char32_t>(text[static_cast<std::size_t>(i) + 1]) - 0xDC00);
            width = 2;
            units[static_cast<std::size_t>(i) + 1].kind = Unit::Trail;
        }
        u.code = code;
        u.color = markup.colors.empty() ? s.color : markup.colors.back();
        // Set for newlines as well, because MeasureLines takes the height of an empty line from
        // it.
        u.px = (markup.sizes.empty() ? baseSize : markup.sizes.back()) * scale;
        // Tested before the control range, which contains the newline too.
        if (code == '\n') {
            u.kind = Unit::Newline;
        } else if (code < 0x20 || code == 0x200B || code == 0xFEFF) {
            u.kind = Unit::Control;
        } else {
            u.kind = IsSpace(code) ? Unit::Space : Unit::Glyph;
            u.font = main;
            u.fontRef = &mainRef;
            // The first fallback that has the character wins. If none has it, the main font stays,
            // so `font` is never left null.
            if (!main->HasCharacter(code))
                for (const FontPtr& f : s.fallbackFonts)
                    if (f && f->HasCharacter(code)) {
                        u.font = f.get();
                        u.fontRef = &f;
                        break;
                    }
            u.style = (markup.opened[0] > 0 ? kGlyphBold : 0) | (markup.opened[1] > 0 ? kGlyphItalic : 0);
            u.material = markup.materials.empty() ? nullptr : markup.materials.back();
            // Font metrics are per unit of size, so an advance of 0.5 at 28 pixels is 14. It must
            // be read after the fallback search, from the font that will draw the glyph.
            u.adv = u.font->Glyph(code, u.style).advance * u.px;
        }
        i += width;
    }
    // A link left open runs to the end of the text.
    for (auto& l : markup.openLinks) {
        l.endCharIdx = n;
        markup.links.push_back(std::move(l));
    }
    links = std::move(markup.links);
    return units;
}

// Breaks the units into lines no wider than `wrapWidth` (0: no limit).
LineSpans BreakLines(const std::vector<UnitInfo>& units, float wrapWidth) {
    const int n = static_cast<int>(units.size());
    const bool wrap = wrapWidth > 0;
    LineSpans spans;
    // `breakAt` is the index the next line would start at, or -1 for none, and `xAtBreak` is the
    // pen position there.
    int lineStart = 0, breakAt = -1;
    float x = 0, xAtBreak = 0;
    bool lineHasGlyph = false;
    for (int i = 0; i < n; ++i) {
        const UnitInfo& u = units[static_cast<std::size_t>(i)];
        switch (u.kind) {
            case Unit::Newline:
                // The newline belongs to the line it ends.
                spans.emplace_back(lineStart, i + 1);
                lineStart = i + 1;
                x = 0;
                breakAt = -1;
                lineHasGlyph = false;
                continue;
            case Unit::Space:
                x += u.adv;
                // The break lies behind the space, so spaces stay on the old line. They are never
                // tested against the width and cannot cause a wrap themselves.
                breakAt = i + 1;
                xAtBreak = x;
                continue;
            case Unit::Glyph:
            case Unit::Quad:
            case Unit::Sprite:
                break;
            default:
                continue;
        }
        // Pictures have code 0, so they give no break point of their own.
        if (BreaksAnywhere(u.code) && lineHasGlyph) {
            breakAt = i;
            xAtBreak = x;
        }
        // The glyph test lets one that is wider than the whole line stand alone instead of leaving
        // an empty line before it. The small tolerance keeps a line that just fills the width from
        // breaking through rounding.
        if (wrap && lineHasGlyph && x + u.adv > wrapWidth + 1e-3f) {
            if (breakAt > lineStart) {
                spans.emplace_back(lineStart, breakAt);
                lineStart = breakAt;
                // Units after the break move down with their width. At width 100, a word of 60 and
                // a space of 10 put the break at 70. If the next word passes 100 with the pen at
                // 90, the new line starts with 90 - 70 = 20 already used.
                x -= xAtBreak;
            } else {
                // Without a break point the word is cut in front of this glyph.
                spans.emplace_back(lineStart, i);
                lineStart = i;
                x = 0;
            }
            breakAt = -1;
            lineHasGlyph = lineStart < i;
        }
        x += u.adv;
        lineHasGlyph = true;
        if (BreaksAnywhere(u.code)) {
            breakAt = i + 1;
            xAtBreak = x;
        }
    }
    // Added even when empty, so empty text has one line and "a\n" has two.
    spans.emplace_back(lineStart, n);
    return spans;
}

// The line boxes and which lines fit; the ascent of each line, and in `shownHeight` the height of
// the lines that fit. `emptySize` sizes a line without glyphs.
std::vector<float> MeasureLines(const std::vector<UnitInfo>& units, const LineSpans& spans,
                                const TextLayoutSettings& s, const Font& main, float emptySize,
                                TextLayoutResult& r, float& shownHeight) {
    const int n = static_cast<int>(units.size());
    // Zero means no height limit, which is also what a rectangle without height gets.
    const float ext = s.verticalOverflow == VerticalFit::Truncate ? s.generationExtents.y : 0.0f;
    float total = 0;
    r.lines.reserve(spans.size());
    std::vector<float> ascents;
    for (const auto& [a, b] : spans) {
        float px = 0, asc = 0, lh = 0;
        float width = 0, pen = 0;
        for (int i = a; i < b; ++i) {
            const UnitInfo& u = units[static_cast<std::size_t>(i)];
            if (u.kind != Unit::Glyph && u.kind != Unit::Space && u.kind != Unit::Quad &&
                u.kind != Unit::Sprite)
                continue;
            // The largest font size, ascent and line height on the line win, each on its own, so
            // mixed sizes share one baseline.
            px = std::max(px, u.px);
            asc = std::max(asc, u.font->Ascender() * u.px);
            lh = std::max(lh, u.font->LineHeight() * u.px);
            pen += u.adv;
            // The width stops at the last unit that is not a space, so trailing spaces do not
            // shift centred or right-aligned text.
            if (u.kind != Unit::Space) width = pen;
        }
        if (px == 0) {
            // A line without glyphs takes the size of its first unit, so a bare newline inside a
            // size tag keeps that size. The span after a final newline starts at `n`, where there
            // is no unit to read.
            const float p = (a < n ? std::max(units[static_cast<std::size_t>(a)].px, 0.0f) : 0.0f);
            const float size = p > 0 ? p : emptySize;
            asc = main.Ascender() * size;
            lh = main.LineHeight() * size;
        }
        TextLineInfo line;
        line.startCharIdx = a;
        line.height = lh * s.lineSpacing;
        line.width = width;
        r.lines.push_back(line);
        // Extra line spacing is split evenly above and below. A line height of 20 with spacing 1.5
        // becomes 30, and the baseline moves down by 5.
        ascents.push_back(asc + (line.height - lh) * 0.5f);
        total += line.height;
        // Lines are kept whole. With a limit of 50 and lines of 20, the totals 20 and 40 fit and
        // 60 does not, so two lines show and shownHeight is 40.
        if (ext <= 0 || total <= ext + 1e-3f) {
            ++r.visibleLineCount;
            shownHeight = total;
        }
        r.contentWidth = std::max(r.contentWidth, width);
    }
    // Counts the cut-off lines too, unlike shownHeight.
    r.contentHeight = total;
    // The index where the first hidden line starts, so tag characters are counted as well.
    r.visibleCharCount = r.visibleLineCount < static_cast<int>(r.lines.size())
                             ? r.lines[static_cast<std::size_t>(r.visibleLineCount)].startCharIdx
                             : n;
    return ascents;
}

// Places the lines in the rectangle and the glyphs on the lines.
void PlaceGlyphs(const std::vector<UnitInfo>& units, const LineSpans& spans,
                 const std::vector<float>& ascents, float shownHeight, const TextLayoutSettings& s,
                 TextLayoutResult& r) {
    const int anchor = static_cast<int>(s.alignment);
    // Left, centre and right give 0, 0.5 and 1, and so do top, middle and bottom.
    const float kx = static_cast<float>(anchor % 3) * 0.5f, ky = static_cast<float>(anchor / 3) * 0.5f;
    const float extW = std::max(0.0f, s.generationExtents.x), extH = std::max(0.0f, s.generationExtents.y);
    const float left = -s.pivot.x * extW;
    // The origin is the pivot and y points up. With height 100, pivot 0.5, middle alignment and 40
    // shown, the top is 50 - 60 * 0.5 = 20, so the lines fill 20 to -20. Hidden lines do not
    // count, or they would push the shown ones off centre.
    float top = (1.0f - s.pivot.y) * extH - (extH - shownHeight) * ky;
    r.characters.resize(units.size());
    r.vertices.reserve(units.size() * 4);
    r.glyphs.reserve(units.size());
    for (std::size_t li = 0; li < r.lines.size(); ++li) {
        TextLineInfo& line = r.lines[li];
        line.topY = top;
        line.baseline = top - ascents[li];
        top -= line.height;
        const bool shown = static_cast<int>(li) < r.visibleLineCount;
        // A line wider than the rectangle makes the difference negative, so centred text sticks
        // out equally on both sides.
        float pen = left + (extW - line.width) * kx;
        const int a = spans[li].first, b = spans[li].second;
        for (int i = a; i < b; ++i) {
            const UnitInfo& u = units[static_cast<std::size_t>(i)];
            TextCharInfo& ci = r.characters[static_cast<std::size_t>(i)];
            // Set for every unit, including tags and hidden lines, so each character has a line
            // and a cursor position even without a quad.
            ci.lineNumber = static_cast<int>(li);
            ci.cursorPos = {pen, line.baseline};
            const bool picture = u.kind == Unit::Quad || u.kind == Unit::Sprite;
            ci.isMarkup = u.kind == Unit::Markup;
            if (u.kind != Unit::Glyph && u.kind != Unit::Space && !picture) continue;
            ci.charWidth = u.adv;
            if (u.kind != Unit::Space && shown) {
                // Every glyph and placeholder of a shown line has a quad, an inkless one an empty
                // quad at the pen, so the n-th of them is at vertex 4n.
                float x0 = pen, x1 = pen, y0 = line.baseline, y1 = line.baseline;
                if (picture) {
                    x1 = pen + u.adv;
                    // A picture stands on the font's descender line rather than on the baseline.
                    y0 = line.baseline + u.font->Descender() * u.px;
                    y1 = y0 + u.quadHeight;
                } else if (const GlyphMetrics& g = u.font->Glyph(u.code, u.style); g.HasInk()) {
                    x0 = pen + g.xMin * u.px;
                    x1 = pen + g.xMax * u.px;
                    y0 = line.baseline + g.yMin * u.px;
                    y1 = line.baseline + g.yMax * u.px;
                }
                Rgba8 col(u.color);
                // White keeps the sheet's own colours, while the run's alpha still fades the
                // sprite with its text.
                if (u.kind == Unit::Sprite) col = Rgba8(Color(1, 1, 1, u.color.a));
                // Read before the four pushes, so it names the glyph's first vertex.
                ci.vertexIndex = static_cast<int>(r.vertices.size());
                ci.isVisible = true;
                // The order is top left, top right, bottom right, bottom left, which
                // BuildGlyphMesh relies on.
                r.vertices.push_back({{x0, y1}, {0, 1}, col, i});
                r.vertices.push_back({{x1, y1}, {1, 1}, col, i});
                r.vertices.push_back({{x1, y0}, {1, 0}, col, i});
                r.vertices.push_back({{x0, y0}, {0, 0}, col, i});
                // Added together with the four vertices, which keeps glyph k matched to vertices
                // 4k onwards. A placeholder gets no font, sprite or material, so its mesh quad is
                // transparent.
                TextGlyph& g = r.glyphs.emplace_back();
                g.pixelSize = u.px;
                if (u.kind != Unit::Quad) g.material = u.material ? *u.material : nullptr;
                if (u.kind == Unit::Sprite) {
                    g.sprite = *u.sprite;
                    g.spriteIndex = u.spriteIndex;
                } else if (u.kind == Unit::Glyph) {
                    // Copies the shared pointer, so the result keeps the font alive after Run has
                    // dropped its named assets.
                    g.font = *u.fontRef;
                    g.code = u.code;
                    g.style = u.style;
                }
            }
            pen += u.adv;
        }
    }
}

}  // namespace

// Answers from the raw text alone, with the same character rules as ClassifyUnits. It does not
// know markup, so letters inside a tag give false. An index past the end gives false too.
bool TextLayout::LeavesNoQuad(std::u16string_view text, std::size_t i) {
    if (i >= text.size()) return false;
    const char16_t c = text[i];
    if (c >= 0xDC00 && c <= 0xDFFF) return i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF;
    return c == u'\n' || c < 0x20 || c == 0x200B || c == 0xFEFF || IsSpace(c);
}

// With `emit` false the result has lines, links and content sizes but no characters, glyphs or
// vertices. Without a font it is empty.
TextLayoutResult TextLayout::Run(std::string_view utf8, const TextLayoutSettings& s, bool emit) {
    TextLayoutResult r;
    const FontPtr& mainRef = s.font ? s.font : Font::Default();
    Font* main = mainRef.get();
    if (!main) return r;
    std::u16string text = base::ToUtf16(utf8);
    const auto limit = static_cast<std::size_t>(std::max<std::int64_t>(0, base::GetLimits().textChars));
    // The limit counts UTF-16 units, not characters or bytes.
    if (text.size() > limit) text.resize(limit);
    // Applies to font sizes only; generationExtents must already be in layout pixels.
    const float scale = s.scaleFactor > 0 && std::isfinite(s.scaleFactor) ? s.scaleFactor : 1.0f;
    const float baseSize = static_cast<float>(std::max(0, s.fontSize));

    // Declared here so that it lives until PlaceGlyphs has finished, because the units point into
    // it.
    NamedAssets named;
    const std::vector<UnitInfo> units = ClassifyUnits(text, s, mainRef, baseSize, scale, r.links, named);
    const LineSpans spans =
        BreakLines(units, s.horizontalOverflow == HorizontalFit::Wrap ? s.generationExtents.x : 0.0f);
    float shownHeight = 0;
    const std::vector<float> ascents = MeasureLines(units, spans, s, *main, baseSize * scale, r, shownHeight);
    if (emit) PlaceGlyphs(units, spans, ascents, shownHeight, s, r);
    return r;
}

TextLayoutResult TextLayout::Generate(std::string_view text, const TextLayoutSettings& settings) {
    return Run(text, settings, true);
}

float TextLayout::PreferredWidth(std::string_view text, const TextLayoutSettings& settings) {
    TextLayoutSettings s = settings;
    // Without wrapping, the result is the widest line as the text's own newlines divide it.
    s.horizontalOverflow = HorizontalFit::Overflow;
    s.verticalOverflow = VerticalFit::Overflow;
    return Run(text, s, false).contentWidth;
}

float TextLayout::PreferredHeight(std::string_view text, const TextLayoutSettings& settings) {
    TextLayoutSettings s = settings;
    // Only the vertical limit is lifted. Horizontal wrapping stays as the caller set it, so the
    // height depends on the width in the settings.
    s.verticalOverflow = VerticalFit::Overflow;
    return Run(text, s, false).contentHeight;
}

}  // namespace engine
