/*
 * Empty default sections, so a contributor writes nothing into any section it does not override.
 */
#include "js/JsSections.h"

namespace vx {

void JavaScriptSections::jsDeclarations(TextBuilder&) {}
void JavaScriptSections::jsCreateObjectModel(TextBuilder&) {}
void JavaScriptSections::jsInitialize(TextBuilder&) {}
void JavaScriptSections::jsSave(TextBuilder&) {}
void JavaScriptSections::jsControlEvents(TextBuilder&) {}

}  // namespace vx
