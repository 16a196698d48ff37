// vxsp generate: runs the control's JSP or server JavaScript generator over a
// page and its object model and hands out the generated texts and the page as
// the generator left it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/GeneratedPage.h"

namespace vx::cli {
namespace {

// Names of the files written into the output folder.
constexpr const char* kDeclarationFile = "declaration.java.txt";
constexpr const char* kJspScriptFile = "script.java.txt";
constexpr const char* kJavaScriptFile = "script.js";
constexpr const char* kPageFile = "page.html";

struct GenerateOptions {
  ScriptTarget target = ScriptTarget::Jsp;
  std::string model;
  std::optional<std::string> pageName;
  bool json = false;
  std::string outputDir;
  std::string page;
};

std::string defaultOutputDir(const std::string& page) {
  return std::filesystem::path(page).stem().string() + ".generated";
}

int writeFiles(const GenerateOptions& options, const GeneratedPage& generated) {
  const std::filesystem::path dir = options.outputDir.empty() ? defaultOutputDir(options.page) : options.outputDir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    reportError("cannot make the output folder '" + dir.string() + "': " +
                (ec ? ec.message() : std::string("not a folder")));
    return kExitUsage;
  }
  std::vector<std::pair<std::string, std::string>> files;
  if (options.target == ScriptTarget::Jsp) {
    files.emplace_back(kDeclarationFile, toUtf8(generated.declaration));
    files.emplace_back(kJspScriptFile, toUtf8(generated.script));
  } else {
    files.emplace_back(kJavaScriptFile, toUtf8(generated.script));
  }
  files.emplace_back(kPageFile, generated.page.html());
  for (const auto& [name, text] : files) {
    std::string error;
    if (!writeFileWhole((dir / name).string(), text, error)) return usageError(error);
  }
  return kExitOk;
}

int runGenerate(const GenerateOptions& options) {
  if (options.pageName && options.target != ScriptTarget::Jsp) {
    reportError("--page-name applies to --target jsp only");
    return kExitUsage;
  }
  GeneratedPage generated;
  const GenerationRequest request{options.target, options.page, options.model, options.pageName};
  if (const int exitCode = generatePage(request, options.json, generated); exitCode != kExitOk) return exitCode;

  if (options.json) {
    nlohmann::ordered_json answer = {{"status", formatStatus(generated.status)}};
    if (options.target == ScriptTarget::Jsp) answer["declaration"] = toUtf8(generated.declaration);
    answer["script"] = toUtf8(generated.script);
    answer["page"] = generated.page.html();
    std::string error;
    if (!writeOutput("", jsonLine(answer), error)) return usageError(error);
  } else if (succeeded(generated.status)) {
    if (const int exitCode = writeFiles(options, generated); exitCode != kExitOk) return exitCode;
  }
  if (failed(generated.status)) {
    reportError("generating '" + options.page + "' failed with status " + formatStatus(generated.status));
    return kExitFailureStatus;
  }
  return kExitOk;
}

}  // namespace

Command addGenerateCommand(CLI::App& app) {
  auto options = std::make_shared<GenerateOptions>();
  CLI::App* command = app.add_subcommand(
      "generate", "Generate the server code of a page: JSP declaration and script texts, or server JavaScript");
  addTargetOption(
      *command, [options](ScriptTarget target) { options->target = target; },
      "Script target: jsp, or js for server JavaScript")
      ->required();
  command->add_option("--model", options->model, "Object model text of the page, UTF-8 (default: an empty model)");
  command->add_option("--page-name", options->pageName,
                      "Page name passed to the JSP page (default: the page's file name)");
  CLI::Option* json =
      command->add_flag("--json", options->json,
                        "Print {\"status\", \"declaration\", \"script\", \"page\"} as one JSON object instead of "
                        "writing files");
  command
      ->add_option("-o,--output", options->outputDir,
                   "Folder for declaration.java.txt and script.java.txt (jsp) or script.js (js), and page.html "
                   "(default: PAGE's name with .generated, in the current folder)")
      ->excludes(json);
  command->add_option("PAGE", options->page, "HTML page, UTF-8")->required();
  return {command, [options] { return runGenerate(*options); }};
}

}  // namespace vx::cli
