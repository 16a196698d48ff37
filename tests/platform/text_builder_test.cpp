/*
 * Checks that TextBuilder appends formatted text: %d takes an integer, %s takes any of three
 * string forms, %% gives one percent sign, and a named %{...} placeholder takes the argument at
 * its name's position in the type's name list. A limit set on the builder makes an append throw
 * while keeping the text written so far.
 */
#include "platform/TextBuilder.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(TextBuilder, FormatsTextsIntegersAndPercentSigns) {
  TextBuilder out;
  // The %s arguments come as std::u16string, std::u16string_view and a plain u"" literal, and the
  // output of each format call follows on from the last.
  out.format(u"\t\t_variables[%d] = new %s(this, \"%s\"", 3, std::u16string(u"VXIntPageVariable"), u"count");
  out.format(u"<%% if (!vxPage.%s.enabled) { %%>", std::u16string_view(u"c1"));
  // A format string with no placeholders still turns %% into a single %.
  out.format(u"no placeholders %%");
  EXPECT_EQ(
      out.text(),
      u"\t\t_variables[3] = new VXIntPageVariable(this, \"count\"<% if (!vxPage.c1.enabled) { %>no placeholders %");
}

TEST(TextBuilder, FormatsNegativeNumbersAndEmptyTexts) {
  TextBuilder out;
  out.format(u"[%d|%s]", -42, std::u16string());
  EXPECT_EQ(out.text(), u"[-42|]");
}

TEST(TextBuilder, FormatsNamedPlaceholdersInAnyOrderAndNumber) {
  using Line = NamedFormatString<u"component", u"accessor", u"type">;
  // Rows of one type may use the names in any order, more than once or not at all.
  constexpr Line kRows[] = {
      u"vxPage.%{component}.%{accessor}((%{type})0); // %{component}\r\n",
      u"%{type}: 100%%",
      u"no value",
  };
  TextBuilder out;
  // The arguments follow the name list (component, accessor, type), so acct, setCount and byte
  // fill every use of those names in each row.
  for (const Line& row : kRows) out.format(row, std::u16string(u"acct"), u"setCount", std::u16string_view(u"byte"));
  EXPECT_EQ(out.text(), u"vxPage.acct.setCount((byte)0); // acct\r\nbyte: 100%no value");
}

TEST(TextBuilder, LimitRaisesOutOfMemoryAndKeepsTextSoFar) {
  TextBuilder out;
  // With a limit of 5, "abc" fits, but adding "def" would make six characters, so the second
  // append throws and the first stays.
  out.setLimit(5);
  out.append(u"abc");
  EXPECT_THROW(out.append(u"def"), OutputExhausted);
  EXPECT_EQ(out.text(), u"abc");
}

}  // namespace
}  // namespace vx
