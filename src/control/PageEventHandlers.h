#pragma once
// The page's server event handlers. The editor keeps each page event script as
// an attribute of the BODY tag named after the event; generation turns each
// into a handler of the generated page and removes the attribute. Both
// operations first extend the BODY's OnLoad with a call of the page object's
// OnLoad. They never fail on their own: a failing attribute read counts as an
// absent attribute, and the results of the attribute edits are not looked at.
// They raise OutputExhausted when the text cannot grow and std::bad_alloc when
// a host call's string cannot be made.
#include "hostapi/HostInterfaces.h"
#include "platform/TextBuilder.h"

namespace vx {

// Methods of the JSP page class, each script line indented by two tabs.
// Lands inside VXServerPageJSPClass, after the controls' factories.
void emitJspPageEventHandlers(TextBuilder& out, IHTMLElement& body);

// Functions named vxPage_<event>, scripts copied unchanged. Lands after
// vxPage___SaveVariables and before the controls' event functions.
void emitJavaScriptPageEventHandlers(TextBuilder& out, IHTMLElement& body);

}  // namespace vx
