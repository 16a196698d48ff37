#pragma once
// Error information for the calling thread, and the guarded block that turns an
// error raised inside an automation member into the member's status.
#include <cstdint>
#include <exception>
#include <string>

#include "platform/BStr.h"
#include "platform/Unknown.h"

namespace vx {

// The error information object a failing member leaves for its caller.
struct IErrorInfo : IUnknown {
  static constexpr IID iid = GUID::parse("{1CF2B120-547D-101B-8E65-08002B2BD119}");
  using Base = IUnknown;
  virtual HRESULT GetGUID(GUID* out) noexcept = 0;
  virtual HRESULT GetSource(BStr* out) noexcept = 0;
  virtual HRESULT GetDescription(BStr* out) noexcept = 0;
  virtual HRESULT GetHelpFile(BStr* out) noexcept = 0;
  virtual HRESULT GetHelpContext(std::uint32_t* out) noexcept = 0;

 protected:
  ~IErrorInfo() = default;
};

// Filling a new error information object before it is handed to the thread.
struct ICreateErrorInfo : IUnknown {
  static constexpr IID iid = GUID::parse("{22F03340-547D-101B-8E65-08002B2BD119}");
  using Base = IUnknown;
  virtual HRESULT SetGUID(const GUID& iid) noexcept = 0;
  virtual HRESULT SetSource(const BStr& source) noexcept = 0;
  virtual HRESULT SetDescription(const BStr& text) noexcept = 0;
  virtual HRESULT SetHelpFile(const BStr& file) noexcept = 0;
  virtual HRESULT SetHelpContext(std::uint32_t context) noexcept = 0;

 protected:
  ~ICreateErrorInfo() = default;
};

// Answers whether an interface of an object sets error information.
struct ISupportErrorInfo : IUnknown {
  static constexpr IID iid = GUID::parse("{DF0B3D60-548F-101B-8E65-08002B2BD119}");
  using Base = IUnknown;
  // S_OK (0) when the interface sets error information, S_FALSE (1) otherwise.
  virtual HRESULT InterfaceSupportsErrorInfo(const IID& iid) noexcept = 0;

 protected:
  ~ISupportErrorInfo() = default;
};

HRESULT createErrorInfo(ComPtr<ICreateErrorInfo>* out) noexcept;
// Hands `info` (may be null) to the calling thread's error slot, replacing what was there.
HRESULT setErrorInfo(IErrorInfo* info) noexcept;
// Takes the calling thread's error information out of its slot; S_FALSE and
// null when there is none.
HRESULT getErrorInfo(ComPtr<IErrorInfo>* out) noexcept;

// Raised inside a member to return a status as it stands.
class AutomationError : public std::exception {
 public:
  explicit AutomationError(HRESULT status) noexcept : status_(status) {}
  HRESULT status() const noexcept { return status_; }
  const char* what() const noexcept override { return "automation error"; }

 private:
  HRESULT status_;
};

// Raised inside a member to report a dispatch error with its own code and text.
class DispatchError : public std::exception {
 public:
  DispatchError(std::uint16_t code, std::u16string description, std::u16string source = {},
                std::u16string helpFile = {}, std::uint32_t helpContext = 0)
      : code_(code),
        description_(std::move(description)),
        source_(std::move(source)),
        helpFile_(std::move(helpFile)),
        helpContext_(helpContext) {}
  std::uint16_t code() const noexcept { return code_; }
  const std::u16string& description() const noexcept { return description_; }
  const std::u16string& source() const noexcept { return source_; }
  const std::u16string& helpFile() const noexcept { return helpFile_; }
  std::uint32_t helpContext() const noexcept { return helpContext_; }
  const char* what() const noexcept override { return "dispatch error"; }

 private:
  std::uint16_t code_;
  std::u16string description_, source_, helpFile_;
  std::uint32_t helpContext_;
};

// Texts of the error information this module reports.
inline constexpr std::u16string_view kModuleName = u"VXServerPage";
inline constexpr std::u16string_view kModuleHelpFile = u"VXServerPage.hlp";
inline constexpr std::u16string_view kOutOfMemoryText = u"Not enough memory to complete the operation.";
inline constexpr std::u16string_view kInternalFailureText = u"An unexpected internal failure occurred.";

// The one mapping of an exception to a status: AutomationError gives its
// status, DispatchError its dispatch code as a status, std::bad_alloc
// E_OUTOFMEMORY, anything else E_UNEXPECTED. Call only from a catch block.
//
// statusFromCurrentException also leaves error information for the calling
// thread that names `iid`, where the error carries no status of its own; it is
// what automation members answer. statusOfCurrentException leaves none, for
// internal steps whose caller decides what to report.
HRESULT statusFromCurrentException(const IID& iid) noexcept;
HRESULT statusOfCurrentException() noexcept;

// Runs `body` (returning an HRESULT) and turns anything it raises into a
// status. The one guard every automation member uses.
template <class Body>
HRESULT guarded(const IID& iid, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return statusFromCurrentException(iid);
  }
}

}  // namespace vx
