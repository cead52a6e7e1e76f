// A canvas size change with 100 to 10,000 aligned and attached nodes below the canvas: the
// sequence walks the canvas once and adjusts each node once, so it should grow linearly.

#include <benchmark/benchmark.h>

#include <memory>

#include "BenchStage.h"
#include "boot/Boot.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "engine/ui/RectTransform.h"
#include "scene/screen/PScreenAlignment.h"
#include "scene/screen/PScreenAttach.h"
#include "scene/screen/PScreenCtr.h"

namespace {

using bench::Stage;

void BM_CanvasSizeChange(benchmark::State& state) {
    Stage stage;
    auto screen = PModule::PSltCtr::Slt<PModule::PScreenCtr>();
    screen->Init();
    engine::Node* canvas = screen->GetCanvas()->GetNode();
    auto* sizer = canvas->GetComponent<PModule::PScreenNode>().get();
    const auto n = state.range(0);
    // Panels of four: an aligned panel holding three attached buttons.
    engine::Node* panel = nullptr;
    for (std::int64_t i = 0; i < n; ++i) {
        const bool aligned = i % 4 == 0;
        auto node = engine::Node::Create("n", aligned ? canvas : panel);
        node->AddComponent<engine::RectTransform>()->SetSizeDelta({100, 100});
        if (aligned) {
            node->AddComponent<PModule::PScreenAlignment>()->alignmentType =
                PModule::PScreenAlignmentType::Auto;
            panel = node.get();
        } else {
            node->AddComponent<PModule::PScreenAttach>()->attachType = PModule::PScreenAttachType::Top;
        }
    }
    auto& s = stage.engine->Screen();
    bool tall = false;
    for (auto _ : state) {
        tall = !tall;
        s.width = 1080;
        s.height = tall ? 2400 : 1920;
        s.safeArea = {0, 0, 1080, tall ? 2300.0f : 1920.0f};
        sizer->OnScreenSizeChanged();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_CanvasSizeChange)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

}  // namespace
