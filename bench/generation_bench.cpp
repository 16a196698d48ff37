// Growth of page generation with the page: GenerateJSP and GenerateJavaScript
// over pages of N server-scriptable controls of every kind and over models of N objects
// (the 10,000 case should take at most 12 times the 1,000 case), and
// generation on pages of a few MB beside parsing plus writing the same page
// (the goal: no longer).
//   vxbench --benchmark_filter=Generate
// Generation edits the page tree, so every iteration gets a freshly parsed
// page; the parse is not timed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "BenchModels.h"
#include "BenchPages.h"
#include "control/ServerPageCtrl.h"
#include "host/PageServices.h"
#include "module/ModuleClasses.h"

namespace vx {
namespace {

enum class Target { Jsp, JavaScript };

// The editor's element and node classes, and the module's classes (a link
// creates its argument collection by class identifier).
void registerClasses() {
  registerHostClasses();
  registerServerPageClasses();
}

void generate(CVXServerPageCtrl& control, const PageServices& page, Target target) {
  HRESULT hr;
  if (target == Target::Jsp) {
    BStr declaration, script;
    hr = control.GenerateJSP(page.treeExpert.get(), page.tagList.get(), BStr(u"bench.jsp"), &declaration, &script);
    benchmark::DoNotOptimize(declaration);
    benchmark::DoNotOptimize(script);
  } else {
    BStr text;
    hr = control.GenerateJavaScript(page.treeExpert.get(), page.tagList.get(), &text);
    benchmark::DoNotOptimize(text);
  }
  if (hr != S_OK) std::abort();
}

void runGeneration(benchmark::State& state, CVXServerPageCtrl& control, const std::string& html, Target target) {
  for (auto _ : state) {
    state.PauseTiming();
    PageServices page = makePageServices(html, u"bench.jsp");
    state.ResumeTiming();
    generate(control, page, target);
    state.PauseTiming();
    page = PageServices{};
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

void BM_GenerateWithControls(benchmark::State& state, Target target) {
  registerClasses();
  ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
  runGeneration(state, *control, bench::pageWithControls(state.range(0)), target);
}
BENCHMARK_CAPTURE(BM_GenerateWithControls, Jsp, Target::Jsp)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateWithControls, JavaScript, Target::JavaScript)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMillisecond);

void BM_GenerateWithModel(benchmark::State& state, Target target) {
  registerClasses();
  ComPtr<CVXServerPageCtrl> control = controlWithModel(state.range(0));
  runGeneration(state, *control, "<html><body><p>model</p></body></html>", target);
}
BENCHMARK_CAPTURE(BM_GenerateWithModel, Jsp, Target::Jsp)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateWithModel, JavaScript, Target::JavaScript)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMillisecond);

// The few-MB pages: ordinary markup with a control every 50 rows, and a form
// full of controls (one every ~190 bytes, as dense as examples/order-form.html).
enum class LargePage { SparseControls, FullOfControls };

std::string largePage(LargePage kind, std::int64_t megabytes) {
  return kind == LargePage::SparseControls ? bench::largePageWithControls(megabytes)
                                           : bench::pageFullOfControls(megabytes);
}

void BM_GenerateOnLargePage(benchmark::State& state, LargePage kind, Target target) {
  registerClasses();
  ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
  const std::string html = largePage(kind, state.range(0));
  runGeneration(state, *control, html, target);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(html.size()));
}
BENCHMARK_CAPTURE(BM_GenerateOnLargePage, SparseJsp, LargePage::SparseControls, Target::Jsp)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateOnLargePage, SparseJavaScript, LargePage::SparseControls, Target::JavaScript)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateOnLargePage, FullJsp, LargePage::FullOfControls, Target::Jsp)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateOnLargePage, FullJavaScript, LargePage::FullOfControls, Target::JavaScript)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);

// What the editor spends on the same page anyway: reading it into the tree
// and writing it back.
void BM_ParseAndWriteLargePage(benchmark::State& state, LargePage kind) {
  const std::string html = largePage(kind, state.range(0));
  for (auto _ : state) {
    PageServices page = makePageServices(html, u"bench.jsp");
    std::string written = page.html();
    benchmark::DoNotOptimize(written);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(html.size()));
}
BENCHMARK_CAPTURE(BM_ParseAndWriteLargePage, Sparse, LargePage::SparseControls)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseAndWriteLargePage, Full, LargePage::FullOfControls)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx
