// vxsp model: reads an object model text into a server page control, as an
// editor restores a page's model, and writes the model back.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/OutputFile.h"
#include "cli/PageFile.h"
#include "control/ServerPageCtrl.h"
#include "module/ModuleClasses.h"

namespace vx::cli {
namespace {

// Filled by the CLI11 parser and kept alive by the shared pointer that the runner captures.
struct ModelOptions {
  bool json = false;
  std::optional<unsigned> codePage;
  std::string file;
  std::string output;
};

int runModel(const ModelOptions& options) {
  std::u16string text;
  std::string error;
  if (!readModelFile(options.file, text, error)) return usageError(error);
  if (!checkNotAnInput(options.output, {options.file}, error)) return usageError(error);
  // Applied before the control is created, so the control is made under the chosen code page.
  applyCodePage(options.codePage, std::nullopt);

  ComPtr<CVXServerPageCtrl> control;
  if (const HRESULT hr = createServerPageControl(&control); failed(hr)) {
    reportError("creating a server page control failed with status " + formatStatus(hr));
    return kExitFailureStatus;
  }
  // The read status is held while Write runs anyway, so the model as far as the read got is still
  // written back.
  const HRESULT readStatus = control->Read(BStr(text));
  BStr written;
  const HRESULT writeStatus = control->Write(&written);
  // A write failure ends the command whatever the read answered, and nothing is output.
  if (failed(writeStatus)) {
    reportError("writing the model of '" + options.file + "' failed with status " + formatStatus(writeStatus));
    return kExitFailureStatus;
  }

  const std::size_t position = control->lastReadPosition();
  // With a file output a failed read leaves the file untouched. Only standard output gets the
  // partial model, followed by the failure.
  if (failed(readStatus) && !namesStandardOutput(options.output)) {
    // A command that fails leaves its output file as it was; what was read
    // before the fault is not a model to keep.
    reportError(modelReadFailure(options.file, text, readStatus, position, control->lastReadExpected()) + "; " +
                quotedPath(options.output) + " is left as it was");
    return kExitFailureStatus;
  }
  std::string out;
  if (options.json) {
    nlohmann::ordered_json result = {{"status", formatStatus(readStatus)}, {"text", toUtf8(written.view())}};
    // A failed read adds the fields from readStopJson, built from the text and the stop position,
    // to the same object.
    if (failed(readStatus)) result.update(readStopJson(text, position));
    out = jsonLine(result);
  } else {
    out = toUtf8(written.view()) + '\n';
  }
  if (!writeOutput(options.output, out, error)) return usageError(error);
  // In JSON mode the failure is already in the printed object, so standard error gets the report
  // only in text mode; the exit status fails either way.
  if (failed(readStatus)) {
    if (!options.json) {
      reportError(modelReadFailure(options.file, text, readStatus, position, control->lastReadExpected()));
    }
    return kExitFailureStatus;
  }
  return kExitOk;
}

}  // namespace

// Returns the subcommand together with a runner that owns the options through the shared pointer.
Command addModelCommand(CLI::App& app) {
  auto options = std::make_shared<ModelOptions>();
  CLI::App* model = app.add_subcommand(
      "model", "Read an object model text into a server page control and print the model as the control writes it");
  model->add_flag("--json", options->json, "Print {\"status\": ..., \"text\": ...} as one JSON object");
  addCodePageOption(*model, options->codePage);
  model->add_option("-o,--output", options->output,
                    "Write to this file (whole or not at all; '-' is standard output) instead of stdout");
  model->add_option("FILE", options->file, "Object model text, UTF-8")->required();
  return {model, [options] { return runModel(*options); }};
}

}  // namespace vx::cli
