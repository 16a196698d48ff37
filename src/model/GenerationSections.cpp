/*
 * Gives each section of both script targets a default body that ignores its builder, so a
 * contributor writes into a section only by overriding it, and a generator may call every section
 * of every contributor.
 */
#include "model/GenerationSections.h"

namespace vx {

void JspSections::jspPageScope(TextBuilder&) {}
void JspSections::jspFields(TextBuilder&) {}
void JspSections::jspCreateObjectModel(TextBuilder&) {}
void JspSections::jspInitialize(TextBuilder&) {}
void JspSections::jspSave(TextBuilder&) {}
void JspSections::jspUpdateParameters(TextBuilder&) {}
void JspSections::jspUpdateVariables(TextBuilder&) {}
void JspSections::jspTabulaFactories(TextBuilder&) {}
void JspSections::jspLinkFactories(TextBuilder&) {}

void JavaScriptSections::jsDeclarations(TextBuilder&) {}
void JavaScriptSections::jsCreateObjectModel(TextBuilder&) {}
void JavaScriptSections::jsInitialize(TextBuilder&) {}
void JavaScriptSections::jsSave(TextBuilder&) {}
void JavaScriptSections::jsControlEvents(TextBuilder&) {}

}  // namespace vx
