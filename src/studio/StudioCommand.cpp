#include "studio/StudioCommand.h"

#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "cli/CliSupport.h"
#include "cli/StopSignals.h"
#include "studio/StudioServer.h"

namespace vx::studio {
namespace {

// How often the thread that waits for a stop signal looks whether the server
// ended without one.
constexpr auto kStopPoll = std::chrono::milliseconds(100);

int runStudio(const StudioSettings& settings) {
  // The stop signals are held back on every thread (the server's threads
  // inherit the mask) and taken by one thread, which stops the server: a
  // request being answered, a save among them, ends as it would.
  cli::StopSignals stopSignals;

  StudioServer server;
  std::string error;
  if (!server.start(settings, error)) return cli::usageError(error);
  std::cout << "vxsp studio: serving " << settings.siteFolder << " at " << server.url() << std::endl;
  std::cout << "vxsp studio: open that address in a browser; Ctrl-C stops the studio" << std::endl;

  std::atomic<bool> ended{false};
  std::thread stopper([&] {
    while (!ended.load()) {
      if (stopSignals.waitFor(kStopPoll) != 0) {
        server.stop();
        return;
      }
    }
  });
  const bool served = server.serve();
  ended = true;  // a server that could not answer requests ended without a signal
  stopper.join();
  if (!served) {
    cli::reportError("the studio could not answer requests on " + server.url());
    return cli::kExitFailureStatus;
  }
  const std::vector<std::string> unsaved = server.unsavedPages();
  for (const std::string& page : unsaved) cli::reportError("note: the changes to '" + page + "' were not saved");
  std::cout << "vxsp studio: stopped" << std::endl;
  return cli::kExitOk;
}

}  // namespace

cli::Command addStudioCommand(CLI::App& app) {
  auto settings = std::make_shared<StudioSettings>();
  CLI::App* command = app.add_subcommand(
      "studio",
      "Serve a design view of a site's pages on this machine: their controls, object models and generated code, "
      "editable in a browser");
  command->add_option("--port", settings->port, "Listen on this port of 127.0.0.1 (default: any free port)")
      ->check(CLI::Range(0, 65535));
  command
      ->add_option("--run-url", settings->runUrl,
                   "Where `vxsp run` serves the site (such as http://127.0.0.1:8080/): each page then links "
                   "to its running page")
      ->check([](const std::string& url) {
        return url.starts_with("http://") || url.starts_with("https://")
                   ? std::string()
                   : std::string("an http:// or https:// address is needed");
      });
  command
      ->add_option("SITEDIR", settings->siteFolder,
                   "The site folder: its .html and .htm pages, each with "
                   "the .vxmodel file beside it")
      ->required();
  return {command, [settings] { return runStudio(*settings); }};
}

}  // namespace vx::studio
