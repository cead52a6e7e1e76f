/*
 * Keeps a mesh's arrays consistent as they are replaced, derives normals and bounds from them, and
 * binds the mesh types for use by name. Corners have to be set before triangles, since indices are
 * checked against the corners present at that moment. Normals and bounds are worked out only on
 * request, so they can lag behind after corners or triangles change.
 */
#include "engine/render/MeshFilter.h"

#include <algorithm>

#include "engine/object/TypeBinding.h"
#include "engine/render/Renderers.h"

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (uv_.size() != vertices_.size()) uv_.clear();
    // One index out of range drops the whole list, not just its triangle: with 0,1,2,0,2,3 and
    // only three new corners, index 3 fails and both triangles go. Negative indices need no test
    // here, as SetTriangles refuses them.
    for (int i : triangles_)
        if (i >= VertexCount()) {
            triangles_.clear();
            break;
        }
}

bool Mesh::SetTriangles(std::vector<int> t) {
    if (t.size() % 3 != 0) return false;
    for (int i : t)
        if (i < 0 || i >= VertexCount()) return false;
    triangles_ = std::move(t);
    return true;
}

void Mesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    normals_.clear();
    uv_.clear();
    bounds_ = Bounds();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3::zero);
    for (std::size_t k = 0; k + 2 < triangles_.size(); k += 3) {
        const auto a = static_cast<std::size_t>(triangles_[k]);
        const auto b = static_cast<std::size_t>(triangles_[k + 1]);
        const auto c = static_cast<std::size_t>(triangles_[k + 2]);
        const Vector3 face =
            Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]).Normalized();
        // Face normals are added at unit length, so a large triangle counts no more than a small
        // one at a shared corner.
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (auto& v : n) v = v.Normalized();
    normals_ = std::move(n);
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts from a real corner, not from zero, so that the box around corners between 5 and 7
    // does not stretch to the origin.
    Vector3 mn = vertices_.front(), mx = vertices_.front();
    for (const auto& v : vertices_) {
        mn = {std::min(mn.x, v.x), std::min(mn.y, v.y), std::min(mn.z, v.z)};
        mx = {std::max(mx.x, v.x), std::max(mx.y, v.y), std::max(mx.z, v.z)};
    }
    bounds_.SetMinMax(mn, mx);
}

void RegisterMeshTypes() {
    base::ClassBuilder<Mesh>("engine.Mesh", base::TypeKind::Asset, "engine")
        .Base<Object>()
        .Property(
            "vertices", [](Mesh& m) { return m.Vertices(); },
            [](Mesh& m, std::vector<Vector3> v) { m.SetVertices(std::move(v)); })
        .Property(
            "triangles", [](Mesh& m) { return m.Triangles(); },
            [](Mesh& m, std::vector<int> t) { m.SetTriangles(std::move(t)); })
        .Property(
            "normals", [](Mesh& m) { return m.Normals(); },
            [](Mesh& m, std::vector<Vector3> n) { m.SetNormals(std::move(n)); })
        .Property(
            "uv", [](Mesh& m) { return m.UV(); },
            [](Mesh& m, std::vector<Vector2> uv) { m.SetUV(std::move(uv)); })
        .Property("vertexCount", &Mesh::VertexCount)
        .Method("Clear", &Mesh::Clear)
        .Method("RecalculateNormals", &Mesh::RecalculateNormals)
        .Method("RecalculateBounds", &Mesh::RecalculateBounds);
    // Both names reach the same field, so a mesh set through one is seen through the other.
    ComponentClass<MeshFilter>("engine.MeshFilter", "engine")
        .Base<Component>()
        .Field("mesh", &MeshFilter::mesh)
        .Field("sharedMesh", &MeshFilter::mesh);
    ComponentClass<SkinnedMeshRenderer>("engine.SkinnedMeshRenderer", "engine")
        .Base<Component>()
        .Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
        .Field("sharedMaterials", &SkinnedMeshRenderer::sharedMaterials);
}

}  // namespace engine
