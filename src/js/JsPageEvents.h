#pragma once
// The page's server event handlers in server JavaScript: functions named
// vxPage_<event>, scripts copied unchanged. Lands after vxPage___SaveVariables
// and before the controls' event functions. See controls/PageEventScripts.h
// for what it reads and removes from the BODY tag.
#include "hostapi/HostInterfaces.h"
#include "platform/TextBuilder.h"

namespace vx {

void emitJavaScriptPageEventHandlers(TextBuilder& out, IHTMLElement& body);

}  // namespace vx
