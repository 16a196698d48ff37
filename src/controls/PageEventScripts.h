#pragma once
// The page's server event scripts as the editor keeps them: each page event's
// script is an attribute of the BODY tag named after the event. Generation
// turns each into a handler of the generated page (jsp/JspPageEvents.h,
// js/JsPageEvents.h) and removes the attribute.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "hostapi/HostInterfaces.h"

namespace vx {

// The page events, in emission order; each target keeps its signatures in a
// table of its own in this order.
inline constexpr std::array<std::u16string_view, 12> kPageEventNames{
    u"RequestStart", u"FirstTime",   u"BeforeBinding",  u"Validate",      u"ValidationError", u"AfterBinding",
    u"BeforeAction", u"AfterAction", u"BeforeGenerate", u"AfterGenerate", u"RequestFinish",   u"ServerError"};

// First extends the BODY's OnLoad with a call of the page object's OnLoad,
// then calls each(event, script) for every page event whose attribute is
// present (a present but empty script too), in emission order, `event` being
// its index in kPageEventNames, and removes the attribute. It never fails on
// its own: a failing attribute read counts as an absent attribute, and the
// results of the attribute edits are not looked at. It raises what `each`
// raises, and std::bad_alloc when a host call's string cannot be made.
void takePageEventScripts(IHTMLElement& body,
                          const std::function<void(std::size_t event, const std::u16string& script)>& each);

}  // namespace vx
