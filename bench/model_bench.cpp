// Growth of the object model operations with the size of the page: adding many
// unnamed variables (each takes the next free numbered name), and reading and
// writing an object model text of many records. Each should grow linearly.
#include <benchmark/benchmark.h>

#include "BenchModels.h"
#include "control/ServerPageCtrl.h"

namespace vx {
namespace {

void addUnnamedVariables(CVXServerPageCtrl& control, std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) {
    if (control.AddVariable({}, u"0", u"page", {}, u"NONE") != S_OK) std::abort();
  }
}

// pageVar_0 ... pageVar_N-1.
void BM_AddUnnamedVariables(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
    state.ResumeTiming();
    addUnnamedVariables(*control, state.range(0));
    state.PauseTiming();
    control.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AddUnnamedVariables)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_WriteModel(benchmark::State& state) {
  ComPtr<CVXServerPageCtrl> control = controlWithModel(state.range(0));
  for (auto _ : state) {
    BStr text;
    if (control->Write(&text) != S_OK) std::abort();
    benchmark::DoNotOptimize(text);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteModel)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_ReadModel(benchmark::State& state) {
  BStr text;
  if (controlWithModel(state.range(0))->Write(&text) != S_OK) std::abort();
  ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
  for (auto _ : state) {
    // Each Read first clears what the previous one read, as the editor's would.
    if (control->Read(text) != S_OK) std::abort();
  }
  if (control->pageParameters().size() + control->pageVariables().size() + control->componentObjects().size() !=
      static_cast<std::size_t>(state.range(0)))
    std::abort();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadModel)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx
