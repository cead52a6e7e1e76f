/*
 * Measures where matched text and inline quad placeholders lie in a Text component, and strips or
 * inserts the markup this takes. Strings become UTF-16 first, and positions and lengths are
 * counted in its units. RemoveRichTextIn cuts the tags out and lists them, GlyphMap or the
 * placeholder loop turns places in the stripped text into glyph numbers, and LocalLayout turns
 * those into corners. All three must work from the same string, so a changed text is stripped and
 * laid out again before it is measured.
 */
#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <stdexcept>

#include "base/Limits.h"
#include "base/Text.h"
#include "core/PSltCtr.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiLayout.h"
#include "lua/PLuaCtr.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/TextPattern.h"

namespace PModule {

namespace {

using engine::Vector3;
using Corners = PUICtr::Corners;
using MarkupList = PUICtr::MarkupList;

// The markup the text tools strip: pairs (opening, closing), then the placeholder alone.
const std::vector<std::vector<std::string>>& MarkupPatterns() {
    // An entry of one string is a placeholder that keeps a place in the layout; an entry of two is
    // a pair of tags that vanishes. RemoveRichTextIn tells them apart by the entry's size alone.
    static const std::vector<std::vector<std::string>> patterns = {
        {"<b>", "</b>"},
        {"<i>", "</i>"},
        {"<material=[0-9]>", "</material>"},
        {"<color=[#0-9A-Za-z]{3,7}>", "</color>"},
        {R"(<quad\s+(material=(-?\d+)(\.\d+)?\s+)?size=(-?\d+)(\.\d+)?\s+(x=(-?\d+)(\.\d+)?\s+)?)"
         R"((y=(-?\d+)(\.\d+)?\s+)?width=(-?\d+)(\.\d+)?\s*(\sheight=(-?\d+)(\.\d+)?)?>)"},
    };
    return patterns;
}

// Compiled patterns stay for the life of the program. Map nodes do not move, so a returned
// reference holds while others are added; RemoveRichTextIn needs this, as it keeps the closing
// pattern while fetching the opening one. Rules from callers go through Checked and do not fill
// the cache.
const TextPattern& Compiled(const std::string& p) {
    static std::map<std::string, TextPattern> cache;
    auto it = cache.find(p);
    if (it == cache.end()) it = cache.emplace(p, TextPattern(p)).first;
    return it->second;
}

// A bad rule throws std::invalid_argument, and the methods below call this before they change the
// text.
TextPattern Checked(const std::string& rule) {
    TextPattern p(rule);
    if (!p.Valid()) throw std::invalid_argument("bad text pattern \"" + rule + "\": " + p.Error());
    return p;
}

// Lists spans and leaves str alone: three numbers for a lone pattern's match, two for each tag of
// a pair. That difference in size is what later marks a placeholder. std::nullopt means the tags
// do not pair up, and RemoveRichTextIn then leaves that kind of tag in the text.
std::optional<MarkupList> RemoveTextIn(std::u16string_view str, const TextPattern& open,
                                       const TextPattern* close) {
    const auto opens = open.FindAll(str);
    MarkupList out;
    if (!close) {
        for (const auto& m : opens) out.push_back({m.start, m.length, 0});
        return out;
    }
    auto closes = close->FindAll(str);
    if (opens.size() != closes.size()) return std::nullopt;
    // Openings are ranked by where they end, closings by where they start, and equal ranks are
    // paired. Openings ending at 3 and 11 with closings starting at 4 and 12 give the pairs 3 to 4
    // and 11 to 12.
    auto sortedOpens = opens;
    std::stable_sort(sortedOpens.begin(), sortedOpens.end(),
                     [](const auto& a, const auto& b) { return a.start + a.length < b.start + b.length; });
    std::stable_sort(closes.begin(), closes.end(),
                     [](const auto& a, const auto& b) { return a.start < b.start; });
    for (std::size_t i = 0; i < sortedOpens.size(); ++i) {
        const auto& o = sortedOpens[i];
        const auto& c = closes[i];
        // At least one unit must lie between the tags: an opening that ends at 3 and a closing
        // that starts at 3 reject the whole list, not just this pair.
        if (o.start + o.length >= c.start) return std::nullopt;
        out.push_back({o.start, o.length});
        out.push_back({c.start, c.length});
    }
    return out;
}

// Each pattern is matched against the uncut str, so the spans all refer to the original text; only
// then are they removed. The list comes back ordered from last to first, which the cutting,
// GlyphMap and the placing of line feeds all rely on.
std::u16string RemoveRichTextIn(std::u16string str, MarkupList& list) {
    list.clear();
    for (const auto& entry : MarkupPatterns()) {
        const TextPattern* close = entry.size() > 1 ? &Compiled(entry[1]) : nullptr;
        if (auto found = RemoveTextIn(str, Compiled(entry[0]), close))
            list.insert(list.end(), found->begin(), found->end());
    }
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a[0] > b[0]; });
    // Sums over the entries to the left of each (those after it in the list).
    std::vector<int> lengthsLeft(list.size() + 1, 0), quadsLeft(list.size() + 1, 0);
    for (std::size_t i = list.size(); i-- > 0;) {
        lengthsLeft[i] = lengthsLeft[i + 1] + list[i][1];
        quadsLeft[i] = quadsLeft[i + 1] + (list[i].size() == 3 ? 1 : 0);
    }
    // Cutting from the end keeps the starts still to come valid. A placeholder's third number
    // becomes its place with tags gone and earlier placeholders counted as one each: at 9, behind
    // tags of 3 and 4 units and no other placeholder, it is 9 - 7 + 0 = 2.
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto& e = list[i];
        const auto start = static_cast<std::size_t>(std::max(0, e[0]));
        if (start < str.size())
            str.erase(start, std::min(static_cast<std::size_t>(e[1]), str.size() - start));
        // A placeholder stands for one laid-out character.
        if (e.size() == 3) e[2] = e[0] - lengthsLeft[i + 1] + quadsLeft[i + 1];
    }
    return str;
}

// For each count of leading units of a stripped text, how many of them get no quad of their own.
std::vector<int> NoQuadPrefix(std::u16string_view text) {
    // One element longer than the text, since element i covers the first i units. Three units of
    // which the second leaves no quad give 0, 0, 1, 1.
    std::vector<int> prefix(text.size() + 1, 0);
    for (std::size_t i = 0; i < text.size(); ++i)
        prefix[i + 1] = prefix[i] + (engine::TextLayout::LeavesNoQuad(text, i) ? 1 : 0);
    return prefix;
}

// Clamping lets callers pass counts outside the text: a negative one gives 0, one past the end
// gives the total.
int NoQuadCount(const std::vector<int>& prefix, long count) {
    return prefix[static_cast<std::size_t>(std::clamp<long>(count, 0, static_cast<long>(prefix.size()) - 1))];
}

// Where the glyphs of a stripped text are: placeholders to the left of a unit count one each,
// the units without a quad up to and including it none.
struct GlyphMap {
    std::vector<int> noQuad;
    std::vector<int> quadPlaces;  // each placeholder's place in the stripped text, ascending

    // Walks the list backwards, so from left to right, and takes off the placeholders already
    // seen: third numbers 2 and 5 give the places 2 and 4.
    GlyphMap(std::u16string_view stripped, const MarkupList& list) : noQuad(NoQuadPrefix(stripped)) {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->size() == 3) quadPlaces.push_back((*it)[2] - static_cast<int>(quadPlaces.size()));
    }
    // A placeholder at place p lies before unit p, hence upper_bound. With a placeholder at 1 and
    // unit 1 leaving no quad, unit 2 is glyph 2 + 1 - 1 = 2. A unit without a quad gets the glyph
    // before it, or -1 when there is none.
    int Of(int p) const {
        const auto k = std::upper_bound(quadPlaces.begin(), quadPlaces.end(), p) - quadPlaces.begin();
        return p + static_cast<int>(k) - NoQuadCount(noQuad, static_cast<long>(p) + 1);
    }
};

// The text's layout for its rectangle, positions in the node's local space.
struct LocalLayout {
    engine::TextLayoutResult result;
    float ppu = 1;
    // Four vertices make one quad, so glyph g owns the vertices 4g to 4g + 3.
    int Quads() const { return static_cast<int>(result.vertices.size() / 4); }
    Vector3 At(int vertex) const {
        const auto& p = result.vertices[static_cast<std::size_t>(vertex)].position;
        return {p.x / ppu, p.y / ppu, 0};
    }
    int LineOf(int glyph) const {
        const int c = result.vertices[static_cast<std::size_t>(4 * glyph)].charIndex;
        return c >= 0 && c < static_cast<int>(result.characters.size())
                   ? result.characters[static_cast<std::size_t>(c)].lineNumber
                   : 0;
    }
    // First glyph's top left and bottom left, last glyph's top right and bottom right.
    Corners Of(int first, int last) const {
        return {At(4 * first), At(4 * first + 3), At(4 * last + 1), At(4 * last + 2)};
    }
};

LocalLayout LayOut(engine::Text& text, const std::string& utf8, engine::Vector2 size) {
    LocalLayout l;
    l.ppu = text.PixelsPerUnit();
    l.result = engine::TextLayout::Generate(utf8, text.SettingsFor(size));
    return l;
}

engine::Vector2 RectSize(engine::Text& text) {
    engine::RectTransform* rt = text.GetRectTransform();
    return rt ? rt->GetRect().size() : engine::Vector2::zero;
}

// Each one lays the text out again: a call gives at most this many.
constexpr std::size_t kMostLineFeeds = 64;

// std::to_chars ignores the locale, so the decimal mark stays the point that the quad pattern
// expects. The width is written as a ratio to the height: 30 by 20 gives size 20 and width 1.5.
std::string QuadTag(float width, float height) {
    auto number = [](float v) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    };
    return "<quad size=" + number(height) + " width=" + number(width / height) + ">";
}

engine::Text* TextOf(engine::Node* t) {
    return t && t->IsLive() ? t->GetComponent<engine::Text>().get() : nullptr;
}

}  // namespace

// Only reports the spans, in UTF-16 units and not bytes. No pattern at all gives an empty list,
// while std::nullopt means that the tags of the pair do not match up.
std::optional<PUICtr::MarkupList> PUICtr::RemoveText(const std::string& str,
                                                     const std::vector<std::string>& item) {
    if (item.empty()) return MarkupList{};
    const std::u16string s = base::ToUtf16(str);
    const TextPattern open = Checked(item[0]);
    if (item.size() < 2) return RemoveTextIn(s, open, nullptr);
    const TextPattern close = Checked(item[1]);
    return RemoveTextIn(s, open, &close);
}

std::string PUICtr::RemoveRichText(const std::string& str, MarkupList& list) {
    return base::ToUtf8(RemoveRichTextIn(base::ToUtf16(str), list));
}

// Strips, matches and lays out again after each line feed it adds, and the component keeps those
// feeds. nullptr means no Text, no match, no table or a match outside the layout. newString is
// cleared without a Text, and otherwise holds the marked-up text of the last round, even on
// nullptr.
std::shared_ptr<LuaTable> PUICtr::GetCharPosInString(engine::Node* t, const std::string& matchRule,
                                                     int layout, bool wrap, std::string& newString) {
    engine::Text* text = TextOf(t);
    if (!text) {
        newString.clear();
        return nullptr;
    }
    const TextPattern pattern = Checked(matchRule);
    std::u16string marked = base::ToUtf16(text->GetText());
    // Matches that were given a line feed already: one each, so a match longer than a line
    // ends up recorded as it lies instead of breaking again and again.
    std::set<std::size_t> broken;
    std::size_t mayBreak = 0;
    for (bool firstRound = true;; firstRound = false) {
        newString = base::ToUtf8(marked);
        MarkupList list;
        const std::u16string stripped = text->InterpretsMarkup() ? RemoveRichTextIn(marked, list) : marked;
        const GlyphMap glyphs(stripped, list);
        const auto matches = pattern.FindAll(stripped);
        if (matches.empty()) return nullptr;
        // Set once, so that added feeds cannot raise the limit: 100 matches allow 64 feeds and so
        // at most 65 rounds.
        if (firstRound) mayBreak = wrap ? std::min<std::size_t>(matches.size(), kMostLineFeeds) : 0;
        auto lua = PSltCtr::Slt<PLuaCtr>(false);
        auto table = lua && lua->luaState ? lua->luaState->NewTable() : nullptr;
        if (!table) return nullptr;
        // The rebuild has to come before RectSize is read below, as it may change the rectangle
        // the text is laid out in. 1 rebuilds the text's own rectangle, a higher value the
        // parent's.
        if (engine::RectTransform* rt = text->GetRectTransform()) {
            if (layout == 1) engine::UiLayout::RebuildNow(*rt);
            if (layout > 1 && t->GetParent())
                if (auto parent = t->GetParent()->GetComponent<engine::RectTransform>())
                    engine::UiLayout::RebuildNow(*parent);
        }
        const LocalLayout laid = LayOut(*text, newString, RectSize(*text));
        static const base::TypeRef cornersType = base::Conv<Corners>::Type();
        bool again = false;
        for (std::size_t mi = 0; mi < matches.size() && !again; ++mi) {
            const auto& m = matches[mi];
            if (m.length <= 0) continue;  // nothing to put corners on
            const int first = glyphs.Of(m.start);
            const int last = glyphs.Of(m.start + m.length - 1);
            // One match outside the laid-out quads gives up the whole call, so a table never
            // silently lacks it.
            if (first < 0 || last < 0 || first >= laid.Quads() || last >= laid.Quads()) return nullptr;
            Corners corners = laid.Of(first, last);
            const std::string matched = base::ToUtf8(std::u16string_view(stripped).substr(
                static_cast<std::size_t>(m.start), static_cast<std::size_t>(m.length)));
            // Glyph quads are ink boxes, so tops differ along a line: the lines tell.
            if (!wrap || laid.LineOf(first) == laid.LineOf(last) || broken.count(mi) ||
                broken.size() >= mayBreak) {
                table->SetEntry(base::Conv<Corners>::To(corners), &cornersType, base::Value(matched));
                continue;
            }
            // Broken over two lines: start it on a line of its own, at the marked-up text's place
            // just before its first character.
            std::size_t at = static_cast<std::size_t>(m.start);
            // Turns the stripped place into one in the marked-up text by adding, from left to
            // right, each span that starts at or before it. A match at 3, with a tag of 3 units at
            // 0 and one of 4 at 5, moves to 6 and then 10. The feed thus lands behind tags that
            // directly precede the match.
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (static_cast<std::size_t>((*it)[0]) > at) break;
                at += static_cast<std::size_t>((*it)[1]);
            }
            marked.insert(std::min(at, marked.size()), u"\n");
            text->SetText(base::ToUtf8(marked));
            broken.insert(mi);
            // The feed shifts what follows it, so this round's table is dropped and built anew.
            again = true;
        }
        if (!again) return table;
    }
}

// The two floats go unused, as the sizes come from the quad tags already in the text. Corners come
// out in list order, from the last placeholder to the first, and one outside the layout is
// skipped.
std::vector<PUICtr::Corners> PUICtr::ImageTextMixed(engine::Node* t, float, float) {
    std::vector<Corners> out;
    engine::Text* text = TextOf(t);
    if (!text) return out;
    MarkupList list;
    const std::u16string stripped = RemoveRichTextIn(base::ToUtf16(text->GetText()), list);
    const std::vector<int> noQuad = NoQuadPrefix(stripped);
    const LocalLayout laid = LayOut(*text, text->GetText(), RectSize(*text));
    int quadsLeft = 0;
    for (const auto& e : list) quadsLeft += e.size() == 3 ? 1 : 0;
    for (const auto& e : list) {
        if (e.size() != 3) continue;
        --quadsLeft;
        // Its place in the stripped text: the units without a quad before it do not count.
        const int k = e[2];
        // The third number less the placeholders before it gives the plain units before it. For 5
        // with one placeholder before, those are 4 units; if two of them leave no quad, the glyph
        // is 5 - 2 = 3.
        const int v = k - NoQuadCount(noQuad, static_cast<long>(k) - quadsLeft);
        if (v < 0 || v >= laid.Quads()) continue;
        out.push_back(laid.Of(v, v));
    }
    return out;
}

// Puts a quad tag in place of each match, then measures. Without a match the text stays, and
// placeholders it already had are still measured.
std::vector<PUICtr::Corners> PUICtr::ImageTextMixed(engine::Node* t, const std::string& matchRule,
                                                    float width, float height) {
    engine::Text* text = TextOf(t);
    if (!text) return {};
    const TextPattern pattern = Checked(matchRule);
    const std::u16string s = base::ToUtf16(text->GetText());
    const auto matches = pattern.FindAll(s);
    if (!matches.empty()) {
        const std::u16string tag = base::ToUtf16(QuadTag(width, height));
        std::u16string out;
        std::size_t from = 0;
        for (const auto& m : matches) {
            out.append(s, from, static_cast<std::size_t>(m.start) - from);
            out += tag;
            from = static_cast<std::size_t>(m.start + m.length);
        }
        out.append(s, from, std::u16string::npos);
        text->SetText(base::ToUtf8(out));
    }
    return ImageTextMixed(t, width, height);
}

// Keeps the matched text and adds a tag before or behind it. Unlike the replacing overload, it
// gives std::nullopt when nothing matches.
std::optional<std::vector<PUICtr::Corners>> PUICtr::ImageTextMixed(engine::Node* t,
                                                                   const std::string& matchRule, float width,
                                                                   float height, bool before) {
    engine::Text* text = TextOf(t);
    if (!text) return std::nullopt;
    const TextPattern pattern = Checked(matchRule);
    std::u16string s = base::ToUtf16(text->GetText());
    const auto matches = pattern.FindAll(s);
    if (matches.empty()) return std::nullopt;
    const std::u16string tag = base::ToUtf16(QuadTag(width, height));
    // From the last, so the earlier positions stay where they were.
    for (auto it = matches.rbegin(); it != matches.rend(); ++it)
        s.insert(static_cast<std::size_t>(before ? it->start : it->start + it->length), tag);
    text->SetText(base::ToUtf8(s));
    return ImageTextMixed(t, width, height);
}

// Lays the text out with length as its width and the rectangle's own height, then returns the part
// that the layout reports as visible. The component's text is not changed.
std::string PUICtr::LengthLimitedText(engine::Node* t, float length) {
    engine::Text* text = TextOf(t);
    if (!text) return {};
    const engine::TextLayoutResult r =
        engine::TextLayout::Generate(text->GetText(), text->SettingsFor({length, RectSize(*text).y}));
    const std::u16string s = base::ToUtf16(text->GetText());
    // A negative count is taken as 0, and one past the text as its full size.
    std::size_t n = std::min(static_cast<std::size_t>(std::max(0, r.visibleCharCount)), s.size());
    // Never half a surrogate pair.
    if (n > 0 && n < s.size() && s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF) --n;
    return base::ToUtf8(std::u16string_view(s).substr(0, n));
}

}  // namespace PModule
