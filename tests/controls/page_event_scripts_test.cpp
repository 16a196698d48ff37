// The page event handlers over a real BODY tag: the OnLoad call in the page's
// script language, and how a script is laid into each target's handler.
#include "controls/PageEventScripts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "control/GenerationTestSupport.h"
#include "js/JsPageEvents.h"
#include "jsp/JspPageEvents.h"

namespace vx {
namespace {

using testing::GenerationTest;
using testing::sameText;

class PageEventHandlers : public GenerationTest {};

TEST_F(PageEventHandlers, OnLoadCallsThePageObjectInThePageLanguage) {
  struct Row {
    const char* bodyAttributes;
    std::u16string_view onLoad;
  };
  // JavaScript joins an existing OnLoad to the call with ";" and ends the call with "();", while
  // VBScript joins with CRLF and adds no semicolons. For example, onload='init()' becomes
  // "init();vxPage.OnLoad();".
  const Row rows[] = {
      {"", u"vxPage.OnLoad();"},
      {"OnLoad=''", u"vxPage.OnLoad();"},  // an empty OnLoad gets no separator
      {"onload='init()'", u"init();vxPage.OnLoad();"},
      {"language=VBScript", u"vxPage.OnLoad()"},
      {"language=VBScript OnLoad='Init'", u"Init\r\nvxPage.OnLoad()"},
      // The language compares exactly: anything but "VBScript" is JavaScript.
      {"language=vbscript OnLoad='Init'", u"Init;vxPage.OnLoad();"},
      {"language='' OnLoad='init()'", u"init();vxPage.OnLoad();"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bodyAttributes);
    // The page is loaded again for each emitter, so the second one does not see the OnLoad
    // attribute the first one already rewrote.
    for (auto emit : {&emitJspPageEventHandlers, &emitJavaScriptPageEventHandlers}) {
      load(std::string("<body ") + row.bodyAttributes + ">");
      TextBuilder out;
      emit(out, *body());
      // Neither emitter writes handler text for OnLoad, but both still rewrite the BODY's OnLoad
      // attribute.
      EXPECT_EQ(out.text(), u"") << "a BODY without event attributes gets no handler";
      EXPECT_EQ(bodyAttribute(u"OnLoad"), row.onLoad);
    }
  }
}

TEST_F(PageEventHandlers, ScriptIsIndentedForJspAndCopiedForJavaScript) {
  struct Row {
    const char* what;
    std::u16string_view script;
    std::u16string_view jspBody;  // between the header line and the closing
  };
  // For JSP, "\t\t" goes at the start and after each line feed, so CRLF and LF both start new
  // lines but a lone CR does not: "a();\r\nb();" becomes "\t\ta();\r\n\t\tb();". An empty script
  // still gets its header line and its closing.
  const Row rows[] = {
      {"empty", u"", u""},
      {"one line", u"a();", u"\t\ta();"},
      {"CRLF lines", u"a();\r\nb();", u"\t\ta();\r\n\t\tb();"},
      {"final line feed", u"a();\n", u"\t\ta();\n"},
      {"empty lines and leading white space", u"\n\n  x;", u"\t\t\n\t\t\n\t\t  x;"},
      {"lone carriage return starts no line", u"a();\rb();", u"\t\ta();\rb();"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    load("<body>");
    body()->SetAttribute(BStr(u"AfterAction"), BStr(row.script));
    TextBuilder jsp;
    emitJspPageEventHandlers(jsp, *body());
    EXPECT_TRUE(sameText(u"\tpublic void AfterAction() { // {{ EVENT(\"window\",\"AfterAction\")\r\n" +
                             std::u16string(row.jspBody) + u"\r\n\t} // }}\r\n",
                         jsp.text()));
    // Once its handler is written, the event attribute is removed from BODY.
    EXPECT_EQ(bodyAttribute(u"AfterAction"), std::nullopt);

    // The page is loaded again because the JSP emitter has already removed AfterAction.
    load("<body>");
    body()->SetAttribute(BStr(u"AfterAction"), BStr(row.script));
    TextBuilder js;
    emitJavaScriptPageEventHandlers(js, *body());
    EXPECT_TRUE(sameText(u"function vxPage_AfterAction() { // {{ EVENT(\"window\",\"AfterAction\")\r\n" +
                             std::u16string(row.script) + u"\r\n} // }}\r\n",
                         js.text()));
    EXPECT_EQ(bodyAttribute(u"AfterAction"), std::nullopt);
  }
}

// Attributes that are not page events, or that a control would carry, stay.
TEST_F(PageEventHandlers, OnlyPageEventAttributesAreTakenAway) {
  load("<body ServerAction='a' ItemChanged='b' Validate='c' class=x>");
  TextBuilder out;
  emitJavaScriptPageEventHandlers(out, *body());
  // Validate is the only one of the three attributes that becomes a handler, and its script "c" is
  // copied unchanged between the header and the closing.
  EXPECT_EQ(out.text(), u"function vxPage_Validate() { // {{ EVENT(\"window\",\"Validate\")\r\nc\r\n} // }}\r\n");
  EXPECT_EQ(bodyAttribute(u"ServerAction"), u"a");
  EXPECT_EQ(bodyAttribute(u"ItemChanged"), u"b");
  EXPECT_EQ(bodyAttribute(u"class"), u"x");
}

}  // namespace
}  // namespace vx
