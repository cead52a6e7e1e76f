#pragma once

#include <limits>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/TypeBinding.h"

namespace engine {

class Collider;

struct RayHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Ref<Collider> collider;
};

// A shape on a node that rays can hit. The node's layer decides which masks see it. A ray that
// starts inside a shape does not hit it.
class Collider : public Component {
public:
    // The distance along the ray to the shape's surface, when it is hit within maxDistance.
    virtual bool IntersectRay(const Ray& ray, float maxDistance, RayHit& hit) const = 0;
    void OnEnable() override;
    void OnDisable() override;
};

// A box in the node's space (rotated and scaled with the node).
class BoxCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};
    bool IntersectRay(const Ray& ray, float maxDistance, RayHit& hit) const override;
};

// A sphere around a point of the node's space; its radius grows with the node's largest scale.
class SphereCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    bool IntersectRay(const Ray& ray, float maxDistance, RayHit& hit) const override;
};

// Ray queries over the enabled colliders of active nodes.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // The nearest hit within the distance on a layer of the mask.
    static bool Raycast(const Ray& ray, RayHit& hit, float maxDistance = kInfinity, int layerMask = -1);
    // Every hit within the distance, nearest first (equal distances in the order the colliders
    // were enabled).
    static std::vector<RayHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity, int layerMask = -1);
};

// The names of the 32 layers. Layer 0 is "Default" and layer 5 "UI"; the others are unnamed
// until a deployment names them.
class LayerNames {
public:
    static int LayerOf(const std::string& name);  // -1 when no layer has the name
    static std::string NameOf(int layer);         // empty outside 0..31 or when unnamed
    static void SetName(int layer, std::string name);
    // One bit per named layer; unknown names are ignored.
    static int MaskOf(const std::vector<std::string>& names);
};

void RegisterPhysicsTypes();

}  // namespace engine

namespace base {
template <>
struct Conv<engine::RayHit> {
    static engine::RayHit From(const Value& v);
    static Value To(const engine::RayHit& h);
    static TypeRef Type() { return detail::NamedRef<engine::RayHit>(); }
};
}  // namespace base
