#pragma once
// Reading the page-level settings that the author keeps as attributes of the
// page's BODY tag. A failing read of an attribute is never an error: the
// attribute then counts as absent.
#include <optional>
#include <string>

#include "hostapi/HostInterfaces.h"

namespace vx {

// How the VXERRORSONPAGE setting asks for errors to be shown in the page.
enum class ErrorsOnPage {
  NotSet,    // attribute absent: JSP writes false, server JavaScript writes nothing
  Shown,     // present without a value (or its value cannot be read)
  AtTop,     // "TOP", any case
  AtBottom,  // "BOTTOM", any case
  Hidden,    // any other value
};

// VXDESTINATION as stored; nullopt when absent. Present without a value it
// is the empty destination, as an empty page event script is still a script.
std::optional<std::u16string> readDestination(IHTMLElement& body);
// VXERRORSALERT present.
bool readErrorsInAlert(IHTMLElement& body);
ErrorsOnPage readErrorsOnPage(IHTMLElement& body);
// VXPAGETRACE present.
bool readPageTrace(IHTMLElement& body);

}  // namespace vx
