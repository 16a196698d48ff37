// Speed and memory of the page tree on a large page of legacy markup: parse
// plus write, beside a reference HTML5 parser's parse alone on the same bytes.
//   vxbench --benchmark_filter=PageTree
// Compare bytes_per_second of PageTreeParseAndWrite with GumboParse; the
// memory_per_input_byte counter is the document's bytes per source byte.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "BenchPages.h"
#include "host/HtmlDocument.h"

#ifdef VX_HAVE_GUMBO
#include <gumbo.h>
#endif

namespace {

// The generated page of about 4 MB, or the file VX_BENCH_PAGE names (as
// bench/whole-process.sh measures gumbo on the pages it runs vxsp on).
const std::string& largePage() {
  static const std::string page = [] {
    if (const char* path = std::getenv("VX_BENCH_PAGE")) {
      std::ifstream in(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return vx::bench::legacyMarkupPages(4u * 1024 * 1024);
  }();
  return page;
}

void PageTreeParseAndWrite(benchmark::State& state) {
  const std::string& page = largePage();
  std::size_t memory = 0;
  for (auto _ : state) {
    vx::HtmlDocument document;
    document.load(page);
    std::string written = document.toHtml();
    benchmark::DoNotOptimize(written.data());
    memory = document.memoryUsed();
    if (written.size() != page.size()) state.SkipWithError("the written page differs from the source");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
  state.counters["input_bytes"] = static_cast<double>(page.size());
  state.counters["memory_per_input_byte"] = static_cast<double>(memory) / static_cast<double>(page.size());
}
BENCHMARK(PageTreeParseAndWrite)->Unit(benchmark::kMillisecond);

void PageTreeParse(benchmark::State& state) {
  const std::string& page = largePage();
  for (auto _ : state) {
    vx::HtmlDocument document;
    document.load(page);
    benchmark::DoNotOptimize(document.root().firstChild());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(PageTreeParse)->Unit(benchmark::kMillisecond);

#ifdef VX_HAVE_GUMBO
void GumboParse(benchmark::State& state) {
  const std::string& page = largePage();
  for (auto _ : state) {
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
    benchmark::DoNotOptimize(output->root);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(GumboParse)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
