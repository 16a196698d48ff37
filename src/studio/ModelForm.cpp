/*
 * Moves a page's object model between the control's model text and the studio's JSON form.
 * controlWithModel reads text into a new control, and modelForm lists that control's parameters,
 * variables and component objects as JSON rows. buildModel adds the form's records to an empty
 * control and collects field issues through FormChecker. Only when no error is found does it write
 * the text, read it back into a second control and compare the result with the form, warning about
 * fields the text does not keep.
 */
#include "studio/ModelForm.h"

#include <array>
#include <map>

#include "cli/CliSupport.h"
#include "cli/GeneratedPage.h"
#include "model/ModelVocabulary.h"
#include "model/PageParam.h"
#include "model/PageTarnObj.h"
#include "model/PageVar.h"

namespace vx::studio {
namespace {

using cli::toUtf16;
using cli::toUtf8;

// The vocabularies that lifetime, client access and binding fields must match exactly.
constexpr std::array<std::u16string_view, 2> kLifetimes = {lifetime::kPage, lifetime::kSession};
constexpr std::array<std::u16string_view, 3> kAccessModes = {access::kNone, access::kReadOnly, access::kReadWrite};
constexpr std::array<std::u16string_view, 9> kBindings = {
    binding::kConstant,     binding::kPageParameter,     binding::kVariable,
    binding::kPageVariable, binding::kSessionVariable,   binding::kExpression,
    binding::kControl,      binding::kComponentProperty, binding::kNone};

template <std::size_t N>
bool oneOf(const std::array<std::u16string_view, N>& vocabulary, std::u16string_view value) {
  for (const std::u16string_view known : vocabulary) {
    if (known == value) return true;
  }
  return false;
}

template <std::size_t N>
std::string listed(const std::array<std::u16string_view, N>& vocabulary) {
  std::string text;
  for (std::size_t i = 0; i < N; ++i) {
    // Quotes each value, with commas between and "or" before the last: a, b and c give "'a', 'b'
    // or 'c'", and two values give "'a' or 'b'".
    text += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + ("'" + toUtf8(vocabulary[i]) + "'");
  }
  return text;
}

// A missing or null field reads as empty text; a non-string value makes get throw nlohmann's
// type_error.
std::u16string field(const nlohmann::json& object, std::string_view name) {
  const auto found = object.find(std::string(name));
  if (found == object.end() || found->is_null()) return {};
  return toUtf16(found->get<std::string>());
}

// Any section other than parameters or variables is named as a component object.
const char* kindOf(std::string_view section) {
  if (section == kParameters) return "parameter";
  if (section == kVariables) return "variable";
  return "component object";
}

// Gathers errors and warnings into the caller's issue list. It also remembers which record took
// each name, across all sections, so a later clash can say who holds the name.
class FormChecker {
 public:
  explicit FormChecker(std::vector<FieldIssue>& issues) : issues_(issues) {}

  void error(std::string_view section, std::size_t index, std::string_view field, std::string message) {
    issues_.push_back({std::string(section), index, std::string(field), true, std::move(message)});
  }
  void warning(std::string_view section, std::size_t index, std::string_view field, std::string message) {
    issues_.push_back({std::string(section), index, std::string(field), false, std::move(message)});
  }

  // Whether `name` can be added; an error beside it when not.
  bool nameGiven(std::string_view section, std::size_t index, const std::u16string& name) {
    if (!name.empty()) return true;
    error(section, index, "name", "a name is needed: every object of the page is known by its name");
    return false;
  }
  template <std::size_t N>
  void vocabulary(std::string_view section, std::size_t index, std::string_view field,
                  const std::array<std::u16string_view, N>& known, const std::u16string& value) {
    if (!oneOf(known, value)) {
      error(section, index, field, "'" + toUtf8(value) + "' is not one of " + listed(known));
    }
  }
  // After the control refused to add an object by its name.
  void nameInUse(std::string_view section, std::size_t index, const std::u16string& name) {
    // An owner is known only for names added earlier through this checker; a clash with parameter
    // "x" reads "in use by the parameter 'x'".
    const auto owner = owners_.find(name);
    const std::string by = owner != owners_.end() ? " by the " + owner->second : std::string();
    error(section, index, "name", "the name '" + toUtf8(name) + "' is in use" + by + "; names are unique in the page");
  }
  void added(std::string_view section, const std::u16string& name) {
    // emplace keeps the first owner of a name.
    owners_.emplace(name, std::string(kindOf(section)) + " '" + toUtf8(name) + "'");
  }

  bool anyError() const {
    for (const FieldIssue& issue : issues_) {
      if (issue.error) return true;
    }
    return false;
  }

 private:
  std::vector<FieldIssue>& issues_;
  std::map<std::u16string, std::string> owners_;
};

// Warnings for every field the written text does not keep as the form gave it.
void compareWithReadBack(const nlohmann::json& form, const nlohmann::ordered_json& readBack, FormChecker& checker) {
  // Records are compared by position, up to the shorter of the two lists. Only the fields the
  // read-back record has are checked, and a field missing from the form counts as empty.
  for (const std::string_view section : {kParameters, kVariables, kComponents}) {
    const nlohmann::json& given = form.at(std::string(section));
    const nlohmann::ordered_json& kept = readBack.at(std::string(section));
    for (std::size_t i = 0; i < given.size() && i < kept.size(); ++i) {
      for (const auto& [name, value] : kept[i].items()) {
        const std::u16string wanted = field(given[i], name);
        const std::u16string got = toUtf16(value.get<std::string>());
        if (wanted == got) continue;
        std::string why;
        // A double quote in the wanted text is given as the reason.
        if (wanted.find(u'"') != std::u16string::npos)
          why = " (the control drops double quotes when it writes the model)";
        checker.warning(section, i, name, "the object model text keeps this as '" + toUtf8(got) + "'" + why);
      }
    }
  }
}

}  // namespace

ComPtr<CVXServerPageCtrl> controlWithModel(TextEncoding pageEncoding, std::u16string_view modelText,
                                           ModelTextTrace* trace, ModelRead& read) {
  ComPtr<CVXServerPageCtrl> control;
  // Any exit other than OK from creating the control gives a null pointer, and read is left
  // untouched.
  if (cli::createPageControl(std::nullopt, pageEncoding, control) != cli::kExitOk) return nullptr;
  // The trace is attached only for this one read and detached afterwards, so later reads of the
  // control do not report to it.
  control->setReadTrace(trace);
  read.status = control->Read(BStr(modelText));
  // The stop position is taken whatever the status, so a failed read still tells where it stopped.
  read.stopPosition = control->lastReadPosition();
  control->setReadTrace(nullptr);
  return control;
}

nlohmann::ordered_json modelForm(const CVXServerPageCtrl& control) {
  nlohmann::ordered_json parameters = nlohmann::ordered_json::array();
  const CPageParamCollection& params = control.pageParameters();
  for (std::size_t i = 0; i < params.size(); ++i) {
    // Each collection item is cast to its concrete class to reach its fields. Rows keep the
    // collections' order and use the field names that buildModel and compareWithReadBack look up.
    const auto& p = static_cast<const CPageParam&>(params.at(i));
    parameters.push_back({{"name", toUtf8(p.name())}, {"value", toUtf8(p.value())}});
  }
  nlohmann::ordered_json variables = nlohmann::ordered_json::array();
  const CPageVarCollection& vars = control.pageVariables();
  for (std::size_t i = 0; i < vars.size(); ++i) {
    const auto& v = static_cast<const CPageVar&>(vars.at(i));
    variables.push_back({{"name", toUtf8(v.name())},
                         {"value", toUtf8(v.value())},
                         {"lifeTime", toUtf8(v.lifeTime())},
                         {"sessionName", toUtf8(v.sessionName())},
                         {"clientAccess", toUtf8(v.clientAccess())},
                         {"type", toUtf8(v.type())}});
  }
  nlohmann::ordered_json components = nlohmann::ordered_json::array();
  const CPageTarnObjCollection& objects = control.componentObjects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const auto& object = static_cast<const CPageTarnObj&>(objects.at(i));
    const ComponentObjectFields& f = object.fields();
    components.push_back({{"name", toUtf8(object.name())},
                          {"componentName", toUtf8(f.componentName)},
                          {"serverName", toUtf8(f.serverName)},
                          {"interfaceName", toUtf8(f.interfaceName)},
                          {"lifeTime", toUtf8(f.lifeTime)},
                          {"sessionName", toUtf8(f.sessionName)},
                          {"userBinding", toUtf8(f.userBinding)},
                          {"userName", toUtf8(f.userName)},
                          {"passwordBinding", toUtf8(f.passwordBinding)},
                          {"password", toUtf8(f.password)}});
  }
  return {{std::string(kParameters), std::move(parameters)},
          {std::string(kVariables), std::move(variables)},
          {std::string(kComponents), std::move(components)}};
}

BuiltModel buildModel(const nlohmann::json& form, TextEncoding pageEncoding) {
  BuiltModel built;
  FormChecker checker(built.issues);
  ModelRead read;
  // Reading an empty model text gives a control with no records, so the form's records make up the
  // whole model.
  ComPtr<CVXServerPageCtrl> control = controlWithModel(pageEncoding, u"", nullptr, read);
  if (!control) throw std::runtime_error("no server page control could be made");

  // form.at throws when a section is missing.
  const nlohmann::json& parameters = form.at(std::string(kParameters));
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const nlohmann::json& p = parameters.at(i);
    const std::u16string name = field(p, "name");
    if (!checker.nameGiven(kParameters, i, name)) continue;
    // Every failure of AddParameter is reported as the name being in use.
    if (failed(control->AddParameter(BStr(name), BStr(field(p, "value"))))) {
      checker.nameInUse(kParameters, i, name);
    } else {
      checker.added(kParameters, name);
    }
  }
  const nlohmann::json& variables = form.at(std::string(kVariables));
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const nlohmann::json& v = variables.at(i);
    const std::u16string name = field(v, "name");
    // The vocabulary checks come before the name check, so a nameless record still reports its bad
    // values.
    checker.vocabulary(kVariables, i, "lifeTime", kLifetimes, field(v, "lifeTime"));
    checker.vocabulary(kVariables, i, "clientAccess", kAccessModes, field(v, "clientAccess"));
    if (!checker.nameGiven(kVariables, i, name)) continue;
    if (failed(control->AddVariable2(BStr(name), BStr(field(v, "value")), BStr(field(v, "lifeTime")),
                                     BStr(field(v, "sessionName")), BStr(field(v, "clientAccess")),
                                     BStr(field(v, "type"))))) {
      checker.nameInUse(kVariables, i, name);
    } else {
      checker.added(kVariables, name);
    }
  }
  const nlohmann::json& components = form.at(std::string(kComponents));
  for (std::size_t i = 0; i < components.size(); ++i) {
    const nlohmann::json& c = components.at(i);
    const std::u16string name = field(c, "name");
    checker.vocabulary(kComponents, i, "lifeTime", kLifetimes, field(c, "lifeTime"));
    checker.vocabulary(kComponents, i, "userBinding", kBindings, field(c, "userBinding"));
    checker.vocabulary(kComponents, i, "passwordBinding", kBindings, field(c, "passwordBinding"));
    // An empty componentName is an error, but the record is still added when it has a name.
    if (field(c, "componentName").empty()) {
      checker.error(kComponents, i, "componentName",
                    "the component's name is needed (such as Bank/Account): the object's Java type comes from it");
    }
    if (!checker.nameGiven(kComponents, i, name)) continue;
    // The last argument is always passed empty.
    if (failed(control->AddTarnObject(
            BStr(name), BStr(field(c, "componentName")), BStr(field(c, "serverName")), BStr(field(c, "interfaceName")),
            BStr(field(c, "lifeTime")), BStr(field(c, "sessionName")), BStr(field(c, "userBinding")),
            BStr(field(c, "userName")), BStr(field(c, "passwordBinding")), BStr(field(c, "password")), BStr(u"")))) {
      checker.nameInUse(kComponents, i, name);
    } else {
      checker.added(kComponents, name);
    }
  }
  // Any error returns before writing, with the text empty and accepted still false.
  if (checker.anyError()) return built;

  BStr text;
  if (const HRESULT hr = control->Write(&text); failed(hr)) {
    throw std::runtime_error("the control could not write the model (status " + cli::formatStatus(hr) + ")");
  }
  built.text = text.release();
  ModelRead again;
  // Reading the written text into a fresh control shows whether it reads back whole and what
  // values it keeps.
  ComPtr<CVXServerPageCtrl> readBack = controlWithModel(pageEncoding, built.text, nullptr, again);
  if (!readBack) throw std::runtime_error("no server page control could be made");
  if (failed(again.status)) {
    // Saving it would lose the records behind the place where reading stops.
    checker.error("", 0, "",
                  "the object model text the control writes for this model does not read back (status " +
                      cli::formatStatus(again.status) + " at character " + std::to_string(again.stopPosition) + ")");
    return built;
  }
  // Warnings do not block acceptance: the model is accepted with whatever warnings the comparison
  // adds.
  compareWithReadBack(form, modelForm(*readBack), checker);
  built.accepted = true;
  return built;
}

}  // namespace vx::studio
