// SPDX-License-Identifier: GPL-3.0-or-later
// The layout functions on the screens the game meets (tablets, phones, a wide window, notched
// phones, a Kindle), the checkered line, miles, clock texts, layers, taps in boxes and the
// picture names of states and flags.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "framework/global.h"
#include "support/GameHarness.h"

namespace {

class GlobalTest : public ::testing::Test {
 protected:
  GameHarness game{HarnessOptions::EngineOnly()};
  platform::Device& device() { return game.Engine().GetDevice(); }

  void UseScreen(int w, int h, float top = 0, float bottom = 0, const std::string& model = "Desktop") {
    device().SetScreenSize(w, h);
    platform::SafeArea insets;
    insets.top = top;
    insets.bottom = bottom;
    device().SetInsets(insets);
    device().SetModel(model);
  }
};

// Every number a screen lays itself out with, for one screen.
struct Layout {
  int w, h;
  float insetTop, insetBottom;
  bool kindle;
  float k, gameWidth, letterBox, choiceWidth, choiceHeight;
  float boxX[4];
  float boxY;
  const char* postfix;  // ResPostfix(true, true)
  int checkered[4];     // CheckeredHeight for 0, 25, 50 and 60 states
};

const Layout kScreens[] = {
    // The design screen: k = 1, no letterbox, the four boxes at full size.
    {768, 1024, 0, 0, false, 1.0f, 768, 0, 168.3f, 183.2787f, {140.5f, 302.8333f, 465.1667f, 627.5f}, 832.3606f, "",
     {326, 603, 880, 880}},
    // Twice the design screen: the HiRes pictures.
    {1536, 2048, 0, 0, false, 2.0f, 1536, 0, 336.6f, 366.5574f, {281.0f, 605.6667f, 930.3333f, 1255.0f}, 1664.7213f,
     "HiRes", {652, 1206, 1760, 1760}},
    // k = 0.78125 is not below 0.75, so normal pictures; 480 < 606k is false, boxes at full size.
    {480, 800, 0, 0, false, 0.78125f, 480, 0, 131.4844f, 143.1865f, {59.7656f, 179.9219f, 300.0781f, 420.2344f},
     650.2818f, "", {254, 471, 687, 687}},
    // Wider than 3:4: a 1500-pixel game area between two 150-pixel bars.
    {1800, 2000, 0, 0, false, 1.953125f, 1500, 150, 328.7109f, 357.9662f,
     {274.4141f, 591.4714f, 908.5286f, 1225.5859f}, 1625.7044f, "HiRes", {636, 1177, 1718, 1718}},
    // A narrow phone: the boxes shrink to share the width and no spare width is left between them.
    {1080, 1920, 0, 0, false, 1.875f, 1080, 0, 298.5469f, 325.1175f, {132.8906f, 404.2969f, 675.7031f, 947.1094f},
     1569.9412f, "HiRes", {611, 1130, 1650, 1650}},
    {600, 1024, 0, 0, false, 1.0f, 600, 0, 165.825f, 180.5834f, {73.875f, 224.625f, 375.375f, 526.125f}, 833.7083f, "",
     {326, 603, 880, 880}},
    // A small old phone: the LowRes pictures.
    {320, 480, 0, 0, false, 0.46875f, 320, 0, 78.8906f, 85.9119f, {45.8594f, 121.9531f, 198.0469f, 274.1406f},
     390.1691f, "LowRes", {152, 282, 412, 412}},
    // A notched phone: the boxes move down by 0.8 of the top inset, the line up by half the bottom.
    {1170, 2532, 141, 102, false, 2.472656f, 1170, 0, 323.7899f, 352.6072f,
     {143.4683f, 437.8228f, 732.1772f, 1026.5317f}, 1995.6308f, "HiRes", {857, 1542, 2226, 2226}},
    // A Kindle keeps 22 pixels under the line whatever its insets say.
    {800, 1280, 0, 48, true, 1.25f, 800, 0, 210.375f, 229.0984f, {95.625f, 298.5417f, 501.4583f, 704.375f}, 1040.4508f,
     "", {429, 775, 1122, 1122}},
};

TEST_F(GlobalTest, LayoutNumbersOnEveryScreen) {
  for (const Layout& s : kScreens) {
    UseScreen(s.w, s.h, s.insetTop, s.insetBottom, s.kindle ? "Amazon KFTRWI" : "Pixel 7");
    const std::string screen = std::to_string(s.w) + "x" + std::to_string(s.h);
    SCOPED_TRACE(screen);
    const float tol = 0.01f;
    EXPECT_NEAR(global::ScreenScale(), s.k, 1e-5f);
    EXPECT_NEAR(global::Conv(100), 100 * s.k, tol);
    EXPECT_NEAR(global::PixelsToUnits(), 30 * s.k, 1e-4f);
    EXPECT_NEAR(global::GameWidth(), s.gameWidth, tol);
    EXPECT_EQ(global::GameHeight(), s.h);
    EXPECT_NEAR(global::GameAspectRatio(), s.gameWidth / s.h, 1e-5f);
    EXPECT_NEAR(global::LetterBoxWidth(), s.letterBox, tol);
    EXPECT_EQ(global::LetterBoxHeight(), 0);
    EXPECT_NEAR(global::X(50), s.gameWidth / 2, tol);
    EXPECT_NEAR(global::Y(25), s.h / 4.0f, tol);
    EXPECT_NEAR(global::YFlip(25), s.h * 0.75f, tol);
    EXPECT_NEAR(global::XPos(10), s.letterBox + 10, tol);
    EXPECT_EQ(global::YPos(10), 10);
    EXPECT_NEAR(global::ChoiceBoxWidth(), s.choiceWidth, tol);
    EXPECT_NEAR(global::ChoiceBoxHeight(), s.choiceHeight, tol);
    for (int pos = 1; pos <= 4; ++pos) EXPECT_NEAR(global::StateBoxX(pos), s.boxX[pos - 1], tol) << "box " << pos;
    EXPECT_EQ(global::StateBoxX(0), 0);
    EXPECT_EQ(global::StateBoxX(5), 0);
    EXPECT_NEAR(global::StateBoxY(), s.boxY, tol);
    EXPECT_EQ(global::ResPostfix(true, true), s.postfix);
    const float factor = std::string(s.postfix) == "HiRes" ? 0.5f : std::string(s.postfix) == "LowRes" ? 2.0f : 1.0f;
    EXPECT_EQ(global::ResScaleFactor(true, true), factor);
    const int states[4] = {0, 25, 50, 60};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(global::CheckeredHeight(states[i]), s.checkered[i]) << states[i] << " states";
  }
}

TEST_F(GlobalTest, PictureVariantsOnlyWhereTheCallerAllowsThem) {
  struct Case {
    int h;
    bool hi, low;
    const char* postfix;
    float factor;
  };
  const Case cases[] = {
      {2048, true, true, "HiRes", 0.5f},  {2048, false, true, "", 1},     {2048, true, false, "HiRes", 0.5f},
      {1536, true, true, "", 1},          // k = 1.5 exactly is not above 1.5
      {480, true, true, "LowRes", 2},     {480, true, false, "", 1},      {768, true, true, "", 1},  // k = 0.75
      {1024, true, true, "", 1},
  };
  for (const Case& c : cases) {
    UseScreen(c.h * 3 / 4, c.h);
    EXPECT_EQ(global::ResPostfix(c.hi, c.low), c.postfix) << c.h << " " << c.hi << c.low;
    EXPECT_EQ(global::ResScaleFactor(c.hi, c.low), c.factor) << c.h << " " << c.hi << c.low;
  }
}

TEST_F(GlobalTest, SafeAreaMarginsComeFromTheDeviceInsets) {
  platform::SafeArea insets;
  insets.left = 10;
  insets.bottom = 34;
  insets.right = 20;
  insets.top = 44;
  device().SetScreenSize(768, 1024);
  device().SetInsets(insets);
  EXPECT_EQ(global::SafeSpaceMarginTop(), 44);
  EXPECT_EQ(global::SafeSpaceMarginBottom(), 34);
  EXPECT_EQ(global::SafeSpaceMarginLeft(), 10);
  EXPECT_EQ(global::SafeSpaceMarginRight(), 20);
  EXPECT_EQ(global::BottomMargin(), 17);
  // The right margin is measured from the game area's width, so on a letterboxed screen the
  // safe area's right edge lies beyond the game area.
  device().SetScreenSize(1800, 2000);
  EXPECT_EQ(global::SafeSpaceMarginRight(), 1500 - (1800 - 20));
  device().SetModel("Kindle Fire HD");
  EXPECT_EQ(global::BottomMargin(), 22);
}

TEST_F(GlobalTest, CheckeredLineClimbsWithTheCollection) {
  UseScreen(768, 1024);
  struct Case {
    int states, height;
  };
  // 326 + n / 50 x 554, cut towards zero, never above 880.
  const Case cases[] = {{0, 326}, {1, 337}, {10, 436}, {25, 603}, {49, 868}, {50, 880}, {60, 880}, {-5, 270}};
  for (const Case& c : cases) EXPECT_EQ(global::CheckeredHeight(c.states), c.height) << c.states;
  // Half the bottom inset is added after cutting, itself cut: 33 / 2 = 16.5 adds 16.
  platform::SafeArea insets;
  insets.bottom = 33;
  device().SetInsets(insets);
  EXPECT_EQ(global::CheckeredHeight(0), 342);
  EXPECT_EQ(global::CheckeredHeight(50), 896);
}

TEST_F(GlobalTest, PixelsToMilesCutsAfterTheSinglePrecisionProductAndAgainAfterTheDoubleOne) {
  struct Case {
    float pixels, scale;
    int miles;
  };
  // The heights below are those where another order of precision gives a different answer:
  // a double first product (461, 134, 283) or a single second one (202, 101).
  const Case cases[] = {{100, 1, 108497}, {0, 1, 0},          {1, 1, 1084},         {202, 1, 219164},
                        {461, 1, 500177}, {134, 0.75f, 193850}, {101, 0.5f, 219164}, {283, 1.25f, 245640}};
  for (const Case& c : cases) EXPECT_EQ(global::PixelsToMiles(c.pixels, c.scale), c.miles) << c.pixels << " @" << c.scale;
}

TEST_F(GlobalTest, FormatSecondsWritesAClock) {
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {{75.9f, "1:15"},     {5, "0:05"},         {0, "0:00"},          {59.99f, "0:59"},
                        {600, "10:00"},      {3599, "59:59"},     {3600, "01:00:00"},   {3725, "01:02:05"},
                        {36000, "10:00:00"}, {360000, "00:00:00"}};  // only the last two digits of 100 hours
  for (const Case& c : cases) EXPECT_EQ(global::FormatSeconds(c.seconds), c.text) << c.seconds;
}

TEST_F(GlobalTest, ConvertZTurnsLayersIntoDepths) {
  struct Case {
    float layer, depth;
  };
  const Case cases[] = {{0, 100}, {150, -50}, {199, -99}, {250, -100}, {-20, 100}, {200, -100}, {100, 0}, {37.5f, 62.5f}};
  for (const Case& c : cases) EXPECT_EQ(global::ConvertZ(c.layer), c.depth) << c.layer;
}

TEST_F(GlobalTest, TapInBoxIsStrictlyInside) {
  struct Case {
    float x, y;
    bool inside;
  };
  // The box is centred on (100, 200), 40 wide and 20 high.
  const Case cases[] = {{100, 200, true},  {80.5f, 190.5f, true}, {119.9f, 209.9f, true}, {80, 200, false},
                        {120, 200, false}, {100, 190, false},     {100, 210, false},      {60, 200, false},
                        {100, 260, false}};
  for (const Case& c : cases) EXPECT_EQ(global::TapInBox(c.x, c.y, 100, 200, 40, 20), c.inside) << c.x << "," << c.y;
}

// The large state pictures are used on game areas taller than 1400 pixels, whatever the width
// (a letterboxed monitor, a tall phone), and nowhere else.
TEST_F(GlobalTest, TheStatePictureSetFollowsTheGameAreaHeight) {
  struct Case {
    int w, h;
    bool large;
  };
  const Case cases[] = {{768, 1024, false}, {1366, 768, false}, {480, 800, false}, {1050, 1400, false},
                        {1051, 1401, true}, {2560, 1440, true}, {1080, 2340, true}, {3840, 2160, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    UseScreen(c.w, c.h);
    EXPECT_EQ(global::LargeStatePictures(), c.large);
    EXPECT_FLOAT_EQ(global::StatePictureDensity(), c.large ? 2.0f : 1.0f);
    EXPECT_EQ(global::StateFileName("West Virginia"), c.large ? "WestVirginia" : "WestVirginiaLowRes");
  }
}

TEST_F(GlobalTest, PictureNamesOfStatesAndFlags) {
  EXPECT_EQ(global::StateFileName("New York"), "NewYorkLowRes");
  EXPECT_EQ(global::StateFileName("District of  Columbia "), "DistrictofColumbiaLowRes");
  EXPECT_EQ(global::StateFileName("Utah"), "UtahLowRes");
  EXPECT_EQ(global::StateFileName("New York", true), "NewYork");
  EXPECT_EQ(global::StateFileName("New York", false), "NewYorkLowRes");
  struct Case {
    const char* abbrev;
    bool obscure;
    const char* name;
  };
  const Case cases[] = {{"CA", true, "flag-ca2"}, {"CA", false, "flag-ca"}, {"TX", true, "flag-tx"},
                        {"wy", true, "flag-wy2"}, {"Ne", true, "flag-ne2"}, {"NY", true, "flag-ny"},
                        {"N", true, "flag-n"}};  // a part of an abbreviation is not one
  for (const Case& c : cases) EXPECT_EQ(global::FlagFileName(c.abbrev, c.obscure), c.name) << c.abbrev;
  // Exactly 24 states show their name on the flag.
  const char* all[] = {"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "ID", "IL",
                       "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT",
                       "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA", "RI",
                       "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY"};
  int hidden = 0;
  for (const char* a : all) hidden += global::FlagFileName(a, true).back() == '2';
  EXPECT_EQ(hidden, 24);
}

TEST_F(GlobalTest, RandomCharDrawsEveryLetterAndOddDigitOnly) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz13579";
  std::set<char> seen;
  for (int i = 0; i < 4000; ++i) {
    const std::string c = global::RandomChar();
    ASSERT_EQ(c.size(), 1u);
    ASSERT_NE(alphabet.find(c[0]), std::string::npos) << c;
    seen.insert(c[0]);
  }
  EXPECT_EQ(seen.size(), alphabet.size());
}

}  // namespace
