#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/math/Math.h"

namespace PModule {

// Geometric tests for the scripts: tetrahedron containment, segment and ray against triangle,
// and 2D line cuts of a triangle with the split into smaller triangles. Stateless; the 2D forms
// read x and y only (a z is carried into a result where said).
class PGraphicAlgorithm {
public:
    using Vector3 = engine::Vector3;

    // -1, 0 or +1; 0 only for an exact zero (and for NaN).
    static int ExactSign(float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }
    // 0 within the smallest positive float of zero.
    static int TolerantSign(float v) {
        constexpr float eps = std::numeric_limits<float>::denorm_min();
        return v > eps ? 1 : (v < -eps ? -1 : 0);
    }

    static bool SameSide(Vector3 v1, Vector3 v2, Vector3 v3, Vector3 v4, Vector3 p) {
        const Vector3 n = Vector3::Cross(v2 - v1, v3 - v1);
        return ExactSign(Vector3::Dot(n, v4 - v1)) == ExactSign(Vector3::Dot(n, p - v1));
    }
    // A point on a face counts as outside.
    static bool PointInTetrahedron(Vector3 v1, Vector3 v2, Vector3 v3, Vector3 v4, Vector3 p) {
        return SameSide(v1, v2, v3, v4, p) && SameSide(v2, v3, v4, v1, p) && SameSide(v3, v4, v1, v2, p) &&
               SameSide(v4, v1, v2, v3, p);
    }
    static int SignedVolume(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        return TolerantSign(Vector3::Dot(Vector3::Cross(b - a, c - a), d - a) / 6.0f);
    }

    // Whether the segment q1–q2 passes through the triangle; edge is 1 through an edge, 2 through
    // a corner (the zero side volumes met before the answer).
    static bool LineIntersectTri_Check(Vector3 q1, Vector3 q2, Vector3 p1, Vector3 p2, Vector3 p3,
                                       int& edge) {
        edge = 0;
        if (SignedVolume(q1, p1, p2, p3) == SignedVolume(q2, p1, p2, p3)) return false;
        const int s[3] = {SignedVolume(q1, q2, p1, p2), SignedVolume(q1, q2, p2, p3),
                          SignedVolume(q1, q2, p3, p1)};
        int zeros = 0, ref = 0;
        for (int v : s) {
            if (v == 0) {
                edge = ++zeros;
            } else if (ref == 0) {
                ref = v;
            } else if (v != ref) {
                return false;
            }
        }
        return true;
    }

    // The ray from q1 through q2 against the triangle, hit from the side on which its corners run
    // counter-clockwise. Every output is written, hit or not: ret = q1 + t·(q2 − q1) =
    // p1 + u·(p2 − p1) + v·(p3 − p1), n the unnormalised face normal.
    static bool LineIntersectTri_Points(Vector3 q1, Vector3 q2, Vector3 p1, Vector3 p2, Vector3 p3,
                                        Vector3& ret, float& t, float& u, float& v, Vector3& n) {
        return Hit(q1, q2 - q1, p1, p2, p3, ret, t, u, v, n);
    }
    static bool LineIntersectTri_Ray(const engine::Ray& r, Vector3 p1, Vector3 p2, Vector3 p3, Vector3& ret,
                                     float& t, float& u, float& v, Vector3& n) {
        return Hit(r.origin, r.direction, p1, p2, p3, ret, t, u, v, n);
    }

    // +1 when c, p, q turn counter-clockwise in the x–y plane.
    static int CrossProduct_2D(Vector3 c, Vector3 p, Vector3 q) {
        return TolerantSign((p.x - c.x) * (q.y - c.y) - (p.y - c.y) * (q.x - c.x));
    }
    // Where the lines through q1, q2 and through p1, p2 meet (a line within 0.000001 of vertical
    // counts as vertical). Parallel lines, and two exactly vertical ones, do not meet: x and y are
    // NaN then, and z is what a meeting point would carry.
    static Vector3 LineIntersect_2D(Vector3 q1, Vector3 q2, Vector3 p1, Vector3 p2);

    // How the line through q1, q2 cuts the triangle: type 1, 2 or 4 when it passes through p3, p1
    // or p2 and crosses the opposite side (ret1), type 3, 5 or 6 when p2, p1 or p3 lies alone on
    // one side (ret1 and ret2 on the sides it crosses); false and type 0 otherwise.
    static bool LineIntersectTri_2D(Vector3 q1, Vector3 q2, Vector3 p1, Vector3 p2, Vector3 p3,
                                    std::optional<Vector3>& ret1, std::optional<Vector3>& ret2, int& type);
    // The triangles the cut leaves, three corners each; none when the line does not cut.
    static bool LineIntersectTri_2D_Split(Vector3 q1, Vector3 q2, Vector3 p1, Vector3 p2, Vector3 p3,
                                          std::optional<std::vector<Vector3>>& points);

private:
    static bool Hit(Vector3 q1, Vector3 d, Vector3 p1, Vector3 p2, Vector3 p3, Vector3& ret, float& t,
                    float& u, float& v, Vector3& n) {
        const Vector3 e1 = p2 - p1, e2 = p3 - p1;
        n = Vector3::Cross(e1, e2);
        const Vector3 w = q1 - p1;
        const float det = Vector3::Dot(d, n);
        const Vector3 c = Vector3::Cross(w, d);
        u = -Vector3::Dot(e2, c) / det;
        v = Vector3::Dot(e1, c) / det;
        t = -Vector3::Dot(w, n) / det;
        ret = q1 + d * t;
        return static_cast<double>(-det) >= 0.000001 && t >= 0.0f && u >= 0.0f && v >= 0.0f && u + v <= 1.0f;
    }
};

void RegisterGraphicAlgorithmTypes();

}  // namespace PModule
