/*
 * Implements a component object's automation properties, its dispatch table and its tarn record in
 * the object model text, plus the collection that adds such objects under page-unique names. Each
 * string property goes through one getter and one setter template, chosen by a pointer to the
 * field. The record writes the name, then quoted texts and vocabulary codes in a fixed order, and
 * readRecord reads them back in that same order. credentialSourceOf classifies a binding kind as
 * it reads back from that text.
 */
#include "model/PageTarnObj.h"

#include "model/ModelTextWriter.h"
#include "model/ModelVocabulary.h"
#include "platform/Properties.h"

namespace vx {

namespace {

// Replaces the first `separator` in `path` by a dot.
std::u16string firstSeparatorAsDot(std::u16string_view path, std::u16string_view separator) {
  // Only the first occurrence is replaced: u"a::b::c" with u"::" gives u"a.b::c"; a path without
  // the separator, an empty one included, comes back unchanged.
  const std::size_t at = path.find(separator);
  if (at == std::u16string_view::npos) return std::u16string(path);
  std::u16string type(path.substr(0, at));
  type.push_back(u'.');
  type.append(path.substr(at + separator.size()));
  return type;
}

}  // namespace

// "Variable" is how "Page Variable" reads back from the model text (both share
// one code), so it is taken as a page variable too; otherwise a component bound
// to a page variable would lose its credential after a save and reload.
CredentialSource credentialSourceOf(std::u16string_view bindingKind) noexcept {
  // Comparisons are exact and case-sensitive: "Expression", "Control", "Component Property",
  // "NONE" and any unknown or differently cased text all fall through to Unsupported.
  if (bindingKind == binding::kConstant) return CredentialSource::Constant;
  if (bindingKind == binding::kPageParameter || bindingKind == binding::kPageVariable ||
      bindingKind == binding::kVariable) {
    return CredentialSource::PageValue;
  }
  if (bindingKind == binding::kSessionVariable) return CredentialSource::SessionValue;
  return CredentialSource::Unsupported;
}

// A non-empty interface name wins even when a component name is set: interfaceName u"pkg::Api"
// gives u"pkg.Api"; otherwise componentName u"pkg/Comp" gives u"pkg.Comp".
std::u16string CPageTarnObj::javaType() const {
  if (!fields_.interfaceName.empty()) return firstSeparatorAsDot(fields_.interfaceName, u"::");
  return firstSeparatorAsDot(fields_.componentName, u"/");
}

// Field is a pointer to a string member of ComponentObjectFields, so each property pair below is
// one instantiation; the getter answers the stored text as it stands.
template <std::u16string ComponentObjectFields::*Field>
HRESULT CPageTarnObj::getField(BStr* value) noexcept {
  return readProperty<IPageTarnObj>(value, [&] { return fields_.*Field; });
}

template <std::u16string ComponentObjectFields::*Field>
HRESULT CPageTarnObj::putField(const BStr& value) noexcept {
  // Stores the text unchecked, so any lifetime or binding value, in or out of the vocabulary, is
  // accepted.
  return writeProperty<IPageTarnObj>([&] { fields_.*Field = value.str(); });
}

HRESULT CPageTarnObj::get_name(BStr* value) noexcept {
  // Unlike the parameter's getter, this answers name_ without unescaping it.
  return readProperty<IPageTarnObj>(value, [&] { return name_; });
}
HRESULT CPageTarnObj::put_name(const BStr& value) noexcept {
  return writeProperty<IPageTarnObj>([&] { rename(value.view()); });
}
HRESULT CPageTarnObj::get_componentName(BStr* v) noexcept { return getField<&ComponentObjectFields::componentName>(v); }
HRESULT CPageTarnObj::put_componentName(const BStr& v) noexcept {
  return putField<&ComponentObjectFields::componentName>(v);
}
HRESULT CPageTarnObj::get_serverName(BStr* v) noexcept { return getField<&ComponentObjectFields::serverName>(v); }
HRESULT CPageTarnObj::put_serverName(const BStr& v) noexcept { return putField<&ComponentObjectFields::serverName>(v); }
HRESULT CPageTarnObj::get_interfaceName(BStr* v) noexcept { return getField<&ComponentObjectFields::interfaceName>(v); }
HRESULT CPageTarnObj::put_interfaceName(const BStr& v) noexcept {
  return putField<&ComponentObjectFields::interfaceName>(v);
}
HRESULT CPageTarnObj::get_lifeTime(BStr* v) noexcept { return getField<&ComponentObjectFields::lifeTime>(v); }
HRESULT CPageTarnObj::put_lifeTime(const BStr& v) noexcept { return putField<&ComponentObjectFields::lifeTime>(v); }
HRESULT CPageTarnObj::get_sessionName(BStr* v) noexcept { return getField<&ComponentObjectFields::sessionName>(v); }
HRESULT CPageTarnObj::put_sessionName(const BStr& v) noexcept {
  return putField<&ComponentObjectFields::sessionName>(v);
}
HRESULT CPageTarnObj::get_userBinding(BStr* v) noexcept { return getField<&ComponentObjectFields::userBinding>(v); }
HRESULT CPageTarnObj::put_userBinding(const BStr& v) noexcept {
  return putField<&ComponentObjectFields::userBinding>(v);
}
HRESULT CPageTarnObj::get_userName(BStr* v) noexcept { return getField<&ComponentObjectFields::userName>(v); }
HRESULT CPageTarnObj::put_userName(const BStr& v) noexcept { return putField<&ComponentObjectFields::userName>(v); }
HRESULT CPageTarnObj::get_passwordBinding(BStr* v) noexcept {
  return getField<&ComponentObjectFields::passwordBinding>(v);
}
HRESULT CPageTarnObj::put_passwordBinding(const BStr& v) noexcept {
  return putField<&ComponentObjectFields::passwordBinding>(v);
}
HRESULT CPageTarnObj::get_password(BStr* v) noexcept { return getField<&ComponentObjectFields::password>(v); }
HRESULT CPageTarnObj::put_password(const BStr& v) noexcept { return putField<&ComponentObjectFields::password>(v); }
HRESULT CPageTarnObj::get_profileName(BStr* v) noexcept { return getField<&ComponentObjectFields::profileName>(v); }
HRESULT CPageTarnObj::put_profileName(const BStr& v) noexcept {
  return putField<&ComponentObjectFields::profileName>(v);
}

std::span<const DispMember> CPageTarnObj::dispatchTable(IPageTarnObj*) noexcept {
  using I = IPageTarnObj;
  // Each property's get and put rows share one name and one dispatch id, numbered 1 to 11 in
  // property order.
  static constexpr std::array table = {
      dispMember<&I::get_name>(u"name", 1, DispKind::PropertyGet),
      dispMember<&I::put_name>(u"name", 1, DispKind::PropertyPut),
      dispMember<&I::get_componentName>(u"componentName", 2, DispKind::PropertyGet),
      dispMember<&I::put_componentName>(u"componentName", 2, DispKind::PropertyPut),
      dispMember<&I::get_serverName>(u"serverName", 3, DispKind::PropertyGet),
      dispMember<&I::put_serverName>(u"serverName", 3, DispKind::PropertyPut),
      dispMember<&I::get_interfaceName>(u"interfaceName", 4, DispKind::PropertyGet),
      dispMember<&I::put_interfaceName>(u"interfaceName", 4, DispKind::PropertyPut),
      dispMember<&I::get_lifeTime>(u"lifeTime", 5, DispKind::PropertyGet),
      dispMember<&I::put_lifeTime>(u"lifeTime", 5, DispKind::PropertyPut),
      dispMember<&I::get_sessionName>(u"sessionName", 6, DispKind::PropertyGet),
      dispMember<&I::put_sessionName>(u"sessionName", 6, DispKind::PropertyPut),
      dispMember<&I::get_userBinding>(u"userBinding", 7, DispKind::PropertyGet),
      dispMember<&I::put_userBinding>(u"userBinding", 7, DispKind::PropertyPut),
      dispMember<&I::get_userName>(u"userName", 8, DispKind::PropertyGet),
      dispMember<&I::put_userName>(u"userName", 8, DispKind::PropertyPut),
      dispMember<&I::get_passwordBinding>(u"passwordBinding", 9, DispKind::PropertyGet),
      dispMember<&I::put_passwordBinding>(u"passwordBinding", 9, DispKind::PropertyPut),
      dispMember<&I::get_password>(u"password", 10, DispKind::PropertyGet),
      dispMember<&I::put_password>(u"password", 10, DispKind::PropertyPut),
      dispMember<&I::get_profileName>(u"profileName", 11, DispKind::PropertyGet),
      dispMember<&I::put_profileName>(u"profileName", 11, DispKind::PropertyPut),
  };
  return table;
}

// Field order here is the record's format and must match readRecord. Lifetime and bindings go out
// as codes that carry their own apostrophes, so an unknown value is written as the first row's
// code and reads back as "page" or "Constant". A "Page Variable" binding writes 'V' and reads back
// as "Variable". Each writeQuotedField call strips double quotes from the stored field itself.
void CPageTarnObj::writeRecord(TextBuilder& out) {
  out.append(u"tarn(");
  writeNameField(out);
  writeQuotedField(out, fields_.componentName);
  writeQuotedField(out, fields_.serverName);
  writeQuotedField(out, fields_.interfaceName);
  // No quoted field here: the code alone is appended, for example u"'S'" for "session".
  out.append(lifetimeCodeFor(fields_.lifeTime));
  writeQuotedField(out, fields_.sessionName);
  out.append(bindingCodeFor(fields_.userBinding));
  writeQuotedField(out, fields_.userName);
  out.append(bindingCodeFor(fields_.passwordBinding));
  writeQuotedField(out, fields_.password);
  out.append(u")");
}

// Reads in writeRecord's order and stops at the first failure, leaving the fields read so far
// filled and the rest as they were.
HRESULT CPageTarnObj::readRecord(ModelTextReader& reader) {
  if (HRESULT hr = readNameField(reader); failed(hr)) return hr;
  if (HRESULT hr = reader.quotedText(fields_.componentName); failed(hr)) return hr;
  if (HRESULT hr = reader.quotedText(fields_.serverName); failed(hr)) return hr;
  if (HRESULT hr = reader.quotedText(fields_.interfaceName); failed(hr)) return hr;
  if (HRESULT hr = reader.lifetimeCode(fields_.lifeTime); failed(hr)) return hr;
  if (HRESULT hr = reader.quotedText(fields_.sessionName); failed(hr)) return hr;
  if (HRESULT hr = reader.bindingCode(fields_.userBinding); failed(hr)) return hr;
  if (HRESULT hr = reader.quotedText(fields_.userName); failed(hr)) return hr;
  if (HRESULT hr = reader.bindingCode(fields_.passwordBinding); failed(hr)) return hr;
  return reader.quotedText(fields_.password);
}

HRESULT CPageTarnObjCollection::add(std::u16string_view name, std::u16string_view componentName,
                                    std::u16string_view serverName, std::u16string_view interfaceName,
                                    std::u16string_view lifeTime, std::u16string_view sessionName,
                                    std::u16string_view userBinding, std::u16string_view userName,
                                    std::u16string_view passwordBinding, std::u16string_view password,
                                    std::u16string_view profileName) {
  // Only the name is checked; none of the other values is validated, and without a registry no
  // check is made at all.
  if (registry() && !registry()->isFree(name)) return E_FAIL;
  // Aggregate initialization fills the members in their declared order, so this list must follow
  // the order in which ComponentObjectFields declares them.
  ComponentObjectFields fields{std::u16string(componentName), std::u16string(serverName),
                               std::u16string(interfaceName), std::u16string(lifeTime),
                               std::u16string(sessionName),   std::u16string(userBinding),
                               std::u16string(userName),      std::u16string(passwordBinding),
                               std::u16string(password),      std::u16string(profileName)};
  append(make<CPageTarnObj>(this, std::u16string(name), std::move(fields)));
  return S_OK;
}

HRESULT CPageTarnObjCollection::readOneRecord(ModelTextReader& reader) {
  // An object made with only its owner is handed, with the reader, to readRecordInto to be filled
  // from the next record.
  return readRecordInto(make<CPageTarnObj>(this), reader);
}

std::span<const DispMember> CPageTarnObjCollection::dispatchTable(IPageTarnObjCollection*) noexcept {
  static constexpr auto table = sharedDispatchRows();
  return table;
}

}  // namespace vx
