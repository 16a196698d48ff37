#pragma once
// The page's server event handlers in JSP: methods of the page class, each
// script line indented by two tabs. Lands inside VXServerPageJSPClass, after
// the controls' factories. See controls/PageEventScripts.h for what it reads
// and removes from the BODY tag.
#include "hostapi/HostInterfaces.h"
#include "platform/TextBuilder.h"

namespace vx {

void emitJspPageEventHandlers(TextBuilder& out, IHTMLElement& body);

}  // namespace vx
