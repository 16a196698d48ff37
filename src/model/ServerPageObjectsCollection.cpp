#include "model/ServerPageObjectsCollection.h"

#include <algorithm>

namespace vx {

CServerPageObjectsCollection::~CServerPageObjectsCollection() { CServerPageObjectsCollection::removeAll(); }

void CServerPageObjectsCollection::appendEntry(Entry entry) {
  // The only step that can fail comes first. The room grows geometrically:
  // reserving one more entry per append would copy the whole list each time.
  if (objects_.size() == objects_.capacity()) objects_.reserve(std::max<std::size_t>(8, objects_.capacity() * 2));
  if (registry_) registry_->enter(entry.object->name());
  objects_.push_back(std::move(entry));
}

void CServerPageObjectsCollection::release(Entry& entry) noexcept {
  // A client may still hold the object; it then lives on without owner, and
  // renaming it changes nothing.
  entry.object->owner_ = nullptr;
  entry.reference.reset();
}

IDispatch* CServerPageObjectsCollection::item(const Variant& key) const noexcept {
  const CServerPageObject* found = nullptr;
  if (!key.isByRef()) {
    switch (key.type()) {
      case VarType::I2:
      case VarType::I4: {
        const long long position = key.type() == VarType::I2 ? key.i2() : key.i4();
        if (position >= 0 && static_cast<std::size_t>(position) < objects_.size()) {
          found = objects_[static_cast<std::size_t>(position)].object;
        }
        break;
      }
      case VarType::BStr: {
        const std::u16string_view name = key.bstr().view();  // a null string reads as the empty text
        const auto it =
            std::find_if(objects_.begin(), objects_.end(), [&](const Entry& e) { return e.object->name() == name; });
        if (it != objects_.end()) found = it->object;
        break;
      }
      default: break;
    }
  }
  if (!found) return nullptr;
  IDispatch* d = const_cast<CServerPageObject*>(found)->dispatchInterface();
  d->AddRef();
  return d;
}

HRESULT CServerPageObjectsCollection::remove(std::u16string_view name) {
  const auto it =
      std::find_if(objects_.begin(), objects_.end(), [&](const Entry& e) { return e.object->name() == name; });
  if (it == objects_.end()) return E_FAIL;
  Entry entry = std::move(*it);
  objects_.erase(it);
  if (registry_) registry_->takeOut(entry.object->name());
  release(entry);
  return S_OK;
}

void CServerPageObjectsCollection::writeAllRecords(TextBuilder& out) {
  for (Entry& e : objects_) e.object->writeRecord(out);
}

HRESULT CServerPageObjectsCollection::readOneRecord(ModelTextReader&) { return S_OK; }

HRESULT CServerPageObjectsCollection::removeAll() noexcept {
  std::vector<Entry> objects = std::move(objects_);
  objects_.clear();
  for (Entry& e : objects) {
    if (registry_) registry_->takeOut(e.object->name());
    release(e);
  }
  // Keep the list's room for the objects that usually follow (a model read
  // again): growing it anew would ask the allocator for ever larger blocks
  // while the freed objects still sit in its small-block lists.
  objects.clear();
  if (objects_.empty()) objects_.swap(objects);
  return S_OK;
}

}  // namespace vx
