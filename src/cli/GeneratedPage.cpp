/*
 * Loads a page and its object model into a server page control, then runs the control's JSP or
 * server JavaScript generation over the page tree. generatePage calls loadPageWithModel, which
 * reads the page file and the model text, makes the control through createPageControl and feeds it
 * the model with Read. The page services built from the tree then go to GenerateJSP or
 * GenerateJavaScript. A failure before generation is reported at once and answered as an exit
 * code. A failed generation is kept in the result's status and errorText instead, and
 * reportGenerationFailure words it later.
 */
#include "cli/GeneratedPage.h"

#include <filesystem>
#include <iostream>
#include <string_view>

#include <utf8.h>
#include <nlohmann/json.hpp>

#include "cli/CliSupport.h"
#include "control/PageGeneration.h"
#include "control/ServerPageCtrl.h"
#include "module/ModuleClasses.h"
#include "platform/ErrorInfo.h"

namespace vx::cli {
namespace {

// Command-line arguments and file names need not be UTF-8; a bad byte becomes U+FFFD.
std::u16string argumentText(const std::string& bytes) {
  // For example, a lone 0xFF byte becomes U+FFFD here, and only then is the text converted to
  // UTF-16.
  std::string valid;
  utf8::replace_invalid(bytes.begin(), bytes.end(), std::back_inserter(valid));
  return toUtf16(valid);
}

}  // namespace

// The IsMember transform with ignore_case runs before the callback and passes on the set's own
// spelling, so "JSP" arrives as "jsp". Any value other than "jsp" can then only be "js".
CLI::Option* addTargetOption(CLI::App& command, std::function<void(ScriptTarget)> chosen,
                             const std::string& description) {
  return command
      .add_option_function<std::string>(
          "--target",
          [chosen = std::move(chosen)](const std::string& value) {
            chosen(value == "jsp" ? ScriptTarget::Jsp : ScriptTarget::JavaScript);
          },
          description)
      ->transform(CLI::IsMember({"jsp", "js"}, CLI::ignore_case));
}

int createPageControl(std::optional<unsigned> codePage, TextEncoding pageEncoding, ComPtr<CVXServerPageCtrl>& control) {
  applyCodePage(codePage, pageEncoding);
  // Once a process: adding classes takes the registry alone, and the workers
  // of a site build would wait on each other for it at every page.
  static const bool registered = [] {
    registerServerPageClasses();
    registerHostClasses();
    return true;
  }();
  (void)registered;
  if (const HRESULT hr = createServerPageControl(&control); failed(hr)) {
    reportError("creating a server page control failed with status " + formatStatus(hr));
    return kExitFailureStatus;
  }
  return kExitOk;
}

int loadPageWithModel(const GenerationRequest& request, bool json, LoadedPage& result) {
  PageFile page;
  if (const int exitCode = loadPageFile(request.pagePath, request.pageOptions, page); exitCode != kExitOk) {
    return exitCode;
  }
  std::string error;
  std::u16string modelText;
  // Without a model path, modelText stays empty, and Read below is still called with that empty
  // text.
  if (!request.modelPath.empty() && !readModelFile(request.modelPath, modelText, error)) return usageError(error);

  ComPtr<CVXServerPageCtrl> control;
  if (const int exitCode = createPageControl(request.pageOptions.codePage, page.encoding.encoding, control);
      exitCode != kExitOk) {
    return exitCode;
  }
  const HRESULT readStatus = control->Read(BStr(modelText));
  if (failed(readStatus)) {
    // The position is read only after a failed Read. In JSON mode the status and the place where
    // reading stopped go to standard output as one line, before the error is reported.
    const std::size_t position = control->lastReadPosition();
    if (json) {
      const nlohmann::ordered_json answer = {{"status", formatStatus(readStatus)},
                                             {"model", readStopJson(modelText, position)}};
      std::cout << jsonLine(answer);
    }
    reportError(modelReadFailure(request.modelPath, modelText, readStatus, position, control->lastReadExpected()));
    return kExitFailureStatus;
  }

  result.encoding = page.encoding;
  // Only the file name of the page path becomes the page name, with any invalid UTF-8 bytes
  // replaced.
  result.page =
      makePageServices(std::move(page.tree), argumentText(std::filesystem::path(request.pagePath).filename().string()));
  result.control = std::move(control);
  return kExitOk;
}

int generatePage(const GenerationRequest& request, bool json, GeneratedPage& result) {
  LoadedPage loaded;
  if (const int exitCode = loadPageWithModel(request, json, loaded); exitCode != kExitOk) return exitCode;
  result.encoding = loaded.encoding;
  result.page = std::move(loaded.page);

  BStr declaration;
  BStr script;
  // Clearing the error info first means a description read below belongs to this generation, not
  // to an earlier call.
  setErrorInfo(nullptr);
  if (request.target == ScriptTarget::Jsp) {
    // An absent --page-name passes a null string rather than an empty one.
    const BStr pageName = request.pageName ? BStr(argumentText(*request.pageName)) : BStr::null();
    result.status = loaded.control->GenerateJSP(result.page.treeExpert.get(), result.page.tagList.get(), pageName,
                                                &declaration, &script);
  } else {
    result.status =
        loaded.control->GenerateJavaScript(result.page.treeExpert.get(), result.page.tagList.get(), &script);
  }
  // errorText is filled only when generation failed and error info was set (S_OK); otherwise it is
  // left as it was.
  if (ComPtr<IErrorInfo> info; failed(result.status) && getErrorInfo(&info) == S_OK) {
    BStr description;
    if (succeeded(info->GetDescription(&description))) result.errorText = description.str();
  }
  // The texts are moved out even after a failed generation, and kExitOk is answered, so the caller
  // decides from status what to write.
  result.declaration = declaration.release();
  result.script = script.release();
  return kExitOk;
}

int reportGenerationFailure(const GenerationRequest& request, HRESULT status, std::u16string_view errorText) {
  // A page without BODY is the only error text given its own message; out of memory is the only
  // status given one.
  if (errorText == kPageWithoutBodyText) {
    reportError(quotedPath(request.pagePath) + " has no BODY element; generation needs one");
  } else if (status == E_OUTOFMEMORY) {
    reportError("generating " + quotedPath(request.pagePath) + " failed: out of memory");
  } else {
    // Nothing the page or the model holds leads here: a fault of the control, named by its status.
    reportError("generating " + quotedPath(request.pagePath) + " failed with status " + formatStatus(status));
  }
  return kExitFailureStatus;
}

}  // namespace vx::cli
