#pragma once
// The argument code of a link, for the form control emission: what a link's
// factory (JSP) or creation code (server JavaScript) holds between creating
// the link object `linkObj` and returning it.
#include <string>
#include <string_view>

#include "model/ScriptTarget.h"
#include "platform/Status.h"

namespace vx {

// The argument code of a link whose VXLINKARGS attribute holds `linkArgsText`:
// a link argument collection is created by its class identifier (the module
// registers the class), reads the text and generates its GenerateJSP or
// GenerateJavaScript text into `code`. Answers S_OK, or the status of the
// first step that failed (REGDB_E_CLASSNOTREG when the class is not
// registered, E_FAIL for a malformed text, E_OUTOFMEMORY) with `code` empty;
// the link then gets empty argument code.
HRESULT linkArgumentCode(std::u16string_view linkArgsText, ScriptTarget target, std::u16string& code) noexcept;

// Whether a link argument of the binding kind `binding` gets its own kind in
// the link argument code of `target` (GenerateJSP, GenerateJavaScript);
// false for a kind that takes the target's fallback (in JSP "Page Variable",
// "Expression" and "Component Property" are passed as a control). "NONE"
// writes nothing in either target and counts as handled.
bool linkArgumentKindHandled(ScriptTarget target, std::u16string_view binding) noexcept;

}  // namespace vx
