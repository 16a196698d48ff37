// What every kind of form control writes into a JSP page. Golden fixtures:
// controls/jsp/<case>.html is a small page about one group of kinds,
// <case>.jsp.txt the controls' text of every section followed by the page as
// emission left it (before tag rewriting). The binding methods are held
// against the two conversion tables row by row.

#include <gtest/gtest.h>

#include <string>

#include "controls/ControlsTestSupport.h"
#include "model/ModelTestSupport.h"
#include "model/PageVar.h"
#include "module/ModuleClasses.h"
#include "support/SectionsText.h"

namespace vx {
namespace {

using testing::controlsFixture;
using testing::readFixture;
using testing::sameText;
using testing::sectionsText;

class JspControlEmission : public testing::ControlsTest {
 protected:
  void SetUp() override {
    registerServerPageClasses();  // links create their argument collections by class identifier
    // The page variables that page bindings look their declared type up in.
    variables_ = make<CPageVarCollection>();
    const std::pair<const char16_t*, const char16_t*> variables[] = {
        {u"count", u"int"},
        {u"title", u"String"},
        {u"vString", u"String"},
        {u"vByte", u"byte"},
        {u"vShort", u"short"},
        {u"vInt", u"int"},
        {u"vLong", u"long"},
        {u"vFloat", u"float"},
        {u"vDouble", u"double"},
        {u"vChar", u"char"},
        {u"vBoolean", u"boolean"},
        {u"vCapitalInt", u"Int"},
        {u"vDecimal", u"BCD.Decimal"},
    };
    for (const auto& [name, type] : variables) {
      ASSERT_EQ(variables_->add(name, u"", u"page", u"", u"NONE", type), S_OK);
    }
    ControlsTest::SetUp();
  }

  // The sections' text and the page after them, as a fixture holds them.
  std::u16string emit(const std::string& page) {
    load(controlsFixture("jsp/" + page));
    std::u16string text = sectionsText(scan(ScriptTarget::Jsp, PageModelView(*variables_)), ScriptTarget::Jsp);
    text += u"## page\n";
    for (const char c : page_.html()) text.push_back(static_cast<unsigned char>(c));
    return text;
  }

  // What the controls of `html` write at page scope (their classes).
  std::u16string pageScope(const std::string& html) {
    load(html);
    TextBuilder out;
    JspControlSections(scan(ScriptTarget::Jsp, PageModelView(*variables_))).jspPageScope(out);
    return out.release();
  }

  ComPtr<CPageVarCollection> variables_;
};

TEST_F(JspControlEmission, GoldenTextsOfEveryKind) {
  const char* const cases[] = {
      "inputs",           // text kinds and their runtime classes, escaped VALUE and SRC (also quotes, backslashes,
                          // line ends), checkbox, image, the class rule of value and action controls, a control
                          // without name (no text, its index counts)
      "radios",           // the first checked button's value, escaped; none checked; a group with a class; by ID
      "textarea-select",  // text children escaped; empty; the first selected option; none selected; no VALUE
      "links",            // factories with every argument kind, none, no HREF, malformed arguments; VXLINKARGS goes
      "objects",          // Tabula with class (every runtime class name replaced), without class, bound to a page
                          // variable; static text with and without ServerAction and its tag edits; unknown OBJECT
                          // (empty literal), BUTTON and other tags (never a class)
      "events",           // event methods in table order, multi-line and empty scripts, a final line feed, page
                          // names ending in .jsp, check box signatures
  };
  for (const std::string name : cases) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(sameText(readFixture(name + ".jsp.txt", "controls/jsp"), emit(name + ".html")));
  }
}

// The markup library's escapes write non-ASCII characters as \uXXXX: in a
// script, the part from the last double quote before ".jsp" (a page name)
// goes through them, and so does a link's destination.
TEST_F(JspControlEmission, PageNamesInScriptsAndLinkDestinationsAreEscaped) {
  const std::u16string text =
      pageScope("<INPUT VXSERVERSCRIPTABLE NAME=t ItemChanged='go(\"caf\xC3\xA9.jsp\"); go(\"\xC3\xA9t\xC3\xA9\");'>");
  EXPECT_NE(text.find(u"\t\tgo(\"caf\\u00e9.jsp\"); go(\"\u00e9t\u00e9\");\r\n"), std::u16string::npos)
      << testing::visibleText(text);

  load("<A VXSERVERSCRIPTABLE NAME=l HREF=\"men\xC3\xBC.jsp\">x</A>");
  TextBuilder factories;
  JspControlSections(scan(ScriptTarget::Jsp)).jspLinkFactories(factories);
  EXPECT_NE(factories.text().find(u"new VXLinkClass(this, name, \"men\\u00fc.jsp\");"), std::u16string::npos)
      << testing::visibleText(factories.text());
}

// getBindValue and setBindValue of one bound control per row of the two
// conversion tables: a check box (boolean value) or a text control (String
// value), bound to a property of the component object `vals` or to a page
// member, whose type is VXBINDDATATYPE or the declared type of the page
// variable of that name.
TEST_F(JspControlEmission, BindingMethodsOfEveryRowOfBothTables) {
  struct Row {
    const char* tag;               // the bound control, for a trace and the page
    std::u16string_view get, set;  // the conversion lines; no set: no setBindValue
  };
  // Component property bindings (property P): the methods convert in a try block.
  const Row componentRows[] = {
      // Check box, by the property's type.
      {"TYPE=checkbox VXBINDDATATYPE=String", u"\t\t\tvalue = Boolean.valueOf(vxPage.vals.getP()).booleanValue();\r\n",
       u"\t\t\tvxPage.vals.setP(String.valueOf(value));\r\n"},
      {"TYPE=checkbox VXBINDDATATYPE=sTrInG", u"\t\t\tvalue = Boolean.valueOf(vxPage.vals.getP()).booleanValue();\r\n",
       u"\t\t\tvxPage.vals.setP(String.valueOf(value));\r\n"},  // "String" in any case
      {"TYPE=checkbox", u"\t\t\tvalue = Boolean.valueOf(vxPage.vals.getP()).booleanValue();\r\n",
       u"\t\t\tvxPage.vals.setP(String.valueOf(value));\r\n"},  // no type: String
      {"TYPE=checkbox VXBINDDATATYPE=byte",
       u"\t\t\tif (vxPage.vals.getP() == 0) value = false;\r\n\t\t\telse value = true;\r\n",
       u"\t\t\tif (value == false) vxPage.vals.setP((byte)0);\r\n\t\t\telse vxPage.vals.setP((byte)1);\r\n"},
      {"TYPE=checkbox VXBINDDATATYPE=short",
       u"\t\t\tif (vxPage.vals.getP() == 0) value = false;\r\n\t\t\telse value = true;\r\n",
       u"\t\t\tif (value == false) vxPage.vals.setP((short)0);\r\n\t\t\telse vxPage.vals.setP((short)1);\r\n"},
      {"TYPE=checkbox VXBINDDATATYPE=int",
       u"\t\t\tif (vxPage.vals.getP() == 0) value = false;\r\n\t\t\telse value = true;\r\n",
       u"\t\t\tif (value == false) vxPage.vals.setP((int)0);\r\n\t\t\telse vxPage.vals.setP((int)1);\r\n"},
      {"TYPE=checkbox VXBINDDATATYPE=long",
       u"\t\t\tif (vxPage.vals.getP() == 0) value = false;\r\n\t\t\telse value = true;\r\n",
       u"\t\t\tif (value == false) vxPage.vals.setP((long)0);\r\n\t\t\telse vxPage.vals.setP((long)1);\r\n"},
      {"TYPE=checkbox VXBINDDATATYPE=float",
       u"\t\t\tif (vxPage.vals.getP() == 0) value = false;\r\n\t\t\telse value = true;\r\n",
       u"\t\t\tif (value == false) vxPage.vals.setP((float)0);\r\n\t\t\telse vxPage.vals.setP((float)1);\r\n"},
      {"TYPE=checkbox VXBINDDATATYPE=double",
       u"\t\t\tif (vxPage.vals.getP() == 0) value = false;\r\n\t\t\telse value = true;\r\n",
       u"\t\t\tif (value == false) vxPage.vals.setP((double)0);\r\n\t\t\telse vxPage.vals.setP((double)1);\r\n"},
      {"TYPE=checkbox VXBINDDATATYPE=char",
       u"\t\t\tif (vxPage.vals.getP() == 'T') value = true;\r\n\t\t\telse value = false;\r\n",
       u"\t\t\tif (value == false) vxPage.vals.setP('F');\r\n\t\t\telse vxPage.vals.setP('T');\r\n"},
      {"TYPE=checkbox VXBINDDATATYPE=boolean", u"\t\t\tvalue = vxPage.vals.getP();\r\n",
       u"\t\t\tvxPage.vals.setP(value);\r\n"},
      {"TYPE=checkbox VXBINDDATATYPE=Int", u"\t\t\tvalue = vxPage.vals.getP();\r\n",
       u"\t\t\tvxPage.vals.setP(value);\r\n"},  // only "String" ignores case
      {"TYPE=checkbox VXBINDDATATYPE=int VXBINDRO",
       u"\t\t\tif (vxPage.vals.getP() == 0) value = false;\r\n\t\t\telse value = true;\r\n", u""},
      // Text control: getBindValue by BCD.Decimal or not, setBindValue by type.
      {"VXBINDDATATYPE=String", u"\t\t\tvalue = String.valueOf(vxPage.vals.getP());\r\n",
       u"\t\t\tvxPage.vals.setP(value);\r\n"},
      {"VXBINDDATATYPE=string", u"\t\t\tvalue = String.valueOf(vxPage.vals.getP());\r\n",
       u"\t\t\tvxPage.vals.setP(value);\r\n"},
      {"VXBINDDATATYPE=\"\"", u"\t\t\tvalue = String.valueOf(vxPage.vals.getP());\r\n",
       u"\t\t\tvxPage.vals.setP(value);\r\n"},  // empty: String
      {"VXBINDDATATYPE=int", u"\t\t\tvalue = String.valueOf(vxPage.vals.getP());\r\n",
       u"\t\t\tvxPage.vals.setP(Integer.valueOf(value).intValue());\r\n"},
      {"VXBINDDATATYPE=float", u"\t\t\tvalue = String.valueOf(vxPage.vals.getP());\r\n",
       u"\t\t\tvxPage.vals.setP(Float.valueOf(value).floatValue());\r\n"},
      {"VXBINDDATATYPE=double", u"\t\t\tvalue = String.valueOf(vxPage.vals.getP());\r\n",
       u"\t\t\tvxPage.vals.setP(Double.valueOf(value).doubleValue());\r\n"},
      {"VXBINDDATATYPE=boolean", u"\t\t\tvalue = String.valueOf(vxPage.vals.getP());\r\n",
       u"\t\t\tvxPage.vals.setP(Boolean.valueOf(value).booleanValue());\r\n"},
      {"VXBINDDATATYPE=char", u"\t\t\tvalue = String.valueOf(vxPage.vals.getP());\r\n",
       u"\t\t\tvxPage.vals.setP(value.charAt(0));\r\n"},
      {"VXBINDDATATYPE=byte", u"\t\t\tvalue = String.valueOf(vxPage.vals.getP());\r\n",
       u"\t\t\tvxPage.vals.setP(Byte.valueOf(value).byteValue());\r\n"},
      {"VXBINDDATATYPE=long", u"\t\t\tvalue = String.valueOf(vxPage.vals.getP());\r\n",
       u"\t\t\tvxPage.vals.setP(Long.valueOf(value).longValue());\r\n"},
      {"VXBINDDATATYPE=short", u"\t\t\tvalue = String.valueOf(vxPage.vals.getP());\r\n",
       u"\t\t\tvxPage.vals.setP(Short.valueOf(value).shortValue());\r\n"},
      {"VXBINDDATATYPE=BCD.Decimal",
       u"\t\t\tvalue = String.valueOf(com.varnok.CORBA.jdbc11.SQL.getBigDecimal(vxPage.vals.getP()));\r\n",
       u"\t\t\tvxPage.vals.setP(com.varnok.CORBA.jdbc11.IDL.getDecimal(new java.math.BigDecimal(value)));\r\n"},
      {"VXBINDDATATYPE=Int", u"\t\t\tvalue = String.valueOf(vxPage.vals.getP());\r\n",
       u"\t\t\tvxPage.vals.setP(value);\r\n"},  // not "int"
      {"VXBINDDATATYPE=java.util.Date", u"\t\t\tvalue = String.valueOf(vxPage.vals.getP());\r\n",
       u"\t\t\tvxPage.vals.setP(value);\r\n"},
      {"VXBINDDATATYPE=BCD.Decimal VXBINDRO",
       u"\t\t\tvalue = String.valueOf(com.varnok.CORBA.jdbc11.SQL.getBigDecimal(vxPage.vals.getP()));\r\n", u""},
  };
  for (const Row& row : componentRows) {
    SCOPED_TRACE(row.tag);
    const std::u16string text = pageScope(std::string("<INPUT VXSERVERSCRIPTABLE NAME=c ") + row.tag +
                                          " VXBINDCOMPONENT=vals VXBINDATTRIBUTE=P>");
    std::u16string expected = u"\tpublic void getBindValue(){\r\n\t\ttry{\r\n" + std::u16string(row.get) +
                              u"\t\t}\r\n\t\tcatch (Exception e){\r\n"
                              u"\t\t\t_host.ReportError(\"getBindValue() to Tarn component vals.getP\", \"An exception "
                              u"thrown\", e.toString());\r\n\t\t}\r\n\t}\r\n";
    if (!row.set.empty()) {
      expected += u"\tpublic void setBindValue(){\r\n\t\ttry{\r\n" + std::u16string(row.set) +
                  u"\t\t}\r\n\t\tcatch (Exception e){\r\n"
                  u"\t\t\t_host.ReportError(\"setBindValue() to Tarn component vals.setP\", \"An exception "
                  u"thrown\", e.toString());\r\n\t\t}\r\n\t}\r\n";
    }
    expected += u"} // end of c_Class\r\n";
    ASSERT_GE(text.size(), expected.size());
    EXPECT_TRUE(sameText(expected, std::u16string_view(text).substr(text.size() - expected.size())));
  }

  // Page member bindings: the member is the page variable of each declared
  // type (a page parameter has none); VXBINDRO and VXBINDDATATYPE do not count.
  const Row pageRows[] = {
      // Check box: no try block.
      {"TYPE=checkbox VXBINDATTRIBUTE=vString", u"\t\tvalue = Boolean.valueOf(vxPage.vString).booleanValue();\r\n",
       u"\t\tvxPage.vString = String.valueOf(value);\r\n"},
      {"TYPE=checkbox VXBINDATTRIBUTE=param", u"\t\tvalue = Boolean.valueOf(vxPage.param).booleanValue();\r\n",
       u"\t\tvxPage.param = String.valueOf(value);\r\n"},
      {"TYPE=checkbox VXBINDATTRIBUTE=vByte",
       u"\t\tif (vxPage.vByte == 0) value = false;\r\n\t\telse value = true;\r\n",
       u"\t\tif (value == false) vxPage.vByte = 0;\r\n\t\telse vxPage.vByte = 1;\r\n"},
      {"TYPE=checkbox VXBINDATTRIBUTE=vShort",
       u"\t\tif (vxPage.vShort == 0) value = false;\r\n\t\telse value = true;\r\n",
       u"\t\tif (value == false) vxPage.vShort = 0;\r\n\t\telse vxPage.vShort = 1;\r\n"},
      {"TYPE=checkbox VXBINDATTRIBUTE=vInt", u"\t\tif (vxPage.vInt == 0) value = false;\r\n\t\telse value = true;\r\n",
       u"\t\tif (value == false) vxPage.vInt = 0;\r\n\t\telse vxPage.vInt = 1;\r\n"},
      {"TYPE=checkbox VXBINDATTRIBUTE=vLong",
       u"\t\tif (vxPage.vLong == 0) value = false;\r\n\t\telse value = true;\r\n",
       u"\t\tif (value == false) vxPage.vLong = 0;\r\n\t\telse vxPage.vLong = 1;\r\n"},
      {"TYPE=checkbox VXBINDATTRIBUTE=vFloat",
       u"\t\tif (vxPage.vFloat == 0) value = false;\r\n\t\telse value = true;\r\n",
       u"\t\tif (value == false) vxPage.vFloat = 0;\r\n\t\telse vxPage.vFloat = 1;\r\n"},
      {"TYPE=checkbox VXBINDATTRIBUTE=vDouble",
       u"\t\tif (vxPage.vDouble == 0) value = false;\r\n\t\telse value = true;\r\n",
       u"\t\tif (value == false) vxPage.vDouble = 0;\r\n\t\telse vxPage.vDouble = 1;\r\n"},
      {"TYPE=checkbox VXBINDATTRIBUTE=vChar",
       u"\t\tif (vxPage.vChar == 'T') value = true;\r\n\t\telse value = false;\r\n",
       u"\t\tif (value == false) vxPage.vChar = 'F';\r\n\t\telse vxPage.vChar = 'T';\r\n"},
      {"TYPE=checkbox VXBINDATTRIBUTE=vBoolean", u"\t\tvalue = vxPage.vBoolean;\r\n",
       u"\t\tvxPage.vBoolean = value;\r\n"},
      {"TYPE=checkbox VXBINDATTRIBUTE=vCapitalInt VXBINDRO", u"\t\tvalue = vxPage.vCapitalInt;\r\n",
       u"\t\tvxPage.vCapitalInt = value;\r\n"},
      // Text control: getBindValue without, setBindValue with a try block.
      {"VXBINDATTRIBUTE=vInt", u"", u"\t\t\tvxPage.vInt = Integer.valueOf(value).intValue();\r\n"},
      {"VXBINDATTRIBUTE=vFloat", u"", u"\t\t\tvxPage.vFloat = Float.valueOf(value).floatValue();\r\n"},
      {"VXBINDATTRIBUTE=vDouble", u"", u"\t\t\tvxPage.vDouble = Double.valueOf(value).doubleValue();\r\n"},
      {"VXBINDATTRIBUTE=vBoolean", u"", u"\t\t\tvxPage.vBoolean = Boolean.valueOf(value).booleanValue();\r\n"},
      {"VXBINDATTRIBUTE=vChar", u"", u"\t\t\tvxPage.vChar = value.charAt(0);\r\n"},
      {"VXBINDATTRIBUTE=vByte", u"", u"\t\t\tvxPage.vByte = Byte.valueOf(value).byteValue();\r\n"},
      {"VXBINDATTRIBUTE=vLong", u"", u"\t\t\tvxPage.vLong = Long.valueOf(value).longValue();\r\n"},
      {"VXBINDATTRIBUTE=vShort", u"", u"\t\t\tvxPage.vShort = Short.valueOf(value).shortValue();\r\n"},
      {"VXBINDATTRIBUTE=vString", u"", u"\t\t\tvxPage.vString = value;\r\n"},
      {"VXBINDATTRIBUTE=param", u"", u"\t\t\tvxPage.param = value;\r\n"},
      {"VXBINDATTRIBUTE=vCapitalInt", u"", u"\t\t\tvxPage.vCapitalInt = value;\r\n"},  // "Int" is no int
      {"VXBINDATTRIBUTE=vDecimal", u"", u"\t\t\tvxPage.vDecimal = value;\r\n"},        // no BCD.Decimal row here
      {"VXBINDATTRIBUTE=vInt VXBINDRO VXBINDDATATYPE=boolean", u"",
       u"\t\t\tvxPage.vInt = Integer.valueOf(value).intValue();\r\n"},
  };
  const char* const markers[] = {"<Page Variable>", "<Page Parameter>", "<Session Variable>"};
  for (const Row& row : pageRows) {
    const bool checkBox = std::string(row.tag).starts_with("TYPE=checkbox");
    const std::size_t memberAt = std::string(row.tag).find("VXBINDATTRIBUTE=") + 16;
    const std::string member =
        std::string(row.tag).substr(memberAt, std::string(row.tag).find(' ', memberAt) - memberAt);
    for (const char* marker : markers) {
      SCOPED_TRACE(std::string(row.tag) + " " + marker);
      const std::u16string text = pageScope(std::string("<INPUT VXSERVERSCRIPTABLE NAME=c ") + row.tag +
                                            " VXBINDCOMPONENT=\"" + marker + "\">");
      std::u16string expected;
      const std::u16string member16(member.begin(), member.end());
      if (checkBox) {
        expected = u"\tpublic void getBindValue(){\r\n" + std::u16string(row.get) + u"\t}\r\n" +
                   u"\tpublic void setBindValue(){\r\n" + std::u16string(row.set) + u"\t}\r\n";
      } else {
        expected = u"\tpublic void getBindValue(){\r\n\t\tvalue = String.valueOf(vxPage." + member16 +
                   u");\r\n\t}\r\n\tpublic void setBindValue(){\r\n\t\ttry{\r\n" + std::u16string(row.set) +
                   u"\t\t}\r\n\t\tcatch (Exception e){\r\n\t\t\t_host.ReportError(\"setBindValue() to variable " +
                   member16 + u"\", \"An exception thrown\", e.toString());\r\n\t\t}\r\n\t}\r\n";
      }
      expected += u"} // end of c_Class\r\n";
      ASSERT_GE(text.size(), expected.size());
      EXPECT_TRUE(sameText(expected, std::u16string_view(text).substr(text.size() - expected.size())));
    }
  }
}

}  // namespace
}  // namespace vx
