#include "model/ServerPageObject.h"

#include "model/ServerPageObjectsCollection.h"

namespace vx {

void CServerPageObject::rename(std::u16string_view newName) {
  if (!owner_) return;
  NameRegistry* registry = owner_->registry();
  if (!registry) return;
  if (!registry->isFree(newName)) return;
  registry->takeOut(name_);
  registry->enter(newName);
  name_ = std::u16string(newName);
}

void CServerPageObject::writeRecord(TextBuilder&) {}
HRESULT CServerPageObject::readRecord(ModelTextReader&) { return S_OK; }
void CServerPageObject::emitJsp(TextBuilder&, int, int) {}
void CServerPageObject::emitJavaScript(TextBuilder&, int) {}

}  // namespace vx
