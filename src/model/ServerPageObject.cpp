/*
 * Keeps a page object's name and its owner's name registry in step when renaming, writing or
 * reading the name; without an owner or a registry, the registry is left alone.
 */
#include "model/ServerPageObject.h"

#include "model/ModelTextReader.h"
#include "model/ModelTextWriter.h"
#include "model/ServerPageObjectsCollection.h"

namespace vx {

void CServerPageObject::rename(std::u16string_view newName) {
  if (!owner_) return;
  NameRegistry* registry = owner_->registry();
  if (!registry) return;
  if (!registry->isFree(newName)) return;
  // The old name leaves the registry before the new one enters.
  registry->takeOut(name_);
  registry->enter(newName);
  name_ = std::u16string(newName);
}

void CServerPageObject::writeNameField(TextBuilder& out) {
  // Only a double quote makes writing change the name.
  if (name_.find(u'"') == std::u16string::npos) {
    writeQuotedField(out, name_);
    return;
  }
  // The copy lets the registry trade the old name for the one that writing left.
  std::u16string before = name_;
  writeQuotedField(out, name_);
  if (name_ == before || !owner_ || !owner_->registry()) return;
  owner_->registry()->takeOut(before);
  owner_->registry()->enter(name_);
}

HRESULT CServerPageObject::readNameField(ModelTextReader& reader) {
  const HRESULT hr = reader.quotedText(name_);
  // The registry starts fetching only after a name was read.
  if (succeeded(hr) && owner_ && owner_->registry()) owner_->registry()->prefetch(name_);
  return hr;
}

void CServerPageObject::writeRecord(TextBuilder&) {}
HRESULT CServerPageObject::readRecord(ModelTextReader&) { return S_OK; }

}  // namespace vx
