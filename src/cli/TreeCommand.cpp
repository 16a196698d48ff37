// vxsp tree: parses a page into the source-preserving page tree and prints its
// outline, or writes the tree back as HTML (for an untouched page, the page
// itself byte for byte).
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "host/HtmlDocument.h"
#include "host/TreeOutline.h"

namespace vx::cli {
namespace {

struct TreeOptions {
  bool html = false;
  std::string page;
  std::string output;
};

int runTree(const TreeOptions& options) {
  std::string bytes;
  std::string error;
  if (!readUtf8File(options.page, bytes, error)) return usageError(error);
  HtmlDocument document;
  if (document.load(std::move(bytes)).status != HtmlParseStatus::Ok) {
    reportError("'" + options.page + "' is too large for the page tree");
    return kExitUsage;
  }
  std::string out;
  if (options.html) {
    out = document.toHtml();
  } else {
    std::ostringstream outline;
    writeTreeOutline(document, outline);
    out = std::move(outline).str();
  }
  if (!writeOutput(options.output, out, error)) return usageError(error);
  return kExitOk;
}

}  // namespace

Command addTreeCommand(CLI::App& app) {
  auto options = std::make_shared<TreeOptions>();
  CLI::App* tree = app.add_subcommand("tree", "Parse a page into the page tree and print its outline");
  tree->add_flag("--html", options->html, "Write the tree back as HTML instead of the outline");
  tree->add_option("-o,--output", options->output, "Write to this file (whole or not at all) instead of stdout");
  tree->add_option("PAGE", options->page, "HTML page, UTF-8")->required();
  return {tree, [options] { return runTree(*options); }};
}

}  // namespace vx::cli
