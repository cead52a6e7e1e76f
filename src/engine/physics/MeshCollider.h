#pragma once

#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"

namespace engine {

// The triangles of a mesh, placed by the node. A plain mesh collider is hit on the faces' front
// sides only (where the corners run clockwise seen from the ray); the faces of a convex one (a
// flat tile, say) are hit from either side. A ray that starts on a face does not hit it.
class MeshCollider : public Collider {
public:
    MeshPtr sharedMesh;
    bool convex = false;
    bool IntersectRay(const Ray& ray, float maxDistance, RayHit& hit) const override;
};

void RegisterMeshColliderTypes();

}  // namespace engine
