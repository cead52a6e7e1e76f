#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "engine/math/Math.h"
#include "engine/object/Node.h"
#include "engine/render/Material.h"

namespace PModule {

// What one tile request asks for: the tile's material, whether a tile node is made at all, and
// a centring flag that is carried along but read by nothing.
struct TileConfig {
    engine::MaterialPtr mat;
    bool realRraw = false;
    bool toCenter = false;
};

// One cell shape of the map grid, in the world X–Z plane (columns along +X, rows along −Z).
class IMetrics : public base::Object {
public:
    virtual std::string MeshName() const = 0;
    virtual int GetEdgeNum() const = 0;
    virtual void SetEdgeNum(int n) = 0;
    virtual float GetRadiusOut() const = 0;
    virtual void SetRadiusOut(float r) = 0;
    virtual float GetRadiusIn() const = 0;
    virtual void SetRadiusIn(float r) = 0;
    // The corners relative to the cell centre, clockwise seen from above; none before a radius.
    virtual const std::optional<std::vector<engine::Vector3>>& GetVerticsArr() const = 0;
    virtual void SetVerticsArr(std::optional<std::vector<engine::Vector3>> corners) = 0;
    virtual void Init(float r) = 0;
    virtual void InitRadiusOut(float r) = 0;
    virtual void InitRadiusIn(float r) = 0;
    virtual void InitVerticsArr() = 0;
    virtual void InitCellDt() = 0;
    // The offset of cell (column x, row y) from the grid's origin.
    virtual engine::Vector3 GetPositon(int x, int y) const = 0;
    // The tile of one cell, or none when the request asks for no node.
    virtual std::shared_ptr<engine::Node> CreateTile(const TileConfig& config) = 0;
};

using IMetricsPtr = std::shared_ptr<IMetrics>;

}  // namespace PModule
