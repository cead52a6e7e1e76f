/*
 * Checks the geometry helpers of PGraphicAlgorithm: orientation signs, a segment or ray against a
 * triangle, the meeting of two lines in the xy plane, and the cutting of a triangle by a line. The
 * usual target is the triangle O, X, Y in the plane z = 0, whose results can be worked out by
 * hand. The sign tests lay the ground for the segment test, which rests on side volumes, and the
 * line test explains the z values that the cut tests expect. The last test makes the calls from
 * Lua, where out parameters turn into further results.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "lua/LuaTestSupport.h"
#include "scene/SceneTypes.h"
#include "scene/map/PGraphicAlgorithm.h"
#include "support/World.h"

namespace {

using engine::Vector3;
using G = PModule::PGraphicAlgorithm;

// Seen from +z, O, X, Y run counter-clockwise, so the normal expected below is (0, 0, 1) and the
// volume towards Z is positive.
const Vector3 O{0, 0, 0}, X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};

// The comparison is exact, without a tolerance, so expected coordinates must be ones the
// calculation reaches without rounding error, such as halves.
void ExpectVec(const Vector3& got, const Vector3& want) {
    EXPECT_TRUE(got.EqualsExact(want)) << got.x << ", " << got.y << ", " << got.z;
}

TEST(GraphicAlgorithm, SignsAndTetrahedra) {
    EXPECT_TRUE(G::PointInTetrahedron(O, X, Y, Z, {0.1f, 0.1f, 0.1f}));
    // The coordinates add up to 3, while a point inside has positive coordinates with a sum below
    // 1, such as 0.3 in the line above.
    EXPECT_FALSE(G::PointInTetrahedron(O, X, Y, Z, {1, 1, 1}));
    EXPECT_FALSE(G::PointInTetrahedron(O, X, Y, Z, {0.2f, 0.2f, 0}));  // on a face
    EXPECT_EQ(G::SignedVolume(O, X, Y, Z), 1);
    // Swapping two corners turns the orientation round and with it the sign.
    EXPECT_EQ(G::SignedVolume(O, Y, X, Z), -1);
    EXPECT_EQ(G::SignedVolume(O, X, Y, {2, 3, 0}), 0);
    // The tolerant sign ignores only what is within the least positive float of zero.
    const float least = std::numeric_limits<float>::denorm_min();
    EXPECT_EQ(G::TolerantSign(least), 0);
    EXPECT_EQ(G::TolerantSign(-least), 0);
    // Twice the least positive float is the next float after it, so this is the smallest value
    // that the tolerant sign tells apart from zero.
    EXPECT_EQ(G::TolerantSign(2 * least), 1);
    EXPECT_EQ(G::ExactSign(least), 1);
    // NaN is neither above nor below zero, so its sign is 0 and a caller cannot tell it from a
    // true zero.
    EXPECT_EQ(G::ExactSign(std::nanf("")), 0);
}

TEST(GraphicAlgorithm, SegmentThroughTriangle) {
    struct Case {
        Vector3 q1, q2;
        bool hit;
        int edge;
    };
    // In the rows that hit, edge equals the number of side volumes that are zero: none inside, one
    // on a side, two at a corner, where two sides meet.
    const Case cases[] = {
        {{0.2f, 0.3f, 1}, {0.2f, 0.3f, -1}, true, 0},
        {{0, 0, 1}, {0, 0, -1}, true, 2},        // through the corner p1
        {{0.5f, 0, 1}, {0.5f, 0, -1}, true, 1},  // through the edge p1–p2
        {{2, 2, 1}, {2, 2, -1}, false, 0},
        {{-0.5f, 0.3f, 1}, {-0.5f, 0.3f, -1}, false, 0},  // side volumes -1, -1, +1
        {{0.2f, 0.3f, 1}, {0.2f, 0.3f, 2}, false, 0},     // both ends above
        {{0.2f, 0.3f, 0}, {0.4f, 0.3f, 0}, false, 0},     // in the plane
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that a miss writes edge too, as 0.
        int edge = -1;
        EXPECT_EQ(G::LineIntersectTri_Check(c.q1, c.q2, O, X, Y, edge), c.hit) << c.q1.x << " " << c.q1.y;
        EXPECT_EQ(edge, c.edge) << c.q1.x << " " << c.q1.y;
    }
    // For this direction a point inside gives -1 on all three sides. Here x = -0.5 lies beyond the
    // side p3–p1, so only the third volume turns positive and the mixed signs mean a miss.
    EXPECT_EQ(G::SignedVolume({-0.5f, 0.3f, 1}, {-0.5f, 0.3f, -1}, O, X), -1);
    EXPECT_EQ(G::SignedVolume({-0.5f, 0.3f, 1}, {-0.5f, 0.3f, -1}, X, Y), -1);
    EXPECT_EQ(G::SignedVolume({-0.5f, 0.3f, 1}, {-0.5f, 0.3f, -1}, Y, O), 1);
}

TEST(GraphicAlgorithm, RayAgainstTriangleWritesEveryOutput) {
    Vector3 ret, n;
    float t = 0, u = 0, v = 0;
    // The segment falls from z = 1 to z = -1 and meets the plane halfway, so t is 0.5. The hit
    // point is O + u * (X - O) + v * (Y - O), which makes u 0.2 and v 0.3.
    EXPECT_TRUE(G::LineIntersectTri_Points({0.2f, 0.3f, 1}, {0.2f, 0.3f, -1}, O, X, Y, ret, t, u, v, n));
    ExpectVec(ret, {0.2f, 0.3f, 0});
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FLOAT_EQ(u, 0.2f);
    EXPECT_FLOAT_EQ(v, 0.3f);
    ExpectVec(n, {0, 0, 1});
    // From the other side the triangle is not hit, but the outputs are the same.
    Vector3 ret2, n2;
    float t2 = 0, u2 = 0, v2 = 0;
    EXPECT_FALSE(
        G::LineIntersectTri_Points({0.2f, 0.3f, -1}, {0.2f, 0.3f, 1}, O, X, Y, ret2, t2, u2, v2, n2));
    ExpectVec(ret2, ret);
    EXPECT_FLOAT_EQ(t2, 0.5f);
    EXPECT_FLOAT_EQ(u2, 0.2f);
    EXPECT_FLOAT_EQ(v2, 0.3f);
    ExpectVec(n2, n);
    // No upper limit on t: beyond q2 counts; behind q1 does not.
    EXPECT_TRUE(G::LineIntersectTri_Points({0.2f, 0.3f, 3}, {0.2f, 0.3f, 2}, O, X, Y, ret, t, u, v, n));
    // One step from q1 to q2 covers one unit of z, and the plane lies three units below q1.
    EXPECT_FLOAT_EQ(t, 3);
    EXPECT_FALSE(G::LineIntersectTri_Points({0.2f, 0.3f, -1}, {0.2f, 0.3f, -2}, O, X, Y, ret, t, u, v, n));
    // The ray form takes the direction as given (unit length).
    EXPECT_TRUE(G::LineIntersectTri_Ray(engine::Ray({0.2f, 0.3f, 1}, {0, 0, -1}), O, X, Y, ret, t, u, v, n));
    EXPECT_FLOAT_EQ(t, 1);
    // A degenerate triangle or a ray along the plane: no hit, NaN or infinite outputs, no fault.
    EXPECT_FALSE(
        G::LineIntersectTri_Points({0.2f, 0.3f, 1}, {0.2f, 0.3f, -1}, O, X, {2, 0, 0}, ret, t, u, v, n));
    EXPECT_FALSE(G::LineIntersectTri_Points({0, 0, 0}, {1, 1, 0}, O, X, Y, ret, t, u, v, n));
}

TEST(GraphicAlgorithm, LinesMeetInThePlane) {
    // The z of the result is not interpolated. It is copied from the first point of the first
    // line, here 5, unless only the second line is vertical; then it comes from that line's first
    // point, as in the third call.
    ExpectVec(G::LineIntersect_2D({0, 0, 5}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}), {1, 1, 5});
    ExpectVec(G::LineIntersect_2D({1, 5, 7}, {1, -5, 0}, {0, 0, 0}, {2, 2, 0}), {1, 1, 7});  // q vertical
    ExpectVec(G::LineIntersect_2D({0, 0, 7}, {2, 2, 0}, {1, 5, 3}, {1, -5, 0}), {1, 1, 3});  // p vertical
    // Parallel and both vertical: no meeting point, and no division by zero.
    for (const auto& r : {G::LineIntersect_2D({0, 0, 4}, {1, 1, 0}, {0, 1, 0}, {1, 2, 0}),
                          G::LineIntersect_2D({0, 0, 4}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0})}) {
        EXPECT_TRUE(std::isnan(r.x) && std::isnan(r.y));
        EXPECT_EQ(r.z, 4);
    }
    EXPECT_EQ(G::CrossProduct_2D(O, X, Y), 1);
    EXPECT_EQ(G::CrossProduct_2D(O, Y, X), -1);
    EXPECT_EQ(G::CrossProduct_2D(O, X, {2, 0, 9}), 0);
}

// Every row of the cut table against the triangle (0, 0), (1, 0), (0, 1), in the table's order.
TEST(GraphicAlgorithm, LineCutsTriangleRowByRow) {
    struct Case {
        Vector3 q1, q2;
        // The number is the sum of the sides cut: 1 for p1–p2, 2 for p2–p3, 4 for p3–p1. A line
        // through p1 that leaves at a gives 2, and one that cuts at a and b gives 2 + 4 = 6.
        int type;
        std::optional<Vector3> r1, r2;
        // Three points make one triangle, so one cut point yields two triangles and six points,
        // two cut points yield three triangles and nine points.
        std::vector<Vector3> split;
    };
    const Vector3 p1 = O, p2 = X, p3 = Y;
    // Midpoints of p2–p3, p3–p1 and p1–p2. Halves are exact in a float, which the exact comparison
    // needs.
    const Vector3 a{0.5f, 0.5f, 0}, b{0, 0.5f, 0}, c{0.5f, 0, 0};
    const Case cases[] = {
        {{-1, 0, 0}, {2, 0, 0}, 0, {}, {}, {}},                       // along p1–p2
        {{0, 0, 0}, {1, 1, 0}, 2, a, {}, {p1, p2, a, p1, a, p3}},     // through p1
        {{1, 0, 0}, {2, 1, 0}, 0, {}, {}, {}},                        // touches p2 only
        {{1, 0, 0}, {-1, 1, 0}, 4, b, {}, {p1, p2, b, b, p2, p3}},    // through p2
        {{0, 1, 0}, {1, 2, 0}, 0, {}, {}, {}},                        // touches p3 only
        {{0, 1, 0}, {0.5f, 0, 0}, 1, c, {}, {p1, c, p3, c, p2, p3}},  // through p3
        {{0, 2, 0}, {1, 2, 0}, 0, {}, {}, {}},                        // misses
        {{0, 0.5f, 0}, {1, 0.5f, 0}, 6, a, b, {p1, a, b, p1, p2, a, a, p3, b}},
        {{0.5f, -1, 0}, {0.5f, 2, 0}, 3, c, a, {p1, c, a, c, p2, a, p1, a, p3}},
        {{-1, 1.5f, 0}, {1.5f, -1, 0}, 5, c, b, {p1, c, b, c, p2, b, p2, p3, b}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        // Both start with a value, so finding them empty afterwards proves that the call cleared
        // them.
        std::optional<Vector3> r1 = Vector3::one, r2 = Vector3::one;
        int type = -1;
        EXPECT_EQ(G::LineIntersectTri_2D(k.q1, k.q2, p1, p2, p3, r1, r2, type), k.type != 0);
        EXPECT_EQ(type, k.type);
        // An assertion that stops the test, because the lines below read the expected value
        // whenever the result holds one.
        ASSERT_EQ(r1.has_value(), k.r1.has_value());
        ASSERT_EQ(r2.has_value(), k.r2.has_value());
        if (r1) ExpectVec(*r1, *k.r1);
        if (r2) ExpectVec(*r2, *k.r2);
        // Starts as an empty list, not as no list, so a miss has to reset it.
        std::optional<std::vector<Vector3>> points = std::vector<Vector3>{};
        EXPECT_EQ(G::LineIntersectTri_2D_Split(k.q1, k.q2, p1, p2, p3, points), k.type != 0);
        ASSERT_EQ(points.has_value(), k.type != 0);
        if (!points) continue;
        ASSERT_EQ(points->size(), k.split.size());
        for (std::size_t i = 0; i < k.split.size(); ++i) ExpectVec((*points)[i], k.split[i]);
    }
}

TEST(GraphicAlgorithm, TwoPointCutsLogTheirEdges) {
    test::ConsoleCapture console;
    std::optional<Vector3> r1, r2;
    int type = 0;
    // The point on the vertical side p3–p1 takes its z from p3.
    EXPECT_TRUE(G::LineIntersectTri_2D({0, 0.5f, 9}, {1, 0.5f, 0}, O, X, {0, 1, 2}, r1, r2, type));
    EXPECT_EQ(type, 6);
    EXPECT_EQ(r1->z, 9);
    EXPECT_EQ(r2->z, 2);
    // The log gives the type and the number of the cut point, then the point, q1, q2 and the two
    // ends of the side that was cut: p2 and p3 first, p3 and p1 second.
    EXPECT_THAT(console.Lines(),
                testing::ElementsAre("ret6 1:(0.50, 0.50, 9.00)   (0.00, 0.50, 9.00)  (1.00, 0.50, 0.00)  "
                                     "(1.00, 0.00, 0.00)  (0.00, 1.00, 2.00)",
                                     "ret6 2:(0.00, 0.50, 2.00)   (0.00, 0.50, 9.00)  (1.00, 0.50, 0.00)  "
                                     "(0.00, 1.00, 2.00)  (0.00, 0.00, 0.00)"));
    console.Clear();
    EXPECT_TRUE(G::LineIntersectTri_2D({0, 0, 0}, {1, 1, 0}, O, X, Y, r1, r2, type));
    EXPECT_TRUE(console.Lines().empty());
}

// Out parameters come back to scripts as extra results, after the result.
struct GraphicAlgorithmLua : luatest::LuaFixture {
    GraphicAlgorithmLua() { PModule::RegisterSceneTypes(); }
};

TEST_F(GraphicAlgorithmLua, OutParametersAreExtraResults) {
    // The results go into globals because Eval reads them after this chunk has ended; the locals
    // o, x and y are gone by then.
    Run(R"(
        local o, x, y = {x = 0, y = 0, z = 0}, {x = 1, y = 0, z = 0}, {x = 0, y = 1, z = 0}
        hit, edge = PGraphicAlgorithm.LineIntersectTri_Check({x = 0, y = 0, z = 1}, {x = 0, y = 0, z = -1}, o, x, y)
        phit, ret, t, u, v, n = PGraphicAlgorithm.LineIntersectTri_Points(
            {x = 0.2, y = 0.3, z = 1}, {x = 0.2, y = 0.3, z = -1}, o, x, y)
        cut, r1, r2, kind = PGraphicAlgorithm.LineIntersectTri_2D({x = 0, y = 0, z = 0}, {x = 1, y = 1, z = 0}, o, x, y)
        miss, points = PGraphicAlgorithm.LineIntersectTri_2D_Split({x = 0, y = 2, z = 0}, {x = 1, y = 2, z = 0}, o, x, y)
        split, parts = PGraphicAlgorithm.LineIntersectTri_2D_Split({x = 0, y = 0, z = 0}, {x = 1, y = 1, z = 0}, o, x, y)
        vol = PGraphicAlgorithm.SignedVolume(o, x, y, {x = 0, y = 0, z = 1})
    )");
    EXPECT_TRUE(Eval("hit").AsBool());
    EXPECT_EQ(Eval("edge").AsInt(), 2);
    EXPECT_TRUE(Eval("phit").AsBool());
    // 0.2 has passed through a float and differs from the double 0.2 in the late digits, whereas
    // 0.5 is exact in both.
    EXPECT_NEAR(Eval("ret.x").AsDouble(), 0.2, 1e-6);
    EXPECT_DOUBLE_EQ(Eval("t").AsDouble(), 0.5);
    EXPECT_NEAR(Eval("v").AsDouble(), 0.3, 1e-6);
    EXPECT_DOUBLE_EQ(Eval("n.z").AsDouble(), 1);
    // An empty optional reaches the script as nil and still holds its place, so kind remains the
    // fourth result.
    EXPECT_TRUE(Eval("cut and r2 == nil and kind == 2").AsBool());
    EXPECT_DOUBLE_EQ(Eval("r1.y").AsDouble(), 0.5);
    EXPECT_TRUE(Eval("miss == false and points == nil").AsBool());
    EXPECT_EQ(Eval("split and #parts").AsInt(), 6);
    EXPECT_EQ(Eval("vol").AsInt(), 1);
}

}  // namespace
