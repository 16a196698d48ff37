#include "controls/ScriptStringLiteral.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(ScriptStringLiteral, EscapesWhatWouldEndOrBreakTheLiteral) {
  EXPECT_EQ(escapeStringLiteral(u"5\" screen"), u"5\\\" screen");
  EXPECT_EQ(escapeStringLiteral(u"x\\y"), u"x\\\\y");
  EXPECT_EQ(escapeStringLiteral(u"a\r\nb\n"), u"a\\r\\nb\\n");
  // Everything else, apostrophes and tabs included, is copied.
  EXPECT_EQ(escapeStringLiteral(u"it's\t\u00e9"), u"it's\t\u00e9");
  EXPECT_EQ(escapeStringLiteral(u""), u"");
}

}  // namespace
}  // namespace vx
