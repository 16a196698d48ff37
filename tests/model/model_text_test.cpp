// The object model text as the page's three record kinds write and read it.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "model/ModelTestSupport.h"
#include "model/ModelTextReader.h"
#include "model/ModelVocabulary.h"
#include "model/PageParam.h"
#include "model/PageTarnObj.h"
#include "model/PageVar.h"
#include "platform/CodePage.h"

namespace vx {
namespace {

using testing::sameText;
using testing::visibleText;

// The three collections of one page, written and read in the control's order.
struct PageModel {
  NameRegistry registry;
  ComPtr<CPageParamCollection> params = make<CPageParamCollection>(&registry);
  ComPtr<CPageVarCollection> vars = make<CPageVarCollection>(&registry);
  ComPtr<CPageTarnObjCollection> components = make<CPageTarnObjCollection>(&registry);

  std::u16string write() {
    TextBuilder out;
    params->writeAllRecords(out);
    vars->writeAllRecords(out);
    components->writeAllRecords(out);
    return out.release();
  }

  // Reads records up to the end of the text; an unknown keyword is skipped
  // and reading goes on behind its "(". Answers the first failure.
  HRESULT read(ModelTextReader& reader) {
    while (!reader.atEnd()) {
      std::u16string keyword;
      if (HRESULT hr = reader.keyword(keyword); failed(hr)) return hr;
      HRESULT hr = S_OK;
      if (keyword == u"param") {
        hr = params->readOneRecord(reader);
      } else if (keyword == u"var") {
        hr = vars->readOneRecord(reader);
      } else if (keyword == u"tarn") {
        hr = components->readOneRecord(reader);
      }
      if (failed(hr)) return hr;
    }
    return S_OK;
  }
  HRESULT read(std::u16string_view text) {
    ModelTextReader reader(text, RecordLayout::ObjectModel);
    return read(reader);
  }

  CPageParam& param(std::size_t i) { return static_cast<CPageParam&>(params->at(i)); }
  CPageVar& var(std::size_t i) { return static_cast<CPageVar&>(vars->at(i)); }
  CPageTarnObj& component(std::size_t i) { return static_cast<CPageTarnObj&>(components->at(i)); }
};

constexpr std::u16string_view kExampleLine =
    u"param('id''7')var('count''5''S''cnt''RW''int')"
    u"tarn('acct''Bank/Account''srv1''''P''''C''guest''S''pwdVar')";

TEST(ModelText, DocumentedExampleIsWrittenAsOneLineAndReadsBack) {
  PageModel page;
  EXPECT_EQ(page.write(), u"");  // an empty model writes nothing
  ASSERT_EQ(page.params->add(u"id", u"7"), S_OK);
  ASSERT_EQ(page.vars->add(u"count", u"5", u"session", u"cnt", u"Read/ Write", u"int"), S_OK);
  ASSERT_EQ(page.components->add(u"acct", u"Bank/Account", u"srv1", u"", u"page", u"", u"Constant", u"guest",
                                 u"Session Variable", u"pwdVar", u"someProfile"),
            S_OK);
  EXPECT_TRUE(sameText(kExampleLine, page.write()));

  // White space is allowed before every token, not inside the apostrophes.
  const std::u16string spaced =
      u"  param ( 'id'\t'7' )\r\nvar('count' '5' 'S' 'cnt' 'RW' 'int')\n tarn('acct''Bank/Account''srv1''''P''''C'"
      u"'guest''S''pwdVar') \r\n";
  for (std::u16string_view text : {kExampleLine, std::u16string_view(spaced)}) {
    SCOPED_TRACE(visibleText(text));
    PageModel reread;
    ASSERT_EQ(reread.read(text), S_OK);
    EXPECT_TRUE(sameText(kExampleLine, reread.write()));
    ASSERT_EQ(reread.components->length(), 1);
    EXPECT_EQ(reread.component(0).fields().profileName, u"");  // the profile is not part of the text
    EXPECT_EQ(reread.var(0).lifeTime(), u"session");
    EXPECT_EQ(reread.var(0).clientAccess(), u"Read/ Write");
    EXPECT_EQ(reread.component(0).fields().passwordBinding, u"Session Variable");
    // Read names enter the page's registry.
    EXPECT_FALSE(reread.registry.isFree(u"id"));
    EXPECT_FALSE(reread.registry.isFree(u"count"));
    EXPECT_FALSE(reread.registry.isFree(u"acct"));
  }
}

// Apostrophes and tildes in a field. Only a field that holds an apostrophe is
// written with tilde escapes (before each apostrophe and each tilde); every
// other field is written as it stands, tildes included.
TEST(ModelText, FieldsWithApostrophesAndTildesRoundTrip) {
  struct Row {
    std::u16string_view field;
    std::u16string_view written;
  };
  const Row rows[] = {
      {u"it's", u"'it~'s'"},  {u"a~", u"'a~'"},       {u"a~~b", u"'a~~b'"},
      {u"x~y", u"'x~y'"},     {u"~", u"'~'"},         {u"'", u"'~''"},
      {u"~'", u"'~~~''"},     {u"", u"''"},           {u"~')(~", u"'~~~')(~~'"},
      {u"a~')", u"'a~~~')'"}, {u" (a) ", u"' (a) '"}, {u"tab\tline\r\n", u"'tab\tline\r\n'"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(visibleText(row.field));
    const std::u16string f(row.field);
    PageModel page;
    ASSERT_EQ(page.params->add(u"p", f), S_OK);
    ASSERT_EQ(page.vars->add(u"v" + f, f, u"page", f, u"NONE", f), S_OK);
    ASSERT_EQ(page.components->add(u"t" + f, f, f, f, u"session", f, u"Constant", f, u"Page Parameter", f, u""), S_OK);
    const std::u16string text = page.write();
    EXPECT_EQ(text.substr(0, text.find(u")var(") + 1), u"param('p'" + std::u16string(row.written) + u")");

    PageModel reread;
    ASSERT_EQ(reread.read(text), S_OK) << visibleText(text);
    ASSERT_EQ(reread.params->length(), 1);
    ASSERT_EQ(reread.vars->length(), 1);
    ASSERT_EQ(reread.components->length(), 1);
    EXPECT_EQ(reread.param(0).value(), f);
    const CPageVar& v = reread.var(0);
    EXPECT_EQ(v.name(), u"v" + f);
    for (const std::u16string* field : {&v.value(), &v.sessionName(), &v.type()}) EXPECT_EQ(*field, f);
    const CPageTarnObj& t = reread.component(0);
    const ComponentObjectFields& tf = t.fields();
    EXPECT_EQ(t.name(), u"t" + f);
    for (const std::u16string* field :
         {&tf.componentName, &tf.serverName, &tf.interfaceName, &tf.sessionName, &tf.userName, &tf.password}) {
      EXPECT_EQ(*field, f);
    }
    EXPECT_EQ(tf.lifeTime, u"session");
    EXPECT_EQ(tf.userBinding, u"Constant");
    EXPECT_EQ(tf.passwordBinding, u"Page Parameter");
  }
}

// Double quotes leave the written fields, in the text and in the objects
// themselves, except the character behind a double-byte lead byte.
TEST(ModelText, RegistryFollowsANameThatLosesItsDoubleQuotes) {
  PageModel page;
  ASSERT_EQ(page.params->add(u"a\"b", u"1"), S_OK);
  ASSERT_EQ(page.vars->add(u"v\"", u"1", u"page", u"", u"NONE", u"int"), S_OK);
  page.write();
  EXPECT_FALSE(page.registry.isFree(u"ab"));
  EXPECT_FALSE(page.registry.isFree(u"v"));
  EXPECT_TRUE(page.registry.isFree(u"a\"b"));
  EXPECT_TRUE(page.registry.isFree(u"v\""));
  // Removing the object by its new name frees that name.
  ASSERT_EQ(page.params->remove(BStr(u"ab")), S_OK);
  EXPECT_TRUE(page.registry.isFree(u"ab"));

  // A name that becomes one another object bears: both bear it now, and it
  // stays in use until both are gone.
  ASSERT_EQ(page.params->add(u"x\"y", u"1"), S_OK);
  ASSERT_EQ(page.params->add(u"xy", u"2"), S_OK);
  page.write();
  EXPECT_EQ(page.param(0).name(), u"xy");
  EXPECT_EQ(page.param(1).name(), u"xy");
  EXPECT_TRUE(page.registry.isFree(u"x\"y"));
  ASSERT_EQ(page.params->remove(BStr(u"xy")), S_OK);
  EXPECT_FALSE(page.registry.isFree(u"xy"));
  ASSERT_EQ(page.params->remove(BStr(u"xy")), S_OK);
  EXPECT_TRUE(page.registry.isFree(u"xy"));
}

TEST(ModelText, WritingRemovesDoubleQuotesFromTheObjects) {
  struct Row {
    unsigned codePage;
    std::u16string_view field;
    std::u16string_view kept;
  };
  const Row rows[] = {
      {CodePage::kDefault, u"say \"hi\"", u"say hi"},
      {CodePage::kDefault, u"a\u0381\"b\"c", u"a\u0381bc"},
      // In Shift-JIS 0x81 is a lead byte: the character after it stays, whatever it is.
      {CodePage::kShiftJis, u"a\u0381\"b\"c", u"a\u0381\"bc"},
      {CodePage::kShiftJis, u"\"\u3042\"", u"\u3042"},    // 0x42 leads nothing
      {CodePage::kShiftJis, u"end\u0081", u"end\u0081"},  // a lead byte at the end takes nothing with it
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(visibleText(row.field));
    ScopedCodePage codePage(row.codePage);
    const std::u16string f(row.field);
    PageModel page;
    ASSERT_EQ(page.params->add(u"p", f), S_OK);
    ASSERT_EQ(page.vars->add(u"v", f, u"page", f, u"NONE", f), S_OK);
    ASSERT_EQ(page.components->add(u"t", f, f, f, u"page", f, u"Constant", f, u"Constant", f, f), S_OK);
    const std::u16string text = page.write();
    const std::u16string kept(row.kept);
    EXPECT_EQ(text.substr(0, text.find(u")var(") + 1), u"param('p''" + kept + u"')");
    EXPECT_EQ(page.param(0).value(), kept);
    EXPECT_EQ(page.var(0).value(), kept);
    EXPECT_EQ(page.var(0).sessionName(), kept);
    EXPECT_EQ(page.var(0).type(), kept);
    const ComponentObjectFields& tf = page.component(0).fields();
    for (const std::u16string* field :
         {&tf.componentName, &tf.serverName, &tf.interfaceName, &tf.sessionName, &tf.userName, &tf.password}) {
      EXPECT_EQ(*field, kept);
    }
    EXPECT_EQ(tf.profileName, f);  // not written, so not touched
  }
}

// Each stored vocabulary value, its written code and what the code reads back
// as. Unknown values (compared case-sensitively) take the first row's code.
TEST(ModelText, CodedFieldsWriteAndReadBack) {
  enum class Field { Lifetime, Access, Binding };
  struct Row {
    Field field;
    std::u16string_view stored;
    std::u16string_view code;
    std::u16string_view readBack;
  };
  const Row rows[] = {
      {Field::Lifetime, u"page", u"P", u"page"},
      {Field::Lifetime, u"session", u"S", u"session"},
      {Field::Lifetime, u"Session", u"P", u"page"},
      {Field::Lifetime, u"", u"P", u"page"},
      {Field::Access, u"NONE", u"N", u"NONE"},
      {Field::Access, u"Read Only", u"RO", u"Read Only"},
      {Field::Access, u"Read/ Write", u"RW", u"Read/ Write"},
      {Field::Access, u"Read/Write", u"N", u"NONE"},
      {Field::Access, u"read only", u"N", u"NONE"},
      {Field::Binding, u"Constant", u"C", u"Constant"},
      {Field::Binding, u"Page Parameter", u"P", u"Page Parameter"},
      {Field::Binding, u"Variable", u"V", u"Variable"},
      {Field::Binding, u"Page Variable", u"V", u"Variable"},
      {Field::Binding, u"Session Variable", u"S", u"Session Variable"},
      {Field::Binding, u"Expression", u"E", u"Expression"},
      {Field::Binding, u"Control", u"T", u"Control"},
      {Field::Binding, u"Component Property", u"X", u"Component Property"},
      {Field::Binding, u"NONE", u"N", u"NONE"},
      {Field::Binding, u"constant", u"C", u"Constant"},
      {Field::Binding, u"", u"C", u"Constant"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(visibleText(row.stored));
    const std::u16string code = u"'" + std::u16string(row.code) + u"'";
    PageModel page;
    std::u16string expected;
    switch (row.field) {
      case Field::Lifetime:
        ASSERT_EQ(page.vars->add(u"v", u"", row.stored, u"", u"NONE", u""), S_OK);
        expected = u"var('v'''" + code + u"'''N''')";
        break;
      case Field::Access:
        ASSERT_EQ(page.vars->add(u"v", u"", u"page", u"", row.stored, u""), S_OK);
        expected = u"var('v''''P'''" + code + u"'')";
        break;
      case Field::Binding:
        // The password binding stays a constant, so the code's place is fixed.
        ASSERT_EQ(page.components->add(u"t", u"", u"", u"", u"page", u"", row.stored, u"u", u"Constant", u"p", u""),
                  S_OK);
        expected = u"tarn('t''''''''P'''" + code + u"'u''C''p')";
        break;
    }
    const std::u16string text = page.write();
    EXPECT_TRUE(sameText(expected, text));
    PageModel reread;
    ASSERT_EQ(reread.read(text), S_OK);
    switch (row.field) {
      case Field::Lifetime: EXPECT_EQ(reread.var(0).lifeTime(), row.readBack); break;
      case Field::Access: EXPECT_EQ(reread.var(0).clientAccess(), row.readBack); break;
      case Field::Binding: EXPECT_EQ(reread.component(0).fields().userBinding, row.readBack); break;
    }
  }
}

TEST(ModelText, UnknownCodesReadAsDefaults) {
  PageModel page;
  ASSERT_EQ(page.read(u"var('a''''p''''rw''int')var('b''''Q''''X''')var('c''''''''''')"
                      u"tarn('t''''''''SS''''c''u''Z''p')"),
            S_OK);
  ASSERT_EQ(page.vars->length(), 3);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(page.var(i).lifeTime(), u"page");
    EXPECT_EQ(page.var(i).clientAccess(), u"NONE");
  }
  ASSERT_EQ(page.components->length(), 1);
  EXPECT_EQ(page.component(0).fields().lifeTime, u"page");
  EXPECT_EQ(page.component(0).fields().userBinding, u"Constant");
  EXPECT_EQ(page.component(0).fields().passwordBinding, u"Constant");
}

TEST(ModelText, VarRecordWithoutTypeFieldReadsEmptyType) {
  PageModel page;
  ASSERT_EQ(page.read(u"var('x''''P''''N')"), S_OK);
  ASSERT_EQ(page.vars->length(), 1);
  const CPageVar& x = page.var(0);
  EXPECT_EQ(x.name(), u"x");
  EXPECT_EQ(x.value(), u"");
  EXPECT_EQ(x.lifeTime(), u"page");
  EXPECT_EQ(x.sessionName(), u"");
  EXPECT_EQ(x.clientAccess(), u"NONE");
  EXPECT_EQ(x.type(), u"");
}

// Where reading stops, and what it kept. `rest` is the text from the position
// at which the reader stopped.
TEST(ModelText, ReadingStopsAtTheFirstFaultAndKeepsEarlierRecords) {
  struct Row {
    std::u16string_view text;
    HRESULT status;
    std::u16string_view rest;
    int params, vars, components;
  };
  const Row rows[] = {
      {u"", S_OK, u"", 0, 0, 0},
      {u" \t\r\n\v\f", S_OK, u"", 0, 0, 0},
      // An unknown keyword reads nothing: the quote behind its "(" starts no keyword.
      {u"param('a''1')foo('b')", E_FAIL, u"'b')", 1, 0, 0},
      // ... and its empty record leaves a ")" where a keyword belongs.
      {u"foo()", E_FAIL, u")", 0, 0, 0},
      // An unknown keyword followed by a complete record reads on.
      {u"foo(var('x''''P''''N''')", S_OK, u"", 0, 1, 0},
      // A keyword without "(".
      {u"param 'a''1')", E_FAIL, u"'a''1')", 0, 0, 0},
      // Text other than white space behind the last record.
      {u"param('a''1')x", E_FAIL, u"", 1, 0, 0},
      // A missing field.
      {u"var('x''5')", E_FAIL, u")", 0, 0, 0},
      {u"tarn('t''c''s''i''P''''C''u''S')", E_FAIL, u")", 0, 0, 0},
      // A quoted text without its closing apostrophe: the reader stays at its start.
      {u"param('a''1)", E_FAIL, u"'1)", 0, 0, 0},
      // A record not closed after its last field; for "var" also without type.
      {u"param('a''1'", E_FAIL, u"", 0, 0, 0},
      {u"var('x''''P''''N'", E_FAIL, u"", 0, 0, 0},
      {u"var('x''''P''''N''int''more')", E_FAIL, u"'more')", 0, 0, 0},
      {u"param('a''1')param('b''2''3')", E_FAIL, u"'3')", 1, 0, 0},
  };
  const auto baseline = LiveObjects::count();
  for (const Row& row : rows) {
    SCOPED_TRACE(visibleText(row.text));
    {
      PageModel page;
      ModelTextReader reader(row.text, RecordLayout::ObjectModel);
      EXPECT_EQ(page.read(reader), row.status);
      EXPECT_EQ(std::u16string_view(row.text).substr(reader.position()), row.rest);
      EXPECT_EQ(page.params->length(), row.params);
      EXPECT_EQ(page.vars->length(), row.vars);
      EXPECT_EQ(page.components->length(), row.components);
    }
    EXPECT_EQ(LiveObjects::count(), baseline);  // discarded records leave nothing behind
  }
}

TEST(ModelText, ReadAcceptsNamesInUseAndEmptyNames) {
  PageModel page;
  ASSERT_EQ(page.read(u"param('a''1')var('a''''P''''N''')tarn('''''''''P''''C''''C''')"), S_OK);
  EXPECT_EQ(page.params->length(), 1);
  EXPECT_EQ(page.vars->length(), 1);
  EXPECT_EQ(page.components->length(), 1);
  // The name stays in use while an object bears it.
  ASSERT_EQ(page.vars->remove(u"a"), S_OK);
  EXPECT_FALSE(page.registry.isFree(u"a"));
  ASSERT_EQ(page.params->remove(u"a"), S_OK);
  EXPECT_TRUE(page.registry.isFree(u"a"));
}

// Texts that a writer which escapes only fields holding an apostrophe makes:
// a field that ends in a tilde, or holds two, stands as it is.
TEST(ModelText, UnescapedTildesReadAsThemselves) {
  struct Row {
    std::u16string_view text;
    std::vector<std::u16string> values;  // of the parameters, in order
  };
  const Row rows[] = {
      {u"param('p''abc~')param('q''2')", {u"abc~", u"2"}},
      {u"param('p''x~~y')", {u"x~~y"}},
      // The second value holds an apostrophe, so it was escaped.
      {u"param('p''~')param('q''~')')", {u"~", u"')"}},
      {u"param('p''it~'s')", {u"it's"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(visibleText(row.text));
    PageModel page;
    ASSERT_EQ(page.read(row.text), S_OK);
    ASSERT_EQ(page.params->size(), row.values.size());
    for (std::size_t i = 0; i < row.values.size(); ++i) EXPECT_EQ(page.param(i).value(), row.values[i]);
  }
}

// The writer's rule on its own, for the property test below: a field with an
// apostrophe gets a tilde before each apostrophe and each tilde; any other
// field is written unchanged.
std::u16string referenceQuoted(std::u16string_view field) {
  std::u16string out = u"'";
  const bool escape = field.find(u'\'') != std::u16string_view::npos;
  for (const char16_t c : field) {
    if (escape && (c == u'\'' || c == u'~')) out += u'~';
    out += c;
  }
  return out + u"'";
}

// Random fields made of tildes, apostrophes, parentheses, white space and
// keywords, at every position.
std::u16string randomField(std::mt19937& random) {
  static const std::u16string_view pieces[] = {u"~",  u"'",  u"(",  u")",  u" ",      u"\t",   u"a",
                                               u"~'", u"')", u"''", u"~~", u"param(", u"var(", u"x("};
  std::u16string field;
  for (int n = random() % 6; n > 0; --n) field += pieces[random() % std::size(pieces)];
  return field;
}

TEST(ModelText, WhatTheWriterWritesReadsBack) {
  std::mt19937 random(1206);
  const std::u16string_view lifetimes[] = {u"page", u"session"};
  const std::u16string_view accesses[] = {u"NONE", u"Read Only", u"Read/ Write"};
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::vector<std::u16string>> records;  // keyword, then fields as stored
    std::u16string text;
    // The records again in the order the page writes them: parameters, variables, component objects.
    std::u16string byKind[3];
    for (int r = 1 + random() % 3; r > 0; --r) {
      std::vector<std::u16string> fields;
      const std::size_t before = text.size();
      const unsigned kind = random() % 3;
      switch (kind) {
        case 0:
          fields = {u"param", randomField(random), randomField(random)};
          text += u"param(" + referenceQuoted(fields[1]) + referenceQuoted(fields[2]) + u")";
          break;
        case 1: {
          const std::u16string_view lifetime = lifetimes[random() % 2];
          const std::u16string_view access = accesses[random() % 3];
          fields = {u"var",
                    randomField(random),
                    randomField(random),
                    std::u16string(lifetime),
                    randomField(random),
                    std::u16string(access),
                    randomField(random)};
          text += u"var(" + referenceQuoted(fields[1]) + referenceQuoted(fields[2]) +
                  std::u16string(lifetimeCodeFor(lifetime)) + referenceQuoted(fields[4]) +
                  std::u16string(accessCodeFor(access)) + referenceQuoted(fields[6]) + u")";
          break;
        }
        default: {
          fields = {u"tarn"};
          for (int i = 0; i < 4; ++i) fields.push_back(randomField(random));
          text += u"tarn(";
          for (int i = 1; i <= 4; ++i) text += referenceQuoted(fields[i]);
          text += u"'S'" + referenceQuoted(fields.emplace_back(randomField(random)));
          text += u"'E'" + referenceQuoted(fields.emplace_back(randomField(random)));
          text += u"'T'" + referenceQuoted(fields.emplace_back(randomField(random))) + u")";
          break;
        }
      }
      byKind[kind] += text.substr(before);
      records.push_back(std::move(fields));
    }
    SCOPED_TRACE(visibleText(text));
    PageModel page;
    ASSERT_EQ(page.read(text), S_OK);
    std::size_t p = 0, v = 0, t = 0;
    for (const std::vector<std::u16string>& fields : records) {
      if (fields[0] == u"param") {
        ASSERT_LT(p, page.params->size());
        const CPageParam& param = page.param(p++);
        EXPECT_EQ(param.name(), fields[1]);
        EXPECT_EQ(param.value(), fields[2]);
      } else if (fields[0] == u"var") {
        ASSERT_LT(v, page.vars->size());
        const CPageVar& var = page.var(v++);
        EXPECT_EQ(var.name(), fields[1]);
        EXPECT_EQ(var.value(), fields[2]);
        EXPECT_EQ(var.lifeTime(), fields[3]);
        EXPECT_EQ(var.sessionName(), fields[4]);
        EXPECT_EQ(var.clientAccess(), fields[5]);
        EXPECT_EQ(var.type(), fields[6]);
      } else {
        ASSERT_LT(t, page.components->size());
        const CPageTarnObj& object = page.component(t++);
        const ComponentObjectFields& f = object.fields();
        EXPECT_EQ(object.name(), fields[1]);
        EXPECT_EQ(f.componentName, fields[2]);
        EXPECT_EQ(f.serverName, fields[3]);
        EXPECT_EQ(f.interfaceName, fields[4]);
        EXPECT_EQ(f.sessionName, fields[5]);
        EXPECT_EQ(f.userName, fields[6]);
        EXPECT_EQ(f.password, fields[7]);
        EXPECT_EQ(f.userBinding, u"Expression");
        EXPECT_EQ(f.passwordBinding, u"Control");
      }
    }
    EXPECT_EQ(p, page.params->size());
    EXPECT_EQ(v, page.vars->size());
    EXPECT_EQ(t, page.components->size());
    // Our writer writes the same records again.
    EXPECT_EQ(visibleText(page.write()), visibleText(byKind[0] + byKind[1] + byKind[2])) << round;
  }
}

}  // namespace
}  // namespace vx
