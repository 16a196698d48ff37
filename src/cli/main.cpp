// vxsp: the command-line face of the server page control.
#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "check/NearestName.h"
#include "cli/CliSupport.h"
#include "cli/CommandReference.h"
#include "cli/Commands.h"
#include "host/LargePageAllocator.h"
#include "studio/StudioCommand.h"

namespace {

using namespace vx::cli;

// "; did you mean 'X'?" for a word near one of `known`, else nothing.
std::string didYouMean(std::string_view word, const std::vector<std::string>& known) {
  const std::optional<std::string> nearest = vx::check::nearestName(word, known);
  return nearest ? "; did you mean '" + *nearest + "'?" : "";
}

// The subcommand a command line names first, when it is none of the
// application's (a misspelt one): CLI11 would only say that a subcommand is
// required. Answers the message, or nothing.
std::optional<std::string> unknownSubcommand(const CLI::App& app, int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') return std::nullopt;
  const std::string_view word = argv[1];
  std::vector<std::string> names;
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (command->get_name() == word) return std::nullopt;
    names.push_back(command->get_name());
  }
  return "unknown subcommand '" + std::string(word) + "'" + didYouMean(word, names) +
         " (vxsp --help lists the subcommands)";
}

// The arguments an ExtrasError names: its message ends in ": " and them,
// blank-separated ("The following arguments were not expected: --modle x").
std::vector<std::string> unexpectedArguments(const CLI::ParseError& error) {
  const std::string text = error.what();
  std::vector<std::string> words;
  const std::size_t colon = text.find(": ");
  if (colon == std::string::npos) return words;
  std::size_t at = colon + 2;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// For a parse error on arguments that no option takes: a message naming each
// unknown option with the nearest option of the chosen subcommand. Nothing
// when no unknown option is among them.
std::optional<std::string> unknownOptions(const CLI::App& app, const CLI::ParseError& error, int argc, char** argv) {
  // The subcommand is the first argument (main refuses any other first word).
  if (argc < 2) return std::nullopt;
  const CLI::App* chosen = nullptr;
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (command->get_name() == argv[1]) chosen = command;
  }
  if (!chosen) return std::nullopt;
  const CLI::App& command = *chosen;
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    for (const std::string& name : option->get_snames()) names.push_back("-" + name);
  }
  std::string message;
  for (const std::string& argument : unexpectedArguments(error)) {
    if (argument.size() < 2 || argument[0] != '-') continue;
    const std::string name = argument.substr(0, argument.find('='));
    if (!message.empty()) message += "\nvxsp: ";
    message += command.get_name() + ": unknown option '" + name + "'" + didYouMean(name, names) + " (vxsp " +
               command.get_name() + " --help lists its options)";
  }
  if (message.empty()) return std::nullopt;
  return message;
}

}  // namespace

int main(int argc, char** argv) {
  // vxsp runs once and ends: memory it frees is better kept for its next texts.
  vx::keepFreedMemoryInProcess();
  CLI::App app{
      "Reads and writes server page object models and page trees, the way an editor drives the "
      "server page control.",
      "vxsp"};
  app.set_version_flag("--version", "vxsp " VX_VERSION);
  app.footer(
      "Exit codes: 0 done; 1 the input was read but is wrong (a model that does not read, a finding that is an "
      "error, a page of a site that failed); 2 the command could not do its work (a bad command line, a file that "
      "cannot be read, an output that cannot be written).");
  app.require_subcommand(1);
  const std::vector<Command> commands = {addModelCommand(app),
                                         addTreeCommand(app),
                                         addGenerateCommand(app),
                                         addBuildCommand(app),
                                         addCheckCommand(app),
                                         addControlsCommand(app),
                                         addLinkArgsCommand(app),
                                         addRegisterCommand(app),
                                         addTypelibCommand(app),
                                         addRunCommand(app),
                                         vx::studio::addStudioCommand(app),
                                         addCompletionCommand(app),
                                         addManCommand(app, VX_VERSION)};

  if (const std::optional<std::string> message = unknownSubcommand(app, argc, argv)) {
    reportError(*message);
    return kExitUsage;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
      if (const std::optional<std::string> message = unknownOptions(app, e, argc, argv)) {
        reportError(*message);
        return kExitUsage;
      }
    }
    // Help and version answer 0; every other parse error is a usage error.
    return app.exit(e) == 0 ? kExitOk : kExitUsage;
  }

  try {
    for (const Command& command : commands) {
      if (command.subcommand->parsed()) return command.run();
    }
  } catch (const std::bad_alloc&) {
    reportError("out of memory");
    return kExitFailureStatus;
  } catch (const std::exception& e) {
    reportError(std::string("unexpected failure: ") + e.what());
    return kExitFailureStatus;
  }
  return kExitUsage;
}
