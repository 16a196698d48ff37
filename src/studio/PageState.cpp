/*
 * Builds the JSON state the studio shows for an open draft. The state covers the controls with
 * their own findings, the BODY event scripts, the model form and whether it may be edited, all
 * findings with counts, the page source as UTF-8, the JSP and JavaScript generated from the page,
 * and what changed in memory and on disk. `pageState` calls `draft.parse()` once per consumer,
 * because a tree is moved into a consumer or changed by generation. `modelEditable` decides
 * whether the model may be saved from the studio.
 */
#include "studio/PageState.h"

#include <cctype>
#include <filesystem>

#include "cli/CliSupport.h"
#include "host/PageServices.h"
#include "host/TextCodec.h"
#include "model/ServerEvent.h"
#include "studio/ControlSummary.h"
#include "studio/GeneratedCode.h"
#include "studio/ModelForm.h"
#include "studio/PageFindings.h"

namespace vx::studio {
namespace {

using Json = nlohmann::ordered_json;
using cli::toUtf8;

Json findingJson(const StudioFinding& f) {
  // "element" and "record" are added only when the finding was placed on a tag or a model object.
  Json json = {{"file", f.inModel ? "model" : "page"},      {"line", f.line},       {"column", f.column},
               {"severity", f.error ? "error" : "warning"}, {"message", f.message}, {"code", f.code}};
  if (f.element) json["element"] = *f.element;
  if (f.section) json["record"] = {{"section", *f.section}, {"index", f.index}};
  return json;
}

Json codeJson(const GeneratedCode& code) {
  // "problem" is null when the code was generated, and otherwise holds the reason it was not.
  return {{"text", code.text}, {"problem", code.generated ? Json(nullptr) : Json(code.problem)}};
}

std::string runningPageUrl(const std::string& runUrl, const std::string& path) {
  // An empty run URL means the page is not run anywhere, and the result is empty.
  if (runUrl.empty()) return {};
  const std::string page = std::filesystem::path(path).replace_extension(".jsp").generic_string();
  // Each byte but the unreserved ones and '/' percent-encoded: a '#' or '?'
  // in a file name is part of the path.
  std::string encoded;
  for (const unsigned char c : page) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      encoded += static_cast<char>(c);
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      // High nibble then low nibble; for example, a space (0x20) becomes "%20", so "a b.htm"
      // becomes "a%20b.jsp".
      encoded += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  // Adds one slash between the run URL and the path only when the URL does not already end in one.
  return runUrl + (runUrl.ends_with('/') ? "" : "/") + encoded;
}

// The page's text without its byte order mark, as UTF-8.
std::string sourceText(const PageDraft& draft) {
  // Cuts the byte order mark by its sniffed length; UTF-8 text is copied as is, and other
  // encodings are decoded.
  const std::string_view bytes = std::string_view(draft.pageBytes()).substr(draft.encoding().byteOrderMarkLength);
  if (draft.encoding().encoding == TextEncoding::Utf8) return std::string(bytes);
  return toUtf8(TextCodec(draft.encoding().encoding).decode(bytes));
}

}  // namespace

bool modelEditable(const PageDraft& draft, std::string& why) {
  if (!draft.modelFault().empty()) {
    why = draft.modelFault() + "; the studio leaves the model as it is";
    return false;
  }
  // An edited model is text the control wrote, so the read check is skipped for it.
  if (draft.modelChanged()) return true;
  ModelRead read;
  if (!controlWithModel(draft.encoding().encoding, draft.modelText(), nullptr, read)) {
    throw std::runtime_error("no server page control could be made");
  }
  // A failed read's stop position is turned into a line and column for the message.
  if (failed(read.status)) {
    const cli::TextLocation where = cli::locate(draft.modelText(), read.stopPosition);
    why = "'" + draft.modelPath() + "' does not read past line " + std::to_string(where.line) + ", column " +
          std::to_string(where.column) +
          "; saving it from here would lose the records behind that place, so the studio leaves it as it is "
          "until it is mended in a text editor";
    return false;
  }
  return true;
}

Json pageState(const PageDraft& draft, const SiteFolder& site, const PageStateSettings& settings) {
  const std::vector<StudioFinding> findings = findPageProblems(draft.parse(), draft.fileName(), draft.modelText());

  const PageServices page = makePageServices(draft.parse(), draft.fileName());
  Json controls = Json::array();
  for (ControlSummary& control : summarizeControls(page)) {
    Json own = Json::array();
    for (const StudioFinding& f : findings) {
      // A finding joins every control whose elements include its tag; findings without an element
      // appear only in the top-level list.
      if (f.element &&
          std::find(control.elements.begin(), control.elements.end(), *f.element) != control.elements.end()) {
        own.push_back(findingJson(f));
      }
    }
    control.details["findings"] = std::move(own);
    controls.push_back(std::move(control.details));
  }

  const HtmlNode body = page.document->tree.findElement("BODY");
  Json events = Json::array();
  for (const std::u16string_view name : kServerEventNames) {
    const std::string attribute = toUtf8(name);
    // Without a BODY tag, or without the attribute, the event's script is null.
    const std::optional<std::string_view> value = body ? body.attribute(attribute) : std::nullopt;
    events.push_back(
        {{"name", attribute}, {"script", value ? Json(toUtf8(page.document->decode(*value))) : Json(nullptr)}});
  }

  ModelRead read;
  // A second control, without a trace, used only to build the form.
  ComPtr<CVXServerPageCtrl> control = controlWithModel(draft.encoding().encoding, draft.modelText(), nullptr, read);
  if (!control) throw std::runtime_error("no server page control could be made");
  std::string readOnlyBecause;
  const bool editable = modelEditable(draft, readOnlyBecause);

  Json all = Json::array();
  std::size_t errors = 0;
  for (const StudioFinding& f : findings) {
    all.push_back(findingJson(f));
    errors += f.error ? 1 : 0;
  }
  const std::vector<std::string> changed = draft.changedOnDisk(site);
  // Warnings are counted as all findings minus errors; each generated target parses the draft
  // again.
  return {
      {"path", draft.path()},
      {"modelPath", draft.modelPath()},
      {"encoding", std::string(encodingName(draft.encoding().encoding))},
      {"revision", draft.pageRevision()},
      {"changed", {{"page", draft.pageChanged()}, {"model", draft.modelChanged()}}},
      {"changedOnDisk", changed},
      {"runUrl", runningPageUrl(settings.runUrl, draft.path())},
      {"hasBody", static_cast<bool>(body)},
      {"controls", std::move(controls)},
      {"model",
       {{"form", modelForm(*control)},
        {"editable", editable},
        {"readOnlyBecause", editable ? Json(nullptr) : Json(readOnlyBecause)}}},
      {"events", std::move(events)},
      {"findings", std::move(all)},
      {"counts", {{"errors", errors}, {"warnings", findings.size() - errors}}},
      {"source", sourceText(draft)},
      {"code",
       {{"jsp",
         codeJson(generateDeployablePage(ScriptTarget::Jsp, draft.parse(), draft.fileName(), draft.modelText()))},
        {"js", codeJson(generateDeployablePage(ScriptTarget::JavaScript, draft.parse(), draft.fileName(),
                                               draft.modelText()))}}},
  };
}

}  // namespace vx::studio
