/*
 * Tests world-space rectangles against one another and sizes list items by a measured text.
 * GetVerDynItemSize tries the rules on a template node and fills a DynamicSetInfo; SetDynItem
 * writes such a record onto a node, finding the text and frame by the names in the rule stored
 * with it. Text is measured in layout pixels and divided by GetPixelsPerUnit, so the record holds
 * canvas units. No state is kept between calls.
 */
#include "scene/ui/widgets/RecycScrollTool.h"

#include <string>

#include "core/EngineExt.h"
#include "core/PSltCtr.h"
#include "engine/ui/Text.h"
#include "lua/LuaRef.h"
#include "scene/screen/PScreenCtr.h"

namespace PModule {

using engine::Vector2;

RectInfo RecycScrollTool::WorldRect(const engine::RectTransform& t) {
    const auto c = t.WorldCorners();
    return RectInfo(Vector2(c[0].x, c[0].y), Vector2(c[1].x, c[1].y), Vector2(c[2].x, c[2].y),
                    Vector2(c[3].x, c[3].y));
}

// Reads left and bottom from corner 0, top from corner 1 and right from corner 2, which presumes
// rectangles that are not rotated.
bool RecycScrollTool::IsOverLap(const RectInfo& r, const engine::RectTransform* t) {
    if (!t || !t->IsLive()) return false;
    const auto c = t->WorldCorners();
    return c[0].x < r.pos2.x && c[2].x > r.pos0.x && c[0].y < r.pos1.y && c[1].y > r.pos0.y;
}

bool RecycScrollTool::IsOverLap(const RectInfo& a, const RectInfo& b) {
    // With a spanning x 0 to 10 and b spanning 10 to 20, the test 10 < 10 fails, so a shared edge
    // gives false.
    return b.pos2.x > a.pos0.x && b.pos0.x < a.pos2.x && b.pos0.y < a.pos1.y && b.pos1.y > a.pos0.y;
}

bool RecycScrollTool::IsCover(const engine::RectTransform* bigger, const engine::RectTransform* smaller) {
    if (!bigger || !smaller) return false;
    const auto b = bigger->WorldCorners();
    const auto s = smaller->WorldCorners();
    return s[0].x >= b[0].x && s[0].y >= b[0].y && s[2].x <= b[2].x && s[2].y <= b[2].y;
}

float RecycScrollTool::GetPixelsPerUnit(const engine::TextLayoutSettings&) {
    auto screen = PSltCtr::Slt<PScreenCtr>(true);
    engine::Canvas* canvas = screen ? screen->GetCanvas() : nullptr;
    if (!canvas) return 1.0f;
    // GetVerDynItemSize divides by this value, so a zero, negative or non-finite scale is replaced
    // by 1.
    const float s = canvas->scaleFactor;
    return s > 0 && std::isfinite(s) ? s : 1.0f;
}

namespace {

// `what` must not be empty: find would match it at the same place again and the loop would not
// end.
void Erase(std::string& s, const std::string& what) {
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at))
        s.erase(at, what.size());
}

// Names are looked for from the item down; an empty name names nothing.
engine::Node* Below(engine::Node* t, const std::string& name) {
    return name.empty() ? nullptr : EngineExt::GetNodeFromChild(t, name);
}

float RectHeight(engine::Node* n) {
    auto rt = n ? n->GetComponent<engine::RectTransform>() : nullptr;
    return rt ? rt->GetRect().height : 0.0f;
}

}  // namespace

Vector2 RecycScrollTool::GetVerDynItemSize(engine::Node* t, const RecycItem& table,
                                           const std::vector<DynamicInfo>& rules, DynamicSetInfo& out) {
    out = DynamicSetInfo();
    auto itemRect = t ? t->GetComponent<engine::RectTransform>() : nullptr;
    const Vector2 itemSize = itemRect ? itemRect->GetRect().size() : Vector2::zero;
    for (const DynamicInfo& rule : rules) {
        std::string text;
        if (table.table) {
            const base::Value v = table.table->Get(rule.valueKey);
            if (v.IsString()) text = v.AsString();
        }
        // The tags go before the emptiness test, so a text of tags alone is skipped like an empty
        // one.
        Erase(text, "<u>");
        Erase(text, "</u>");
        engine::Node* textNode = Below(t, rule.transformName);
        engine::Node* frame = Below(t, rule.transformParentName);
        if (text.empty() || !textNode || !frame) continue;
        auto label = textNode->GetComponent<engine::Text>();
        if (!label) continue;
        const float oldFrameHeight = RectHeight(frame);
        engine::TextLayoutSettings settings = label->SettingsFor(Vector2::zero);
        const float ppu = GetPixelsPerUnit(settings);
        settings.scaleFactor = ppu;
        settings.generationExtents = Vector2::zero;
        const float preferred = engine::TextLayout::PreferredWidth(text, settings);
        float w = preferred / ppu;
        // The wrap width in layout pixels: the measured width itself when it fits, so that
        // rounding never wraps a text that fits.
        float wrapPixels = preferred;
        // At 2 pixels per unit, a 300 pixel text is 150 units wide; a limit of 120 makes w 120 and
        // the wrap width 240 pixels.
        if (w > rule.lengthLimit) {
            w = rule.lengthLimit;
            wrapPixels = rule.lengthLimit * ppu;
        }
        settings.generationExtents = Vector2(wrapPixels, 0);
        const float h = engine::TextLayout::PreferredHeight(text, settings) / ppu;
        const float frameW = rule.paddingLeft + w + rule.paddingRight;
        const float frameH = rule.paddingTop + h + rule.paddingBottom;
        // The text's offset from the frame's middle: with w 100, left padding 10 and right padding
        // 20, the frame is 130 wide and x is 15 - 20 = -5.
        const Vector2 textPos((frameW - w) / 2 - rule.paddingRight, (frameH - h) / 2 - rule.paddingTop);
        // The item keeps its width and grows by what the frame gained: 100 tall with a frame going
        // from 40 to 70 gives 130.
        const Vector2 result(itemSize.x, itemSize.y + frameH - oldFrameHeight);
        out.SetValues(Vector2(w, h), Vector2(frameW, frameH), textPos, result, rule);
        return result;
    }
    return Vector2::zero;
}

void RecycScrollTool::SetDynItem(const DynamicSetInfo& info, engine::Node* t) {
    // A record no rule made changes nothing: the node keeps its template's sizes.
    if (!t || (info.info.transformName.empty() && info.info.transformParentName.empty())) return;
    engine::Node* textNode = Below(t, info.info.transformName);
    engine::Node* frame = Below(t, info.info.transformParentName);
    auto textRect = textNode ? textNode->GetComponent<engine::RectTransform>() : nullptr;
    auto frameRect = frame ? frame->GetComponent<engine::RectTransform>() : nullptr;
    if (textRect) textRect->SetSizeDelta(info.textFinalSize);
    if (frameRect) frameRect->SetSizeDelta(info.finalParentSize);
    if (textRect)
        textRect->SetAnchoredPosition(
            Vector2((info.finalParentSize.x - info.textFinalSize.x) / 2 - info.info.paddingRight,
                    (info.finalParentSize.y - info.textFinalSize.y) / 2 - info.info.paddingTop));
    if (auto rt = t->GetComponent<engine::RectTransform>()) rt->SetSizeDelta(info.result);
}

}  // namespace PModule
