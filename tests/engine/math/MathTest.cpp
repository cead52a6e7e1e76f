/*
 * Pins down the numeric conventions of the math types: rounding, tolerances, rotation order,
 * transform order, colour text, rectangle edges and seeded random numbers. Most tests walk a table
 * of inputs and expected results, and compare through helpers that allow for float error and for
 * the several ways of writing one rotation. Rotations are also rebuilt from single-axis turns, so
 * the Euler code is not checked only against itself. The random tests share one static generator
 * and therefore seed it before drawing.
 */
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
    // Written as "within tolerance" rather than "not beyond it", so a NaN component fails the
    // comparison.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// Same rotation (q and -q included), within tolerance degrees.
::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float toleranceDeg = 0.01f) {
    // From the chord between the two unit quaternions, which stays precise for small angles.
    const double sign = Quaternion::Dot(actual, expected) < 0.0f ? -1.0 : 1.0;
    // The expected quaternion is flipped when the dot product is negative, so the chord is
    // measured to the nearer of q and -q.
    double chord = 0.0;
    for (int i = 0; i < 4; ++i) chord += std::pow(actual[i] - sign * expected[i], 2.0);
    // Quaternions hold half angles, so a turn of t degrees gives a chord of 2 sin(t / 4). For 90
    // degrees the chord is about 0.765, and 4 asin(0.3827) is 90 degrees again. The min keeps a
    // rounding error above 1 out of asin, which would return NaN.
    const double angle = 4.0 * std::asin(std::min(std::sqrt(chord) / 2.0, 1.0)) * 180.0 / 3.14159265358979;
    if (angle <= toleranceDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " differs from " << expected << " by " << angle << " deg";
}

// A turn of `deg` degrees about a unit axis.
Quaternion AxisAngle(float deg, Vector3 axis) {
    // A quaternion stores the sine and cosine of half the turn. The axis is not normalised here,
    // so a longer one would give a quaternion that is not of unit length.
    const float half = deg * Scalar::RadiansPerDegree * 0.5f;
    return {axis.x * std::sin(half), axis.y * std::sin(half), axis.z * std::sin(half), std::cos(half)};
}

::testing::AssertionResult SameAngles(Vector3 actual, Vector3 expected, float toleranceDeg = 0.01f) {
    // The remainder compares around the circle: 359.995 against 0 leaves -0.005, which is within
    // tolerance.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(std::remainder(actual[i] - expected[i], 360.0f)) > toleranceDeg)
            return ::testing::AssertionFailure() << actual << " is not " << expected;
    // The wrapped comparison above would accept -30 for 330, so the range is checked separately.
    for (int i = 0; i < 3; ++i)
        if (actual[i] < 0.0f || actual[i] >= 360.0f)
            return ::testing::AssertionFailure() << actual << " is not in [0, 360)";
    return ::testing::AssertionSuccess();
}

// --- Scalar ------------------------------------------------------------------------------------------------

TEST(ScalarMathTest, SmallestFloatIsTheSmallestSubnormalAndNearlyEqualUsesIt) {
    // These also fail where the processor treats subnormals as zero. Half of the smallest value
    // lies midway between it and zero, and rounds to the even one, zero.
    EXPECT_EQ(Scalar::SmallestFloat, 1.401298e-45f);
    EXPECT_GT(Scalar::SmallestFloat, 0.0f);
    EXPECT_EQ(Scalar::SmallestFloat / 2.0f, 0.0f);

    struct Case {
        float a, b;
        bool expected;
    };
    // The tolerance grows with the operands: at 1e6 a gap of 0.5 is equal and 2 is not, while at 1
    // a gap of 1e-5 is already too much. Near zero a tiny absolute floor takes over, which accepts
    // 1e-44 but not 1e-40.
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false},      {0.0f, Scalar::SmallestFloat, true},
        {0.0f, 1e-44f, true},       {0.0f, 1e-40f, false},        {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2.0f, false}, {-3.0f, -3.0f - 2e-6f, true}, {-3.0f, 3.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Scalar::NearlyEqual(c.a, c.b), c.expected) << c.a << " ~ " << c.b;
}

TEST(ScalarMathTest, RoundingToIntegers) {
    struct Case {
        float in;
        int round;
    };
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2. Values beyond the int range
    // clamp to its ends and NaN gives 0, where a plain cast would be undefined.
    const Case cases[] = {
        {0.5f, 0}, {1.5f, 2},   {2.5f, 2},        {-0.5f, 0},        {-1.5f, -2}, {-2.5f, -2},
        {2.4f, 2}, {-2.6f, -3}, {1e20f, INT_MAX}, {-1e20f, INT_MIN}, {NAN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Scalar::RoundToInt(c.in), c.round) << c.in;
    // The factor is not clamped: 2 + (4 - 2) * 1.5 is 5, past the end value.
    EXPECT_EQ(Scalar::LerpUnbounded(2.0f, 4.0f, 1.5f), 5.0f);
}

TEST(ScalarMathTest, SmoothFollowSettlesWithoutOvershootAndHonoursMaxSpeed) {
    Vector3 p = Vector3::zero, v = Vector3::zero;
    // The velocity is carried from call to call through v. The distance to the target may not grow
    // from one step to the next, so a path that swings past it and moves away fails. The 300 steps
    // cover 6 seconds, thirty times the smoothing time.
    for (int i = 0; i < 300; ++i) {
        const Vector3 next = Vector3::SmoothFollow(p, {3.0f, -4.0f, 0.0f}, v, 0.2f, Scalar::Infinity, 0.02f);
        ASSERT_LE((next - Vector3(3.0f, -4.0f, 0.0f)).Length(),
                  (p - Vector3(3.0f, -4.0f, 0.0f)).Length() + 1e-6f);
        p = next;
    }
    EXPECT_TRUE(Near(p, {3.0f, -4.0f, 0.0f}, 1e-3f));
    EXPECT_TRUE(Near(v, Vector3::zero, 1e-2f));

    // Sixty steps of 1/60 second at a top speed of 2 can cover at most 2 units. The lower bound
    // shows that it does move, and not far below the limit.
    Vector3 limited = Vector3::zero, limitedVelocity = Vector3::zero;
    for (int i = 0; i < 60; ++i)
        limited = Vector3::SmoothFollow(limited, {100, 0, 0}, limitedVelocity, 0.5f, 2.0f, 1.0f / 60.0f);
    EXPECT_LE(limited.x, 2.0f + 1e-3f);
    EXPECT_GT(limited.x, 1.0f);

    // A time step of zero must leave both the position and the velocity exactly as they were.
    Vector3 kept{3, 0, 0};
    EXPECT_TRUE(Vector3::SmoothFollow({1, 0, 0}, {5, 0, 0}, kept, 0.3f, Scalar::Infinity, 0.0f)
                    .EqualsExact({1, 0, 0}));
    EXPECT_TRUE(kept.EqualsExact({3, 0, 0}));
}

TEST(ScalarMathTest, PerlinNoiseIsDeterministicSmoothAndInRange) {
    // Gradient noise vanishes at whole coordinates, which is 0.5 once mapped to 0..1. The points
    // include negative ones and ones at the edge of the 256-cell repeat.
    const float lattice[][2] = {{0, 0}, {1, 2}, {-3, 7}, {1000, 3}, {255, -256}};
    for (const auto& p : lattice) EXPECT_EQ(Scalar::PerlinNoise(p[0], p[1]), 0.5f) << p[0] << "," << p[1];

    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j) {
            // Steps that are not whole numbers make the samples fall at changing places inside the
            // cells.
            const float x = i * 0.37f - 7.0f, y = j * 0.29f + 1.0f;
            const float n = Scalar::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            // A change of 0.01 over a step of 0.001 allows a slope of about 10, but catches a jump
            // at a cell border.
            ASSERT_NEAR(Scalar::PerlinNoise(x + 1e-3f, y), n, 0.01f) << "not continuous at " << x << "," << y;
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
    // A function that returned 0.5 everywhere would pass the checks above, so the samples must
    // also spread out.
    EXPECT_LT(lo, 0.3f);
    EXPECT_GT(hi, 0.7f);
    // The lattice hash repeats every 256 cells.
    EXPECT_EQ(Scalar::PerlinNoise(0.25f, 1.5f), Scalar::PerlinNoise(256.25f, 1.5f));
    EXPECT_NE(Scalar::PerlinNoise(0.25f, 1.0f), Scalar::PerlinNoise(0.25f, 2.0f));
}

// --- Vectors ----------------------------------------------------------------------------------------------

TEST(MathVectorTest, NormalizedThresholdInterpolationAndCross) {
    EXPECT_TRUE(Near(Vector3(3, 4, 0).Normalized(), {0.6f, 0.8f, 0.0f}));
    // Vectors shorter than about 1e-5 become exactly zero instead of a direction made of rounding
    // noise: 9e-6 is below the threshold, 2e-5 above it.
    EXPECT_TRUE(Vector3(9e-6f, 0, 0).Normalized().EqualsExact(Vector3::zero));
    EXPECT_TRUE(Near(Vector3(2e-5f, 0, 0).Normalized(), Vector3::right));
    EXPECT_TRUE(Vector2(0, 9e-6f).Normalized().EqualsExact(Vector2::zero));
    EXPECT_TRUE(Near(Vector3::LerpUnbounded({0, 0, 0}, {2, 4, 6}, -0.5f), {-1, -2, -3}));
    // The operand order matters, since swapping them flips the sign of the result.
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right));
}

TEST(MathVectorTest, StepTowardsStopsAtTheTarget) {
    struct Case {
        Vector3 from, to;
        float delta;
        Vector3 expected;
    };
    // A step longer than the remaining distance lands on the target. A negative step moves away
    // from it, so -2 from 0 towards 1 gives -2. When both points coincide there is no direction,
    // and even a negative step stays put.
    const Case moves[] = {
        {Vector3::zero, {10, 0, 0}, 3.0f, {3, 0, 0}},
        {Vector3::zero, {1, 0, 0}, 3.0f, {1, 0, 0}},
        {Vector3::zero, {1, 0, 0}, -2.0f, {-2, 0, 0}},
        {{5, 5, 5}, {5, 5, 5}, -1.0f, {5, 5, 5}},
    };
    for (const Case& c : moves) EXPECT_TRUE(Near(Vector3::StepTowards(c.from, c.to, c.delta), c.expected));
}

TEST(MathVectorTest, EqualityIsApproximate) {
    const Vector3 a{1, 2, 3};
    // The operator absorbs a difference of 1e-6 but not 1e-4. Use EqualsExact where a value must
    // be untouched.
    EXPECT_TRUE(a == Vector3(1 + 1e-6f, 2, 3));
    EXPECT_FALSE(a.EqualsExact(Vector3(1 + 1e-6f, 2, 3)));
    EXPECT_FALSE(a == Vector3(1 + 1e-4f, 2, 3));
    EXPECT_TRUE(Vector2(1, 2) != Vector2(1, 2.001f));
    EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f, 1) == Color(0.5f, 0.5f, 0.5f + 1e-6f, 1));
}

// --- Quaternion -------------------------------------------------------------------------------------------

TEST(MathQuaternionTest, EulerRotatesAboutZThenXThenY) {
    struct Case {
        Vector3 euler, in, out;
    };
    // For {0, 90, 90}, Z turns right into up and Y then leaves up alone. With Y first, right would
    // become back and Z would leave it there, so the expected value tells the two orders apart.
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
    for (const Case& c : cases) EXPECT_TRUE(Near(Quaternion::FromEuler(c.euler) * c.in, c.out)) << c.euler;

    const Vector3 samples[] = {{10, 20, 30}, {-75, 130, 250}, {400, -20, 89}};
    for (const Vector3& e : samples) {
        // The rightmost factor acts on the vector first, so this reads as Z, then X, then Y.
        const Quaternion product =
            AxisAngle(e.y, Vector3::up) * AxisAngle(e.x, Vector3::right) * AxisAngle(e.z, Vector3::forward);
        EXPECT_TRUE(SameRotation(Quaternion::FromEuler(e), product)) << e;
    }
}

TEST(MathQuaternionTest, EulerAnglesReadBackNormalised) {
    struct Case {
        Vector3 in, out;
    };
    // Pitch is read back within 90 degrees of level, so 120 becomes 180 - 120 = 60 with yaw and
    // roll turned by 180. At the poles yaw and roll turn about the same line and roll is reported
    // as 0: looking down, yaw is 10 - 20 = -10, or 350; looking up, it is 0 + 45.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{30, 45, 60}, {30, 45, 60}},  {{-30, -45, -60}, {330, 315, 300}},
        {{0, 400, 0}, {0, 40, 0}},    {{120, 0, 0}, {60, 180, 180}}, {{90, 30, 0}, {90, 30, 0}},
        {{90, 10, 20}, {90, 350, 0}},  // straight down: roll folded into yaw
        {{-90, 0, 45}, {270, 45, 0}},  // straight up
    };
    for (const Case& c : cases) EXPECT_TRUE(SameAngles(Quaternion::FromEuler(c.in).ToEuler(), c.out)) << c.in;

    // Angles just short of the poles are where reading back loses the most precision. Rotations
    // are compared rather than angles, because different triples can name the same rotation.
    const Vector3 roundTrips[] = {
        {89.9f, 10, 20}, {-89.99f, 5, 5}, {180, 180, 180}, {359, 1, 359}, {45, -200, 33}};
    for (const Vector3& e : roundTrips) {
        const Quaternion q = Quaternion::FromEuler(e);
        EXPECT_TRUE(SameRotation(Quaternion::FromEuler(q.ToEuler()), q)) << e;
    }
}

TEST(MathQuaternionTest, CompositionInverseAndEquality) {
    const Quaternion yaw = AxisAngle(90, Vector3::up);
    const Quaternion pitch = AxisAngle(90, Vector3::right);
    // Pitch acts first and turns forward to down, which yaw leaves alone. In the other order yaw
    // gives right, which pitch leaves alone.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward, Vector3::down));
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward, Vector3::right));

    const Quaternion q = Quaternion::FromEuler(25, -70, 140);
    const Vector3 v{1, 2, 3};
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));

    // The operator tells q from -q although both turn a vector alike, so it cannot stand in for
    // SameRotation.
    const Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    EXPECT_TRUE(SameRotation(q, negated));
    EXPECT_FALSE(q == negated);
    EXPECT_TRUE(q == Quaternion::FromEuler(25, -70, 140.01f));
    EXPECT_FALSE(q == Quaternion::FromEuler(25, -70, 141));
}

TEST(MathQuaternionTest, LerpTakesTheShorterWayAndClamps) {
    // The two yaws are 20 degrees apart through 0, so halfway is the identity; the long way round
    // would give 180. Both signs of b are tried, since one of them has a negative dot product with
    // a. A factor of -1 is clamped to 0 and gives a.
    const Quaternion a = Quaternion::FromEuler(0, 10, 0), b = Quaternion::FromEuler(0, 350, 0);
    const Quaternion bNegated{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::identity));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, bNegated, 0.5f), Quaternion::identity));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, -1.0f), a));
}

// --- Matrix4 --------------------------------------------------------------------------------------------

TEST(MathMatrixTest, ComposedTransformsRoundTripThroughTheInverse) {
    struct Case {
        Vector3 t;
        Quaternion r;
        Vector3 s;
    };
    const Case cases[] = {
        {{1, 2, 3}, Quaternion::FromEuler(30, 60, 90), {1, 1, 1}},
        {{-5, 0, 7}, Quaternion::FromEuler(-10, 200, 45), {2, 0.5f, 3}},
        {Vector3::zero, Quaternion::identity, {4, 4, 4}},
    };
    const Vector3 v{0.5f, -2, 1.5f};
    for (const Case& c : cases) {
        const Matrix4 m = Matrix4::Compose(c.t, c.r, c.s);
        // Scale applies first, then rotation, then translation. Directions skip only the
        // translation and keep the scale.
        const Vector3 scaled{c.s.x * v.x, c.s.y * v.y, c.s.z * v.z};
        EXPECT_TRUE(Near(m.TransformPoint(v), c.t + c.r * scaled));
        EXPECT_TRUE(Near(m.TransformDirection(v), c.r * scaled));
        EXPECT_TRUE(Near(m.Inverted().TransformPoint(m.TransformPoint(v)), v));
        const Matrix4 product = m.Inverted() * m;
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], Matrix4::identity.m[i], 1e-5f);
    }

    const Matrix4 a = Matrix4::Compose({1, 0, 0}, Quaternion::FromEuler(0, 90, 0), Vector3::one);
    const Matrix4 b = Matrix4::Compose({0, 2, 0}, Quaternion::FromEuler(45, 0, 0), {2, 2, 2});
    // In a product the right-hand matrix applies first, as with quaternions.
    EXPECT_TRUE(Near((a * b).TransformPoint(v), a.TransformPoint(b.TransformPoint(v))));
    const Matrix4 rot = Matrix4::Compose(Vector3::zero, Quaternion::FromEuler(10, 20, 30), Vector3::one);
    // The transpose undoes the matrix only because it is a pure rotation; scale or translation
    // would break this.
    EXPECT_TRUE(Near((rot.Transposed() * rot).TransformPoint(v), v));
    // Flattening Y makes the matrix singular, and the inverse is then reported as all zeros.
    EXPECT_TRUE(Matrix4::Compose(Vector3::zero, Quaternion::identity, {1, 0, 1}).Inverted() == Matrix4::zero);
}

// --- Colours ----------------------------------------------------------------------------------------------

TEST(MathColorTest, ParsesHtmlColours) {
    struct Case {
        const char* text;
        Rgba8 expected;
    };
    // Short forms double each digit, so the a in #f00a is AA, or 170. Alpha is 255 when left out,
    // and names ignore case. Note that green is the half-bright one and lime the full one.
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
        EXPECT_EQ(Rgba8(color), c.expected) << c.text;
    }

    // Digit counts other than the accepted ones, stray spaces, a missing # and names outside the
    // table are refused, and that includes the spelling gray.
    const char* invalid[] = {"",      "#",           "#12",    "#12345",     "#1234567",
                             "#GGG",  "#12345G",     "gray",   "red ",       " red",
                             "# F00", "#FF0000FF00", "FF0000", "rgb(1,0,0)", "darkgreen"};
    for (const char* text : invalid) {
        // Starting from a known colour shows that a failed parse leaves the output untouched.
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
        // The encoders write no #, and the parser needs one. The round trip is compared in bytes,
        // because the float values are not kept exactly.
        ASSERT_TRUE(TryParseColorText(std::string("#") + c.rgba, back));
        EXPECT_EQ(Rgba8(back), Rgba8(c.color));
    }
    EXPECT_EQ(Rgba8(Color(Rgba8(12, 34, 56, 78))), Rgba8(12, 34, 56, 78));
}

// --- Rectangles and rays ----------------------------------------------------------------------------------

TEST(MathRectTest, OverlapsWithAndWithoutInverse) {
    struct Case {
        Rect a, b;
        bool plain, inverse;
    };
    // A negative size makes the rectangle extend backwards from its origin: {0, 0, -2, 2} covers x
    // from -2 to 0. The plain test finds no overlap for such a rectangle, while the inverse flag
    // puts its edges in order first. Touching edges do not count either way.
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

TEST(MathRectTest, ContainsIsHalfOpen) {
    const Rect r{0, 0, 2, 2};
    struct Case {
        Vector2 p;
        bool inside;
    };
    // The lower edges belong to the rectangle and the upper ones do not, so a point on the border
    // of two neighbours lies in just one of them.
    const Case cases[] = {
        {{0, 0}, true}, {{1.99f, 1.99f}, true}, {{2, 1}, false}, {{1, 2}, false}, {{-0.1f, 1}, false}};
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p;
    EXPECT_FALSE(Rect(2, 0, -2, 2).Contains(Vector2(1, 1)));
    EXPECT_TRUE(Rect(2, 0, -2, 2).Contains(Vector2(1, 1), true));
    EXPECT_TRUE(Rect(0, 2, 4, 4).center() == Vector2(2, 4));
    // The ray normalises its direction, so GetPoint takes a distance: 2 along {0, 0, 7} is z = 2,
    // not 14.
    EXPECT_TRUE(Near(Ray({0, 0, 0}, {0, 0, 7}).GetPoint(2), {0, 0, 2}));
}

// --- Random -----------------------------------------------------------------------------------------------

TEST(MathRandomTest, SameSeedSameSequence) {
    // Mixes float and integer draws, so both must follow the seed.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 16; ++i) out.push_back(Random::Unit());
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        return out;
    };
    Random::Seed(42);
    const std::vector<float> first = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), first);

    Random::Seed(43);
    EXPECT_NE(draw(), first);
    Random::Seed(0);
    // Some generators stay at zero for good once their state is zero, so a zero seed needs its own
    // check. Joining two draws lets a single zero pass.
    EXPECT_NE(Random::NextUInt() | Random::NextUInt(), 0u);
}

TEST(MathRandomTest, RangesStayInBounds) {
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int r = Random::Range(-3, 4);
        ASSERT_GE(r, -3);
        ASSERT_LT(r, 4);
        seen.insert(r);
    }
    // The integer range leaves out its upper end, so -3 to 4 yields seven values. An empty or
    // reversed range returns the first argument.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // The width of this range, 4294967295, does not fit in an int, so the span cannot be
        // computed in plain int arithmetic.
        const int wide = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }

    for (int i = 0; i < 2000; ++i) {
        // Unlike the integer version, the float range may return either end and accepts its bounds
        // in reverse order.
        const float f = Random::Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
        const float reversed = Random::Range(3.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 3.0f);
        const float v = Random::Unit();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

}  // namespace
}  // namespace engine
