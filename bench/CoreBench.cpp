#include <benchmark/benchmark.h>

#include <string>

#include "core/PNotifyCtr.h"

namespace {

// One send to N listeners that each do almost nothing: the cost of the bus per listener call.
void BM_SendNotify(benchmark::State& state) {
    PModule::PNotifyCtr bus;
    const int n = static_cast<int>(state.range(0));
    int sink = 0;
    for (int i = 0; i < n; ++i)
        bus.AddNotify("ui_ppnlctr_panelon",
                      [&sink](const std::string&, std::uint32_t, const base::Args& args) {
                          sink += static_cast<int>(args->size());
                      });
    const std::string name = "ui_ppnlctr_panelon";
    const base::Args args = base::MakeArgs({"panel", "scene", 1});
    for (auto _ : state) bus.SendNotify(name, args);
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SendNotify)->Arg(10)->Arg(100);

}  // namespace
