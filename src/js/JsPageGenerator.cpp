/*
 * Builds the server JavaScript page in one pass: a generator object owns the four section
 * contributors, built from the page source and the control list, and writes the page's frame
 * around what they return. run() fixes the order: declarations, vxPage___CreateObjectModel, the
 * initialize and save functions, page event handlers, control event functions, then the startup
 * statements. Each section goes through ask(), so within a section the order is parameters,
 * variables, component objects, controls. The body step rewrites the controls' tags only after all
 * text is written, and its status is the call's result.
 */
#include "js/JsPageGenerator.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "controls/PageSettings.h"
#include "controls/ScriptStringLiteral.h"
#include "js/JsControlEmitter.h"
#include "js/JsControlSections.h"
#include "js/JsModelSections.h"
#include "js/JsPageEvents.h"

namespace vx {

namespace {

class JavaScriptPageGenerator {
 public:
  JavaScriptPageGenerator(const PageSource& source, const PageAccess& page, CFormControlList& controls,
                          TextBuilder& out)
      : source_(source),
        page_(page),
        controls_(controls),
        parameters_(source.parameters),
        variables_(source.variables),
        componentObjects_(source.componentObjects),
        controlSections_(controls),
        out_(out) {}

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
    // Runs after the whole text exists; the lambda maps each control's kind to its JavaScript
    // emitter, which also serves as that control's tag-rewriting step.
    return controls_.insertBodyCode(
        [](ControlKind kind) noexcept -> const TagRewritingStep& { return jsEmitterFor(kind); });
  }

 private:
  // Every contributor's text for `section`, in order: parameters, variables,
  // component objects, controls.
  void ask(void (JavaScriptSections::*section)(TextBuilder&)) {
    // The array is rebuilt on each call; a contributor that does not override `section` adds
    // nothing, through the base class's empty bodies.
    for (JavaScriptSections* contributor :
         std::array<JavaScriptSections*, 4>{&parameters_, &variables_, &componentObjects_, &controlSections_}) {
      (contributor->*section)(out_);
    }
  }

  void writeDeclarations() {
    // Version 3.1 gives "\t// VXServerPage Version 3.1".
    out_.format(u"\t// VXServerPage Version %d.%d\r\n", source_.versionMajor, source_.versionMinor);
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
    // AtTop and AtBottom both turn the display on and differ only in showErrorsAtTop; NotSet
    // writes nothing.
    switch (readErrorsOnPage(*page_.body)) {
      case ErrorsOnPage::NotSet: break;
      case ErrorsOnPage::Shown: out_.append(u"\tthis.showErrorsOnPage = true;\r\n"); break;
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
      case ErrorsOnPage::Hidden: out_.append(u"\tthis.showErrorsOnPage = false;\r\n"); break;
    }
    ask(&JavaScriptSections::jsCreateObjectModel);
    out_.append(u"}\r\n");
  }

  void writeVariableFunctions() {
    out_.append(u"\r\nfunction vxPage___InitializeVariables() {\r\n");
    ask(&JavaScriptSections::jsInitialize);
    out_.append(u"}\r\n");
    // SaveVariables follows InitializeVariables; the parameters add only their heading to it.
    out_.append(u"\r\nfunction vxPage___SaveVariables() {\r\n");
    ask(&JavaScriptSections::jsSave);
    out_.append(u"}\r\n");
  }

  const PageSource& source_;
  const PageAccess& page_;
  CFormControlList& controls_;
  JsParameterSections parameters_;
  JsVariableSections variables_;
  JsComponentObjectSections componentObjects_;
  JsControlSections controlSections_;
  TextBuilder& out_;
};

}  // namespace

HRESULT writeJavaScriptPage(const PageSource& source, const PageAccess& page, CFormControlList& controls,
                            TextBuilder& out) {
  // The generator is a temporary whose contributors hold references to the source's collections
  // and to the controls, so none of them outlives this call.
  return JavaScriptPageGenerator(source, page, controls, out).run();
}

}  // namespace vx
