/*
 * Answers ray queries over the enabled colliders and keeps the names of the 32 layers. Both the
 * collider list and the name table are services of the current engine. Colliders join the list in
 * OnEnable and leave it in OnDisable; RaycastAll filters it by state and layer, asks each
 * remaining shape through IntersectRay and sorts the answers, and Raycast takes the first of them.
 * The conversions at the end carry a RayHit to and from a dictionary for bound callers.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/object/Engine.h"

namespace engine {

namespace {

// Holds plain pointers without owning them, in the order of enabling, so a collider must be
// disabled before it is destroyed.
struct ColliderSet {
    explicit ColliderSet(Engine&) {}
    std::vector<Collider*> colliders;
};

struct LayerTable {
    explicit LayerTable(Engine&) {
        names[0] = "Default";
        names[5] = "UI";
    }
    std::array<std::string, 32> names;
};

LayerTable* FindLayerTable() {
    Engine* e = Engine::CurrentOrNull();
    return e ? &e->Service<LayerTable>() : nullptr;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void Collider::OnEnable() {
    Engine::Current().Service<ColliderSet>().colliders.push_back(this);
}

void Collider::OnDisable() {
    auto& v = Engine::Current().Service<ColliderSet>().colliders;
    // Erasing this way keeps the others in order, which decides ties in RaycastAll.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Clips the ray against the three pairs of faces in turn. tNear is the latest entry and tFar the
// earliest exit; once entry lies beyond exit the ray misses. For the default box, a local origin
// of (0, 0, -2) and direction (0, 0, 1), the z pair gives 1.5 and 2.5, so the hit is at 1.5 with
// local normal (0, 0, -1).
bool BoxCollider::IntersectRay(const Ray& ray, float maxDistance, RayHit& hit) const {
    const Node* n = GetNode();
    if (!n) return false;
    // In the box's own space the ray keeps its parameter: a point at t there is the world
    // point at distance t.
    const Matrix4 toLocal = n->WorldToLocalMatrix();
    const Vector3 o = toLocal.TransformPoint(ray.origin);
    const Vector3 d = toLocal.TransformDirection(ray.direction);
    const Vector3 mn = center - size * 0.5f, mx = center + size * 0.5f;
    float tNear = -Physics::kInfinity, tFar = Physics::kInfinity;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them: it is between them all along or
        // misses. This also avoids dividing by zero.
        if (d[i] == 0.0f) {
            if (o[i] < mn[i] || o[i] > mx[i]) return false;
            continue;
        }
        float t0 = (mn[i] - o[i]) / d[i], t1 = (mx[i] - o[i]) / d[i];
        float s = -1.0f;  // entering through the lower face
        // Going down the axis, the ray meets the upper face first, so the outward normal points up
        // the axis.
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        if (t0 > tNear) {
            tNear = t0;
            axis = i;
            sign = s;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    // A negative entry means the box lies behind the origin or the origin is inside it.
    if (axis < 0 || tNear < 0 || tNear > maxDistance || !std::isfinite(tNear)) return false;
    Vector3 localNormal = Vector3::zero;
    localNormal[axis] = sign;
    hit.distance = tNear;
    hit.point = ray.GetPoint(tNear);
    // Normals go to the world by the inverse transpose, which keeps them perpendicular to the
    // faces under uneven scale. toLocal is already the inverse, so only the transpose remains.
    hit.normal = toLocal.Transposed().TransformDirection(localNormal).Normalized();
    return true;
}

// Solves for the nearer point where the ray is r away from the centre. The formula leaves out the
// squared length of the direction, so it relies on a unit direction. With r 0.5 and an origin 3
// away, heading for the centre: b is -3, cc 8.75, disc 0.25, and t is 3 - 0.5 = 2.5.
bool SphereCollider::IntersectRay(const Ray& ray, float maxDistance, RayHit& hit) const {
    const Node* n = GetNode();
    if (!n) return false;
    const Vector3 c = n->TransformPoint(center);
    const Vector3 s = n->GetWorldScale();
    const float r = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    const Vector3 oc = ray.origin - c;
    const float b = Vector3::Dot(oc, ray.direction);
    const float cc = Vector3::Dot(oc, oc) - r * r;
    if (cc < 0) return false;  // starts inside
    const float disc = b * b - cc;
    if (disc < 0) return false;
    const float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxDistance) return false;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = (hit.point - c).Normalized();
    return true;
}

std::vector<RayHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RayHit> hits;
    Engine* e = Engine::CurrentOrNull();
    // An infinite maxDistance is let through, as it is the default; NaN is refused because
    // comparisons with it would let hits slip past the limit.
    if (!e || !Finite(ray.origin) || !Finite(ray.direction) || ray.direction == Vector3::zero ||
        std::isnan(maxDistance))
        return hits;
    // Unsigned, so that layer 31 can be tested like the others; -1 becomes a mask with all 32 bits
    // set.
    const auto mask = static_cast<unsigned>(layerMask);
    for (Collider* c : e->Service<ColliderSet>().colliders) {
        if (!c->IsActiveAndEnabled() || !(mask & (1u << c->GetNode()->GetLayer()))) continue;
        RayHit h;
        if (!c->IntersectRay(ray, maxDistance, h)) continue;
        h.collider = Ref<Collider>::FromRaw(c);
        hits.push_back(std::move(h));
    }
    // A stable sort leaves hits at equal distance in list order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return hits;
}

// Leaves hit untouched when nothing is struck. The cost is that of RaycastAll, since the nearest
// is known only after the sort.
bool Physics::Raycast(const Ray& ray, RayHit& hit, float maxDistance, int layerMask) {
    auto all = RaycastAll(ray, maxDistance, layerMask);
    if (all.empty()) return false;
    hit = std::move(all.front());
    return true;
}

// When two layers share a name the lower index wins. The empty name is refused because unnamed
// layers hold empty strings and the first of them would match.
int LayerNames::LayerOf(const std::string& name) {
    LayerTable* l = FindLayerTable();
    if (!l || name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (l->names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerNames::NameOf(int layer) {
    LayerTable* l = FindLayerTable();
    if (!l || layer < 0 || layer > 31) return {};
    return l->names[static_cast<std::size_t>(layer)];
}

// Does nothing for an index outside 0..31 or without a current engine. An empty name makes the
// layer unnamed again.
void LayerNames::SetName(int layer, std::string name) {
    LayerTable* l = FindLayerTable();
    if (l && layer >= 0 && layer < 32) l->names[static_cast<std::size_t>(layer)] = std::move(name);
}

// With the initial names, "Default" and "UI" give 1 | 32 = 33.
int LayerNames::MaskOf(const std::vector<std::string>& names) {
    unsigned mask = 0;
    for (const auto& n : names) {
        const int layer = LayerOf(n);
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

void RegisterPhysicsTypes() {
    base::ClassBuilder<RayHit>("engine.RayHit", base::TypeKind::Record, "engine");
    ComponentClass<Collider>("engine.Collider", "engine").Base<Component>();
    ComponentClass<BoxCollider>("engine.BoxCollider", "engine")
        .Base<Collider>()
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    ComponentClass<SphereCollider>("engine.SphereCollider", "engine")
        .Base<Collider>()
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
    base::ClassBuilder<Physics>("engine.Physics", base::TypeKind::Static, "engine")
        .Static("Raycast",
                [](Ray ray, float maxDistance, int layerMask) -> std::optional<RayHit> {
                    // Bound callers get an optional instead of a flag and an out parameter;
                    // nullopt means no hit.
                    RayHit h;
                    if (Physics::Raycast(ray, h, maxDistance, layerMask)) return h;
                    return std::nullopt;
                },
                {base::Value(static_cast<double>(Physics::kInfinity)), -1})
        .Params({"ray", "maxDistance", "layerMask"})
        .Static("RaycastAll", &Physics::RaycastAll,
                {base::Value(static_cast<double>(Physics::kInfinity)), -1})
        .Params({"ray", "maxDistance", "layerMask"});
    base::ClassBuilder<LayerNames>("engine.LayerNames", base::TypeKind::Static, "engine")
        .Static("LayerOf", &LayerNames::LayerOf)
        .Params({"layerName"})
        .Static("NameOf", &LayerNames::NameOf)
        .Params({"layer"})
        .Static("MaskOf", &LayerNames::MaskOf)
        .Params({"layerNames"});
}

}  // namespace engine

namespace base {

// Keys that are missing leave the defaults in place, so a partial dictionary is accepted.
engine::RayHit Conv<engine::RayHit>::From(const Value& v) {
    engine::RayHit h;
    if (const DictPtr& d = v.AsDict()) {
        if (const Value* p = d->Find("point")) h.point = Conv<engine::Vector3>::From(*p);
        if (const Value* n = d->Find("normal")) h.normal = Conv<engine::Vector3>::From(*n);
        if (const Value* x = d->Find("distance")) h.distance = x->AsFloat();
        if (const Value* c = d->Find("collider"))
            h.collider = engine::Ref<engine::Collider>(c->As<engine::Collider>());
    }
    return h;
}

// Adds "node" for the reader's convenience, taken from the collider; From does not read it back.
// It is an empty value when there is no collider or the collider has no node.
Value Conv<engine::RayHit>::To(const engine::RayHit& h) {
    auto d = std::make_shared<Dict>();
    d->Append("point", Conv<engine::Vector3>::To(h.point));
    d->Append("normal", Conv<engine::Vector3>::To(h.normal));
    d->Append("distance", Value(static_cast<double>(h.distance)));
    d->Append("collider", Conv<engine::Ref<engine::Collider>>::To(h.collider));
    engine::Node* n = h.collider.Raw() ? h.collider.Raw()->GetNode() : nullptr;
    d->Append("node", n ? Value(n->shared_from_this()) : Value());
    return Value(std::move(d));
}

}  // namespace base
