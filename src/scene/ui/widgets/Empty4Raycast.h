#pragma once

#include "engine/ui/Graphic.h"

namespace PModule {

// An invisible hit area: no vertices, and every point of its rectangle is a hit (while it is a
// ray-cast target). Cheaper than a transparent image for click blockers and drag regions.
class Empty4Raycast : public engine::Graphic {
public:
    bool IsRaycastLocationValid(engine::Vector2 screenPoint,
                                const engine::Camera* eventCamera) const override;

protected:
    void PopulateMesh(engine::VertexList& mesh) override;
};

void RegisterEmpty4RaycastType();

}  // namespace PModule
