/*
 * Builds rotations from look directions: a forward and an up become three axes at right angles,
 * which are then turned into a unit quaternion. LookAt applies this to the line from a node to a
 * point.
 */
#include "engine/object/Orientation.h"

#include <cmath>

#include "engine/object/Node.h"

namespace engine {

namespace {

// The rotation of the basis with columns right, up and forward.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    const float trace = r.x + u.y + f.z;
    Quaternion q;
    // The branches pick a large quaternion part to divide by, so s stays well away from zero. For
    // the identity the trace is 3, s is 4 and w is 1; for a half turn about y the trace is -1 and
    // the u.y branch gives y = 1.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return Quaternion::Normalize(q);
}

// Lengths up to about 1e-6 are rejected as too short to give a dependable direction.
bool Usable(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && v.LengthSquared() > 1e-12f;
}

}  // namespace

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    if (!Usable(forward)) return Quaternion::identity;
    const Vector3 f = forward / forward.Length();
    Vector3 r = Vector3::Cross(Usable(up) ? up : Vector3::up, f);
    if (r.LengthSquared() < 1e-12f) {
        // Looking along the up axis: any right at a right angle will do.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up : Vector3::forward, f);
    }
    r = r / r.Length();
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

void LookAt(Node& node, Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 d = worldPoint - node.GetPosition();
    // A point at the node's own position leaves its rotation alone, where LookRotation would give
    // the identity.
    if (!Usable(d)) return;
    node.SetRotation(LookRotation(d, worldUp));
}

}  // namespace engine
