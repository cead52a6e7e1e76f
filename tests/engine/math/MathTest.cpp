#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// Same rotation (q and -q included), within tolerance degrees.
::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float toleranceDeg = 0.01f) {
    // From the chord between the two unit quaternions, which stays precise for small angles.
    const double sign = Quaternion::Dot(actual, expected) < 0.0f ? -1.0 : 1.0;
    double chord = 0.0;
    for (int i = 0; i < 4; ++i) chord += std::pow(actual[i] - sign * expected[i], 2.0);
    const double angle = 4.0 * std::asin(std::min(std::sqrt(chord) / 2.0, 1.0)) * 180.0 / 3.14159265358979;
    if (angle <= toleranceDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " differs from " << expected << " by " << angle << " deg";
}

::testing::AssertionResult SameAngles(Vector3 actual, Vector3 expected, float toleranceDeg = 0.01f) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(Scalar::AngleDifference(actual[i], expected[i])) > toleranceDeg)
            return ::testing::AssertionFailure() << actual << " is not " << expected;
    for (int i = 0; i < 3; ++i)
        if (actual[i] < 0.0f || actual[i] >= 360.0f)
            return ::testing::AssertionFailure() << actual << " is not in [0, 360)";
    return ::testing::AssertionSuccess();
}

// --- Scalar ------------------------------------------------------------------------------------------------

TEST(ScalarMathTest, EpsilonIsTheSmallestSubnormalAndApproximatelyUsesIt) {
    EXPECT_EQ(Scalar::Epsilon, 1.401298e-45f);
    EXPECT_GT(Scalar::Epsilon, 0.0f);
    EXPECT_EQ(Scalar::Epsilon / 2.0f, 0.0f);

    struct Case {
        float a, b;
        bool expected;
    };
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false},      {0.0f, Scalar::Epsilon, true},
        {0.0f, 1e-44f, true},       {0.0f, 1e-40f, false},        {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2.0f, false}, {-3.0f, -3.0f - 2e-6f, true}, {-3.0f, 3.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Scalar::NearlyEqual(c.a, c.b), c.expected) << c.a << " ~ " << c.b;
}

TEST(ScalarMathTest, RoundingToIntegers) {
    struct Case {
        float in;
        int round, floor, ceil;
    };
    const Case cases[] = {
        {0.5f, 0, 0, 1},
        {1.5f, 2, 1, 2},
        {2.5f, 2, 2, 3},
        {-0.5f, 0, -1, 0},
        {-1.5f, -2, -2, -1},
        {-2.5f, -2, -3, -2},
        {2.4f, 2, 2, 3},
        {-2.6f, -3, -3, -2},
        {1e20f, INT_MAX, INT_MAX, INT_MAX},
        {-1e20f, INT_MIN, INT_MIN, INT_MIN},
        {NAN, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Scalar::RoundToInt(c.in), c.round) << c.in;
        EXPECT_EQ(Scalar::FloorToInt(c.in), c.floor) << c.in;
        EXPECT_EQ(Scalar::CeilToInt(c.in), c.ceil) << c.in;
    }
    EXPECT_EQ(Vector2Int::FloorToInt({-0.5f, 1.5f}), Vector2Int(-1, 1));
    EXPECT_EQ(Vector3Int::RoundToInt({2.5f, 3.5f, -0.4f}), Vector3Int(2, 4, 0));
}

TEST(ScalarMathTest, ScalarHelpers) {
    struct Case {
        const char* what;
        float actual, expected;
    };
    const Case cases[] = {
        {"Sign(0)", Scalar::Sign(0.0f), 1.0f},
        {"Sign(-2)", Scalar::Sign(-2.0f), -1.0f},
        {"Lerp clamps", Scalar::Lerp(2.0f, 4.0f, 1.5f), 4.0f},
        {"LerpUnbounded", Scalar::LerpUnbounded(2.0f, 4.0f, 1.5f), 5.0f},
        {"InverseLerp", Scalar::InverseLerp(2.0f, 4.0f, 3.5f), 0.75f},
        {"InverseLerp empty range", Scalar::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f},
        {"Repeat negative", Scalar::Wrap(-1.0f, 3.0f), 2.0f},
        {"Oscillate", Scalar::Oscillate(4.0f, 3.0f), 2.0f},
        {"AngleDifference forward", Scalar::AngleDifference(350.0f, 10.0f), 20.0f},
        {"AngleDifference back", Scalar::AngleDifference(10.0f, 350.0f), -20.0f},
        {"AngleDifference wraps", Scalar::AngleDifference(0.0f, 720.0f + 90.0f), 90.0f},
        {"LerpAngle across 0", Scalar::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
        {"StepTowards stops at target", Scalar::StepTowards(1.0f, 2.0f, 5.0f), 2.0f},
        {"StepTowards steps", Scalar::StepTowards(1.0f, -2.0f, 0.5f), 0.5f},
        {"StepTowardsAngle across 0", Scalar::StepTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f},
        {"SmoothStep middle", Scalar::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f},
        {"SmoothStep eases", Scalar::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f},
        {"Round", Scalar::Round(-3.5f), -4.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.what;
}

TEST(ScalarMathTest, SmoothDampSettlesWithoutOvershootAndHonoursMaxSpeed) {
    float position = 0.0f, velocity = 0.0f;
    for (int i = 0; i < 300; ++i) {
        const float next =
            Scalar::SmoothFollow(position, 10.0f, velocity, 0.3f, Scalar::Infinity, 1.0f / 60.0f);
        ASSERT_GE(next, position);
        ASSERT_LE(next, 10.0f);
        position = next;
    }
    EXPECT_NEAR(position, 10.0f, 1e-3f);

    float limited = 0.0f, limitedVelocity = 0.0f;
    for (int i = 0; i < 60; ++i)
        limited = Scalar::SmoothFollow(limited, 100.0f, limitedVelocity, 0.5f, 2.0f, 1.0f / 60.0f);
    EXPECT_LE(limited, 2.0f + 1e-3f);
    EXPECT_GT(limited, 1.0f);

    float kept = 3.0f;
    EXPECT_EQ(Scalar::SmoothFollow(1.0f, 5.0f, kept, 0.3f, Scalar::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(kept, 3.0f);

    Vector3 p = Vector3::zero, v = Vector3::zero;
    for (int i = 0; i < 300; ++i)
        p = Vector3::SmoothFollow(p, {3.0f, -4.0f, 0.0f}, v, 0.2f, Scalar::Infinity, 0.02f);
    EXPECT_TRUE(Near(p, {3.0f, -4.0f, 0.0f}, 1e-3f));
    EXPECT_TRUE(Near(v, Vector3::zero, 1e-2f));
}

TEST(ScalarMathTest, PerlinNoiseIsDeterministicSmoothAndInRange) {
    const float lattice[][2] = {{0, 0}, {1, 2}, {-3, 7}, {1000, 3}, {255, -256}};
    for (const auto& p : lattice) EXPECT_EQ(Scalar::PerlinNoise(p[0], p[1]), 0.5f) << p[0] << "," << p[1];

    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j) {
            const float x = i * 0.37f - 7.0f, y = j * 0.29f + 1.0f;
            const float n = Scalar::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            ASSERT_NEAR(Scalar::PerlinNoise(x + 1e-3f, y), n, 0.01f) << "not continuous at " << x << "," << y;
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
    EXPECT_LT(lo, 0.3f);
    EXPECT_GT(hi, 0.7f);
    // The lattice hash repeats every 256 cells.
    EXPECT_EQ(Scalar::PerlinNoise(0.25f, 1.5f), Scalar::PerlinNoise(256.25f, 1.5f));
    EXPECT_NE(Scalar::PerlinNoise(0.25f, 1.0f), Scalar::PerlinNoise(0.25f, 2.0f));
}

// --- Vectors ----------------------------------------------------------------------------------------------

TEST(MathVectorTest, NormalizedAndAngleThresholds) {
    EXPECT_TRUE(Near(Vector3(3, 4, 0).Normalized(), {0.6f, 0.8f, 0.0f}));
    EXPECT_TRUE(Vector3(9e-6f, 0, 0).Normalized().EqualsExact(Vector3::zero));
    EXPECT_TRUE(Near(Vector3(2e-5f, 0, 0).Normalized(), Vector3::right));
    EXPECT_TRUE(Vector2(0, 9e-6f).Normalized().EqualsExact(Vector2::zero));

    struct Case {
        Vector3 a, b;
        float angle;
    };
    const Case cases[] = {
        {Vector3::right, Vector3::up, 90.0f}, {Vector3::right, {-2, 0, 0}, 180.0f},
        {{1, 1, 0}, Vector3::right, 45.0f},   {Vector3::zero, Vector3::up, 0.0f},
        {{1e-16f, 0, 0}, Vector3::up, 0.0f},  // sqrt(|a|²|b|²) below 1e-15
    };
    for (const Case& c : cases) EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.angle, 1e-3f) << c.a << " " << c.b;

    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-3f);
}

TEST(MathVectorTest, EqualityIsApproximate) {
    const Vector3 a{1, 2, 3};
    EXPECT_TRUE(a == Vector3(1 + 1e-6f, 2, 3));
    EXPECT_FALSE(a.EqualsExact(Vector3(1 + 1e-6f, 2, 3)));
    EXPECT_FALSE(a == Vector3(1 + 1e-4f, 2, 3));
    EXPECT_TRUE(Vector2(1, 2) != Vector2(1, 2.001f));
    EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f, 1) == Color(0.5f, 0.5f, 0.5f + 1e-6f, 1));
}

TEST(MathVectorTest, MovingClampingProjecting) {
    struct Case {
        Vector3 from, to;
        float delta;
        Vector3 expected;
    };
    const Case moves[] = {
        {Vector3::zero, {10, 0, 0}, 3.0f, {3, 0, 0}},
        {Vector3::zero, {1, 0, 0}, 3.0f, {1, 0, 0}},
        {Vector3::zero, {1, 0, 0}, -2.0f, {-2, 0, 0}},
        {{5, 5, 5}, {5, 5, 5}, -1.0f, {5, 5, 5}},
    };
    for (const Case& c : moves) EXPECT_TRUE(Near(Vector3::StepTowards(c.from, c.to, c.delta), c.expected));

    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2.0f, 0.0f}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 10.0f), {3, 4, 0}));
    EXPECT_TRUE(Near(Vector3::Project({1, 1, 0}, {0, 5, 0}), {0, 1, 0}));
    EXPECT_TRUE(Near(Vector3::Project({1, 1, 0}, Vector3::zero), Vector3::zero));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({1, 1, 0}, Vector3::up), {1, 0, 0}));
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up), {1, 1, 0}));
    EXPECT_TRUE(Near(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 2.0f), {2, 4, 6}));
    EXPECT_TRUE(Near(Vector3::LerpUnbounded({0, 0, 0}, {2, 4, 6}, -0.5f), {-1, -2, -3}));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right));
}

TEST(MathVectorTest, SlerpTurnsDirectionAndBlendsLength) {
    const Vector3 half = Vector3::Slerp(Vector3::right * 2.0f, Vector3::forward * 4.0f, 0.5f);
    EXPECT_NEAR(half.Length(), 3.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(half, Vector3::right), 45.0f, 1e-3f);

    const Vector3 opposite = Vector3::Slerp(Vector3::right, Vector3::left, 0.5f);
    EXPECT_NEAR(opposite.Length(), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(opposite, Vector3::right), 0.0f, 1e-4f);
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::zero, {2, 0, 0}, 0.25f), {0.5f, 0, 0}));
}

// --- Quaternion -------------------------------------------------------------------------------------------

TEST(MathQuaternionTest, EulerRotatesAboutZThenXThenY) {
    struct Case {
        Vector3 euler, in, out;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward, Vector3::right},
        {{90, 0, 0}, Vector3::forward, Vector3::down},
        {{0, 0, 90}, Vector3::right, Vector3::up},
        {{0, 270, 0}, Vector3::forward, Vector3::left},
        {{0, 90, 0}, Vector3::right, Vector3::back},
        {{90, 0, 0}, Vector3::up, Vector3::forward},
        // Orders are told apart by composites: Z acts first, Y last.
        {{0, 90, 90}, Vector3::right, Vector3::up},
        {{90, 0, 90}, Vector3::right, Vector3::forward},
        {{90, 90, 0}, Vector3::right, Vector3::back},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << c.euler;

    const Vector3 samples[] = {{10, 20, 30}, {-75, 130, 250}, {400, -20, 89}};
    for (const Vector3& e : samples) {
        const Quaternion product = Quaternion::FromAxisAngle(e.y, Vector3::up) *
                                   Quaternion::FromAxisAngle(e.x, Vector3::right) *
                                   Quaternion::FromAxisAngle(e.z, Vector3::forward);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), product)) << e;
    }
}

TEST(MathQuaternionTest, EulerAnglesReadBackNormalised) {
    struct Case {
        Vector3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{30, 45, 60}, {30, 45, 60}},  {{-30, -45, -60}, {330, 315, 300}},
        {{0, 400, 0}, {0, 40, 0}},    {{120, 0, 0}, {60, 180, 180}}, {{90, 30, 0}, {90, 30, 0}},
        {{90, 10, 20}, {90, 350, 0}},  // straight down: roll folded into yaw
        {{-90, 0, 45}, {270, 45, 0}},  // straight up
    };
    for (const Case& c : cases) EXPECT_TRUE(SameAngles(Quaternion::Euler(c.in).eulerAngles(), c.out)) << c.in;

    const Vector3 roundTrips[] = {
        {89.9f, 10, 20}, {-89.99f, 5, 5}, {180, 180, 180}, {359, 1, 359}, {45, -200, 33}};
    for (const Vector3& e : roundTrips) {
        const Quaternion q = Quaternion::Euler(e);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q)) << e;
    }
}

TEST(MathQuaternionTest, CompositionInverseAndAngle) {
    const Quaternion yaw = Quaternion::FromAxisAngle(90, Vector3::up);
    const Quaternion pitch = Quaternion::FromAxisAngle(90, Vector3::right);
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward, Vector3::down));
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward, Vector3::right));

    const Quaternion q = Quaternion::Euler(25, -70, 140);
    const Vector3 v{1, 2, 3};
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));

    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, yaw), 90.0f, 1e-3f);
    const Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f);
    EXPECT_FALSE(q == negated);
    EXPECT_TRUE(q == Quaternion::Euler(25, -70, 140.01f));
    EXPECT_FALSE(q == Quaternion::Euler(25, -70, 141));

    float angle;
    Vector3 axis;
    Quaternion::FromAxisAngle(73, {1, 2, 3}).ToAxisAngle(angle, axis);
    EXPECT_NEAR(angle, 73.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 2, 3).Normalized()));
    EXPECT_TRUE(Quaternion::FromAxisAngle(30, Vector3::zero).EqualsExact(Quaternion::identity));
}

TEST(MathQuaternionTest, InterpolationTakesTheShorterWay) {
    const Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 350, 0);
    const Quaternion bNegated{-b.x, -b.y, -b.z, -b.w};
    struct Case {
        const char* what;
        Quaternion actual, expected;
    };
    const Case cases[] = {
        {"slerp across 0", Quaternion::Slerp(a, b, 0.5f), Quaternion::identity},
        {"slerp, other hemisphere", Quaternion::Slerp(a, bNegated, 0.5f), Quaternion::identity},
        {"lerp across 0", Quaternion::Lerp(a, b, 0.5f), Quaternion::identity},
        {"lerp, other hemisphere", Quaternion::Lerp(a, bNegated, 0.5f), Quaternion::identity},
        {"slerp quarter", Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 5, 0)},
        {"slerp clamps", Quaternion::Slerp(a, b, 3.0f), b},
        {"lerp clamps", Quaternion::Lerp(a, b, -1.0f), a},
        {"slerp extrapolates",
         Quaternion::SlerpUnbounded(Quaternion::identity, Quaternion::Euler(0, 90, 0), 2.0f),
         Quaternion::Euler(0, 180, 0)},
        {"rotate towards, partial",
         Quaternion::TurnTowards(Quaternion::identity, Quaternion::Euler(0, 90, 0), 30),
         Quaternion::Euler(0, 30, 0)},
        {"rotate towards, reaches",
         Quaternion::TurnTowards(Quaternion::identity, Quaternion::Euler(0, 90, 0), 120),
         Quaternion::Euler(0, 90, 0)},
    };
    for (const Case& c : cases) EXPECT_TRUE(SameRotation(c.actual, c.expected)) << c.what;
}

TEST(MathQuaternionTest, LookAndFromToRotations) {
    struct Look {
        Vector3 forward, up;
        Quaternion expected;
    };
    const Look looks[] = {
        {Vector3::forward, Vector3::up, Quaternion::identity},
        {Vector3::right, Vector3::up, Quaternion::Euler(0, 90, 0)},
        {{0, 0, -3}, Vector3::up, Quaternion::Euler(0, 180, 0)},
        {Vector3::down, Vector3::forward, Quaternion::Euler(90, 0, 0)},
        {Vector3::forward, Vector3::right, Quaternion::Euler(0, 0, 270)},
        {Vector3::zero, Vector3::up, Quaternion::identity},
    };
    for (const Look& l : looks)
        EXPECT_TRUE(SameRotation(Quaternion::RotationAlong(l.forward, l.up), l.expected))
            << l.forward << l.up;

    const Vector3 dir{1, 1, 1};
    const Quaternion look = Quaternion::RotationAlong(dir, Vector3::up);
    EXPECT_TRUE(Near(look * Vector3::forward, dir.Normalized()));
    EXPECT_NEAR(Vector3::Dot(look * Vector3::right, Vector3::up), 0.0f, 1e-5f);  // no roll
    EXPECT_TRUE(Near(Quaternion::RotationAlong(Vector3::up, Vector3::up) * Vector3::forward, Vector3::up));

    struct FromTo {
        Vector3 from, to;
    };
    const FromTo fromTos[] = {
        {Vector3::forward, Vector3::right}, {Vector3::right, Vector3::left},
        {Vector3::up, Vector3::down},       {{2, 0, 0}, {0, 0, 5}},
        {{1, 2, 3}, {-3, 0.5f, 2}},         {Vector3::up, Vector3::up},
    };
    for (const FromTo& f : fromTos)
        EXPECT_TRUE(Near(Quaternion::RotationBetween(f.from, f.to) * f.from.Normalized(), f.to.Normalized()))
            << f.from << " -> " << f.to;
}

// --- Matrix4x4 --------------------------------------------------------------------------------------------

TEST(MathMatrixTest, TrsRoundTripsThroughInverseAndDecomposition) {
    struct Case {
        Vector3 t;
        Quaternion r;
        Vector3 s;
    };
    const Case cases[] = {
        {{1, 2, 3}, Quaternion::Euler(30, 60, 90), {1, 1, 1}},
        {{-5, 0, 7}, Quaternion::Euler(-10, 200, 45), {2, 0.5f, 3}},
        {Vector3::zero, Quaternion::identity, {4, 4, 4}},
    };
    const Vector3 v{0.5f, -2, 1.5f};
    for (const Case& c : cases) {
        const Matrix4x4 m = Matrix4x4::TRS(c.t, c.r, c.s);
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(v), c.t + c.r * Vector3::Scale(c.s, v)));
        EXPECT_TRUE(Near(m.MultiplyVector(v), c.r * Vector3::Scale(c.s, v)));
        EXPECT_TRUE(Near(m.inverse().MultiplyPoint(m.MultiplyPoint(v)), v));
        const Matrix4x4 product = m.inverse() * m;
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], Matrix4x4::identity.m[i], 1e-5f);
        EXPECT_TRUE(Near(m.GetPosition(), c.t));
        EXPECT_TRUE(SameRotation(m.rotation(), c.r));
        EXPECT_TRUE(Near(m.WorldScale(), c.s));
        EXPECT_NEAR(m.determinant(), c.s.x * c.s.y * c.s.z, 1e-4f);
    }

    const Matrix4x4 a = Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 90, 0), Vector3::one);
    const Matrix4x4 b = Matrix4x4::TRS({0, 2, 0}, Quaternion::Euler(45, 0, 0), {2, 2, 2});
    EXPECT_TRUE(Near((a * b).MultiplyPoint(v), a.MultiplyPoint(b.MultiplyPoint(v))));
    const Matrix4x4 rot = Matrix4x4::Rotate(Quaternion::Euler(10, 20, 30));
    EXPECT_TRUE(Near((rot.transpose() * rot).MultiplyPoint(v), v));
    EXPECT_TRUE(Matrix4x4::Scale({1, 0, 1}).inverse() == Matrix4x4::zero);
}

TEST(MathMatrixTest, ProjectionsMapKnownPoints) {
    struct Case {
        Matrix4x4 projection;
        Vector3 view, ndc;
    };
    const Matrix4x4 ortho = Matrix4x4::Ortho(-2, 2, -1, 1, 0.5f, 10);
    const Matrix4x4 perspective = Matrix4x4::Perspective(90, 2, 1, 100);
    const Case cases[] = {
        {ortho, {-2, -1, -0.5f}, {-1, -1, -1}},
        {ortho, {2, 1, -10}, {1, 1, 1}},
        {ortho, {0, 0, -5.25f}, {0, 0, 0}},
        {perspective, {0, 0, -1}, {0, 0, -1}},
        {perspective, {0, 0, -100}, {0, 0, 1}},
        {perspective, {20, 10, -10}, {1, 1, 0.8181818f}},
        {perspective, {-1, 0.25f, -1}, {-0.5f, 0.25f, -1}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(c.projection.MultiplyPoint(c.view), c.ndc)) << c.view;
}

TEST(MathMatrixTest, LookAtPlacesAndAims) {
    const Vector3 from{1, 2, 3};
    const Matrix4x4 ahead = Matrix4x4::LookAt(from, {1, 2, 10}, Vector3::up);
    EXPECT_TRUE(Near(ahead.MultiplyPoint3x4(Vector3::zero), from));
    EXPECT_TRUE(Near(ahead.MultiplyVector(Vector3::forward), Vector3::forward));
    const Matrix4x4 side = Matrix4x4::LookAt(Vector3::zero, {5, 0, 0}, Vector3::up);
    EXPECT_TRUE(Near(side.MultiplyVector(Vector3::forward), Vector3::right));
    EXPECT_TRUE(Near(side.MultiplyVector(Vector3::up), Vector3::up));
}

// --- Colours ----------------------------------------------------------------------------------------------

TEST(MathColorTest, ParsesHtmlColours) {
    struct Case {
        const char* text;
        Color32 expected;
    };
    const Case cases[] = {
        {"#F00", {255, 0, 0, 255}},      {"#f00a", {255, 0, 0, 170}},         {"#FF8000", {255, 128, 0, 255}},
        {"#00ff0080", {0, 255, 0, 128}}, {"#aBcDeF", {171, 205, 239, 255}},   {"RED", {255, 0, 0, 255}},
        {"red", {255, 0, 0, 255}},       {"cyan", {0, 255, 255, 255}},        {"blue", {0, 0, 255, 255}},
        {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
        {"yellow", {255, 255, 0, 255}},  {"lime", {0, 255, 0, 255}},          {"fuchsia", {255, 0, 255, 255}},
        {"white", {255, 255, 255, 255}}, {"silver", {192, 192, 192, 255}},    {"grey", {128, 128, 128, 255}},
        {"black", {0, 0, 0, 255}},       {"orange", {255, 165, 0, 255}},      {"brown", {165, 42, 42, 255}},
        {"maroon", {128, 0, 0, 255}},    {"green", {0, 128, 0, 255}},         {"olive", {128, 128, 0, 255}},
        {"navy", {0, 0, 128, 255}},      {"teal", {0, 128, 128, 255}},        {"aqua", {0, 255, 255, 255}},
        {"Magenta", {255, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        Color color;
        ASSERT_TRUE(TryParseColorText(c.text, color)) << c.text;
        EXPECT_EQ(Color32(color), c.expected) << c.text;
    }

    const char* invalid[] = {"",      "#",           "#12",    "#12345",     "#1234567",
                             "#GGG",  "#12345G",     "gray",   "red ",       " red",
                             "# F00", "#FF0000FF00", "FF0000", "rgb(1,0,0)", "darkgreen"};
    for (const char* text : invalid) {
        Color color = Color::gray;
        EXPECT_FALSE(TryParseColorText(text, color)) << '"' << text << '"';
        EXPECT_TRUE(color.EqualsExact(Color::gray)) << text;
    }
}

TEST(MathColorTest, EncodesHtmlColours) {
    struct Case {
        Color color;
        const char* rgb;
        const char* rgba;
    };
    const Case cases[] = {
        {Color::red, "FF0000", "FF0000FF"},
        {Color::clear, "000000", "00000000"},
        {{0.5f, 0.25f, 1.2f, -1.0f}, "8040FF", "8040FF00"},  // 127.5 rounds to even, 63.75 up, clamped ends
        {{0.0039f, 0.9961f, 0.502f, 0.498f}, "01FE80", "01FE807F"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToHexRGB(c.color), c.rgb);
        EXPECT_EQ(ToHexRGBA(c.color), c.rgba);
        Color back;
        ASSERT_TRUE(TryParseColorText(std::string("#") + c.rgba, back));
        EXPECT_EQ(Color32(back), Color32(c.color));
    }
}

TEST(MathColorTest, HsvConversions) {
    struct Case {
        float h, s, v;
        Color rgb;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, Color::red},
        {1.0f / 3.0f, 1.0f, 1.0f, Color::green},
        {2.0f / 3.0f, 1.0f, 1.0f, Color::blue},
        {1.0f / 6.0f, 1.0f, 1.0f, {1, 1, 0, 1}},
        {0.5f, 0.5f, 0.8f, {0.4f, 0.8f, 0.8f, 1}},
        {0.0f, 0.0f, 0.25f, {0.25f, 0.25f, 0.25f, 1}},
    };
    for (const Case& c : cases) {
        const Color rgb = Color::FromHsv(c.h, c.s, c.v);
        EXPECT_TRUE(Near(Vector3(rgb.r, rgb.g, rgb.b), {c.rgb.r, c.rgb.g, c.rgb.b}))
            << c.h << "," << c.s << "," << c.v;
        float h, s, v;
        Color::ToHsv(rgb, h, s, v);
        EXPECT_TRUE(Near({h, s, v}, {c.h, c.s, c.v}));
    }
    EXPECT_TRUE(Color::FromHsv(1.0f, 1.0f, 1.0f) == Color::red);
    EXPECT_TRUE(Color::FromHsv(0.0f, 0.0f, 2.0f, true) == Color(2, 2, 2, 1));
    EXPECT_TRUE(Color::FromHsv(0.0f, 0.0f, 2.0f, false) == Color::white);
    EXPECT_EQ(Color32(Color(Color32(12, 34, 56, 78))), Color32(12, 34, 56, 78));
    EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 2.0f) == Color::white);
}

// --- Rect, Bounds, Plane ----------------------------------------------------------------------------------

TEST(MathRectTest, OverlapsWithAndWithoutInverse) {
    struct Case {
        Rect a, b;
        bool plain, inverse;
    };
    const Case cases[] = {
        {{0, 0, 2, 2}, {1, 1, 2, 2}, true, true},
        {{0, 0, 2, 2}, {2, 0, 2, 2}, false, false},  // touching edges
        {{0, 0, 1, 1}, {5, 5, 1, 1}, false, false},
        {{0, 0, -2, 2}, {-1.5f, 0.5f, 1, 1}, false, true},
        {{0, 0, 2, 2}, {3, 3, -2, -2}, false, true},
        {{2, 2, -2, -2}, {3, 3, -2, -2}, false, true},
        {{0, 0, 2, 2}, {-1, -1, 4, 4}, true, true},  // containment
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Overlaps(c.b), c.plain) << c.a << " " << c.b;
        EXPECT_EQ(c.a.Overlaps(c.b, true), c.inverse) << c.a << " " << c.b;
    }
}

TEST(MathRectTest, ContainsIsHalfOpenAndEdgesMoveIndependently) {
    const Rect r{0, 0, 2, 2};
    struct Case {
        Vector2 p;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0}, true}, {{1.99f, 1.99f}, true}, {{2, 1}, false}, {{1, 2}, false}, {{-0.1f, 1}, false}};
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p;
    EXPECT_FALSE(Rect(2, 0, -2, 2).Contains(Vector2(1, 1)));
    EXPECT_TRUE(Rect(2, 0, -2, 2).Contains(Vector2(1, 1), true));

    Rect m = Rect::FromEdges(1, 2, 4, 6);
    EXPECT_EQ(m, Rect(1, 2, 3, 4));
    m.SetXMin(0);
    EXPECT_EQ(m, Rect(0, 2, 4, 4));
    EXPECT_TRUE(m.center() == Vector2(2, 4));
}

TEST(MathBoundsTest, ContainmentIntersectionAndRays) {
    Bounds b{Vector3::zero, {2, 2, 2}};
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(b.Intersects(Bounds({2.5f, 0, 0}, {2, 2, 2})));
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_TRUE(Near(b.min(), {-1, -1, -1}));
    EXPECT_TRUE(Near(b.max(), {3, 1, 1}));

    const Bounds box{Vector3::zero, {2, 2, 2}};
    struct Case {
        Ray ray;
        bool hit;
        float distance;
    };
    const Case cases[] = {
        {{{-5, 0, 0}, Vector3::right}, true, 4.0f},  {{{-5, 0.5f, 0}, {10, 0, 0}}, true, 4.0f},
        {{Vector3::zero, Vector3::up}, true, 0.0f},  {{{-5, 0, 0}, Vector3::left}, false, 0.0f},
        {{{-5, 3, 0}, Vector3::right}, false, 0.0f},
    };
    for (const Case& c : cases) {
        float d = -1.0f;
        EXPECT_EQ(box.IntersectRay(c.ray, d), c.hit) << c.ray.origin;
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-5f);
        }
    }

    const Plane ground{Vector3::up, Vector3::zero};
    float enter = -1.0f;
    EXPECT_TRUE(ground.Raycast(Ray({0, 5, 0}, Vector3::down), enter));
    EXPECT_NEAR(enter, 5.0f, 1e-5f);
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, Vector3::up), enter));
    EXPECT_NEAR(enter, -5.0f, 1e-5f);
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, Vector3::right), enter));
    EXPECT_EQ(enter, 0.0f);
    EXPECT_TRUE(Near(Ray({0, 0, 0}, {0, 0, 7}).GetPoint(2), {0, 0, 2}));
}

// --- Random -----------------------------------------------------------------------------------------------

TEST(MathRandomTest, SameSeedSameSequence) {
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 16; ++i) out.push_back(Random::value());
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        return out;
    };
    Random::InitState(42);
    const std::vector<float> first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);

    const Random::State saved = Random::GetState();
    const std::vector<float> next = draw();
    Random::SetState(saved);
    EXPECT_EQ(draw(), next);

    Random::InitState(43);
    EXPECT_NE(draw(), first);
    // An all-zero state would be stuck at zero.
    Random::SetState({0, 0, 0, 0});
    EXPECT_NE(Random::NextUInt() | Random::NextUInt(), 0u);
}

TEST(MathRandomTest, RangesStayInBounds) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int r = Random::Range(-3, 4);
        ASSERT_GE(r, -3);
        ASSERT_LT(r, 4);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        const int wide = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }

    for (int i = 0; i < 2000; ++i) {
        const float f = Random::Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
        const float reversed = Random::Range(3.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 3.0f);
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        ASSERT_LE(Random::insideUnitCircle().LengthSquared(), 1.0f + 1e-5f);
        ASSERT_LE(Random::insideUnitSphere().LengthSquared(), 1.0f + 1e-5f);
        ASSERT_NEAR(Random::onUnitSphere().Length(), 1.0f, 1e-4f);
        const Quaternion q = Random::rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-4f);
        const Color c = Random::ColorHSV();
        ASSERT_EQ(c.a, 1.0f);
        ASSERT_LE(c.MaxChannel(), 1.0f + 1e-6f);
    }
}

}  // namespace
}  // namespace engine
