/*
 * Checks each server-scriptable form control of a page against the page model and the checked
 * targets, adding findings about names, bindings, event attributes, link arguments, Tabula objects
 * and click scripts. checkControls scans the page once into a CFormControlList and hands it to a
 * ControlChecker. The checker walks the list twice: first to record every control name, then for
 * the per-control checks, which may look those names up. It keeps the input and the Findings sink
 * by reference, builds the model's name table once at construction, and fills its control-name
 * table only during the first pass.
 */
#include "check/ControlCheck.h"

#include "check/NearestName.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "control/ServerPageCtrl.h"
#include "controls/FormControlList.h"
#include "hostapi/HostDocument.h"
#include "links/LinkArg.h"
#include "links/LinkArgCode.h"
#include "model/JavaTypes.h"
#include "model/ModelVocabulary.h"
#include "platform/TextCompare.h"

namespace vx::check {
namespace {

// The attribute of a Tabula control whose script JSP uses as factory code rather than as an event.
// It is matched exactly against event attribute names.
constexpr std::u16string_view kTabulaCreate = u"Create";

// A linear scan with exact comparison, so a name that differs only in case counts as missing.
bool hasName(const CServerPageObjectsCollection& collection, std::u16string_view name) {
  for (std::size_t i = 0; i < collection.size(); ++i) {
    if (collection.at(i).name() == name) return true;
  }
  return false;
}

// Every event attribute that any kind handles in any target, once each.
const std::vector<std::u16string_view>& allEventAttributes() {
  // Built once, on the first call, as a function-local static. The loop runs over every
  // ControlKind value from 0 up to and including Unknown, and the find keeps each attribute at the
  // position where it was first seen.
  static const std::vector<std::u16string_view> names = [] {
    std::vector<std::u16string_view> all;
    for (int k = 0; k <= static_cast<int>(ControlKind::Unknown); ++k) {
      const ControlKindInfo& kind = controlKindInfo(static_cast<ControlKind>(k));
      for (const auto& events : {kind.jspEvents, kind.jsEvents}) {
        for (const ControlEvent& event : events) {
          if (std::find(all.begin(), all.end(), event.attribute) == all.end()) all.push_back(event.attribute);
        }
      }
    }
    return all;
  }();
  return names;
}

// True when the kind handles the attribute in either target, JSP or server JavaScript.
bool kindHasEvent(const ControlKindInfo& kind, std::u16string_view attribute) {
  for (const auto& events : {kind.jspEvents, kind.jsEvents}) {
    for (const ControlEvent& event : events) {
      if (event.attribute == attribute) return true;
    }
  }
  return false;
}

// The names of a collection's objects.
std::vector<std::u16string> namesOf(const CServerPageObjectsCollection& collection) {
  std::vector<std::u16string> names;
  names.reserve(collection.size());
  for (std::size_t i = 0; i < collection.size(); ++i) names.push_back(collection.at(i).name());
  return names;
}

// "; did you mean 'NAME'?" when one of `candidates` is near `name`, else nothing.
std::u16string didYouMean(std::u16string_view name, const std::vector<std::u16string>& candidates) {
  // Example: the name "Nmae" with candidates {"Name"} gives "; did you mean 'Name'?". When no
  // candidate is within nearestName's distance limit, the result is empty and the message gets
  // nothing appended.
  const std::optional<std::u16string> nearest = nearestName(name, candidates);
  return nearest ? u"; did you mean " + quoted(*nearest) + u"?" : std::u16string();
}

// Widens each char to one char16_t, so only ASCII text keeps its meaning. It is used here for kind
// labels and decimal numbers.
std::u16string toUtf16(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The names of the model's objects, with what bears each ("variable 'x'").
std::map<std::u16string, std::u16string> modelNames(const CVXServerPageCtrl& control) {
  // emplace keeps the first entry for a name. The collections are added in the order parameters,
  // variables, component objects, so a name that is both a parameter and a variable is described
  // as a parameter.
  std::map<std::u16string, std::u16string> names;
  const auto add = [&](const CServerPageObjectsCollection& collection, std::u16string_view kind) {
    for (std::size_t i = 0; i < collection.size(); ++i) {
      const std::u16string& name = collection.at(i).name();
      names.emplace(name, std::u16string(kind) + u" " + quoted(name));
    }
  };
  add(control.pageParameters(), u"parameter");
  add(control.pageVariables(), u"variable");
  add(control.componentObjects(), u"component object");
  return names;
}

// Holds one page's check. input_ and findings_ are borrowed and must outlive the checker;
// modelNames_ is fixed at construction, and controlNames_ grows during the first pass of run.
class ControlChecker {
 public:
  ControlChecker(const PageCheckInput& input, Findings& findings)
      : input_(input), findings_(findings), modelNames_(modelNames(input.control)) {}

  // Two passes over the same list let checkLink, in the second pass, see controls that come later
  // on the page. Because of this, all name findings are added before any other finding.
  void run(const CFormControlList& list) {
    // Names first: a link argument may name any control of the page.
    list.forEachControl([&](const ControlSite& site) { checkName(site.control); });
    list.forEachControl([&](const ControlSite& site) {
      const CFormControl& control = site.control;
      checkBinding(control);
      checkEvents(control);
      if (control.kind == ControlKind::Link) checkLink(control);
      if (control.kind == ControlKind::Tabula) checkTabula(control);
      if (control.kind == ControlKind::InputButton || control.kind == ControlKind::Image) checkClickScript(control);
    });
  }

 private:
  bool anyJsp() const noexcept { return input_.targets.jsp; }
  bool anyJs() const noexcept { return input_.targets.javaScript; }
  // Whether the whole model text read: a name missing from a model that
  // stopped reading may be in its lost records, and the model's own error
  // says so once instead of a finding on every binding to it.
  bool modelRead() const noexcept { return !failed(input_.modelStatus); }

  // The language named in a literal finding: Java when JSP is checked and
  // quotes the text as it stands, else JavaScript when that target does.
  void literal(const CFormControl& control, const std::u16string& what, std::u16string_view text, bool inJsp,
               bool inJs) {
    // Each call adds at most one finding, at the control's node offset. When both targets are
    // checked and both quote the text, the JSP one is chosen.
    const auto at = sourceOffsetOf(control.node.get());
    if (anyJsp() && inJsp) {
      findings_.literal(FindingPlace::Page, at, what, text, languageName(ScriptTarget::Jsp));
    } else if (anyJs() && inJs) {
      findings_.literal(FindingPlace::Page, at, what, text, languageName(ScriptTarget::JavaScript));
    }
  }

  std::u16string describe(const CFormControl& control) const {
    // Unnamed controls are described as "this control" so that messages still read as sentences.
    return control.name ? u"control " + quoted(*control.name) : u"this control";
  }

  void checkBinding(const CFormControl& control) {
    const std::optional<ControlBinding>& binding = control.attributes.binding;
    if (!binding) return;
    const auto at = sourceOffsetOf(control.node.get());
    const CVXServerPageCtrl& model = input_.control;
    // Bindings outside the page scope name a component object; page-scope bindings name a page
    // parameter or a page variable.
    if (!binding->pageScope()) {
      if (modelRead() && !hasName(model.componentObjects(), binding->component)) {
        // A misspelt page scope names a component object too.
        std::vector<std::u16string> candidates = namesOf(model.componentObjects());
        candidates.emplace_back(kPageVariableBinding);
        candidates.emplace_back(kPageParameterBinding);
        findings_.add(kBindingToMissingComponent, FindingPlace::Page, at,
                      describe(control) + u" is bound to component object " + quoted(binding->component) +
                          u", which the model does not have" + didYouMean(binding->component, candidates));
      }
      // "String" (or no type) is the default; any type that neither table
      // lists takes the fallback row.
      const std::u16string type = binding->dataType.value_or(u"");
      // A type counts as known when the conversion table for either a String or a Boolean value
      // yields at least one value type for it.
      const auto listed = [&](ValueKind kind) { return !componentBindingConversion(kind, type).valueTypes.empty(); };
      // An absent or empty type is the default and is never reported.
      if (!type.empty() && !listed(ValueKind::String) && !listed(ValueKind::Boolean)) {
        findings_.add(kUnknownBindingDataType, FindingPlace::Page, at,
                      u"VXBINDDATATYPE " + quoted(type) + u" of " + describe(control) +
                          u" is none of the types the binding conversions know; the value is passed as it is "
                          u"(type names are compared exactly, only \"String\" without regard to case)");
      }
      // Component bindings stop here, so the data-type check never runs for page-scope bindings.
      return;
    }
    // Any page-scope binding whose component is not the page-parameter binding is looked up among
    // the page variables.
    const bool parameter = binding->component == kPageParameterBinding;
    using Collection = CServerPageObjectsCollection;
    // The casts give both arms of the conditional the same reference type.
    const Collection& members = parameter ? static_cast<const Collection&>(model.pageParameters())
                                          : static_cast<const Collection&>(model.pageVariables());
    // Names are compared exactly. Suggestions come only from the same collection, either
    // parameters or variables.
    if (modelRead() && !hasName(members, binding->attribute)) {
      findings_.add(kBindingToMissingMember, FindingPlace::Page, at,
                    describe(control) + u" is bound to " +
                        std::u16string(parameter ? u"page parameter " : u"variable ") + quoted(binding->attribute) +
                        u" (" + binding->component + u"), which the model does not have" +
                        didYouMean(binding->attribute, namesOf(members)));
    }
  }

  // Event attributes that the control's kind does not handle in a target
  // are left on the tag and never run.
  void checkEvents(const CFormControl& control) {
    const ControlKindInfo& kind = controlKindInfo(control.kind);
    // Every attribute known to any kind is tested, not just this kind's, so an attribute this kind
    // ignores is still reported.
    for (const std::u16string_view attribute : allEventAttributes()) {
      // An attribute counts as present when the scan recorded it as an event. The raw element is
      // read only for attributes this kind handles in neither target. Example: an attribute
      // handled by some other kind, set on this control's tag, is found on the element and
      // reported once for each checked target.
      const bool present =
          control.attributes.event(attribute) != nullptr ||
          (!kindHasEvent(kind, attribute) && control.element && readAttribute(*control.element, attribute).has_value());
      if (!present) continue;
      for (const ScriptTarget target : targetsOf(input_.targets)) {
        // In JSP a Tabula's Create script is no event but the code of its factory.
        if (target == ScriptTarget::Jsp && control.kind == ControlKind::Tabula && attribute == kTabulaCreate) continue;
        // Each checked target is judged against its own event list. So an attribute handled only
        // in server JavaScript yields one finding, for JSP.
        const auto events = target == ScriptTarget::Jsp ? kind.jspEvents : kind.jsEvents;
        const bool handled =
            std::any_of(events.begin(), events.end(), [&](const ControlEvent& e) { return e.attribute == attribute; });
        if (handled) continue;
        findings_.add(kUnsupportedEvent, FindingPlace::Page, sourceOffsetOf(control.node.get()),
                      u"the event " + std::u16string(attribute) + u" of " + describe(control) + u" (" +
                          toUtf16(kind.label) + u") is not handled in " + std::u16string(targetName(target)) +
                          u"; its script is never run");
      }
    }
  }

  // A JSP button presses the server button by a statement appended to the
  // author's click script; a script that returns first never gets there.
  // (Server JavaScript calls the script as a function of its own instead.)
  void checkClickScript(const CFormControl& control) {
    // Applies only when JSP is checked, the control has an element, and the scan recorded a
    // ServerAction event.
    if (!anyJsp() || !control.element || !control.attributes.event(u"ServerAction")) return;
    if (control.kind == ControlKind::InputButton && !control.inputType.showsAsButton) return;  // a reset button
    const auto language = readAttribute(*control.element, u"language");
    // VBScript click scripts are skipped whatever the case of the language value. Any other
    // language, or none, is scanned by scriptReturnsAtTopLevel.
    if (language && equalsNoCase(*language, u"VBScript")) return;
    // The script is read from the raw OnClick attribute, not from the scan's events.
    const auto script = readAttribute(*control.element, u"OnClick");
    if (!script || !scriptReturnsAtTopLevel(*script)) return;
    findings_.add(kServerActionNeverRuns, FindingPlace::Page, sourceOffsetOf(control.node.get()),
                  u"the click script of " + describe(control) +
                      u" returns before the server button is pressed, which JSP appends to it; its ServerAction "
                      u"never runs there");
  }

  // JSP creates a Tabula object through its factory, which is written only
  // from its Create script.
  void checkTabula(const CFormControl& control) {
    // Reported only when JSP is checked and no Create event was recorded.
    if (!anyJsp() || control.attributes.event(kTabulaCreate)) return;
    findings_.add(kTabulaWithoutCreate, FindingPlace::Page, sourceOffsetOf(control.node.get()),
                  u"Tabula object " + quoted(control.attributes.objectName.value_or(u"")) +
                      u" has no Create attribute: JSP calls its factory, which only that script makes");
  }

  void checkLink(const CFormControl& control) {
    if (!control.element) return;
    const auto at = sourceOffsetOf(control.node.get());
    const std::u16string what = describe(control);
    // A link without VXLINKARGS has no arguments to check and adds nothing.
    const auto text = readAttribute(*control.element, u"VXLINKARGS");
    if (!text) return;
    const ComPtr<CLinkArgCollection> arguments = make<CLinkArgCollection>();
    // After a read failure no argument is checked. The position is reported as lastReadPosition()
    // + 1, so a position of 4 is reported as character 5.
    if (const HRESULT status = arguments->Read(BStr(*text)); failed(status)) {
      findings_.add(kLinkArgsUnreadable, FindingPlace::Page, at,
                    u"VXLINKARGS of " + what + u" does not read at character " +
                        toUtf16(std::to_string(arguments->lastReadPosition() + 1)) +
                        u"; the link gets none of its arguments");
      return;
    }
    const CVXServerPageCtrl& model = input_.control;
    for (std::size_t i = 0; i < arguments->size(); ++i) {
      const auto& argument = static_cast<const CLinkArg&>(arguments->at(i));
      const std::u16string& kind = argument.valueBinding();
      // Arguments bound to nothing carry no value and are skipped entirely, including the literal
      // checks.
      if (kind == binding::kNone) continue;
      const std::u16string argumentText = u"link argument " + quoted(argument.name()) + u" of " + what;
      // Both the name and the value are tested as text placed into string literals of either
      // target.
      literal(control, u"the name of " + argumentText, argument.name(), true, true);
      literal(control, u"the value of " + argumentText, argument.valueArg(), true, true);
      // A model that did not read may have lost the parameter or variable named.
      std::u16string_view missing;
      std::vector<std::u16string> candidates;
      // Parameter and variable names are tested only when the model read fully. Control names are
      // always tested, because the first pass of run has recorded every named control on the page.
      if (kind == binding::kPageParameter && modelRead() && !hasName(model.pageParameters(), argument.valueArg())) {
        missing = u"page parameter";
        candidates = namesOf(model.pageParameters());
      } else if ((kind == binding::kVariable || kind == binding::kPageVariable) && modelRead() &&
                 !hasName(model.pageVariables(), argument.valueArg())) {
        missing = u"variable";
        candidates = namesOf(model.pageVariables());
      } else if (kind == binding::kControl && !controlNames_.contains(argument.valueArg())) {
        missing = u"control";
        // Control candidates come from the map in its sorted order, so among equally near names
        // the alphabetically first is suggested.
        for (const auto& [name, offset] : controlNames_) candidates.push_back(name);
      }
      // missing stays empty when the name was found or the kind is none of the three, and then no
      // finding is added.
      if (!missing.empty()) {
        findings_.add(kLinkArgumentUnknownName, FindingPlace::Page, at,
                      argumentText + u" takes its value from " + std::u16string(missing) + u" " +
                          quoted(argument.valueArg()) + u", which the page does not have" +
                          didYouMean(argument.valueArg(), candidates));
      }
      // Independently of the name check, each checked target that has no code for this binding
      // kind gets its own finding.
      for (const ScriptTarget target : targetsOf(input_.targets)) {
        if (linkArgumentKindHandled(target, kind)) continue;
        findings_.add(kLinkArgumentKindNotHandled, FindingPlace::Page, at,
                      argumentText + u" is bound as \"" + kind + u"\", which the " +
                          std::u16string(targetName(target)) + u" link code has no kind for: " +
                          (target == ScriptTarget::Jsp ? u"it is passed as a control there"
                                                       : u"the argument is passed without its value there"));
      }
    }
  }

  void checkName(const CFormControl& control) {
    const auto at = sourceOffsetOf(control.node.get());
    // Messages show "?" when the scan gave no tag name.
    const std::u16string tag = control.tagName ? *control.tagName : std::u16string(u"?");
    // An unnamed control gets only this finding. It skips the identifier, clash and duplicate
    // checks and never enters controlNames_.
    if (!control.name) {
      findings_.add(kControlWithoutName, FindingPlace::Page, at,
                    u"this " + tag + u" is server-scriptable but has neither NAME nor ID; generation leaves it out");
      return;
    }
    const std::u16string& name = *control.name;
    const std::u16string what = u"control " + quoted(name);
    // Reports the name once for each target whose language cannot take it as an identifier.
    checkIdentifier(input_.targets, findings_, FindingPlace::Page, at, u"the name of " + what, name);
    // The lookup is exact. A clash is reported once, naming the model object that modelNames kept
    // under that name.
    if (const auto clash = modelNames_.find(name); clash != modelNames_.end()) {
      findings_.add(
          kControlNameClash, FindingPlace::Page, at,
          what + u" has the name of the model's " + clash->second + u"; the generated code declares the name twice");
    }
    // emplace keeps the first control's offset. With three controls named "x", the second and
    // third each get a duplicate finding.
    const auto [first, added] = controlNames_.emplace(name, at);
    if (!added) {
      findings_.add(kDuplicateControlName, FindingPlace::Page, at,
                    u"another control is named " + quoted(name) + u" already; the generated code declares it twice");
    }
  }

  const PageCheckInput& input_;
  Findings& findings_;
  // The model's object names, each mapped to its description such as "variable 'x'", built once
  // from input.control.
  std::map<std::u16string, std::u16string> modelNames_;
  // Each named control's name, mapped to the source offset of the first control that bears it.
  std::map<std::u16string, std::optional<std::size_t>> controlNames_;
};

}  // namespace

void checkControls(const PageCheckInput& input, Findings& findings) {
  // The scan finds the same records for both targets.
  std::unique_ptr<CFormControlList> list;
  // The scan is made for JSP whatever targets are checked, with the page variables as the model
  // view.
  const HRESULT status =
      CFormControlList::create(input.page.treeExpert.get(), input.page.tagList.get(), ScriptTarget::Jsp,
                               PageModelView(input.control.pageVariables()), &list);
  if (failed(status) || !list) return;  // a page the scan cannot read fails generation, named by the body check
  ControlChecker(input, findings).run(*list);
}

}  // namespace vx::check
