// vxsp generate: runs the control's JSP or server JavaScript generator over a
// page and its object model and hands out the generated texts and the page as
// the generator left it. What the check (vxsp check) finds in the page goes
// to standard error beside it; it does not change what is written.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/CheckFindings.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/GeneratedPage.h"
#include "cli/OutputFile.h"
#include "cli/PageFile.h"
#include "host/TextCodec.h"

namespace vx::cli {
namespace {

// Names of the files written into the output folder.
constexpr const char* kDeclarationFile = "declaration.java.txt";
// Together with kDeclarationFile, these are the only names writeFiles uses: page.html always, plus
// the two .java.txt files for jsp or script.js for js.
constexpr const char* kJspScriptFile = "script.java.txt";
constexpr const char* kJavaScriptFile = "script.js";
constexpr const char* kPageFile = "page.html";

// Shared through a shared_ptr by the option callbacks and the run function. pageName stays empty
// unless --page-name is given, so an absent name differs from an empty one.
struct GenerateOptions {
  ScriptTarget target = ScriptTarget::Jsp;
  std::string model;
  std::optional<std::string> pageName;
  bool json = false;
  std::string outputDir;
  std::string page;
  PageOptions pageOptions;
};

// For example, "site/index.html" gives "index.generated". Only the stem is kept, so the folder
// lands in the current folder.
std::string defaultOutputDir(const std::string& page) {
  return std::filesystem::path(page).stem().string() + ".generated";
}

// The texts are UTF-8; page.html is the page in its own encoding, written
// from the tree as it stands.
int writeFiles(const GenerateOptions& options, const GeneratedPage& generated) {
  const std::string dir = options.outputDir.empty() ? defaultOutputDir(options.page) : options.outputDir;
  std::vector<std::pair<std::string, std::u16string_view>> texts;
  if (options.target == ScriptTarget::Jsp) {
    texts.emplace_back(kDeclarationFile, generated.declaration);
    texts.emplace_back(kJspScriptFile, generated.script);
  } else {
    texts.emplace_back(kJavaScriptFile, generated.script);
  }
  std::string error;
  std::vector<std::string> names = {kPageFile};
  for (const auto& text : texts) names.push_back(text.first);
  // Every output path, page.html included, is checked before the folder is opened. If any of them
  // would overwrite the page or the model, nothing is written.
  for (const std::string& name : names) {
    if (!checkNotAnInput((std::filesystem::path(dir) / name).string(), {options.page, options.model}, error)) {
      return usageError(error);
    }
  }
  // Files added to the folder become the written set only at commit. Any error before that returns
  // without committing, so the folder is written whole or not at all.
  OutputFolder folder;
  if (!folder.open(dir, error)) return usageError(error);
  for (const auto& [name, text] : texts) {
    // The view is captured by value and points into generated, which outlives every add and the
    // commit. Each piece is converted to UTF-8 on its own.
    const auto writeText = [text = text](HtmlSink& sink) {
      forEachTextPiece(
          text, [&](std::size_t begin, std::size_t end) { sink.write(toUtf8(text.substr(begin, end - begin))); });
    };
    if (!folder.add(name, writeText, error)) return usageError(error);
  }
  // page.html is the tree as generation left it, written in the page's own encoding.
  const HtmlDocument& tree = generated.page.document->tree;
  // Thanks to the short-circuit, commit runs only when page.html was added.
  if (!folder.add(
          kPageFile, [&](HtmlSink& sink) { tree.write(sink); }, error) ||
      !folder.commit(error)) {
    return usageError(error);
  }
  return kExitOk;
}

int runGenerate(const GenerateOptions& options) {
  // Checked before any file is read, and answered as a usage error.
  if (options.pageName && options.target != ScriptTarget::Jsp) {
    reportError("--page-name applies to --target jsp only");
    return kExitUsage;
  }
  const std::string model = pageModel(options.page, options.model);
  CheckTargets targets;
  // Exactly one target is set, matching --target, so the check covers only the code being
  // generated.
  targets.jsp = options.target == ScriptTarget::Jsp;
  targets.javaScript = options.target == ScriptTarget::JavaScript;
  const PageCheckOutcome checked = checkPageFindings(options.page, model, options.pageOptions, targets);
  // If the check fails, generation never starts. Otherwise the findings are flushed to standard
  // error before anything is written to standard output.
  if (checked.exitCode != kExitOk) return checked.exitCode;
  std::cerr << checked.findings << std::flush;

  GeneratedPage generated;
  const GenerationRequest request{options.target, options.page, options.pageOptions, model, options.pageName};
  if (const int exitCode = generatePage(request, options.json, generated); exitCode != kExitOk) return exitCode;

  if (options.json) {
    // UTF-8 whatever the page's encoding: the page as a browser reads it.
    TextCodec codec(generated.encoding.encoding);
    nlohmann::ordered_json answer = {{"status", formatStatus(generated.status)},
                                     {"encoding", std::string(encodingName(generated.encoding.encoding))}};
    if (options.target == ScriptTarget::Jsp) answer["declaration"] = toUtf8(generated.declaration);
    answer["script"] = toUtf8(generated.script);
    std::string page;
    StringSink sink(page);
    generated.page.document->tree.write(sink, false);
    answer["page"] = toUtf8(codec.decode(page));
    std::string error;
    if (!writeOutput("", jsonLine(answer), error)) return usageError(error);
  } else if (succeeded(generated.status)) {
    if (const int exitCode = writeFiles(options, generated); exitCode != kExitOk) return exitCode;
  }
  // A failure is reported after any JSON output, so standard output still carries the status.
  if (failed(generated.status)) return reportGenerationFailure(request, generated.status, generated.errorText);
  return kExitOk;
}

}  // namespace

Command addGenerateCommand(CLI::App& app) {
  auto options = std::make_shared<GenerateOptions>();
  CLI::App* command = app.add_subcommand(
      "generate", "Generate the server code of a page: JSP declaration and script texts, or server JavaScript");
  // --target is required here, unlike for controls, so the JavaScript default in the options is
  // never relied on.
  addTargetOption(
      *command, [options](ScriptTarget target) { options->target = target; },
      "Script target: jsp, or js for server JavaScript")
      ->required();
  addGenerationInputOptions(*command, options->model, options->pageOptions);
  command->add_option("--page-name", options->pageName,
                      "Page name passed to the JSP page (default: the page's file name)");
  CLI::Option* json =
      command->add_flag("--json", options->json,
                        "Print {\"status\", \"encoding\", \"declaration\", \"script\", \"page\"} as one JSON "
                        "object (UTF-8) instead of writing files");
  // excludes makes CLI11 reject -o combined with --json, since JSON mode writes no files.
  command
      ->add_option("-o,--output", options->outputDir,
                   "Folder for declaration.java.txt and script.java.txt (jsp) or script.js (js), in UTF-8, and "
                   "page.html, in the page's encoding; the set is written whole or not at all (default: PAGE's "
                   "name with .generated, in the current folder)")
      ->excludes(json);
  command->add_option("PAGE", options->page, "HTML page, in any encoding a browser reads")->required();
  return {command, [options] { return runGenerate(*options); }};
}

}  // namespace vx::cli
