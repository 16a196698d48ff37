// vxsp register and vxsp typelib, run as a script would run them.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/Registry.h"
#include "support/VxspRunner.h"

namespace vx {
namespace {

using test::readFile;
using test::RunResult;
using test::runVxsp;
using test::ScratchDir;

// Registers into a scratch registry file, checks the printed status, module and registry lines,
// then unregisters the same module by path.
TEST(CliRegister, RegistersTheModuleBesideVxspAndRemovesItAgain) {
  ScratchDir dir;
  const std::string registry = (dir.path() / "registry").string();
  const RunResult registered = runVxsp({"register", "--registry", registry});
  ASSERT_EQ(registered.exitCode, 0) << registered.err;
  // Canonical, because both the output and the InprocServer32 value carry the resolved module
  // path.
  const std::string module = std::filesystem::canonical(VX_MODULE_PATH).string();
  EXPECT_EQ(registered.out, "DllRegisterServer: 0x00000000\nmodule: " + module + "\nregistry: " + registry + "\n");
  RegistryKeys keys;
  ASSERT_EQ(readRegistry(registry, &keys), S_OK);
  EXPECT_EQ(keys.value("CLSID\\{A5A50717-0000-43CE-B710-87D698556C44}\\InprocServer32"), module);

  const RunResult removed = runVxsp({"register", "--unregister", "--registry", registry, VX_MODULE_PATH});
  ASSERT_EQ(removed.exitCode, 0) << removed.err;
  EXPECT_TRUE(removed.out.starts_with("DllUnregisterServer: 0x00000000\n")) << removed.out;
  ASSERT_EQ(readRegistry(registry, &keys), S_OK);
  // After unregistering, no key at all is left behind.
  EXPECT_TRUE(keys.empty());
}

// Exit code 1 means the module was loaded but its entry point failed; exit code 2 means the module
// could not be found or loaded.
TEST(CliRegister, FailuresAndBadModules) {
  ScratchDir dir;
  // A folder where the registry file should be: the module answers 0x80040200.
  const RunResult unwritable = runVxsp({"register", "--registry", dir.path().string()});
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_TRUE(unwritable.out.starts_with("DllRegisterServer: 0x80040200\n")) << unwritable.out;
  EXPECT_NE(unwritable.err.find("failed with status 0x80040200: the type library could not be registered"),
            std::string::npos)
      << unwritable.err;
  // An unregistration that fails says so, not that something could not be registered.
  const RunResult notRemoved = runVxsp({"register", "--unregister", "--registry", dir.path().string()});
  EXPECT_EQ(notRemoved.exitCode, 1);
  EXPECT_TRUE(notRemoved.out.starts_with("DllUnregisterServer: 0x80040200\n")) << notRemoved.out;
  EXPECT_NE(notRemoved.err.find("DllUnregisterServer of '"), std::string::npos) << notRemoved.err;
  EXPECT_NE(notRemoved.err.find("0x80040200: the type library could not be unregistered"), std::string::npos)
      << notRemoved.err;

  const std::string registry = (dir.path() / "registry").string();
  const RunResult missing = runVxsp({"register", "--registry", registry, (dir.path() / "none.so").string()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("none.so': no such file"), std::string::npos) << missing.err;

  const std::filesystem::path text = dir.path() / "text.so";
  std::ofstream(text) << "not a module";
  const RunResult notModule = runVxsp({"register", "--registry", registry, text.string()});
  EXPECT_EQ(notModule.exitCode, 2);
  EXPECT_NE(notModule.err.find("cannot load the module"), std::string::npos) << notModule.err;
  // The registry file is never created when the module does not load.
  EXPECT_FALSE(std::filesystem::exists(registry));
}

TEST(CliTypelib, ListsTheTypeLibraryAndThePropertyPage) {
  const RunResult listing = runVxsp({"typelib"});
  ASSERT_EQ(listing.exitCode, 0) << listing.err;
  // The plain listing must match the stored reference text exactly.
  EXPECT_EQ(listing.out, readFile(std::string(VX_TEST_DATA_DIR) + "/module/typelib.txt"));

  const RunResult json = runVxsp({"typelib", "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const auto parsed = nlohmann::json::parse(json.out);
  EXPECT_EQ(parsed.at("library").at("version"), "10.5");
  EXPECT_EQ(parsed.at("classes").size(), 3u);
  // Eleven interfaces, the same number of objects the in-process type library test reaches.
  EXPECT_EQ(parsed.at("interfaces").size(), 11u);
  const auto& control = parsed.at("interfaces").at(0);
  EXPECT_EQ(control.at("name"), "IVXServerPage");
  EXPECT_EQ(control.at("dispatch"), "_DVXServerPage");
  const auto write = std::find_if(control.at("members").begin(), control.at("members").end(),
                                  [](const auto& m) { return m.at("name") == "Write"; });
  ASSERT_NE(write, control.at("members").end());
  EXPECT_EQ(write->at("id"), 105);
  EXPECT_EQ(write->at("result"), "BSTR");
  // 7 is the x position of the property page's only control, as in its dialog template.
  EXPECT_EQ(parsed.at("propertyPage").at("controls").at(0).at("x"), 7);
}

}  // namespace
}  // namespace vx
