// SPDX-License-Identifier: GPL-3.0-or-later
// The driver headless on a fixed 60 fps clock: the splash, the cross-fade to the next screen,
// interrupted cross-fades, the hand-over slot, the letterbox and the touch offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/TavSprite.h"
#include "framework/global.h"
#include "platform/Log.h"
#include "shell/Main.h"
#include "support/GameHarness.h"

namespace {

struct Touch {
  int id, type;
  float x, y;
};

// A screen that keeps the touches it is given and counts its fade-up.
class RecordingScreen : public GameScreen {
 public:
  std::vector<Touch> touches;
  int fadeUps = 0;
  // Only the parent is used from the arguments. The solid white square is the screen's only
  // content, so no picture file is needed.
  void Set(TavObject* pParent, const std::string&, const std::string&, TavPhysics*) override {
    Parent = pParent;
    TavSprite* s = NewObject<TavSprite>("Recording: Square");
    s->Set(platform::Texture::Solid(255, 255, 255, 255));
    AddChild(s, 1, true);
  }
  // Stores the coordinates exactly as the driver passes them on, so a test sees them after any
  // letterbox shift.
  std::string TouchEvent(int id, int type, float x, float y) override {
    touches.push_back({id, type, x, y});
    return "";
  }
  // The base call comes first so the normal fade-up still happens; the counter then lets a test
  // demand exactly one call.
  void ScreenFadeUp() override {
    GameScreen::ScreenFadeUp();
    ++fadeUps;
  }
  const char* ClassName() const override { return "RecordingScreen"; }
};

// Each screen has two names: the short one, "Recording A", is what options and NewScreen take,
// while the object built for it carries "Main: Recording A" in its name field. Call this before
// anything asks for either screen.
void RegisterRecordingScreens() {
  for (const char* n : {"Recording A", "Recording B"}) {
    Main::RegisterScreen({n, std::string("Main: ") + n, Main::Music::Unchanged,
                          [](const std::string& objectName) -> GameScreen* {
                            return NewObject<RecordingScreen>(objectName);
                          }});
  }
}

TEST(DriverScenario, SplashShowsAtOnceThenCrossFadesToTheNextScreen) {
  RegisterRecordingScreens();
  HarnessOptions options;
  options.startScreen = "Recording A";
  GameHarness game(options);
  game.Step();
  Main* driver = game.Driver();
  ASSERT_NE(driver, nullptr);
  GameScreen* splash = driver->CurrentScreen;
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->name, "Main: Quen Splash");
  EXPECT_EQ(splash->GameObject()->Name(), "Main: QuenSplash");
  EXPECT_TRUE(splash->bScreenFadedUp);  // the first screen needs no cross-fade
  EXPECT_FLOAT_EQ(splash->CurrAlpha, 1);
  EXPECT_FALSE(driver->Transitioning);
  // The Ref reads as null once the splash is destroyed, whereas the raw pointer would dangle.
  // Checks made during and after the fade therefore go through it.
  Ref<GameScreen> splashRef(splash);

  // The next screen is asked for 2.75 s after the splash was built.
  int frame = 1;
  // The count starts at 1 because one step has already run. The limit of 400 frames makes a splash
  // that never ends fail the test instead of hanging it.
  while (driver->CurrentScreenName == "Quen Splash" && frame < 400) {
    game.Step();
    ++frame;
  }
  // 2.75 s is 165 frames, and the tolerance of two and a half frames accepts 163 to 167.
  EXPECT_NEAR(frame / 60.0, 2.75, 2.5 / 60);
  auto* next = dynamic_cast<RecordingScreen*>(driver->CurrentScreen.Get());
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->name, "Main: Recording A");
  EXPECT_TRUE(driver->Transitioning);
  EXPECT_TRUE(splashRef->bExiting);

  // Alpha follows min(t / 0.48, 1) for both screens.
  for (int i = 1; i <= 40 && driver->Transitioning; ++i) {
    game.Step();
    // The step that ends the fade also destroys the splash, so the loop must leave before
    // splashRef is dereferenced below.
    if (!driver->Transitioning) break;
    // After 12 steps the time is 0.2 s, so the incoming alpha is about 0.417 and the outgoing one
    // 0.583. The 0.48 s take just under 29 frames, well inside the loop's 40.
    const float a = std::min(driver->TransitionTime / 0.48f, 1.0f);
    EXPECT_NEAR(next->CurrAlpha, a, 1e-4);
    EXPECT_NEAR(splashRef->CurrAlpha, 1 - a, 1e-4);
    EXPECT_NEAR(driver->TransitionTime, i / 60.0f, 1e-3);
  }
  EXPECT_FALSE(driver->Transitioning);
  EXPECT_EQ(splashRef.Get(), nullptr);  // destroyed at the end of the fade
  EXPECT_EQ(game.Engine().Find("Main: QuenSplash"), nullptr);
  EXPECT_EQ(next->fadeUps, 1);
  EXPECT_FLOAT_EQ(next->CurrAlpha, 1);
}

TEST(DriverScenario, ASecondRequestDuringACrossFadeDropsTheOutgoingScreen) {
  RegisterRecordingScreens();
  GameHarness game;
  game.Step();
  Main* driver = game.Driver();
  driver->Command("NewScreen", "Recording A", "next", "", "");
  // Ten frames into the fade alpha is about 10 / 60 / 0.48 = 0.35, clearly partial, so the second
  // request really interrupts it.
  game.Step(10);
  Ref<GameScreen> splash = driver->PreviousScreen.Get();
  Ref<GameScreen> a = driver->CurrentScreen.Get();
  ASSERT_NE(splash.Get(), nullptr);
  const float alphaOfA = a->CurrAlpha;
  EXPECT_GT(alphaOfA, 0.2f);
  driver->Command("NewScreen", "Recording B", "next", "", "");
  EXPECT_EQ(splash.Get(), nullptr);  // destroyed at once
  EXPECT_EQ(driver->PreviousScreen.Get(), a.Get());
  game.Step();
  // One frame of fading takes off about 0.035, so roughly 0.965 is expected. The fade-out starts
  // from 1, not from the 0.35 that the screen had reached.
  EXPECT_NEAR(a->CurrAlpha, 1 - 1.0f / 60 / 0.48f, 1e-3);  // back at nearly full alpha, then out
  game.Step(40);
  EXPECT_EQ(a.Get(), nullptr);
  EXPECT_EQ(driver->CurrentScreen->name, "Main: Recording B");
}

TEST(DriverScenario, AnUnknownScreenNameCreatesNoScreen) {
  GameHarness game;
  game.Step();
  Main* driver = game.Driver();
  driver->Command("NewScreen", "No Such Screen", "next", "", "");
  // The current screen is empty at once, while the splash lives on as the outgoing screen until
  // its fade ends.
  EXPECT_EQ(driver->CurrentScreen.Get(), nullptr);
  game.Step(60);  // the splash fades out with nothing to replace it, and nothing breaks
  EXPECT_EQ(driver->PreviousScreen.Get(), nullptr);
  EXPECT_EQ(driver->TouchEvent(-1, 1, 10, 10), "");
}

TEST(DriverScenario, TheHandOverSlotGivesItsObjectOnce) {
  GameHarness game;
  game.Step();
  Main* driver = game.Driver();
  TavObject* parcel = NewObject<TavObject>("Parcel");
  driver->PutObject(parcel);
  EXPECT_EQ(driver->GetObject(), parcel);
  EXPECT_EQ(driver->GetObject(), nullptr);
}

TEST(DriverScenario, CommandsOfTheDriver) {
  GameHarness game;
  game.Step();
  Main* driver = game.Driver();
  EXPECT_EQ(driver->Command("VersionFull", "", "", "", ""), "3.1.0");
  EXPECT_EQ(driver->Command("NoSuchCommand", "x", "y", "", ""), "");
  EXPECT_EQ(driver->Command("TargetCompleted", "Whatever", "", "", ""), "");
  for (int i = 0; i < 200; ++i) {
    const std::string r = driver->Command("RandomNumber", "1", "4", "", "");
    EXPECT_TRUE(r == "1" || r == "2" || r == "3" || r == "4") << r;
    // Together with the check above this rules out "4": whole numbers stop below the upper bound.
    // The real numbers asked for with "false" may reach it.
    EXPECT_NE(r.find_first_of("123"), std::string::npos) << r;
    const float real = std::stof(driver->Command("RandomNumber", "1", "4", "false", ""));
    EXPECT_GE(real, 1);
    EXPECT_LE(real, 4);
  }
  EXPECT_TRUE(platform::LogContains("Main RandomNumber - USE GLOBAL FUNCTION INSTEAD!!!"));
}

TEST(DriverScenario, PauseStopsGameTimeAndResumes) {
  GameHarness game;
  game.Step();
  Main* driver = game.Driver();
  driver->PauseGame();
  EXPECT_EQ(game.Engine().GetTime().timeScale, 0);
  const std::string screen = driver->CurrentScreenName;
  // 400 frames are about 6.7 s, far beyond the 2.75 s after which a running splash would hand
  // over.
  game.Step(400);  // the splash's timeline is frozen
  EXPECT_EQ(driver->CurrentScreenName, screen);
  driver->UnPauseGame();
  EXPECT_EQ(game.Engine().GetTime().timeScale, 1);
}

// One window size and the bar expected on each side of it, in pixels; barWidth is 0 when there are
// no bars.
struct LetterboxCase {
  int width, height;
  bool bars;
  float barWidth;
};

class DriverLetterbox : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(DriverLetterbox, BarsCoverTheSidesAndTouchesAreShifted) {
  const LetterboxCase c = GetParam();
  RegisterRecordingScreens();
  HarnessOptions options;
  options.width = c.width;
  options.height = c.height;
  GameHarness game(options);
  game.Step();
  Main* driver = game.Driver();
  EXPECT_EQ(driver->mcLetterBoxLeft.Get() != nullptr, c.bars);
  EXPECT_EQ(driver->mcLetterBoxRight.Get() != nullptr, c.bars);
  EXPECT_NEAR(global::LetterBoxWidth(), c.barWidth, 0.5f);
  if (c.bars) {
    TavSprite* left = driver->mcLetterBoxLeft;
    EXPECT_EQ(left->GameObject()->Name(), "Main: Letterbox left");
    EXPECT_FLOAT_EQ(left->CurrZ, 199);
    // Positions are bar centres: at 1800 wide with bars of 150, the left one sits at 75 and the
    // right one at 1725.
    EXPECT_NEAR(left->CurrPosGlobal.x, c.barWidth * 0.5f, 0.5f);
    EXPECT_NEAR(driver->mcLetterBoxRight->CurrPosGlobal.x, c.width - c.barWidth * 0.5f, 0.5f);
  }
  // No step follows the request, so the touch below arrives at the very start of the cross-fade
  // from the splash.
  driver->Command("NewScreen", "Recording A", "next", "", "");
  auto* screen = dynamic_cast<RecordingScreen*>(driver->CurrentScreen.Get());
  ASSERT_NE(screen, nullptr);
  driver->TouchEvent(-1, 1, 400, 300);
  ASSERT_EQ(screen->touches.size(), 1u);
  // Only x moves, by one bar's width: 400 becomes 250 with bars of 150, and 5 with bars of 395.
  EXPECT_NEAR(screen->touches[0].x, 400 - c.barWidth, 0.5f);
  EXPECT_NEAR(screen->touches[0].y, 300, 0.01f);
  // During the cross-fade only the incoming screen hears touches.
  EXPECT_TRUE(driver->Transitioning);
}

// Bars appear once the window is wider than three quarters of its height. At 2000 high the game is
// 1500 wide, leaving 300 of 1800, or 150 a side; at 768 high it is 576, leaving 790 of 1366, or
// 395 a side. 768x1024 is exactly on the limit and gets none.
INSTANTIATE_TEST_SUITE_P(Screens, DriverLetterbox,
                         ::testing::Values(LetterboxCase{1080, 1920, false, 0}, LetterboxCase{1800, 2000, true, 150},
                                           LetterboxCase{768, 1024, false, 0}, LetterboxCase{1366, 768, true, 395}));

}  // namespace
