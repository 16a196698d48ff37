/*
 * Keeps one error information object per thread and turns the exception in flight into a status.
 * currentExceptionStatus rethrows and sorts the exception by type; when given an interface, it has
 * report fill a fresh ErrorInfoObject through ICreateErrorInfo and store it in the thread's slot
 * with setErrorInfo. getErrorInfo takes that object out and leaves the slot empty, so each report
 * is read at most once.
 */
#include "platform/ErrorInfo.h"

#include <new>

namespace vx {
namespace {

// Holds the five fields as plain values. Each getter copies a field out and each setter copies one
// in, and a copy that fails becomes a status instead of escaping a noexcept member.
class ErrorInfoObject final : public Implements<ErrorInfoObject, IErrorInfo, ICreateErrorInfo> {
 public:
  // The last one stays in the thread's slot until the next failure or the
  // thread's end; it must not keep the module loaded.
  static constexpr bool kHoldsModuleLock = false;
  HRESULT GetGUID(GUID* out) noexcept override { return out ? (*out = guid_, S_OK) : E_POINTER; }
  HRESULT GetSource(BStr* out) noexcept override { return copyOut(source_, out); }
  HRESULT GetDescription(BStr* out) noexcept override { return copyOut(description_, out); }
  HRESULT GetHelpFile(BStr* out) noexcept override { return copyOut(helpFile_, out); }
  HRESULT GetHelpContext(std::uint32_t* out) noexcept override { return out ? (*out = helpContext_, S_OK) : E_POINTER; }
  HRESULT SetGUID(const GUID& iid) noexcept override { return guid_ = iid, S_OK; }
  HRESULT SetSource(const BStr& v) noexcept override { return copyIn(v, source_); }
  HRESULT SetDescription(const BStr& v) noexcept override { return copyIn(v, description_); }
  HRESULT SetHelpFile(const BStr& v) noexcept override { return copyIn(v, helpFile_); }
  HRESULT SetHelpContext(std::uint32_t v) noexcept override { return helpContext_ = v, S_OK; }

 private:
  // Private, with Implements as its friend, so only Implements can destroy an instance.
  ~ErrorInfoObject() override = default;
  friend class Implements<ErrorInfoObject, IErrorInfo, ICreateErrorInfo>;

  // A null `out` gives E_POINTER. A throwing copy is mapped through statusOfCurrentException,
  // which reports nothing.
  static HRESULT copyOut(const BStr& from, BStr* out) noexcept {
    if (!out) return E_POINTER;
    try {
      *out = from;
      return S_OK;
    } catch (...) {
      return statusOfCurrentException();
    }
  }
  static HRESULT copyIn(const BStr& from, BStr& to) noexcept {
    try {
      to = from;
      return S_OK;
    } catch (...) {
      return statusOfCurrentException();
    }
  }

  // A new object answers GUID_NULL, empty strings and help context 0 until a setter runs.
  GUID guid_{};
  BStr source_, description_, helpFile_;
  std::uint32_t helpContext_ = 0;
};

// The calling thread's error slot.
thread_local ComPtr<IErrorInfo> threadErrorInfo;

void report(const IID& iid, std::u16string_view description, std::u16string_view source, std::u16string_view helpFile,
            std::uint32_t helpContext) noexcept {
  ComPtr<ICreateErrorInfo> create;
  if (failed(createErrorInfo(&create))) return;  // nothing more can be said without memory
  create->SetGUID(iid);
  create->SetDescription(BStr(description));
  create->SetSource(BStr(source));
  // An empty help file is not set, so the field keeps its default.
  if (!helpFile.empty()) create->SetHelpFile(BStr(helpFile));
  create->SetHelpContext(helpContext);
  setErrorInfo(create.as<IErrorInfo>().get());
}

}  // namespace

// Failures are mapped with statusOfCurrentException because reporting here would call report, and
// report calls createErrorInfo again.
HRESULT createErrorInfo(ComPtr<ICreateErrorInfo>* out) noexcept {
  if (!out) return E_POINTER;
  try {
    *out = make<ErrorInfoObject>();
    return S_OK;
  } catch (...) {
    return statusOfCurrentException();
  }
}

HRESULT setErrorInfo(IErrorInfo* info) noexcept {
  threadErrorInfo = ComPtr<IErrorInfo>(info);
  return S_OK;
}

HRESULT getErrorInfo(ComPtr<IErrorInfo>* out) noexcept {
  if (!out) return E_POINTER;
  *out = std::move(threadErrorInfo);
  // Clears the slot explicitly rather than relying on the moved-from state, so a second call
  // answers S_FALSE.
  threadErrorInfo = nullptr;
  return *out ? S_OK : S_FALSE;
}

namespace {

// The status of the exception in flight; with `reportAs`, error information
// naming that interface too.
HRESULT currentExceptionStatus(const IID* reportAs) noexcept {
  try {
    // Rethrows the active exception so it can be sorted by type; outside a catch block this calls
    // std::terminate.
    throw;
  } catch (const AutomationError& e) {
    // Its status is returned as it stands, and no error information is left even when `reportAs`
    // is given.
    return e.status();
  } catch (const DispatchError& e) {
    if (reportAs) {
      // A help context without a help file points into the module's own help file.
      std::u16string_view helpFile = e.helpFile();
      if (helpFile.empty() && e.helpContext() != 0) helpFile = kModuleHelpFile;
      report(*reportAs, e.description(), e.source(), helpFile, e.helpContext());
    }
    // Example: code 5 gives 0x80040000 | 0x205 = 0x80040205.
    return static_cast<HRESULT>(0x80040000u | (static_cast<std::uint32_t>(e.code()) + 0x200u));
  } catch (const std::bad_alloc&) {
    if (reportAs) report(*reportAs, kOutOfMemoryText, kModuleName, {}, 0);
    return E_OUTOFMEMORY;
  } catch (...) {
    if (reportAs) report(*reportAs, kInternalFailureText, kModuleName, {}, 0);
    return E_UNEXPECTED;
  }
}

}  // namespace

HRESULT statusFromCurrentException(const IID& iid) noexcept { return currentExceptionStatus(&iid); }
HRESULT statusOfCurrentException() noexcept { return currentExceptionStatus(nullptr); }

}  // namespace vx
