// The nearest known name to a misspelt one, for "did you mean".
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "check/NearestName.h"

namespace {

using vx::check::editDistance;
using vx::check::nearestName;

TEST(NearestName, EditDistanceCountsEachEditOnce) {
  struct Row {
    const char* a;
    const char* b;
    std::size_t distance;
  };
  const Row rows[] = {
      {"build", "build", 0}, {"Build", "build", 0},  // letters without regard to case
      {"buidl", "build", 1},                         // two neighbours swapped
      {"biuld", "build", 1}, {"buld", "build", 1},  {"builds", "build", 1},
      {"bxild", "build", 1}, {"", "abc", 3},        {"kitten", "sitting", 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.a) + " / " + row.b);
    EXPECT_EQ(editDistance(std::string(row.a), std::string(row.b)), row.distance);
    EXPECT_EQ(editDistance(std::string(row.b), std::string(row.a)), row.distance);
  }
  EXPECT_EQ(editDistance(std::u16string(u"<Page Varaible>"), std::u16string(u"<Page Variable>")), 1u);
}

TEST(NearestName, SuggestsOnlyANameNearEnough) {
  const std::vector<std::string> commands = {"model", "tree", "generate", "build", "check", "controls"};
  EXPECT_EQ(nearestName(std::string("buidl"), commands), "build");
  EXPECT_EQ(nearestName(std::string("CHECK"), commands), "check");  // the name in its own case
  EXPECT_EQ(nearestName(std::string("generte"), commands), "generate");
  EXPECT_EQ(nearestName(std::string("frobnicate"), commands), std::nullopt);
  EXPECT_EQ(nearestName(std::string("contorls"), commands), "controls");
  EXPECT_EQ(nearestName(std::string("tre"), commands), "tree");
  EXPECT_EQ(nearestName(std::string("tr"), commands), std::nullopt);     // two edits of a name of two letters
  EXPECT_EQ(nearestName(std::string("check"), commands), std::nullopt);  // there: nothing to suggest
  // Of two as near, the first.
  EXPECT_EQ(nearestName(std::string("cat"), {"car", "bat"}), "car");
  EXPECT_EQ(nearestName(std::u16string(u"gfit"), {u"gift", u"total"}), u"gift");
  EXPECT_EQ(nearestName(std::u16string(u"x"), {}), std::nullopt);
}

}  // namespace
