#pragma once
// The subcommands of vxsp. Each one registers its options on the application
// and hands back the function that runs it once the command line is parsed.
#include <functional>

#include <CLI/CLI.hpp>

namespace vx::cli {

struct Command {
  CLI::App* subcommand = nullptr;  // parsed() tells whether it was chosen
  std::function<int()> run;        // answers the process exit code (see CliSupport.h)
};

// vxsp model [--json] [-o OUT] FILE: reads an object model text into a server
// page control and writes it back.
Command addModelCommand(CLI::App& app);

// vxsp tree [--html] [-o OUT] PAGE: parses a page into the page tree and prints
// its outline, or writes the tree back as HTML.
Command addTreeCommand(CLI::App& app);

// vxsp generate, vxsp build and vxsp controls: generate a page's server code,
// write it as one deployable page, list the page's form controls.
Command addGenerateCommand(CLI::App& app);
Command addBuildCommand(CLI::App& app);
Command addControlsCommand(CLI::App& app);

// vxsp check [--target jsp|js|both] [--model FILE] [--json] PAGE...: reports
// a page's mistakes before generation.
Command addCheckCommand(CLI::App& app);

// vxsp linkargs [--destination D] [--json] [-o OUT] FILE: reads a link
// argument text into a link argument collection and prints its code.
Command addLinkArgsCommand(CLI::App& app);

// vxsp register [--unregister] [--registry FILE] [MODULE]: calls the module's
// DllRegisterServer (or DllUnregisterServer) and prints its status.
Command addRegisterCommand(CLI::App& app);

// vxsp typelib [--json] [-o OUT]: prints the module's type library (its
// interfaces, their members and the classes) and the property page's dialog.
Command addTypelibCommand(CLI::App& app);

// vxsp run [--port N] [--work DIR] [--war OUT.war] SITEDIR: serves a site
// folder with the Java server, building pages again as they change.
Command addRunCommand(CLI::App& app);

}  // namespace vx::cli
