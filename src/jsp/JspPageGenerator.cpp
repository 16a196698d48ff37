#include "jsp/JspPageGenerator.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "controls/PageSettings.h"
#include "controls/ScriptStringLiteral.h"
#include "hostapi/MarkupEscaping.h"
#include "jsp/JspControlEmitter.h"
#include "jsp/JspControlSections.h"
#include "jsp/JspModelSections.h"
#include "jsp/JspPageEvents.h"
#include "platform/ErrorInfo.h"

namespace vx {

namespace {

class JspPageGenerator {
 public:
  JspPageGenerator(const PageSource& source, const PageAccess& page, CFormControlList& controls,
                   TextBuilder& declaration, TextBuilder& script)
      : source_(source),
        page_(page),
        controls_(controls),
        parameters_(source.parameters),
        variables_(source.variables),
        componentObjects_(source.componentObjects),
        controlSections_(controls),
        declaration_(declaration),
        script_(script) {}

  // Both texts, then the body step; the status that ends the call. The
  // sections are asked for in the order they stand in the declaration text.
  HRESULT run(const BStr& pageName) {
    writePageScope();
    writeClassHeaderAndFields();
    writeCreateObjectModel();
    writeVariableMethods();
    writeControlFactories();
    emitJspPageEventHandlers(declaration_, *page_.body);
    writeClassEndAndFactory();
    writeScript(pageName);
    return controls_.insertBodyCode(
        [](ControlKind kind) noexcept -> const TagRewritingStep& { return jspEmitterFor(kind); });
  }

 private:
  // Every contributor's text for `section`, in order: parameters, variables,
  // component objects, controls.
  void ask(void (JspSections::*section)(TextBuilder&)) {
    for (JspSections* contributor :
         std::array<JspSections*, 4>{&parameters_, &variables_, &componentObjects_, &controlSections_}) {
      (contributor->*section)(declaration_);
    }
  }

  // Declarations ahead of the page class, then the version of the object
  // model the page was generated for.
  void writePageScope() {
    declaration_.append(
        u"\r\n"
        u"// variable declarations\r\n"
        u"\r\n");
    ask(&JspSections::jspPageScope);
    declaration_.append(u"\r\n");
    declaration_.format(u"// VXServerPage Version %d.%d\r\n", source_.versionMajor, source_.versionMinor);
  }

  void writeClassHeaderAndFields() {
    declaration_.append(u"class VXServerPageJSPClass extends VXServerPage {\r\n");
    ask(&JspSections::jspFields);
    declaration_.append(
        u"\tVXServerPageJSPClass vxPage;\r\n"
        u"\r\n"
        u"\tpublic VXServerPageJSPClass(PageContext context, String pageName, boolean doTrace, VXDocumentClass vxDocument,VXSessionClass vxSession,VXServerClass vxServer) {\r\n"
        u"\t\tsuper(context, pageName, doTrace,vxDocument,vxSession, vxServer);\r\n"
        u"\t\tvxPage = this;\r\n"
        u"\t}\r\n");
  }

  // The page settings from the BODY tag, then everyone's creation code.
  void writeCreateObjectModel() {
    declaration_.append(u"\tpublic void __CreateObjectModel() {\r\n");
    if (const std::optional<std::u16string> destination = readDestination(*page_.body)) {
      // Escaped for the string literal, then its characters beyond ASCII by
      // the markup library's escapes.
      declaration_.format(u"\t\tSetDestination(\"%s\");\r\n",
                          escapeMbcsValueOnlyDigit(escapeUnicodeValue(escapeStringLiteral(*destination))));
    }
    declaration_.append(readErrorsInAlert(*page_.body) ? u"\t\tshowErrorsInAlert = true;\r\n"
                                                       : u"\t\tshowErrorsInAlert = false;\r\n");
    switch (readErrorsOnPage(*page_.body)) {
      case ErrorsOnPage::NotSet:
      case ErrorsOnPage::Hidden: declaration_.append(u"\t\tshowErrorsOnPage = false;\r\n"); break;
      case ErrorsOnPage::Shown: declaration_.append(u"\t\tshowErrorsOnPage = true;\r\n"); break;
      case ErrorsOnPage::AtTop:
        declaration_.append(
            u"\t\tshowErrorsOnPage = true;\r\n"
            u"\t\tshowErrorsAtTop = true;\r\n");
        break;
      case ErrorsOnPage::AtBottom:
        declaration_.append(
            u"\t\tshowErrorsOnPage = true;\r\n"
            u"\t\tshowErrorsAtTop = false;\r\n");
        break;
    }
    ask(&JspSections::jspCreateObjectModel);
    declaration_.append(u"\t}\r\n");
  }

  // The two update methods are written with no blank before their brace,
  // unlike the others, so that regenerated pages stay identical to earlier ones.
  void writeVariableMethods() {
    declaration_.append(u"\tpublic void __InitializeVariables() {\r\n");
    ask(&JspSections::jspInitialize);
    declaration_.append(u"\t}\r\n");
    declaration_.append(u"\tpublic void __SaveVariables() {\r\n");
    ask(&JspSections::jspSave);
    declaration_.append(u"\t}\r\n");
    declaration_.append(u"\tpublic void __UpdateParameters(){\r\n");
    ask(&JspSections::jspUpdateParameters);
    declaration_.append(u"\t}\r\n");
    declaration_.append(u"\tpublic void __UpdateVariables(){\r\n");
    ask(&JspSections::jspUpdateVariables);
    declaration_.append(u"\t}\r\n");
  }

  void writeControlFactories() {
    declaration_.append(u"\t// create web tabula\r\n");
    ask(&JspSections::jspTabulaFactories);
    declaration_.append(u"\t// create 4GL link\r\n");
    ask(&JspSections::jspLinkFactories);
  }

  void writeClassEndAndFactory() {
    declaration_.append(
        u"} // end of VXServerPageJSPClass \r\n"
        u"\r\n"
        u"class VXServerPageJSPFactory implements IServerPageFactory {\r\n"
        u"\tpublic VXServerPage newPage(PageContext context, String pageName, boolean doTrace, VXDocumentClass vxDocument,VXSessionClass vxSession,VXServerClass vxServer) {\r\n"
        u"\t\treturn new VXServerPageJSPClass (context, pageName, doTrace, vxDocument,vxSession, vxServer);\r\n"
        u"\t}\r\n"
        u"} // end of VXServerPageJSPFactory \r\n");
  }

  void writeScript(const BStr& pageName) {
    const bool trace = readPageTrace(*page_.body);
    script_.append(
        u"\r\n"
        u"// dbcs issue\r\n"
        u"try\r\n"
        u"{\r\n"
        u"\trequest.setCharacterEncoding(response.getCharacterEncoding());\r\n"
        u"}\r\n"
        u"catch (Exception e){}\r\n"
        u"VXDocumentClass vxDocument = new VXDocumentClass(request, response, out, application);\r\n");
    // A failing query leaves the flag 0. Without a session the page still
    // passes vxSession on, so it is set to null: Java refuses a local variable
    // that is used before anything is assigned to it.
    std::int32_t sessionFlag = 0;
    page_.treeExpert->GetSessionFlag(&sessionFlag);
    if (sessionFlag != 0) {
      script_.append(
          u"VXSessionClass vxSession;\r\n"
          u"vxSession = new VXSessionClass(session);\r\n");
    } else {
      script_.append(u"VXSessionClass vxSession = null;\r\n");
    }
    script_.append(
        u"VXServerClass vxServer = new VXServerClass(vxDocument);\r\n"
        u"VXServerPageJSPFactory vxPageFactory = new VXServerPageJSPFactory();\r\n");
    script_.format(
        u"VXServerPageJSPClass vxPage = (VXServerPageJSPClass)VXServerPageJSPClass.getPage(pageContext, vxPageFactory, \"%s\", %s, vxDocument,vxSession, vxServer);\r\n"
        u"\r\n"
        u"if (!vxPage.runServerEventModel()) return;\r\n",
        runtimePageName(pageName), trace ? u"true" : u"false");
  }

  // The caller's name as given (an empty one stays empty); without one, the
  // editor's name for the page, escaped for the Java string literal.
  std::u16string runtimePageName(const BStr& pageName) const {
    if (!pageName.isNull()) return pageName.str();
    ComPtr<IUnknown> infoObject;
    HRESULT hr = page_.treeExpert->GetPageInfo(infoObject.put());
    if (failed(hr)) throw AutomationError(hr == E_NOINTERFACE ? E_POINTER : hr);
    ComPtr<IPageInfo> info;
    if (hr = requireInterface(infoObject.get(), &info); failed(hr)) throw AutomationError(hr);
    BStr name;
    if (hr = info->get_name(&name); failed(hr)) throw AutomationError(hr);
    return escapeMbcsValueOnlyDigit(name.view());
  }

  const PageSource& source_;
  const PageAccess& page_;
  CFormControlList& controls_;
  JspParameterSections parameters_;
  JspVariableSections variables_;
  JspComponentObjectSections componentObjects_;
  JspControlSections controlSections_;
  TextBuilder& declaration_;
  TextBuilder& script_;
};

}  // namespace

HRESULT writeJspPage(const PageSource& source, const PageAccess& page, CFormControlList& controls, const BStr& pageName,
                     TextBuilder& declaration, TextBuilder& script) {
  return JspPageGenerator(source, page, controls, declaration, script).run(pageName);
}

}  // namespace vx
