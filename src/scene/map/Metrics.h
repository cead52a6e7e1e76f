#pragma once

#include "scene/map/IMetrics.h"

namespace PModule {

// The common part of the cell shapes: radii, corners, the offsets between neighbouring cells and
// the tile built from the corners. Used through its variants; its own shape has no corners.
class Metrics : public IMetrics {
public:
    Metrics() = default;
    // Initialised at once unless r is (approximately) 0.
    explicit Metrics(float r);

    std::string MeshName() const override { return "Metrics"; }
    int GetEdgeNum() const override { return EdgeNum; }
    void SetEdgeNum(int n) override { EdgeNum = n; }
    float GetRadiusOut() const override { return RadiusOut; }
    void SetRadiusOut(float r) override { RadiusOut = r; }
    float GetRadiusIn() const override { return RadiusIn; }
    void SetRadiusIn(float r) override { RadiusIn = r; }
    const std::optional<std::vector<engine::Vector3>>& GetVerticsArr() const override { return VerticsArr; }
    void SetVerticsArr(std::optional<std::vector<engine::Vector3>> c) override { VerticsArr = std::move(c); }

    // Recomputes radii, corners and offsets, unless r is approximately the radius of the last one.
    void Init(float r) final;
    void InitRadiusOut(float) override {}
    void InitRadiusIn(float) override {}
    void InitVerticsArr() override {}
    void InitCellDt() override {}
    engine::Vector3 GetPositon(int, int) const override { return engine::Vector3::zero; }
    // A fan of triangles from the first corner, each with corners of its own.
    std::shared_ptr<engine::Node> CreateTile(const TileConfig& config) final;

    // The tile lists of the last build.
    const std::vector<engine::Vector3>& TileVertices() const { return vertices; }
    const std::vector<int>& TileTriangles() const { return triangles; }
    float CurRadius() const { return curRadius; }

    int EdgeNum = 0;
    float RadiusOut = 0;
    float RadiusIn = 0;
    std::optional<std::vector<engine::Vector3>> VerticsArr;
    // Offsets along a row and to the next row: x is world X, y is world Z.
    engine::Vector2 cellDtRight;
    engine::Vector2 cellDtBottom;

protected:
    static bool Odd(int i) { return (i & 1) != 0; }

private:
    void AddTriangle(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c);

    float curRadius = 0;
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;
};

// A diamond with its corners on the axes; odd rows shift by one radius.
class Metrics4_0 : public Metrics {
public:
    explicit Metrics4_0(float radiusOut);
    std::string MeshName() const override { return "Metrics4_0"; }
    void InitRadiusOut(float r) override { RadiusOut = r; }
    void InitRadiusIn(float r) override { RadiusIn = r * 0.70710677f; }
    void InitVerticsArr() override;
    void InitCellDt() override;
    engine::Vector3 GetPositon(int x, int y) const override;
};

// A square with sides along the axes; the radius is the side.
class Metrics4_90 : public Metrics {
public:
    explicit Metrics4_90(float radiusOut);
    std::string MeshName() const override { return "Metrics4_90"; }
    void InitRadiusOut(float r) override { RadiusOut = r * 0.70710677f; }
    void InitRadiusIn(float r) override { RadiusIn = r; }
    void InitVerticsArr() override;
    void InitCellDt() override;
    engine::Vector3 GetPositon(int x, int y) const override;
};

// A hexagon with a corner towards +Z; odd rows shift by the inner radius.
class Metrics6_0 : public Metrics {
public:
    explicit Metrics6_0(float radiusOut);
    std::string MeshName() const override { return "Metrics6_0"; }
    void InitRadiusOut(float r) override { RadiusOut = r; }
    void InitRadiusIn(float r) override { RadiusIn = r * 0.8660254f; }
    void InitVerticsArr() override;
    void InitCellDt() override;
    engine::Vector3 GetPositon(int x, int y) const override;
};

// A hexagon with its corners on the X axis; odd columns shift down by the inner radius.
class Metrics6_90 : public Metrics {
public:
    explicit Metrics6_90(float radiusOut);
    std::string MeshName() const override { return "Metrics6_90"; }
    void InitRadiusOut(float r) override { RadiusOut = r; }
    void InitRadiusIn(float r) override { RadiusIn = r * 0.8660254f; }
    void InitVerticsArr() override;
    void InitCellDt() override;
    engine::Vector3 GetPositon(int x, int y) const override;
};

void RegisterMetricsTypes();

}  // namespace PModule
