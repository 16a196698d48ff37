#pragma once
// Helpers shared by the object model tests: golden fixtures (compared through
// support/GoldenText.h), and a check that every late-bound property row
// reaches the same field as its typed member.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "model/ServerPageObjectsCollection.h"
#include "platform/Dispatch.h"
#include "platform/TextBuilder.h"
#include "support/GoldenText.h"

namespace vx::testing {

// A fixture from a folder of tests/data, read byte for byte. Fixtures hold
// ASCII only.
inline std::u16string readFixture(const std::string& name, const std::string& folder) {
  std::ifstream in(std::string(VX_TEST_DATA_DIR) + "/" + folder + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "missing fixture " << name;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::u16string text;
  for (unsigned char c : bytes.str()) {
    EXPECT_LT(c, 0x80) << "fixture " << name << " is not ASCII";
    text.push_back(static_cast<char16_t>(c));
  }
  return text;
}

// One text property of interface I, as the typed members reach it.
template <class I>
struct TypedProperty {
  std::u16string_view name;
  DISPID id;
  HRESULT (I::*get)(BStr*) noexcept;
  HRESULT (I::*put)(const BStr&) noexcept;
  bool unescapes;  // the getter answers the stored text with character references decoded
};

// Checks that the dispatch table holds exactly a get and a put row for each
// property, under its id, and that late-bound and typed calls meet: a value
// put by name is what the typed getter answers, and a value put through the
// typed member is what the late-bound getter answers. `object` must have an
// owner with a registry, so that writing `name` takes effect.
template <class I>
void expectLateBindingMatchesTyped(I* object, std::span<const DispMember> table,
                                   std::span<const TypedProperty<I>> properties) {
  EXPECT_EQ(table.size(), 2 * properties.size()) << "dispatch rows without a typed counterpart";
  for (const TypedProperty<I>& p : properties) {
    SCOPED_TRACE(std::string(p.name.begin(), p.name.end()));
    const auto rows = std::count_if(table.begin(), table.end(), [&](const DispMember& m) {
      return m.name == p.name && m.id == p.id && (m.kind == DispKind::PropertyGet || m.kind == DispKind::PropertyPut);
    });
    EXPECT_EQ(rows, 2);
    DISPID id = DISPID_UNKNOWN;
    const std::u16string_view names[] = {p.name};
    ASSERT_EQ(object->GetIDsOfNames(names, &id), S_OK);
    EXPECT_EQ(id, p.id);

    // By name in, typed out. The text holds a character reference, which the
    // unescaping getters decode.
    const std::u16string byName = u"late&amp;" + std::u16string(p.name);
    Variant in(byName);
    ASSERT_EQ(invokeByName(object, p.name, InvokeKind::PropertyPut, {&in, 1}, nullptr), S_OK);
    BStr typedOut;
    ASSERT_EQ((object->*p.get)(&typedOut), S_OK);
    EXPECT_EQ(typedOut.str(), p.unescapes ? u"late&" + std::u16string(p.name) : byName);

    // Typed in, by name out.
    const std::u16string typedIn = u"typed_" + std::u16string(p.name);
    ASSERT_EQ((object->*p.put)(BStr(typedIn)), S_OK);
    Variant out;
    ASSERT_EQ(invokeByName(object, p.name, InvokeKind::PropertyGet, {}, &out), S_OK);
    ASSERT_EQ(out.type(), VarType::BStr);
    EXPECT_EQ(out.bstr().str(), typedIn);
  }
}

}  // namespace vx::testing
