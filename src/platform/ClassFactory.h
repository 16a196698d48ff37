#pragma once
// The platform's class factory interface, and the one class factory that
// serves every creatable class of a module from the class's creation function.
#include <cstdint>

#include "platform/ClassRegistry.h"
#include "platform/Unknown.h"

namespace vx {

// Creates objects of one class. Binary layout as on the platform: IUnknown's
// three members, then CreateInstance and LockServer.
struct IClassFactory : IUnknown {
  static constexpr IID iid = GUID::parse("{00000001-0000-0000-C000-000000000046}");
  using Base = IUnknown;
  // A new object, answered as `iid`. `outer` must be null: the classes of this
  // system cannot be aggregated (CLASS_E_NOAGGREGATION).
  virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) noexcept = 0;
  // Nonzero takes a lock on the module, zero gives one back: a client that
  // keeps a factory for later use keeps the module loaded this way.
  virtual HRESULT LockServer(std::int32_t lock) noexcept = 0;

 protected:
  ~IClassFactory() = default;
};

// The factory of one class, around its creation function. A factory does not
// itself hold the module lock (see LockServer).
class ClassFactory final : public Implements<ClassFactory, IClassFactory> {
 public:
  static constexpr bool kHoldsModuleLock = false;

  explicit ClassFactory(CreateInstanceFn create) noexcept : create_(create) {}

  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) noexcept override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return create_(iid, out);
  }
  HRESULT LockServer(std::int32_t lock) noexcept override {
    if (lock) {
      Module::lock();
    } else {
      Module::unlock();
    }
    return S_OK;
  }

 private:
  friend class Implements<ClassFactory, IClassFactory>;
  ~ClassFactory() override = default;

  CreateInstanceFn create_;
};

}  // namespace vx
