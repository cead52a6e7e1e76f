/*
 * Defines the small value types that positions, rotations, transforms, colours and rectangles are
 * passed around in, with most of their arithmetic inline and usable at compile time. Scalar
 * helpers come first because the later types build on them: colour conversion rounds through them
 * and rotation blending clamps through them. Types convert into one another explicitly, so
 * dropping a component is visible at the call. Degenerate input tends to give a fixed value, such
 * as the zero vector or identity, rather than an error. The random generator is the one part with
 * shared mutable state; the rest works on its arguments alone.
 */
#pragma once

// Maths value types of the engine layer: vectors, rotations, matrices, colours, rectangles, rays, scalar
// helpers and the seedable random generator.
//
// Conventions: left-handed world (+X right, +Y up, +Z forward), angles in degrees at the API, Euler
// rotations applied about Z, then X, then Y (q = qY·qX·qZ), matrices column-major with column vectors.
// Floating-point equality of vectors, colours and rotations is approximate, like the platform's; use
// EqualsExact for bitwise-exact comparisons.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <string>
#include <string_view>

namespace engine {

// ---------------------------------------------------------------------------------------------------------
// Scalar helpers
// ---------------------------------------------------------------------------------------------------------
namespace Scalar {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
// Multiplies degrees into radians: 180 gives PI.
inline constexpr float RadiansPerDegree = PI * 2.0f / 360.0f;
// The smallest positive (subnormal) float; not the machine epsilon.
inline constexpr float SmallestFloat = std::numeric_limits<float>::denorm_min();

// The tolerance grows with the larger magnitude: near 1000 it is about 0.001, so 1000 and
// 1000.0005 match. The tiny floor keeps the strict comparison true for two zeros. Two equal
// infinities do not match, because their difference is NaN.
inline bool NearlyEqual(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), SmallestFloat * 8.0f);
}

// NaN fails both comparisons and is returned as it came; code that needs a number must handle it
// afterwards. The lower bound is tested first, so it wins for a value below both when the bounds
// are swapped.
inline constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
inline constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
inline constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

// t is not limited, so values outside [0, 1] extrapolate: from 10 to 20 with t = 1.5 gives 25.
inline constexpr float LerpUnbounded(float a, float b, float t) {
    return a + (b - a) * t;
}
// Half-way values round to the even neighbour.
inline float Round(float f) {
    // Halving first turns the tie into an ordinary rounding: 2.5 becomes 2 * round(1.25) = 2 and
    // 3.5 becomes 2 * round(1.75) = 4, where std::round alone would give 3 and 4.
    if (std::fabs(f - std::trunc(f)) == 0.5f) return 2.0f * std::round(f * 0.5f);
    return std::round(f);
}

// Out-of-range values saturate and NaN gives 0, where a plain cast would be undefined.
inline int SaturateToInt(float f) {
    // NaN is the only value that differs from itself.
    if (!(f == f)) return 0;
    // The bound is 2^31 because the largest int has no exact float; the nearest float is already
    // one too high to cast.
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
    // The cast drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(f);
}
// Rounds first and saturates second: 2.5 gives 2, and 3e9 gives the largest int.
inline int RoundToInt(float f) {
    return SaturateToInt(Round(f));
}

// Deterministic 2-D gradient noise in [0, 1], exactly 0.5 on integer lattice points.
float PerlinNoise(float x, float y);

}  // namespace Scalar

// ---------------------------------------------------------------------------------------------------------
// Vectors
// ---------------------------------------------------------------------------------------------------------

// Squared distance under which two float vectors (and colours) compare equal.
inline constexpr float kVectorEqualitySqr = 1e-10f;

// Declared ahead because Vector2 has a constructor taking one; its body has to wait until Vector3
// is complete.
struct Vector3;

// Two floats, zero by default. Arithmetic works component by component and returns new values, so
// only the compound assignments and the mutable index change an object.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z. Explicit, so a 3-D value does not lose its depth unnoticed.
    explicit constexpr Vector2(const Vector3& v);

    // Only declared here, since a class is incomplete within its own body and cannot hold
    // constexpr objects of itself; the values follow further down.
    static const Vector2 zero, one, up, down, left, right;

    // Index 0 is x and any other index is y, without a range check.
    constexpr float operator[](int i) const { return i == 0 ? x : y; }
    constexpr float& operator[](int i) { return i == 0 ? x : y; }

    // Enough for comparing distances, and it spares the square root.
    constexpr float LengthSquared() const { return x * x + y * y; }
    float Length() const { return std::sqrt(LengthSquared()); }
    Vector2 Normalized() const;
    // Uses plain float comparison, so 0.0 matches -0.0 and NaN matches nothing, itself included.
    constexpr bool EqualsExact(const Vector2& o) const { return x == o.x && y == o.y; }
    std::string ToString() const;

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    // Multiplies component by component; Dot gives the scalar product.
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
    // A divisor of zero is not caught and yields infinities or NaN under the usual float rules.
    friend constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float d) { return *this = *this * d; }
    constexpr Vector2& operator/=(float d) { return *this = *this / d; }
    // True when the points lie less than 1e-5 apart, whatever their magnitude, so (1, 1) equals
    // (1.000001, 1). Such equality is not transitive: a may equal b and b equal c while a and c
    // differ, which makes it unfit for hashing.
    friend constexpr bool operator==(Vector2 a, Vector2 b) {
        return (a - b).LengthSquared() < kVectorEqualitySqr;
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // Reaches a at 0 and extrapolates beyond the ends, as t is not clamped.
    static constexpr Vector2 LerpUnbounded(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

// The workhorse for positions and directions; the type does not record which of the two a value
// is, so the caller picks the matching matrix transform.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Lifts a 2-D value to a chosen depth, 0 unless given.
    explicit constexpr Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    static const Vector3 zero, one, up, down, left, right, forward, back;

    // Any index other than 0 and 1 selects z.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(LengthSquared()); }
    // The zero vector when the length is 1e-5 or less.
    Vector3 Normalized() const;
    // Exact float comparison per component, unlike the operator, which allows a small distance.
    constexpr bool EqualsExact(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    std::string ToString() const;

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float d) { return *this = *this * d; }
    constexpr Vector3& operator/=(float d) { return *this = *this / d; }
    // Compares the distance between the points, not each component, against the shared squared
    // threshold.
    friend constexpr bool operator==(Vector3 a, Vector3 b) {
        return (a - b).LengthSquared() < kVectorEqualitySqr;
    }

    // Positive when the vectors point into the same half-space, 0 when they are perpendicular; for
    // unit vectors it is the cosine of the angle.
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and zero when they are parallel. The order matters: right with
    // up gives forward, and up with right gives back.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 LerpUnbounded(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // target when it is within maxDistanceDelta; a negative delta moves away.
    static Vector3 StepTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    // One step of critically damped smoothing towards target. currentVelocity is the state kept
    // between calls; pass Scalar::Infinity as maxSpeed for no speed limit. A step of frameDelta <= 0
    // changes nothing.
    static Vector3 SmoothFollow(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                                float maxSpeed, float frameDelta);
};

// Placed after Vector3 because it reads that type's members.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

// Four floats, used both for homogeneous coordinates and as the columns of a matrix.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_ = 0.0f, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    // The default w of 0 makes a direction, which a matrix will not translate; pass 1 for a point.
    explicit constexpr Vector4(Vector3 v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
    explicit constexpr Vector4(Vector2 v) : x(v.x), y(v.y) {}
    // Drops w without dividing by it, so a projected result must be divided by the caller.
    explicit constexpr operator Vector3() const { return {x, y, z}; }
    explicit constexpr operator Vector2() const { return {x, y}; }

    static const Vector4 zero, one;

    // Any index beyond 2 selects w.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    constexpr float LengthSquared() const { return x * x + y * y + z * z + w * w; }
    float Length() const { return std::sqrt(LengthSquared()); }
    Vector4 Normalized() const;
    // Exact float comparison that includes w.
    constexpr bool EqualsExact(const Vector4& o) const {
        return x == o.x && y == o.y && z == o.z && w == o.w;
    }
    std::string ToString() const;

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator*(float d, Vector4 a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
    constexpr Vector4& operator+=(Vector4 o) { return *this = *this + o; }
    constexpr Vector4& operator-=(Vector4 o) { return *this = *this - o; }
    constexpr Vector4& operator*=(float d) { return *this = *this * d; }
    constexpr Vector4& operator/=(float d) { return *this = *this / d; }
    // w counts towards the distance, so a point and a direction with the same x, y and z are not
    // equal.
    friend constexpr bool operator==(Vector4 a, Vector4 b) {
        return (a - b).LengthSquared() < kVectorEqualitySqr;
    }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static constexpr Vector4 LerpUnbounded(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
};

// Integer pair with exact equality, which is what allows it to be hashed at the end of the header.
// Arithmetic is plain int arithmetic, so results must stay within the range of int.
struct Int2 {
    int x = 0;
    int y = 0;

    constexpr Int2() = default;
    constexpr Int2(int x_, int y_) : x(x_), y(y_) {}
    // Integers beyond 2^24 may be rounded, since a float has 24 significant bits.
    explicit constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    static const Int2 zero, one, up, down, left, right;

    constexpr int operator[](int i) const { return i == 0 ? x : y; }
    constexpr int& operator[](int i) { return i == 0 ? x : y; }

    std::string ToString() const;

    friend constexpr Int2 operator+(Int2 a, Int2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Int2 operator-(Int2 a, Int2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Int2 operator-(Int2 a) { return {-a.x, -a.y}; }
    friend constexpr Int2 operator*(Int2 a, Int2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Int2 operator*(Int2 a, int d) { return {a.x * d, a.y * d}; }
    friend constexpr Int2 operator*(int d, Int2 a) { return {a.x * d, a.y * d}; }
    // Integer division truncates towards zero, so (-3, 3) / 2 is (-1, 1), not a floor. The divisor
    // must not be 0.
    friend constexpr Int2 operator/(Int2 a, int d) { return {a.x / d, a.y / d}; }
    constexpr Int2& operator+=(Int2 o) { return *this = *this + o; }
    constexpr Int2& operator-=(Int2 o) { return *this = *this - o; }
    // Exact comparison of both members, consistent with the hash.
    friend constexpr bool operator==(Int2 a, Int2 b) = default;
};

// Integer triple with the same rules as the pair: plain int arithmetic and exact equality.
struct Int3 {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Int3() = default;
    // With two arguments z is 0.
    constexpr Int3(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}
    explicit constexpr operator Vector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    // Keeps x and y and drops z.
    explicit constexpr operator Int2() const { return {x, y}; }

    static const Int3 zero, one, up, down, left, right, forward, back;

    constexpr int operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr int& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    std::string ToString() const;

    friend constexpr Int3 operator+(Int3 a, Int3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Int3 operator-(Int3 a, Int3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Int3 operator-(Int3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Int3 operator*(Int3 a, Int3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    friend constexpr Int3 operator*(Int3 a, int d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Int3 operator*(int d, Int3 a) { return {a.x * d, a.y * d, a.z * d}; }
    // Truncates each component towards zero; the divisor must not be 0.
    friend constexpr Int3 operator/(Int3 a, int d) { return {a.x / d, a.y / d, a.z / d}; }
    constexpr Int3& operator+=(Int3 o) { return *this = *this + o; }
    constexpr Int3& operator-=(Int3 o) { return *this = *this - o; }
    friend constexpr bool operator==(Int3 a, Int3 b) = default;
};

// Defined here, where the type is complete. They are inline so that any number of source files can
// include this header without duplicate definitions.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
// +Z is forward, which together with +X right and +Y up makes the world left-handed.
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

inline constexpr Int2 Int2::zero{0, 0};
inline constexpr Int2 Int2::one{1, 1};
// up is +Y here as well; code that counts rows downwards from the top has to flip it.
inline constexpr Int2 Int2::up{0, 1};
inline constexpr Int2 Int2::down{0, -1};
inline constexpr Int2 Int2::left{-1, 0};
inline constexpr Int2 Int2::right{1, 0};

inline constexpr Int3 Int3::zero{0, 0, 0};
inline constexpr Int3 Int3::one{1, 1, 1};
inline constexpr Int3 Int3::up{0, 1, 0};
inline constexpr Int3 Int3::down{0, -1, 0};
inline constexpr Int3 Int3::left{-1, 0, 0};
inline constexpr Int3 Int3::right{1, 0, 0};
inline constexpr Int3 Int3::forward{0, 0, 1};
inline constexpr Int3 Int3::back{0, 0, -1};

inline Vector2 Vector2::Normalized() const {
    const float mag = Length();
    // (3, 4) has length 5 and gives (0.6, 0.8). Short vectors yield zero because dividing by a
    // tiny length would magnify noise, so callers cannot assume a result of length 1.
    return mag > 1e-5f ? *this / mag : zero;
}
inline Vector3 Vector3::Normalized() const {
    const float mag = Length();
    return mag > 1e-5f ? *this / mag : zero;
}
inline Vector4 Vector4::Normalized() const {
    const float mag = Length();
    // All four components count towards the length, w included.
    return mag > 1e-5f ? *this / mag : zero;
}

// ---------------------------------------------------------------------------------------------------------
// Rotations
// ---------------------------------------------------------------------------------------------------------

struct Quaternion {
    // Identity by default: a zero quaternion is no rotation at all.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // The scalar part; 1 with a zero vector part means no rotation.
    float w = 1.0f;

    constexpr Quaternion() = default;
    // Stores the four numbers as given. Nothing here normalises them, and rotating a vector
    // expects unit length.
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    // Degrees, rotating about Z, then X, then Y.
    static Quaternion FromEuler(float xDeg, float yDeg, float zDeg);
    // Takes the angles from x, y and z; the order in which they act is that of the three-argument
    // form.
    static Quaternion FromEuler(Vector3 euler) { return FromEuler(euler.x, euler.y, euler.z); }
    // Angles that FromEuler() turns back into this rotation, each in [0, 360); x is read in [-90, 90].
    Vector3 ToEuler() const;

    // For unit quaternions this is the cosine of half the angle between them. A negative value
    // means that the two sit in opposite halves, which the interpolation corrects for.
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Undoes the rotation: q times its inverse is identity. Also valid for lengths other than 1; a
    // zero quaternion gives identity.
    static Quaternion Inverse(Quaternion q);
    // Returns unit length, or identity for a zero quaternion. Useful after long chains of
    // products, where rounding slowly changes the length.
    static Quaternion Normalize(Quaternion q);
    // Normalised linear interpolation along the shorter way.
    static Quaternion LerpUnbounded(Quaternion a, Quaternion b, float t);
    // Holds t within [0, 1], so the result stays between a and b.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
        return LerpUnbounded(a, b, Scalar::Clamp01(t));
    }

    constexpr bool EqualsExact(const Quaternion& o) const {
        return x == o.x && y == o.y && z == o.z && w == o.w;
    }
    std::string ToString() const;

    // a·b: b applied first, in a's frame.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        // The Hamilton product. It is not commutative: swapping a and b flips the sign of the
        // cross terms.
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Multiplies on the right, so the new rotation is applied before the ones already held.
    constexpr Quaternion& operator*=(Quaternion o) { return *this = *this * o; }
    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        // v + 2w(u×v) + 2u×(u×v), with u the vector part.
        const Vector3 u{q.x, q.y, q.z};
        // Needs only two cross products, but assumes unit length. A quarter turn about Y, (0,
        // 0.707, 0, 0.707), takes forward to t = (1.414, 0, 0); then q.w * t adds (1, 0, 0) and
        // the last cross product adds (0, 0, -1), leaving right.
        const Vector3 t = 2.0f * Vector3::Cross(u, v);
        return v + q.w * t + Vector3::Cross(u, t);
    }
    // Same rotation up to float error; q and -q are not equal, as on the platform.
    friend constexpr bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 0.999999f; }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

// ---------------------------------------------------------------------------------------------------------
// Matrices
// ---------------------------------------------------------------------------------------------------------

// Column-major 4×4 matrix acting on column vectors (p' = M·p). m[col * 4 + row].
struct Matrix4 {
    // Each group of four initialisers is a column; the default is the identity.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr Matrix4() = default;
    // Takes columns, not rows, so a matrix copied from row notation has to be transposed.
    constexpr Matrix4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static const Matrix4 identity, zero;

    // Arguments come as row, then column, while storage runs down the columns: (0, 3) is m[12],
    // the x translation.
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    // Returns the zero matrix when there is no inverse, so a caller that may hold a singular
    // matrix should compare the result with zero.
    Matrix4 Inverted() const;
    // Swaps rows and columns into a new matrix. For a pure rotation this equals the inverse.
    constexpr Matrix4 Transposed() const {
        Matrix4 t;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) t(c, r) = (*this)(r, c);
        return t;
    }
    // Affine transform, ignoring the projective row.
    constexpr Vector3 TransformPoint(Vector3 p) const {
        // Treats p as having w = 1, which brings in the translation in m[12] to m[14]. No
        // perspective division takes place, so projection matrices need the Vector4 product
        // instead.
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Direction transform: rotation and scale only.
    constexpr Vector3 TransformDirection(Vector3 v) const {
        // Treats v as having w = 0, so the translation drops out. Scale stays in, so a unit
        // direction may come back with another length.
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    friend constexpr Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
        // Has to start from zero: the default matrix is the identity and would be added to the
        // sums.
        Matrix4 r = zero;
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k) {
                // Column c of the product is the sum of a's columns weighted by column c of b.
                // Applied to a vector, b therefore acts first and a second.
                const float bk = b.m[c * 4 + k];
                for (int row = 0; row < 4; ++row) r.m[c * 4 + row] += a.m[k * 4 + row] * bk;
            }
        return r;
    }
    // Full product including the projective row, so the resulting w can differ from the one passed
    // in.
    friend constexpr Vector4 operator*(const Matrix4& a, Vector4 v) {
        return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
                a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
                a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
                a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
    }
    // Exact, element by element, unlike the vector comparisons; two matrices computed along
    // different routes may differ in the last bits. A NaN element makes a matrix unequal even to
    // itself.
    friend constexpr bool operator==(const Matrix4& a, const Matrix4& b) {
        for (int i = 0; i < 16; ++i)
            if (a.m[i] != b.m[i]) return false;
        return true;
    }

    // Translation · rotation · scale.
    static Matrix4 Compose(Vector3 position, Quaternion rotation, Vector3 scale);
};

// Relies on the default member values.
inline constexpr Matrix4 Matrix4::identity{};
inline constexpr Matrix4 Matrix4::zero{Vector4::zero, Vector4::zero, Vector4::zero, Vector4::zero};

// ---------------------------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------------------------

struct Rgba8;

// Linear float RGBA; channels are not clamped.
struct Color {
    // The default of all zeros, alpha included, is transparent black and equals clear.
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    // Alpha defaults to 1 here, so three channels make an opaque colour, whereas the default
    // constructor makes a transparent one.
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // Only declared, since the 8-bit type is not complete yet at this point.
    explicit constexpr Color(Rgba8 c);
    explicit constexpr Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    explicit constexpr operator Vector4() const { return {r, g, b, a}; }

    static const Color white, black, red, green, blue, yellow, cyan, magenta, gray, grey, clear;

    // Any index beyond 2 selects alpha.
    constexpr float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    constexpr float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

    // Perceived brightness of r, g, b.
    constexpr float Luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr bool EqualsExact(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    std::string ToString() const;

    // Blends alpha like the other channels; t is not limited, so the result can leave [0, 1].
    static constexpr Color LerpUnbounded(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

    friend constexpr Color operator+(Color x, Color y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(Color x, Color y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Tints one colour by another, channel by channel, alpha included.
    friend constexpr Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    // Scales alpha too, so dimming a colour this way also makes it more transparent.
    friend constexpr Color operator*(Color x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    friend constexpr Color operator*(float d, Color x) { return x * d; }
    friend constexpr Color operator/(Color x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
    // Borrows the Vector4 comparison, so four-channel distances below 1e-5 count as equal, far
    // finer than one 8-bit step of about 0.004.
    friend constexpr bool operator==(Color x, Color y) {
        return static_cast<Vector4>(x) == static_cast<Vector4>(y);
    }
};

// 8-bit RGBA.
struct Rgba8 {
    // All zero by default, which is transparent black.
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Rgba8() = default;
    constexpr Rgba8(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to [0, 1] and rounded to the nearest step.
    explicit Rgba8(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    // Clamping first keeps the product within 0 to 255, so the narrowing cannot wrap. 0.5 gives
    // 127.5, a tie that rounds to the even 128; NaN passes the clamp and becomes 0 in the
    // conversion to int.
    static std::uint8_t ToByte(float f) {
        return static_cast<std::uint8_t>(Scalar::RoundToInt(Scalar::Clamp01(f) * 255.0f));
    }

    // Exact comparison of all four bytes.
    friend constexpr bool operator==(Rgba8 x, Rgba8 y) = default;
};

// Dividing by 255 maps 0 to 0 and 255 to exactly 1, and ToByte turns each result back into the
// same byte.
constexpr Color::Color(Rgba8 c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
// Full green, 00FF00. The text name green means 008000 in the colour parser, where lime is the
// name for this value.
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// Converts to the bytes FFEB04, whereas the text name yellow parses to FFFF00, so the two do not
// compare equal.
inline constexpr Color Color::yellow{1.0f, 0.921568632f, 0.0156862754f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
// Same value as gray, under the other spelling.
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
// Zero in all channels, not only in alpha, so it equals a default-constructed colour.
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case; alpha FF when absent) or one of
// the rich-text colour names, case-insensitive. `color` is left unchanged when the text is not a colour.
bool TryParseColorText(std::string_view text, Color& color);
// "RRGGBB" / "RRGGBBAA", upper-case, no '#'; channels clamped and rounded.
std::string ToHexRGB(Color color);
// Opaque red gives FF0000FF. A leading # has to be added before TryParseColorText can read the
// text back.
std::string ToHexRGBA(Color color);

// ---------------------------------------------------------------------------------------------------------
// Rectangles and rays
// ---------------------------------------------------------------------------------------------------------

// Axis-aligned rectangle from (x, y) with a width and height that may be negative.
struct Rect {
    // One corner of the rectangle; it is the smaller one only while width and height are not
    // negative.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static const Rect zero;

    // Returns x as stored, so with a negative width xMin is greater than xMax.
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    // Correct for negative sizes too, because half the signed size is added.
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Min edges inclusive, max edges exclusive. allowInverse also accepts negative widths and heights.
    constexpr bool Contains(Vector2 p, bool allowInverse = false) const {
        // Without the reordering a negative width or height contains nothing, as no value is both
        // at least the larger edge and below the smaller one. Rect(10, 0, -4, 5) contains (7, 1)
        // only with allowInverse.
        const Rect r = allowInverse ? OrderMinMax(*this) : *this;
        return p.x >= r.xMin() && p.x < r.xMax() && p.y >= r.yMin() && p.y < r.yMax();
    }
    constexpr bool Contains(Vector3 p, bool allowInverse = false) const {
        // Ignores z.
        return Contains(Vector2(p), allowInverse);
    }
    // Open overlap (touching edges do not overlap). allowInverse normalises both rectangles first.
    constexpr bool Overlaps(Rect other, bool allowInverse = false) const {
        Rect self = *this;
        if (allowInverse) {
            // Both rectangles are copies here, so the caller's values keep their signs.
            self = OrderMinMax(self);
            other = OrderMinMax(other);
        }
        // Two spans overlap when each begins before the other ends, and this must hold on both
        // axes. Spans 0 to 4 and 4 to 8 fail because 4 > 4 is false.
        return other.xMax() > self.xMin() && other.xMin() < self.xMax() && other.yMax() > self.yMin() &&
               other.yMin() < self.yMax();
    }
    // The same area with non-negative width and height.
    static constexpr Rect OrderMinMax(Rect r) {
        // The corner moves before the sign flips, as it needs the negative width: x 10 with width
        // -4 becomes x 6 with width 4.
        if (r.width < 0) r.x += r.width, r.width = -r.width;
        if (r.height < 0) r.y += r.height, r.height = -r.height;
        return r;
    }
    std::string ToString() const;

    // Compares the stored numbers exactly, so two descriptions of the same area with opposite
    // signs are not equal.
    friend constexpr bool operator==(Rect a, Rect b) = default;
};

inline constexpr Rect Rect::zero{0.0f, 0.0f, 0.0f, 0.0f};

// Rectangle of whole pixels from (x, y); xMax and yMax are exclusive.
struct PixelRect {
    // Members are whole pixels, with no allowance for negative sizes as in Rect.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr PixelRect() = default;
    constexpr PixelRect(int x_, int y_, int w, int h) : x(x_), y(y_), width(w), height(h) {}

    constexpr int xMin() const { return x; }
    constexpr int yMin() const { return y; }
    // First column beyond the rectangle: x 2 with width 3 covers 2, 3 and 4 and gives 5. The sum
    // must fit an int.
    constexpr int xMax() const { return x + width; }
    constexpr int yMax() const { return y + height; }
    // Keeps position and size; integers beyond 2^24 may be rounded.
    explicit constexpr operator Rect() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                static_cast<float>(height)};
    }
    std::string ToString() const;

    friend constexpr bool operator==(PixelRect a, PixelRect b) = default;
};

struct Ray {
    Vector3 origin;
    // The constructor ensures the length, but the member is public, so a direction assigned later
    // must be normalised by whoever sets it.
    Vector3 direction = Vector3::forward;  // unit length

    constexpr Ray() = default;
    // A direction of 1e-5 or shorter normalises to zero, and GetPoint then returns the origin for
    // every finite distance.
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}
    // With a unit direction the argument is a true distance; negative values lie behind the
    // origin.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// ---------------------------------------------------------------------------------------------------------
// Random numbers
// ---------------------------------------------------------------------------------------------------------

// Process-wide xorshift128 generator: the same seed gives the same sequence. It is seeded from the
// system on first use. Not synchronised: use it from the main thread only.
class Random {
public:
    // Replaces the entire state, so later draws depend on this seed alone. As the state is shared,
    // it restarts the sequence for everyone drawing in the process.
    static void Seed(int seed);

    // [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max], either order.
    static float Range(float minInclusive, float maxInclusive);
    // [0, 1], both ends included.
    static float Unit();

    // The next raw 32-bit output.
    static std::uint32_t NextUInt();
};

// Stream output, for logs and test diagnostics.
std::ostream& operator<<(std::ostream& os, const Vector2& v);
std::ostream& operator<<(std::ostream& os, const Vector3& v);
std::ostream& operator<<(std::ostream& os, const Vector4& v);
std::ostream& operator<<(std::ostream& os, const Int2& v);
std::ostream& operator<<(std::ostream& os, const Int3& v);
std::ostream& operator<<(std::ostream& os, const Quaternion& q);
std::ostream& operator<<(std::ostream& os, const Matrix4& m);
std::ostream& operator<<(std::ostream& os, const Color& c);
std::ostream& operator<<(std::ostream& os, const Rgba8& c);
std::ostream& operator<<(std::ostream& os, const Rect& r);
std::ostream& operator<<(std::ostream& os, const PixelRect& r);

}  // namespace engine

// Lets the pair serve as a key in unordered containers. Both halves fit into 64 bits, so different
// pairs yield different packed values before the final hash.
template <>
struct std::hash<engine::Int2> {
    std::size_t operator()(const engine::Int2& v) const noexcept {
        // The step through an unsigned 32-bit type matters for negative values: widening y = -1
        // directly would set the upper 32 bits and wipe out x.
        return std::hash<std::uint64_t>{}(
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.x)) << 32) |
            static_cast<std::uint32_t>(v.y));
    }
};

// Three 32-bit values do not fit into 64 bits, so they are mixed and distinct triples may collide;
// the containers settle that through the exact equality.
template <>
struct std::hash<engine::Int3> {
    std::size_t operator()(const engine::Int3& v) const noexcept {
        std::uint64_t h = static_cast<std::uint32_t>(v.x);
        // Multiplying before each addition makes the position count, so triples with the same
        // numbers in another order generally hash differently. The arithmetic is unsigned and
        // wraps by definition.
        h = h * 0x9E3779B97F4A7C15ull + static_cast<std::uint32_t>(v.y);
        h = h * 0x9E3779B97F4A7C15ull + static_cast<std::uint32_t>(v.z);
        return std::hash<std::uint64_t>{}(h);
    }
};
