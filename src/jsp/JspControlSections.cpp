/*
 * Writes the controls' share of each page-class section by walking the control list once per
 * section and handing each control to one emitter method, chosen by a member pointer; only the
 * __CreateObjectModel section also allocates the array.
 */
#include "jsp/JspControlSections.h"

namespace vx {

void JspControlSections::askEmitters(TextBuilder& out, Section section) const {
  controls_.forEachControl([&](const ControlSite& site) {
    // The member pointer calls the same section method on whichever emitter jspEmitterFor returns
    // for the control's kind.
    if (site.control.name && site.control.tagName) (jspEmitterFor(site.control.kind).*section)(out, site);
  });
}

void JspControlSections::jspPageScope(TextBuilder& out) {
  out.append(u"// controls\r\n");
  askEmitters(out, &JspControlEmitter::pageScope);
}

void JspControlSections::jspFields(TextBuilder& out) {
  out.append(u"\t// controls\r\n");
  askEmitters(out, &JspControlEmitter::fields);
}

void JspControlSections::jspCreateObjectModel(TextBuilder& out) {
  out.append(u"\t\t// controls\r\n");
  // Controls and Tabula objects share one array. For example, 3 controls and 2 Tabula objects give
  // new IControl[5]; with neither, the allocation line is left out but the heading stays.
  const std::size_t total = controls_.controls().size() + controls_.tabulaObjects().size();
  if (total > 0) out.format(u"\t\t_controls = new IControl[%d];\r\n", total);
  askEmitters(out, &JspControlEmitter::createObjectModel);
}

void JspControlSections::jspInitialize(TextBuilder& out) {
  out.append(u"\t\t// controls\r\n");
  askEmitters(out, &JspControlEmitter::initialize);
}

void JspControlSections::jspSave(TextBuilder& out) {
  out.append(u"\t\t// controls\r\n");
  askEmitters(out, &JspControlEmitter::save);
}

void JspControlSections::jspTabulaFactories(TextBuilder& out) { askEmitters(out, &JspControlEmitter::tabulaFactories); }

void JspControlSections::jspLinkFactories(TextBuilder& out) { askEmitters(out, &JspControlEmitter::linkFactories); }

}  // namespace vx
