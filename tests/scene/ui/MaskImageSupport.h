#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace masktest {

// One vertex as the lists compare it: position x, y, texture u, v and the colour's channels.
struct V {
    float x, y, u, v;
    engine::Rgba8 c;
};

// The vertex list against the expected one: positions and texture coordinates to 1e-4 (float
// arithmetic), colours exactly, z always 0; and every vertex a number.
inline void ExpectVertices(const engine::VertexList& m, const std::vector<V>& want, const std::string& what) {
    ASSERT_EQ(m.VertexCount(), static_cast<int>(want.size())) << what;
    for (int i = 0; i < m.VertexCount(); ++i) {
        const auto& got = m.Vertex(i);
        const V& w = want[static_cast<std::size_t>(i)];
        EXPECT_NEAR(got.position.x, w.x, 1e-4) << what << " vertex " << i;
        EXPECT_NEAR(got.position.y, w.y, 1e-4) << what << " vertex " << i;
        EXPECT_EQ(got.position.z, 0.0f) << what << " vertex " << i;
        EXPECT_NEAR(got.uv0.x, w.u, 1e-5) << what << " vertex " << i;
        EXPECT_NEAR(got.uv0.y, w.v, 1e-5) << what << " vertex " << i;
        EXPECT_EQ(got.color, w.c) << what << " vertex " << i;
    }
}

inline std::vector<int> Indices(const engine::VertexList& m) {
    return {m.Indices().begin(), m.Indices().end()};
}

// Every vertex a number and every index naming a vertex.
inline void ExpectSound(const engine::VertexList& m, const std::string& what) {
    for (const auto& v : m.Vertices())
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.uv0.x) &&
                    std::isfinite(v.uv0.y))
            << what;
    for (int i : m.Indices()) EXPECT_TRUE(i >= 0 && i < m.VertexCount()) << what << " index " << i;
    EXPECT_EQ(m.IndexCount() % 3, 0) << what;
}

}  // namespace masktest
