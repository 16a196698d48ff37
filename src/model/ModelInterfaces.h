/*
 * Declares the automation interfaces of page variables, page parameters, IPageTarnObj objects and
 * server events, each with its own collection interface. All four collections share length,
 * remove, removeAll and item under dispatch ids 1 to 4. The server events collection adds Read and
 * Write to move BODY event handlers in and out. Each concrete interface names its own iid, type
 * name and dispatch interface, and each property comes as a get and put pair. Destructors are
 * protected and non-virtual, so no caller can delete an object through any of these pointers.
 */
#pragma once
// Automation interfaces of the page objects and their collections. Each dual
// interface carries the same members, under the same dispatch ids, as the
// dispatch interface named by its `dispIid`; one object answers both through
// the same pointer.
#include <cstdint>

#include "platform/BStr.h"
#include "platform/Dispatch.h"
#include "platform/Variant.h"

namespace vx {

// Members shared by the four page collections (dispatch ids 1 to 4).
struct IPageObjectsCollection : IDispatch {
  using Base = IDispatch;
  // A read-only property: there is no put_length.
  virtual HRESULT get_length(std::int32_t* count) noexcept = 0;               // id 1
  // Removal is by name only, while item below takes a Variant key.
  virtual HRESULT remove(const BStr& name) noexcept = 0;                      // id 2
  virtual HRESULT removeAll() noexcept = 0;                                   // id 3
  // The item comes back as IDispatch, not as its own interface such as IPageVar.
  virtual HRESULT item(const Variant& key, IDispatch** object) noexcept = 0;  // id 4

 protected:
  // Only a base: it carries no iid of its own, and no object is deleted through its pointer.
  ~IPageObjectsCollection() = default;
};

// Adds no members to the shared four; only its identities set it apart from the other collections.
struct IPageVarCollection : IPageObjectsCollection {
  // iid and dispIid name the dual and the dispatch form of this interface, and a query for either
  // must reach the same object.
  static constexpr IID iid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000001}");
  static constexpr std::u16string_view kTypeName = u"IPageVarCollection";
  static constexpr IID dispIid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000002}");
  using Base = IDispatch;

 protected:
  ~IPageVarCollection() = default;
};

// Same shape as IPageVarCollection, with its own identities.
struct IPageParamCollection : IPageObjectsCollection {
  static constexpr IID iid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000003}");
  static constexpr std::u16string_view kTypeName = u"IPageParamCollection";
  static constexpr IID dispIid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000004}");
  using Base = IDispatch;

 protected:
  ~IPageParamCollection() = default;
};

// Same shape as IPageVarCollection, with its own identities.
struct IPageTarnObjCollection : IPageObjectsCollection {
  static constexpr IID iid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000005}");
  static constexpr std::u16string_view kTypeName = u"IPageTarnObjCollection";
  static constexpr IID dispIid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000006}");
  using Base = IDispatch;

 protected:
  ~IPageTarnObjCollection() = default;
};

// The only collection with members beyond the shared four. Its Read and Write take ids 5 and 6,
// right after them.
struct IServerEventsCollection : IPageObjectsCollection {
  static constexpr IID iid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000007}");
  static constexpr std::u16string_view kTypeName = u"IServerEventsCollection";
  static constexpr IID dispIid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000008}");
  using Base = IDispatch;
  // Moves the page event handlers from the BODY tag into the collection.
  virtual HRESULT Read(IUnknown* htmlTreeExpert) noexcept = 0;  // id 5
  // Writes the collection's events back as BODY attributes.
  virtual HRESULT Write(IUnknown* htmlTreeExpert) noexcept = 0;  // id 6

 protected:
  ~IServerEventsCollection() = default;
};

// Every property is text, even type and clientAccess. Each get writes through an out pointer and
// each put takes the new value.
struct IPageVar : IDispatch {
  static constexpr IID iid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000011}");
  static constexpr std::u16string_view kTypeName = u"IPageVar";
  static constexpr IID dispIid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000012}");
  using Base = IDispatch;
  virtual HRESULT get_name(BStr* value) noexcept = 0;  // id 1
  // Each put shares the dispatch id of the get above it, as the two accessors of one property.
  virtual HRESULT put_name(const BStr& value) noexcept = 0;
  virtual HRESULT get_value(BStr* value) noexcept = 0;  // id 2
  virtual HRESULT put_value(const BStr& value) noexcept = 0;
  virtual HRESULT get_lifeTime(BStr* value) noexcept = 0;  // id 3
  virtual HRESULT put_lifeTime(const BStr& value) noexcept = 0;
  virtual HRESULT get_sessionName(BStr* value) noexcept = 0;  // id 4
  virtual HRESULT put_sessionName(const BStr& value) noexcept = 0;
  virtual HRESULT get_clientAccess(BStr* value) noexcept = 0;  // id 5
  virtual HRESULT put_clientAccess(const BStr& value) noexcept = 0;
  virtual HRESULT get_type(BStr* value) noexcept = 0;  // id 6
  virtual HRESULT put_type(const BStr& value) noexcept = 0;

 protected:
  ~IPageVar() = default;
};

// The smallest item interface: only a name and a value, under ids 1 and 2.
struct IPageParam : IDispatch {
  static constexpr IID iid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000013}");
  static constexpr std::u16string_view kTypeName = u"IPageParam";
  static constexpr IID dispIid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000014}");
  using Base = IDispatch;
  virtual HRESULT get_name(BStr* value) noexcept = 0;  // id 1
  virtual HRESULT put_name(const BStr& value) noexcept = 0;
  virtual HRESULT get_value(BStr* value) noexcept = 0;  // id 2
  virtual HRESULT put_value(const BStr& value) noexcept = 0;

 protected:
  ~IPageParam() = default;
};

// Eleven text properties under ids 1 to 11, declared in the order of their ids.
struct IPageTarnObj : IDispatch {
  static constexpr IID iid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000015}");
  static constexpr std::u16string_view kTypeName = u"IPageTarnObj";
  static constexpr IID dispIid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000016}");
  using Base = IDispatch;
  virtual HRESULT get_name(BStr* value) noexcept = 0;  // id 1
  virtual HRESULT put_name(const BStr& value) noexcept = 0;
  virtual HRESULT get_componentName(BStr* value) noexcept = 0;  // id 2
  virtual HRESULT put_componentName(const BStr& value) noexcept = 0;
  virtual HRESULT get_serverName(BStr* value) noexcept = 0;  // id 3
  virtual HRESULT put_serverName(const BStr& value) noexcept = 0;
  virtual HRESULT get_interfaceName(BStr* value) noexcept = 0;  // id 4
  virtual HRESULT put_interfaceName(const BStr& value) noexcept = 0;
  virtual HRESULT get_lifeTime(BStr* value) noexcept = 0;  // id 5
  virtual HRESULT put_lifeTime(const BStr& value) noexcept = 0;
  virtual HRESULT get_sessionName(BStr* value) noexcept = 0;  // id 6
  virtual HRESULT put_sessionName(const BStr& value) noexcept = 0;
  virtual HRESULT get_userBinding(BStr* value) noexcept = 0;  // id 7
  virtual HRESULT put_userBinding(const BStr& value) noexcept = 0;
  virtual HRESULT get_userName(BStr* value) noexcept = 0;  // id 8
  virtual HRESULT put_userName(const BStr& value) noexcept = 0;
  virtual HRESULT get_passwordBinding(BStr* value) noexcept = 0;  // id 9
  virtual HRESULT put_passwordBinding(const BStr& value) noexcept = 0;
  virtual HRESULT get_password(BStr* value) noexcept = 0;  // id 10
  virtual HRESULT put_password(const BStr& value) noexcept = 0;
  virtual HRESULT get_profileName(BStr* value) noexcept = 0;  // id 11
  virtual HRESULT put_profileName(const BStr& value) noexcept = 0;

 protected:
  ~IPageTarnObj() = default;
};

// Ids 3 and 4 are unused here. Read and Write carry ids 5 and 6, the same ids as on
// IServerEventsCollection.
struct IServerEvent : IDispatch {
  static constexpr IID iid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000017}");
  static constexpr std::u16string_view kTypeName = u"IServerEvent";
  static constexpr IID dispIid = GUID::parse("{A5A5C001-0000-4C10-9A01-5E2B7F000018}");
  using Base = IDispatch;
  virtual HRESULT get_name(BStr* value) noexcept = 0;  // id 1
  virtual HRESULT put_name(const BStr& value) noexcept = 0;
  virtual HRESULT get_value(BStr* value) noexcept = 0;  // id 2
  virtual HRESULT put_value(const BStr& value) noexcept = 0;
  virtual HRESULT Read(IUnknown* element) noexcept = 0;   // id 5: does nothing
  virtual HRESULT Write(IUnknown* element) noexcept = 0;  // id 6: sets the BODY attribute

 protected:
  ~IServerEvent() = default;
};

}  // namespace vx
