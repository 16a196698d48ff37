#include "js/JsModelSections.h"

#include "model/ModelVocabulary.h"

namespace vx {

namespace {

// One argument of the component object's creation statement. A kind that
// names no usable source gives null, so the arguments behind it keep their
// positions.
void writeCredential(TextBuilder& out, std::u16string_view bindingKind, std::u16string_view text) {
  switch (credentialSourceOf(bindingKind)) {
    case CredentialSource::Constant: out.format(u", \"%s\"", text); break;
    case CredentialSource::PageValue: out.format(u", new vxDynamicValue (DYNAMIC_VALUE_PAGE_VAR, \"%s\")", text); break;
    case CredentialSource::SessionValue:
      out.format(u", new vxDynamicValue (DYNAMIC_VALUE_SESSION_VAR, \"%s\")", text);
      break;
    case CredentialSource::Unsupported: out.append(u", null"); break;
  }
}

// The statement that creates a variable's runtime object, in
// vxPage___CreateObjectModel. Joined from pieces. Unknown lifetimes and access modes are written as BAD
// constants so that the page fails visibly.
void writeJsVariableCreation(TextBuilder& out, const CPageVar& variable) {
  const std::u16string& name = variable.name();
  const std::u16string& value = variable.value();
  out.format(u"\tthis.variables.%s = new VXPageVariableClass(\"%s\"", name, name);
  if (variable.lifeTime() == lifetime::kPage) {
    out.append(u", LIFETIME_PAGE");
  } else if (variable.lifeTime() == lifetime::kSession) {
    out.append(u", LIFETIME_SESSION");
  } else {
    out.append(u", BAD LIFETIME");
  }
  const std::u16string& clientAccess = variable.clientAccess();
  if (clientAccess == access::kNone) {
    out.append(u", CLIENT_NONE");
  } else if (clientAccess == access::kReadOnly) {
    out.append(u", CLIENT_RO");
  } else if (clientAccess == access::kReadWrite) {
    out.append(u", CLIENT_RW");
  } else {
    out.append(u", BAD CLIENT ACCESS");
  }
  // Whatever the type, the value goes between double quotes, unless it
  // starts with one: then it is already a string literal and goes in as it
  // stands (as in JSP), since quoting it again would end the literal at once.
  if (!value.empty() && value.front() == u'"') {
    out.format(u", %s", value);
  } else {
    out.format(u", \"%s\"", value);
  }
  if (!variable.sessionName().empty()) out.format(u", \"%s\"", variable.sessionName());
  out.append(u");\r\n");
}

// The statement that creates a component object's runtime object, in
// vxPage___CreateObjectModel. Joined from pieces.
void writeJsComponentCreation(TextBuilder& out, const CPageTarnObj& object) {
  const ComponentObjectFields& f = object.fields();
  out.format(u"\tthis.tarnObjects.%s = new VXTarnObjectClass(\"%s\"", object.name(), object.name());
  if (f.lifeTime == lifetime::kPage) {
    out.append(u", LIFETIME_PAGE");
  } else if (f.lifeTime == lifetime::kSession) {
    out.append(u", LIFETIME_SESSION");
  } else {
    out.append(u", BAD LIFETIME");
  }
  out.format(u", \"%s\"", f.sessionName);
  out.format(u", \"%s\"", f.serverName);
  writeCredential(out, f.userBinding, f.userName);
  writeCredential(out, f.passwordBinding, f.password);
  out.format(u", \"%s\"", f.componentName);
  if (!f.interfaceName.empty()) out.format(u", \"%s\"", f.interfaceName);
  out.append(u");\r\n");
}

}  // namespace

void JsParameterSections::jsDeclarations(TextBuilder& out) {
  out.append(u"\t// parameters\r\n");
  parameters_.forEach([&](const CPageParam& p, int) { out.format(u"\tvar %s;\r\n", p.name()); });
}

// The creation statement has no semicolon; pages generated so far rely on the
// text as it is.
void JsParameterSections::jsCreateObjectModel(TextBuilder& out) {
  out.append(u"\t// parameters\r\n");
  parameters_.forEach([&](const CPageParam& p, int) {
    out.format(u"\tthis.parameters.%s = new VXPageParameterClass(\"%s\", \"%s\")\r\n", p.name(), p.name(), p.value());
  });
}

void JsParameterSections::jsInitialize(TextBuilder& out) {
  out.append(u"\t// parameters\r\n");
  parameters_.forEach([&](const CPageParam& p, int) {
    out.format(u"\t%s = this.parameters.%s.Initialize(this);\r\n", p.name(), p.name());
  });
}

void JsParameterSections::jsSave(TextBuilder& out) { out.append(u"\t// parameters\r\n"); }

void JsVariableSections::jsDeclarations(TextBuilder& out) {
  out.append(u"\t// page variables\r\n");
  variables_.forEach([&](const CPageVar& v, int) { out.format(u"\tvar %s;\r\n", v.name()); });
}

void JsVariableSections::jsCreateObjectModel(TextBuilder& out) {
  out.append(u"\t// page variables\r\n");
  variables_.forEach([&](const CPageVar& v, int) { writeJsVariableCreation(out, v); });
}

void JsVariableSections::jsInitialize(TextBuilder& out) {
  out.append(u"\t// page variables\r\n");
  variables_.forEach([&](const CPageVar& v, int) {
    out.format(u"\t%s = this.variables.%s.Initialize(this);\r\n", v.name(), v.name());
  });
}

void JsVariableSections::jsSave(TextBuilder& out) {
  out.append(u"\t// page variables\r\n");
  variables_.forEach(
      [&](const CPageVar& v, int) { out.format(u"\tthis.variables.%s.Save(this,%s);\r\n", v.name(), v.name()); });
}

void JsComponentObjectSections::jsDeclarations(TextBuilder& out) {
  out.append(u"\t// tarn objects\r\n");
  objects_.forEach([&](const CPageTarnObj& o, int) { out.format(u"\tvar %s;\r\n", o.name()); });
}

void JsComponentObjectSections::jsCreateObjectModel(TextBuilder& out) {
  out.append(u"\t// tarn objects\r\n");
  objects_.forEach([&](const CPageTarnObj& o, int) { writeJsComponentCreation(out, o); });
}

void JsComponentObjectSections::jsInitialize(TextBuilder& out) {
  out.append(u"\t// tarn objects\r\n");
  objects_.forEach([&](const CPageTarnObj& o, int) {
    out.format(u"\t%s = this.tarnObjects.%s.Initialize(this);\r\n", o.name(), o.name());
  });
}

void JsComponentObjectSections::jsSave(TextBuilder& out) {
  out.append(u"\t// tarn objects\r\n");
  objects_.forEach([&](const CPageTarnObj& o, int) {
    out.format(u"\tthis.tarnObjects.%s.Save(this, %s);\r\n", o.name(), o.name());
  });
}

}  // namespace vx
