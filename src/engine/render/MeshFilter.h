#pragma once

#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/render/Material.h"

namespace engine {

// The box around a mesh's corners, by its centre and half sizes.
struct Bounds {
    Vector3 center;
    Vector3 extents;
    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr void SetMinMax(Vector3 mn, Vector3 mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
};

// A mesh built at run time: corner positions, triangles as index triples, per-corner normals and
// texture coordinates, and the box around the corners. Indices always refer to existing corners:
// triangles that would point past new corners are dropped with them, and a triangle list that
// points past the corners (or is not a whole number of triples) is refused.
class Mesh : public Object {
public:
    const std::vector<Vector3>& Vertices() const { return vertices_; }
    // Normals and texture coordinates of another length are dropped.
    void SetVertices(std::vector<Vector3> v);
    const std::vector<int>& Triangles() const { return triangles_; }
    // False (nothing changed) when an index is outside the corners or the count is no multiple of 3.
    bool SetTriangles(std::vector<int> t);
    const std::vector<Vector3>& Normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> n) { normals_ = std::move(n); }
    const std::vector<Vector2>& UV() const { return uv_; }
    void SetUV(std::vector<Vector2> uv) { uv_ = std::move(uv); }
    const Bounds& GetBounds() const { return bounds_; }
    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    void Clear();

    // Each corner's normal is the normalised sum of the faces it belongs to; a face's normal is
    // (b − a) × (c − a), so corners running clockwise seen from a side face that side.
    void RecalculateNormals();
    void RecalculateBounds();

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    Bounds bounds_;
};

using MeshPtr = std::shared_ptr<Mesh>;

// Gives its node's renderer the mesh to draw. One mesh serves as both the filter's own and its
// shared mesh: nothing is copied behind the caller's back.
class MeshFilter : public Component {
public:
    MeshPtr mesh;
};

// A renderer whose mesh is deformed by bones. There is no skeleton here: it holds its mesh and
// materials so that tools can turn it into a plain mesh renderer.
class SkinnedMeshRenderer : public Component {
public:
    MeshPtr sharedMesh;
    std::vector<MaterialPtr> sharedMaterials;
};

void RegisterMeshTypes();

}  // namespace engine
