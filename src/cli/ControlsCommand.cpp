// vxsp controls: lists the form controls that generation finds on a page, in
// the order every generated listing uses (Tabula objects last, a radio group
// at the place of its first button), with the runtime class each target makes.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/GeneratedPage.h"
#include "controls/ControlKind.h"
#include "controls/FormControlList.h"
#include "hostapi/HostDocument.h"
#include "host/PageServices.h"
#include "platform/ErrorInfo.h"

namespace vx::cli {
namespace {

struct ControlsOptions {
  std::optional<ScriptTarget> target;  // none: both targets
  std::string page;
};

std::string kindLabel(const CFormControl& control, ControlKind kind) {
  switch (kind) {
    case ControlKind::Text: return "text";
    case ControlKind::Hidden: return "hidden";
    case ControlKind::Password: return "password";
    case ControlKind::InputButton: return "input button";
    case ControlKind::CheckBox: return "checkbox";
    case ControlKind::RadioGroup: return "radio group of " + std::to_string(1 + control.groupMembers().size());
    case ControlKind::Image: return "image";
    case ControlKind::File: return "file";
    case ControlKind::OtherInput: return "other input";
    case ControlKind::Button: return "button";
    case ControlKind::TextArea: return "textarea";
    case ControlKind::Select: return "select";
    case ControlKind::Link: return "link";
    case ControlKind::StaticText: return "static text";
    case ControlKind::Tabula: return "tabula";
    case ControlKind::Unknown: return "unknown";
  }
  return "unknown";
}

// The server JavaScript column: the class created, the creation function
// that makes the control, or "-" when the target creates nothing.
std::string javaScriptClass(const ControlKindClasses& classes, const std::string& name) {
  if (classes.jsFactory) return name + "___Create()";
  return classes.js ? toUtf8(*classes.js) : "-";
}

using Row = std::vector<std::string>;

std::string alignedColumns(const std::vector<Row>& rows) {
  std::vector<std::size_t> widths;
  for (const Row& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  std::string out;
  for (const Row& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      line += row[i];
      if (i + 1 < row.size()) line.append(widths[i] - row[i].size() + 2, ' ');
    }
    out += line + '\n';
  }
  return out;
}

int runControls(const ControlsOptions& options) {
  std::string html;
  std::string error;
  if (!readUtf8File(options.page, html, error)) return usageError(error);
  registerHostClasses();
  PageServices page = makePageServices(std::move(html), u"");
  if (page.parse.status != HtmlParseStatus::Ok) {
    reportError("'" + options.page + "' is too large for the page tree");
    return kExitUsage;
  }
  // The records are the same for both targets; the JSP kind is used unless
  // only server JavaScript is asked for.
  const bool jsp = options.target != ScriptTarget::JavaScript;
  std::unique_ptr<CFormControlList> list;
  const HRESULT status = CFormControlList::create(page.treeExpert.get(), page.tagList.get(), jsp, nullptr, &list);
  if (failed(status)) {
    reportError("finding the controls of '" + options.page + "' failed with status " + formatStatus(status));
    return kExitFailureStatus;
  }

  Row header = {"NAME", "TAG", "KIND"};
  if (options.target != ScriptTarget::JavaScript) header.push_back("JSP CLASS");
  if (options.target != ScriptTarget::Jsp) header.push_back("JS CLASS");
  std::vector<Row> rows = {header};
  try {
    for (const auto* records : {&list->controls(), &list->tabulaObjects()}) {
      for (const std::unique_ptr<CFormControl>& control : *records) {
        const std::optional<std::u16string> name = GetControlName(*control);
        const std::optional<std::u16string> tag = readTagName(control->requiredElement());
        const ControlKind kind = controlKind(*control);
        const ControlKindClasses& classes = controlKindClasses(kind);
        const std::string nameText = name ? toUtf8(*name) : std::string();
        Row row = {name ? (name->empty() ? "\"\"" : nameText) : "(none)", tag ? toUtf8(*tag) : "(none)",
                   kindLabel(*control, kind)};
        if (options.target != ScriptTarget::JavaScript) row.push_back(toUtf8(classes.jsp));
        if (options.target != ScriptTarget::Jsp) row.push_back(javaScriptClass(classes, nameText));
        rows.push_back(std::move(row));
      }
    }
  } catch (const AutomationError& e) {
    reportError("reading the controls of '" + options.page + "' failed with status " + formatStatus(e.status()));
    return kExitFailureStatus;
  }
  if (!writeOutput("", alignedColumns(rows), error)) return usageError(error);
  return kExitOk;
}

}  // namespace

Command addControlsCommand(CLI::App& app) {
  auto options = std::make_shared<ControlsOptions>();
  CLI::App* command =
      app.add_subcommand("controls", "List the form controls of a page in generation order, with their runtime classes");
  command->add_option_function<std::string>(
      "--target",
      [options](const std::string& value) {
        options->target = value == "jsp" ? ScriptTarget::Jsp : ScriptTarget::JavaScript;
      },
      "Show the runtime class of this target only: jsp or js (default: both)")
      ->check(CLI::IsMember({"jsp", "js"}));
  command->add_option("PAGE", options->page, "HTML page, UTF-8")->required();
  return {command, [options] { return runControls(*options); }};
}

}  // namespace vx::cli
