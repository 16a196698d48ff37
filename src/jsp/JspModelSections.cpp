/*
 * Writes the JSP text for page parameters, variables and component objects into the sections of
 * the page class. Each contributor class overrides only the sections it takes part in and walks
 * its collection with forEach. The forEach index ties each entity to its slot in _parameters,
 * _variables or _tarnObjects. The slot written at creation is the one read back by the initialize,
 * save and update sections, so a collection must keep one order across all section calls. Helpers
 * in the anonymous namespace build the longer pieces: variable creation, component classes and
 * credential bodies.
 */
#include "jsp/JspModelSections.h"

#include "model/JavaTypes.h"
#include "model/ModelVocabulary.h"

namespace vx {

namespace {

// The body line of evaluateUserId / evaluatePassword. The component class
// reaches the page's parameters and variables through its vxPage field, as
// they are fields of the page class. A kind that names no source a component
// can use answers null, so the method still compiles.
void writeCredential(TextBuilder& out, std::u16string_view bindingKind, std::u16string_view text) {
  // The binding kind alone picks the form, and the text goes in verbatim. For example, a
  // page-value binding with text userVar gives return "" + vxPage.userVar; where the "" + turns
  // any field type into a String.
  switch (credentialSourceOf(bindingKind)) {
    case CredentialSource::Constant: out.format(u"\t\treturn \"%s\";\r\n", text); break;
    case CredentialSource::PageValue: out.format(u"\t\treturn \"\" + vxPage.%s;\r\n", text); break;
    case CredentialSource::SessionValue: out.format(u"\t\treturn \"\" + getSessionValue(\"%s\");\r\n", text); break;
    case CredentialSource::Unsupported: out.append(u"\t\treturn null;\r\n"); break;
  }
}

// The JSP runtime class of a variable's type.
std::u16string_view jspRuntimeClassOf(const CPageVar& variable) noexcept {
  // Uses the same type-table row as the creation statement, so the casts in initialize and
  // setVarValue name the class that was actually created.
  return javaTypeOf(variable.type()).runtimeClass;
}

// The statement that creates a variable's runtime object at `index` of
// _variables, in __CreateObjectModel. Joined from pieces: creation, lifetime,
// client access, initial value, session name.
void writeJspVariableCreation(TextBuilder& out, const CPageVar& variable, int index) {
  const std::u16string& type = variable.type();
  const std::u16string& lifeTime = variable.lifeTime();
  const std::u16string& clientAccess = variable.clientAccess();
  const std::u16string& sessionName = variable.sessionName();
  const JavaTypeRow javaType = javaTypeOf(type);
  // Example: a String variable title, page lifetime, read-only, value Hello, at index 2 gives
  // _variables[2] = new <runtime class>(this, "title", LIFETIME.PAGE,
  // VXPageVariableClass.CLIENT_RO, "Hello", "");
  out.format(u"\t\t_variables[%d] = new %s(this, \"%s\"", index, javaType.runtimeClass, variable.name());
  // An unknown lifetime counts as page, an unknown access as none.
  out.append(lifeTime == lifetime::kSession ? u", LIFETIME.SESSION" : u", LIFETIME.PAGE");
  if (clientAccess == access::kReadOnly) {
    out.append(u", VXPageVariableClass.CLIENT_RO");
  } else if (clientAccess == access::kReadWrite) {
    out.append(u", VXPageVariableClass.CLIENT_RW");
  } else {
    out.append(u", VXPageVariableClass.CLIENT_NONE");
  }
  // An empty initial value takes the type's default (see JavaTypeRow).
  const std::u16string_view value =
      variable.value().empty() ? javaType.emptyValue : std::u16string_view(variable.value());
  // Type names are compared exactly, so only String and char get quotes; every other type is
  // handled by the table's cast flag.
  if (type == u"String") {
    // A value that starts with a double quote is already a string literal.
    if (!value.empty() && value.front() == u'"') {
      // For example, "Hi" with its quotes stays as it is, while Hi becomes "Hi". An empty value
      // whose default is also empty takes the else branch and yields "".
      out.format(u", %s", value);
    } else {
      out.format(u", \"%s\"", value);
    }
  } else if (type == u"char") {
    out.format(u", '%s'", value);
  } else if (!javaType.hasCast) {
    out.format(u", %s", value);
  } else {
    // The cast comes from the table row and is put in front of the value; for example, a cast
    // short with value 3 gives (short)3.
    out.format(u", (%s)%s", javaType.cast, value);
  }
  // The session name counts only for session variables. A page variable that has a session name
  // still passes "", so the constructor always gets the same number of arguments.
  if (!sessionName.empty() && lifeTime == lifetime::kSession) {
    out.format(u", \"%s\");\r\n", sessionName);
  } else {
    out.append(u", \"\");\r\n");
  }
}

// A component object's class, at page scope.
void writeJspComponentClass(TextBuilder& out, const CPageTarnObj& object) {
  const ComponentObjectFields& f = object.fields();
  const std::u16string& name = object.name();
  // The class name is the object name plus Class, so the creation line new <name>Class(this) and
  // the page field vxPage.<name> both depend on this one name.
  out.format(u"class %sClass extends VXTarnObjectClass {\r\n", name);
  out.append(u"\tVXServerPageJSPClass vxPage;\r\n");
  out.format(u"\tpublic %sClass(IPageHost host) {\r\n", name);
  // The super call is joined from pieces; the session name is always passed.
  out.format(u"\t\tsuper (host, \"%s\"", name);
  out.format(u", \"%s\"", f.serverName);
  out.format(u", \"%s\"", f.componentName);
  if (f.lifeTime == lifetime::kPage) {
    out.append(u", LIFETIME.PAGE");
  } else if (f.lifeTime == lifetime::kSession) {
    out.append(u", LIFETIME.SESSION");
  } else {
    out.append(u", BAD LIFETIME");
  }
  out.format(u", \"%s\");\r\n", f.sessionName);
  // The host is cast to the page class and kept, so the credential bodies and the value accessors
  // can reach the page's fields.
  out.append(u"\t\tvxPage = (VXServerPageJSPClass)host;\r\n");
  out.append(u"\t}\r\n");
  out.append(u"\tpublic String evaluateUserId() {\r\n");
  // The user id and the password each have their own binding kind, so one can be a constant while
  // the other reads a session value.
  writeCredential(out, f.userBinding, f.userName);
  out.append(u"\t}\r\n");
  out.append(u"\tpublic String evaluatePassword() {\r\n");
  writeCredential(out, f.passwordBinding, f.password);
  out.append(u"\t}\r\n");
  out.append(u"\tpublic void setVarValue(Object newValue) {\r\n");
  // The incoming value is narrowed through the Helper class of the object's Java type before it is
  // stored in the page field of the same name.
  out.format(u"\t\tvxPage.%s = %sHelper.narrow((org.omg.CORBA.Object) newValue);\r\n", name, object.javaType());
  out.append(u"\t}\r\n");
  out.append(u"\tpublic Object getVarValue() {\r\n");
  out.format(u"\t\treturn vxPage.%s;\r\n", name);
  out.append(u"\t}\r\n");
  out.format(u"} // end of %sClass\r\n", name);
}

}  // namespace

// Parameters declare nothing ahead of the page class; only the heading is written.
void JspParameterSections::jspPageScope(TextBuilder& out) { out.append(u"// parameters\r\n"); }

void JspParameterSections::jspFields(TextBuilder& out) {
  out.append(u"// parameters\r\n");
  // Every parameter becomes a String field, whatever its value.
  parameters_.forEach([&](const CPageParam& p, int) { out.format(u"\tpublic String %s;\r\n", p.name()); });
}

void JspParameterSections::jspCreateObjectModel(TextBuilder& out) {
  out.append(u"\t\t// parameters\r\n");
  // For example, two parameters a and b give new IPageGeneration[2] followed by slots 0 and 1;
  // with none, only the heading appears.
  if (parameters_.size() > 0) out.format(u"\t\t_parameters = new IPageGeneration[%d];\r\n", parameters_.size());
  parameters_.forEach([&](const CPageParam& p, int index) {
    out.format(u"\t\t_parameters[%d] = new VXPageParameterClass(this, \"%s\", \"%s\");\r\n", index, p.name(),
               p.value());
  });
}

void JspParameterSections::jspInitialize(TextBuilder& out) {
  out.append(u"\t\t// parameters\r\n");
  parameters_.forEach([&](const CPageParam& p, int index) {
    // The value returned from the slot is assigned to the field of the same name; the trailing
    // comment names the parameter.
    out.format(u"\t\t%s = ((VXPageParameterClass)_parameters[%d]).initialize(this); // %s\r\n", p.name(), index,
               p.name());
  });
}

void JspParameterSections::jspSave(TextBuilder& out) { out.append(u"\t\t// parameters\r\n"); }

void JspParameterSections::jspUpdateParameters(TextBuilder& out) {
  out.append(u"\t\t// parameters\r\n");
  parameters_.forEach([&](const CPageParam& p, int index) {
    // Writes the field back into the slot it was read from during initialize.
    out.format(u"\t\t((VXPageParameterClass)_parameters[%d]).setValue(%s); // %s\r\n", index, p.name(), p.name());
  });
}

void JspVariableSections::jspFields(TextBuilder& out) {
  out.append(u"// page variables\r\n");
  // Unlike a parameter, each field takes the variable's own declared type.
  variables_.forEach([&](const CPageVar& v, int) { out.format(u"\tpublic %s %s;\r\n", v.type(), v.name()); });
}

void JspVariableSections::jspCreateObjectModel(TextBuilder& out) {
  out.append(u"\t\t// variables\r\n");
  if (variables_.size() > 0) out.format(u"\t\t_variables = new IPageGeneration[%d];\r\n", variables_.size());
  variables_.forEach([&](const CPageVar& v, int index) { writeJspVariableCreation(out, v, index); });
}

void JspVariableSections::jspInitialize(TextBuilder& out) {
  out.append(u"\t\t// variables\r\n");
  variables_.forEach([&](const CPageVar& v, int index) {
    // The cast names the runtime class from the type table, which is the class created in that
    // slot.
    out.format(u"\t\t%s = ((%s)_variables[%d]).initialize(this); // %s\r\n", v.name(), jspRuntimeClassOf(v), index,
               v.name());
  });
}

void JspVariableSections::jspSave(TextBuilder& out) {
  out.append(u"\t\t// variables\r\n");
  variables_.forEach([&](const CPageVar& v, int index) {
    // Any lifetime other than session is skipped, so the saved slots can have gaps. For example,
    // variable 0 with page lifetime and variable 1 with session lifetime give only
    // _variables[1].save().
    if (v.lifeTime() == lifetime::kSession) out.format(u"\t\t_variables[%d].save(); // %s\r\n", index, v.name());
  });
}

void JspVariableSections::jspUpdateVariables(TextBuilder& out) {
  out.append(u"\t\t// variables\r\n");
  variables_.forEach([&](const CPageVar& v, int index) {
    // Every variable, whatever its lifetime, has its field value pushed back into its slot.
    out.format(u"\t\t((%s)_variables[%d]).setVarValue(%s); // %s\r\n", jspRuntimeClassOf(v), index, v.name(), v.name());
  });
}

void JspComponentObjectSections::jspPageScope(TextBuilder& out) {
  out.append(u"// tarn objects\r\n");
  // Each object gets a whole class definition ahead of the page class, which creation later
  // instantiates.
  objects_.forEach([&](const CPageTarnObj& o, int) { writeJspComponentClass(out, o); });
}

void JspComponentObjectSections::jspFields(TextBuilder& out) {
  out.append(u"// tarn objects\r\n");
  // The field is declared with the object's Java type and, unlike the other fields, with no
  // leading tab.
  objects_.forEach([&](const CPageTarnObj& o, int) { out.format(u"public %s %s;\r\n", o.javaType(), o.name()); });
}

void JspComponentObjectSections::jspCreateObjectModel(TextBuilder& out) {
  out.append(u"\t\t// tarn objects\r\n");
  if (objects_.size() > 0) out.format(u"\t\t_tarnObjects = new IPageGeneration[%d];\r\n", objects_.size());
  objects_.forEach([&](const CPageTarnObj& o, int index) {
    // Instantiates the class written for this object at page scope.
    out.format(u"\t\t_tarnObjects[%d] = new %sClass(this);\r\n", index, o.name());
  });
}

void JspComponentObjectSections::jspInitialize(TextBuilder& out) {
  out.append(u"\t\t// tarn objects\r\n");
  // Objects are initialized with no page argument and the result is not stored, unlike parameters
  // and variables.
  objects_.forEach(
      [&](const CPageTarnObj&, int index) { out.format(u"\t\t_tarnObjects[%d].initialize();\r\n", index); });
}

void JspComponentObjectSections::jspSave(TextBuilder& out) {
  out.append(u"\t\t// tarn objects\r\n");
  // Every object is saved, with none of the lifetime check that variables get.
  objects_.forEach([&](const CPageTarnObj&, int index) { out.format(u"\t\t_tarnObjects[%d].save();\r\n", index); });
}

}  // namespace vx
