/*
 * Lines up the members of a group one after another in one of four directions and fits a target
 * rectangle around them. Scans, added or removed members and padding changes lead to Rebuid, which
 * runs LayOut, and that ends in FitTarget. A member whose rectangle changes size clamps itself and
 * asks for Rebuid again, so Rebuid has to cope with calls from inside its own layout.
 */
#include "scene/ui/widgets/PVerHorGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Node.h"
#include "scene/ui/PUICtr.h"

namespace PModule {

namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Ends the repetition when members and layout keep triggering each other.
constexpr int kMaxRounds = 4;

RectTransform* RectOf(const PVerHorItem& item) {
    engine::Node* n = item.GetNode();
    return n && item.IsLive() ? n->GetComponent<RectTransform>().get() : nullptr;
}

RectTransform* ParentRect(const RectTransform& r) {
    engine::Node* n = r.GetNode();
    engine::Node* p = n ? n->GetParent() : nullptr;
    return p ? p->GetComponent<RectTransform>().get() : nullptr;
}

// The anchored position that puts the member's pivot on `q`, a point of its parent's space.
Vector2 AnchoredFor(RectTransform& r, Vector2 q) {
    if (RectTransform* parent = ParentRect(r)) return PUICtr::LocalPos2AnchoredPos(&r, q, parent);
    // Under a parent without a rectangle the anchors sit at its origin.
    return q;
}

// Both boxes are (xMin, yMin, xMax, yMax), so the first two take the minimum and the last two the
// maximum.
void Grow(Vector4& b, const Vector4& o) {
    b = {std::min(b.x, o.x), std::min(b.y, o.y), std::max(b.z, o.z), std::max(b.w, o.w)};
}

}  // namespace

// The box lies in the space of the node's parent: a node at x = 10 with a rectangle from -50,
// width 100 and scale 1 spans -40 to 60. Rotation isn't considered.
Vector4 PVerHorGroup::BoundsOf(const RectTransform& r) {
    const engine::Rect rc = r.GetRect();
    engine::Node* n = r.GetNode();
    const Vector3 p = n ? n->GetLocalPosition() : Vector3{0, 0, 0};
    const Vector3 s = n ? n->GetLocalScale() : Vector3{1, 1, 1};
    return {p.x + rc.x, p.y + rc.y, p.x + rc.x + s.x * rc.width, p.y + rc.y + s.y * rc.height};
}

void PVerHorGroup::Awake() {
    rect = GetComponent<RectTransform>();
    // The target's bounds and position are recorded first, because InitChildren ends in a layout
    // that can already change them.
    InitBoundOri();
    InitChildren(false);
}

void PVerHorGroup::InitBoundOri() {
    RectTransform* t = target.Get();
    if (!t || !t->GetNode()) return;
    targetBoundsOrigin = BoundsOf(*t);
    targetPosOrigin = t->GetNode()->GetLocalPosition();
}

std::vector<engine::Ref<PVerHorItem>> PVerHorGroup::InitChildren(bool reset) {
    if (!reset && scanned_) return items;
    std::vector<engine::Ref<PVerHorItem>> found;
    // Only direct children that are active in the tree count, and their child order becomes the
    // layout order.
    if (engine::Node* n = GetNode())
        for (const auto& child : n->Children())
            if (child->ActiveInTree())
                if (auto item = child->GetComponent<PVerHorItem>()) found.emplace_back(item);
    items = std::move(found);
    scanned_ = true;
    Rebuid();
    return items;
}

void PVerHorGroup::AddChild(engine::Node* t) {
    // Before Awake has set `rect` nothing is added; the scan in Awake finds the members then.
    if (!rect || !t) return;
    if (FindChildIndex(t) >= 0) return;
    // Scanning again instead of appending keeps the members in child order, and leaves out a node
    // that isn't a direct child.
    InitChildren(true);
}

int PVerHorGroup::RemoveChild(engine::Node* t) {
    if (!rect) return -1;
    const int index = FindChildIndex(t);
    if (index < 0) return -1;
    items.erase(items.begin() + index);
    // A group that is going anyway lays nothing out.
    if (engine::Node* n = GetNode(); n && !n->IsBeingDestroyed()) Rebuid();
    return index;
}

int PVerHorGroup::FindChildIndex(engine::Node* t) const {
    if (!t) return -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (const PVerHorItem* item = items[i].Raw(); item && item->GetNode() == t)
            return static_cast<int>(i);
    return -1;
}

void PVerHorGroup::SetPadding(Vector2 v) {
    m_Padding = v;
    Rebuid();
}

void PVerHorGroup::SetPaddingX(float v) {
    m_Padding.x = v;
    Rebuid();
}

void PVerHorGroup::SetPaddingY(float v) {
    m_Padding.y = v;
    Rebuid();
}

void PVerHorGroup::Rebuid() {
    // A call from within LayOut, such as from a member's OnRectSizeChanged, is only noted. Running
    // it at once would nest one layout in another.
    if (running_) {
        again_ = true;
        return;
    }
    running_ = true;
    for (int round = 0; round < kMaxRounds; ++round) {
        // Cleared before the pass, so that only requests made during it cause another one.
        again_ = false;
        LayOut();
        if (!again_) break;
    }
    running_ = false;
}

void PVerHorGroup::LayOut() {
    const int direction = static_cast<int>(m_Direction);
    if (direction < 1 || direction > 4) return;
    std::vector<RectTransform*> members;
    members.reserve(items.size());
    for (const auto& item : items)
        if (const PVerHorItem* i = item.Get())
            if (RectTransform* r = RectOf(*i)) members.push_back(r);
    // With no members the target keeps its size and position.
    if (members.empty()) return;

    Vector4 b = BoundsOf(*members.front());
    // The first member stays where it is and anchors the row. `c` is the edge from which the next
    // one follows: right for 1, bottom for 2, left for 3, top for 4.
    float c = direction == 1 ? b.z : direction == 2 ? b.y : direction == 3 ? b.x : b.w;
    for (std::size_t i = 1; i < members.size(); ++i) {
        RectTransform& r = *members[i];
        engine::Node* n = r.GetNode();
        const engine::Rect rc = r.GetRect();
        const Vector3 s = n->GetLocalScale();
        const Vector3 p = n->GetLocalPosition();
        const Vector2 pv = r.GetPivot();
        Vector2 q;
        switch (direction) {
            case 1:
                // With c = 100, padding 10, width 50, scale 1 and pivot 0.5 the pivot goes to 135
                // and `c` moves on to 160.
                q = {c + m_Padding.x + s.x * rc.width * pv.x, p.y};
                c = c + m_Padding.x + s.x * rc.width;
                break;
            case 2:
                // Going down, the member's top edge meets the gap, hence 1 - pivot: from c = 0
                // with padding 5, height 40 and pivot 0.5 the pivot goes to -25 and `c` to -45.
                q = {p.x, c - m_Padding.y - s.y * rc.height * (1 - pv.y)};
                c = c - m_Padding.y - s.y * rc.height;
                break;
            case 3:
                q = {c - m_Padding.x - s.x * rc.width * (1 - pv.x), p.y};
                c = c - m_Padding.x - s.x * rc.width;
                break;
            default:
                q = {p.x, c + m_Padding.y + s.y * rc.height * pv.y};
                c = c + m_Padding.y + s.y * rc.height;
                break;
        }
        const Vector2 anchored = AnchoredFor(r, q);
        if (std::isfinite(anchored.x) && std::isfinite(anchored.y)) r.SetAnchoredPosition(anchored);
        // The bounds are read again after the move, so the box covers the new place.
        Grow(b, BoundsOf(r));
    }
    FitTarget(b);
}

void PVerHorGroup::FitTarget(Vector4 b) {
    RectTransform* t = target.Get();
    engine::Node* tn = t ? t->GetNode() : nullptr;
    engine::Node* space = GetNode();
    if (!tn || !space) return;
    const PVerHorGroupMargin& m = m_Margin;
    // A negative margin means that its side doesn't follow the members; with four of them the
    // target is left alone.
    if (m.left < 0 && m.right < 0 && m.top < 0 && m.bottom < 0) return;
    const float xMin = m.left >= 0 ? b.x - m.left : targetBoundsOrigin.x;
    const float yMin = m.bottom >= 0 ? b.y - m.bottom : targetBoundsOrigin.y;
    const float xMax = m.right >= 0 ? b.z + m.right : targetBoundsOrigin.z;
    const float yMax = m.top >= 0 ? b.w + m.top : targetBoundsOrigin.w;
    engine::Node* parent = tn->GetParent();
    auto into = [&](Vector3 local) {
        const Vector3 world = space->TransformPoint(local);
        return parent ? parent->InverseTransformPoint(world) : world;
    };
    // The corners go through world space because the target may sit under another parent than the
    // members.
    const Vector3 p1 = into({xMin, yMin, 0});
    const Vector3 p2 = into({xMax, yMax, 0});
    // Not a positive number (an empty or inverted box, or no number at all): one unit.
    float width = p2.x - p1.x, height = p2.y - p1.y;
    if (!(width > 0)) width = 1;
    if (!(height > 0)) height = 1;
    // The minimum first, so that a maximum below it wins.
    auto clamp = [](float& v, float lo, float hi) {
        // A limit of 0 or less is off. A width of 100 with minimum 200 and maximum 150 first
        // becomes 200, then 150.
        bool clamped = false;
        if (lo > 0 && v < lo) {
            v = lo;
            clamped = true;
        }
        if (hi > 0 && v > hi) {
            v = hi;
            clamped = true;
        }
        return clamped;
    };
    const bool clampedW = clamp(width, m_TargetMinWidth, m_TargetMaxWidth);
    const bool clampedH = clamp(height, m_TargetMinHeight, m_TargetMaxHeight);
    t->SetSizeDelta({width, height});
    // Moving a parent would carry the members along, so it is only resized.
    if (m_TargetIsParent) return;
    const Vector2 pv = t->GetPivot();
    const Vector3 ts = tn->GetLocalScale();
    // A clamped axis goes back to its recorded position. Otherwise the pivot is placed inside the
    // box: from -60 with width 200, pivot 0.5 and scale 1 it lands at 40.
    const float x = clampedW ? targetPosOrigin.x : p1.x + width * pv.x * ts.x;
    const float y = clampedH ? targetPosOrigin.y : p1.y + height * pv.y * ts.y;
    if (std::isfinite(x) && std::isfinite(y)) tn->SetLocalPosition({x, y, 0});
}

// ---- members ----

engine::RectTransform* PVerHorItem::GetRectTrasnform() {
    // The search runs on the first call only and takes the nearest group, starting at the own
    // node. A node moved under another group later keeps the one found here.
    if (!taken_) {
        taken_ = true;
        rect = GetComponent<RectTransform>();
        for (engine::Node* n = GetNode(); n; n = n->GetParent())
            if (auto g = n->GetComponent<PVerHorGroup>()) {
                group = g;
                break;
            }
        if (PVerHorGroup* g = group.Get()) g->AddChild(GetNode());
    }
    return rect.Get();
}

void PVerHorItem::RebuildParent() {
    if (PVerHorGroup* g = group.Get()) g->Rebuid();
}

void PVerHorItem::Awake() {
    GetRectTrasnform();
}

void PVerHorItem::OnEnable() {
    // Brings the member back after a disable; AddChild ignores a node that is already listed.
    if (PVerHorGroup* g = group.Get()) g->AddChild(GetNode());
}

void PVerHorItem::OnDisable() {
    if (PVerHorGroup* g = group.Get()) g->RemoveChild(GetNode());
}

void PVerHorItem::OnRectSizeChanged() {
    RectTransform* r = rect.Get();
    if (!r) return;
    const Vector2 s = r->GetSizeDelta();
    // The maximum is tested first and is off at 0 or less; the minimum counts only if the maximum
    // wasn't exceeded. A width of 420 with maximum 300 becomes 300.
    if (m_MaxWidth > 0 && s.x > m_MaxWidth)
        r->SetSizeAlong(0, m_MaxWidth);
    else if (s.x < m_MinWidth)
        r->SetSizeAlong(0, m_MinWidth);
    if (m_MaxHeight > 0 && s.y > m_MaxHeight)
        r->SetSizeAlong(1, m_MaxHeight);
    else if (s.y < m_MinHeight)
        r->SetSizeAlong(1, m_MinHeight);
    // Needed even when nothing was clamped, since the places of the following members depend on
    // this size.
    RebuildParent();
}

}  // namespace PModule
