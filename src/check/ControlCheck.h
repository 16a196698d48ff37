#pragma once
// The page check's part on the form controls: names, bindings, link
// arguments, event attributes and values placed into string literals, read
// from the controls collection's scan (what generation reads of each tag).
#include "check/CheckSupport.h"
#include "check/PageCheck.h"

namespace vx::check {

void checkControls(const PageCheckInput& input, Findings& findings);

}  // namespace vx::check
