#include "engine/math/Math.h"

#include <array>
#include <cstdio>
#include <ostream>
#include <random>

namespace engine {

namespace {

template <typename... T>
std::string Format(const char* fmt, T... args) {
    char buf[160];
    const int n = std::snprintf(buf, sizeof buf, fmt, args...);
    return std::string(buf, n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1));
}

// Rotation whose matrix has the orthonormal columns r, u, f.
Quaternion QuaternionFromBasis(Vector3 r, Vector3 u, Vector3 f) {
    const float m00 = r.x, m10 = r.y, m20 = r.z;
    const float m01 = u.x, m11 = u.y, m21 = u.z;
    const float m02 = f.x, m12 = f.y, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Branch on the largest diagonal term so the square root never sees a small argument.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

float Normalize360(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0.0) a += 360.0;
    const float f = static_cast<float>(a);
    return f >= 360.0f ? 0.0f : f;
}

// Ken Perlin's reference permutation of improved noise.
constexpr std::array<std::uint8_t, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

constexpr bool IsPermutation(const std::array<std::uint8_t, 256>& p) {
    std::array<bool, 256> seen{};
    for (std::uint8_t v : p) {
        if (seen[v]) return false;
        seen[v] = true;
    }
    return true;
}
static_assert(IsPermutation(kPermutation));

int Perm(int i) {
    return kPermutation[static_cast<std::size_t>(i & 255)];
}

double Fade(double t) {
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

double Grad(int hash, double x, double y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

int LatticeIndex(double floored) {
    double m = std::fmod(floored, 256.0);
    if (m < 0.0) m += 256.0;
    return static_cast<int>(m);
}

template <typename V>
V SmoothDampVector(V current, V target, V& velocity, float smoothTime, float maxSpeed, float frameDelta) {
    if (!(frameDelta > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * frameDelta;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V change = current - target;
    const V originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqrLength = change.LengthSquared();
    if (sqrLength > maxChange * maxChange) change = change / std::sqrt(sqrLength) * maxChange;
    target = current - change;
    const V temp = (velocity + omega * change) * frameDelta;
    velocity = (velocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;
    // Never overshoot the original target.
    if (V::Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        velocity = V{};
    }
    return output;
}

template <typename V>
V MoveTowardsVector(V current, V target, float maxDistanceDelta) {
    const V d = target - current;
    const float sq = d.LengthSquared();
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

template <typename V>
float AngleBetween(V from, V to) {
    const float denominator = std::sqrt(from.LengthSquared() * to.LengthSquared());
    if (denominator < 1e-15f) return 0.0f;
    const float dot = Scalar::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Scalar::Rad2Deg;
}

template <typename V>
V ClampMagnitudeOf(V v, float maxLength) {
    const float sq = v.LengthSquared();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

float GammaToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float LinearToGamma(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

struct NamedColor {
    std::string_view name;
    Color32 value;
};

constexpr NamedColor kNamedColors[] = {
    {"red", {0xff, 0x00, 0x00, 0xff}},       {"cyan", {0x00, 0xff, 0xff, 0xff}},
    {"blue", {0x00, 0x00, 0xff, 0xff}},      {"darkblue", {0x00, 0x00, 0xa0, 0xff}},
    {"lightblue", {0xad, 0xd8, 0xe6, 0xff}}, {"purple", {0x80, 0x00, 0x80, 0xff}},
    {"yellow", {0xff, 0xff, 0x00, 0xff}},    {"lime", {0x00, 0xff, 0x00, 0xff}},
    {"fuchsia", {0xff, 0x00, 0xff, 0xff}},   {"white", {0xff, 0xff, 0xff, 0xff}},
    {"silver", {0xc0, 0xc0, 0xc0, 0xff}},    {"grey", {0x80, 0x80, 0x80, 0xff}},
    {"black", {0x00, 0x00, 0x00, 0xff}},     {"orange", {0xff, 0xa5, 0x00, 0xff}},
    {"brown", {0xa5, 0x2a, 0x2a, 0xff}},     {"maroon", {0x80, 0x00, 0x00, 0xff}},
    {"green", {0x00, 0x80, 0x00, 0xff}},     {"olive", {0x80, 0x80, 0x00, 0xff}},
    {"navy", {0x00, 0x00, 0x80, 0xff}},      {"teal", {0x00, 0x80, 0x80, 0xff}},
    {"aqua", {0x00, 0xff, 0xff, 0xff}},      {"magenta", {0xff, 0x00, 0xff, 0xff}},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

}  // namespace

// --- Scalar ------------------------------------------------------------------------------------------------

namespace Scalar {

float SmoothFollow(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                   float frameDelta) {
    if (!(frameDelta > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * frameDelta;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * frameDelta;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}

float SmoothFollowAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float frameDelta) {
    return SmoothFollow(current, current + AngleDifference(current, target), currentVelocity, smoothTime,
                        maxSpeed, frameDelta);
}

float PerlinNoise(float xf, float yf) {
    const double x = xf, y = yf;
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const double fx = std::floor(x), fy = std::floor(y);
    const int xi = LatticeIndex(fx), yi = LatticeIndex(fy);
    const double dx = x - fx, dy = y - fy;
    const double u = Fade(dx), v = Fade(dy);
    const int a = Perm(xi) + yi, b = Perm(xi + 1) + yi;
    const double n0 = Grad(Perm(a), dx, dy) + u * (Grad(Perm(b), dx - 1.0, dy) - Grad(Perm(a), dx, dy));
    const double n1 = Grad(Perm(a + 1), dx, dy - 1.0) +
                      u * (Grad(Perm(b + 1), dx - 1.0, dy - 1.0) - Grad(Perm(a + 1), dx, dy - 1.0));
    const double n = n0 + v * (n1 - n0);
    return Clamp01(static_cast<float>(0.5 + 0.5 * n));
}

}  // namespace Scalar

// --- Vectors ----------------------------------------------------------------------------------------------

Vector2 Vector2::StepTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return MoveTowardsVector(current, target, maxDistanceDelta);
}
float Vector2::Angle(Vector2 from, Vector2 to) {
    return AngleBetween(from, to);
}
float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    return Angle(from, to) * Scalar::Sign(from.x * to.y - from.y * to.x);
}
Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    return ClampMagnitudeOf(v, maxLength);
}
Vector2 Vector2::SmoothFollow(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float frameDelta) {
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, frameDelta);
}
std::string Vector2::ToString() const {
    return Format("(%.2f, %.2f)", x, y);
}

Vector3 Vector3::SlerpUnbounded(Vector3 a, Vector3 b, float t) {
    const float la = a.Length(), lb = b.Length();
    if (la < 1e-5f || lb < 1e-5f) return LerpUnbounded(a, b, t);
    const Vector3 ua = a / la, ub = b / lb;
    const float length = la + (lb - la) * t;
    const float dot = Scalar::Clamp(Dot(ua, ub), -1.0f, 1.0f);
    if (dot > 0.9999f) return LerpUnbounded(ua, ub, t).Normalized() * length;
    // The rotation plane of opposite directions is arbitrary: take one perpendicular to ua.
    Vector3 ortho = dot < -0.9999f ? Cross(ua, right) : ub - ua * dot;
    if (ortho.LengthSquared() < 1e-8f) ortho = Cross(ua, up);
    ortho = ortho.Normalized();
    const float theta = std::acos(dot) * t;
    return (ua * std::cos(theta) + ortho * std::sin(theta)) * length;
}
Vector3 Vector3::StepTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    return MoveTowardsVector(current, target, maxDistanceDelta);
}
float Vector3::Angle(Vector3 from, Vector3 to) {
    return AngleBetween(from, to);
}
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Scalar::Sign(Dot(axis, Cross(from, to)));
}
Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    return ClampMagnitudeOf(v, maxLength);
}
Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sq = Dot(onNormal, onNormal);
    if (sq < Scalar::Epsilon) return zero;
    return onNormal * (Dot(v, onNormal) / sq);
}
Vector3 Vector3::SmoothFollow(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float frameDelta) {
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, frameDelta);
}
std::string Vector3::ToString() const {
    return Format("(%.2f, %.2f, %.2f)", x, y, z);
}

Vector4 Vector4::StepTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    return MoveTowardsVector(current, target, maxDistanceDelta);
}
Vector4 Vector4::Project(Vector4 a, Vector4 b) {
    const float sq = Dot(b, b);
    if (sq < Scalar::Epsilon) return zero;
    return b * (Dot(a, b) / sq);
}
std::string Vector4::ToString() const {
    return Format("(%.2f, %.2f, %.2f, %.2f)", x, y, z, w);
}

std::string Vector2Int::ToString() const {
    return Format("(%d, %d)", x, y);
}
std::string Vector3Int::ToString() const {
    return Format("(%d, %d, %d)", x, y, z);
}

// --- Quaternion -------------------------------------------------------------------------------------------

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const float hx = xDeg * Scalar::Deg2Rad * 0.5f, hy = yDeg * Scalar::Deg2Rad * 0.5f,
                hz = zDeg * Scalar::Deg2Rad * 0.5f;
    const float cx = std::cos(hx), sx = std::sin(hx);
    const float cy = std::cos(hy), sy = std::sin(hy);
    const float cz = std::cos(hz), sz = std::sin(hz);
    // qY · qX · qZ expanded.
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

Vector3 Quaternion::eulerAngles() const {
    double qx = x, qy = y, qz = z, qw = w;
    const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (n < 1e-30) return Vector3::zero;
    qx /= n, qy /= n, qz /= n, qw /= n;
    // Entries of the rotation matrix R = Ry·Rx·Rz.
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz), m01 = 2.0 * (qx * qy - qw * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy), m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz), m12 = 2.0 * (qy * qz - qw * qx);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    const double sinX = std::clamp(-m12, -1.0, 1.0);
    const double cosX = std::hypot(m02, m22);
    constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
    double ex, ey, ez;
    if (cosX > 1e-5) {
        ex = std::atan2(sinX, cosX);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down, y and z turn about the same axis: put it all on y.
        ex = sinX > 0.0 ? 3.14159265358979323846 / 2.0 : -3.14159265358979323846 / 2.0;
        ey = sinX > 0.0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
        ez = 0.0;
    }
    return {Normalize360(ex * kRad2Deg), Normalize360(ey * kRad2Deg), Normalize360(ez * kRad2Deg)};
}

Quaternion Quaternion::FromAxisAngle(float angleDeg, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    if (n.LengthSquared() == 0.0f) return identity;
    const float half = angleDeg * Scalar::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::ToAxisAngle(float& angleDeg, Vector3& axis) const {
    const Quaternion q = Normalize(*this);
    const float qw = Scalar::Clamp(q.w, -1.0f, 1.0f);
    angleDeg = 2.0f * std::acos(qw) * Scalar::Rad2Deg;
    const float s = std::sqrt(1.0f - qw * qw);
    axis = s < 1e-6f ? Vector3::right : Vector3(q.x / s, q.y / s, q.z / s);
}

Quaternion Quaternion::RotationAlong(Vector3 forward, Vector3 upwards) {
    const Vector3 f = forward.Normalized();
    if (f.LengthSquared() == 0.0f) return identity;
    const Vector3 r = Vector3::Cross(upwards.Normalized(), f);
    // Up parallel to forward leaves the roll free: take the shortest turn from +Z.
    if (r.LengthSquared() < 1e-10f) return RotationBetween(Vector3::forward, f);
    const Vector3 rn = r.Normalized();
    return QuaternionFromBasis(rn, Vector3::Cross(f, rn), f);
}

Quaternion Quaternion::RotationBetween(Vector3 fromDirection, Vector3 toDirection) {
    const Vector3 a = fromDirection.Normalized(), b = toDirection.Normalized();
    if (a.LengthSquared() == 0.0f || b.LengthSquared() == 0.0f) return identity;
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity;
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(a, Vector3::right);
        if (axis.LengthSquared() < 1e-6f) axis = Vector3::Cross(a, Vector3::up);
        return FromAxisAngle(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    const float s = std::sqrt((1.0f + d) * 2.0f);
    return Normalize({c.x / s, c.y / s, c.z / s, s * 0.5f});
}

Quaternion Quaternion::TurnTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnbounded(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Scalar::Rad2Deg;
}

Quaternion Quaternion::Inverse(Quaternion q) {
    const float sq = Dot(q, q);
    if (!(sq > 0.0f)) return identity;
    return {-q.x / sq, -q.y / sq, -q.z / sq, q.w / sq};
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float mag = std::sqrt(Dot(q, q));
    if (mag < Scalar::Epsilon) return identity;
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

Quaternion Quaternion::LerpUnbounded(Quaternion a, Quaternion b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Normalize({a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
                      a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t});
}

Quaternion Quaternion::SlerpUnbounded(Quaternion a, Quaternion b, float t) {
    a = Normalize(a);
    b = Normalize(b);
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations: sin(theta) would divide by almost zero.
    if (d > 0.9995f) return LerpUnbounded(a, b, t);
    const float theta = std::acos(d);
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

std::string Quaternion::ToString() const {
    return Format("(%.5f, %.5f, %.5f, %.5f)", x, y, z, w);
}

// --- Matrix4x4 --------------------------------------------------------------------------------------------

Quaternion Matrix4x4::rotation() const {
    return QuaternionFromBasis(Vector3(GetColumn(0)).Normalized(), Vector3(GetColumn(1)).Normalized(),
                               Vector3(GetColumn(2)).Normalized());
}

Vector3 Matrix4x4::WorldScale() const {
    return {Vector3(GetColumn(0)).Length(), Vector3(GetColumn(1)).Length(), Vector3(GetColumn(2)).Length()};
}

bool Matrix4x4::IsIdentity() const {
    return *this == identity;
}

namespace {

// 2×2 minors of the top two rows (s) and bottom two rows (c), in double for a stable inverse.
struct Minors {
    double s[6], c[6];
    explicit Minors(const Matrix4x4& a) {
        auto e = [&](int r, int col) { return static_cast<double>(a(r, col)); };
        s[0] = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
        s[1] = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
        s[2] = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
        s[3] = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
        s[4] = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
        s[5] = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
        c[5] = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
        c[4] = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
        c[3] = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
        c[2] = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
        c[1] = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
        c[0] = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    }
    double det() const {
        return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    }
};

}  // namespace

float Matrix4x4::determinant() const {
    return static_cast<float>(Minors(*this).det());
}

Matrix4x4 Matrix4x4::inverse() const {
    const Minors mn(*this);
    const double det = mn.det();
    if (det == 0.0 || !std::isfinite(det)) return zero;
    const double k = 1.0 / det;
    const double* s = mn.s;
    const double* c = mn.c;
    auto e = [&](int r, int col) { return static_cast<double>((*this)(r, col)); };
    const double b[4][4] = {
        {e(1, 1) * c[5] - e(1, 2) * c[4] + e(1, 3) * c[3], -e(0, 1) * c[5] + e(0, 2) * c[4] - e(0, 3) * c[3],
         e(3, 1) * s[5] - e(3, 2) * s[4] + e(3, 3) * s[3], -e(2, 1) * s[5] + e(2, 2) * s[4] - e(2, 3) * s[3]},
        {-e(1, 0) * c[5] + e(1, 2) * c[2] - e(1, 3) * c[1], e(0, 0) * c[5] - e(0, 2) * c[2] + e(0, 3) * c[1],
         -e(3, 0) * s[5] + e(3, 2) * s[2] - e(3, 3) * s[1], e(2, 0) * s[5] - e(2, 2) * s[2] + e(2, 3) * s[1]},
        {e(1, 0) * c[4] - e(1, 1) * c[2] + e(1, 3) * c[0], -e(0, 0) * c[4] + e(0, 1) * c[2] - e(0, 3) * c[0],
         e(3, 0) * s[4] - e(3, 1) * s[2] + e(3, 3) * s[0], -e(2, 0) * s[4] + e(2, 1) * s[2] - e(2, 3) * s[0]},
        {-e(1, 0) * c[3] + e(1, 1) * c[1] - e(1, 2) * c[0], e(0, 0) * c[3] - e(0, 1) * c[1] + e(0, 2) * c[0],
         -e(3, 0) * s[3] + e(3, 1) * s[1] - e(3, 2) * s[0], e(2, 0) * s[3] - e(2, 1) * s[1] + e(2, 2) * s[0]},
    };
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = static_cast<float>(b[row][col] * k);
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector3 v = MultiplyPoint3x4(p);
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return w != 0.0f ? v / w : v;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {Vector4(1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy), 0.0f) * s.x,
            Vector4(2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx), 0.0f) * s.y,
            Vector4(2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy), 0.0f) * s.z,
            Vector4(t, 1.0f)};
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    Matrix4x4 r;
    r.SetColumn(3, Vector4(v, 1.0f));
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    Matrix4x4 r;
    r(0, 0) = v.x, r(1, 1) = v.y, r(2, 2) = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::Frustum(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = zero;
    r(0, 0) = 2.0f * zNear / (right - left);
    r(1, 1) = 2.0f * zNear / (top - bottom);
    r(0, 2) = (right + left) / (right - left);
    r(1, 2) = (top + bottom) / (top - bottom);
    r(2, 2) = -(zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    const float top = zNear * std::tan(fovDeg * Scalar::Deg2Rad * 0.5f);
    const float right = top * aspect;
    return Frustum(-right, right, -top, top, zNear, zFar);
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    return TRS(from, Quaternion::RotationAlong(to - from, up), Vector3::one);
}

// --- Colours ----------------------------------------------------------------------------------------------

Color Color::ToLinear() const {
    return {GammaToLinear(r), GammaToLinear(g), GammaToLinear(b), a};
}
Color Color::ToGamma() const {
    return {LinearToGamma(r), LinearToGamma(g), LinearToGamma(b), a};
}
std::string Color::ToString() const {
    return Format("RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
}

Color Color::FromHsv(float h, float s, float v, bool hdr) {
    Color c{v, v, v, 1.0f};
    if (s != 0.0f) {
        const float h6 = h * 6.0f;
        const float sector = std::floor(h6);
        const float f = h6 - sector;
        const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
        switch (Scalar::SaturateToInt(Scalar::Wrap(sector, 6.0f)) % 6) {
            case 0:
                c = {v, t, p, 1.0f};
                break;
            case 1:
                c = {q, v, p, 1.0f};
                break;
            case 2:
                c = {p, v, t, 1.0f};
                break;
            case 3:
                c = {p, q, v, 1.0f};
                break;
            case 4:
                c = {t, p, v, 1.0f};
                break;
            default:
                c = {v, p, q, 1.0f};
                break;
        }
    }
    if (!hdr) c = {Scalar::Clamp01(c.r), Scalar::Clamp01(c.g), Scalar::Clamp01(c.b), 1.0f};
    return c;
}

void Color::ToHsv(Color rgb, float& h, float& s, float& v) {
    const float mx = std::max(rgb.r, std::max(rgb.g, rgb.b));
    const float mn = std::min(rgb.r, std::min(rgb.g, rgb.b));
    const float delta = mx - mn;
    v = mx;
    s = mx > 0.0f ? delta / mx : 0.0f;
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    if (mx == rgb.r)
        h = (rgb.g - rgb.b) / delta;
    else if (mx == rgb.g)
        h = 2.0f + (rgb.b - rgb.r) / delta;
    else
        h = 4.0f + (rgb.r - rgb.g) / delta;
    h /= 6.0f;
    if (h < 0.0f) h += 1.0f;
}

Color32 Color32::LerpUnbounded(Color32 x, Color32 y, float t) {
    auto ch = [t](std::uint8_t p, std::uint8_t q) {
        return static_cast<std::uint8_t>(Scalar::Clamp(static_cast<float>(p) + (q - p) * t, 0.0f, 255.0f));
    };
    return {ch(x.r, y.r), ch(x.g, y.g), ch(x.b, y.b), ch(x.a, y.a)};
}

bool TryParseColorText(std::string_view text, Color& color) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        for (const NamedColor& named : kNamedColors)
            if (EqualsIgnoreCaseAscii(text, named.name)) {
                color = Color(named.value);
                return true;
            }
        return false;
    }
    const std::string_view hex = text.substr(1);
    const std::size_t n = hex.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    std::uint8_t channel[4] = {0, 0, 0, 0xff};
    const bool shortForm = n <= 4;
    const std::size_t count = shortForm ? n : n / 2;
    for (std::size_t i = 0; i < count; ++i) {
        if (shortForm) {
            const int d = HexDigit(hex[i]);
            if (d < 0) return false;
            channel[i] = static_cast<std::uint8_t>(d * 17);
        } else {
            const int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
            if (hi < 0 || lo < 0) return false;
            channel[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
    }
    color = Color(Color32(channel[0], channel[1], channel[2], channel[3]));
    return true;
}

std::string ToHexRGB(Color color) {
    const Color32 c(color);
    return Format("%02X%02X%02X", c.r, c.g, c.b);
}

std::string ToHexRGBA(Color color) {
    const Color32 c(color);
    return Format("%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
}

// --- Rect, Bounds, Plane ----------------------------------------------------------------------------------

std::string Rect::ToString() const {
    return Format("(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", x, y, width, height);
}

std::string RectInt::ToString() const {
    return Format("(x:%d, y:%d, width:%d, height:%d)", x, y, width, height);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    const Vector3 mn = min(), mx = max();
    float tNear = -Scalar::Infinity, tFar = Scalar::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis], d = ray.direction[axis];
        if (d == 0.0f) {
            if (o < mn[axis] || o > mx[axis]) return false;
            continue;
        }
        float t1 = (mn[axis] - o) / d, t2 = (mx[axis] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (tFar < 0.0f) return false;
    distance = std::max(tNear, 0.0f);
    return true;
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    if (Scalar::NearlyEqual(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
}

// --- Random -----------------------------------------------------------------------------------------------

namespace {

Random::State SeedState(std::uint32_t seed) {
    Random::State s;
    s.s0 = seed;
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
    return s;
}

Random::State& GlobalState() {
    static Random::State state = SeedState(std::random_device{}());
    return state;
}

}  // namespace

void Random::InitState(int seed) {
    GlobalState() = SeedState(static_cast<std::uint32_t>(seed));
}

Random::State Random::GetState() {
    return GlobalState();
}

void Random::SetState(const State& state) {
    GlobalState() = state;
    // An all-zero xorshift state only ever yields zero.
    if (state == State{0, 0, 0, 0}) GlobalState().s3 = 1;
}

std::uint32_t Random::NextUInt() {
    State& s = GlobalState();
    const std::uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

float Random::value() {
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + NextUInt() % span);
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = value();
    // The convex form reaches both ends exactly and cannot overflow for finite bounds.
    const float r = minInclusive * (1.0f - t) + maxInclusive * t;
    return Scalar::Clamp(r, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

Vector2 Random::insideUnitCircle() {
    const float angle = value() * 2.0f * Scalar::PI;
    const float radius = std::sqrt(value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vector3 Random::onUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float angle = value() * 2.0f * Scalar::PI;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Random::insideUnitSphere() {
    return onUnitSphere() * std::cbrt(value());
}

Quaternion Random::rotation() {
    const float u1 = value(), u2 = value() * 2.0f * Scalar::PI, u3 = value() * 2.0f * Scalar::PI;
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion::Normalize({a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax, float alphaMin, float alphaMax) {
    const float h = Scalar::Lerp(hueMin, hueMax, value());
    const float s = Scalar::Lerp(saturationMin, saturationMax, value());
    const float v = Scalar::Lerp(valueMin, valueMax, value());
    Color c = Color::FromHsv(h, s, v, true);
    c.a = Scalar::Lerp(alphaMin, alphaMax, value());
    return c;
}

// --- Stream output ----------------------------------------------------------------------------------------

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    return os << v.ToString();
}
std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << v.ToString();
}
std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return os << v.ToString();
}
std::ostream& operator<<(std::ostream& os, const Vector2Int& v) {
    return os << v.ToString();
}
std::ostream& operator<<(std::ostream& os, const Vector3Int& v) {
    return os << v.ToString();
}
std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << q.ToString();
}
std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << c.ToString();
}
std::ostream& operator<<(std::ostream& os, const Color32& c) {
    return os << Format("RGBA(%u, %u, %u, %u)", c.r, c.g, c.b, c.a);
}
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << r.ToString();
}
std::ostream& operator<<(std::ostream& os, const RectInt& r) {
    return os << r.ToString();
}
std::ostream& operator<<(std::ostream& os, const Bounds& b) {
    return os << "Center: " << b.center << ", Extents: " << b.extents;
}
std::ostream& operator<<(std::ostream& os, const Matrix4x4& m) {
    for (int r = 0; r < 4; ++r) os << Format("%.5f\t%.5f\t%.5f\t%.5f\n", m(r, 0), m(r, 1), m(r, 2), m(r, 3));
    return os;
}

}  // namespace engine
