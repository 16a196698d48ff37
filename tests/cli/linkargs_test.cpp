// vxsp linkargs, run as a script would run it: the README's redirect example,
// a malformed text, and bad command lines.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/VxspRunner.h"

namespace {

using namespace vx::test;

std::string linksFile(const std::string& name) { return std::string(VX_TEST_DATA_DIR) + "/links/" + name; }
const std::string kExample = std::string(VX_SOURCE_DIR) + "/examples/redirect.vxlinks";

TEST(CliLinkArgs, RedirectExampleGivesTheCollectionsTexts) {
  const RunResult json = runVxsp({"linkargs", "--destination", "next.htm", "--json", kExample});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  EXPECT_EQ(json.err, "");
  ASSERT_EQ(json.out.back(), '\n');
  const auto parsed = nlohmann::ordered_json::parse(json.out);
  ASSERT_EQ(parsed.size(), 6u) << json.out;
  EXPECT_EQ(parsed.at("status"), "0x00000000");
  // The same texts as the collection's own golden fixture of this redirect.
  std::string forms;
  for (const auto& [key, member] :
       {std::pair{"text", "Write"}, std::pair{"jsp", "GenerateJSP"}, std::pair{"js", "GenerateJavaScript"},
        std::pair{"serverJava", "GenerateServerJava"}, std::pair{"serverJavaScript", "GenerateServerJavaScript"}}) {
    forms += std::string("## ") + member + "\n" + parsed.at(key).get<std::string>() + "\n";
  }
  EXPECT_EQ(forms, readFile(linksFile("redirect-next.txt")));

  // The listing holds the same texts under headings.
  const RunResult listing = runVxsp({"linkargs", "--destination", "next.htm", kExample});
  ASSERT_EQ(listing.exitCode, 0) << listing.err;
  EXPECT_NE(listing.out.find("== JSP redirect (GenerateServerJava)\n" + parsed.at("serverJava").get<std::string>() +
                             "\n== server JavaScript redirect (GenerateServerJavaScript)\n" +
                             parsed.at("serverJavaScript").get<std::string>()),
            std::string::npos)
      << listing.out;
}

TEST(CliLinkArgs, MalformedTextKeepsWhatWasReadAndNamesThePosition) {
  // A byte order mark, a complete record, and on line 2 a record that ends
  // before its value: reading stops at the end of the text (offset 19).
  const RunResult json = runVxsp({"linkargs", "--json", linksFile("malformed.vxlinks")});
  EXPECT_EQ(json.exitCode, 1);
  const auto parsed = nlohmann::json::parse(json.out);
  EXPECT_EQ(parsed.at("status"), "0x80004005");
  EXPECT_EQ(parsed.at("text"), "('a''C''1')");
  EXPECT_EQ(parsed.at("serverJava"),
            "// {{ REDIRECT(\"\",\"('a''C''1')\")\r\n\tVXArgClass args = new VXArgClass();\r\n"
            "\targs.addArg(\"a\", \"1\");\r\n\tvxPage.Redirect (\"\", args);\r\n// }}");
  EXPECT_NE(json.err.find("malformed.vxlinks:2:8: the link argument text does not read: expected a field in "
                          "apostrophes, found the end of the text"),
            std::string::npos)
      << json.err;

  const RunResult listing = runVxsp({"linkargs", linksFile("malformed.vxlinks")});
  EXPECT_EQ(listing.exitCode, 1);
  EXPECT_NE(listing.out.find("== text form (Write)\n('a''C''1')\n"), std::string::npos) << listing.out;
  EXPECT_NE(listing.err.find("malformed.vxlinks:2:8:"), std::string::npos) << listing.err;
}

TEST(CliLinkArgs, BadCommandLinesAndFilesAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"linkargs"},                                           // FILE missing
      {"linkargs", "--bogus", kExample},                      // unknown option
      {"linkargs", linksFile("missing.vxlinks")},             // no such file
      {"linkargs", "--destination", "x\xFFy.jsp", kExample},  // a destination that is not UTF-8
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const RunResult r = runVxsp(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(r.err.empty());
  }
  const RunResult help = runVxsp({"--help"});
  EXPECT_NE(help.out.find("linkargs"), std::string::npos) << help.out;
}

}  // namespace
