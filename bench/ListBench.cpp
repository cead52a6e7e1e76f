// Recyclable lists: a frame of scrolling a Lua list by less than one item (the engine's
// recycling against a plain loop that places the visible items with the same fills), and
// handing a list its data.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "boot/Boot.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "engine/ui/Canvas.h"
#include "lua/LuaEnv.h"
#include "lua/LuaSource.h"
#include "lua/PLuaCtr.h"
#include "scene/ui/widgets/RecyclableScrollRect.h"

namespace {

using engine::Node;
using engine::RectTransform;
using engine::Vector2;
using PModule::PSltCtr;

constexpr float kItem = 100;  // item height
constexpr float kView = 600;  // view height
// At 30 of an item's 100 per frame, a new item comes into view every third or fourth frame.
constexpr float kStep = 30;   // scrolled per frame

// Uses the node's RectTransform if it has one and adds it otherwise, so it works on any node. Both
// anchors are set to the same point.
std::shared_ptr<RectTransform> Rect(Node& n, Vector2 anchor, Vector2 pivot, Vector2 size) {
    auto rt = n.GetComponent<RectTransform>();
    if (!rt) rt = n.AddComponent<RectTransform>();
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(Vector2::zero);
    return rt;
}

// A started framework on a manual clock with a Lua state, a canvas and a 400 x 600 vertical
// list of 400 x 100 items whose fill names the node after its item.
struct Stage {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<PModule::PLuaCtr> lua;
    std::shared_ptr<Node> canvas, templ, node;
    std::shared_ptr<PModule::RecyclableScrollRect> list;
    std::shared_ptr<RectTransform> content;

    Stage() {
        PModule::RegisterAllTypes();
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{clock, nullptr});
        PSltCtr::RunOnStart();
        PModule::PDebug::SetDebugLevel(PModule::DebugLevel::Error);
        // Installed before CreateState. It answers every name with null, so no script source is
        // supplied through it.
        PModule::LuaSources::Set([](const std::string&) -> base::BytesPtr { return nullptr; });
        lua = PSltCtr::Slt<PModule::PLuaCtr>();
        lua->CreateState();
        canvas = Node::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        templ = Node::Create("Item");
        Rect(*templ, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, kItem});
        node = Node::Create("List", canvas.get());
        // Kept inactive until content, inertia and the item template are set, so the list is
        // switched on with these fields in place.
        node->SetActive(false);
        Rect(*node, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, kView});
        auto c = Node::Create("Content", node.get());
        content = Rect(*c, {0.5f, 1}, {0.5f, 1}, {400, 0});
        list = node->AddComponent<PModule::RecyclableScrollRect>();
        list->content = content;
        list->inertia = false;
        list->originTransformList = {templ->GetComponent<RectTransform>()};
        node->SetActive(true);
        Run(R"(
            function fill(t, n, i) n.name = t.name end
            function Items(n)
              local items = {}
              for i = 1, n do items[i] = {name = "item" .. i} end
              return items
            end
        )");
        // Hands the C++ list to Lua. The Run call above has defined __set, and calling it stores
        // the object as the global list that the later chunks use.
        base::Value v(std::static_pointer_cast<base::Object>(list));
        lua->GetLuaState()->CallPath("__set", std::span<const base::Value>(&v, 1), nullptr, nullptr);
    }
    // Drops the references held here first, then destroys the Slt objects, then shuts the engine
    // down; the source hook is replaced last.
    ~Stage() {
        list.reset();
        node.reset();
        canvas.reset();
        templ.reset();
        lua.reset();
        PSltCtr::DestroySltAll();
        PSltCtr::RunOnStart();
        engine->Shutdown();
        PModule::LuaSources::Set({});
    }
    // Puts the __set definition in front of each chunk, on the same line, so line numbers in Lua
    // errors still match the code passed in. A chunk that fails throws with the Lua message.
    void Run(const std::string& code) {
        std::string error;
        if (!lua->GetLuaState()->Run("function __set(l) list = l end " + code, "=bench", &error))
            throw std::runtime_error(error);
    }
    void Frame() {
        clock->Advance(1.0 / 60);
        engine->RunFrame(1.0 / 60);
    }
    // The content moved on by one step, wrapping back to the top before the end.
    void Scroll(float& y, float extent) {
        // y belongs to the caller and carries over between iterations. With 1000 items the limit
        // is 100,000 - 600 = 99,400, so the step from 99,390 to 99,420 wraps to 0. Even 100,000
        // items give an extent of 10,000,000, below 2^24, so whole-number steps stay exact in a
        // float.
        y += kStep;
        if (y > extent - kView) y = 0;
        content->SetAnchoredPosition({0, y});
    }
};

void BM_ScrollListFrame(benchmark::State& state) {
    Stage stage;
    const int n = static_cast<int>(state.range(0));
    stage.Run("data = Items(" + std::to_string(n) + ") list:SetSourceData(data, fill, 0)");
    const float extent = kItem * static_cast<float>(n);
    float y = 0;
    std::size_t most = 0;
    for (auto _ : state) {
        // One iteration is 10,000 frames, so the reported time is for that batch, while the item
        // rate counts single frames.
        for (int f = 0; f < 10000; ++f) {
            stage.Scroll(y, extent);
            stage.Frame();
        }
        // Sampled once per batch, after its last frame; it shows how many nodes the list keeps for
        // n items.
        most = std::max(most, stage.content->GetNode()->Children().size());
    }
    state.counters["nodes"] = static_cast<double>(most);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ScrollListFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same frames with a plain loop: the visible items come from the scroll position, their
// nodes from a fixed set of eight, and each item that enters is filled by the same Lua call.
void BM_ScrollPlainLoopFrame(benchmark::State& state) {
    Stage stage;
    const int n = static_cast<int>(state.range(0));
    // i counts from 0 here, while Lua arrays start at 1, hence data[i + 1].
    stage.Run("data = Items(" + std::to_string(n) +
              ") function fillAt(i, node) fill(data[i + 1], node, i) end");
    stage.content->SetSizeDelta({400, kItem * static_cast<float>(n)});
    auto& env = *stage.lua->GetLuaState();
    std::vector<std::shared_ptr<Node>> nodes;
    // Eight cells are enough because at most seven items show at once: at y = 30 they are 0 to 6.
    // Seven neighbouring indexes never share a slot modulo 8.
    for (int i = 0; i < 8; ++i) {
        auto c = Node::Create("Cell", stage.content->GetNode());
        Rect(*c, {0.5f, 1}, {0.5f, 0.5f}, {400, kItem});
        nodes.push_back(c);
    }
    // -1 matches no item, so the first frame fills every visible cell.
    std::vector<int> shown(8, -1);
    const float extent = kItem * static_cast<float>(n);
    float y = 0;
    for (auto _ : state) {
        for (int f = 0; f < 10000; ++f) {
            stage.Scroll(y, extent);
            const int first = static_cast<int>(std::floor(y / kItem));
            // The last item that reaches into the view: at y = 0 it is ceil(6) - 1 = 5, at y = 30
            // it is ceil(6.3) - 1 = 6. The min stops at the end of the data.
            const int last = std::min(n - 1, static_cast<int>(std::ceil((y + kView) / kItem)) - 1);
            for (int i = first; i <= last; ++i) {
                const std::size_t slot = static_cast<std::size_t>(i % 8);
                // A cell that already shows its item costs no Lua call, so fills happen only when
                // an item enters.
                if (shown[slot] == i) continue;
                shown[slot] = i;
                Node* cell = nodes[slot].get();
                // The pivot is the cell's centre, so item 0 sits at -50 and item 7 at -750.
                cell->SetLocalPosition({0, -kItem * (static_cast<float>(i) + 0.5f), 0});
                base::Value args[] = {base::Value(i),
                                      base::Value(std::static_pointer_cast<base::Object>(nodes[slot]))};
                env.CallPath("fillAt", args, nullptr, nullptr);
            }
            // The engine frame runs here too, so both scroll benchmarks include its cost.
            stage.Frame();
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ScrollPlainLoopFrame)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SetSourceData(benchmark::State& state) {
    Stage stage;
    const int n = static_cast<int>(state.range(0));
    stage.Run("data = Items(" + std::to_string(n) + ")");
    // Each round also compiles this short chunk, a cost that does not depend on n. The data was
    // built before timing, and no frame runs in the loop, so work done in a frame is not counted.
    for (auto _ : state) stage.Run("list:SetSourceData(data, fill, 0)");
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SetSourceData)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
