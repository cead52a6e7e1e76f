/*
 * Computes the corners and grid positions of diamond, square and hexagon cells from one radius,
 * and builds a mesh node for a cell. Init drives the work through hooks that the variants
 * override: radii first, then corners, then cell offsets, each stage reading what the earlier ones
 * stored. GetPositon turns a column and row into a position from the offsets, and CreateTile cuts
 * the corners into triangles. Both read that stored state, so Init with a non-zero radius has to
 * come first. The last part registers the shapes for scripts.
 */
#include "scene/map/Metrics.h"

#include "base/Bind.h"
#include "engine/object/TypeBinding.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderers.h"

namespace base {

template <>
struct Conv<PModule::TileConfig> {
    static PModule::TileConfig From(const Value& v) {
        PModule::TileConfig c;
        // A value that is not a table gives a default TileConfig, and an absent key leaves its
        // field at the default.
        if (const DictPtr& d = v.AsDict()) {
            if (const Value* m = d->Find("mat")) c.mat = m->As<engine::Material>();
            if (const Value* r = d->Find("realRraw")) c.realRraw = r->AsBool();
            if (const Value* t = d->Find("toCenter")) c.toCenter = t->AsBool();
        }
        return c;
    }
    static Value To(const PModule::TileConfig& c) {
        auto d = std::make_shared<Dict>();
        // The key is written even without a material, holding an empty value, so the table has all
        // three keys in either case.
        d->Append("mat", c.mat ? Value(std::static_pointer_cast<base::Object>(c.mat)) : Value());
        d->Append("realRraw", c.realRraw);
        d->Append("toCenter", c.toCenter);
        return Value(std::move(d));
    }
    static TypeRef Type() { return detail::NamedRef<PModule::TileConfig>(); }
};

}  // namespace base

namespace PModule {

using engine::Vector2;
using engine::Vector3;

Metrics::Metrics(float r) {
    // While this constructor runs, the virtual calls inside Init reach only the empty hooks of
    // Metrics, so the object ends with no corners and EdgeNum 0.
    if (!engine::Scalar::NearlyEqual(r, 0.0f)) Init(r);
}

void Metrics::Init(float r) {
    // Repeating the last radius does nothing, so values changed through the setters since then
    // stay as they are. curRadius starts at 0, so Init(0) on a fresh object is skipped too and
    // VerticsArr stays unset.
    if (engine::Scalar::NearlyEqual(r, curRadius)) return;
    curRadius = r;
    // The order matters: corners and offsets are computed from the radii, and EdgeNum counts the
    // new corners.
    InitRadiusOut(r);
    InitRadiusIn(r);
    InitVerticsArr();
    InitCellDt();
    EdgeNum = VerticsArr ? static_cast<int>(VerticsArr->size()) : 0;
}

void Metrics::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    // Index of the first of the three new vertices. Corners are repeated rather than shared, so
    // the second triangle uses 3, 4 and 5.
    const int n = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    triangles.push_back(n);
    triangles.push_back(n + 1);
    triangles.push_back(n + 2);
}

std::shared_ptr<engine::Node> Metrics::CreateTile(const TileConfig& config) {
    // The lists are members that outlive the call; without clearing, the new tile would be
    // appended to the last one.
    vertices.clear();
    triangles.clear();
    // The corner count is read from the array itself, so a changed EdgeNum cannot reach past it.
    const int corners = VerticsArr ? std::min(EdgeNum, static_cast<int>(VerticsArr->size())) : 0;
    // Four corners give the triangles (0,1,2) and (0,2,3), six give four triangles with 12
    // vertices, and fewer than three give none. The fan relies on a convex outline whose corners
    // are listed in order.
    for (int k = 1; k + 1 < corners; ++k) {
        const auto& c = *VerticsArr;
        AddTriangle(c[0], c[static_cast<std::size_t>(k)], c[static_cast<std::size_t>(k + 1)]);
    }
    // The lists are already filled here, so a caller that wants no node can still read them
    // through TileVertices and TileTriangles.
    if (!config.realRraw) return nullptr;
    auto node = engine::Node::Create("");
    auto filter = node->AddComponent<engine::MeshFilter>();
    auto renderer = node->AddComponent<engine::MeshRenderer>();
    auto collider = node->AddComponent<engine::MeshCollider>();
    auto mesh = std::make_shared<engine::Mesh>();
    collider->sharedMesh = mesh;
    filter->mesh = mesh;
    mesh->SetName(MeshName());
    renderer->SetMaterial(config.mat);
    collider->convex = true;
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return node;
}

// ---- diamond ----

Metrics4_0::Metrics4_0(float radiusOut) {
    // Init is called from this body, not by passing the radius to Metrics: there the overrides
    // would not run yet, and the remembered radius would make a second Init return early.
    if (!engine::Scalar::NearlyEqual(radiusOut, 0.0f)) Init(radiusOut);
}
void Metrics4_0::InitVerticsArr() {
    const float R = RadiusOut;
    // Corners run clockwise with X to the right and Z up, as in the other shapes. The triangles
    // keep this order, so reversing it would turn the faces over.
    VerticsArr = std::vector<Vector3>{{0, 0, R}, {R, 0, 0}, {0, 0, -R}, {-R, 0, 0}};
}
void Metrics4_0::InitCellDt() {
    cellDtRight = Vector2(2 * RadiusOut, 0);
    cellDtBottom = Vector2(RadiusOut, -RadiusOut);
}
Vector3 Metrics4_0::GetPositon(int x, int y) const {
    // With radius 1, cell (2,3) lies at x = 2*2 + 1 = 5 and z = -3. Odd also holds for negative
    // odd rows, so the pattern continues below zero.
    return {cellDtRight.x * static_cast<float>(x) + (Odd(y) ? cellDtBottom.x : 0.0f), 0,
            cellDtBottom.y * static_cast<float>(y)};
}

// ---- square ----

Metrics4_90::Metrics4_90(float radiusOut) {
    if (!engine::Scalar::NearlyEqual(radiusOut, 0.0f)) Init(radiusOut);
}
void Metrics4_90::InitVerticsArr() {
    // RadiusIn is the whole side here, not the distance from centre to side, hence the halving.
    const float h = RadiusIn / 2;
    VerticsArr = std::vector<Vector3>{{-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}};
}
void Metrics4_90::InitCellDt() {
    cellDtRight = Vector2(RadiusIn, 0);
    cellDtBottom = Vector2(0, -RadiusIn);
}
Vector3 Metrics4_90::GetPositon(int x, int y) const {
    // Rows are not shifted: with side 2, cell (3,2) lies at x = 6, z = -4.
    return {cellDtRight.x * static_cast<float>(x), 0, cellDtBottom.y * static_cast<float>(y)};
}

// ---- hexagon, corner towards +Z ----

Metrics6_0::Metrics6_0(float radiusOut) {
    if (!engine::Scalar::NearlyEqual(radiusOut, 0.0f)) Init(radiusOut);
}
void Metrics6_0::InitVerticsArr() {
    const float R = RadiusOut, I = RadiusIn;
    VerticsArr = std::vector<Vector3>{{0, 0, R},  {I, 0, R / 2},   {I, 0, -R / 2},
                                      {0, 0, -R}, {-I, 0, -R / 2}, {-I, 0, R / 2}};
}
void Metrics6_0::InitCellDt() {
    cellDtRight = Vector2(2 * RadiusIn, 0);
    // Rows are 1.5 radii apart, not 2, because the points of one row reach between the cells of
    // the next.
    cellDtBottom = Vector2(RadiusIn, -1.5f * RadiusOut);
}
Vector3 Metrics6_0::GetPositon(int x, int y) const {
    // With radius 2 the inner radius is about 1.732, so cell (1,1) lies at x = 3.464 + 1.732 =
    // 5.196 and z = -3.
    return {cellDtRight.x * static_cast<float>(x) + (Odd(y) ? cellDtBottom.x : 0.0f), 0,
            cellDtBottom.y * static_cast<float>(y)};
}

// ---- hexagon, corners on the X axis ----

Metrics6_90::Metrics6_90(float radiusOut) {
    if (!engine::Scalar::NearlyEqual(radiusOut, 0.0f)) Init(radiusOut);
}
void Metrics6_90::InitVerticsArr() {
    const float R = RadiusOut, I = RadiusIn;
    VerticsArr = std::vector<Vector3>{{-R, 0, 0}, {-R / 2, 0, I}, {R / 2, 0, I},
                                      {R, 0, 0},  {R / 2, 0, -I}, {-R / 2, 0, -I}};
}
void Metrics6_90::InitCellDt() {
    // Unlike in the other shapes, the step to the right also carries a Z part; GetPositon applies
    // it to odd columns only, so columns zigzag instead of drifting down.
    cellDtRight = Vector2(1.5f * RadiusOut, -RadiusIn);
    cellDtBottom = Vector2(0, -2 * RadiusIn);
}
Vector3 Metrics6_90::GetPositon(int x, int y) const {
    // With radius 2, cell (1,1) lies at x = 3 and z = -3.464 - 1.732 = -5.196, while cell (2,1) is
    // back at z = -3.464.
    return {cellDtRight.x * static_cast<float>(x), 0,
            cellDtBottom.y * static_cast<float>(y) + (Odd(x) ? cellDtRight.y : 0.0f)};
}

// ---- registration ----

namespace {

template <class V>
void RegisterVariant(const char* name) {
    // Only construction is registered per variant; the operations come from the Metrics base. The
    // factory passes radius 0, so an object made that way has no corners until Init is called.
    base::ClassBuilder<V>(name, base::TypeKind::Plain)
        .template Base<Metrics>()
        .Factory([] { return base::ObjectPtr(std::make_shared<V>(0.0f)); })
        .Static("New", [](float radiusOut) { return std::make_shared<V>(radiusOut); })
        .Params({"radiusOut"});
}

// The interface's operations, on the interface and on the class (members are looked up along
// the base classes).
template <class C>
void AddOperations(base::ClassBuilder<C>& b) {
    // The calls are virtual, so one set of entries serves every variant. Setting VerticsArr leaves
    // EdgeNum alone, and CreateTile uses the smaller count: six new corners with EdgeNum 4 give
    // two triangles.
    b.Property("MeshName", [](C& m) { return m.MeshName(); })
        .Property(
            "EdgeNum", [](C& m) { return m.GetEdgeNum(); }, [](C& m, int n) { m.SetEdgeNum(n); })
        .Property(
            "RadiusOut", [](C& m) { return m.GetRadiusOut(); }, [](C& m, float r) { m.SetRadiusOut(r); })
        .Property(
            "RadiusIn", [](C& m) { return m.GetRadiusIn(); }, [](C& m, float r) { m.SetRadiusIn(r); })
        .Property(
            "VerticsArr", [](C& m) { return m.GetVerticsArr(); },
            [](C& m, std::optional<std::vector<Vector3>> c) { m.SetVerticsArr(std::move(c)); })
        .Method("Init", [](C& m, float r) { m.Init(r); })
        .Params({"r"})
        .Method("InitRadiusOut", [](C& m, float r) { m.InitRadiusOut(r); })
        .Params({"r"})
        .Method("InitRadiusIn", [](C& m, float r) { m.InitRadiusIn(r); })
        .Params({"r"})
        .Method("InitVerticsArr", [](C& m) { m.InitVerticsArr(); })
        .Method("InitCellDt", [](C& m) { m.InitCellDt(); })
        .Method("GetPositon", [](C& m, int x, int y) { return m.GetPositon(x, y); })
        .Params({"x", "y"})
        .Method("CreateTile", [](C& m, const TileConfig& config) { return m.CreateTile(config); })
        .Params({"config"});
}

}  // namespace

void RegisterMetricsTypes() {
    base::ClassBuilder<TileConfig>("PModule.TileConfig", base::TypeKind::Record);
    base::ClassBuilder<IMetrics> i("PModule.IMetrics", base::TypeKind::Interface);
    AddOperations(i);
    base::ClassBuilder<Metrics> m("PModule.Metrics", base::TypeKind::Plain);
    m.Implements<IMetrics>()
        .Static("New", [](float r) { return std::make_shared<Metrics>(r); })
        .Params({"r"})
        .Field("cellDtRight", &Metrics::cellDtRight)
        .Field("cellDtBottom", &Metrics::cellDtBottom);
    AddOperations(m);
    RegisterVariant<Metrics4_0>("PModule.Metrics4_0");
    RegisterVariant<Metrics4_90>("PModule.Metrics4_90");
    RegisterVariant<Metrics6_0>("PModule.Metrics6_0");
    RegisterVariant<Metrics6_90>("PModule.Metrics6_90");
}

}  // namespace PModule
