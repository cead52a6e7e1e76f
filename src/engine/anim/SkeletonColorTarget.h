#pragma once

#include "engine/math/Math.h"

namespace engine {

// What a skeleton component implements so that tints and fades reach the skeleton's colour.
// It is an interface rather than a component, so that a UI skeleton can be both a UI graphic
// (with the graphic's own colour) and a skeleton (with the skeleton's colour).
class SkeletonColorTarget {
public:
    virtual ~SkeletonColorTarget() = default;
    virtual Color GetSkeletonColor() const = 0;
    virtual void SetSkeletonColor(Color c) = 0;
};

}  // namespace engine
