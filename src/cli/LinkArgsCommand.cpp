// vxsp linkargs: reads a link argument text into a link argument collection,
// created by its ProgID as an editor creates it, and prints the list's text
// form and the four forms of its code.
#include <memory>
#include <string>
#include <string_view>

#include <utf8.h>
#include <nlohmann/json.hpp>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/OutputFile.h"
#include "links/LinkArg.h"
#include "module/ModuleClasses.h"
#include "platform/ClassRegistry.h"

namespace vx::cli {
namespace {

// Filled by the CLI11 parser and shared with the run callback through the pointer made in
// addLinkArgsCommand, so the values outlive the parsing.
struct LinkArgsOptions {
  std::string destination;
  bool json = false;
  std::string output;
  std::string file;
};

// One text the collection hands out: its JSON key, its heading in the
// listing, and the member that makes it.
struct LinkArgsForm {
  const char* key;
  const char* heading;
  // A pointer to a member of the collection interface; runLinkArgs calls it on the created
  // collection through `.*`, so each form needs no code of its own.
  HRESULT (ILinkArgCollection::*member)(BStr*) noexcept;
};

// The order of this table is the order of the listing's sections and, since ordered_json keeps
// insertion order, of the JSON keys after "status".
constexpr LinkArgsForm kForms[] = {
    {"text", "text form (Write)", &ILinkArgCollection::Write},
    {"jsp", "JSP link arguments (GenerateJSP)", &ILinkArgCollection::GenerateJSP},
    {"js", "server JavaScript link arguments (GenerateJavaScript)", &ILinkArgCollection::GenerateJavaScript},
    {"serverJava", "JSP redirect (GenerateServerJava)", &ILinkArgCollection::GenerateServerJava},
    {"serverJavaScript", "server JavaScript redirect (GenerateServerJavaScript)",
     &ILinkArgCollection::GenerateServerJavaScript},
};

// The module's classes are registered first so that the ProgID lookup can find the collection
// class; a lookup failure is answered as is, and nothing is created.
HRESULT createCollection(ComPtr<ILinkArgCollection>* collection) {
  registerServerPageClasses();
  CLSID clsid;
  if (HRESULT hr = ClassRegistry::instance().clsidFromProgId(kLinkArgCollectionProgId, &clsid); failed(hr)) return hr;
  return ClassRegistry::instance().create(clsid, collection);
}

int runLinkArgs(const LinkArgsOptions& options) {
  // The destination is checked before any file is read, so a destination that is not UTF-8 is a
  // usage error even when the input file is also bad.
  if (!utf8::is_valid(options.destination.begin(), options.destination.end())) {
    return usageError("--destination: the destination is not UTF-8");
  }
  std::u16string text;
  std::string error;
  if (!readModelFile(options.file, text, error)) return usageError(error);
  // Refuses an output that already exists as the same regular file as the input, before anything
  // is created or written.
  if (!checkNotAnInput(options.output, {options.file}, error)) return usageError(error);

  ComPtr<ILinkArgCollection> collection;
  if (HRESULT hr = createCollection(&collection); failed(hr)) {
    reportError("creating a link argument collection failed with status " + formatStatus(hr));
    return kExitFailureStatus;
  }
  if (HRESULT hr = collection->put_destination(BStr(toUtf16(options.destination))); failed(hr)) {
    reportError("setting the destination failed with status " + formatStatus(hr));
    return kExitFailureStatus;
  }
  // The read status is kept rather than answered at once: a failed read can still be listed when
  // the output is standard output.
  const HRESULT readStatus = collection->Read(BStr(text));
  const auto* concrete = dynamic_cast<const CLinkArgCollection*>(collection.get());
  // The stop position and the expected text are known only to the concrete collection; any other
  // implementation gives position 0 and an empty expectation.
  const std::size_t position = concrete ? concrete->lastReadPosition() : 0;
  const std::u16string_view expected = concrete ? concrete->lastReadExpected() : std::u16string_view();
  // With a file output a failed read ends here, before any generator runs. With standard output
  // the listing of what was read is printed first, and the failure is reported afterwards.
  if (failed(readStatus) && !namesStandardOutput(options.output)) {
    // A command that fails leaves its output file as it was: a listing of
    // what was read before the fault is not the list.
    reportError(textReadFailure(options.file, text, "the link argument text", readStatus, position, expected) + "; " +
                quotedPath(options.output) + " is left as it was");
    return kExitFailureStatus;
  }

  nlohmann::ordered_json json = {{"status", formatStatus(readStatus)}};
  std::string listing;
  for (const LinkArgsForm& form : kForms) {
    BStr generated;
    // Any form that fails ends the command before anything is written, so the output holds all
    // five forms or nothing.
    if (HRESULT hr = ((*collection).*form.member)(&generated); failed(hr)) {
      reportError(std::string(form.heading) + " of '" + options.file + "' failed with status " + formatStatus(hr));
      return kExitFailureStatus;
    }
    std::string utf8 = toUtf8(generated.view());
    listing += "== " + std::string(form.heading) + "\n" + utf8;
    // Each section ends in a newline. For example, "a=b" gives "== text form (Write)\na=b\n",
    // while an empty form adds only its heading line.
    if (!utf8.empty() && utf8.back() != '\n') listing += '\n';
    json[form.key] = std::move(utf8);
  }

  const std::string out = options.json ? jsonLine(json) : listing;
  if (!writeOutput(options.output, out, error)) return usageError(error);
  // Only standard output reaches this point with a failed read; the error goes to standard error
  // after the listing, and the exit status still reports failure.
  if (failed(readStatus)) {
    reportError(textReadFailure(options.file, text, "the link argument text", readStatus, position, expected));
    return kExitFailureStatus;
  }
  return kExitOk;
}

}  // namespace

// The options sit in a shared pointer so that the returned runner, which runs after parsing, still
// owns them.
Command addLinkArgsCommand(CLI::App& app) {
  auto options = std::make_shared<LinkArgsOptions>();
  CLI::App* command = app.add_subcommand(
      "linkargs",
      "Read a link argument text into a link argument collection and print its text form, the link arguments "
      "and the redirect for JSP and server JavaScript");
  command->add_option("--destination", options->destination, "The link's or redirect's destination (default: empty)");
  command->add_flag("--json", options->json,
                    "Print {\"status\", \"text\", \"jsp\", \"js\", \"serverJava\", \"serverJavaScript\"} as one "
                    "JSON object");
  command->add_option("-o,--output", options->output,
                      "Write to this file (whole or not at all; '-' is standard output) instead of stdout");
  command->add_option("FILE", options->file, "Link argument text, UTF-8")->required();
  return {command, [options] { return runLinkArgs(*options); }};
}

}  // namespace vx::cli
