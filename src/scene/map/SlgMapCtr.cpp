/*
 * Generates the map's tiles and cell outlines once in Awake, from the metrics object that the
 * configured shape selects. The outline points gather in one flat list, two per segment, which the
 * camera hook later draws as lines. OnEnable and OnDisable add and remove that hook, so drawing
 * follows the component's active state while the points are kept.
 */
#include "scene/map/SlgMapCtr.h"

#include "core/PUtil.h"
#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"
#include "engine/render/ImmediateLines.h"
#include "scene/map/Metrics.h"

namespace PModule {

using engine::Vector3;

IMetricsPtr SlgMapCtr::CreateMetrics() const {
    const float r = static_cast<float>(radius);
    if (metricsType == 1) return std::make_shared<Metrics4_90>(r);
    if (metricsType == 2) return std::make_shared<Metrics6_90>(r);
    return std::make_shared<Metrics4_0>(r);
}

void SlgMapCtr::Awake() {
    metricsCtr = CreateMetrics();
    engine::Node* self = GetNode();
    const Vector3 origin = self->GetPosition();
    // A size of 2.9 gives 2 rows; zero or a negative size gives no cells.
    const int rows = engine::Scalar::SaturateToInt(mapSize.x);
    const int columns = engine::Scalar::SaturateToInt(mapSize.y);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            auto tile = metricsCtr->CreateTile({tileMat, tileRealRraw, tileToCenter});
            // The column goes first and the row second.
            const Vector3 p = origin + metricsCtr->GetPositon(j, i);
            if (tile) {
                tile->SetParent(self);
                tile->SetPosition(p);
            }
            // The outline is added even when no tile was made.
            AddCellOutline(metricsCtr->GetVerticsArr(), p, outlinePoints);
        }
    }
}

void SlgMapCtr::AddCellOutline(const std::optional<std::vector<Vector3>>& corners, Vector3 p,
                               std::vector<Vector3>& list) {
    // A shape without corners (radius 0) has no outline.
    if (!corners) return;
    const std::size_t n = corners->size();
    // The modulo closes the shape: four corners give 0-1, 1-2, 2-3 and 3-0.
    for (std::size_t k = 0; k < n; ++k)
        AddOutlineSegment(p + (*corners)[k], p + (*corners)[(k + 1) % n], list);
}

// Two squares sharing an edge leave 7 segments, or 14 points, instead of 8. The whole list is
// scanned for each new segment, so the cost grows quickly with the map size.
void SlgMapCtr::AddOutlineSegment(Vector3 a, Vector3 b, std::vector<Vector3>& list) {
    // Written as m + 1 < size, because size - 1 would wrap around on an empty list.
    for (std::size_t m = 0; m + 1 < list.size(); m += 2) {
        const Vector3& x = list[m];
        const Vector3& y = list[m + 1];
        if ((PUtil::EqualsExt(x, a) && PUtil::EqualsExt(y, b)) ||
            (PUtil::EqualsExt(x, b) && PUtil::EqualsExt(y, a)))
            return;
    }
    list.push_back(a);
    list.push_back(b);
}

void SlgMapCtr::OnEnable() {
    // A nonzero id means the hook is already set. The callback captures this, so the hook must be
    // removed before the component goes away.
    if (!drawHook_)
        drawHook_ = engine::ImmediateLines::AddCameraHook([this](engine::Camera& c) { DrawOutline(c); });
}

void SlgMapCtr::OnDisable() {
    engine::ImmediateLines::RemoveCameraHook(drawHook_);
    // Zero lets the next OnEnable add the hook again.
    drawHook_ = 0;
}

void SlgMapCtr::DrawOutline(engine::Camera&) {
    // Without a material there is no pass to draw the lines with.
    if (!showOutline || outlinePoints.empty() || !outlineMat) return;
    engine::ImmediateLines::PushMatrix();
    engine::ImmediateLines::SetPass(outlineMat, 0);
    engine::ImmediateLines::BeginLines();
    for (const Vector3& p : outlinePoints) engine::ImmediateLines::Vertex(p);
    engine::ImmediateLines::End();
    engine::ImmediateLines::PopMatrix();
}

void RegisterSlgMapTypes() {
    engine::ComponentClass<SlgMapCtr>("PModule.SlgMapCtr")
        .Base<engine::Component>()
        .Field("tileRealRraw", &SlgMapCtr::tileRealRraw, false)
        .Field("tileToCenter", &SlgMapCtr::tileToCenter, false)
        .Field("metricsType", &SlgMapCtr::metricsType)
        .Field("radius", &SlgMapCtr::radius)
        .Field("mapSize", &SlgMapCtr::mapSize)
        .Field("metricsCtr", &SlgMapCtr::metricsCtr)
        .Field("showOutline", &SlgMapCtr::showOutline)
        .Field("tileMat", &SlgMapCtr::tileMat)
        .Field("outlineMat", &SlgMapCtr::outlineMat);
}

}  // namespace PModule
