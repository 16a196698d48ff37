#pragma once
// The root of every automation interface, a smart pointer for it, and the one
// template that gives a class its QueryInterface and reference count.
//
// Interfaces are abstract structs deriving (singly) from IUnknown or from
// another interface. Each declares `static constexpr IID iid` and `using Base`
// (its parent interface). A dual interface also declares `dispIid`, the
// identifier of the dispatch interface that the same object answers through the
// same pointer.
#include <atomic>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/Guid.h"
#include "platform/Status.h"

namespace vx {

struct IUnknown {
  static constexpr IID iid = GUID::parse("{00000000-0000-0000-C000-000000000046}");
  virtual HRESULT QueryInterface(const IID& iid, void** out) noexcept = 0;
  virtual std::uint32_t AddRef() noexcept = 0;
  virtual std::uint32_t Release() noexcept = 0;

 protected:
  ~IUnknown() = default;  // objects go away through Release only
};

// Owning pointer to an interface: AddRef on copy, Release on destruction.
template <class T>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  ComPtr(std::nullptr_t) noexcept {}
  explicit ComPtr(T* p) noexcept : p_(p) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& o) noexcept : ComPtr(o.p_) {}
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ComPtr(const ComPtr<U>& o) noexcept : ComPtr(static_cast<T*>(o.get())) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ComPtr(ComPtr<U>&& o) noexcept : p_(o.detach()) {}
  ~ComPtr() { reset(); }

  ComPtr& operator=(ComPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  // Takes over a reference that the caller already owns.
  static ComPtr adopt(T* p) noexcept {
    ComPtr r;
    r.p_ = p;
    return r;
  }
  T* detach() noexcept { return std::exchange(p_, nullptr); }
  void reset() noexcept {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  // Address for an out-parameter; releases what is held first.
  T** put() noexcept {
    reset();
    return &p_;
  }
  void** putVoid() noexcept { return reinterpret_cast<void**>(put()); }

  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }

  // QueryInterface for another interface; empty when it is not offered.
  template <class U>
  ComPtr<U> as() const noexcept {
    ComPtr<U> r;
    if (p_) p_->QueryInterface(U::iid, r.putVoid());
    return r;
  }
  template <class U>
  HRESULT query(ComPtr<U>* out) const noexcept {
    if (!p_) return E_POINTER;
    return p_->QueryInterface(U::iid, out->putVoid());
  }

  friend bool operator==(const ComPtr& a, const ComPtr& b) noexcept { return a.p_ == b.p_; }
  friend bool operator==(const ComPtr& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

 private:
  T* p_ = nullptr;
};

// Queries `object` for I: E_POINTER when `object` is null or does not offer I
// (or answers success without an interface), the query's own status when it
// fails otherwise. The one way to require an interface of an outside object.
template <class I>
HRESULT requireInterface(IUnknown* object, ComPtr<I>* out) noexcept {
  if (!object) return E_POINTER;
  const HRESULT hr = object->QueryInterface(I::iid, out->putVoid());
  if (hr == E_NOINTERFACE || (succeeded(hr) && !*out)) return E_POINTER;
  return hr;
}

// Counts every live automation object of the process, so that tests can tell
// that nothing leaked or was freed twice.
class LiveObjects {
 public:
  static std::int64_t count() noexcept { return counter().load(); }

 protected:
  LiveObjects() noexcept { ++counter(); }
  ~LiveObjects() { --counter(); }

 private:
  static std::atomic<std::int64_t>& counter() noexcept {
    static std::atomic<std::int64_t> c{0};
    return c;
  }
};

namespace detail {

template <class I, class = void>
struct HasDispIid : std::false_type {};
template <class I>
struct HasDispIid<I, std::void_t<decltype(I::dispIid)>> : std::true_type {};

// Finds `iid` along the chain of interfaces from I up to (not including)
// IUnknown, and returns `p` seen as that interface.
template <class I>
void* matchInterfaceChain(I* p, const IID& iid) noexcept {
  if (iid == I::iid) return p;
  if constexpr (HasDispIid<I>::value) {
    if (iid == I::dispIid) return p;
  }
  if constexpr (!std::is_same_v<typename I::Base, IUnknown>) {
    return matchInterfaceChain<typename I::Base>(p, iid);
  } else {
    return nullptr;
  }
}

template <class First, class...>
struct FirstOf {
  using type = First;
};

}  // namespace detail

// The module's lock count: while it is not 0 the module must not be unloaded.
// Every automation object of the module holds one lock from construction to
// destruction (see Implements), and clients may lock it explicitly
// (IClassFactory::LockServer).
class Module {
 public:
  static void lock() noexcept;
  static void unlock() noexcept;
  static long lockCount() noexcept;
  // S_OK (0) when nothing holds the module, S_FALSE (1) otherwise.
  static HRESULT canUnloadNow() noexcept;
};

// Holds a module lock for the lifetime of its owner.
class ModuleLock {
 public:
  ModuleLock() noexcept { Module::lock(); }
  ModuleLock(const ModuleLock&) noexcept { Module::lock(); }
  ModuleLock& operator=(const ModuleLock&) noexcept { return *this; }
  ~ModuleLock() { Module::unlock(); }
};

// A class that clients create through the class registry declares its class
// identifier as `static constexpr CLSID clsid` (ClassRegistry::add<T> registers
// it under that identifier).
template <class T>
concept CreatableClass = requires {
  T::clsid;
};

// Objects hold the module lock while they live, so that the module is not
// unloaded under a client that still holds any object of it: not only the
// creatable classes but also the collections and page objects a client reaches
// through them, which may outlive the object that handed them out. A class
// whose objects must not keep the module loaded (a class factory, which
// clients keep while the module may go; error information left in a thread's
// slot) opts out with `static constexpr bool kHoldsModuleLock = false`.
template <class T>
constexpr bool holdsModuleLock() noexcept {
  if constexpr (requires { T::kHoldsModuleLock; }) {
    return T::kHoldsModuleLock;
  } else {
    return true;
  }
}

// Gives Derived the IUnknown members for the listed interfaces, written once.
// Objects are created only by make<T>() and destroyed by their last Release;
// concrete classes keep their destructors non-public (checked in make<T>).
// Objects hold the module lock unless their class opts out (see holdsModuleLock).
template <class Derived, class... Interfaces>
class Implements : public Interfaces..., private LiveObjects {
 public:
  HRESULT QueryInterface(const IID& iid, void** out) noexcept override {
    if (!out) return E_POINTER;
    *out = nullptr;
    void* found = nullptr;
    if (iid == IUnknown::iid) {
      found = identity();
    } else {
      ((found = detail::matchInterfaceChain<Interfaces>(static_cast<Interfaces*>(this), iid)) || ...);
    }
    if (!found) return E_NOINTERFACE;
    AddRef();
    *out = found;
    return S_OK;
  }
  // The count is atomic: a client may hold objects of one family on several
  // threads (the Python client calls without its interpreter lock), and
  // copies of a reference may be made and dropped on any of them.
  std::uint32_t AddRef() noexcept override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
  std::uint32_t Release() noexcept override {
    const std::uint32_t left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }

  // The object's identity pointer, the same whatever interface it is reached by.
  IUnknown* identity() noexcept { return static_cast<typename detail::FirstOf<Interfaces...>::type*>(this); }
  std::uint32_t refCount() const noexcept { return refs_.load(std::memory_order_relaxed); }

 protected:
  // Derived is complete here: constructors are instantiated where Derived's
  // own constructor is defined.
  Implements() noexcept : holdsModuleLock_(holdsModuleLock<Derived>()) {
    if (holdsModuleLock_) Module::lock();
  }
  virtual ~Implements() {
    if (holdsModuleLock_) Module::unlock();
  }

 private:
  std::atomic<std::uint32_t> refs_{1};  // the reference handed out by make<T>()
  const bool holdsModuleLock_;
};

// The one way to create an automation object. The object starts with one
// reference, owned by the returned pointer.
template <class T, class... Args>
ComPtr<T> make(Args&&... args) {
  static_assert(!std::is_destructible_v<T>,
                "automation objects are destroyed by Release only: make the destructor non-public");
  return ComPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

}  // namespace vx
