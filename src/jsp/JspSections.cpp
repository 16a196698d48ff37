/*
 * Gives every section an empty body, so a contributor writes only into the sections it overrides
 * and each other section contributes nothing to the generated page.
 */
#include "jsp/JspSections.h"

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

}  // namespace vx
