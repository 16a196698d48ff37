#pragma once
// The body code objects: the OBJECT elements generation inserts into the page
// at the start and end of BODY and after the document, each holding one
// statement of the served page. The one place that knows their attributes:
// FormControlList inserts them, the deployable page (control/DeployablePage.h)
// finds them again and turns each into a server block.
#include <string_view>

#include "model/ScriptTarget.h"

namespace vx {

// The bare attribute that marks an OBJECT as a body code object.
inline constexpr std::u16string_view kBodyCodeMarker = u"VXFOURGLWEBGENERATED";
// The attribute that holds its statement.
inline constexpr std::u16string_view kBodyCodeStatement = u"VXTEXT";
inline constexpr std::u16string_view kBodyCodeClassId = u"clsid:A5A5DF1A-0000-4AC1-871B-39154D8B785D";

// The statements the served page runs at the start and end of BODY and after
// the document, per target, and the object's VXSERVER value.
struct BodyCodeTexts {
  std::u16string_view prologue;
  std::u16string_view epilogue;
  std::u16string_view endOfPage;
  std::u16string_view server;
};

inline constexpr BodyCodeTexts kJsBodyCode{u"vxPage.GenerateBodyPrologue();", u"vxPage.GenerateBodyEpilogue();",
                                           u"vxPage.EndOfPage();", u"ZEPHYN"};
inline constexpr BodyCodeTexts kJspBodyCode{u"vxPage.generateBodyPrologue(out);", u"vxPage.generateBodyEpilogue(out);",
                                            u"vxPage.endOfPage();", u"ASP"};

inline const BodyCodeTexts& bodyCodeTexts(ScriptTarget target) {
  return target == ScriptTarget::Jsp ? kJspBodyCode : kJsBodyCode;
}

}  // namespace vx
