/*
 * Computes a UI node's rectangle from its parent's and keeps the layout below it steady when it
 * changes. Reads recurse upwards: a rectangle asks its parent's, which asks the next, so no size
 * is stored except the last one announced. Writes of anchors, pivot and size all pass through
 * ChangeGeometry, which saves anchored positions, applies the change, puts them back and only then
 * lets NoteSize tell the observers. The last part exposes these values to the type registry.
 */
#include "engine/ui/RectTransform.h"

#include <type_traits>
#include <utility>

#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"

namespace engine {

// Caches only which component to ask; its rectangle is computed anew on each call. A parent
// without a RectTransform leaves the cache empty, so the lookup then runs every time.
Rect RectTransform::ParentRect() const {
    Node* n = GetNode();
    Node* p = n ? n->GetParent() : nullptr;
    if (!p) return Rect::zero;
    auto prt = parentRect_.lock();
    // A kept rectangle holds its node, so one on `p` with the same version is still p's own.
    if (!prt || prt->GetNode() != p || parentVersion_ != p->ComponentsVersion() || !prt->IsLive()) {
        prt = p->GetComponent<RectTransform>();
        parentRect_ = prt;
        parentVersion_ = p->ComponentsVersion();
    }
    return prt ? prt->GetRect() : Rect::zero;
}

// The point in the parent's space that anchored position zero stands for. With a parent spanning
// -100 to 100, anchors 0 and 1 and pivot 0.25, it is -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference() const {
    const Rect p = ParentRect();
    const Vector2 a(Scalar::LerpUnbounded(anchorMin_.x, anchorMax_.x, pivot_.x),
                    Scalar::LerpUnbounded(anchorMin_.y, anchorMax_.y, pivot_.y));
    return p.min() + p.size() * a;
}

Vector2 RectTransform::GetAnchoredPosition() const {
    Node* n = GetNode();
    if (!n) return Vector2::zero;
    const Vector3& lp = n->GetLocalPosition();
    return Vector2(lp.x, lp.y) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Node* n = GetNode();
    if (!n) return;
    const Vector2 xy = AnchorReference() + v;
    // The depth is carried over, since a 2D position says nothing about z.
    n->SetLocalPosition(Vector3(xy.x, xy.y, n->GetLocalPosition().z));
}

Vector3 RectTransform::GetAnchoredPosition3D() const {
    Node* n = GetNode();
    if (!n) return Vector3::zero;
    const Vector2 a = GetAnchoredPosition();
    return Vector3(a.x, a.y, n->GetLocalPosition().z);
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    Node* n = GetNode();
    if (!n) return;
    const Vector2 xy = AnchorReference() + Vector2(v.x, v.y);
    n->SetLocalPosition(Vector3(xy.x, xy.y, v.z));
}

// With a parent 200 wide, anchors 0 and 1, size delta -20 and pivot 0.5, the width is -20 + 200 =
// 180 and x runs from -90 to 90.
Rect RectTransform::GetRect() const {
    const Rect p = ParentRect();
    const Vector2 size = sizeDelta_ + p.size() * (anchorMax_ - anchorMin_);
    return Rect(-pivot_ * size, size);
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const Rect r = GetRect();
    std::array<Vector3, 4> c = {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0),
                                Vector3(r.xMax(), r.yMax(), 0), Vector3(r.xMax(), r.yMin(), 0)};
    // Without a node the corners stay in local space.
    if (Node* n = GetNode())
        for (auto& p : c) p = n->TransformPoint(p);
    return c;
}

void RectTransform::Awake() {
    // Sets the baseline NoteSize compares with. One already noted is kept.
    if (!knownRect_) knownRect_ = GetRect();
}

// Compares the present rectangle with the last noted one and tells the live observers on the node.
// The first call without a baseline only records. A change of both size and position is told as a
// resize alone.
void RectTransform::NoteSize() {
    const Rect r = GetRect();
    const bool resized = knownRect_ && !(knownRect_->size() == r.size());
    const bool moved = knownRect_ && !resized && !(knownRect_->position() == r.position());
    // Stored before the observers run, so a geometry change made inside one is compared with this
    // rectangle and not with the older one.
    knownRect_ = r;
    if (!resized && !moved) return;
    Node* n = GetNode();
    if (!n) return;
    for (const auto& c : n->Components())
        if (auto* o = dynamic_cast<RectSizeObserver*>(c.get()); o && c->IsLive()) {
            if (resized)
                o->OnRectSizeChanged();
            else
                o->OnRectMoved();
        }
}

template <class F>
void RectTransform::ChangeGeometry(F apply) {
    Node* n = GetNode();
    // With no node there is no position to restore and nobody to tell.
    if (!n) {
        apply();
        return;
    }
    // The anchored positions of this rectangle and those below, parents first, so each is put
    // back against its new parent (a moved anchor carries the rectangle with it).
    std::vector<std::pair<std::shared_ptr<RectTransform>, Vector3>> below;
    const Vector3 own = GetAnchoredPosition3D();
    n->Walk([&](Node* x) {
        if (x == n) return true;
        auto rt = x->GetComponent<RectTransform>();
        // Rectangles under a node without one do not depend on this rectangle, as ParentRect looks
        // only at the direct parent.
        if (!rt) return false;
        below.emplace_back(rt, rt->GetAnchoredPosition3D());
        return true;
    });
    // Everything above must be read before this, because anchored positions are worked out from
    // the current geometry.
    apply();
    SetAnchoredPosition3D(own);
    for (auto& [rt, anchored] : below) rt->SetAnchoredPosition3D(anchored);
    // Runs after all positions are back, so observers see the finished layout and not one half
    // restored. The shared pointers in the list keep the rectangles alive meanwhile.
    NoteSize();
    for (auto& [rt, anchored] : below) rt->NoteSize();
}

void RectTransform::SetGeometry(Vector2 RectTransform::*field, Vector2 v) {
    // An exact comparison: even a tiny difference is applied, while an equal value skips the walk
    // over the nodes below.
    if (v.EqualsExact(this->*field)) return;
    ChangeGeometry([&] { this->*field = v; });
}

void RectTransform::SetAnchorMin(Vector2 v) {
    SetGeometry(&RectTransform::anchorMin_, v);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    SetGeometry(&RectTransform::anchorMax_, v);
}

void RectTransform::SetPivot(Vector2 v) {
    SetGeometry(&RectTransform::pivot_, v);
}

void RectTransform::SetSizeDelta(Vector2 v) {
    SetGeometry(&RectTransform::sizeDelta_, v);
}

void RectTransform::SetSizeAlong(int axis, float size) {
    if (axis != 0 && axis != 1) return;
    const Rect p = ParentRect();
    Vector2 d = sizeDelta_;
    // GetRect's size formula solved for the delta: to be 150 wide in a parent of 200 with anchors
    // 0.25 and 0.75, the delta is 150 - 200 * 0.5 = 50.
    d[axis] = size - p.size()[axis] * (anchorMax_[axis] - anchorMin_[axis]);
    SetSizeDelta(d);
}

namespace {

base::Value VecValue(Vector2 v) {
    return base::MakeDict({{"x", v.x}, {"y", v.y}});
}
base::Value VecValue(Vector3 v) {
    return base::MakeDict({{"x", v.x}, {"y", v.y}, {"z", v.z}});
}

// A dictionary {x, y[, z]} or a list [x, y[, z]] of numbers; anything else keeps `current`.
template <class V, int N>
V VecFrom(const base::Value& v, V current) {
    // All or nothing: one missing or non-numeric part discards those already read. Extra
    // dictionary keys are ignored, but a list must have exactly N entries.
    static constexpr const char* kKeys[] = {"x", "y", "z"};
    V out = current;
    if (const auto& d = v.AsDict()) {
        for (int i = 0; i < N; ++i) {
            const base::Value* e = d->Find(kKeys[i]);
            if (!e || !e->IsNumber()) return current;
            out[i] = e->AsFloat();
        }
        return out;
    }
    if (const auto& l = v.AsList()) {
        if (l->size() != N) return current;
        for (int i = 0; i < N; ++i) {
            if (!(*l)[static_cast<std::size_t>(i)].IsNumber()) return current;
            out[i] = (*l)[static_cast<std::size_t>(i)].AsFloat();
        }
        return out;
    }
    return current;
}

// Getter and setter are template arguments, so the two functions need no captures. A malformed
// value makes the setter write back what the getter returns, which leaves the property as it was.
template <auto Get, auto Set>
void AddVectorProperty(base::ClassBuilder<RectTransform>& b, const char* name) {
    using V = std::decay_t<decltype((std::declval<RectTransform&>().*Get)())>;
    constexpr int N = std::is_same_v<V, Vector2> ? 2 : 3;
    b.Property(
        name, [](RectTransform& r) { return VecValue((r.*Get)()); },
        [](RectTransform& r, base::Value v) { (r.*Set)(VecFrom<V, N>(v, (r.*Get)())); });
}

}  // namespace

void RegisterRectTransformType() {
    static bool done = false;
    // Later calls do nothing, so the type is registered once.
    if (done) return;
    done = true;
    auto b = ComponentClass<RectTransform>("engine.RectTransform", "engine");
    b.Base<Component>();
    // Anchors and pivot come before the anchored position, so that copies and templates place
    // the node against the final anchors.
    AddVectorProperty<&RectTransform::GetAnchorMin, &RectTransform::SetAnchorMin>(b, "anchorMin");
    AddVectorProperty<&RectTransform::GetAnchorMax, &RectTransform::SetAnchorMax>(b, "anchorMax");
    AddVectorProperty<&RectTransform::GetPivot, &RectTransform::SetPivot>(b, "pivot");
    AddVectorProperty<&RectTransform::GetSizeDelta, &RectTransform::SetSizeDelta>(b, "sizeDelta");
    AddVectorProperty<&RectTransform::GetAnchoredPosition, &RectTransform::SetAnchoredPosition>(
        b, "anchoredPosition");
    // Shares x and y with the property before it and adds the local z.
    AddVectorProperty<&RectTransform::GetAnchoredPosition3D, &RectTransform::SetAnchoredPosition3D>(
        b, "anchoredPosition3D");
    b.Method("SetSizeAlong", &RectTransform::SetSizeAlong).Params({"axis", "size"});
    b.Method("WorldCorners", [](RectTransform& r) {
        const auto c = r.WorldCorners();
        return std::vector<Vector3>(c.begin(), c.end());
    });
    // Given no setter, because the rectangle is derived from the other properties.
    b.Property("rect", [](RectTransform& r) {
        const Rect x = r.GetRect();
        return base::Value(
            base::MakeDict({{"x", x.x}, {"y", x.y}, {"width", x.width}, {"height", x.height}}));
    });
}

}  // namespace engine
