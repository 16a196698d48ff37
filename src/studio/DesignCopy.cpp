/*
 * Builds the design view's copy of a page. Controls are summarized on the same tree that is then
 * marked: each control's tags get its id in data-vx-control. A script element with the labels and
 * the frame script is appended inside BODY, and the tree is written out.
 */
#include "studio/DesignCopy.h"

#include <nlohmann/json.hpp>

#include "host/PageServices.h"
#include "studio/ControlSummary.h"
#include "studio/PageDraft.h"

namespace vx::studio {
namespace {

// JSON that can stand inside a script element: ASCII only (the page may be
// in any encoding) and no "</" that could end the element.
std::string scriptJson(const nlohmann::ordered_json& value) {
  const std::string text = value.dump(-1, ' ', true);
  std::string safe;
  safe.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      safe += "\\u003c";
    } else {
      safe += text[i];
    }
  }
  return safe;
}

}  // namespace

std::string makeDesignCopy(HtmlDocument tree, std::u16string pageFileName, std::string_view frameScript,
                           std::string_view nonce) {
  const PageServices page = makePageServices(std::move(tree), std::move(pageFileName));
  const std::vector<ControlSummary> controls = summarizeControls(page);
  HtmlDocument& copy = page.document->tree;
  std::vector<HtmlNode> tags = serverScriptableTags(copy);
  nlohmann::ordered_json labels = nlohmann::ordered_json::object();
  for (const ControlSummary& control : controls) {
    const std::string id = std::to_string(control.id);
    // Every tag of a radio group carries the group's id, so any of its buttons picks the same
    // control. The places index this list because summarizeControls took them from the same tree.
    for (const std::size_t element : control.elements) tags[element].setAttribute("data-vx-control", id);
    labels[id] = control.label;
  }
  std::string script =
      "<script nonce=\"" + std::string(nonce) + "\">\nwindow.vxDesign = {labels: " + scriptJson(labels) + "};\n";
  script.append(frameScript);
  script += "\n</script>";
  HtmlNode at = copy.findElement("BODY");
  // Without a BODY element the script goes under the document's root.
  if (!at) at = copy.root();
  at.insertChild(at.lastChild(), copy.createText(script));
  return copy.toHtml();
}

}  // namespace vx::studio
