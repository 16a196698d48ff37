// Whether a button's click script returns before what JSP appends to it (the
// press of the server button) can run.

#include <gtest/gtest.h>

#include "check/CheckSupport.h"
#include "model/ModelTestSupport.h"

namespace vx::check {
namespace {

// Each row pairs a script with whether a bare return stands at its top level. A return inside an
// if, else or loop body, a braced block or a nested function does not count. Neither does one
// inside a string or a comment, or one that is part of a longer name such as returnValue or
// obj.return. An empty script has none.
TEST(ClickScript, ReturnsAtTopLevel) {
  struct Row {
    std::u16string_view script;
    bool returns;
  };
  const Row rows[] = {
      {u"return confirm(\"Sure?\")", true},
      {u"  return false;", true},
      {u"check(); return false", true},
      {u"check()\r\nreturn false", true},
      {u"if (x) { y(); } return z;", true},
      {u"if (busy) return false;", false},
      {u"if (busy)\r\n  return false;", false},
      {u"if (a(b)) return;", false},
      {u"else return 1", false},
      {u"for (i = 0; i < 2; i++)\n return", false},
      {u"if (x) { return false; }", false},
      {u"function f() { return 1; } f();", false},
      {u"check(function () { return 1; })", false},
      {u"alert('return'); x = \"; return\"", false},
      {u"// return\r\nok()", false},
      {u"/* ; return */ ok()", false},
      {u"returnValue = 1", false},
      {u"obj.return = 1", false},
      {u"", false},
  };
  for (const Row& row : rows) {
    // The trace names the failing row's script, since the loop checks every row under one test.
    SCOPED_TRACE(testing::visibleText(row.script));
    EXPECT_EQ(scriptReturnsAtTopLevel(row.script), row.returns);
  }
}

}  // namespace
}  // namespace vx::check
