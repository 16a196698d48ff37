// vxsp register: registers the module (or with --unregister removes it) by
// loading it and calling its entry point, as the platform's registration tool
// does.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "platform/ModuleLoader.h"
#include "platform/Registry.h"

namespace vx::cli {
namespace {

struct RegisterOptions {
  bool unregister = false;
  std::string registry;
  std::string module;
};

// libvxserverpage.so in vxsp's own folder: the build folder, or where both are installed.
std::string defaultModulePath() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "libvxserverpage.so";
  return (self.parent_path() / "libvxserverpage.so").string();
}

std::string meaningOf(HRESULT status, bool unregister) {
  const std::string verb = unregister ? "unregistered" : "registered";
  switch (status) {
    case SELFREG_E_TYPELIB: return "the type library could not be " + verb + ", so nothing was changed";
    case SELFREG_E_CLASS: return "the classes could not be " + verb + ", so nothing was changed";
    default: return unregister ? "the module could not be unregistered" : "the module could not be registered";
  }
}

int runRegister(const RegisterOptions& options) {
  std::error_code error;
  const std::string modulePath = options.module.empty() ? defaultModulePath() : options.module;
  const std::filesystem::path absolute = std::filesystem::absolute(modulePath, error);
  if (error || !std::filesystem::is_regular_file(absolute, error)) {
    return usageError("cannot load the module '" + modulePath + "': no such file");
  }
  // The module reads where the registry is when its entry point runs.
  if (!options.registry.empty() && ::setenv("VXSP_REGISTRY", options.registry.c_str(), 1) != 0) {
    return usageError("cannot name the registry '" + options.registry + "'");
  }

  ModuleEntryPoints entry;
  std::string reason;
  if (const HRESULT hr = loadModule(absolute.string(), &entry, &reason); failed(hr)) {
    return usageError("cannot load the module '" + modulePath + "': " + reason);
  }
  const char* name = options.unregister ? "DllUnregisterServer" : "DllRegisterServer";
  const HRESULT status = options.unregister ? entry.unregisterServer() : entry.registerServer();
  std::cout << name << ": " << formatStatus(status) << "\nmodule: " << absolute.string()
            << "\nregistry: " << registryPath() << '\n';
  freeUnusedModules();
  if (failed(status)) {
    reportError(std::string(name) + " of '" + modulePath + "' failed with status " + formatStatus(status) + ": " +
                meaningOf(status, options.unregister) + " (registry '" + registryPath() + "')");
    return kExitFailureStatus;
  }
  return kExitOk;
}

}  // namespace

Command addRegisterCommand(CLI::App& app) {
  auto options = std::make_shared<RegisterOptions>();
  CLI::App* command = app.add_subcommand(
      "register",
      "Register the module libvxserverpage.so (its type library and classes) in the registry, or remove it");
  command->add_flag("--unregister", options->unregister, "Remove the module's keys instead");
  command->add_option("--registry", options->registry,
                      "Registry file (default: $VXSP_REGISTRY, else ~/.config/vxserverpage/registry)");
  command->add_option("MODULE", options->module, "The module file (default: libvxserverpage.so beside vxsp)");
  return {command, [options] { return runRegister(*options); }};
}

}  // namespace vx::cli
