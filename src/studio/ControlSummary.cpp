/*
 * Builds the design view's summaries of a page's form controls. A form control list finds the
 * controls for the JSP target. Each control's node is matched by source offset to its place among
 * the server-scriptable tags, and that place names the control. Its tag's attributes are then read
 * into a short label and a JSON details object. TagReader decodes attribute values through the
 * page document, eventsOf merges a kind's JSP and JS events, and linkArguments parses link
 * argument text with the collection generation uses.
 */
#include "studio/ControlSummary.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>

#include "cli/CliSupport.h"
#include "controls/FormControlList.h"
#include "hostapi/HostDocument.h"
#include "hostapi/HostInterfaces.h"
#include "links/LinkArg.h"
#include "studio/PageDraft.h"

namespace vx::studio {
namespace {

using cli::toUtf8;
using Json = nlohmann::ordered_json;

// Reads one attribute of a tag as JSON: its text decoded by the page document and turned into
// UTF-8, or null when the tag lacks the attribute, so a missing attribute and an empty one stay
// apart.
class TagReader {
 public:
  explicit TagReader(PageDocument& document) : document_(document) {}

  Json text(const HtmlNode& tag, std::string_view name) const {
    const std::optional<std::string_view> value = tag.attribute(name);
    return value ? Json(toUtf8(document_.decode(*value))) : Json(nullptr);
  }

 private:
  PageDocument& document_;
};

// The attribute that holds the control's value before any request: SRC of
// an image button, VXTEXT of a static text object, VALUE of the INPUT kinds
// that show it. None for the kinds whose value is their content or a choice.
const char* valueAttribute(ControlKind kind) {
  switch (kind) {
    case ControlKind::Text:
    case ControlKind::Hidden:
    case ControlKind::Password:
    case ControlKind::InputButton:
    case ControlKind::OtherInput: return "VALUE";
    case ControlKind::Image: return "SRC";
    case ControlKind::StaticText: return "VXTEXT";
    default: return nullptr;
  }
}

// Short words for a binding object: the three pseudo-components become "var", "param" or "session"
// before the attribute, and any other component reads "component.attribute", as "Bank" and
// "balance" give "Bank.balance". A null binding gives an empty string, and a non-string field
// counts as empty.
std::string bindingWords(const Json& binding) {
  if (!binding.is_object()) return {};
  const std::string component = binding["component"].is_string() ? binding["component"].get<std::string>() : "";
  const std::string attribute = binding["attribute"].is_string() ? binding["attribute"].get<std::string>() : "";
  if (component == "<Page Variable>") return "var " + attribute;
  if (component == "<Page Parameter>") return "param " + attribute;
  if (component == "<Session Variable>") return "session " + attribute;
  return component + "." + attribute;
}

// The link's arguments as rows, read by a link argument collection as
// generation reads them; `error` says where a text that does not read stops.
Json linkArguments(const Json& text) {
  Json rows = Json::array();
  Json error = nullptr;
  // A missing VXLINKARGS attribute arrives as null text and gives no rows and no error.
  if (text.is_string()) {
    ComPtr<CLinkArgCollection> collection = make<CLinkArgCollection>();
    const std::u16string value = cli::toUtf16(text.get<std::string>());
    // A failed read keeps the arguments read before the stop, and those are still listed below;
    // the message shows the stop position plus one.
    if (const HRESULT hr = collection->Read(BStr(value)); failed(hr)) {
      error = "the text does not read at character " + std::to_string(collection->lastReadPosition() + 1) +
              "; the arguments after that place are lost";
    }
    for (std::size_t i = 0; i < collection->size(); ++i) {
      const auto& argument = static_cast<const CLinkArg&>(collection->at(i));
      rows.push_back({{"name", toUtf8(argument.name())},
                      {"binding", toUtf8(argument.valueBinding())},
                      {"value", toUtf8(argument.valueArg())}});
    }
  }
  return {{"text", text}, {"arguments", std::move(rows)}, {"error", std::move(error)}};
}

// Lists each event attribute once, JSP events first and then JS ones, each in its list's order.
// For each it records the script the tag holds (null when absent) and whether either list handles
// it.
Json eventsOf(const ControlKindInfo& kind, const HtmlNode& tag, const TagReader& read) {
  std::vector<std::u16string_view> names;
  for (const auto* list : {&kind.jspEvents, &kind.jsEvents}) {
    for (const ControlEvent& event : *list) {
      if (std::find(names.begin(), names.end(), event.attribute) == names.end()) names.push_back(event.attribute);
    }
  }
  auto handles = [](std::span<const ControlEvent> events, std::u16string_view name) {
    return std::any_of(events.begin(), events.end(), [&](const ControlEvent& e) { return e.attribute == name; });
  };
  Json events = Json::array();
  for (const std::u16string_view name : names) {
    const std::string attribute = toUtf8(name);
    events.push_back({{"attribute", attribute},
                      {"script", read.text(tag, attribute)},
                      {"jsp", handles(kind.jspEvents, name)},
                      {"js", handles(kind.jsEvents, name)}});
  }
  return events;
}

std::size_t lineOf(std::string_view source, const HtmlNode& tag) {
  const std::size_t offset = std::min(tag.sourceOffset().value_or(0), source.size());
  return 1 + static_cast<std::size_t>(
                 std::count(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

}  // namespace

std::vector<ControlSummary> summarizeControls(const PageServices& page) {
  std::unique_ptr<CFormControlList> list;
  // A failure to list the controls ends the whole summary with an exception carrying the status.
  const HRESULT status =
      CFormControlList::create(page.treeExpert.get(), page.tagList.get(), ScriptTarget::Jsp, PageModelView(), &list);
  if (failed(status))
    throw std::runtime_error("finding the page's controls failed with status " + cli::formatStatus(status));

  PageDocument& document = *page.document;
  const TagReader read(document);
  // Tags without a source offset get no entry; when two tags share an offset, emplace keeps the
  // first.
  std::map<std::size_t, std::size_t> placeOf;  // source offset -> place among the scriptable tags
  const std::vector<HtmlNode> tags = serverScriptableTags(document.tree);
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (const auto offset = tags[i].sourceOffset()) placeOf.emplace(*offset, i);
  }
  // Every control's tag is one of the scriptable tags (generation finds them
  // by the same attribute); its node names it by its place in the source.
  auto placeOfControl = [&](const CFormControl& control) -> std::optional<std::size_t> {
    // A control whose node has no offset, or whose offset is no scriptable tag's, gets no place.
    const auto offset = sourceOffsetOf(control.node.get());
    if (!offset) return std::nullopt;
    const auto found = placeOf.find(*offset);
    return found == placeOf.end() ? std::nullopt : std::optional<std::size_t>(found->second);
  };

  std::vector<ControlSummary> summaries;
  // Summaries follow the list's order of controls. Each control's id and first element are its own
  // tag's place.
  list->forEachControl([&](const ControlSite& site) {
    const CFormControl& control = site.control;
    const std::optional<std::size_t> id = placeOfControl(control);
    if (!id) return;  // every scanned tag is one of them; nothing to edit otherwise
    const HtmlNode& tag = tags[*id];
    ControlSummary summary;
    summary.id = *id;
    summary.elements.push_back(*id);
    // Group members without a place are left out, so elements may list fewer tags than the group
    // has.
    for (const CFormControl& member : control.groupMembers) {
      if (const auto place = placeOfControl(member)) summary.elements.push_back(*place);
    }

    const ControlKindInfo& kind = controlKindInfo(control.kind);
    std::string kindLabel(kind.label);
    // The count includes the group's own first button: a radio group with two other members reads
    // "of 3".
    if (control.kind == ControlKind::RadioGroup) kindLabel += " of " + std::to_string(1 + control.groupMembers.size());
    const std::string name = control.name ? toUtf8(*control.name) : std::string();
    // NAME wins over ID; the result is an empty string when the tag has neither.
    const char* nameAttribute = tag.hasAttribute("NAME") ? "NAME" : tag.hasAttribute("ID") ? "ID" : "";
    // A kind with a script factory shows the factory call built from the control's name, so
    // "amount" gives "amount___Create()". Otherwise it shows the kind's JS class, or "-" when it
    // has none.
    std::string jsClass = kind.jsFactory ? name + "___Create()" : kind.jsClass ? toUtf8(*kind.jsClass) : "-";

    Json binding = nullptr;
    // A binding is shown when either the component or the attribute attribute is present;
    // read-only is only the presence of VXBINDRO.
    if (tag.hasAttribute("VXBINDCOMPONENT") || tag.hasAttribute("VXBINDATTRIBUTE")) {
      binding = {{"component", read.text(tag, "VXBINDCOMPONENT")},
                 {"attribute", read.text(tag, "VXBINDATTRIBUTE")},
                 {"dataType", read.text(tag, "VXBINDDATATYPE")},
                 {"readOnly", tag.hasAttribute("VXBINDRO")}};
    }
    Json value = nullptr;
    if (const char* attribute = valueAttribute(control.kind)) {
      value = {{"attribute", attribute}, {"text", read.text(tag, attribute)}};
    }
    Json choices = nullptr;  // a radio group's buttons: their values and which is checked
    if (control.kind == ControlKind::RadioGroup) {
      choices = Json::array();
      // The first choice comes from the control's own tag, then one per group member in order, so
      // the choices follow the buttons as the kind label counts them.
      choices.push_back({{"value", read.text(tag, "VALUE")}, {"checked", tag.hasAttribute("CHECKED")}});
      for (const CFormControl& member : control.groupMembers) {
        const std::optional<std::size_t> place = placeOfControl(member);
        const HtmlNode button = place ? tags[*place] : HtmlNode();
        choices.push_back({{"value", read.text(button, "VALUE")}, {"checked", button.hasAttribute("CHECKED")}});
      }
    }

    summary.label = kindLabel;
    // Binding words, when there are any, follow the kind label after a middle dot, so a text
    // control bound to page variable "total" reads "... var total".
    if (const std::string words = bindingWords(binding); !words.empty()) summary.label += " \u00B7 " + words;
    // "checked" is a boolean only for check boxes and "linkArguments" an object only for links;
    // other kinds get null there. "name" is null rather than empty when the control has none.
    summary.details = {
        {"id", summary.id},
        {"elements", summary.elements},
        {"name", control.name ? Json(name) : Json(nullptr)},
        {"nameAttribute", nameAttribute},
        {"tag", control.tagName ? toUtf8(*control.tagName) : std::string()},
        {"type", read.text(tag, "TYPE")},
        {"kind", std::string(kind.label)},
        {"kindLabel", kindLabel},
        {"jspClass", toUtf8(kind.jspClass)},
        {"jsClass", jsClass},
        {"line", lineOf(document.tree.source(), tag)},
        {"label", summary.label},
        {"binding", std::move(binding)},
        {"value", std::move(value)},
        {"checked", control.kind == ControlKind::CheckBox ? Json(tag.hasAttribute("CHECKED")) : Json(nullptr)},
        {"choices", std::move(choices)},
        {"events", eventsOf(kind, tag, read)},
        {"linkArguments",
         control.kind == ControlKind::Link ? linkArguments(read.text(tag, "VXLINKARGS")) : Json(nullptr)},
    };
    summaries.push_back(std::move(summary));
  });
  return summaries;
}

}  // namespace vx::studio
