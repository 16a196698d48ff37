// vxsp typelib: prints the module's type library, which is made from the
// dispatch tables the objects answer late-bound calls with, and the property
// page's dialog.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/OutputFile.h"
#include "module/PropertyPage.h"
#include "module/TypeLibrary.h"
#include "platform/TypeInfo.h"

namespace vx::cli {
namespace {

struct TypelibOptions {
  bool json = false;
  std::string output;
};

// Method and MethodNoResult both print as "method"; they differ only in the result resultOf shows.
// "?" answers a value outside the enumerators.
const char* kindName(DispKind kind) {
  switch (kind) {
    case DispKind::PropertyGet: return "propget";
    case DispKind::PropertyPut: return "propput";
    case DispKind::Method:
    case DispKind::MethodNoResult: return "method";
  }
  return "?";
}

// An out parameter gets a "*" after its type name, so an out BSTR reads "BSTR*".
std::string typeOf(const DispParam& param) { return toUtf8(typeName(param.type)) + (param.out ? "*" : ""); }

// The result is held as the last entry of params, read only when hasResult is true; otherwise
// "void".
std::string resultOf(const DispMember& member) {
  return member.hasResult() ? toUtf8(typeName(member.params.back().type)) : "void";
}

// A major version of 1 and minor of 0 give "1.0".
std::string version(const TypeLibrary& library) {
  return std::to_string(library.majorVersion) + "." + std::to_string(library.minorVersion);
}

// "[id(1), propget] IDispatch* variables", "[id(1), propput] name = BSTR",
// "[id(101)] void AddParameter(BSTR name, BSTR value)".
std::string memberLine(const DispMember& member) {
  std::string line = "[id(" + std::to_string(member.id) + ")";
  // Only the two property kinds get a kind tag; a method shows its id alone.
  if (member.kind == DispKind::PropertyGet || member.kind == DispKind::PropertyPut) {
    line += std::string(", ") + kindName(member.kind);
  }
  line += "] ";
  const auto arguments = member.arguments();
  if (member.kind == DispKind::PropertyPut) {
    // A put shows its first argument's type as the value assigned, or "?" when it has no argument.
    return line + toUtf8(member.name) + " = " + (arguments.empty() ? "?" : typeOf(arguments[0]));
  }
  line += resultOf(member) + " " + toUtf8(member.name);
  // A getter without arguments reads like a field; one with arguments gets a parameter list like a
  // method.
  if (member.kind == DispKind::PropertyGet && arguments.empty()) return line;
  line += "(";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) line += ", ";
    // An out argument is marked twice: "[out] " here and "*" from typeOf, as in "[out] BSTR*
    // value".
    if (arguments[i].out) line += "[out] ";
    line += typeOf(arguments[i]) + " " + toUtf8(member.paramName(i));
  }
  return line + ")";
}

// Builds the text listing in a fixed order: the library header and a blank line, one line per
// class, each interface followed by its members indented two spaces, then the dialog line and its
// controls.
std::string listing() {
  const TypeLibrary& library = typeLibrary();
  std::string out = "library " + toUtf8(library.name) + " " + version(library) + " " + library.libid.toString() +
                    " \"" + toUtf8(library.helpString) + "\"\n\n";
  for (const TypeLibraryClass& cls : library.classes) {
    out += "class " + toUtf8(cls.name) + " " + cls.clsid.toString() + " " + toUtf8(cls.progId) + ": " +
           (cls.defaultInterface.empty() ? std::string("property page") : "interface " + toUtf8(cls.defaultInterface)) +
           "\n";
  }
  for (const TypeLibraryInterface& i : library.interfaces) {
    // Each interface line names both the interface and its dispatch interface, with the IID of
    // each.
    out += "\ninterface " + toUtf8(i.name) + " " + i.iid.toString() + ", dispatch interface " +
           toUtf8(dispatchInterfaceName(i.name)) + " " + i.dispIid.toString() + "\n";
    for (const DispMember& member : i.members) out += "  " + memberLine(member) + "\n";
  }
  const DialogTemplate& dialog = propertyPageDialog();
  out += "\nproperty page: dialog " + std::to_string(dialog.resourceId) + " \"" + toUtf8(dialog.caption) + "\", " +
         std::to_string(dialog.width) + " x " + std::to_string(dialog.height) + " dialog units, " +
         std::to_string(dialog.fontPoints) + " pt " + toUtf8(dialog.fontName) + "\n";
  for (const DialogControl& control : dialog.controls) {
    out += "  " + toUtf8(control.kind) + " at " + std::to_string(control.x) + ", " + std::to_string(control.y) + ", " +
           std::to_string(control.width) + " x " + std::to_string(control.height) + ": \"" + toUtf8(control.text) +
           "\"\n";
  }
  return out;
}

// ordered_json keeps keys in insertion order, so the JSON follows the same layout as the listing.
nlohmann::ordered_json asJson() {
  using json = nlohmann::ordered_json;
  const TypeLibrary& library = typeLibrary();
  json classes = json::array();
  for (const TypeLibraryClass& cls : library.classes) {
    classes.push_back({{"name", toUtf8(cls.name)},
                       {"clsid", cls.clsid.toString()},
                       {"progId", toUtf8(cls.progId)},
                       {"interface", cls.defaultInterface.empty() ? json() : json(toUtf8(cls.defaultInterface))}});
  }
  json interfaces = json::array();
  for (const TypeLibraryInterface& i : library.interfaces) {
    json members = json::array();
    for (const DispMember& member : i.members) {
      json parameters = json::array();
      const auto arguments = member.arguments();
      for (std::size_t k = 0; k < arguments.size(); ++k) {
        parameters.push_back({{"name", toUtf8(member.paramName(k))},
                              {"type", toUtf8(typeName(arguments[k].type))},
                              {"out", arguments[k].out}});
      }
      members.push_back({{"name", toUtf8(member.name)},
                         {"id", member.id},
                         {"kind", kindName(member.kind)},
                         {"parameters", std::move(parameters)},
                         {"result", member.hasResult() ? json(resultOf(member)) : json()}});
    }
    interfaces.push_back({{"name", toUtf8(i.name)},
                          {"iid", i.iid.toString()},
                          {"dispatch", toUtf8(dispatchInterfaceName(i.name))},
                          {"dispatchIid", i.dispIid.toString()},
                          {"members", std::move(members)}});
  }
  const DialogTemplate& dialog = propertyPageDialog();
  json controls = json::array();
  for (const DialogControl& control : dialog.controls) {
    controls.push_back({{"kind", toUtf8(control.kind)},
                        {"x", control.x},
                        {"y", control.y},
                        {"width", control.width},
                        {"height", control.height},
                        {"text", toUtf8(control.text)}});
  }
  return {{"library",
           {{"name", toUtf8(library.name)},
            {"libid", library.libid.toString()},
            {"version", version(library)},
            {"helpString", toUtf8(library.helpString)}}},
          {"classes", std::move(classes)},
          {"interfaces", std::move(interfaces)},
          {"propertyPage",
           {{"dialog", dialog.resourceId},
            {"caption", toUtf8(dialog.caption)},
            {"width", dialog.width},
            {"height", dialog.height},
            {"font", {{"name", toUtf8(dialog.fontName)}, {"points", dialog.fontPoints}}},
            {"controls", std::move(controls)}}}};
}

int runTypelib(const TypelibOptions& options) {
  // The JSON is dumped compact, as one line, with a newline added; the listing already ends in
  // one.
  const std::string out = options.json ? asJson().dump() + "\n" : listing();
  std::string error;
  // A write failure goes through usageError, the same path as a bad command line.
  if (!writeOutput(options.output, out, error)) return usageError(error);
  return kExitOk;
}

}  // namespace

Command addTypelibCommand(CLI::App& app) {
  auto options = std::make_shared<TypelibOptions>();
  CLI::App* command = app.add_subcommand(
      "typelib", "Print the module's type library (interfaces, members, classes) and its property page's dialog");
  command->add_flag("--json", options->json, "Print it as one JSON object");
  command->add_option("-o,--output", options->output, "Write to this file (whole or not at all) instead of stdout");
  // The lambda holds the shared options, so the values CLI11 parses into them are still alive when
  // the command runs after parsing.
  return {command, [options] { return runTypelib(*options); }};
}

}  // namespace vx::cli
