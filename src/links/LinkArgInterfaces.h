#pragma once
// Automation interfaces of the link argument collection and of its arguments.
// Each dual interface carries the same members, under the same dispatch ids,
// as the dispatch interface named by its `dispIid`; one object answers both
// through the same pointer.
#include <cstdint>
#include <string_view>

#include "platform/BStr.h"
#include "platform/Dispatch.h"
#include "platform/Variant.h"

namespace vx {

inline constexpr CLSID CLSID_VXLinkArgCollection = GUID::parse("{A5A565F1-0000-4B6D-BDA9-C5C32E5D1845}");
inline constexpr std::u16string_view kLinkArgCollectionProgId = u"VXSERVERPAGE.VXLinkArgCollection.10";

// One argument of a link or redirect. Writing a property stores the text as
// given; nothing is checked.
struct ILinkArg : IDispatch {
  static constexpr IID iid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000021}");
  static constexpr std::u16string_view kTypeName = u"ILinkArg";
  static constexpr IID dispIid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000022}");  // _DLinkArg
  using Base = IDispatch;
  virtual HRESULT get_name(BStr* value) noexcept = 0;  // id 1
  virtual HRESULT put_name(const BStr& value) noexcept = 0;
  virtual HRESULT get_valueBinding(BStr* value) noexcept = 0;  // id 2
  virtual HRESULT put_valueBinding(const BStr& value) noexcept = 0;
  virtual HRESULT get_valueArg(BStr* value) noexcept = 0;  // id 3
  virtual HRESULT put_valueArg(const BStr& value) noexcept = 0;

 protected:
  ~ILinkArg() = default;
};

// The argument list of a link or redirect, its text form and its code.
struct ILinkArgCollection : IDispatch {
  static constexpr IID iid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000023}");
  static constexpr std::u16string_view kTypeName = u"ILinkArgCollection";
  static constexpr IID dispIid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000024}");  // _DLinkArgCollection
  using Base = IDispatch;
  virtual HRESULT get_length(std::int32_t* count) noexcept = 0;  // id 1
  virtual HRESULT get_destination(BStr* value) noexcept = 0;     // id 2
  virtual HRESULT put_destination(const BStr& value) noexcept = 0;
  virtual HRESULT remove(const BStr& name) noexcept = 0;                      // id 3
  virtual HRESULT removeAll() noexcept = 0;                                   // id 4
  virtual HRESULT item(const Variant& key, IDispatch** object) noexcept = 0;  // id 5
  virtual HRESULT Write(BStr* retval) noexcept = 0;                           // id 6
  virtual HRESULT Read(const BStr& value) noexcept = 0;                       // id 7
  virtual HRESULT GenerateJSP(BStr* retval) noexcept = 0;                     // id 8
  virtual HRESULT GenerateJavaScript(BStr* retval) noexcept = 0;              // id 9
  virtual HRESULT GenerateServerJavaScript(BStr* retval) noexcept = 0;        // id 10
  virtual HRESULT GenerateServerJava(BStr* retval) noexcept = 0;              // id 11
  // Note the order: the second parameter is the value, the third the binding kind.
  virtual HRESULT AddLinkArg(const BStr& name, const BStr& value, const BStr& bindType) noexcept = 0;  // id 12

 protected:
  ~ILinkArgCollection() = default;
};

}  // namespace vx
