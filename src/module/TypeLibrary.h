#pragma once
// The module's type library: the description of every automation interface
// of the module, taken from the dispatch tables that the objects themselves
// answer late-bound calls with, so the description cannot drift from them.
#include <span>
#include <string_view>

#include "platform/Dispatch.h"

namespace vx {

struct TypeLibraryInterface {
  std::u16string_view name;  // the dual interface, "IPageVar" (dispatchInterfaceName gives "_DPageVar")
  IID iid;
  IID dispIid;
  std::span<const DispMember> members;  // the class's own dispatch table
};

// A creatable class and the interface it is driven through.
struct TypeLibraryClass {
  std::u16string_view name;  // "CVXServerPageCtrl"
  CLSID clsid;
  std::u16string_view progId;
  std::u16string_view defaultInterface;  // empty for the property page
};

struct TypeLibrary {
  std::u16string_view name;  // "VXSERVERPAGELib"
  GUID libid;
  int majorVersion, minorVersion;
  std::u16string_view helpString;
  std::span<const TypeLibraryInterface> interfaces;
  std::span<const TypeLibraryClass> classes;
};

// VXSERVERPAGELib 10.5: the control, the four page collections and their page
// objects, the link argument collection and its arguments; the three classes.
const TypeLibrary& typeLibrary() noexcept;

}  // namespace vx
