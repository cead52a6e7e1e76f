#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/render/MeshFilter.h"

namespace PModule {

// One mesh of flat diamonds in the node's X–Y plane, one per 2D location, for the mesh filter on
// the same node.
class ProceduralMesh : public engine::Component {
public:
    static constexpr float TileRadius = 0.559f;
    static constexpr float TileAngle = 53.131f;
    // TileRadius × cos(TileAngle / 2) and × sin(TileAngle / 2), as single-precision values.
    static constexpr float kHalfWidth = 0.49998283f;
    static constexpr float kHalfHeight = 0.24999632f;

    engine::MeshPtr mesh;

    void Awake() override { CreateMesh(); }
    void CreateMesh();
    // The mesh becomes exactly one diamond per location.
    void UpdateMesh(const std::vector<engine::Vector2>& locations);
};

// Turns the skinned renderer of its node into a mesh filter and a plain renderer with the same
// mesh and materials, then removes the skinned renderer and itself. A tool step; nothing runs it
// while playing.
class ConvertToRegularMesh : public engine::Component {
public:
    void Convert();
};

void RegisterProceduralMeshTypes();

}  // namespace PModule
