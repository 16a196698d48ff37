// The server JavaScript page: the page object's declarations, the functions
// vxPage___CreateObjectModel, vxPage___InitializeVariables and
// vxPage___SaveVariables, the page and control event handlers, and the
// statements that fetch the page object and run it.
#include <memory>
#include <optional>
#include <string>

#include "control/PageEventHandlers.h"
#include "control/PageGeneration.h"
#include "control/PageGenerationSupport.h"
#include "control/PageSettings.h"
#include "control/ServerPageCtrl.h"

namespace vx {

namespace {

class JavaScriptPageGenerator {
 public:
  JavaScriptPageGenerator(const CVXServerPageCtrl& control, const PageAccess& page, CFormControlList& controls,
                          TextBuilder& out)
      : page_(page), controls_(controls), contributors_(control, controls), out_(out) {}

  // The text, then the body step; the status that ends the call. The
  // sections are asked for in the order they stand in the text.
  HRESULT run() {
    writeDeclarations();
    writeCreateObjectModel();
    writeVariableFunctions();
    emitJavaScriptPageEventHandlers(out_, *page_.body);
    ask(&JavaScriptSections::jsControlEvents);
    out_.append(
        u"vxPage = vxGetServerPage(document.name);\r\n"
        u"vxPage.RunServerEventModel();\r\n");
    return controls_.insertBodyCode();
  }

 private:
  void ask(void (JavaScriptSections::*section)(TextBuilder&)) { contributors_.ask(section, out_); }

  void writeDeclarations() {
    out_.format(u"\t// VXServerPage Version %d.%d\r\n", kTypeLibMajor, kTypeLibMinor);
    out_.append(
        u"\t// variable declarations\r\n"
        u"\tvar vxPage;\r\n");
    ask(&JavaScriptSections::jsDeclarations);
  }

  // Unlike JSP, a setting that is not set writes nothing. The destination
  // is escaped for its string literal.
  void writeCreateObjectModel() {
    out_.append(u"\r\nfunction vxPage___CreateObjectModel() {\r\n");
    if (const std::optional<std::u16string> destination = readDestination(*page_.body)) {
      out_.format(u"\tthis.destination = \"%s\";\r\n", escapeStringLiteral(*destination));
    }
    if (readErrorsInAlert(*page_.body)) out_.append(u"\tthis.showErrorsInAlert = true;\r\n");
    switch (readErrorsOnPage(*page_.body)) {
      case ErrorsOnPage::NotSet:
        break;
      case ErrorsOnPage::Shown:
        out_.append(u"\tthis.showErrorsOnPage = true;\r\n");
        break;
      case ErrorsOnPage::AtTop:
        out_.append(
            u"\tthis.showErrorsOnPage = true;\r\n"
            u"\tthis.showErrorsAtTop = true;\r\n");
        break;
      case ErrorsOnPage::AtBottom:
        out_.append(
            u"\tthis.showErrorsOnPage = true;\r\n"
            u"\tthis.showErrorsAtTop = false;\r\n");
        break;
      case ErrorsOnPage::Hidden:
        out_.append(u"\tthis.showErrorsOnPage = false;\r\n");
        break;
    }
    ask(&JavaScriptSections::jsCreateObjectModel);
    out_.append(u"}\r\n");
  }

  void writeVariableFunctions() {
    out_.append(u"\r\nfunction vxPage___InitializeVariables() {\r\n");
    ask(&JavaScriptSections::jsInitialize);
    out_.append(u"}\r\n");
    out_.append(u"\r\nfunction vxPage___SaveVariables() {\r\n");
    ask(&JavaScriptSections::jsSave);
    out_.append(u"}\r\n");
  }

  const PageAccess& page_;
  CFormControlList& controls_;
  const SectionContributors<JavaScriptSections> contributors_;
  TextBuilder& out_;
};

}  // namespace

HRESULT generateJavaScriptPage(CVXServerPageCtrl& control, IUnknown* htmlTreeExpert, IUnknown* tagList,
                               BStr* text, std::size_t textLimit) noexcept {
  if (!text) return E_INVALIDARG;
  *text = BStr();

  PageAccess page;
  if (const HRESULT hr = obtainPageAccess(htmlTreeExpert, &page); failed(hr)) return hr;
  std::unique_ptr<CFormControlList> controls;
  if (const HRESULT hr =
          createControlsCollection(control, htmlTreeExpert, tagList, ScriptTarget::JavaScript, &controls);
      failed(hr)) {
    return hr;
  }

  TextBuilder out;
  out.setLimit(textLimit);
  makeRoomForControls(out, *controls);
  const HRESULT hr =
      runGeneration([&] { return JavaScriptPageGenerator(control, page, *controls, out).run(); });
  if (failed(hr)) return hr;
  // Moving the built text out allocates nothing, so handing it out cannot fail.
  *text = BStr(out.release());
  return S_OK;
}

}  // namespace vx
