#pragma once
// The text that one contributor (the sections of a page collection or of the
// controls collection) writes into every section of a target's page, in the
// order the page generator asks for them, each section's text preceded by the
// line "## " + the section's name and a line feed, as the fixtures hold it.
#include <string>

#include "js/JsControlSections.h"
#include "js/JsModelSections.h"
#include "jsp/JspControlSections.h"
#include "jsp/JspModelSections.h"
#include "model/ScriptTarget.h"
#include "platform/TextBuilder.h"

namespace vx::testing {

inline std::u16string sectionsText(JspSections& sections) {
  struct Section {
    const char16_t* name;
    void (JspSections::*write)(TextBuilder&);
  };
  static constexpr Section kSections[] = {
      {u"page scope", &JspSections::jspPageScope},
      {u"fields", &JspSections::jspFields},
      {u"create object model", &JspSections::jspCreateObjectModel},
      {u"initialize", &JspSections::jspInitialize},
      {u"save", &JspSections::jspSave},
      {u"update parameters", &JspSections::jspUpdateParameters},
      {u"update variables", &JspSections::jspUpdateVariables},
      {u"tabula factories", &JspSections::jspTabulaFactories},
      {u"link factories", &JspSections::jspLinkFactories},
  };
  TextBuilder out;
  for (const Section& section : kSections) {
    out.format(u"## %s\n", section.name);
    (sections.*section.write)(out);
  }
  return out.release();
}

inline std::u16string sectionsText(JavaScriptSections& sections) {
  struct Section {
    const char16_t* name;
    void (JavaScriptSections::*write)(TextBuilder&);
  };
  static constexpr Section kSections[] = {
      {u"declarations", &JavaScriptSections::jsDeclarations},
      {u"create object model", &JavaScriptSections::jsCreateObjectModel},
      {u"initialize", &JavaScriptSections::jsInitialize},
      {u"save", &JavaScriptSections::jsSave},
      {u"control events", &JavaScriptSections::jsControlEvents},
  };
  TextBuilder out;
  for (const Section& section : kSections) {
    out.format(u"## %s\n", section.name);
    (sections.*section.write)(out);
  }
  return out.release();
}

// Each target's sections of a collection.
inline JspParameterSections jspSectionsOf(const CPageParamCollection& c) { return JspParameterSections(c); }
inline JspVariableSections jspSectionsOf(const CPageVarCollection& c) { return JspVariableSections(c); }
inline JspComponentObjectSections jspSectionsOf(const CPageTarnObjCollection& c) {
  return JspComponentObjectSections(c);
}
inline JspControlSections jspSectionsOf(const CFormControlList& c) { return JspControlSections(c); }
inline JsParameterSections jsSectionsOf(const CPageParamCollection& c) { return JsParameterSections(c); }
inline JsVariableSections jsSectionsOf(const CPageVarCollection& c) { return JsVariableSections(c); }
inline JsComponentObjectSections jsSectionsOf(const CPageTarnObjCollection& c) { return JsComponentObjectSections(c); }
inline JsControlSections jsSectionsOf(const CFormControlList& c) { return JsControlSections(c); }

// The text of `collection`'s sections in `target`.
template <class Collection>
std::u16string sectionsText(const Collection& collection, ScriptTarget target) {
  if (target == ScriptTarget::Jsp) {
    auto sections = jspSectionsOf(collection);
    return sectionsText(sections);
  }
  auto sections = jsSectionsOf(collection);
  return sectionsText(sections);
}

}  // namespace vx::testing
