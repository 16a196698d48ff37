// Writes one of the benchmark pages to standard output, so that whole-process
// measurements (bench/whole-process.sh) run on the pages the benchmarks use:
//   vxbench-page legacy MEGABYTES     old editors' markup, a few controls
//   vxbench-page controls MEGABYTES   ordinary markup, a control every 50 rows
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "BenchPages.h"

int main(int argc, char** argv) {
  const long megabytes = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
  const std::string_view kind = argc == 3 ? argv[1] : "";
  if (megabytes <= 0 || (kind != "legacy" && kind != "controls")) {
    std::fprintf(stderr, "usage: vxbench-page legacy|controls MEGABYTES\n");
    return 2;
  }
  const std::string page = kind == "legacy" ? vx::bench::legacyMarkupPages(static_cast<std::size_t>(megabytes) << 20)
                                            : vx::bench::largePageWithControls(megabytes);
  return std::fwrite(page.data(), 1, page.size(), stdout) == page.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
