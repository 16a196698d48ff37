#include "model/PageVar.h"

#include "hostapi/MarkupEscaping.h"
#include "model/JavaTypes.h"
#include "model/ModelTextWriter.h"
#include "model/ModelVocabulary.h"
#include "platform/Properties.h"

namespace vx {

HRESULT CPageVar::get_name(BStr* value) noexcept {
  return readProperty<IPageVar>(value, [&] { return unescapeAttributeValue(name_); });
}
HRESULT CPageVar::put_name(const BStr& value) noexcept {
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

std::u16string_view CPageVar::jspRuntimeClass() const noexcept { return javaTypeOf(type_).runtimeClass; }

// Joined from pieces: creation, lifetime, client access, initial value,
// session name.
void CPageVar::writeJspCreation(TextBuilder& out, int index) const {
  const JavaTypeRow javaType = javaTypeOf(type_);
  out.format(u"\t\t_variables[%d] = new %s(this, \"%s\"", index, javaType.runtimeClass, name_);
  // An unknown lifetime counts as page, an unknown access as none.
  out.append(lifeTime_ == lifetime::kSession ? u", LIFETIME.SESSION" : u", LIFETIME.PAGE");
  if (clientAccess_ == access::kReadOnly) {
    out.append(u", VXPageVariableClass.CLIENT_RO");
  } else if (clientAccess_ == access::kReadWrite) {
    out.append(u", VXPageVariableClass.CLIENT_RW");
  } else {
    out.append(u", VXPageVariableClass.CLIENT_NONE");
  }
  // An empty initial value takes the type's default (see JavaTypeRow).
  const std::u16string_view value = value_.empty() ? javaType.emptyValue : std::u16string_view(value_);
  if (type_ == u"String") {
    // A value that starts with a double quote is already a string literal.
    if (!value.empty() && value.front() == u'"') {
      out.format(u", %s", value);
    } else {
      out.format(u", \"%s\"", value);
    }
  } else if (type_ == u"char") {
    out.format(u", '%s'", value);
  } else if (!javaType.hasCast) {
    out.format(u", %s", value);
  } else {
    out.format(u", (%s)%s", javaType.cast, value);
  }
  if (!sessionName_.empty() && lifeTime_ == lifetime::kSession) {
    out.format(u", \"%s\");\r\n", sessionName_);
  } else {
    out.append(u", \"\");\r\n");
  }
}

// Joined from pieces. Unknown lifetimes and access modes are written as BAD
// constants so that the page fails visibly.
void CPageVar::writeJavaScriptCreation(TextBuilder& out) const {
  out.format(u"\tthis.variables.%s = new VXPageVariableClass(\"%s\"", name_, name_);
  if (lifeTime_ == lifetime::kPage) {
    out.append(u", LIFETIME_PAGE");
  } else if (lifeTime_ == lifetime::kSession) {
    out.append(u", LIFETIME_SESSION");
  } else {
    out.append(u", BAD LIFETIME");
  }
  if (clientAccess_ == access::kNone) {
    out.append(u", CLIENT_NONE");
  } else if (clientAccess_ == access::kReadOnly) {
    out.append(u", CLIENT_RO");
  } else if (clientAccess_ == access::kReadWrite) {
    out.append(u", CLIENT_RW");
  } else {
    out.append(u", BAD CLIENT ACCESS");
  }
  // Whatever the type, the value goes between double quotes, unless it
  // starts with one: then it is already a string literal and goes in as it
  // stands (as in JSP), since quoting it again would end the literal at once.
  if (!value_.empty() && value_.front() == u'"') {
    out.format(u", %s", value_);
  } else {
    out.format(u", \"%s\"", value_);
  }
  if (!sessionName_.empty()) out.format(u", \"%s\"", sessionName_);
  out.append(u");\r\n");
}

HRESULT CPageVarCollection::add(std::u16string_view name, std::u16string_view value, std::u16string_view lifeTime,
                                std::u16string_view sessionName, std::u16string_view clientAccess,
                                std::u16string_view type) {
  if (registry() && !registry()->isFree(name)) return E_FAIL;
  append(make<CPageVar>(this, std::u16string(name), std::u16string(value), std::u16string(lifeTime),
                        std::u16string(sessionName), std::u16string(clientAccess), std::u16string(type)));
  return S_OK;
}

void CPageVarCollection::typeOf(std::u16string_view name, std::u16string& type) const {
  for (std::size_t i = 0; i < size(); ++i) {
    const auto& variable = static_cast<const CPageVar&>(at(i));
    if (unescapeAttributeValue(variable.name()) == name) {
      type = variable.type();
      return;
    }
  }
}

HRESULT CPageVarCollection::readOneRecord(ModelTextReader& reader) {
  return readRecordInto(make<CPageVar>(this), reader);
}

void CPageVarCollection::jspFields(TextBuilder& out) {
  out.append(u"// page variables\r\n");
  eachObject<CPageVar>([&](const CPageVar& v, int) { out.format(u"\tpublic %s %s;\r\n", v.type(), v.name()); });
}

void CPageVarCollection::jspCreateObjectModel(TextBuilder& out) {
  out.append(u"\t\t// variables\r\n");
  if (size() > 0) out.format(u"\t\t_variables = new IPageGeneration[%d];\r\n", size());
  eachObject<CPageVar>([&](const CPageVar& v, int index) { v.writeJspCreation(out, index); });
}

void CPageVarCollection::jspInitialize(TextBuilder& out) {
  out.append(u"\t\t// variables\r\n");
  eachObject<CPageVar>([&](const CPageVar& v, int index) {
    out.format(u"\t\t%s = ((%s)_variables[%d]).initialize(this); // %s\r\n", v.name(), v.jspRuntimeClass(), index,
               v.name());
  });
}

void CPageVarCollection::jspSave(TextBuilder& out) {
  out.append(u"\t\t// variables\r\n");
  eachObject<CPageVar>([&](const CPageVar& v, int index) {
    if (v.lifeTime() == lifetime::kSession) out.format(u"\t\t_variables[%d].save(); // %s\r\n", index, v.name());
  });
}

void CPageVarCollection::jspUpdateVariables(TextBuilder& out) {
  out.append(u"\t\t// variables\r\n");
  eachObject<CPageVar>([&](const CPageVar& v, int index) {
    out.format(u"\t\t((%s)_variables[%d]).setVarValue(%s); // %s\r\n", v.jspRuntimeClass(), index, v.name(),
               v.name());
  });
}

void CPageVarCollection::jsDeclarations(TextBuilder& out) {
  out.append(u"\t// page variables\r\n");
  eachObject<CPageVar>([&](const CPageVar& v, int) { out.format(u"\tvar %s;\r\n", v.name()); });
}

void CPageVarCollection::jsCreateObjectModel(TextBuilder& out) {
  out.append(u"\t// page variables\r\n");
  eachObject<CPageVar>([&](const CPageVar& v, int) { v.writeJavaScriptCreation(out); });
}

void CPageVarCollection::jsInitialize(TextBuilder& out) {
  out.append(u"\t// page variables\r\n");
  eachObject<CPageVar>([&](const CPageVar& v, int) {
    out.format(u"\t%s = this.variables.%s.Initialize(this);\r\n", v.name(), v.name());
  });
}

void CPageVarCollection::jsSave(TextBuilder& out) {
  out.append(u"\t// page variables\r\n");
  eachObject<CPageVar>([&](const CPageVar& v, int) {
    out.format(u"\tthis.variables.%s.Save(this,%s);\r\n", v.name(), v.name());
  });
}

std::span<const DispMember> CPageVarCollection::dispatchTable(IPageVarCollection*) noexcept {
  static constexpr auto table = sharedDispatchRows();
  return table;
}

}  // namespace vx
