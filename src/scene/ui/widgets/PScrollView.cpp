/*
 * Builds a scroll view's node tree in code and lays equal cells out in a grid on its content. The
 * caller sets the callbacks and the grid through SetCellsData, then calls UpdateView, which takes
 * each cell from the reuse queue or makes one through the callbacks, and then positions it. Grid
 * positions come from cellSize, margin and padding, while the size of a cell's node comes from
 * CbCellSize. The last function exposes these classes and ScrollRectNested to the type registry.
 */
#include "scene/ui/widgets/PScrollView.h"

#include "core/PDebug.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/widgets/ScrollRectNested.h"

namespace PModule {

using engine::Vector2;
using engine::Vector3;

namespace {

// Reuses the node's RectTransform when it has one, so callers need not know whether node creation
// already added it.
std::shared_ptr<engine::RectTransform> RectOf(engine::Node& n) {
    auto rt = n.GetComponent<engine::RectTransform>();
    return rt ? rt : n.AddComponent<engine::RectTransform>();
}

// Anchors, pivot and a zero anchored position; the size delta last, as the offsets it replaces.
void Pin(engine::RectTransform& rt, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 sizeDelta) {
    rt.SetAnchorMin(aMin);
    rt.SetAnchorMax(aMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(sizeDelta);
    rt.SetAnchoredPosition(Vector2::zero);
}

// The viewport clips the content to itself and shows no graphic of its own.
void AddViewportMask(engine::Node& viewport) {
    viewport.AddComponent<engine::StencilMask>()->showGraphic = false;
}

}  // namespace

// The node is created without a parent and then attached with false, as is the child, so local
// values are kept instead of being recomputed from the world position. With a null parent the cell
// stays detached, and with a null childNode it stays empty with child unset.
PScrollViewCell::PScrollViewCell(int i, std::string key, engine::Node* parent, engine::Node* childNode,
                                 Vector2 size)
    : idx(i), reuseKey(std::move(key)) {
    auto node = engine::Node::Create("PScrollViewCell", nullptr);
    if (parent) node->SetParent(parent, false);
    auto rt = RectOf(*node);
    Pin(*rt, Vector2(0, 1), Vector2(0, 1), Vector2(0, 1), size);
    tr = rt;
    if (childNode) {
        childNode->SetParent(node.get(), false);
        child = engine::Ref<engine::Node>::FromRaw(childNode);
    }
}

// The position is written as the node's local position, not as an anchored one. Going down the
// content means a negative y. pos records the request even when the node is gone.
void PScrollViewCell::SetPos(float x, float y) {
    pos = Vector2(x, y);
    if (engine::RectTransform* r = tr.Get()) r->GetNode()->SetLocalPosition(Vector3(x, y, 0));
}

void PScrollViewCell::SetSize(float w, float h) {
    if (engine::RectTransform* r = tr.Get()) r->SetSizeDelta(Vector2(w, h));
}

// Each level is built before the next so it can serve as its parent. PScrollView is added last,
// after the sized RectTransform and the ScrollView that its Awake looks up on the same node.
std::shared_ptr<PScrollView> PScrollView::CreateSv(engine::Node* parent, Vector2 size, Vector3 position,
                                                   engine::Ref<engine::RectTransform>& content) {
    auto root = engine::Node::Create("ScrollView", nullptr);
    if (parent) root->SetParent(parent, false);
    root->SetLocalPosition(position);
    auto rootRect = RectOf(*root);
    rootRect->SetSizeDelta(size);
    auto image = root->AddComponent<engine::Image>();
    // Alpha 0 keeps the root's image invisible.
    image->SetColor(engine::Color(0, 1, 0, 0));
    auto view = root->AddComponent<engine::ScrollView>();

    auto viewport = engine::Node::Create("Viewport", root.get());
    auto viewRect = RectOf(*viewport);
    viewport->AddComponent<engine::Image>();
    AddViewportMask(*viewport);
    // Anchors spanning the whole parent with a zero size delta make the viewport follow the root's
    // size.
    Pin(*viewRect, Vector2(0, 0), Vector2(1, 1), Vector2(0.5f, 1), Vector2::zero);
    view->viewport = viewRect;

    auto contentNode = engine::Node::Create("Content", viewport.get());
    auto contentRect = RectOf(*contentNode);
    // Anchored along the top edge: the width follows the viewport, while the height starts at 0
    // and is not derived from the cells here. The top-left pivot matches the corner the cells are
    // pinned to.
    Pin(*contentRect, Vector2(0, 1), Vector2(1, 1), Vector2(0, 1), Vector2::zero);
    view->content = contentRect;
    content = contentRect;

    auto sv = root->AddComponent<PScrollView>();
    if (sv) sv->contentTr = contentRect;
    return sv;
}

void PScrollView::Awake() {
    if (auto rt = GetComponent<engine::RectTransform>()) viewSize = rt->GetSizeDelta();
    scrollView = engine::Ref<engine::ScrollView>(GetComponent<engine::ScrollView>());
}

void PScrollView::SetCellsData(int num, Vector2 size, int, int rcNum) {
    maxNum = num;
    cellSize = size;
    sameCellSize = true;
    rowColNum = rcNum;
}

// Only the number of sizes is kept. Clearing sameCellSize makes UpdateView return without placing
// anything until the equal-size overload is called.
void PScrollView::SetCellsData(const std::vector<Vector2>& sizes, int, int rcNum) {
    sameCellSize = false;
    rowColNum = rcNum;
    maxNum = static_cast<int>(sizes.size());
}

// The first push under a key creates its queue.
void PScrollView::ReusePush(const std::string& key, const PScrollViewCellPtr& cell) {
    reuseQueues[key].push_back(cell);
}

// Takes the oldest cell first. Using find instead of operator[] keeps a miss from adding an empty
// queue, and null tells the caller to make a cell itself.
PScrollViewCellPtr PScrollView::ReusePop(const std::string& key) {
    auto it = reuseQueues.find(key);
    if (it == reuseQueues.end() || it->second.empty()) return nullptr;
    PScrollViewCellPtr cell = std::move(it->second.front());
    it->second.pop_front();
    return cell;
}

// Both callbacks are optional: without CbCellCreate the cell has no child, and without CbCellSize
// its size is zero. The fixed "key" is the one UpdateView pops under. If contentTr does not
// resolve, the cell is made without a parent.
PScrollViewCellPtr PScrollView::PScrollViewCellCreate(int idx, const std::string&) {
    engine::Ref<engine::Node> child = CbCellCreate ? CbCellCreate(idx) : engine::Ref<engine::Node>();
    const Vector2 size = CbCellSize ? CbCellSize(idx) : Vector2::zero;
    engine::Node* parent = contentTr.Get() ? contentTr->GetNode() : nullptr;
    return std::make_shared<PScrollViewCell>(idx, "key", parent, child.Get(), size);
}

engine::Ref<engine::Node> PScrollView::GetCell(const std::string&, Vector2) {
    auto node = engine::Node::Create("ViewCell", nullptr);
    RectOf(*node)->SetSizeDelta(Vector2(100, 100));
    engine::Ref<engine::Node> image = PUICtr::CreateImage("img_101_1_1.png", node.get());
    if (auto* n = image.Get())
        if (auto g = n->GetComponent<engine::Image>()) g->SetColor(engine::Color::red);
    return engine::Ref<engine::Node>(node);
}

void PScrollView::UpdateView() {
    if (!sameCellSize || direction != 1) return;
    // Guards the modulo and division by rowColNum below; it also runs before the clear, so a
    // refused call keeps the previous cellsData.
    if (rowColNum < 1) {
        PDebug::LogError("PScrollView.UpdateView: rowColNum must be at least 1");
        return;
    }
    cellsData.clear();
    for (int idx = 0; idx < maxNum; ++idx) {
        PScrollViewCellPtr cell = ReusePop("key");
        if (cell) {
            // A reused cell may have been sized for another index, so its size is asked for again.
            // This affects the node only; the grid step is cellSize, and the two need to agree for
            // cells to fill their places exactly.
            const Vector2 s = CbCellSize ? CbCellSize(idx) : Vector2::zero;
            cell->SetSize(s.x, s.y);
        } else {
            cell = PScrollViewCellCreate(idx, "key");
        }
        // With rowColNum 3, index 5 falls in column 2, row 1. Given cells of 100 by 100, margin 10
        // and padding 4, x is 10 + 200 + 4 = 214 and y is -(10 + 100 + 0) = -110.
        const int column = idx % rowColNum;
        const int row = idx / rowColNum;
        const float x =
            margin.x + cellSize.x * static_cast<float>(column) + padding.x * static_cast<float>(column - 1);
        const float y =
            -(margin.y + cellSize.y * static_cast<float>(row) + padding.y * static_cast<float>(row - 1));
        cell->SetPos(x, y);
        cellsData.push_back(std::move(cell));
    }
}

}  // namespace PModule

namespace PModule {

// Later calls return at once, so several start-up paths may call this without registering a type
// twice.
void RegisterScrollViewWidgetTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    base::RegisterEnum<NestedAxis>("PModule.NestedAxis", {{"Horizontal", 0}, {"Vertical", 1}});
    engine::ComponentClass<ScrollRectNested>("PModule.ScrollRectNested")
        .Base<engine::ScrollView>()
        .Property("outer",
                  [](ScrollRectNested& s) { return engine::Ref<ScrollRectNested>::FromRaw(s.Outer()); })
        .Property("ownAxis", &ScrollRectNested::OwnAxis)
        .Property("dragAxis", &ScrollRectNested::DragAxis);
    // NoFactory leaves the static New as the registered way to build a cell, because the
    // constructor needs its arguments. The lambda turns Refs into the raw pointers the constructor
    // takes.
    base::ClassBuilder<PScrollViewCell>("PModule.PScrollViewCell", base::TypeKind::Plain)
        .Base<base::Object>()
        .NoFactory()
        .Static("New",
                [](int idx, std::string key, engine::Ref<engine::Node> parent,
                   engine::Ref<engine::Node> child, Vector2 size) {
                    return std::make_shared<PScrollViewCell>(idx, std::move(key), parent.Get(), child.Get(),
                                                             size);
                })
        .Params({"idx", "reuseKey", "parent", "child", "size"})
        .Field("idx", &PScrollViewCell::idx)
        .Field("reuseKey", &PScrollViewCell::reuseKey)
        .Field("pos", &PScrollViewCell::pos)
        .Field("tr", &PScrollViewCell::tr)
        .Field("child", &PScrollViewCell::child)
        .Method("SetPos", &PScrollViewCell::SetPos)
        .Params({"x", "y"})
        .Method("SetSize", &PScrollViewCell::SetSize)
        .Params({"w", "h"});
    using V = PScrollView;
    // The cellsData property returns the vector by value, so changing the returned list does not
    // alter the view. Both SetCellsData overloads share one name and differ in their parameters.
    // Fields such as direction and rowColNum are written directly, and a change shows only after
    // the next UpdateView.
    engine::ComponentClass<V>("PModule.PScrollView")
        .Base<PNodeBdlBase>()
        .Static("CreateSv",
                [](engine::Ref<engine::Node> parent, Vector2 size, Vector3 position,
                   engine::Ref<engine::RectTransform>& content) {
                    return V::CreateSv(parent.Get(), size, position, content);
                })
        .Params({"parent", "size", "localPos", "content"})
        .Field("contentTr", &V::contentTr)
        .Field("viewSize", &V::viewSize)
        .Field("reuse", &V::reuse)
        .Field("sameCellSize", &V::sameCellSize)
        .Field("maxNum", &V::maxNum)
        .Field("cellSize", &V::cellSize)
        .Field("margin", &V::margin)
        .Field("padding", &V::padding)
        .Field("direction", &V::direction)
        .Field("rowColNum", &V::rowColNum)
        .Field("CbCellSize", &V::CbCellSize)
        .Field("CbCellCreate", &V::CbCellCreate)
        .Property("cellsData", [](V& v) { return v.cellsData; })
        .Method("SetCellsData",
                [](V& v, int num, Vector2 size, int dir, int rc) { v.SetCellsData(num, size, dir, rc); })
        .Params({"num", "size", "dir", "rcNum"})
        .Method("SetCellsData",
                [](V& v, std::vector<Vector2> sizes, int dir, int rc) { v.SetCellsData(sizes, dir, rc); })
        .Params({"sizes", "dir", "rcNum"})
        .Method("UpdateView", &V::UpdateView)
        .Method("ReusePush", &V::ReusePush)
        .Params({"key", "cell"})
        .Method("ReusePop", &V::ReusePop)
        .Params({"key"})
        .Method("PScrollViewCellCreate", &V::PScrollViewCellCreate)
        .Params({"idx", "reuseKey"})
        .Method("GetCell", &V::GetCell)
        .Params({"key", "size"})
        .Method("OnAdd", &V::OnAdd)
        .Method("OnRemove", &V::OnRemove);
}

}  // namespace PModule
