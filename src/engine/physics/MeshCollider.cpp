/*
 * Tests a ray against the triangles of a mesh and reports the nearest hit. Corners are moved to
 * world space by the node's matrix at each query, so a moved node or swapped mesh needs no update
 * step.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"

namespace engine {

bool MeshCollider::IntersectRay(const Ray& ray, float maxDistance, RayHit& hit) const {
    const Node* n = GetNode();
    if (!n || !sharedMesh) return false;
    const Matrix4 toWorld = n->LocalToWorldMatrix();
    const auto& v = sharedMesh->Vertices();
    const auto& t = sharedMesh->Triangles();
    bool found = false;
    float best = maxDistance;
    // Three indices make a triangle; one or two left over at the end are ignored.
    for (std::size_t k = 0; k + 2 < t.size(); k += 3) {
        const Vector3 a = toWorld.TransformPoint(v[static_cast<std::size_t>(t[k])]);
        const Vector3 b = toWorld.TransformPoint(v[static_cast<std::size_t>(t[k + 1])]);
        const Vector3 c = toWorld.TransformPoint(v[static_cast<std::size_t>(t[k + 2])]);
        const Vector3 e1 = b - a, e2 = c - a;
        const Vector3 normal = Vector3::Cross(e1, e2);
        // Zero means the ray runs along the face or the triangle has no area. Both are skipped,
        // and so is NaN, because the comparisons below are negated.
        const float facing = Vector3::Dot(ray.direction, normal);
        // Front faces meet the ray against their normal.
        if (!(facing < 0.0f) && !(convex && facing > 0.0f)) continue;
        const Vector3 p = Vector3::Cross(ray.direction, e2);
        const float det = Vector3::Dot(e1, p);
        if (det == 0.0f || !std::isfinite(det)) continue;
        const Vector3 s = ray.origin - a;
        // The hit is a + u*e1 + w*e2, inside when u and w are not negative and sum to at most 1:
        // 0.25 and 0.5 hit, 0.7 and 0.4 miss.
        const float u = Vector3::Dot(s, p) / det;
        if (u < 0.0f || u > 1.0f) continue;
        const Vector3 q = Vector3::Cross(s, e1);
        const float w = Vector3::Dot(ray.direction, q) / det;
        if (w < 0.0f || u + w > 1.0f) continue;
        const float dist = Vector3::Dot(e2, q) / det;
        // The limit shrinks with each accepted triangle; at equal distances the later one wins.
        if (!(dist > 0.0f) || dist > best) continue;
        best = dist;
        found = true;
        hit.distance = dist;
        hit.point = ray.GetPoint(dist);
        hit.normal = (facing < 0.0f ? normal : -normal).Normalized();
    }
    return found;
}

void RegisterMeshColliderTypes() {
    ComponentClass<MeshCollider>("engine.MeshCollider", "engine")
        .Base<Collider>()
        .Field("sharedMesh", &MeshCollider::sharedMesh)
        .Field("convex", &MeshCollider::convex);
}

}  // namespace engine
