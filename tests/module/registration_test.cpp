// The registry file and what registration writes into it: the text form,
// where the file lives, writes under a lock that lose nothing, and a class
// registration that fails.
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "module/ModuleClasses.h"
#include "module/ModuleTestSupport.h"
#include "module/Registration.h"
#include "platform/Registry.h"

namespace vx {
namespace {

using test::TemporaryRegistry;

TEST(Registry, TextFormReadsBackWithEscapesEmptyKeysAndAnyCase) {
  RegistryKeys keys;
  ASSERT_TRUE(keys.setValue("CLSID\\{A5A50717-0000-43CE-B710-87D698556C44}\\InprocServer32", "", "/opt/a b/lib.so"));
  ASSERT_TRUE(
      keys.setValue("CLSID\\{A5A50717-0000-43CE-B710-87D698556C44}\\InprocServer32", "ThreadingModel", "Apartment"));
  ASSERT_TRUE(keys.setValue("Odd", "@", "quote \" backslash \\ line\nend"));
  ASSERT_TRUE(keys.setValue("Odd\\Empty", "@", ""));
  const std::string text = keys.text();
  EXPECT_NE(text.find("[CLSID\\{A5A50717-0000-43CE-B710-87D698556C44}\\InprocServer32] @=\"/opt/a b/lib.so\" "
                      "ThreadingModel=\"Apartment\"\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("[Odd] @=\"quote \\\" backslash \\\\ line\\nend\"\n"), std::string::npos) << text;

  RegistryKeys read;
  ASSERT_TRUE(RegistryKeys::parse(text + "\n# a comment\n  [Bare]\r\n", &read));
  EXPECT_EQ(read.text(), text + "[Bare]\n");
  EXPECT_EQ(read.value("odd"), "quote \" backslash \\ line\nend");
  EXPECT_EQ(read.value("clsid\\{a5a50717-0000-43ce-b710-87d698556c44}\\inprocserver32", "threadingmodel"), "Apartment");
  EXPECT_TRUE(read.hasKey("BARE"));
  EXPECT_EQ(read.value("Bare"), std::nullopt);
  EXPECT_TRUE(read.hasSubkeys("Odd"));
  EXPECT_TRUE(read.removeTree("ODD"));
  EXPECT_FALSE(read.hasKey("Odd\\Empty"));
}

TEST(Registry, MalformedTextNamesItsLine) {
  struct Row {
    const char* text;
    std::size_t line;
  } rows[] = {
      {"[A] @=unquoted\n", 1},            // a value must be quoted
      {"# ok\n[A] @=\"open\n", 2},        // no closing quote
      {"[A] @=\"x\"y=\"z\"\n", 1},        // values are separated by blanks
      {"A @=\"x\"\n", 1},                 // no key path
      {"[A]\n[a]\n", 2},                  // the same key twice (keys ignore case)
      {"[A] na me=\"x\"\n", 1},           // a value name is one word
      {"[A\\\\B]\n", 1},                  // an empty key name inside the path
      {"[A] @=\"bad \\t escape\"\n", 1},  // only \" \\ and \n are escapes
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    RegistryKeys keys;
    keys.setValue("Kept", "@", "1");
    std::size_t line = 0;
    EXPECT_FALSE(RegistryKeys::parse(row.text, &keys, &line));
    EXPECT_EQ(line, row.line);
    EXPECT_EQ(keys.value("Kept"), "1") << "a failed parse leaves the keys alone";
  }
  RegistryKeys keys;
  EXPECT_FALSE(keys.setValue("A]B", "@", "x")) << "a key the file cannot hold";
  EXPECT_FALSE(keys.setValue("A", "two words", "x"));
  EXPECT_TRUE(keys.empty());
}

TEST(Registry, PathComesFromTheEnvironment) {
  struct Row {
    const char* registry;
    const char* xdg;
    const char* home;
    std::string expected;
  } rows[] = {
      {"/tmp/r", "/x", "/h", "/tmp/r"},
      {"", "/x", "/h", "/x/vxserverpage/registry"},
      {nullptr, "relative", "/h", "/h/.config/vxserverpage/registry"},  // XDG folders must be absolute
      {nullptr, nullptr, "/h", "/h/.config/vxserverpage/registry"},
  };
  TemporaryRegistry restoreRegistry;
  const std::string xdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  auto set = [](const char* name, const char* value) {
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  };
  for (const Row& row : rows) {
    set("VXSP_REGISTRY", row.registry);
    set("XDG_CONFIG_HOME", row.xdg);
    set("HOME", row.home);
    EXPECT_EQ(registryPath(), row.expected);
  }
  set("XDG_CONFIG_HOME", xdg.empty() ? nullptr : xdg.c_str());
  set("HOME", home.empty() ? nullptr : home.c_str());
}

TEST(Registry, WritersAtOnceLoseNothing) {
  TemporaryRegistry registry;
  constexpr int kWriters = 8;
  constexpr int kKeysEach = 20;
  std::vector<std::thread> writers;
  std::vector<HRESULT> statuses(kWriters * kKeysEach, E_FAIL);
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      for (int k = 0; k < kKeysEach; ++k) {
        statuses[w * kKeysEach + k] = updateRegistry(registry.path(), [&](RegistryKeys& keys) {
          keys.setValue("Writer" + std::to_string(w) + "\\Key" + std::to_string(k), "@", std::to_string(k));
          return S_OK;
        });
      }
    });
  }
  for (std::thread& t : writers) t.join();
  EXPECT_TRUE(std::all_of(statuses.begin(), statuses.end(), [](HRESULT hr) { return hr == S_OK; }));
  EXPECT_EQ(registry.keys().keyPaths().size(), static_cast<std::size_t>(kWriters * kKeysEach));
}

TEST(Registry, FailingEditLeavesTheFileAsItWas) {
  constexpr HRESULT kRefused = static_cast<HRESULT>(0x80070005u);
  TemporaryRegistry registry;
  ASSERT_EQ(
      updateRegistry(registry.path(), [](RegistryKeys& keys) { return keys.setValue("A", "@", "1") ? S_OK : E_FAIL; }),
      S_OK);
  const std::string before = test::readFile(registry.path());
  EXPECT_EQ(updateRegistry(registry.path(),
                           [](RegistryKeys& keys) {
                             keys.removeTree("A");
                             return kRefused;
                           }),
            kRefused);
  EXPECT_EQ(test::readFile(registry.path()), before);
}

HRESULT failingClassRegistration(RegistryKeys&, const ModuleClass&, const RegistrationTarget&, bool) { return E_FAIL; }

// Registration and unregistration are each one update of the file: a class
// that cannot be written fails the whole of it (0x80040201) and leaves the
// registry as it was, type library included.
TEST(Registration, FailingClassLeavesTheRegistryAsItWas) {
  TemporaryRegistry registry;
  const std::span<const ModuleClass> real = moduleClasses();
  std::vector<ModuleClass> classes(real.begin(), real.end());
  classes.back().updateRegistry = &failingClassRegistration;
  const RegistrationTarget target{registry.path(), "/opt/vx/libvxserverpage.so"};

  EXPECT_EQ(registerModule(target, classes), SELFREG_E_CLASS);
  EXPECT_TRUE(registry.keys().empty()) << test::readFile(registry.path());

  ASSERT_EQ(registerModule(target, real), S_OK);
  const std::string registered = test::readFile(registry.path());
  EXPECT_EQ(unregisterModule(target, classes), SELFREG_E_CLASS);
  EXPECT_EQ(test::readFile(registry.path()), registered) << "a failed unregistration removes nothing";
  EXPECT_EQ(unregisterModule(target, real), S_OK);
  EXPECT_TRUE(registry.keys().empty());
}

// The type library's keys without the classes', or the other way round.
bool isHalfRegistered(const RegistryKeys& keys) {
  const bool library = keys.hasKey("TypeLib\\{3B9C45CC-D70B-11D2-85F3-00C04F7947C0}\\10.5");
  const bool control = keys.hasKey("CLSID\\{A5A50717-0000-43CE-B710-87D698556C44}");
  return library != control;
}

// What a reader sees while registrations and unregistrations run at once: the
// module wholly registered or not at all, never the type library without the
// classes or the classes without it.
TEST(Registration, ReadersNeverSeeHalfARegistration) {
  TemporaryRegistry registry;
  const RegistrationTarget target{registry.path(), "/opt/vx/libvxserverpage.so"};
  constexpr int kRounds = 150;
  std::atomic<bool> done{false};
  std::atomic<int> halfStates{0};
  std::atomic<int> failures{0};
  std::thread reader([&] {
    while (!done.load()) {
      RegistryKeys keys;
      if (readRegistry(registry.path(), &keys) != S_OK) {
        ++failures;
        continue;
      }
      if (isHalfRegistered(keys)) ++halfStates;
    }
  });
  std::thread registering([&] {
    for (int i = 0; i < kRounds; ++i) failures += registerModule(target, moduleClasses()) != S_OK;
  });
  std::thread unregistering([&] {
    for (int i = 0; i < kRounds; ++i) failures += unregisterModule(target, moduleClasses()) != S_OK;
  });
  registering.join();
  unregistering.join();
  done.store(true);
  reader.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(halfStates.load(), 0);
  EXPECT_FALSE(isHalfRegistered(registry.keys())) << test::readFile(registry.path());
}

}  // namespace
}  // namespace vx
