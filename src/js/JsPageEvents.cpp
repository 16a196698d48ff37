/*
 * Writes one server JavaScript function for each page event script taken from the BODY tag, each
 * wrapped in EVENT markers that name the event.
 */
#include "js/JsPageEvents.h"

#include <array>
#include <string_view>

#include "controls/PageEventScripts.h"

namespace vx {

namespace {

// The handlers' signatures, in the order of kPageEventNames.
constexpr std::array<std::u16string_view, kPageEventNames.size()> kSignatures{
    u"RequestStart()",    u"FirstTime()",     u"BeforeBinding()", u"Validate()",
    u"ValidationError()", u"AfterBinding()",  u"BeforeAction()",  u"AfterAction()",
    u"BeforeGenerate()",  u"AfterGenerate()", u"RequestFinish()", u"ServerError(location, cause, message)"};

}  // namespace

void emitJavaScriptPageEventHandlers(TextBuilder& out, IHTMLElement& body) {
  takePageEventScripts(body, [&](std::size_t event, const std::u16string& script) {
    // The event index selects both the signature and the event's name, so kSignatures must keep
    // kPageEventNames' order; index 11 gives vxPage_ServerError(location, cause, message).
    out.format(u"function vxPage_%s { // {{ EVENT(\"window\",\"%s\")\r\n", kSignatures[event], kPageEventNames[event]);
    out.append(script);
    out.append(u"\r\n} // }}\r\n");
  });
}

}  // namespace vx
