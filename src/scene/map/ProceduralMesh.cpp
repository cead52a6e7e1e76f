/*
 * Builds the diamond mesh at run time and turns skinned renderers into plain ones. Awake creates
 * one shared mesh and hands it to the node's mesh filter; UpdateMesh later refills that same mesh,
 * so the filter needs no new assignment. The registration function exposes both components by
 * name.
 */
#include "scene/map/ProceduralMesh.h"

#include "engine/object/Engine.h"
#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"
#include "engine/render/Renderers.h"

namespace PModule {

using engine::Vector2;
using engine::Vector3;

void ProceduralMesh::CreateMesh() {
    mesh = std::make_shared<engine::Mesh>();
    mesh->SetName("Procedural Mesh");
    // Without a filter the mesh still exists, and UpdateMesh still fills it.
    if (auto filter = GetComponent<engine::MeshFilter>()) filter->mesh = mesh;
}

void ProceduralMesh::UpdateMesh(const std::vector<Vector2>& locations) {
    if (!mesh) return;
    const float w = kHalfWidth, h = kHalfHeight;
    std::vector<Vector3> v;
    std::vector<int> t;
    v.reserve(locations.size() * 4);
    t.reserve(locations.size() * 6);
    for (const Vector2& l : locations) {
        // Index of this diamond's first corner: 0 for the first location, 4 for the second.
        const int o = static_cast<int>(v.size());
        v.emplace_back(l.x, l.y - h, 0);  // bottom
        v.emplace_back(l.x + w, l.y, 0);  // right
        v.emplace_back(l.x - w, l.y, 0);  // left
        v.emplace_back(l.x, l.y + h, 0);  // top
        // Two triangles share the left-right edge and wind the same way. For o = 4 they are 4, 6,
        // 5 and 6, 7, 5.
        for (int i : {o, o + 2, o + 1, o + 2, o + 3, o + 1}) t.push_back(i);
    }
    mesh->SetVertices(std::move(v));
    mesh->SetTriangles(std::move(t));
}

void ConvertToRegularMesh::Convert() {
    engine::Node* n = GetNode();
    auto skinned = n ? n->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    if (!skinned) return;
    const auto keep = shared_from_this();  // this call outlives the component's destruction
    auto filter = n->AddComponent<engine::MeshFilter>();
    auto renderer = n->AddComponent<engine::MeshRenderer>();
    // Mesh and materials are read here, before the skinned renderer is destroyed below.
    if (filter) filter->mesh = skinned->sharedMesh;
    if (renderer) renderer->SetSharedMaterials(skinned->sharedMaterials);
    engine::DestroyImmediate(skinned.get());
    engine::DestroyImmediate(this);
}

void RegisterProceduralMeshTypes() {
    engine::ComponentClass<ProceduralMesh>("PModule.ProceduralMesh")
        .Base<engine::Component>()
        .Field("mesh", &ProceduralMesh::mesh)
        .Method("UpdateMesh", &ProceduralMesh::UpdateMesh)
        .Params({"locations"});
    engine::ComponentClass<ConvertToRegularMesh>("PModule.ConvertToRegularMesh")
        .Base<engine::Component>()
        .Method("Convert", &ConvertToRegularMesh::Convert);
}

}  // namespace PModule
