#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "scene/map/IMetrics.h"

namespace PModule {

// Lays out a block of map cells when it is created: one tile per cell under its own node, and the
// outline of all cells as line segments without duplicates, drawn after each camera while
// outlines are on. Later changes to the size, radius or shape have no effect.
class SlgMapCtr : public engine::Component {
public:
    // 1 square, 2 hexagon with corners on the X axis, anything else diamond.
    int metricsType = 1;
    int radius = 1;
    // Rows, then columns; each truncated towards zero.
    engine::Vector2 mapSize;
    IMetricsPtr metricsCtr;
    bool showOutline = false;
    engine::MaterialPtr tileMat;
    engine::MaterialPtr outlineMat;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    IMetricsPtr CreateMetrics() const;
    // The world end points of the outline segments, two per segment.
    const std::vector<engine::Vector3>& OutlinePoints() const { return outlinePoints; }
    // Draws the outline for a camera that has just drawn the scene.
    void DrawOutline(engine::Camera& camera);

    static void AddCellOutline(const std::optional<std::vector<engine::Vector3>>& corners, engine::Vector3 p,
                               std::vector<engine::Vector3>& list);
    // Adds the segment unless the list has it already, in either orientation.
    static void AddOutlineSegment(engine::Vector3 a, engine::Vector3 b, std::vector<engine::Vector3>& list);

    bool tileRealRraw = true;
    bool tileToCenter = true;

private:
    std::vector<engine::Vector3> outlinePoints;
    std::uint32_t drawHook_ = 0;
};

void RegisterSlgMapTypes();

}  // namespace PModule
