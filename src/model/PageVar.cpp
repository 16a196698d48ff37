/*
 * Implements the page variable's automation properties, its "var" record in the object model text,
 * and the variable collection's add, type lookup and record reading. Each property goes through
 * readProperty or writeProperty for the IPageVar interface. The `name` and `value` getters
 * unescape the stored text, while every setter stores what it is given. writeRecord and readRecord
 * must walk the same six fields in the same order: name, value, lifetime code, session name,
 * access code, type. The collection builds variables either from add's arguments or from an
 * owner-only instance that readRecord fills.
 */
#include "model/PageVar.h"

#include "hostapi/MarkupEscaping.h"
#include "model/JavaTypes.h"
#include "model/ModelTextWriter.h"
#include "model/ModelVocabulary.h"
#include "platform/Properties.h"

namespace vx {

HRESULT CPageVar::get_name(BStr* value) noexcept {
  // Only the returned copy is unescaped; name_ itself keeps the stored form.
  return readProperty<IPageVar>(value, [&] { return unescapeAttributeValue(name_); });
}
HRESULT CPageVar::put_name(const BStr& value) noexcept {
  // Unlike the other setters, the name goes through rename instead of a plain store.
  return writeProperty<IPageVar>([&] { rename(value.view()); });
}
HRESULT CPageVar::get_value(BStr* value) noexcept {
  return readProperty<IPageVar>(value, [&] { return unescapeAttributeValue(value_); });
}
HRESULT CPageVar::put_value(const BStr& value) noexcept {
  return writeProperty<IPageVar>([&] { value_ = value.str(); });
}
HRESULT CPageVar::get_lifeTime(BStr* value) noexcept {
  return readProperty<IPageVar>(value, [&] { return lifeTime_; });
}
HRESULT CPageVar::put_lifeTime(const BStr& value) noexcept {
  return writeProperty<IPageVar>([&] { lifeTime_ = value.str(); });
}
HRESULT CPageVar::get_sessionName(BStr* value) noexcept {
  return readProperty<IPageVar>(value, [&] { return sessionName_; });
}
HRESULT CPageVar::put_sessionName(const BStr& value) noexcept {
  return writeProperty<IPageVar>([&] { sessionName_ = value.str(); });
}
HRESULT CPageVar::get_clientAccess(BStr* value) noexcept {
  return readProperty<IPageVar>(value, [&] { return clientAccess_; });
}
HRESULT CPageVar::put_clientAccess(const BStr& value) noexcept {
  return writeProperty<IPageVar>([&] { clientAccess_ = value.str(); });
}
HRESULT CPageVar::get_type(BStr* value) noexcept {
  return readProperty<IPageVar>(value, [&] { return type_; });
}
HRESULT CPageVar::put_type(const BStr& value) noexcept {
  return writeProperty<IPageVar>([&] { type_ = value.str(); });
}

std::span<const DispMember> CPageVar::dispatchTable(IPageVar*) noexcept {
  // Each getter and its setter share one dispatch id (1 to 6) under the same name, told apart by
  // DispKind.
  static constexpr std::array table = {
      dispMember<&IPageVar::get_name>(u"name", 1, DispKind::PropertyGet),
      dispMember<&IPageVar::put_name>(u"name", 1, DispKind::PropertyPut),
      dispMember<&IPageVar::get_value>(u"value", 2, DispKind::PropertyGet),
      dispMember<&IPageVar::put_value>(u"value", 2, DispKind::PropertyPut),
      dispMember<&IPageVar::get_lifeTime>(u"lifeTime", 3, DispKind::PropertyGet),
      dispMember<&IPageVar::put_lifeTime>(u"lifeTime", 3, DispKind::PropertyPut),
      dispMember<&IPageVar::get_sessionName>(u"sessionName", 4, DispKind::PropertyGet),
      dispMember<&IPageVar::put_sessionName>(u"sessionName", 4, DispKind::PropertyPut),
      dispMember<&IPageVar::get_clientAccess>(u"clientAccess", 5, DispKind::PropertyGet),
      dispMember<&IPageVar::put_clientAccess>(u"clientAccess", 5, DispKind::PropertyPut),
      dispMember<&IPageVar::get_type>(u"type", 6, DispKind::PropertyGet),
      dispMember<&IPageVar::put_type>(u"type", 6, DispKind::PropertyPut),
  };
  return table;
}

void CPageVar::writeRecord(TextBuilder& out) {
  // Lifetime and client access go out as codes from lifetimeCodeFor and accessCodeFor, not as
  // quoted text. The type comes last, so a reader that stops after the access code still finds
  // every earlier field in place.
  out.append(u"var(");
  writeNameField(out);
  writeQuotedField(out, value_);
  out.append(lifetimeCodeFor(lifeTime_));
  writeQuotedField(out, sessionName_);
  out.append(accessCodeFor(clientAccess_));
  writeQuotedField(out, type_);
  out.append(u")");
}

HRESULT CPageVar::readRecord(ModelTextReader& reader) {
  // Reading stops at the first failing field and returns its status; fields read before it keep
  // their new values.
  if (HRESULT hr = readNameField(reader); failed(hr)) return hr;
  if (HRESULT hr = reader.quotedText(value_); failed(hr)) return hr;
  if (HRESULT hr = reader.lifetimeCode(lifeTime_); failed(hr)) return hr;
  if (HRESULT hr = reader.quotedText(sessionName_); failed(hr)) return hr;
  if (HRESULT hr = reader.accessCode(clientAccess_); failed(hr)) return hr;
  // Older texts end the record after the access code: the type is then empty
  // (the failed read leaves it so) and the collection requires ")" next.
  reader.quotedText(type_);
  return S_OK;
}

HRESULT CPageVarCollection::add(std::u16string_view name, std::u16string_view value, std::u16string_view lifeTime,
                                std::u16string_view sessionName, std::u16string_view clientAccess,
                                std::u16string_view type) {
  // Without a registry, every name is accepted, including a duplicate.
  if (registry() && !registry()->isFree(name)) return E_FAIL;
  append(make<CPageVar>(this, std::u16string(name), std::u16string(value), std::u16string(lifeTime),
                        std::u16string(sessionName), std::u16string(clientAccess), std::u16string(type)));
  return S_OK;
}

void CPageVarCollection::typeOf(std::u16string_view name, std::u16string& type) const {
  // A linear scan in list order, so with duplicate names the earliest variable decides. The
  // comparison unescapes each stored name and compares it with `name` as given.
  for (std::size_t i = 0; i < size(); ++i) {
    const auto& variable = static_cast<const CPageVar&>(at(i));
    if (unescapeAttributeValue(variable.name()) == name) {
      type = variable.type();
      return;
    }
  }
}

HRESULT CPageVarCollection::readOneRecord(ModelTextReader& reader) {
  // The variable starts with only its owner; readRecordInto has its readRecord fill the fields.
  return readRecordInto(make<CPageVar>(this), reader);
}

std::span<const DispMember> CPageVarCollection::dispatchTable(IPageVarCollection*) noexcept {
  // The collection exposes only the shared rows and has no dispatch members of its own.
  static constexpr auto table = sharedDispatchRows();
  return table;
}

}  // namespace vx
