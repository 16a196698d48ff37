// vxsp: the command-line face of the server page control.
#include <exception>
#include <new>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "host/LargePageAllocator.h"
#include "studio/StudioCommand.h"

int main(int argc, char** argv) {
  using namespace vx::cli;
  // vxsp runs once and ends: memory it frees is better kept for its next texts.
  vx::keepFreedMemoryInProcess();
  CLI::App app{
      "Reads and writes server page object models and page trees, the way an editor drives the "
      "server page control.",
      "vxsp"};
  app.set_version_flag("--version", "vxsp " VX_VERSION);
  app.require_subcommand(1);
  const std::vector<Command> commands = {addModelCommand(app), addTreeCommand(app), addGenerateCommand(app),
                                         addBuildCommand(app), addCheckCommand(app), addControlsCommand(app),
                                         addLinkArgsCommand(app), addRegisterCommand(app),
                                         addTypelibCommand(app), addRunCommand(app), vx::studio::addStudioCommand(app)};

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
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
