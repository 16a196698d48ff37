/*
 * Checks how classifyControl sorts a tag name, an optional TYPE and an optional CLASSID into a
 * kind, and what controlKindInfo gives for that kind: the JSP runtime class, an optional server
 * JavaScript class, and whether server JavaScript makes the control through a factory. It also
 * checks the input-type facts that say how an INPUT button behaves on a click. Each test walks a
 * table of rows under SCOPED_TRACE, so a failure names its row. The rows show tag, TYPE and
 * CLASSID compared without regard to case.
 */
#include "controls/ControlKind.h"

#include <gtest/gtest.h>

#include <string>

namespace vx {
namespace {

// Copies each UTF-16 unit into one char, so only ASCII comes through as written; the class names
// and trace labels here are all ASCII.
std::string narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST(ControlKind, RuntimeClassesOfBothTargets) {
  using Text = std::optional<std::u16string_view>;
  // An empty optional means the attribute is absent, which differs from an attribute present with
  // an empty value, as the INPUT row with TYPE "" shows.
  struct Row {
    Text tag, type, classId;
    const char* jsp;
    const char* js;  // "none": no class; "factory": made by the control's creation function
  };
  const Row rows[] = {
      {u"INPUT", u"text", {}, "VXTextClass", "VXTextClass"},
      {u"input", {}, {}, "VXTextClass", "VXTextClass"},  // a missing TYPE is text
      {u"INPUT", u"HIDDEN", {}, "VXHiddenClass", "VXTextClass"},
      {u"INPUT", u"password", {}, "VXPasswordClass", "VXPasswordClass"},
      {u"INPUT", u"button", {}, "VXButtonClass", "VXButtonClass"},
      {u"INPUT", u"Submit", {}, "VXButtonClass", "VXButtonClass"},
      {u"INPUT", u"reset", {}, "VXButtonClass", "VXButtonClass"},
      {u"INPUT", u"checkbox", {}, "VXCheckBoxClass", "VXCheckBoxClass"},
      {u"INPUT", u"rAdIo", {}, "VXRadioGroupClass", "VXRadioGroupClass"},
      {u"INPUT", u"image", {}, "VXImageClass", "VXImageClass"},
      {u"INPUT", u"file", {}, "VXFileClass", "none"},
      {u"INPUT", u"range", {}, "VXUnknownClass", "none"},
      {u"INPUT", u"", {}, "VXUnknownClass", "none"},  // present but empty is not missing
      {u"Button", {}, {}, "VXButtonControl", "none"},
      {u"TEXTAREA", {}, {}, "VXTextAreaClass", "VXTextAreaClass"},
      {u"select", {}, {}, "VXDropDownListClass", "VXDropDownListClass"},
      {u"a", {}, {}, "VXLinkClass", "VXLinkClass factory"},
      {u"OBJECT", {}, u"clsid:a5a5b607-0000-4f8f-8f8f-ee26883caa52", "VXStaticTextClass", "VXStaticTextClass"},
      {u"object", {}, u"CLSID:A5A59498-0000-4F8E-AD9F-5CABEF2002A3", "VXWebTabulaClass", "factory"},
      {u"OBJECT", {}, u"clsid:A5A5DF1A-0000-4AC1-871B-39154D8B785D", "VXUnknownClass", "none"},
      {u"OBJECT", {}, {}, "VXUnknownClass", "none"},
      {u"OBJECT", u"text", {}, "VXUnknownClass", "none"},                 // TYPE counts for INPUT only
      {u"INPUT", u"text", kTabulaClassId, "VXTextClass", "VXTextClass"},  // CLASSID for OBJECT only
      {u"SPAN", {}, {}, "VXUnknownClass", "none"},
      {{}, u"text", {}, "VXUnknownClass", "none"},  // no tag name
  };
  for (const Row& row : rows) {
    // Absent values print as placeholders such as "(no type)", so rows that differ only in what is
    // missing still get distinct traces.
    SCOPED_TRACE(narrow(row.tag.value_or(u"(no tag)")) + " " + narrow(row.type.value_or(u"(no type)")) + " " +
                 narrow(row.classId.value_or(u"(no classid)")));
    // The kind is classified first and then looked up, so a wrong class can come from either
    // classifyControl or the info table.
    const ControlKindInfo& kind = controlKindInfo(classifyControl(row.tag, row.type, row.classId).kind);
    EXPECT_EQ(narrow(kind.jspClass), row.jsp);
    // The JavaScript column joins the class name and the word "factory" with a space and reads
    // "none" when both are missing: the A row gives "VXLinkClass factory", and the Tabula row,
    // which has no class, gives "factory".
    std::string js = kind.jsClass ? narrow(*kind.jsClass) : "";
    if (kind.jsFactory) js += js.empty() ? "factory" : " factory";
    EXPECT_EQ(js.empty() ? "none" : js, row.js);
  }
}

// What a click does differs between the TYPEs of one kind; only an INPUT's
// TYPE says it.
TEST(ControlKind, InputButtonTypesSayWhatAClickDoes) {
  struct Row {
    std::u16string_view tag, type;
    bool showsAsButton, submits;
  };
  // BUTTON with TYPE submit gives false and false because only an INPUT's TYPE counts; reset
  // neither shows as a button nor submits.
  const Row rows[] = {
      {u"INPUT", u"button", true, false}, {u"input", u"SUBMIT", true, true},    {u"INPUT", u"reset", false, false},
      {u"INPUT", u"text", false, false},  {u"BUTTON", u"submit", false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(narrow(row.tag) + " " + narrow(row.type));
    // No CLASSID is passed, since only the tag and TYPE decide these facts.
    const InputTypeFacts facts = classifyControl(row.tag, row.type, std::nullopt).inputType;
    EXPECT_EQ(facts.showsAsButton, row.showsAsButton);
    EXPECT_EQ(facts.submits, row.submits);
  }
}

}  // namespace
}  // namespace vx
