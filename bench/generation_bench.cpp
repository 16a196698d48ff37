// Growth of page generation with the page: GenerateJSP and GenerateJavaScript
// over pages of N server-scriptable controls and over models of N objects
// (the 10,000 case should take at most 12 times the 1,000 case), and
// generation on a page of a few MB beside parsing plus writing that page.
//   vxbench --benchmark_filter=Generate
// Generation edits the page tree, so every iteration gets a freshly parsed
// page; the parse is not timed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "BenchModels.h"
#include "control/ServerPageCtrl.h"
#include "host/PageServices.h"

namespace vx {
namespace {

enum class Target { Jsp, JavaScript };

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

// One server-scriptable control of a kind that depends on `i`: text fields,
// check boxes, text areas, lists, buttons, radio buttons in groups of two and links.
void appendControl(std::string& html, std::int64_t i) {
  const std::string n = std::to_string(i);
  switch (i % 7) {
    case 0: html += "<input type=text name=t" + n + " value='v" + n + "' VXSERVERSCRIPTABLE>\n"; break;
    case 1: html += "<input type=checkbox name=c" + n + " checked VXSERVERSCRIPTABLE>\n"; break;
    case 2: html += "<textarea name=a" + n + " VXSERVERSCRIPTABLE>text " + n + "</textarea>\n"; break;
    case 3:
      html += "<select name=s" + n + " VXSERVERSCRIPTABLE><option value=1>one<option value=2 selected>two</select>\n";
      break;
    case 4: html += "<input type=submit name=b" + n + " value=Go onclick='check()' VXSERVERSCRIPTABLE>\n"; break;
    case 5: html += "<input type=radio name=r" + std::to_string(i / 2) + " value=" + n + " VXSERVERSCRIPTABLE>\n"; break;
    case 6: html += "<a href='next.jsp?i=" + n + "' name=l" + n + " VXSERVERSCRIPTABLE>next</a>\n"; break;
  }
}

std::string pageWithControls(std::int64_t count) {
  std::string html = "<html><head><title>Controls</title></head>\n<body FirstTime='return true;'>\n<form>\n";
  for (std::int64_t i = 0; i < count; ++i) appendControl(html, i);
  html += "</form>\n</body></html>\n";
  return html;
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
  registerHostClasses();
  ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
  runGeneration(state, *control, pageWithControls(state.range(0)), target);
}
BENCHMARK_CAPTURE(BM_GenerateWithControls, Jsp, Target::Jsp)
    ->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateWithControls, JavaScript, Target::JavaScript)
    ->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_GenerateWithModel(benchmark::State& state, Target target) {
  registerHostClasses();
  ComPtr<CVXServerPageCtrl> control = controlWithModel(state.range(0));
  runGeneration(state, *control, "<html><body><p>model</p></body></html>", target);
}
BENCHMARK_CAPTURE(BM_GenerateWithModel, Jsp, Target::Jsp)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateWithModel, JavaScript, Target::JavaScript)
    ->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// About `megabytes` MB of ordinary markup in one BODY, with a server-scriptable
// control in every 50th paragraph.
std::string largePage(std::int64_t megabytes) {
  const std::size_t target = static_cast<std::size_t>(megabytes) << 20;
  std::string html = "<!DOCTYPE html>\n<html><head><title>Large</title></head>\n<body onload='init()'>\n";
  for (std::int64_t i = 0; html.size() < target; ++i) {
    const std::string n = std::to_string(i);
    html += "<div class=row id=r" + n + "><h3>Item " + n +
            "</h3><p>Order details for customer <b>" + n +
            "</b>: quantity, price &amp; shipping address as entered, <a href='item.jsp?id=" + n +
            "'>more</a>.</p><!-- row " + n + " --></div>\n";
    if (i % 50 == 0) appendControl(html, i);
  }
  html += "</body></html>\n";
  return html;
}

void BM_GenerateOnLargePage(benchmark::State& state, Target target) {
  registerHostClasses();
  ComPtr<CVXServerPageCtrl> control = make<CVXServerPageCtrl>();
  const std::string html = largePage(state.range(0));
  runGeneration(state, *control, html, target);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(html.size()));
}
BENCHMARK_CAPTURE(BM_GenerateOnLargePage, Jsp, Target::Jsp)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateOnLargePage, JavaScript, Target::JavaScript)->Arg(4)->Unit(benchmark::kMillisecond);

// What the editor spends on the same page anyway: reading it into the tree
// and writing it back.
void BM_ParseAndWriteLargePage(benchmark::State& state) {
  const std::string html = largePage(state.range(0));
  for (auto _ : state) {
    PageServices page = makePageServices(html, u"bench.jsp");
    std::string written = page.html();
    benchmark::DoNotOptimize(written);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(html.size()));
}
BENCHMARK(BM_ParseAndWriteLargePage)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx
