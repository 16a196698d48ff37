#pragma once
// The server JavaScript page generator: the page object's declarations, the
// functions vxPage___CreateObjectModel, vxPage___InitializeVariables and
// vxPage___SaveVariables, the page and control event handlers, and the
// statements that fetch the page object and run it, as one text.
#include "controls/FormControlList.h"
#include "controls/PageGenerationSupport.h"
#include "platform/TextBuilder.h"

namespace vx {

// Writes the text for `source` and the page's controls, then inserts the body
// code objects and rewrites the controls' tags; answers that last step's
// status. Raises AutomationError for a status that ends the call,
// OutputExhausted when the text can grow no further, and std::bad_alloc.
HRESULT writeJavaScriptPage(const PageSource& source, const PageAccess& page, CFormControlList& controls,
                            TextBuilder& out);

}  // namespace vx
