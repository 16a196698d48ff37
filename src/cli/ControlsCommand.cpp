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
#include "cli/OutputFile.h"
#include "cli/PageFile.h"
#include "controls/ControlKind.h"
#include "controls/FormControlList.h"
#include "host/PageServices.h"

namespace vx::cli {
namespace {

// Held through a shared_ptr that both the option callbacks and the run function capture, so it
// outlives addControlsCommand and is filled before runControls reads it.
struct ControlsOptions {
  std::optional<ScriptTarget> target;  // none: both targets
  std::string page;
  PageOptions pageOptions;
};

// A radio group counts its first button plus its groupMembers, so a group with two listed members
// reads "<label> of 3".
std::string kindLabel(const CFormControl& control) {
  std::string label(controlKindInfo(control.kind).label);
  if (control.kind == ControlKind::RadioGroup) label += " of " + std::to_string(1 + control.groupMembers.size());
  return label;
}

// The server JavaScript column: the class created, the creation function
// that makes the control, or "-" when the target creates nothing.
std::string javaScriptClass(const ControlKindInfo& kind, const std::string& name) {
  // The creation function takes precedence over jsClass when a kind has both.
  if (kind.jsFactory) return name + "___Create()";
  return kind.jsClass ? toUtf8(*kind.jsClass) : "-";
}

using Row = std::vector<std::string>;

// Makes two passes. The first widens each column to its longest cell over all rows, which may
// differ in length. The second pads every cell except a row's last to that width plus two spaces,
// so lines carry no trailing blanks. For example, under a 4-wide NAME column, "a" is followed by
// 4-1+2 = 5 spaces.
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
  PageFile file;
  // Exit codes from loading the page are passed through unchanged.
  if (const int exitCode = loadPageFile(options.page, options.pageOptions, file); exitCode != kExitOk) return exitCode;
  std::string error;
  registerHostClasses();
  PageServices page = makePageServices(std::move(file.tree), u"");
  // The records are the same for both targets.
  std::unique_ptr<CFormControlList> list;
  // With no --target the list is built for Jsp. Since the records do not differ by target, this
  // one list feeds both class columns.
  const HRESULT status = CFormControlList::create(page.treeExpert.get(), page.tagList.get(),
                                                  options.target.value_or(ScriptTarget::Jsp), PageModelView(), &list);
  if (failed(status)) {
    reportError("finding the controls of '" + options.page + "' failed with status " + formatStatus(status));
    return kExitFailureStatus;
  }

  Row header = {"NAME", "TAG", "KIND"};
  // An empty optional compares unequal to either target, so the default shows both class columns.
  if (options.target != ScriptTarget::JavaScript) header.push_back("JSP CLASS");
  if (options.target != ScriptTarget::Jsp) header.push_back("JS CLASS");
  std::vector<Row> rows = {header};
  list->forEachControl([&](const ControlSite& site) {
    const CFormControl& control = site.control;
    const ControlKindInfo& kind = controlKindInfo(control.kind);
    const std::string nameText = control.name ? toUtf8(*control.name) : std::string();
    // Tells a missing name "(none)" apart from an empty one, which is shown as "" so the cell is
    // never blank.
    Row row = {control.name ? (control.name->empty() ? "\"\"" : nameText) : "(none)",
               control.tagName ? toUtf8(*control.tagName) : "(none)", kindLabel(control)};
    if (options.target != ScriptTarget::JavaScript) row.push_back(toUtf8(kind.jspClass));
    // nameText is empty for a control without a name, so a kind with a creation function then
    // shows "___Create()".
    if (options.target != ScriptTarget::Jsp) row.push_back(javaScriptClass(kind, nameText));
    rows.push_back(std::move(row));
  });
  if (!writeOutput("", alignedColumns(rows), error)) return usageError(error);
  return kExitOk;
}

}  // namespace

Command addControlsCommand(CLI::App& app) {
  auto options = std::make_shared<ControlsOptions>();
  CLI::App* command = app.add_subcommand(
      "controls", "List the form controls of a page in generation order, with their runtime classes");
  addTargetOption(
      *command, [options](ScriptTarget target) { options->target = target; },
      "Show the runtime class of this target only: jsp or js (default: both)");
  addEncodingOption(*command, options->pageOptions);
  // PAGE is required, so CLI11 rejects the command line before runControls can run without it.
  command->add_option("PAGE", options->page, "HTML page, in any encoding a browser reads")->required();
  return {command, [options] { return runControls(*options); }};
}

}  // namespace vx::cli
