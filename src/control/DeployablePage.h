#pragma once
// The deployable page: what `vxsp build` writes, the studio shows as a page's
// code and the module hands a host (VxBuildDeployablePage). The page's server
// code, generated from the control's object model, in server blocks ahead of
// the page, and each body code object of the page replaced by a server block
// running its statement. The page is written in its own encoding (its byte
// order mark, if any, first); generated text that the encoding cannot hold is
// written as \uXXXX escapes, which Java and JavaScript read as the character.
// Every line of it ends as the page's first line does (CR LF, LF or CR; CR
// LF for a page of one line): the generated code's line breaks and those of
// the tags the generator rewrote are written so.
//
// JSP:   <%@ page pageEncoding="E" contentType="text/html; charset=E" %>
//        with E the Java name of the page's encoding (a page in an encoding
//        that Java does not know is written in UTF-8 instead),
//        <%@ page isELIgnored="true" %>, <%@ page import="PACKAGE.*" %> with
//        the runtime's package (or the one the options name), the declaration
//        text in <%! ... %>, the script text in <% ... %>, then the page.
//        Inside the blocks "%>" is written "%\>", the JSP form of a "%>" that
//        does not end the block.
// Server JavaScript: the script text in <!--SERVERSCRIPT ... -->, then the
//        page. Inside the block every ">" that follows "--" and any number of
//        backslashes gets one backslash more ("-->" becomes "--\>", "--\>"
//        becomes "--\\>"); the script server takes one away again. So no
//        "-->" of the script can end the block, and the escape is reversible.
#include <memory>
#include <string>

#include "control/ServerPageCtrl.h"
#include "host/HtmlSerializer.h"
#include "host/PageDocument.h"
#include "host/PageServices.h"
#include "host/TextEncoding.h"
#include "model/ScriptTarget.h"

namespace vx {

// The Java package of the runtime library (runtime/), which a JSP page imports
// unless the options name another.
inline constexpr std::u16string_view kRuntimePackage = u"vxserverpage.runtime";

struct DeployablePageOptions {
  // JSP: the Java package of the runtime classes the page imports; empty: kRuntimePackage.
  std::u16string importPackage;
  // JSP: the page name passed to the generator; null: the page's file name.
  BStr pageName = BStr::null();
};

// A page's generated code and the deployable page made of it.
class DeployablePage {
 public:
  // What the generator answered; the page below is there only when it succeeded.
  HRESULT status = S_OK;
  // When it failed: the description of the error information the generator left, if any.
  std::u16string errorText;
  // The generated texts as the generator answered them (declaration: JSP only).
  std::u16string declaration;
  std::u16string script;

  // The encoding write() writes in: the page's own, or UTF-8 for a JSP page
  // whose encoding Java has no charset for (writtenInUtf8Instead()).
  TextEncoding encoding() const noexcept { return encoding_; }
  bool writtenInUtf8Instead() const noexcept;
  // Writes the deployable page: byte order mark, directives and code, page.
  void write(HtmlSink& out) const;
  std::string bytes() const;

 private:
  friend DeployablePage buildDeployablePage(const PageServices& page, CVXServerPageCtrl& model, ScriptTarget target,
                                            const DeployablePageOptions& options);
  ScriptTarget target_ = ScriptTarget::Jsp;
  std::u16string importPackage_;
  std::shared_ptr<PageDocument> document_;
  TextEncoding encoding_ = TextEncoding::Utf8;
};

// Runs the target's generator of `model` (the control holding the page's
// object model) over the page services, as the editor does, and makes the
// deployable page of the result. The page's tree is edited: the generator's
// edits, then each body code object hidden behind a server block of its
// statement. A failed generation answers its status and no page.
DeployablePage buildDeployablePage(const PageServices& page, CVXServerPageCtrl& model, ScriptTarget target,
                                   const DeployablePageOptions& options);

}  // namespace vx
