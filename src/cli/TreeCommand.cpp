// vxsp tree: parses a page into the source-preserving page tree and prints its
// outline, or writes the tree back as HTML (for an untouched page, the page
// itself byte for byte, in its own encoding). Both are written as the tree is
// walked, straight from the page's bytes where they are unchanged.
#include <memory>
#include <string>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/OutputFile.h"
#include "cli/PageFile.h"
#include "host/TreeOutline.h"

namespace vx::cli {
namespace {

struct TreeOptions {
  bool html = false;
  PageOptions pageOptions;
  std::string page;
  std::string output;
};

int runTree(const TreeOptions& options) {
  // The output is checked and opened first: a page that arrives slowly (from
  // a pipe) is not read in vain. What is not committed is removed.
  std::string error;
  OutputFile output;
  if (!checkNotAnInput(options.output, {options.page}, error) || !output.open(options.output, error)) {
    return usageError(error);
  }
  PageFile page;
  if (const int exitCode = loadPageFile(options.page, options.pageOptions, page); exitCode != kExitOk) return exitCode;
  if (options.html) {
    page.tree.write(output);
  } else {
    output.write("# encoding: " + std::string(encodingName(page.encoding.encoding)) + " (" +
                 std::string(encodingSourceName(page.encoding.source)) + ")\n");
    writeTreeOutline(page.tree, output);
  }
  if (!output.commit(error)) return usageError(error);
  return kExitOk;
}

}  // namespace

Command addTreeCommand(CLI::App& app) {
  auto options = std::make_shared<TreeOptions>();
  CLI::App* tree = app.add_subcommand("tree", "Parse a page into the page tree and print its outline");
  tree->add_flag("--html", options->html,
                 "Write the tree back as HTML (in the page's encoding) instead of the outline");
  addEncodingOption(*tree, options->pageOptions);
  tree->add_option("-o,--output", options->output,
                   "Write to this file (whole or not at all; '-' is standard output) instead of stdout");
  tree->add_option("PAGE", options->page, "HTML page, in any encoding a browser reads")->required();
  return {tree, [options] { return runTree(*options); }};
}

}  // namespace vx::cli
