#pragma once
// The two page generators behind the control's GenerateJSP and
// GenerateJavaScript. They read the control's model and the editor's page
// through its services, and change the page tree but never the model.
//
// Statuses: E_INVALIDARG for a null out-pointer; E_POINTER when the tree
// expert, the BODY tag or its element is missing (or the page information
// object, asked for when the JSP page name is null); the failing status of an
// interface request other than E_NOINTERFACE; the status of a failing controls
// collection or body step; E_OUTOFMEMORY when a string for a host call cannot
// be made. On any failure no text is returned; edits already made to the page
// tree stay. A page without BODY also leaves error information whose
// description is kPageWithoutBodyText. When the generated text itself cannot grow, generation stops
// early and the text built so far is returned with S_OK.
#include <cstddef>
#include <limits>
#include <string_view>

#include "platform/BStr.h"
#include "platform/Unknown.h"

namespace vx {

class CVXServerPageCtrl;

inline constexpr std::u16string_view kPageWithoutBodyText = u"The page has no BODY element; generation needs one.";

inline constexpr std::size_t kUnlimitedText = std::numeric_limits<std::size_t>::max();

// The JSP page: the declaration text (page class, factory, control classes)
// and the script text (request-time statements). A null `pageName` takes the
// name from the page information object. `textLimit` caps each text as an
// exhausted heap would; only tests pass it.
HRESULT generateJspPage(CVXServerPageCtrl& control, IUnknown* htmlTreeExpert, IUnknown* tagList, const BStr& pageName,
                        BStr* declaration, BStr* script, std::size_t textLimit = kUnlimitedText) noexcept;

// The server JavaScript page as one text. `textLimit` as above.
HRESULT generateJavaScriptPage(CVXServerPageCtrl& control, IUnknown* htmlTreeExpert, IUnknown* tagList, BStr* text,
                               std::size_t textLimit = kUnlimitedText) noexcept;

}  // namespace vx
