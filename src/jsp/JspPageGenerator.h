#pragma once
// The JSP page generator: a declaration text holding the page class
// VXServerPageJSPClass and its factory, and a script text of request-time
// statements that obtain the page object and run its server event model.
#include "controls/FormControlList.h"
#include "controls/PageGenerationSupport.h"
#include "platform/BStr.h"
#include "platform/TextBuilder.h"

namespace vx {

// Writes both texts for `source` and the page's controls, then inserts the
// body code objects and rewrites the controls' tags; answers that last step's
// status. A null `pageName` takes the name from the page information object.
// Raises AutomationError for a status that ends the call, OutputExhausted
// when a text can grow no further, and std::bad_alloc.
HRESULT writeJspPage(const PageSource& source, const PageAccess& page, CFormControlList& controls, const BStr& pageName,
                     TextBuilder& declaration, TextBuilder& script);

}  // namespace vx
