// SPDX-License-Identifier: GPL-3.0-or-later
// The shared helpers: delimited lists, random draws from the shared generator, word wrap,
// tags, geometry, the device checks and the short-interval clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "framework/SuperGlobal.h"
#include "support/GameHarness.h"

namespace {

using SG = SuperGlobal;

// Runs tables of inputs and expected results through the static helpers, so a new case is usually
// one more row. Tests written with TEST call pure functions and start no engine. Those that draw
// random numbers or depend on the device's model or clock use this fixture, whose harness is built
// before each such test and destroyed after it. Random results cannot be compared with fixed
// values, so those tests draw many times and check the range and the set of values seen.
class SuperGlobalTest : public ::testing::Test {
 protected:
  GameHarness game{HarnessOptions::EngineOnly()};
  platform::Device& device() { return game.Engine().GetDevice(); }
};

// A list's size is its number of delimiters plus one, except that the empty text has size 0. Items
// are numbered from 1, so "3,,7" has two commas, three items, and an empty item 2.
TEST(SuperGlobalLists, SizeAndItems) {
  struct Case {
    std::string list, delim;
    int size;
    std::string item1, item2, item3;
  };
  const Case cases[] = {
      {"", ",", 0, "", "", ""},
      {"5", ",", 1, "5", "", ""},
      {"5,", ",", 2, "5", "", ""},           // a trailing delimiter ends in an empty item
      {",5", ",", 2, "", "5", ""},
      {"3,,7", ",", 3, "3", "", "7"},        // empty items keep their places
      {"a|b", "|", 2, "a", "b", ""},         // item 3 of a two-item list
      {"a|b", ",", 1, "a|b", "", ""},        // another delimiter: one item
      {"Rhode Island-Providence", "-", 2, "Rhode Island", "Providence", ""},
      {"one\ntwo\n", "\n", 3, "one", "two", ""},
      {"x::y::z", "::", 3, "x", "y", "z"},   // delimiters longer than one character
  };
  for (const Case& c : cases) {
    // Names the row in the message of any check that fails below, since all five share the same
    // few source lines.
    SCOPED_TRACE("\"" + c.list + "\" by \"" + c.delim + "\"");
    EXPECT_EQ(SG::ListSize(c.list, c.delim), c.size);
    EXPECT_EQ(SG::GetFromList(c.list, 1, c.delim), c.item1);
    // An empty result has two meanings: item 2 of "5," exists and is empty, while item 2 of "5" is
    // past the end. Only the size tells them apart.
    EXPECT_EQ(SG::GetFromList(c.list, 2, c.delim), c.item2);
    EXPECT_EQ(SG::GetFromList(c.list, 3, c.delim), c.item3);
    // Position 40 is past the end in every row, as the longest list has three items. The answer
    // must be empty text, not a failure.
    EXPECT_EQ(SG::GetFromList(c.list, 40, c.delim), "");
  }
}

TEST(SuperGlobalLists, EditingFunctions) {
  using Fn = std::function<std::string()>;
  struct Case {
    const char* what;
    // Holds the call instead of its result, so functions with different parameters fit in one
    // table. Nothing runs until the loop at the end calls it.
    Fn result;
    std::string expected;
  };
  // The last argument of AddToList allows duplicates; a last argument of false makes
  // RemoveFromList stop after the first copy. In the rebuild row, "|4|5" without "5" starts from
  // "", adding the empty item leaves "", and adding "4" gives "4", so the leading delimiter is
  // gone.
  const Case cases[] = {
      {"add a member without duplicates", [] { return SG::AddToList("3,7", "7", ",", false); }, "3,7"},
      {"membership is whole-item", [] { return SG::AddToList("3,17", "7", ",", false); }, "3,17,7"},
      {"add a duplicate when allowed", [] { return SG::AddToList("3,7", "7", ",", true); }, "3,7,7"},
      {"add to the empty list", [] { return SG::AddToList("", "4", ",", false); }, "4"},
      {"add nothing to nothing", [] { return SG::AddToList("", "", ",", true); }, ""},
      {"add an empty item", [] { return SG::AddToList("4", "", ",", true); }, "4,"},
      {"remove every copy", [] { return SG::RemoveFromList("1,2,1", "1", ","); }, "2"},
      {"remove the first copy", [] { return SG::RemoveFromList("1,2,1", "1", ",", false); }, "2,1"},
      {"remove whole items only", [] { return SG::RemoveFromList("11,1,21", "1", ","); }, "11,21"},
      {"remove what is absent", [] { return SG::RemoveFromList("4|5", "6", "|"); }, "4|5"},
      {"remove the last item", [] { return SG::RemoveFromList("4", "4", "|"); }, ""},
      // The list is rebuilt with AddToList, so an empty first item does not survive.
      {"rebuild drops a leading empty item", [] { return SG::RemoveFromList("|4|5", "5", "|"); }, "4"},
      {"subtract keeps order and repeats", [] { return SG::SubtractList("1,2,3,2", "2", ","); }, "1,3"},
      {"subtract whole items", [] { return SG::SubtractList("1,12,3", "2,3", ","); }, "1,12"},
      {"subtract nothing", [] { return SG::SubtractList("5,5,6", "", ","); }, "5,5,6"},
      {"subtract everything", [] { return SG::SubtractList("5,6", "6,5,7", ","); }, ""},
      {"remove duplicates in first-seen order", [] { return SG::RemoveDupsFromList("2,1,2,3,1", ","); }, "2,1,3"},
      {"remove duplicates of the empty list", [] { return SG::RemoveDupsFromList("", ","); }, ""},
      {"remove duplicates with no delimiter", [] { return SG::RemoveDupsFromList("2,2", ""); }, ""},
      {"remove duplicates, whole items", [] { return SG::RemoveDupsFromList("1|11|1|111", "|"); }, "1|11|111"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result(), c.expected) << c.what;
}

TEST(SuperGlobalLists, MembershipIsWholeItem) {
  struct Case {
    std::string list, item;
    bool member;
  };
  // Items are compared whole, so 7 is not found in "3,17". The searched item may itself contain
  // the delimiter, as "3,17" does, and the empty item is a member when the list has an empty
  // place.
  const Case cases[] = {{"3,7", "7", true},  {"3,17", "7", false}, {"3,17", "17", true}, {"3,17", "3,17", true},
                        {"", "3", false},    {"3,,7", "", true},   {"37", "3", false},   {"7", "7", true}};
  for (const Case& c : cases) EXPECT_EQ(SG::ItemInList(c.list, c.item, ","), c.member) << c.list << " / " << c.item;
}

TEST(SuperGlobalText, IndexOfAndTags) {
  // Positions count from 0 and the first match wins: "ss" stands at 2 and again at 5. Absent text
  // gives -1, while empty text is found at 0.
  EXPECT_EQ(SG::IndexOf("Mississippi", "ss"), 2);
  EXPECT_EQ(SG::IndexOf("Mississippi", "x"), -1);
  EXPECT_EQ(SG::IndexOf("Utah", ""), 0);
  struct Case {
    std::string data, tag, text;
  };
  // Empty text comes back both for an empty pair and for a missing, unclosed or misordered one, so
  // a caller cannot tell these apart by the result.
  const Case cases[] = {
      {"<key>ZRV</key>", "key", "ZRV"},
      {"x<news>Hello</news><news>Again</news>", "news", "Hello"},  // the first pair
      {"<a></a>", "a", ""},
      {"no tags here", "a", ""},
      {"<a>open only", "a", ""},
      {"</a>text<a>", "a", ""},              // the first closing tag comes before the opening one
      {"<ab>x</ab><a>y</a>", "a", "y"},      // a longer tag is not the tag
      {"<a>one <b>two</b> three</a>", "a", "one <b>two</b> three"},
  };
  for (const Case& c : cases) EXPECT_EQ(SG::GetXMLTag(c.data, c.tag), c.text) << c.data;
}

TEST(SuperGlobalText, WordWrap) {
  struct Case {
    std::string text;
    int width;
    // inTwo is the text after at most one break, lines the text after as many breaks as the width
    // asks for. They differ only where the rest is still too long, as "ylvania" with 7 letters is
    // at width 5.
    std::string inTwo, lines;
  };
  // In the okina row the two escaped bytes are one UTF-8 character, so the first word has 7
  // characters in 8 bytes and just fits the width; counting bytes would cut off its last letter.
  // The letter after a hex escape must not be a hex digit, or the compiler reads it as part of the
  // escape.
  const Case cases[] = {
      // The first line ends before the last blank among the first 10 characters; the rest is
      // exactly 10 characters long and stays whole.
      {"Ohio sits near lake.", 10, "Ohio sits\nnear lake.", "Ohio sits\nnear lake."},
      // A word longer than the width is cut after the width: 12 letters give 5, 5 and 2.
      {"Pennsylvania", 5, "Penns\nylvania", "Penns\nylvan\nia"},
      // A word that ends exactly at the width still moves down.
      {"ab cde fg", 6, "ab\ncde fg", "ab\ncde fg"},
      {"short", 5, "short", "short"},
      {"short", 9, "short", "short"},
      // Blanks around the cut go with the trim.
      {"Iowa   is  corn", 6, "Iowa\nis  corn", "Iowa\nis\ncorn"},
      // Characters, not bytes: the okina counts as one.
      {"Hawai\xCA\xBBi is far", 7, "Hawai\xCA\xBBi\nis far", "Hawai\xCA\xBBi\nis far"},
      {"", 4, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SG::SplitLineInTwo(c.text, c.width), c.inTwo) << c.text << " @" << c.width;
    EXPECT_EQ(SG::SplitLine(c.text, c.width), c.lines) << c.text << " @" << c.width;
  }
}

TEST(SuperGlobalText, WordWrapKeepsTheTextsOwnLines) {
  struct Case {
    std::string text, lines;
  };
  // Each line of the text is wrapped on its own at width 6: "Utah is big" has 11 characters and
  // breaks at the blank after "Utah", leaving "is big" at exactly 6.
  const Case cases[] = {
      {"Utah is big\nOhio", "Utah\nis big\nOhio"},
      {"Utah\n\nOhio", "Utah\n\nOhio"},  // an empty line inside the text stays
      {"Utah\n", "Utah\n"},
      {"\nUtah", "Utah"},                // an empty first line is lost
  };
  for (const Case& c : cases) EXPECT_EQ(SG::SplitLine(c.text, 6), c.lines) << c.text;
}

TEST(SuperGlobalGeometry, AnglesDistancesAndBoxes) {
  struct Angle {
    float x2, y2, degrees;
  };
  // Clockwise from straight up; just left of up wraps below zero (above 359 loses 360).
  const Angle angles[] = {{0, 10, 0},   {10, 0, 90}, {0, -10, 180}, {-10, 0, 270},
                          {10, 10, 45}, {-10, -10, 225}, {-1, 100, -0.572939f}};
  // For the point (-1, 100) the clockwise angle is about 359.427; being above 359 it loses 360 and
  // becomes -0.573. Code that compares angles must expect such small negative values.
  for (const Angle& a : angles) EXPECT_NEAR(SG::ComputeAngle(0, 0, a.x2, a.y2), a.degrees, 1e-3f) << a.x2 << "," << a.y2;
  // The angle depends on the offset between the points, here (0, 10), not on where they lie.
  EXPECT_NEAR(SG::ComputeAngle(5, 5, 5, 15), 0, 1e-4f);
  EXPECT_FLOAT_EQ(SG::ComputeDistance(1, 2, 4, 6), 5);
  EXPECT_FLOAT_EQ(SG::ComputeDistance(3, 3, 3, 3), 0);
  // The flip adds 180 and takes off 360 only when the sum is above 360, so 180 gives 360 and not
  // 0, while 181 gives 361 and then 1.
  const float flips[][2] = {{90, 270}, {180, 360}, {181, 1}, {270, 90}, {0, 180}};
  for (const auto& f : flips) EXPECT_FLOAT_EQ(SG::FlipAngleVert(f[0]), f[1]) << f[0];
  EXPECT_NEAR(SG::DegreesToRadians(180), 3.14159f, 1e-4f);
  EXPECT_NEAR(SG::RadiansToDegrees(3.14159265f), 180, 1e-3f);

  struct Overlap {
    SG::Box a, b;
    bool overlap;
    const char* what;
  };
  // Touching counts as overlapping: two boxes 10 wide and 10 apart meet at an edge, and at 10.5 a
  // gap of 0.5 separates them.
  const Overlap boxes[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, true, "corners overlap"},
      {{0, 0, 10, 10}, {10, 0, 10, 10}, true, "edges touch"},
      {{0, 0, 10, 10}, {10.5f, 0, 10, 10}, false, "apart across"},
      {{0, 0, 10, 10}, {0, 10.5f, 10, 10}, false, "apart up"},
      {{0, 0, 10, 10}, {20, 20, 10, 10}, false, "apart both ways"},
      {{0, 0, 2, 2}, {0, 0, 10, 10}, true, "first inside the second"},
      {{0, 0, 10, 10}, {0, 0, 2, 2}, true, "second inside the first"},
      {{0, 0, 20, 2}, {0, 0, 2, 20}, true, "a cross"},
      {{0, 0, 20, 2}, {0, 15, 2, 20}, false, "a T that does not meet"},
  };
  for (const Overlap& o : boxes) {
    EXPECT_EQ(SG::BoxesOverlap(o.a, o.b), o.overlap) << o.what;
    // The answer must not depend on the order of the boxes, which matters most where one lies
    // inside the other.
    EXPECT_EQ(SG::BoxesOverlap(o.b, o.a), o.overlap) << o.what << " (swapped)";
  }
}

TEST_F(SuperGlobalTest, RandomDrawsCoverTheirRanges) {
  std::set<int> dice;
  // Both start on the wrong side of the range, so the first draw replaces them.
  float low = 10, high = -10;
  bool fractional = false;
  // With 3000 even draws a missing face is practically impossible. The lowest 0.05 of a range 5
  // wide is 1% of it, and missing that 3000 times has a chance of about 1 in 10 to the 13th.
  for (int i = 0; i < 3000; ++i) {
    const float d = SG::RandomNumber(1, 6, true);
    // Whole draws still come back as floats, so being whole is checked by comparing with the
    // floor. ASSERT ends the test at the first bad draw instead of reporting thousands.
    ASSERT_EQ(d, std::floor(d));
    ASSERT_GE(d, 1);
    ASSERT_LE(d, 6);
    dice.insert(static_cast<int>(d));
    const float r = SG::RandomNumber(1, 6, false);
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 6);
    low = std::min(low, r);
    high = std::max(high, r);
    fractional = fractional || r != std::floor(r);
    const float u = SG::Random01();
    ASSERT_GE(u, 0);
    ASSERT_LE(u, 1);
  }
  EXPECT_EQ(dice.size(), 6u);
  EXPECT_TRUE(fractional);
  EXPECT_LT(low, 1.05f);
  EXPECT_GT(high, 5.95f);
  // Below zero the draw is still cut towards zero: whole numbers inside the range.
  std::set<int> negative;
  for (int i = 0; i < 500; ++i) {
    const float d = SG::RandomNumber(-2, 0, true);
    ASSERT_EQ(d, std::trunc(d));
    ASSERT_GE(d, -2);
    ASSERT_LE(d, 0);
    negative.insert(static_cast<int>(d));
  }
  // Cutting towards zero turns -1.9 into -1 and -0.4 into 0, so -2 needs a draw at the very end of
  // the range. It is allowed above but not required here.
  EXPECT_TRUE(negative.count(-1) && negative.count(0));
}

TEST_F(SuperGlobalTest, RandomItemsComeFromTheList) {
  std::set<std::string> seen;
  for (int i = 0; i < 400; ++i) seen.insert(SG::GetRandomFromList("Utah|Ohio|Iowa", ""));  // "" means "|"
  EXPECT_EQ(seen, (std::set<std::string>{"Utah", "Ohio", "Iowa"}));
  // Without this the state names would stay in the set and the next comparison would fail.
  seen.clear();
  for (int i = 0; i < 400; ++i) seen.insert(SG::GetRandomFromList("1,,3", ","));
  // The empty middle item must be drawn like the others, so an empty result does not prove that
  // the list was empty.
  EXPECT_EQ(seen, (std::set<std::string>{"1", "", "3"}));
  EXPECT_EQ(SG::GetRandomFromList("", ","), "");
  EXPECT_EQ(SG::GetRandomFromList("only", ","), "only");
}

TEST_F(SuperGlobalTest, KindleIsTheDeviceModel) {
  struct Case {
    const char* model;
    bool kindle;
  };
  // Either "Amazon" or "Kindle" in the model is enough, in any of the letter cases shown.
  const Case cases[] = {{"Amazon KFTRWI", true}, {"Kindle Fire", true}, {"KINDLE", true}, {"AMAZON", true},
                        {"Desktop", false},      {"Headless", false},   {"", false},      {"Pixel 7", false}};
  for (const Case& c : cases) {
    // The model changes between calls, so an answer remembered from the first row would fail at
    // "Desktop".
    device().SetModel(c.model);
    EXPECT_EQ(SG::IsKindle(), c.kindle) << c.model;
  }
  EXPECT_FALSE(SG::IsWindows8());
  EXPECT_EQ(SG::UserAction(), "Tap");
}

TEST_F(SuperGlobalTest, ShortIntervalClockRestartsDailyAtEightInTheMorning) {
  struct Case {
    int hour, minute, second, millisecond;
    double seconds;
  };
  // The value is seconds since the last 8:00, whatever the function's name suggests: 9:30:15.250
  // is 5400 + 15.25, and midnight is 16 hours or 57600. An interval measured across 8:00 therefore
  // comes out negative.
  const Case cases[] = {{8, 0, 0, 0, 0},           {9, 30, 15, 250, 5415.25}, {23, 59, 59, 999, 57599.999},
                        {0, 0, 0, 0, 57600},       {7, 59, 59, 500, 86399.5}, {7, 0, 0, 0, 82800}};
  for (const Case& c : cases) {
    platform::LocalDateTime t;
    t.year = 2024;
    t.month = 3;
    t.day = 10;
    t.hour = c.hour;
    t.minute = c.minute;
    t.second = c.second;
    t.millisecond = c.millisecond;
    device().FixTime(t);
    EXPECT_NEAR(SG::timeIntervalSince1970(), c.seconds, 1e-6) << c.hour << ":" << c.minute;
  }
}

TEST(SuperGlobalNumbers, InvariantTextBothWays) {
  struct Case {
    float value;
    const char* text;
  };
  // The text has just enough digits to give back the same float, and no exponent: 2.65f is not
  // exactly 2.65 but is written so. The check runs both ways and without tolerance.
  const Case cases[] = {{0.5f, "0.5"}, {-8, "-8"}, {2.65f, "2.65"}, {0, "0"}, {0.0001f, "0.0001"}, {1e7f, "10000000"},
                        // the longest plain decimals there are: the largest float, the smallest
                        {3.4028235e38f, "340282346638528859811704183484516925440"},
                        {7.5555556e37f, "75555555618897516849033337730261581824"},
                        {-1.4e-45f, "-0.000000000000000000000000000000000000000000001"},
                        {1.676e-41f, "0.00000000000000000000000000000000000000001676"}};
  for (const Case& c : cases) {
    EXPECT_EQ(SG::FloatToString(c.value), c.text);
    EXPECT_EQ(SG::ParseFloat(c.text), c.value) << c.text;
  }
  struct Parse {
    const char* text;
    bool ok;
    float value;
  };
  // Blanks around the number and one leading sign are accepted. A decimal comma, trailing letters,
  // words such as "inf" and a second sign are refused.
  const Parse parses[] = {{" 12.5 ", true, 12.5f}, {"+3", true, 3}, {"1,5", false, 0}, {"", false, 0},
                          {"abc", false, 0},       {"7x", false, 0}, {"inf", false, 0}, {"+-0", false, 0},
                          {"+-2.5", false, 0},     {"-+2", false, 0}};
  for (const Parse& p : parses) {
    float v = -1;
    EXPECT_EQ(SG::TryParseFloat(p.text, v), p.ok) << p.text;
    // The value is compared only after success; what a failed parse leaves in v is not checked.
    if (p.ok) {
      EXPECT_EQ(v, p.value) << p.text;
    }
  }
  EXPECT_EQ(SG::ParseInt("42"), 42);
  // The second argument is the answer for text that is not a whole number: "4.2" gives -1 and is
  // not cut to 4.
  EXPECT_EQ(SG::ParseInt("4.2", -1), -1);
  EXPECT_EQ(SG::ParseInt(" -7 "), -7);
  EXPECT_EQ(SG::ParseInt("+7"), 7);
  EXPECT_EQ(SG::ParseInt("+-7", 99), 99);  // one sign at most
}

}  // namespace
