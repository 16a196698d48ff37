/*
 * Makes a new tag definition holding the asked name for each request, and a definition answers
 * that name back as a new BStr.
 */
#include "host/PageTagList.h"

#include "platform/ErrorInfo.h"

namespace vx {

HRESULT CPageTagList::GetTagDefinition(const BStr& tagName, ITagDefinition** definition) noexcept {
  if (!definition) return E_POINTER;
  *definition = nullptr;
  // Checked after the out-argument is cleared, so an empty name still leaves it null.
  if (tagName.empty()) return E_INVALIDARG;
  return guarded(ITagList::iid, [&] {
    *definition = make<CPageTagDefinition>(tagName.str()).detach();
    return S_OK;
  });
}

HRESULT CPageTagDefinition::GetName(BStr* tagName) noexcept {
  if (!tagName) return E_POINTER;
  return guarded(ITagDefinition::iid, [&] {
    *tagName = BStr(name_);
    return S_OK;
  });
}

}  // namespace vx
