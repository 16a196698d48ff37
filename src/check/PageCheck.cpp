// The page check's frame and its checks of the page as a whole and of the
// object model; the form controls are checked in ControlCheck.cpp.
#include "check/PageCheck.h"

#include <map>

#include "check/CheckSupport.h"
#include "check/ControlCheck.h"
#include "control/ServerPageCtrl.h"
#include "hostapi/HostDocument.h"
#include "model/ModelTextWriter.h"
#include "model/ModelVocabulary.h"
#include "platform/Status.h"

namespace vx {
namespace {

using namespace check;

// The model's objects with the positions of their records: the i-th object
// of a collection was read from the i-th record of its keyword.
class ModelPlaces {
 public:
  // Groups the trace's record positions by keyword in trace order, so entry i of a keyword's list
  // is where the i-th record with that keyword was read.
  explicit ModelPlaces(const ModelTextTrace& trace) {
    for (const ModelTextTrace::Record& record : trace.records) positions_[record.keyword].push_back(record.position);
  }
  // Answers none when no record bears the keyword or when `index` is past their count. For
  // example, two "param" records give positions for indexes 0 and 1, and none for 2. A finding
  // placed with none is about the model file as a whole.
  std::optional<std::size_t> of(std::u16string_view keyword, std::size_t index) const {
    const auto found = positions_.find(std::u16string(keyword));
    if (found == positions_.end() || index >= found->second.size()) return std::nullopt;
    return found->second[index];
  }

 private:
  std::map<std::u16string, std::vector<std::size_t>> positions_;
};

// Any exception from reaching the tree or looking for BODY counts as no body, so an unreachable
// tree is reported as a missing BODY rather than ending the check.
void checkBody(const PageCheckInput& input, Findings& findings) {
  ComPtr<IHTMLNode> body;
  try {
    body = findBodyNode(required(input.page.treeExpert));
  } catch (...) {
    body = nullptr;
  }
  if (!body) {
    findings.add(kPageWithoutBody, FindingPlace::Page, std::nullopt,
                 u"the page has no BODY element; generation fails without one");
  }
}

// A failed read gives one finding at the position where reading stopped. When the trace names
// nothing expected, the message reads "a record". Each code that was read as a default then gives
// its own finding at its own position.
void checkModelText(const PageCheckInput& input, Findings& findings) {
  if (failed(input.modelStatus)) {
    const std::u16string_view expected = input.modelTrace.expected;
    findings.add(kModelUnreadable, FindingPlace::Model, input.modelStopPosition,
                 u"the object model text does not read here: expected " +
                     std::u16string(expected.empty() ? u"a record" : expected) +
                     u"; the records after this place are lost, and bindings to what they held are not checked");
  }
  for (const ModelTextTrace::DefaultedCode& code : input.modelTrace.defaultedCodes) {
    findings.add(kModelCodeDefaulted, FindingPlace::Model, code.position,
                 std::u16string(code.vocabulary) + u" code " + quoted(code.code) +
                     u" is none of the codes and reads as \"" + std::u16string(code.readAs) + u"\"");
  }
}

// A name of the model: a field (JSP) or variable (server JavaScript) of the page.
void checkName(const PageCheckInput& input, Findings& findings, FindingPlace place, std::optional<std::size_t> offset,
               std::u16string_view what, std::u16string_view name) {
  // The label quotes the name after its kind, e.g. `parameter "x"`, and checkIdentifier uses it in
  // its messages.
  checkIdentifier(input.targets, findings, place, offset, std::u16string(what) + u" " + quoted(name), name);
}

// Walks the parameters, then the variables, then the component objects. The i-th object of each is
// placed at the i-th record of its keyword ("param", "var", "tarn"). Name clashes are therefore
// reported on the later object.
void checkModelObjects(const PageCheckInput& input, Findings& findings) {
  const ModelPlaces places(input.modelTrace);
  const bool jsp = input.targets.jsp;
  const bool js = input.targets.javaScript;
  const std::u16string_view java = languageName(ScriptTarget::Jsp);
  const std::u16string_view script = languageName(ScriptTarget::JavaScript);
  // A text placed into a string literal of each target that `inJsp`/`inJs` says.
  const auto literal = [&](std::optional<std::size_t> at, const std::u16string& what, std::u16string_view text,
                           bool inJsp, bool inJs) {
    // At most one finding per text: when the text goes into both targets' literals, only JSP's
    // rules are checked, and JavaScript's only when JSP is off or the text does not go into JSP.
    if (jsp && inJsp) {
      findings.literal(FindingPlace::Model, at, what, text, java);
    } else if (js && inJs) {
      findings.literal(FindingPlace::Model, at, what, text, script);
    }
  };
  // Shared by all three collections, so a variable bearing a parameter's name is a duplicate too.
  std::map<std::u16string, std::u16string> firstOfName;  // name -> what bears it
  // The names the objects bear once the model is written (double quotes
  // removed), with the name before and what bears it.
  std::map<std::u16string, std::pair<std::u16string, std::u16string>> firstOfWrittenName;
  const auto name = [&](std::optional<std::size_t> at, std::u16string_view kind, std::u16string_view objectName) {
    checkName(input, findings, FindingPlace::Model, at, kind, objectName);
    const std::u16string what = std::u16string(kind) + u" " + quoted(objectName);
    // emplace keeps the first bearer, so on a clash `first->second` names the earlier object.
    const auto [first, added] = firstOfName.emplace(objectName, what);
    if (!added) {
      findings.add(kDuplicateModelName, FindingPlace::Model, at,
                   what + u" bears the name of " + first->second +
                       u" before it; the generated code declares the "
                       u"name twice");
    }
    const std::u16string written = withoutDoubleQuotes(objectName);
    const auto [firstWritten, addedWritten] =
        firstOfWrittenName.emplace(written, std::pair(std::u16string(objectName), what));
    // Raw names that are equal were already reported as duplicates above, so only names that
    // differ before writing get this finding. For example, `"x"` after `x` both become x.
    if (!addedWritten && firstWritten->second.first != objectName) {
      findings.add(kNamesDifferOnlyByQuotes, FindingPlace::Model, at,
                   what + u" differs from " + firstWritten->second.second +
                       u" before it only by double quotes, which writing the model removes: then both bear the "
                       u"name " +
                       quoted(written) + u" and the generated code declares it twice");
    }
    // The label is handed back so callers name the same object in their literal findings.
    return what;
  };

  const CPageParamCollection& parameters = input.control.pageParameters();
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const auto& parameter = static_cast<const CPageParam&>(parameters.at(i));
    const auto at = places.of(u"param", i);
    const std::u16string what = name(at, u"parameter", parameter.name());
    literal(at, u"the value of " + what, parameter.value(), true, true);
  }
  const CPageVarCollection& variables = input.control.pageVariables();
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const auto& variable = static_cast<const CPageVar&>(variables.at(i));
    const auto at = places.of(u"var", i);
    const std::u16string what = name(at, u"variable", variable.name());
    // Only the JSP target declares a typed field, so an empty type is reported only when JSP is
    // checked.
    if (jsp && variable.type().empty()) {
      findings.add(kVariableWithoutType, FindingPlace::Model, at,
                   what +
                       u" has no type: JSP declares its field and casts its initial value with the empty type, "
                       u"which does not compile");
    }
    // JSP quotes only a String's value, server JavaScript every value; neither
    // quotes one that starts with a double quote, which is a literal already.
    const bool literalAlready = !variable.value().empty() && variable.value().front() == u'"';
    // For example, a String value `abc` is checked for both targets, an int value `abc` for
    // JavaScript only, and a value `"abc"` for neither.
    literal(at, u"the value of " + what, variable.value(), variable.type() == u"String" && !literalAlready,
            !literalAlready);
    // The session name reaches a JSP literal only for session lifetime; server JavaScript always
    // writes it.
    const bool sessionNameInJsp = variable.lifeTime() == lifetime::kSession;
    literal(at, u"the session name of " + what, variable.sessionName(), sessionNameInJsp, true);
  }
  const CPageTarnObjCollection& components = input.control.componentObjects();
  for (std::size_t i = 0; i < components.size(); ++i) {
    const auto& component = static_cast<const CPageTarnObj&>(components.at(i));
    const auto at = places.of(u"tarn", i);
    const std::u16string what = name(at, u"component object", component.name());
    const ComponentObjectFields& fields = component.fields();
    literal(at, u"the component name of " + what, fields.componentName, true, true);
    literal(at, u"the server name of " + what, fields.serverName, true, true);
    // The interface name goes into server JavaScript only, so JSP's rules never apply to it.
    literal(at, u"the interface name of " + what, fields.interfaceName, false, true);
    literal(at, u"the session name of " + what, fields.sessionName, true, true);
    literal(at, u"the user name of " + what, fields.userName, true, true);
    literal(at, u"the password of " + what, fields.password, true, true);
  }
}

void checkPageName(const PageCheckInput& input, Findings& findings) {
  // The page name is placed into a literal only by the JSP target.
  if (!input.targets.jsp) return;
  findings.literal(FindingPlace::Page, std::nullopt, u"the page name " + quoted(input.pageName), input.pageName,
                   languageName(ScriptTarget::Jsp));
}

}  // namespace

// Findings come in the order of these calls: the page body and name, then the model text, its
// objects and the form controls. Each check only appends, and checkPage does not sort them.
std::vector<Finding> checkPage(const PageCheckInput& input) {
  Findings findings;
  checkBody(input, findings);
  checkPageName(input, findings);
  checkModelText(input, findings);
  checkModelObjects(input, findings);
  check::checkControls(input, findings);
  return std::move(findings.all());
}

}  // namespace vx
