/*
 * Reads the page settings from the BODY element: the flags by presence alone, VXDESTINATION as its
 * stored value, and VXERRORSONPAGE by presence and then by value.
 */
#include "controls/PageSettings.h"

#include "hostapi/HostDocument.h"

namespace vx {

std::optional<std::u16string> readDestination(IHTMLElement& body) { return readAttribute(body, u"VXDESTINATION"); }

bool readErrorsInAlert(IHTMLElement& body) { return hasAttribute(body, u"VXERRORSALERT") != 0; }

ErrorsOnPage readErrorsOnPage(IHTMLElement& body) {
  // Presence is asked first: an absent attribute is NotSet, while a present one whose value cannot
  // be read is Shown; "Top" gives AtTop, and "left" gives Hidden.
  if (hasAttribute(body, u"VXERRORSONPAGE") == 0) return ErrorsOnPage::NotSet;
  const std::optional<std::u16string> value = readAttribute(body, u"VXERRORSONPAGE");
  if (!value || value->empty()) return ErrorsOnPage::Shown;
  if (equalsNoCase(*value, u"TOP")) return ErrorsOnPage::AtTop;
  if (equalsNoCase(*value, u"BOTTOM")) return ErrorsOnPage::AtBottom;
  return ErrorsOnPage::Hidden;
}

bool readPageTrace(IHTMLElement& body) { return hasAttribute(body, u"VXPAGETRACE") != 0; }

}  // namespace vx
