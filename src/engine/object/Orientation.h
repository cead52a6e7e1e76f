#pragma once

#include "engine/math/Math.h"

namespace engine {

class Node;

// The rotation whose forward (+Z) points along `forward` and whose up lies in the plane of
// `forward` and `up`. A zero forward gives the identity; a forward along `up` keeps the
// rotation that turns +Z onto it from the shortest way.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);

// Turns the node so that its forward points at a world point, its up towards `worldUp`.
void LookAt(Node& node, Vector3 worldPoint, Vector3 worldUp = Vector3::up);

}  // namespace engine
