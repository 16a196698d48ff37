/*
 * Implements a page parameter's automation properties, its dispatch table and its record in the
 * object model text. It also holds the collection that adds parameters under page-unique names and
 * reads them back record by record. Writing and reading visit the name, then the value, in the
 * same order.
 */
#include "model/PageParam.h"

#include "hostapi/MarkupEscaping.h"
#include "model/ModelTextWriter.h"
#include "platform/Properties.h"

namespace vx {

HRESULT CPageParam::get_name(BStr* value) noexcept {
  // Both getters build a fresh unescaped text on every call, so a value set through put_value,
  // which stores it as given, may read back differently.
  return readProperty<IPageParam>(value, [&] { return unescapeAttributeValue(name_); });
}
HRESULT CPageParam::put_name(const BStr& value) noexcept {
  return writeProperty<IPageParam>([&] { rename(value.view()); });
}
HRESULT CPageParam::get_value(BStr* value) noexcept {
  return readProperty<IPageParam>(value, [&] { return unescapeAttributeValue(value_); });
}
HRESULT CPageParam::put_value(const BStr& value) noexcept {
  return writeProperty<IPageParam>([&] { value_ = value.str(); });
}

std::span<const DispMember> CPageParam::dispatchTable(IPageParam*) noexcept {
  static constexpr std::array table = {
      dispMember<&IPageParam::get_name>(u"name", 1, DispKind::PropertyGet),
      dispMember<&IPageParam::put_name>(u"name", 1, DispKind::PropertyPut),
      dispMember<&IPageParam::get_value>(u"value", 2, DispKind::PropertyGet),
      dispMember<&IPageParam::put_value>(u"value", 2, DispKind::PropertyPut),
  };
  return table;
}

// Writing strips double quotes from value_ itself, so the stored value changes on any save that
// finds one.
void CPageParam::writeRecord(TextBuilder& out) {
  out.append(u"param(");
  writeNameField(out);
  writeQuotedField(out, value_);
  out.append(u")");
}

// Must read fields in the order writeRecord writes them; a failed name read returns before the
// value is touched.
HRESULT CPageParam::readRecord(ModelTextReader& reader) {
  if (HRESULT hr = readNameField(reader); failed(hr)) return hr;
  return reader.quotedText(value_);
}

HRESULT CPageParamCollection::add(std::u16string_view name, std::u16string_view value) {
  // Without a registry any name, taken or not, is accepted.
  if (registry() && !registry()->isFree(name)) return E_FAIL;
  append(make<CPageParam>(this, std::u16string(name), std::u16string(value)));
  return S_OK;
}

HRESULT CPageParamCollection::readOneRecord(ModelTextReader& reader) {
  return readRecordInto(make<CPageParam>(this, std::u16string(), std::u16string()), reader);
}

std::span<const DispMember> CPageParamCollection::dispatchTable(IPageParamCollection*) noexcept {
  static constexpr auto table = sharedDispatchRows();
  return table;
}

}  // namespace vx
