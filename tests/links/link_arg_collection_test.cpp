// The link argument collection: its list, its text form, the four forms of
// its code, late binding, lifetime and the entry the form control emission uses.
#include "links/LinkArg.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "links/LinkArgCode.h"
#include "model/ModelTestSupport.h"
#include "module/ModuleClasses.h"

namespace vx {
namespace {

using testing::readFixture;
using testing::sameText;

// Write and the four generators' texts, each under a "## Member" line and
// followed by a line feed, as the golden fixtures of tests/data/links hold them.
std::u16string allForms(CLinkArgCollection& links) {
  using Member = HRESULT (CLinkArgCollection::*)(BStr*) noexcept;
  // Each pair gives the section heading and the member that fills it, in the order the fixtures
  // hold the sections. Write comes first, and it drops double quotes from the stored fields, so
  // every later form sees the fields as the text form has them.
  const std::pair<const char16_t*, Member> members[] = {
      {u"Write", &CLinkArgCollection::Write},
      {u"GenerateJSP", &CLinkArgCollection::GenerateJSP},
      {u"GenerateJavaScript", &CLinkArgCollection::GenerateJavaScript},
      {u"GenerateServerJava", &CLinkArgCollection::GenerateServerJava},
      {u"GenerateServerJavaScript", &CLinkArgCollection::GenerateServerJavaScript},
  };
  std::u16string out;
  // A wrong status is reported through EXPECT_EQ, which does not end the loop, so the remaining
  // sections are still built and compared.
  for (const auto& [name, member] : members) {
    BStr text;
    EXPECT_EQ((links.*member)(&text), S_OK) << "member " << testing::visibleText(name);
    // Each section is "## Name\n", the member's text and a closing "\n". For an empty list, Write
    // gives "## Write\n\n", as EmptyListInAllForms expects.
    out += u"## " + std::u16string(name) + u"\n" + text.str() + u"\n";
  }
  return out;
}

// Calls one generator and returns its text. A wrong status is reported without stopping the test.
std::u16string generated(CLinkArgCollection& links, HRESULT (CLinkArgCollection::*member)(BStr*) noexcept) {
  BStr text;
  EXPECT_EQ((links.*member)(&text), S_OK);
  return text.str();
}

// Builds the names in list order through size() and at(). The tests use it to compare what Read
// kept or what remove left.
std::vector<std::u16string> names(CLinkArgCollection& links) {
  std::vector<std::u16string> out;
  for (std::size_t i = 0; i < links.size(); ++i) out.push_back(links.at(i).name());
  return out;
}

// Reaches name(), valueBinding() and valueArg() on the element at position i. It requires that
// element to be a CLinkArg.
CLinkArg& argument(CLinkArgCollection& links, std::size_t i) { return static_cast<CLinkArg&>(links.at(i)); }

// Checks at the end of each test that every object and module lock it made is gone.
class LinkArgs : public ::testing::Test {
 protected:
  // Registration comes before the snapshot, so whatever it keeps alive is part of the baseline.
  // The tests that create through ClassRegistry need the classes registered.
  void SetUp() override {
    registerServerPageClasses();
    objects_ = LiveObjects::count();
    locks_ = Module::lockCount();
  }
  // By now every ComPtr of the test body is out of scope. A live-object count above the snapshot
  // means a leak, and one below it a second release.
  void TearDown() override {
    EXPECT_EQ(LiveObjects::count(), objects_) << "an automation object leaked or was freed twice";
    EXPECT_EQ(Module::lockCount(), locks_) << "a module lock was not given back";
  }

 private:
  // Live automation objects counted at SetUp.
  std::int64_t objects_ = 0;
  // Module locks held at SetUp.
  long locks_ = 0;
};

TEST_F(LinkArgs, RedirectExampleInAllForms) {
  // The server JavaScript redirect to next.htm with id bound as "Constant" to
  // 5 and user bound as "Session Variable" to uid, and the other forms of it.
  ComPtr<CLinkArgCollection> links = make<CLinkArgCollection>();
  // The destination is only stored here. The generators read it when they are called, which is why
  // AddedConstantInJspRedirect can set it after adding the argument.
  ASSERT_EQ(links->put_destination(BStr(u"next.htm")), S_OK);
  ASSERT_EQ(links->AddLinkArg(BStr(u"id"), BStr(u"5"), BStr(u"Constant")), S_OK);
  ASSERT_EQ(links->AddLinkArg(BStr(u"user"), BStr(u"uid"), BStr(u"Session Variable")), S_OK);
  EXPECT_TRUE(sameText(readFixture("redirect-next.txt", "links"), allForms(*links)));
}

TEST_F(LinkArgs, AddedConstantInJspRedirect) {
  ComPtr<CLinkArgCollection> links = make<CLinkArgCollection>();
  ASSERT_EQ(links->AddLinkArg(BStr(u"a"), BStr(u"1"), BStr(u"Constant")), S_OK);
  // Set after the argument, yet the marker line below still carries it.
  ASSERT_EQ(links->put_destination(BStr(u"x.jsp")), S_OK);
  // The server Java form, traced for one constant: the marker with destination and text form, the
  // VXArgClass allocation, one addArg line, the Redirect call and "// }}" with no line end.
  EXPECT_TRUE(
      sameText(u"// {{ REDIRECT(\"x.jsp\",\"('a''C''1')\")\r\n"
               u"\tVXArgClass args = new VXArgClass();\r\n"
               u"\targs.addArg(\"a\", \"1\");\r\n"
               u"\tvxPage.Redirect (\"x.jsp\", args);\r\n"
               u"// }}",
               generated(*links, &CLinkArgCollection::GenerateServerJava)));
}

TEST_F(LinkArgs, ListOfEveryKindReadFromText) {
  // The list that the generated-code check compiles: one argument of each
  // binding code, one of them "NONE", records on lines of their own.
  ComPtr<CLinkArgCollection> links = make<CLinkArgCollection>();
  // The fixture puts records on lines of their own, so Read must skip the whitespace between
  // records. The destination set afterwards is kept, because Read leaves it alone.
  ASSERT_EQ(links->Read(BStr(readFixture("every-kind.vxlinks", "links"))), S_OK);
  ASSERT_EQ(links->put_destination(BStr(u"next.jsp")), S_OK);
  EXPECT_TRUE(sameText(readFixture("every-kind.txt", "links"), allForms(*links)));
}

TEST_F(LinkArgs, EveryBindingKindInEveryForm) {
  // One argument n with the value v, destination d. The redirect forms are
  // checked whole: the marker line carries the binding code.
  struct Row {
    std::u16string_view binding;
    std::u16string_view code;                // in the text form
    std::u16string_view jspLink;             // GenerateJSP
    std::u16string_view javaScriptLink;      // GenerateJavaScript
    std::u16string_view jspRedirect;         // the argument's line of GenerateServerJava
    std::u16string_view javaScriptRedirect;  // the argument's part of GenerateServerJavaScript
  };
  // Each row gives one binding kind's expected outputs. Page Variable shares Variable's text code
  // 'V' but has its own JSP link constant. Session Variable reads vxPage.v in server Java but
  // vxSession.GetValue in server JavaScript.
  const Row rows[] = {
      {u"Constant", u"'C'", u"\t\tlinkObj.addArg(\"n\", VXDynamicValue.DYNAMIC_VALUE_CONSTANT, \"v\");\r\n",
       u"\tlinkObj.addArg(\"n\", DYNAMIC_VALUE_CONSTANT, \"v\");\r\n", u"\targs.addArg(\"n\", \"v\");\r\n",
       u",\r\n\t\tvxParam(\"n\", \"v\")"},
      {u"Page Parameter", u"'P'", u"\t\tlinkObj.addArg(\"n\", VXDynamicValue.DYNAMIC_VALUE_PAGE_PARAM, \"v\");\r\n",
       u"\tlinkObj.addArg(\"n\", DYNAMIC_VALUE_PAGE_VAR, \"v\");\r\n", u"\targs.addArg(\"n\", vxPage.v);\r\n",
       u",\r\n\t\tvxParam(\"n\", v)"},
      {u"Variable", u"'V'", u"\t\tlinkObj.addArg(\"n\", VXDynamicValue.DYNAMIC_VALUE_PAGE_VAR, \"v\");\r\n",
       u"\tlinkObj.addArg(\"n\", DYNAMIC_VALUE_PAGE_VAR, \"v\");\r\n", u"\targs.addArg(\"n\", vxPage.v);\r\n",
       u",\r\n\t\tvxParam(\"n\", v)"},
      {u"Page Variable", u"'V'", u"\t\tlinkObj.addArg(\"n\", VXDynamicValue.DYNAMIC_VALUE_CONTROL, \"v\");\r\n",
       u"\tlinkObj.addArg(\"n\", DYNAMIC_VALUE_PAGE_VAR, \"v\");\r\n", u"\targs.addArg(\"n\", vxPage.v);\r\n",
       u",\r\n\t\tvxParam(\"n\", v)"},
      {u"Session Variable", u"'S'", u"\t\tlinkObj.addArg(\"n\", VXDynamicValue.DYNAMIC_VALUE_SESSION_VAR, \"v\");\r\n",
       u"\tlinkObj.addArg(\"n\", DYNAMIC_VALUE_SESSION_VAR, \"v\");\r\n", u"\targs.addArg(\"n\", vxPage.v);\r\n",
       u",\r\n\t\tvxParam(\"n\", vxSession.GetValue(\"v\"))"},
      {u"Expression", u"'E'", u"\t\tlinkObj.addArg(\"n\", VXDynamicValue.DYNAMIC_VALUE_CONTROL, \"v\");\r\n",
       u"\tlinkObj.addArg(\"n\", DYNAMIC_VALUE_EXPRESSION, \"v\");\r\n",
       u"\targs.addArg(\"n\", String.valueOf(v));\r\n", u",\r\n\t\tvxParam(\"n\", v)"},
      {u"Control", u"'T'", u"\t\tlinkObj.addArg(\"n\", VXDynamicValue.DYNAMIC_VALUE_CONTROL, \"v\");\r\n",
       u"\tlinkObj.addArg(\"n\", DYNAMIC_VALUE_CONTROL, \"v\");\r\n", u"\targs.addArg(\"n\", vxPage.v.value);\r\n",
       u",\r\n\t\tvxParam(\"n\", v.value)"},
      {u"Component Property", u"'X'", u"\t\tlinkObj.addArg(\"n\", VXDynamicValue.DYNAMIC_VALUE_CONTROL, \"v\");\r\n",
       u"\tlinkObj.addArg(\"n\", DYNAMIC_VALUE_EXPRESSION, \"v\");\r\n",
       u"\targs.addArg(\"n\", String.valueOf(v));\r\n", u",\r\n\t\tvxParam(\"n\", v)"},
      // Kept in the list and the text, silent in the code, with no separator either.
      {u"NONE", u"'N'", u"", u"", u"", u""},
      // Kinds compare exactly: an unknown kind is written as a constant's code,
      // and takes each form's fallback (the name alone where a form has none).
      {u"constant", u"'C'", u"\t\tlinkObj.addArg(\"n\", VXDynamicValue.DYNAMIC_VALUE_CONTROL, \"v\");\r\n",
       u"\tlinkObj.addArg(\"n\");\r\n", u"", u",\r\n\t\tvxParam(\"n\")"},
  };
  // A fresh collection per row, so no earlier row's argument can appear in the outputs.
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::visibleText(row.binding));
    ComPtr<CLinkArgCollection> links = make<CLinkArgCollection>();
    ASSERT_EQ(links->put_destination(BStr(u"d")), S_OK);
    ASSERT_EQ(links->AddLinkArg(BStr(u"n"), BStr(u"v"), BStr(row.binding)), S_OK);
    // For Constant this is // {{ REDIRECT("d","('n''C''v')")\r\n, the destination followed by the
    // argument's text-form record.
    const std::u16string marker = u"// {{ REDIRECT(\"d\",\"('n'" + std::u16string(row.code) + u"'v')\")\r\n";
    // The link forms have no marker, only the argument's line. For NONE that line is empty.
    EXPECT_TRUE(sameText(row.jspLink, generated(*links, &CLinkArgCollection::GenerateJSP)));
    EXPECT_TRUE(sameText(row.javaScriptLink, generated(*links, &CLinkArgCollection::GenerateJavaScript)));
    // Server Java: marker, VXArgClass allocation, the row's line, then the Redirect call and a
    // closing "// }}" with no line end.
    EXPECT_TRUE(sameText(marker + u"\tVXArgClass args = new VXArgClass();\r\n" + std::u16string(row.jspRedirect) +
                             u"\tvxPage.Redirect (\"d\", args);\r\n// }}",
                         generated(*links, &CLinkArgCollection::GenerateServerJava)));
    // Server JavaScript puts each argument inside the Redirect call after the destination, opened
    // by ",\r\n\t\t". Unlike server Java, it ends with "\r\n" after "// }}".
    EXPECT_TRUE(
        sameText(marker + u"\tvxPage.Redirect (\"d\"" + std::u16string(row.javaScriptRedirect) + u");\r\n// }}\r\n",
                 generated(*links, &CLinkArgCollection::GenerateServerJavaScript)));
  }
}

TEST_F(LinkArgs, NoneArgumentChangesNothingButTheText) {
  // Between two arguments, so that a stray separator would show.
  ComPtr<CLinkArgCollection> withNone = make<CLinkArgCollection>();
  // The 'N' record sits between two others, so a stray separator or line from it would show in the
  // output.
  ASSERT_EQ(withNone->Read(BStr(u"('a''C''1')('n''N''x')('b''E''2')")), S_OK);
  ComPtr<CLinkArgCollection> without = make<CLinkArgCollection>();
  ASSERT_EQ(without->Read(BStr(u"('a''C''1')('b''E''2')")), S_OK);
  // The NONE argument still counts in the length.
  EXPECT_EQ(withNone->length(), 3);
  // The link forms of both lists must be identical.
  for (auto member : {&CLinkArgCollection::GenerateJSP, &CLinkArgCollection::GenerateJavaScript}) {
    EXPECT_TRUE(sameText(generated(*without, member), generated(*withNone, member)));
  }
  // The redirects differ only in the marker line's text form.
  for (auto member : {&CLinkArgCollection::GenerateServerJava, &CLinkArgCollection::GenerateServerJavaScript}) {
    std::u16string expected = generated(*without, member);
    // The first "('b'" of the output is in the marker line, since code lines write the name as
    // addArg("b". Inserting the NONE record there rebuilds the marker of withNone.
    expected.insert(expected.find(u"('b'"), u"('n''N''x')");
    EXPECT_TRUE(sameText(expected, generated(*withNone, member)));
  }
}

TEST_F(LinkArgs, EmptyListInAllForms) {
  ComPtr<CLinkArgCollection> links = make<CLinkArgCollection>();
  ASSERT_EQ(links->put_destination(BStr(u"next.htm")), S_OK);
  // An empty list gives empty link forms and an empty Write. The redirects still carry the marker
  // with an empty text form, and server Java still allocates VXArgClass.
  EXPECT_TRUE(
      sameText(u"## Write\n\n## GenerateJSP\n\n## GenerateJavaScript\n\n"
               u"## GenerateServerJava\n"
               u"// {{ REDIRECT(\"next.htm\",\"\")\r\n"
               u"\tVXArgClass args = new VXArgClass();\r\n"
               u"\tvxPage.Redirect (\"next.htm\", args);\r\n"
               u"// }}\n"
               u"## GenerateServerJavaScript\n"
               u"// {{ REDIRECT(\"next.htm\",\"\")\r\n"
               u"\tvxPage.Redirect (\"next.htm\");\r\n"
               u"// }}\r\n\n",
               allForms(*links)));
}

TEST_F(LinkArgs, TextFormRoundTripsExceptPageVariable) {
  // Page Variable shares the code of Variable; double quotes leave the stored
  // fields when they are written; apostrophes and tildes are escaped.
  ComPtr<CLinkArgCollection> links = make<CLinkArgCollection>();
  // Written with the code 'V', so it reads back as Variable.
  ASSERT_EQ(links->AddLinkArg(BStr(u"pv"), BStr(u"count"), BStr(u"Page Variable")), S_OK);
  // A name with double quotes, and a value holding both an apostrophe and a tilde.
  ASSERT_EQ(links->AddLinkArg(BStr(u"say \"hi\""), BStr(u"it's ~5"), BStr(u"Expression")), S_OK);
  BStr text;
  ASSERT_EQ(links->Write(&text), S_OK);
  // The quotes are gone from the name. The value field holds an apostrophe, so both its apostrophe
  // and its tilde get a tilde before them: it's ~5 becomes it~'s ~~5.
  EXPECT_EQ(text.str(), u"('pv''V''count')('say hi''E''it~'s ~~5')");
  // Write changed the stored name itself, not only its text.
  EXPECT_EQ(argument(*links, 1).name(), u"say hi");

  ComPtr<CLinkArgCollection> again = make<CLinkArgCollection>();
  ASSERT_EQ(again->Read(text), S_OK);
  ASSERT_EQ(again->length(), 2);
  // Page Variable and Variable share the code 'V', so the reread argument is a Variable.
  EXPECT_EQ(argument(*again, 0).valueBinding(), u"Variable");
  EXPECT_EQ(argument(*again, 1).name(), u"say hi");
  EXPECT_EQ(argument(*again, 1).valueBinding(), u"Expression");
  EXPECT_EQ(argument(*again, 1).valueArg(), u"it's ~5");
  BStr rewritten;
  ASSERT_EQ(again->Write(&rewritten), S_OK);
  // The reread fields have no double quotes left, so the second Write matches the first exactly.
  EXPECT_EQ(rewritten.str(), text.str());
}

// Only a field that holds an apostrophe is written with tilde escapes; a
// tilde anywhere in any other field stands for itself.
TEST_F(LinkArgs, TildesOfUnescapedFieldsReadAsThemselves) {
  ComPtr<CLinkArgCollection> links = make<CLinkArgCollection>();
  // The value /users/~ holds no apostrophe, so its tilde is read as itself and no escape is
  // undone.
  ASSERT_EQ(links->Read(BStr(u"('home''C''/users/~')('q''C''1')")), S_OK);
  EXPECT_EQ(names(*links), (std::vector<std::u16string>{u"home", u"q"}));
  EXPECT_EQ(argument(*links, 0).valueArg(), u"/users/~");

  // Random fields through the writer's rule and back.
  const auto quoted = [](std::u16string_view field) {
    std::u16string out = u"'";
    const bool escape = field.find(u'\'') != std::u16string_view::npos;
    for (const char16_t c : field) {
      if (escape && (c == u'\'' || c == u'~')) out += u'~';
      out += c;
    }
    return out + u"'";
  };
  // The pieces include record delimiters, escape characters, whitespace and line feeds, so random
  // fields often look like the end of a field or record.
  const std::u16string_view pieces[] = {u"~", u"'", u"(", u")", u" ", u"\n", u"a", u"~'", u"')", u"''", u"~~", u"('"};
  // A fixed seed makes every run use the same 3000 texts.
  std::mt19937 random(4117);
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::pair<std::u16string, std::u16string>> expected;  // name, value
    std::u16string text;
    // Each text has one to four records, and each name and value has zero to four pieces, so empty
    // fields occur too.
    for (int r = 1 + random() % 4; r > 0; --r) {
      std::u16string name, value;
      for (int n = random() % 5; n > 0; --n) name += pieces[random() % std::size(pieces)];
      for (int n = random() % 5; n > 0; --n) value += pieces[random() % std::size(pieces)];
      // Every record uses the code 'S', which must read back as "Session Variable".
      text += u"(" + quoted(name) + u"'S'" + quoted(value) + u")";
      expected.emplace_back(std::move(name), std::move(value));
    }
    SCOPED_TRACE(testing::visibleText(text));
    // Reads into the same collection each round. The size check shows that Read replaces the list
    // instead of adding to it.
    ASSERT_EQ(links->Read(BStr(text)), S_OK);
    ASSERT_EQ(links->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(argument(*links, i).name(), expected[i].first);
      EXPECT_EQ(argument(*links, i).valueBinding(), u"Session Variable");
      EXPECT_EQ(argument(*links, i).valueArg(), expected[i].second);
    }
    BStr written;
    ASSERT_EQ(links->Write(&written), S_OK);
    // Writing back gives the input exactly, which shows that Write applies the same escape rule as
    // quoted.
    EXPECT_EQ(written.str(), text);
  }
}

TEST_F(LinkArgs, OnlyWritingTheTextFormChangesStoredFields) {
  ComPtr<CLinkArgCollection> links = make<CLinkArgCollection>();
  ASSERT_EQ(links->AddLinkArg(BStr(u"a\"b"), BStr(u"\"v\""), BStr(u"Constant")), S_OK);
  // The JSP link writes the double quotes verbatim, unescaped, and leaves the stored fields as
  // they were.
  EXPECT_TRUE(sameText(u"\t\tlinkObj.addArg(\"a\"b\", VXDynamicValue.DYNAMIC_VALUE_CONSTANT, \"\"v\"\");\r\n",
                       generated(*links, &CLinkArgCollection::GenerateJSP)));
  EXPECT_EQ(argument(*links, 0).name(), u"a\"b");
  // The redirect writes the text form first, so its argument code already
  // uses the fields without double quotes.
  const std::u16string redirect = generated(*links, &CLinkArgCollection::GenerateServerJava);
  EXPECT_NE(redirect.find(u"\targs.addArg(\"ab\", \"v\");\r\n"), std::u16string::npos)
      << testing::visibleText(redirect);
  // Only after the server Java form, which writes the text form, have the stored fields lost their
  // quotes.
  EXPECT_EQ(argument(*links, 0).name(), u"ab");
  EXPECT_EQ(argument(*links, 0).valueArg(), u"v");
}

TEST_F(LinkArgs, ReadReplacesTheListAndKeepsWhatPrecedesAFault) {
  ComPtr<CLinkArgCollection> links = make<CLinkArgCollection>();
  ASSERT_EQ(links->put_destination(BStr(u"keep.jsp")), S_OK);
  ASSERT_EQ(links->AddLinkArg(BStr(u"old"), BStr(u"1"), BStr(u"Constant")), S_OK);
  // A null, an empty and a whitespace-only text. An argument is added before each one so that the
  // clearing shows, and each read succeeds with an empty list.
  for (const BStr& empty : {BStr(), BStr(u""), BStr(u" \r\n\t")}) {
    ASSERT_EQ(links->AddLinkArg(BStr(u"old"), BStr(u"1"), BStr(u"Constant")), S_OK);
    EXPECT_EQ(links->Read(empty), S_OK);
    EXPECT_EQ(links->length(), 0);
  }

  struct Case {
    std::u16string_view text;
    std::vector<std::u16string> kept;
    std::size_t position;  // where reading stopped
  };
  // Positions are 0-based offsets into the text. In the third case the first record takes offsets
  // 0 to 10, so 15 is the ")" found where the binding code should begin. In the first case, 18 is
  // the apostrophe that opens the unclosed valueArg.
  const Case cases[] = {
      // A complete record, then a record whose valueArg has no closing apostrophe.
      {u"('a''C''1')('b''C''2)", {u"a"}, 18},
      // The second record lacks its ")".
      {u"('a''C''1') ('b''C''2'", {u"a"}, 22},
      // A record lacks its binding code.
      {u"('a''C''1')('b')", {u"a"}, 15},
      // Text that is no record: "(" is required.
      {u"('a''C''1')('b''E''x') x", {u"a", u"b"}, 23},
      // A model record is not a link argument record.
      {u"param('a''1')", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::visibleText(c.text));
    // Read fails but keeps the records read before the fault, and the earlier list is gone.
    EXPECT_EQ(links->Read(BStr(c.text)), E_FAIL);
    EXPECT_EQ(names(*links), c.kept);
    EXPECT_EQ(links->lastReadPosition(), c.position);
  }
  // No failed or successful Read touched the destination.
  BStr destination;
  ASSERT_EQ(links->get_destination(&destination), S_OK);
  EXPECT_EQ(destination.str(), u"keep.jsp");
}

TEST_F(LinkArgs, ItemAndRemoveFollowTheListOrder) {
  ComPtr<CLinkArgCollection> links = make<CLinkArgCollection>();
  // The name "a" appears twice, at positions 0 and 2.
  ASSERT_EQ(links->Read(BStr(u"('a''C''first')('b''C''2')('a''C''second')")), S_OK);

  struct Lookup {
    Variant key;
    const char16_t* valueArg;  // null: no argument
  };
  // Positions are 0-based and may be 16- or 32-bit. Past the end, negative, a name in other case,
  // a boolean and an empty Variant all find nothing. A name finds its first match.
  const Lookup lookups[] = {
      {Variant(std::int16_t{0}), u"first"},
      {Variant(std::int32_t{2}), u"second"},
      {Variant(std::int32_t{3}), nullptr},
      {Variant(std::int16_t{-1}), nullptr},
      {Variant(u"a"), u"first"},
      {Variant(u"A"), nullptr},
      {Variant(true), nullptr},
      {Variant(), nullptr},
  };
  for (const Lookup& l : lookups) {
    SCOPED_TRACE(l.valueArg ? testing::visibleText(l.valueArg) : "none");
    ComPtr<IDispatch> found;
    // item answers S_OK even when nothing is found, and then leaves the result null.
    ASSERT_EQ(links->item(l.key, found.put()), S_OK);
    if (!l.valueArg) {
      EXPECT_FALSE(found);
      continue;
    }
    ASSERT_TRUE(found);
    BStr value;
    ASSERT_EQ(found.as<ILinkArg>()->get_valueArg(&value), S_OK);
    EXPECT_EQ(value.str(), l.valueArg);
  }

  // remove takes the first argument of a name, case-sensitively.
  EXPECT_EQ(links->remove(BStr(u"A")), E_FAIL);
  // Removes the first "a", so the second "a" moves to position 1 behind "b".
  ASSERT_EQ(links->remove(BStr(u"a")), S_OK);
  EXPECT_EQ(names(*links), (std::vector<std::u16string>{u"b", u"a"}));
  EXPECT_EQ(argument(*links, 1).valueArg(), u"second");
  ASSERT_EQ(links->remove(BStr(u"a")), S_OK);
  // No "a" is left, so remove fails.
  EXPECT_EQ(links->remove(BStr(u"a")), E_FAIL);
  ASSERT_EQ(links->removeAll(), S_OK);
  EXPECT_EQ(links->length(), 0);
  // On an empty list, remove fails while removeAll still succeeds.
  EXPECT_EQ(links->remove(BStr(u"b")), E_FAIL);
  EXPECT_EQ(links->removeAll(), S_OK);
}

TEST_F(LinkArgs, FailuresAnswerTheirStatus) {
  ComPtr<CLinkArgCollection> links = make<CLinkArgCollection>();
  ASSERT_EQ(links->Read(BStr(u"('a''C''1')('b''S''2')")), S_OK);
  using Member = HRESULT (CLinkArgCollection::*)(BStr*) noexcept;
  for (Member member :
       {&CLinkArgCollection::Write, &CLinkArgCollection::GenerateJSP, &CLinkArgCollection::GenerateJavaScript,
        &CLinkArgCollection::GenerateServerJava, &CLinkArgCollection::GenerateServerJavaScript}) {
    // A null output pointer is refused before any text is built, for all five members.
    EXPECT_EQ(((*links).*member)(nullptr), E_INVALIDARG);
  }
  // A text that cannot grow fails the member and leaves its result alone.
  links->limitOutputText(20);
  // Under the limit all five members fail with E_OUTOFMEMORY, and the caller's text keeps its
  // prior value.
  for (Member member :
       {&CLinkArgCollection::Write, &CLinkArgCollection::GenerateJSP, &CLinkArgCollection::GenerateJavaScript,
        &CLinkArgCollection::GenerateServerJava, &CLinkArgCollection::GenerateServerJavaScript}) {
    BStr text(u"untouched");
    EXPECT_EQ(((*links).*member)(&text), E_OUTOFMEMORY);
    EXPECT_EQ(text.str(), u"untouched");
    // The failure leaves error information for the caller.
    ComPtr<IErrorInfo> info;
    // Each failure sets error information that carries the out-of-memory description.
    ASSERT_EQ(getErrorInfo(&info), S_OK);
    BStr description;
    info->GetDescription(&description);
    EXPECT_EQ(description.str(), kOutOfMemoryText);
  }
  // The failed members left both arguments in the list.
  EXPECT_EQ(links->length(), 2);
}

TEST_F(LinkArgs, EveryMemberByName) {
  ComPtr<IDispatch> links;
  // Created through the registry and used only as IDispatch, so every call below goes by name
  // through invokeByName.
  ASSERT_EQ(ClassRegistry::instance().create(CLSID_VXLinkArgCollection, &links), S_OK);
  // Each call expects S_OK, and the result is returned for further checks.
  auto call = [&](std::u16string_view name, InvokeKind kind, std::vector<Variant> args = {}) {
    Variant result;
    EXPECT_EQ(invokeByName(links.get(), name, kind, args, &result), S_OK) << testing::visibleText(name);
    return result;
  };
  // A result that is not a BStr gives an empty string. The comparison then fails instead of the
  // variant being read as a string.
  auto text = [&](std::u16string_view name) {
    Variant result = call(name, InvokeKind::Method);
    EXPECT_EQ(result.type(), VarType::BStr) << testing::visibleText(name);
    return result.type() == VarType::BStr ? result.bstr().str() : std::u16string();
  };

  // Names are found without regard to case, under the ids of the interface.
  const std::pair<std::u16string_view, DISPID> ids[] = {
      {u"length", 1},
      {u"destination", 2},
      {u"remove", 3},
      {u"removeAll", 4},
      {u"ITEM", 5},
      {u"Write", 6},
      {u"Read", 7},
      {u"GenerateJSP", 8},
      {u"GenerateJavaScript", 9},
      {u"GenerateServerJavaScript", 10},
      {u"GenerateServerJava", 11},
      {u"addlinkarg", 12},
  };
  // One name per lookup. "ITEM" and "addlinkarg" show that case is ignored, and server JavaScript
  // (10) comes before server Java (11) in the ids.
  for (const auto& [name, expected] : ids) {
    DISPID id = DISPID_UNKNOWN;
    const std::u16string_view one[] = {name};
    EXPECT_EQ(links->GetIDsOfNames(one, &id), S_OK) << testing::visibleText(name);
    EXPECT_EQ(id, expected) << testing::visibleText(name);
  }

  // A property put, then the get must return the same text.
  call(u"destination", InvokeKind::PropertyPut, {Variant(u"x.jsp")});
  EXPECT_EQ(call(u"destination", InvokeKind::PropertyGet).bstr().str(), u"x.jsp");
  call(u"AddLinkArg", InvokeKind::Method, {Variant(u"a"), Variant(u"1"), Variant(u"Constant")});
  call(u"AddLinkArg", InvokeKind::Method, {Variant(u"s"), Variant(u"uid"), Variant(u"Session Variable")});
  EXPECT_EQ(call(u"length", InvokeKind::PropertyGet).i4(), 2);
  EXPECT_EQ(text(u"Write"), u"('a''C''1')('s''S''uid')");
  // The concrete class lets the test call GenerateJSP directly and compare it with the by-name
  // result.
  auto* concrete = dynamic_cast<CLinkArgCollection*>(links.get());
  ASSERT_TRUE(concrete);
  EXPECT_EQ(text(u"GenerateJSP"), generated(*concrete, &CLinkArgCollection::GenerateJSP));
  EXPECT_NE(text(u"GenerateJavaScript").find(u"DYNAMIC_VALUE_SESSION_VAR"), std::u16string::npos);
  EXPECT_NE(text(u"GenerateServerJava").find(u"\targs.addArg(\"s\", vxPage.uid);"), std::u16string::npos);
  EXPECT_NE(text(u"GenerateServerJavaScript").find(u"vxSession.GetValue(\"uid\")"), std::u16string::npos);

  // item by 16- and 32-bit position and by name; the argument's own members by name.
  const ComPtr<IDispatch> byShort = call(u"item", InvokeKind::Method, {Variant(std::int16_t{1})}).dispatch();
  const ComPtr<IDispatch> byLong = call(u"item", InvokeKind::Method, {Variant(std::int32_t{1})}).dispatch();
  const ComPtr<IDispatch> byName = call(u"item", InvokeKind::Method, {Variant(u"s")}).dispatch();
  ASSERT_TRUE(byShort && byLong && byName);
  EXPECT_EQ(byShort.as<IUnknown>(), byName.as<IUnknown>());
  EXPECT_EQ(byLong.as<IUnknown>(), byName.as<IUnknown>());
  // Position 2 is past the two arguments, so the result is null.
  EXPECT_FALSE(call(u"item", InvokeKind::Method, {Variant(std::int32_t{2})}).dispatch());

  // Read replaces the two arguments with three, two of them named "x".
  call(u"Read", InvokeKind::Method, {Variant(u"('x''E''1+1')('y''T''ctl')('x''C''2')")});
  EXPECT_EQ(call(u"length", InvokeKind::PropertyGet).i4(), 3);
  // Only the first "x" goes, which the Write below shows.
  call(u"remove", InvokeKind::Method, {Variant(u"x")});
  EXPECT_EQ(text(u"Write"), u"('y''T''ctl')('x''C''2')");
  Variant missing(u"nosuch");
  // A missing name passes remove's E_FAIL back through the dispatch call, which here takes no
  // result variant.
  EXPECT_EQ(invokeByName(links.get(), u"remove", InvokeKind::Method, {&missing, 1}, nullptr), E_FAIL);
  call(u"removeAll", InvokeKind::Method);
  EXPECT_EQ(call(u"length", InvokeKind::PropertyGet).i4(), 0);
}

TEST_F(LinkArgs, CreatableByClassAndProgIdHoldingTheModule) {
  // This test's own lock baseline, taken after SetUp.
  const long locks = Module::lockCount();
  CLSID clsid;
  ASSERT_EQ(ClassRegistry::instance().clsidFromProgId(u"VXSERVERPAGE.VXLinkArgCollection.10", &clsid), S_OK);
  EXPECT_EQ(clsid, GUID::parse("{A5A565F1-0000-4B6D-BDA9-C5C32E5D1845}"));
  {
    ComPtr<ILinkArgCollection> byClsid;
    ASSERT_EQ(ClassRegistry::instance().create(CLSID_VXLinkArgCollection, &byClsid), S_OK);
    ComPtr<IUnknown> byProgId;
    ASSERT_EQ(ClassRegistry::instance().create(clsid, &byProgId), S_OK);
    // Two creations give two separate objects.
    EXPECT_NE(byClsid.as<IUnknown>(), byProgId);
    // Each of the two live objects holds one module lock, so the module refuses to unload.
    EXPECT_EQ(Module::lockCount(), locks + 2);
    EXPECT_EQ(Module::canUnloadNow(), S_FALSE);
    // Both interfaces, and IDispatch, reach the same object.
    for (const IID& iid : {ILinkArgCollection::iid, ILinkArgCollection::dispIid, IDispatch::iid}) {
      ComPtr<IUnknown> seen;
      ASSERT_EQ(byProgId->QueryInterface(iid, seen.putVoid()), S_OK);
      EXPECT_EQ(seen.as<IUnknown>(), byProgId);
    }
  }
  // Leaving the scope released both objects and their locks.
  EXPECT_EQ(Module::lockCount(), locks);
}

TEST_F(LinkArgs, HeldArgumentsOutliveTheirRemovalAndTheCollection) {
  ComPtr<IDispatch> removed, kept;
  {
    ComPtr<CLinkArgCollection> links = make<CLinkArgCollection>();
    ASSERT_EQ(links->Read(BStr(u"('a''C''1')('b''V''count')")), S_OK);
    // The held pointers keep the arguments alive apart from the list.
    ASSERT_EQ(links->item(Variant(u"a"), removed.put()), S_OK);
    ASSERT_EQ(links->item(Variant(u"b"), kept.put()), S_OK);
    ASSERT_EQ(links->remove(BStr(u"a")), S_OK);
    // The removed argument works on, without owner: renaming it no longer
    // touches the list.
    Variant renamed(u"renamed");
    // The removed argument no longer has an owner, so renaming it succeeds without reaching the
    // list.
    ASSERT_EQ(invokeByName(removed.get(), u"name", InvokeKind::PropertyPut, {&renamed, 1}, nullptr), S_OK);
    ComPtr<IDispatch> none;
    // The list does not see the new name, so the lookup finds nothing.
    ASSERT_EQ(links->item(Variant(u"renamed"), none.put()), S_OK);
    EXPECT_FALSE(none);
  }
  // The collection is gone; both arguments still answer.
  for (const auto& [held, name] : {std::pair{removed.get(), u"renamed"}, std::pair{kept.get(), u"b"}}) {
    Variant result;
    ASSERT_EQ(invokeByName(held, u"name", InvokeKind::PropertyGet, {}, &result), S_OK);
    EXPECT_EQ(result.bstr().str(), name);
  }
}

TEST_F(LinkArgs, ArgumentCodeForTheFormControlEmission) {
  const std::u16string text = u"('id''C''5')('user''S''uid')";
  ComPtr<CLinkArgCollection> links = make<CLinkArgCollection>();
  ASSERT_EQ(links->Read(BStr(text)), S_OK);

  // The code starts as "stale" to show that each call replaces the output.
  std::u16string code = u"stale";
  // The entry gives the same text as GenerateJSP for a collection read from the same record text.
  ASSERT_EQ(linkArgumentCode(text, ScriptTarget::Jsp, code), S_OK);
  EXPECT_EQ(code, generated(*links, &CLinkArgCollection::GenerateJSP));
  ASSERT_EQ(linkArgumentCode(text, ScriptTarget::JavaScript, code), S_OK);
  EXPECT_EQ(code, generated(*links, &CLinkArgCollection::GenerateJavaScript));
  // A malformed text gives no code at all, not the arguments before the fault.
  EXPECT_EQ(linkArgumentCode(u"('id''C''5')('user'", ScriptTarget::Jsp, code), E_FAIL);
  EXPECT_EQ(code, u"");
  // An empty text is valid and gives empty code.
  EXPECT_EQ(linkArgumentCode(u"", ScriptTarget::JavaScript, code), S_OK);
  EXPECT_EQ(code, u"");
}

}  // namespace
}  // namespace vx
