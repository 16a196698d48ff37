#pragma once
// The page as the design view shows it: the page as it stands, each form
// control's tags marked with the control's id (data-vx-control), and the
// design view's script put at the end of BODY with the controls' labels.
// The script (web/design-frame.js) outlines and labels the controls and
// tells the studio which one the author clicks; the page's own scripts do
// not run (the studio serves the copy with a policy that allows only this
// script, in a sandboxed frame).
#include <string>
#include <string_view>

#include "host/HtmlDocument.h"

namespace vx::studio {

// The copy's bytes, in the page's encoding.
std::string makeDesignCopy(HtmlDocument tree, std::u16string pageFileName, std::string_view frameScript,
                           std::string_view nonce);

}  // namespace vx::studio
