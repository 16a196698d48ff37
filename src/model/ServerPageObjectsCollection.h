#pragma once
// The common part of the page collections: an ordered list of owned page
// objects, the link to the page-wide name registry, the standard collection
// members (length, item, remove, removeAll) and the operations each kind fills
// in for the object model text. The generated code of each target is written
// from the objects' accessors in jsp/ and js/.
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/ModelInterfaces.h"
#include "model/NameRegistry.h"
#include "model/ServerPageObject.h"
#include "platform/ClassRegistry.h"

namespace vx {

class CServerPageObjectsCollection {
 public:
  CServerPageObjectsCollection(const CServerPageObjectsCollection&) = delete;
  CServerPageObjectsCollection& operator=(const CServerPageObjectsCollection&) = delete;

  // The page's name registry; null for a collection without owner.
  NameRegistry* registry() const noexcept { return registry_; }
  // The owner goes away before the collection when a client still holds the
  // collection; the collection then behaves as one without owner.
  void detachRegistry() noexcept { registry_ = nullptr; }

  std::size_t size() const noexcept { return objects_.size(); }
  CServerPageObject& at(std::size_t i) const noexcept { return *objects_[i].object; }

  // Enters the object's name in the registry (when free there) and puts the
  // object at the end of the list, taking one reference to it. Never refuses.
  template <class T>
  void append(const ComPtr<T>& object) {
    appendEntry(Entry{ComPtr<IDispatch>(object->dispatchInterface()), object.get()});
  }

  // Standard members shared by every page collection.
  std::int32_t length() const noexcept { return static_cast<std::int32_t>(objects_.size()); }
  // The object at a 16- or 32-bit position, or the first with that exact name;
  // null for anything else. Adds a reference for the caller.
  IDispatch* item(const Variant& key) const noexcept;
  // S_OK after removing the first object of that exact name, E_FAIL when none has it.
  HRESULT remove(std::u16string_view name);

  // Appends every object's record, in list order.
  virtual void writeAllRecords(TextBuilder& out);
  // Reads one record of the collection's kind and appends its object. Default:
  // reads nothing and succeeds.
  virtual HRESULT readOneRecord(ModelTextReader& reader);
  // Takes every name out of the registry and lets go of every object.
  virtual HRESULT removeAll() noexcept;

 protected:
  explicit CServerPageObjectsCollection(NameRegistry* registry) : registry_(registry) {}
  virtual ~CServerPageObjectsCollection();

  // The shape every kind's read one record has: read the object's fields,
  // require ")", and only then append the object.
  template <class T>
  HRESULT readRecordInto(const ComPtr<T>& object, ModelTextReader& reader);

  // Calls each(object, index) for every object in list order; the index is
  // the object's place in the page's runtime array. T is the kind's class.
  template <class T, class Each>
  void eachObject(Each&& each) const {
    for (std::size_t i = 0; i < objects_.size(); ++i) each(static_cast<T&>(*objects_[i].object), static_cast<int>(i));
  }

 private:
  struct Entry {
    ComPtr<IDispatch> reference;  // keeps the object alive while listed
    CServerPageObject* object;
  };
  void appendEntry(Entry entry);
  void release(Entry& entry) noexcept;

  std::vector<Entry> objects_;
  NameRegistry* registry_;
};

// Automation face of a page collection: the shared members for interface I,
// on top of CServerPageObjectsCollection. Derived adds what its interface adds.
template <class Derived, class I>
class PageCollectionAutomation : public Implements<Derived, DispatchImpl<Derived, I>>,
                                 public CServerPageObjectsCollection {
 public:
  HRESULT get_length(std::int32_t* count) noexcept override {
    if (!count) return E_INVALIDARG;
    *count = length();
    return S_OK;
  }
  HRESULT remove(const BStr& name) noexcept override {
    return guarded(I::iid, [&] { return CServerPageObjectsCollection::remove(name.view()); });
  }
  HRESULT removeAll() noexcept override { return CServerPageObjectsCollection::removeAll(); }
  HRESULT item(const Variant& key, IDispatch** object) noexcept override {
    if (!object) return E_INVALIDARG;
    *object = CServerPageObjectsCollection::item(key);
    return S_OK;
  }

 protected:
  explicit PageCollectionAutomation(NameRegistry* registry) : CServerPageObjectsCollection(registry) {}
  ~PageCollectionAutomation() override = default;

  // Rows for the four shared members; a kind's table starts with these.
  static constexpr std::array<DispMember, 4> sharedDispatchRows() {
    return {dispMember<&I::get_length, I>(u"length", 1, DispKind::PropertyGet),
            dispMember<&I::remove, I>(u"remove", 2, DispKind::Method, u"name"),
            dispMember<&I::removeAll, I>(u"removeAll", 3, DispKind::Method),
            dispMember<&I::item, I>(u"item", 4, DispKind::Method, u"var")};
  }
};

}  // namespace vx

#include "model/ModelTextReader.h"

namespace vx {

template <class T>
HRESULT CServerPageObjectsCollection::readRecordInto(const ComPtr<T>& object, ModelTextReader& reader) {
  const HRESULT hr = object->readRecord(reader);
  if (failed(hr)) return hr;
  if (const HRESULT closed = reader.requireClose(); failed(closed)) return closed;
  append(object);
  return S_OK;
}

}  // namespace vx
