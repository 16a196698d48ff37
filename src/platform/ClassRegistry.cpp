/*
 * Keeps the process-wide table of creatable classes behind a shared mutex: adding takes the lock
 * exclusively, and lookups share it. It also keeps the module's atomic lock count, which decides
 * canUnloadNow.
 */
#include "platform/ClassRegistry.h"

#include <algorithm>
#include <atomic>

namespace vx {

ClassRegistry& ClassRegistry::instance() noexcept {
  static ClassRegistry registry;
  return registry;
}

void ClassRegistry::add(const CLSID& clsid, std::u16string_view progId, CreateInstanceFn create) {
  const std::unique_lock hold(mutex_);
  // Adding a CLSID that is already registered overwrites its entry in place, so each CLSID has at
  // most one entry.
  auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.clsid == clsid; });
  if (found != entries_.end()) {
    *found = Entry{clsid, std::u16string(progId), create};
  } else {
    entries_.push_back(Entry{clsid, std::u16string(progId), create});
  }
}

bool ClassRegistry::contains(const CLSID& clsid) const noexcept {
  const std::shared_lock hold(mutex_);
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.clsid == clsid; });
}

HRESULT ClassRegistry::createInstance(const CLSID& clsid, const IID& iid, void** out) const noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  CreateInstanceFn create = nullptr;
  {
    const std::shared_lock hold(mutex_);
    for (const Entry& e : entries_) {
      // The loop does not break, but add keeps CLSIDs unique, so at most one entry matches.
      if (e.clsid == clsid) create = e.create;
    }
  }
  // Outside the lock: creating an object may create others through the registry.
  return create ? create(iid, out) : REGDB_E_CLASSNOTREG;
}

HRESULT ClassRegistry::clsidFromProgId(std::u16string_view progId, CLSID* out) const noexcept {
  if (!out) return E_POINTER;
  const std::shared_lock hold(mutex_);
  for (const Entry& e : entries_) {
    // An entry registered without a ProgID never matches, not even when the lookup asks for the
    // empty ProgID.
    if (!e.progId.empty() && e.progId == progId) {
      *out = e.clsid;
      return S_OK;
    }
  }
  return REGDB_E_CLASSNOTREG;
}

HRESULT createInstance(const CLSID& clsid, const IID& iid, void** out) noexcept {
  return ClassRegistry::instance().createInstance(clsid, iid, out);
}

HRESULT runObject(IUnknown* object) noexcept { return object ? S_OK : E_POINTER; }

namespace {
std::atomic<long> moduleLocks{0};
}

void Module::lock() noexcept { ++moduleLocks; }
void Module::unlock() noexcept { --moduleLocks; }
long Module::lockCount() noexcept { return moduleLocks.load(); }
// The module may be unloaded only while no lock is counted; any count above zero answers S_FALSE.
HRESULT Module::canUnloadNow() noexcept { return moduleLocks.load() == 0 ? S_OK : S_FALSE; }

}  // namespace vx
