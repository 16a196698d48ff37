#pragma once
// What `vxsp generate` and `vxsp build` share: reading a page and its object
// model, and running one of the control's generators over the page tree, as
// the editor does when it saves a page.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "cli/PageFile.h"
#include "control/ServerPageCtrl.h"
#include "host/EncodingSniffer.h"
#include "host/PageServices.h"
#include "model/ScriptTarget.h"
#include "platform/Status.h"

namespace vx::cli {

// Adds the option "--target jsp|js" (js: server JavaScript), which hands the
// chosen target to `chosen`. The one parser of a target on the command line.
CLI::Option* addTargetOption(CLI::App& command, std::function<void(ScriptTarget)> chosen,
                             const std::string& description);

struct GenerationRequest {
  ScriptTarget target = ScriptTarget::Jsp;
  std::string pagePath;
  PageOptions pageOptions;
  std::string modelPath;                // empty: an empty object model
  std::optional<std::string> pageName;  // JSP only; none: the page's file name
};

// A page read with its object model, ready for one of the control's generators.
struct LoadedPage {
  SniffedEncoding encoding;           // the page's encoding and how it was found
  PageServices page;                  // the page tree and the services over it
  ComPtr<CVXServerPageCtrl> control;  // holding the page's object model
};

// Reads the page and the model into a new control. Answers kExitOk;
// kExitUsage when a file cannot be read; kExitFailureStatus when the model
// text does not read. Each failure is reported on standard error, and a model
// that does not read also prints, with `json`, the status and position as a
// JSON object on standard output.
int loadPageWithModel(const GenerationRequest& request, bool json, LoadedPage& result);

struct GeneratedPage {
  HRESULT status = S_OK;       // what the generator answered
  SniffedEncoding encoding;    // the page's encoding and how it was found
  std::u16string declaration;  // JSP only
  std::u16string script;
  PageServices page;         // the page tree, with the generator's edits
  std::u16string errorText;  // the description of the error information the generator left, if any
};

// The server page control for a page read in `pageEncoding`, made as an
// editor makes it: the code page set (--code-page, else the encoding's), the
// module's and the editor's classes registered. Answers kExitOk, or
// kExitFailureStatus (reported) when the control cannot be created.
int createPageControl(std::optional<unsigned> codePage, TextEncoding pageEncoding, ComPtr<CVXServerPageCtrl>& control);

// Reads the page and the model and runs the generator. Answers kExitOk when
// the generator ran (whatever status it answered, see `result.status`);
// kExitUsage when a file cannot be read; kExitFailureStatus when the model
// text does not read. Each failure is reported on standard error, and a model
// that does not read also prints, with `json`, the status and position as a
// JSON object on standard output.
int generatePage(const GenerationRequest& request, bool json, GeneratedPage& result);

// Reports a failure status of the generator on standard error and answers
// kExitFailureStatus. A page without a BODY element (the generator's error
// information says so) is named as such.
int reportGenerationFailure(const GenerationRequest& request, HRESULT status, std::u16string_view errorText);

}  // namespace vx::cli
