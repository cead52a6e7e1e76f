#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material;

// One corner of a drawn triangle, in the space of the node that draws it.
struct MeshVertex {
    Vector3 position;
    Rgba8 color{255, 255, 255, 255};
    Vector2 uv0;
};

// A run of triangles drawn with a texture of their own (the glyph pages of a text, say) and,
// when set, a material of their own in place of the graphic's (a run of a rich text).
struct MeshPart {
    AnyTexturePtr texture;
    int firstIndex = 0;
    int indexCount = 0;
    std::shared_ptr<const Material> material;
};

// The vertex list a graphic fills when its mesh is rebuilt: vertices, the triangles over them
// (three indices each) and, optionally, parts that give runs of triangles their own texture;
// triangles no part covers are drawn with the graphic's main texture. Clearing keeps the
// storage, so a rebuild of the same size allocates nothing.
class VertexList {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
        parts_.clear();
    }
    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    int IndexCount() const { return static_cast<int>(indices_.size()); }
    bool Empty() const { return vertices_.empty(); }

    void AddVertex(const MeshVertex& v) { vertices_.push_back(v); }
    void AddVertex(Vector3 position, Rgba8 color, Vector2 uv0) {
        vertices_.push_back({position, color, uv0});
    }
    void AddTriangle(int a, int b, int c) {
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }
    // Four corners and the triangles (0, 1, 2) and (2, 3, 0) over them.
    void AddQuad(const MeshVertex& v0, const MeshVertex& v1, const MeshVertex& v2, const MeshVertex& v3);
    // Quads given as four corners each (as AddQuad takes them), added at once.
    void AppendQuads(std::span<const MeshVertex> corners);
    void AddPart(AnyTexturePtr texture, int firstIndex, int indexCount,
                 std::shared_ptr<const Material> material = nullptr);

    const MeshVertex& Vertex(int i) const { return vertices_[static_cast<std::size_t>(i)]; }
    MeshVertex& Vertex(int i) { return vertices_[static_cast<std::size_t>(i)]; }
    std::span<const MeshVertex> Vertices() const { return vertices_; }
    std::span<MeshVertex> Vertices() { return vertices_; }
    std::span<const int> Indices() const { return indices_; }
    const std::vector<MeshPart>& Parts() const { return parts_; }
    void Reserve(std::size_t vertices, std::size_t indices);

    // The corners of every triangle in order, three per triangle (six per quad).
    void ToTriangleStream(std::vector<MeshVertex>& out) const;
    // Replaces vertices and triangles by a stream of three vertices per triangle; parts stay,
    // since a stream keeps the triangles' order.
    void SetTriangleStream(std::span<const MeshVertex> stream);

private:
    std::vector<MeshVertex> vertices_;
    std::vector<int> indices_;
    std::vector<MeshPart> parts_;
};

}  // namespace engine
