// Growth of the object model operations with the size of the page: adding many
// unnamed variables (each takes the next free numbered name), and reading and
// writing an object model text of many records. Each should grow linearly.
//
// Reading and writing are measured as an editor does them: a page's control
// reads the page's model text when the page is opened, and writes it when the
// page is saved. Two further cases show what the memory layout costs on large
// models: writing a model built by adding objects of the three kinds in turn
// (their memory interleaved, while the text is written kind by kind), and
// reading a model text again into a control that still holds one (the previous
// objects are let go first).
#include <benchmark/benchmark.h>

#include <string>

#include "BenchModels.h"
#include "control/ServerPageCtrl.h"
#include "model/NameRegistry.h"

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

BStr modelText(std::int64_t records) {
  BStr text;
  if (controlWithModel(records)->Write(&text) != S_OK) std::abort();
  return text;
}

void checkObjectCount(const CVXServerPageCtrl& control, std::int64_t records) {
  if (control.pageParameters().size() + control.pageVariables().size() + control.componentObjects().size() !=
      static_cast<std::size_t>(records))
    std::abort();
}

void writeRepeatedly(benchmark::State& state, CVXServerPageCtrl& control) {
  for (auto _ : state) {
    BStr text;
    if (control.Write(&text) != S_OK) std::abort();
    benchmark::DoNotOptimize(text);
  }
  state.SetComplexityN(state.range(0));
}

// Saving a page whose model was read from its text.
void BM_WriteModel(benchmark::State& state) {
  ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
  if (control->Read(modelText(state.range(0))) != S_OK) std::abort();
  checkObjectCount(*control, state.range(0));
  writeRepeatedly(state, *control);
}
BENCHMARK(BM_WriteModel)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The same model built by adding a parameter, a variable and a component
// object in turn.
void BM_WriteModelBuiltByAdding(benchmark::State& state) {
  ComPtr<CVXServerPageCtrl> control = controlWithModel(state.range(0));
  writeRepeatedly(state, *control);
}
BENCHMARK(BM_WriteModelBuiltByAdding)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Opening a page: a new control reads the page's model text.
void BM_ReadModel(benchmark::State& state) {
  const BStr text = modelText(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
    state.ResumeTiming();
    if (control->Read(text) != S_OK) std::abort();
    state.PauseTiming();
    checkObjectCount(*control, state.range(0));
    control.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadModel)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Reading the text again into the same control: each Read first lets go of
// what the previous one read.
void BM_ReadModelAgain(benchmark::State& state) {
  const BStr text = modelText(state.range(0));
  ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
  for (auto _ : state) {
    if (control->Read(text) != S_OK) std::abort();
  }
  checkObjectCount(*control, state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadModelAgain)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

std::u16string churnName(std::int64_t n) {
  std::u16string name = u"obj_";
  for (const char c : std::to_string(n)) name.push_back(static_cast<char16_t>(c));
  return name;
}

// A page hovering at one of the registry's growth limits (its table holds
// about half as many names as it has places, and this many is just below
// that for a power of two), while names come and go: one removed, a new one
// entered, 20,000 times. Each pair should cost the same at any size.
void BM_NameChurnAtGrowthLimit(benchmark::State& state) {
  const std::int64_t live = state.range(0) / 2 - 2;
  for (auto _ : state) {
    state.PauseTiming();
    NameRegistry registry;
    for (std::int64_t i = 0; i < live; ++i) registry.enter(churnName(i));
    state.ResumeTiming();
    for (std::int64_t next = live; next < live + 20'000; ++next) {
      registry.takeOut(churnName(next - live));
      registry.enter(churnName(next));
    }
    state.PauseTiming();
    if (registry.size() != static_cast<std::size_t>(live)) std::abort();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NameChurnAtGrowthLimit)->Arg(1 << 14)->Arg(1 << 17)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx
