/*
 * Builds indexed triangles and converts them to and from a flat stream of three vertices each. The
 * quad methods note the vertex count before they append, so their indices refer to the new
 * corners. Parts are ranges of the index list and depend on its order.
 */
#include "engine/render/Mesh.h"

namespace engine {

void VertexList::AddQuad(const MeshVertex& v0, const MeshVertex& v1, const MeshVertex& v2,
                         const MeshVertex& v3) {
    // With four vertices already present, the quad's indices are 4, 5, 6 and 6, 7, 4.
    const int n = VertexCount();
    vertices_.push_back(v0);
    vertices_.push_back(v1);
    vertices_.push_back(v2);
    vertices_.push_back(v3);
    AddTriangle(n, n + 1, n + 2);
    AddTriangle(n + 2, n + 3, n);
}

void VertexList::AppendQuads(std::span<const MeshVertex> corners) {
    const int base = VertexCount();
    // Corners that do not fill a quad are ignored: 10 corners give 2 quads, so 8 vertices and 12
    // indices.
    const std::size_t quads = corners.size() / 4;
    vertices_.insert(vertices_.end(), corners.begin(),
                     corners.begin() + static_cast<std::ptrdiff_t>(quads * 4));
    const std::size_t at = indices_.size();
    indices_.resize(at + quads * 6);
    // Taken after the resize, which may move the storage.
    int* i = indices_.data() + at;
    for (std::size_t q = 0; q < quads; ++q, i += 6) {
        const int n = base + static_cast<int>(q * 4);
        i[0] = n;
        i[1] = n + 1;
        i[2] = n + 2;
        i[3] = n + 2;
        i[4] = n + 3;
        i[5] = n;
    }
}

void VertexList::AddPart(AnyTexturePtr texture, int firstIndex, int indexCount,
                         std::shared_ptr<const Material> material) {
    if (indexCount <= 0) return;
    // Runs of one texture and material that follow each other are one part.
    if (!parts_.empty() && parts_.back().texture == texture && parts_.back().material == material &&
        parts_.back().firstIndex + parts_.back().indexCount == firstIndex) {
        // Indices 0 to 5 followed by a matching run of 12 from index 6 become one part of 18.
        parts_.back().indexCount += indexCount;
        return;
    }
    parts_.push_back({std::move(texture), firstIndex, indexCount, std::move(material)});
}

void VertexList::Reserve(std::size_t vertices, std::size_t indices) {
    vertices_.reserve(vertices);
    indices_.reserve(indices);
}

void VertexList::ToTriangleStream(std::vector<MeshVertex>& out) const {
    out.clear();
    out.reserve(indices_.size());
    const int n = VertexCount();
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const int a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        // One index out of range drops its whole triangle, so the stream keeps groups of three.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        out.push_back(vertices_[static_cast<std::size_t>(a)]);
        out.push_back(vertices_[static_cast<std::size_t>(b)]);
        out.push_back(vertices_[static_cast<std::size_t>(c)]);
    }
}

void VertexList::SetTriangleStream(std::span<const MeshVertex> stream) {
    vertices_.assign(stream.begin(), stream.end());
    // One or two trailing vertices are stored but get no index: 8 vertices give indices 0 to 5.
    const std::size_t whole = stream.size() - stream.size() % 3;
    indices_.resize(whole);
    for (std::size_t i = 0; i < whole; ++i) indices_[i] = static_cast<int>(i);
}

}  // namespace engine
