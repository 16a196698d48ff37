/*
 * Declares the identities of the server page control: its class id, program id, type library id
 * and the type library version. It also declares the two interfaces the control implements, the
 * dual page interface and the safety options interface. Each interface struct carries its IID and
 * a Base alias naming its parent interface. The trailing comments on IVXServerPage number its
 * members: 1 to 4 for the four collection getters and 100 to 111 for the methods.
 */
#pragma once
// Automation interfaces of the server page control.
#include <cstdint>

#include "platform/BStr.h"
#include "platform/Dispatch.h"

namespace vx {

inline constexpr CLSID CLSID_VXServerPageCtrl = GUID::parse("{A5A50717-0000-43CE-B710-87D698556C44}");
inline constexpr std::u16string_view kServerPageProgId = u"VXSERVERPAGE.VXServerPageCtrl.10";
inline constexpr GUID LIBID_VXSERVERPAGELib = GUID::parse("{3B9C45CC-D70B-11D2-85F3-00C04F7947C0}");
// The type library version is 10.5, split into a major and a minor number.
inline constexpr int kTypeLibMajor = 10;
inline constexpr int kTypeLibMinor = 5;

// The control's dual interface; the dispatch interface _DVXServerPage carries
// the same members under the same dispatch ids.
struct IVXServerPage : IDispatch {
  // The dual interface's own IID. dispIid is a separate identity for the dispatch-only interface
  // that carries the same members.
  static constexpr IID iid = GUID::parse("{4EF401FA-D8AF-11D2-85F3-00C04F7947C0}");
  static constexpr std::u16string_view kTypeName = u"IVXServerPage";
  static constexpr IID dispIid = GUID::parse("{3B9C45CD-D70B-11D2-85F3-00C04F7947C0}");  // _DVXServerPage
  using Base = IDispatch;

  // Each collection getter hands out its collection as a plain IDispatch, so a script client
  // reaches the items through late binding.
  virtual HRESULT get_variables(IDispatch** collection) noexcept = 0;    // id 1
  virtual HRESULT get_parameters(IDispatch** collection) noexcept = 0;   // id 2
  virtual HRESULT get_tarnObjects(IDispatch** collection) noexcept = 0;  // id 3
  virtual HRESULT get_events(IDispatch** collection) noexcept = 0;       // id 4
  virtual HRESULT IsUniqueName(const BStr& name) noexcept = 0;           // id 100
  virtual HRESULT AddVariable(const BStr& name, const BStr& value, const BStr& lifeTime, const BStr& sessionName,
                              const BStr& clientAccess) noexcept = 0;  // id 101
  virtual HRESULT AddTarnObject(const BStr& name, const BStr& componentName, const BStr& serverName,
                                const BStr& interfaceName, const BStr& lifeTime, const BStr& sessionName,
                                const BStr& userBinding, const BStr& userName, const BStr& passwordBinding,
                                const BStr& password, const BStr& profileName) noexcept = 0;  // id 102
  virtual HRESULT AddParameter(const BStr& name, const BStr& value) noexcept = 0;             // id 103
  virtual HRESULT AddEvent(const BStr& name, const BStr& value) noexcept = 0;                 // id 104
  virtual HRESULT Write(BStr* text) noexcept = 0;                                             // id 105
  virtual HRESULT Read(const BStr& text) noexcept = 0;                                        // id 106
  virtual HRESULT GetUniqueName(const BStr& prefix, BStr* name) noexcept = 0;                 // id 107
  virtual HRESULT GenerateJSP(IUnknown* htmlTreeExpert, IUnknown* tagList, const BStr& pageName, BStr* declaration,
                              BStr* script) noexcept = 0;  // id 108
  virtual HRESULT GenerateJavaScript(IUnknown* htmlTreeExpert, IUnknown* tagList,
                                     BStr* text) noexcept = 0;  // id 109
  // IsEmpty reports its answer through the HRESULT alone and has no out-parameter.
  virtual HRESULT IsEmpty() noexcept = 0;                       // id 110
  virtual HRESULT AddVariable2(const BStr& name, const BStr& value, const BStr& lifeTime, const BStr& sessionName,
                               const BStr& clientAccess, const BStr& dataType) noexcept = 0;  // id 111

 protected:
  // The destructor is protected and non-virtual, so no code can delete an object through an
  // interface pointer. An object's lifetime goes through IUnknown reference counting instead.
  ~IVXServerPage() = default;
};

// Safety options for hosts that embed the control in untrusted pages.
struct IObjectSafety : IUnknown {
  static constexpr IID iid = GUID::parse("{CB5BDC81-93C1-11CF-8F20-00805F2CD064}");
  using Base = IUnknown;
  // Reports, for the interface named by iid, the option bits the object supports and the bits
  // currently enabled, through two out-pointers.
  virtual HRESULT GetInterfaceSafetyOptions(const IID& iid, std::uint32_t* supported,
                                            std::uint32_t* enabled) noexcept = 0;
  // Takes the interface iid, a mask that selects which option bits the call addresses, and the new
  // values for those bits.
  virtual HRESULT SetInterfaceSafetyOptions(const IID& iid, std::uint32_t mask, std::uint32_t enabled) noexcept = 0;

 protected:
  // This destructor is protected for the same reason as IVXServerPage's.
  ~IObjectSafety() = default;
};

}  // namespace vx
