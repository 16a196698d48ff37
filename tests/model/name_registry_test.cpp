// The page's name registry on its own: exact-match membership, the count of
// objects bearing a name, the numbered names, and a long random run of adds
// and removals checked against a plain count per name, which walks it through
// growth, reuse of removed places, compaction of its character store and the
// reset when it empties.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/NameRegistry.h"

namespace vx {
namespace {

TEST(NameRegistryTest, NamesMatchExactly) {
  using namespace std::string_view_literals;
  NameRegistry registry;
  EXPECT_TRUE(registry.enter(u"total"));
  EXPECT_TRUE(registry.enter(u"Total"));   // case counts
  EXPECT_TRUE(registry.enter(u""));        // the empty name is a name too
  EXPECT_TRUE(registry.enter(u"a\0b"sv));  // an embedded NUL is part of the name
  EXPECT_TRUE(registry.isFree(u"a"));
  EXPECT_FALSE(registry.isFree(u"a\0b"sv));
  EXPECT_TRUE(registry.isFree(u"tota"));
  EXPECT_TRUE(registry.isFree(u"totals"));
  EXPECT_EQ(registry.size(), 4u);

  registry.takeOut(u"absent");  // nothing to do
  registry.takeOut(u"total");
  EXPECT_TRUE(registry.isFree(u"total"));
  EXPECT_FALSE(registry.isFree(u"Total"));
  EXPECT_EQ(registry.size(), 3u);
  EXPECT_TRUE(registry.enter(u"total"));
}

// Two objects may bear one name (a model read as it was stored): the name is
// in use until the last of them lets it go.
TEST(NameRegistryTest, ANameStaysInUseWhileAnObjectBearsIt) {
  NameRegistry registry;
  EXPECT_TRUE(registry.enter(u"a"));
  EXPECT_FALSE(registry.enter(u"a"));
  EXPECT_FALSE(registry.enter(u"a"));
  EXPECT_EQ(registry.size(), 1u);
  registry.takeOut(u"a");
  registry.takeOut(u"a");
  EXPECT_FALSE(registry.isFree(u"a"));
  registry.takeOut(u"a");
  EXPECT_TRUE(registry.isFree(u"a"));
  registry.takeOut(u"a");  // nothing left to take
  EXPECT_TRUE(registry.enter(u"a"));
  EXPECT_FALSE(registry.enter(u"a"));
  registry.clear();
  EXPECT_TRUE(registry.enter(u"a"));
  registry.takeOut(u"a");
  EXPECT_TRUE(registry.isFree(u"a"));
}

TEST(NameRegistryTest, NamesLongerThanSixteenBitsOfLength) {
  NameRegistry registry;
  const std::u16string longName(70'000, u'x');
  const std::u16string shorter(70'000 - 65'536, u'x');  // same low half of the length
  ASSERT_TRUE(registry.enter(longName));
  EXPECT_FALSE(registry.isFree(longName));
  EXPECT_TRUE(registry.isFree(shorter));
  EXPECT_TRUE(registry.isFree(longName + u"x"));
  registry.takeOut(longName);
  EXPECT_TRUE(registry.isFree(longName));
}

TEST(NameRegistryTest, NumberedNamesAreTheFirstFree) {
  NameRegistry registry;
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(registry.enter(registry.numberedName(u"v")));
  EXPECT_FALSE(registry.isFree(u"v_19"));
  EXPECT_EQ(registry.numberedName(u"v"), u"v_20");

  registry.takeOut(u"v_12");
  registry.takeOut(u"v_3");
  EXPECT_EQ(registry.numberedName(u"v"), u"v_3");
  ASSERT_TRUE(registry.enter(u"v_3"));
  EXPECT_EQ(registry.numberedName(u"v"), u"v_12");
  // A name that only looks numbered ("v_03") frees nothing.
  ASSERT_TRUE(registry.enter(u"v_12"));
  ASSERT_TRUE(registry.enter(u"v_03"));
  registry.takeOut(u"v_03");
  EXPECT_EQ(registry.numberedName(u"v"), u"v_20");
  // Another prefix keeps its own count.
  EXPECT_EQ(registry.numberedName(u"w"), u"w_0");

  registry.clear();
  EXPECT_EQ(registry.size(), 0u);
  EXPECT_TRUE(registry.isFree(u"v_0"));
  EXPECT_EQ(registry.numberedName(u"v"), u"v_0");
}

TEST(NameRegistryTest, AgreesWithAPlainCountOverManyAddsAndRemovals) {
  NameRegistry registry;
  std::unordered_map<std::u16string, int> expected;  // bearers of each name in use
  std::mt19937 random(20261213);
  // Names from a pool small enough that adds meet names already there and
  // removals meet names that are not.
  auto nameOf = [](unsigned n) {
    std::u16string name = u"n";
    for (const char c : std::to_string(n)) name.push_back(static_cast<char16_t>(c));
    if (n % 7 == 0) name.append(40, u'~');  // some long names, so the character store fills faster
    return name;
  };
  for (int round = 0; round < 6; ++round) {
    // Rounds alternate between growing the set and emptying it almost entirely.
    const bool growing = round % 2 == 0;
    for (int step = 0; step < 40'000; ++step) {
      const std::u16string name = nameOf(random() % 30'000);
      const bool add = growing ? random() % 4 != 0 : random() % 8 == 0;
      if (add) {
        ASSERT_EQ(registry.enter(name), ++expected[name] == 1) << round << '/' << step;
      } else {
        registry.takeOut(name);
        if (const auto found = expected.find(name); found != expected.end() && --found->second == 0) {
          expected.erase(found);
        }
      }
    }
    ASSERT_EQ(registry.size(), expected.size()) << round;
    for (unsigned n = 0; n < 30'000; ++n) {
      const std::u16string name = nameOf(n);
      ASSERT_EQ(registry.isFree(name), !expected.contains(name)) << round << '/' << n;
    }
  }
  // Emptied completely, it starts over cleanly.
  for (const auto& [name, bearers] : expected) {
    for (int i = 0; i < bearers; ++i) registry.takeOut(name);
  }
  EXPECT_EQ(registry.size(), 0u);
  EXPECT_TRUE(registry.isFree(nameOf(1)));
  EXPECT_TRUE(registry.enter(nameOf(1)));
  EXPECT_FALSE(registry.enter(nameOf(1)));
}

// Names come and go without ever coming back (objects renamed over and over):
// the characters of removed names must not pile up, and the names kept must
// survive the store being packed.
TEST(NameRegistryTest, KeepsTheRightNamesThroughLongChurn) {
  NameRegistry registry;
  std::vector<std::u16string> kept;
  auto nameOf = [](int round, int i) {
    std::u16string name = u"component_";
    for (const char c : std::to_string(round * 1000 + i)) name.push_back(static_cast<char16_t>(c));
    return name;
  };
  for (int round = 0; round < 200; ++round) {
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(registry.enter(nameOf(round, i)));
    for (int i = 0; i < 1000; ++i) {
      if (i % 100 == 0) {
        kept.push_back(nameOf(round, i));
      } else {
        registry.takeOut(nameOf(round, i));
      }
    }
  }
  ASSERT_EQ(registry.size(), kept.size());
  for (const std::u16string& name : kept) EXPECT_FALSE(registry.isFree(name)) << std::string(name.begin(), name.end());
  for (int round = 0; round < 200; round += 7) EXPECT_TRUE(registry.isFree(nameOf(round, 1)));
}

}  // namespace
}  // namespace vx
