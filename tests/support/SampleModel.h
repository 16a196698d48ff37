#pragma once
// The page variables and component objects that the golden texts of both
// targets (tests/data/jsp, tests/data/js) are generated from.
#include <gtest/gtest.h>

#include "model/NameRegistry.h"
#include "model/PageTarnObj.h"
#include "model/PageVar.h"

namespace vx::testing {

// Four variables that between them cover the templates' branches: `count` is
// the documented example; `title` holds a ready string literal and a session
// name that only server JavaScript passes on (it lives for the page); `when`
// has an object type and a lifetime and access the variable does not know;
// `flag` is a session variable without session name and with no initial value.
inline ComPtr<CPageVarCollection> sampleVariables(NameRegistry* registry) {
  ComPtr<CPageVarCollection> vars = make<CPageVarCollection>(registry);
  EXPECT_EQ(vars->add(u"count", u"5", u"session", u"cnt", u"Read/ Write", u"int"), S_OK);
  EXPECT_EQ(vars->add(u"title", u"\"Hello\"", u"page", u"ignored", u"Read Only", u"String"), S_OK);
  EXPECT_EQ(vars->add(u"when", u"new java.util.Date()", u"Session", u"", u"read only", u"java.util.Date"), S_OK);
  EXPECT_EQ(vars->add(u"flag", u"", u"session", u"", u"NONE", u"boolean"), S_OK);
  return vars;
}

// `acct` is the documented example; `cart` lives for the page without session
// name or server, has an interface with two "::" (only the first becomes a
// dot), a user bound to a page variable and a password binding that names no
// usable source.
inline ComPtr<CPageTarnObjCollection> sampleComponentObjects(NameRegistry* registry) {
  ComPtr<CPageTarnObjCollection> objects = make<CPageTarnObjCollection>(registry);
  EXPECT_EQ(objects->add(u"acct", u"Bank/Account", u"srv1", u"", u"session", u"acc", u"Constant", u"guest",
                         u"Session Variable", u"pwdVar", u"profile"),
            S_OK);
  EXPECT_EQ(objects->add(u"cart", u"Shop/Cart", u"", u"Shop::ICart::Items", u"page", u"", u"Page Variable", u"userVar",
                         u"NONE", u"secret", u""),
            S_OK);
  return objects;
}

}  // namespace vx::testing
