/*
 * Writes the controls' share of each section of the server JavaScript page: each section method
 * appends its heading comment line, then askEmitters has every control's emitter, chosen by the
 * control's kind, add that section's text.
 */
#include "js/JsControlSections.h"

namespace vx {

void JsControlSections::askEmitters(TextBuilder& out, Section section) const {
  // Controls are visited in forEachControl's order, and the section is called through a member
  // pointer, so a kind that does not override that section adds nothing.
  controls_.forEachControl([&](const ControlSite& site) { (jsEmitterFor(site.control.kind).*section)(out, site); });
}

void JsControlSections::jsDeclarations(TextBuilder& out) {
  out.append(u"\t// controls\r\n");
  askEmitters(out, &JsControlEmitter::declarations);
}

void JsControlSections::jsCreateObjectModel(TextBuilder& out) {
  out.append(u"\t// controls\r\n");
  askEmitters(out, &JsControlEmitter::createObjectModel);
}

void JsControlSections::jsInitialize(TextBuilder& out) {
  out.append(u"\t// controls\r\n");
  askEmitters(out, &JsControlEmitter::initialize);
}

void JsControlSections::jsSave(TextBuilder& out) {
  out.append(u"\t// controls\r\n");
  askEmitters(out, &JsControlEmitter::save);
}

void JsControlSections::jsControlEvents(TextBuilder& out) {
  out.append(u"\t// Control events\r\n");
  askEmitters(out, &JsControlEmitter::events);
}

}  // namespace vx
