#pragma once
// Helpers for the module tests: a registry of the test's own, and late-bound
// calls that report their status.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Dispatch.h"
#include "platform/Registry.h"
#include "support/VxspRunner.h"

namespace vx::test {

// A registry file in a scratch folder, named by $VXSP_REGISTRY while the
// object lives, so that nothing a test registers reaches the user's registry.
class TemporaryRegistry {
 public:
  TemporaryRegistry() : path_((dir_.path() / "registry").string()) {
    if (const char* old = std::getenv("VXSP_REGISTRY")) previous_ = old;
    ::setenv("VXSP_REGISTRY", path_.c_str(), 1);
  }
  ~TemporaryRegistry() {
    if (previous_) {
      ::setenv("VXSP_REGISTRY", previous_->c_str(), 1);
    } else {
      ::unsetenv("VXSP_REGISTRY");
    }
  }
  TemporaryRegistry(const TemporaryRegistry&) = delete;
  TemporaryRegistry& operator=(const TemporaryRegistry&) = delete;

  const std::string& path() const { return path_; }
  const std::filesystem::path& dir() const { return dir_.path(); }
  RegistryKeys keys() const {
    RegistryKeys keys;
    EXPECT_EQ(readRegistry(path_, &keys), S_OK) << path_;
    return keys;
  }

 private:
  ScratchDir dir_;
  std::string path_;
  std::optional<std::string> previous_;
};

// An ASCII text for messages.
inline std::string ascii(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// Calls a member by name and expects success; answers its result.
inline Variant callByName(IDispatch* object, std::u16string_view name, std::vector<Variant> args = {},
                          InvokeKind kind = InvokeKind::Method) {
  Variant result;
  ExcepInfo excep;
  const HRESULT hr = invokeByName(object, name, kind, args, &result, &excep);
  EXPECT_EQ(hr, S_OK) << ascii(name);
  return result;
}

inline Variant getProperty(IDispatch* object, std::u16string_view name) {
  return callByName(object, name, {}, InvokeKind::PropertyGet);
}

inline void putProperty(IDispatch* object, std::u16string_view name, Variant value) {
  callByName(object, name, {std::move(value)}, InvokeKind::PropertyPut);
}

}  // namespace vx::test
