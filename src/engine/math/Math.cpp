/*
 * Implements the parts of the maths types that are not inline: noise, smoothing, rotations, matrix
 * inversion and composition, colour text, random numbers and printing. Vector3's stepping and
 * smoothing forward to templates here, and the ToString methods share one printf-style formatter,
 * which the stream operators reach through them or call directly. Perlin noise reads a fixed table
 * that is checked at compile time, so seeding does not affect it. The random functions share one
 * process-wide state that every draw advances, so the order of calls decides which values a caller
 * sees.
 */
#include "engine/math/Math.h"

#include <array>
#include <cstdio>
#include <ostream>
#include <random>

namespace engine {

namespace {

// Formats into a fixed buffer, so the text is cut at 159 characters. snprintf returns the length
// it would have needed, which can exceed the buffer; the minimum keeps the string from reading
// past the end, and a negative error result gives empty text.
template <typename... T>
std::string Format(const char* fmt, T... args) {
    char buf[160];
    const int n = std::snprintf(buf, sizeof buf, fmt, args...);
    return std::string(buf, n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1));
}

// Brings an angle into [0, 360): fmod keeps the sign of its input, so -90 stays -90 and gets 360
// added to become 270.
float Normalize360(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0.0) a += 360.0;
    const float f = static_cast<float>(a);
    // Narrowing can round up: -1e-9 becomes just under 360 as a double but exactly 360 as a float,
    // which would break the half-open range.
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

// 256 entries of 8 bits without a duplicate must hold each value from 0 to 255 exactly once, so
// looking for repeats is enough.
constexpr bool IsPermutation(const std::array<std::uint8_t, 256>& p) {
    std::array<bool, 256> seen{};
    for (std::uint8_t v : p) {
        if (seen[v]) return false;
        seen[v] = true;
    }
    return true;
}
static_assert(IsPermutation(kPermutation));

// The mask wraps the index, so callers can pass sums such as 255 + 255 + 1 without a doubled
// table.
int Perm(int i) {
    return kPermutation[static_cast<std::size_t>(i & 255)];
}

// Smooth step 6t^5 - 15t^4 + 10t^3 in nested form. It maps 0 to 0, 0.5 to 0.5 and 1 to 1, and its
// first and second derivatives vanish at both ends, so neighbouring noise cells join without a
// visible seam.
double Fade(double t) {
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

// Dot product of the offset (x, y) with one of eight gradient directions, picked by the low three
// bits of the hash. A zero offset gives 0 for each of them, which is what puts lattice points at
// the middle value.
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

// Reduces the coordinate modulo 256 while it is still a double, because a large coordinate would
// not fit an int. Negative cells wrap upwards: -1 becomes 255.
int LatticeIndex(double floored) {
    double m = std::fmod(floored, 256.0);
    if (m < 0.0) m += 256.0;
    return static_cast<int>(m);
}

// Moves current towards target like a critically damped spring, with velocity carried from one
// call to the next. The caller must keep one velocity per smoothed value and pass it back
// unchanged.
template <typename V>
V SmoothDampVector(V current, V target, V& velocity, float smoothTime, float maxSpeed, float frameDelta) {
    // Written as a negation so that a NaN step returns here too, with the velocity untouched.
    if (!(frameDelta > 0.0f)) return current;
    // The lower bound keeps the division below finite for a zero or negative smoothing time.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * frameDelta;
    // Rational approximation of exp(-x): for x = 1 it gives 1 / 2.715, about 0.368. It stays in
    // (0, 1) for positive x, so long frames damp harder without becoming unstable.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V change = current - target;
    const V originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqrLength = change.LengthSquared();
    // Limits the distance handled in this step, which limits the speed; the direction is kept. An
    // infinite maxSpeed makes maxChange infinite, so the test fails and nothing is cut.
    if (sqrLength > maxChange * maxChange) change = change / std::sqrt(sqrLength) * maxChange;
    // The working target follows the limited distance; the real one stays in originalTo for the
    // overshoot test.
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

// Steps a fixed distance along the line to the target: from 0 to 10 a delta of 3 gives 3, and a
// delta of -3 gives -3.
template <typename V>
V MoveTowardsVector(V current, V target, float maxDistanceDelta) {
    const V d = target - current;
    const float sq = d.LengthSquared();
    // Coinciding points return before the division by the length. The sign is tested separately
    // because squaring would let a negative delta count as having arrived.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

struct NamedColor {
    std::string_view name;
    Rgba8 value;
};

// Names must be lower case, since the comparison folds only the text being looked up.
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

// Value of one hexadecimal digit, or -1 for any other character, which the colour parser takes as
// a refusal.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Folds only the first argument, so the second must already be lower case; RED matches red, but
// red would not match RED.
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

// Hashes the four corners of the cell around the point, takes each corner's gradient value and
// blends them, first along x and then along y. The work is done in double so that the position
// within the cell keeps its precision.
float PerlinNoise(float xf, float yf) {
    const double x = xf, y = yf;
    // Infinity and NaN have no cell, so they get the middle value instead of letting NaN spread
    // through the blend.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const double fx = std::floor(x), fy = std::floor(y);
    const int xi = LatticeIndex(fx), yi = LatticeIndex(fy);
    const double dx = x - fx, dy = y - fy;
    const double u = Fade(dx), v = Fade(dy);
    // Chained lookups turn a corner's x and y into one hash. Since Perm wraps, cell 255 borders
    // cell 0 and the pattern repeats every 256 units on both axes.
    const int a = Perm(xi) + yi, b = Perm(xi + 1) + yi;
    const double n0 = Grad(Perm(a), dx, dy) + u * (Grad(Perm(b), dx - 1.0, dy) - Grad(Perm(a), dx, dy));
    const double n1 = Grad(Perm(a + 1), dx, dy - 1.0) +
                      u * (Grad(Perm(b + 1), dx - 1.0, dy - 1.0) - Grad(Perm(a + 1), dx, dy - 1.0));
    const double n = n0 + v * (n1 - n0);
    // Noise is centred on 0, so this moves it to 0.5; the clamp enforces the promised range.
    return Clamp01(static_cast<float>(0.5 + 0.5 * n));
}

}  // namespace Scalar

// --- Vectors ----------------------------------------------------------------------------------------------

std::string Vector2::ToString() const {
    return Format("(%.2f, %.2f)", x, y);
}

Vector3 Vector3::StepTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    return MoveTowardsVector(current, target, maxDistanceDelta);
}
Vector3 Vector3::SmoothFollow(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float frameDelta) {
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, frameDelta);
}
std::string Vector3::ToString() const {
    return Format("(%.2f, %.2f, %.2f)", x, y, z);
}

std::string Vector4::ToString() const {
    return Format("(%.2f, %.2f, %.2f, %.2f)", x, y, z, w);
}

std::string Int2::ToString() const {
    return Format("(%d, %d)", x, y);
}
std::string Int3::ToString() const {
    return Format("(%d, %d, %d)", x, y, z);
}

// --- Quaternion -------------------------------------------------------------------------------------------

Quaternion Quaternion::FromEuler(float xDeg, float yDeg, float zDeg) {
    // A quaternion stores the sine and cosine of half the angle. With yDeg = 90 and the rest 0,
    // the result is about (0, 0.707, 0, 0.707).
    const float hx = xDeg * Scalar::RadiansPerDegree * 0.5f, hy = yDeg * Scalar::RadiansPerDegree * 0.5f,
                hz = zDeg * Scalar::RadiansPerDegree * 0.5f;
    const float cx = std::cos(hx), sx = std::sin(hx);
    const float cy = std::cos(hy), sy = std::sin(hy);
    const float cz = std::cos(hz), sz = std::sin(hz);
    // qY · qX · qZ expanded.
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

// Goes through the rotation matrix, whose entries isolate the angles: m12 is -sin x, m02 and m22
// are cos x times the sine and cosine of y, and m10 and m11 are the same for z.
Vector3 Quaternion::ToEuler() const {
    double qx = x, qy = y, qz = z, qw = w;
    const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    // A quaternion of almost no length describes no rotation and could not be divided by its
    // length.
    if (n < 1e-30) return Vector3::zero;
    qx /= n, qy /= n, qz /= n, qw /= n;
    // Entries of the rotation matrix R = Ry·Rx·Rz.
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz), m01 = 2.0 * (qx * qy - qw * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy), m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz), m12 = 2.0 * (qy * qz - qw * qx);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    // Rounding can push the entry slightly beyond 1, so it is held within the range of a sine.
    const double sinX = std::clamp(-m12, -1.0, 1.0);
    // Taken as a length, so it cannot be negative; that is what places x between -90 and 90
    // degrees.
    const double cosX = std::hypot(m02, m22);
    constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
    double ex, ey, ez;
    // Near zero, all four entries used for y and z shrink to rounding noise and atan2 would return
    // arbitrary angles.
    if (cosX > 1e-5) {
        ex = std::atan2(sinX, cosX);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down, y and z turn about the same axis: put it all on y.
        ex = sinX > 0.0 ? 3.14159265358979323846 / 2.0 : -3.14159265358979323846 / 2.0;
        // The matrix now holds only y - z (x at 90) or y + z (x at -90). For example x 90, y 50, z
        // 20 comes back as x 90, y 30, z 0, which is the same rotation.
        ey = sinX > 0.0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
        ez = 0.0;
    }
    // An x of -30 is returned as 330.
    return {Normalize360(ex * kRad2Deg), Normalize360(ey * kRad2Deg), Normalize360(ez * kRad2Deg)};
}

// Conjugate divided by the squared length, so it also inverts quaternions that are not of unit
// length. The negated test sends zero and NaN lengths to identity.
Quaternion Quaternion::Inverse(Quaternion q) {
    const float sq = Dot(q, q);
    if (!(sq > 0.0f)) return identity;
    return {-q.x / sq, -q.y / sq, -q.z / sq, q.w / sq};
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float mag = std::sqrt(Dot(q, q));
    // A zero quaternion, or one whose squares underflow to zero, becomes identity rather than a
    // division by zero.
    if (mag < Scalar::SmallestFloat) return identity;
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

Quaternion Quaternion::LerpUnbounded(Quaternion a, Quaternion b, float t) {
    // q and -q are the same rotation, so b is negated when it lies in the opposite half; otherwise
    // the blend would take the long way round.
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Normalize({a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
                      a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t});
}

std::string Quaternion::ToString() const {
    return Format("(%.5f, %.5f, %.5f, %.5f)", x, y, z, w);
}

// --- Matrix4 --------------------------------------------------------------------------------------------

namespace {

// 2×2 minors of the top two rows (s) and bottom two rows (c), in double for a stable inverse.
struct Minors {
    // Minors are numbered by column pair, so s[i] and c[5 - i] use complementary columns.
    double s[6], c[6];
    explicit Minors(const Matrix4& a) {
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
    // Expands the determinant along the top two rows. For the identity only s[0] and c[5] are
    // non-zero, both 1, so the result is 1.
    double det() const {
        return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    }
};

}  // namespace

// Builds the adjugate from the minors and divides it by the determinant.
Matrix4 Matrix4::Inverted() const {
    const Minors mn(*this);
    const double det = mn.det();
    // Only an exact zero or a non-finite determinant counts as not invertible, and the zero matrix
    // reports it. A nearly singular matrix is still inverted, with large entries.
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
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = static_cast<float>(b[row][col] * k);
    // Narrowing to float happened once per entry, after the scaling, so intermediate products kept
    // double precision.
    return r;
}

// Each of the first three columns is a rotated axis times its scale factor, so scaling acts before
// rotation; the fourth is the translation. The quaternion must have unit length for these formulas
// to give a pure rotation.
Matrix4 Matrix4::Compose(Vector3 t, Quaternion q, Vector3 s) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {Vector4(1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy), 0.0f) * s.x,
            Vector4(2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx), 0.0f) * s.y,
            Vector4(2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy), 0.0f) * s.z,
            Vector4(t, 1.0f)};
}

// --- Colours ----------------------------------------------------------------------------------------------

std::string Color::ToString() const {
    return Format("RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
}

bool TryParseColorText(std::string_view text, Color& color) {
    if (text.empty()) return false;
    // Text without a leading # can only be a name, so bare digits such as ff0000 are refused.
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
    // Alpha starts opaque and stays so for the 3 and 6 digit forms, whose loop stops after three
    // channels.
    std::uint8_t channel[4] = {0, 0, 0, 0xff};
    const bool shortForm = n <= 4;
    const std::size_t count = shortForm ? n : n / 2;
    for (std::size_t i = 0; i < count; ++i) {
        if (shortForm) {
            const int d = HexDigit(hex[i]);
            if (d < 0) return false;
            // Multiplying by 17 repeats the digit: f gives 255, and 8 gives 136, which is hex 88.
            channel[i] = static_cast<std::uint8_t>(d * 17);
        } else {
            const int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
            if (hi < 0 || lo < 0) return false;
            channel[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
    }
    // Written only after every digit was accepted, so a late bad digit leaves the caller's colour
    // alone.
    color = Color(Rgba8(channel[0], channel[1], channel[2], channel[3]));
    return true;
}

// The conversion to bytes clamps and rounds: (1, 0.5, 0) gives FF8000.
std::string ToHexRGB(Color color) {
    const Rgba8 c(color);
    return Format("%02X%02X%02X", c.r, c.g, c.b);
}

std::string ToHexRGBA(Color color) {
    const Rgba8 c(color);
    return Format("%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
}

// --- Rectangles ------------------------------------------------------------------------------------------

std::string Rect::ToString() const {
    return Format("(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", x, y, width, height);
}

std::string PixelRect::ToString() const {
    return Format("(x:%d, y:%d, width:%d, height:%d)", x, y, width, height);
}

// --- Random -----------------------------------------------------------------------------------------------

namespace {

// Four words of history, with s0 the oldest and s3 the latest output.
struct XorShiftState {
    std::uint32_t s0, s1, s2, s3;
};

// Each word is derived from the one before, with 32-bit wraparound. Seed 0 gives 0, 1, 1812433254
// and so on, so the state is not all zero, a state from which xorshift would return 0 forever.
XorShiftState SeedState(std::uint32_t seed) {
    XorShiftState s;
    s.s0 = seed;
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
    return s;
}

// Created on first use, which avoids depending on the initialisation order of other globals.
XorShiftState& GlobalState() {
    static XorShiftState state = SeedState(std::random_device{}());
    return state;
}

}  // namespace

void Random::Seed(int seed) {
    GlobalState() = SeedState(static_cast<std::uint32_t>(seed));
}

std::uint32_t Random::NextUInt() {
    XorShiftState& s = GlobalState();
    // Mixes the oldest word before the shift below overwrites it; the words must move down from s0
    // to s2 before s3 takes the new output.
    const std::uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

float Random::Unit() {
    // Keeps 23 bits, which a float holds exactly, and divides by the largest such value, so both 0
    // and 1 can occur.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without drawing, so it does not advance the sequence.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Computed in 64 bits because the difference of two ints can exceed an int. For 5 and 8 the
    // span is 3, so the results are 5, 6 and 7.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + NextUInt() % span);
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = Unit();
    // The convex form reaches both ends exactly and cannot overflow for finite bounds.
    const float r = minInclusive * (1.0f - t) + maxInclusive * t;
    // Rounding may land just outside the bounds; they are sorted first because the caller may pass
    // them in either order.
    return Scalar::Clamp(r, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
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
std::ostream& operator<<(std::ostream& os, const Int2& v) {
    return os << v.ToString();
}
std::ostream& operator<<(std::ostream& os, const Int3& v) {
    return os << v.ToString();
}
std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << q.ToString();
}
std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << c.ToString();
}
std::ostream& operator<<(std::ostream& os, const Rgba8& c) {
    // Printed through %u as numbers; streaming an 8-bit channel directly would print a character.
    return os << Format("RGBA(%u, %u, %u, %u)", c.r, c.g, c.b, c.a);
}
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << r.ToString();
}
std::ostream& operator<<(std::ostream& os, const PixelRect& r) {
    return os << r.ToString();
}
std::ostream& operator<<(std::ostream& os, const Matrix4& m) {
    // Prints by row although storage is by column, and ends each row, the last included, with a
    // newline.
    for (int r = 0; r < 4; ++r) os << Format("%.5f\t%.5f\t%.5f\t%.5f\n", m(r, 0), m(r, 1), m(r, 2), m(r, 3));
    return os;
}

}  // namespace engine
