// SPDX-License-Identifier: GPL-3.0-or-later
// The new-player screen in the running game, headless on a fixed 60 fps clock: the plate and
// the drum of states on the screen, a name typed through the platform's text input (and one
// finished on the platform's own keyboard), its length, Save appearing and hiding, taps and
// drags on the drum, its clicks, what Save stores through the driver, Cancel and the back
// key, and screenshots on a tablet and a tall phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/global.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "players/CreatePlayer.h"
#include "shell/Main.h"
#include "shell/TouchScript.h"
#include "support/GameHarness.h"
#include "support/LayoutProbe.h"

namespace {

HarnessOptions Size(int w, int h) { return HarnessOptions::Sized(w, h, ""); }

// The game with the new-player screen for profile 3 fully built and its cross-fade over.
class NewPlayerGame {
 public:
  explicit NewPlayerGame(int w = 768, int h = 1024) : game(Size(w, h)) {
    game.Step();
    game.Driver()->Command("NewScreen", "Create Player", "next", "3", "");
    game.StepUntil([&] { return !game.Driver()->Transitioning; }, 120);
    screen = dynamic_cast<CreatePlayer*>(game.Driver()->CurrentScreen.Get());
    game.Step(90);  // the fifty states are built one per step, then the parts fade up
  }
  // Plays touches ("down X Y" lines without frames) one per frame from the next frame on.
  void Play(const std::vector<std::string>& lines, int extraFrames = 2) {
    std::string text;
    long long frame = game.Engine().GetTime().frameCount;
    for (const std::string& l : lines) text += std::to_string(frame++) + " " + l + "\n";
    std::vector<ScriptedTouch> touches;
    std::string error;
    ASSERT_TRUE(TouchScript::Parse(text, touches, error)) << error;
    TouchScript::Install(touches);
    game.Step(static_cast<int>(lines.size()) + extraFrames);
  }
  static std::string At(const char* kind, float x, float y) {
    return std::string(kind) + " " + global::FloatToString(x) + " " + global::FloatToString(y);
  }
  void TapPlate() {
    Button* plate = screen->mcPlayerName;
    Play({At("down", plate->CurrX, plate->CurrY), At("up", plate->CurrX, plate->CurrY)});
  }
  void Type(const std::string& text) {
    game.Engine().GetInput().TextTyped(text);
    game.Step();
  }
  // Presses a key for one frame, as the keyboard would.
  void Key(const std::string& name) {
    auto pending = std::make_shared<bool>(true);
    game.Engine().AddInputHook([pending, name] {
      if (!*pending) return;
      *pending = false;
      platform::Engine::Get().GetInput().KeyDown(name, false);
    });
    game.Step();
  }
  void TapState(int index) {
    const float x = global::X(50), y = screen->RowY(index);
    Play({At("down", x, y), At("up", x, y)});
  }
  // Taps a key of the on-screen keyboard where it is drawn.
  void TapKey(const std::string& value) {
    const OnScreenKeyboard::Key* key = screen->mcKeyboard ? screen->mcKeyboard->FindKey(value) : nullptr;
    ASSERT_NE(key, nullptr) << value;
    Play({At("down", key->x, key->y), At("up", key->x, key->y)}, 1);
  }
  // A finger (not the mouse) tapping the name plate, as on a touch screen.
  void FingerOnPlate() {
    Button* plate = screen->mcPlayerName;
    const float x = global::LetterBoxWidth() + plate->CurrX, y = plate->CurrY;
    auto phase = std::make_shared<int>(0);
    game.Engine().AddInputHook([phase, x, y] {
      if (*phase > 1) return;
      platform::TouchPoint t;
      t.id = 7;
      t.phase = *phase == 0 ? platform::TouchPhase::Began : platform::TouchPhase::Ended;
      t.x = x;
      t.y = y;
      platform::Engine::Get().GetInput().Finger(t);
      ++*phase;
    });
    game.Step(3);
  }
  bool SaveShown() const { return screen->mcButtonSave && !screen->mcButtonSave->IsHidden; }
  std::string Ask(const std::string& c, const std::string& p1 = "") { return game.Driver()->Command(c, p1, "", "", ""); }

  GameHarness game;
  CreatePlayer* screen = nullptr;
};

int Plays(const std::string& clip) {
  int n = 0;
  for (const platform::PlayedSound& p : platform::Audio::Get().Played())
    if (p.clip.find(clip) != std::string::npos) ++n;
  return n;
}

TEST(CreatePlayerScenario, TheScreenOpensWithAnEmptyPlateAndAlabamaAtTheCentreOfTheDrum) {
  NewPlayerGame g;
  CreatePlayer* s = g.screen;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ProfileID, 3);
  ASSERT_NE(s->mcPlayerName.Get(), nullptr);
  EXPECT_EQ(s->mcPlayerName->GetText(), "Tap to Enter Name");
  EXPECT_NEAR(s->mcPlayerName->CurrY, global::Y(85), 0.01f);
  EXPECT_NEAR(s->mcPlayerName->CurrWidth(), 0.9f * global::GameWidth(), 0.5f);
  // Cancel in the bottom-left corner, the drum's band between it and the plate.
  Button* cancel = s->mcButtonCancel;
  ASSERT_NE(cancel, nullptr);
  EXPECT_NEAR(cancel->CurrX - cancel->CurrWidth() / 2, global::Conv(8), 0.5f);
  const float plateBottom = s->mcPlayerName->CurrY - s->mcPlayerName->CurrHeight() / 2;
  const float cancelTop = cancel->CurrY + cancel->CurrHeight() / 2;
  EXPECT_NEAR(s->StateBoxY, (plateBottom + cancelTop) / 2, 0.5f);
  EXPECT_NEAR(s->StateBoxHeight, 0.9f * (plateBottom - cancelTop), 0.5f);
  EXPECT_FALSE(g.SaveShown());
  ASSERT_NE(s->oScroll.Get(), nullptr);
  EXPECT_NEAR(s->fPercent, 0, 0.01f);
  // Alabama is at the centre and fully there; the states beyond the sixth below are not drawn.
  ASSERT_NE(s->aryStates[0].Get(), nullptr);
  EXPECT_NEAR(s->RowY(0), s->StateBoxY, 0.5f);
  EXPECT_EQ(s->StateFromX(global::X(50), s->StateBoxY), 0);
  EXPECT_TRUE(s->aryStates[0]->CurrVisible);
  EXPECT_FALSE(s->aryStates[10]->CurrVisible);
  EXPECT_EQ(s->aryStateNames[1]->GetText(), "Alaska");
}

TEST(CreatePlayerScenario, ANameIsTypedOnThePlateAndCutToFourteenCharacters) {
  NewPlayerGame g;
  CreatePlayer* s = g.screen;
  ASSERT_NE(s, nullptr);
  // Typing before the plate is tapped goes nowhere.
  g.Type("Zed");
  EXPECT_EQ(s->sPlayerName, "");
  g.TapPlate();
  EXPECT_TRUE(s->bTextFieldHasFocus);
  EXPECT_TRUE(g.game.Engine().GetInput().TextInputActive());
  EXPECT_EQ(s->mcPlayerName->GetText(), "");  // the field writes the name, not the plate
  g.Type("Anna");
  EXPECT_EQ(s->sPlayerName, "Anna");
  EXPECT_EQ(s->mcNameField->lblName->GetText(), "Anna");

  struct Case { const char* typed; const char* name; };
  const Case cases[] = {
      {"bel Lee Smith", "Annabel Lee Sm"},  // the fifteenth character and later are dropped
      {"x", "Annabel Lee Sm"},             // a full name takes nothing more
  };
  for (const Case& c : cases) {
    g.Type(c.typed);
    EXPECT_EQ(s->sPlayerName, c.name) << c.typed;
  }
  g.Key("Backspace");
  EXPECT_EQ(s->sPlayerName, "Annabel Lee S");
  g.Key("Return");
  EXPECT_FALSE(s->bTextFieldHasFocus);
  EXPECT_FALSE(g.game.Engine().GetInput().TextInputActive());
  g.Type("Q");
  EXPECT_EQ(s->sPlayerName, "Annabel Lee S");
  // Accented letters count as one character each.
  g.TapPlate();
  g.Type("éé");
  EXPECT_EQ(s->sPlayerName, "Annabel Lee Sé");
  // A name finished on the platform's own keyboard arrives through the driver.
  g.game.Driver()->Command("PlayerNameEntered", "Christopher Columbus", "", "", "");
  EXPECT_EQ(s->sPlayerName, "Christopher Co");
}

TEST(CreatePlayerScenario, SaveShowsOnlyWithANameAndAStateAndHidesWhenTheNameIsErased) {
  NewPlayerGame g;
  CreatePlayer* s = g.screen;
  ASSERT_NE(s, nullptr);
  g.TapState(2);
  EXPECT_EQ(s->StateSelected, 2);
  EXPECT_FALSE(g.SaveShown());  // a state alone is not enough
  g.TapPlate();
  g.Type("  ");  // blanks count as a name
  EXPECT_TRUE(g.SaveShown());
  g.Key("Backspace");
  EXPECT_TRUE(g.SaveShown());
  g.Key("Backspace");
  EXPECT_EQ(s->sPlayerName, "");
  EXPECT_FALSE(g.SaveShown());
  g.Key("Return");
  EXPECT_EQ(s->mcPlayerName->GetText(), "Tap to Enter Name");
}

TEST(CreatePlayerScenario, ATapChoosesTheStateUnderTheFingerAndTurnsItToTheCentre) {
  NewPlayerGame g;
  CreatePlayer* s = g.screen;
  ASSERT_NE(s, nullptr);
  platform::Audio::Get().ClearPlayed();
  g.TapState(2);  // Arizona, two rows below the centre
  EXPECT_EQ(s->StateSelected, 2);
  EXPECT_TRUE(s->ChoseAvatar);
  EXPECT_EQ(Plays("Chime"), 1);
  ASSERT_TRUE(g.game.StepUntil([&] { return std::fabs(s->fPercent - 4) < 0.01f; }, 300));
  g.game.Step();  // the drum is drawn in the frame after the scroller arrives
  EXPECT_NEAR(s->RowY(2), s->StateBoxY, 0.5f);
  ASSERT_NE(s->mcStateHighlight.Get(), nullptr);
  EXPECT_TRUE(s->mcStateHighlight->CurrVisible);
  EXPECT_NEAR(s->mcStateHighlight->CurrY, s->StateBoxY, 0.5f);
  // Outside the drum's sides nothing is chosen.
  EXPECT_EQ(s->StateFromX(global::X(3), s->StateBoxY), -1);
  EXPECT_EQ(s->StateFromX(global::X(97), s->StateBoxY), -1);
}

TEST(CreatePlayerScenario, ADragTurnsTheDrumWithoutChoosingAndClicksAsTheStatesPass) {
  NewPlayerGame g;
  CreatePlayer* s = g.screen;
  ASSERT_NE(s, nullptr);
  platform::Audio::Get().ClearPlayed();
  const float x = global::X(50), y0 = s->StateBoxY - 0.3f * s->StateBoxHeight;
  std::vector<std::string> drag = {NewPlayerGame::At("down", x, y0)};
  for (int i = 1; i <= 10; ++i) drag.push_back(NewPlayerGame::At("move", x, y0 + i * 0.05f * s->StateBoxHeight));
  drag.push_back(NewPlayerGame::At("up", x, y0 + 0.5f * s->StateBoxHeight));
  g.Play(drag, 2);
  EXPECT_EQ(s->StateSelected, -1);
  EXPECT_FALSE(s->ChoseAvatar);
  // The fling coasts on and comes to rest; the drum clicked on the way and is silent at rest.
  g.game.Step(600);
  EXPECT_GT(s->fPercent, 2);
  const int turns = static_cast<int>(s->fPercent / 2);
  EXPECT_GE(Plays("SoftClick"), 1);
  EXPECT_LE(Plays("SoftClick"), turns);
  const int clicks = Plays("SoftClick");
  g.game.Step(60);
  EXPECT_EQ(Plays("SoftClick"), clicks);
}

TEST(CreatePlayerScenario, TheDrumClicksOnlyWhenItTurnedMoreThanOneStateSinceTheLastClick) {
  NewPlayerGame g;
  CreatePlayer* s = g.screen;
  ASSERT_NE(s, nullptr);
  // The scroller's first report, from 0 to the start, made no click.
  EXPECT_EQ(Plays("SoftClick"), 0);
  EXPECT_FALSE(s->bFirstTime);
  struct Case { const char* fraction; int clicks; };
  const Case cases[] = {{"0.99", 0}, {"0.985", 0}, {"0.979", 1}, {"0.96", 1}, {"0.958", 2}, {"0.977", 2}, {"0.9789", 3}};
  for (const Case& c : cases) {
    s->Command("Scroll", "0", c.fraction, "", "");
    EXPECT_EQ(Plays("SoftClick"), c.clicks) << c.fraction;
    EXPECT_NEAR(s->fPercent, (1 - global::ParseFloat(c.fraction)) * 100, 0.001f) << c.fraction;
  }
}

TEST(CreatePlayerScenario, AStateThatMovedUnderTheFingerIsNotChosen) {
  NewPlayerGame g;
  CreatePlayer* s = g.screen;
  ASSERT_NE(s, nullptr);
  const float x = global::X(50), y = s->StateBoxY;
  s->TouchEvent(-1, 1, x, y);  // Alabama under the finger
  s->oScroll->MoveToPercent(10);
  ASSERT_TRUE(g.game.StepUntil([&] { return std::fabs(s->fPercent - 10) < 0.01f; }, 300));
  s->TouchEvent(-1, 3, x, y);  // Delaware there now
  EXPECT_EQ(s->StateSelected, -1);
  EXPECT_FALSE(s->ChoseAvatar);
}

TEST(CreatePlayerScenario, SaveStoresTheNameAndStateAndOpensTheCollection) {
  NewPlayerGame g;
  CreatePlayer* s = g.screen;
  ASSERT_NE(s, nullptr);
  g.TapState(1);
  g.TapPlate();
  g.Type("Maya");
  ASSERT_TRUE(g.SaveShown());
  Button* save = s->mcButtonSave;
  g.Play({NewPlayerGame::At("down", save->CurrX, save->CurrY), NewPlayerGame::At("up", save->CurrX, save->CurrY)});
  EXPECT_EQ(g.game.Driver()->CurrentScreenName, "My States");
  EXPECT_EQ(g.game.Driver()->SaveNewScreenData1, "Create Player");
  EXPECT_EQ(g.Ask("GetCurrentProfile"), "3");
  EXPECT_EQ(g.Ask("NameFromProfileNumber", "3"), "Maya");
  EXPECT_EQ(g.Ask("StateFromProfileNumber", "3"), "2");
  EXPECT_EQ(g.Ask("ProfileCreated", "3"), "YES");
  EXPECT_FALSE(g.game.Engine().GetInput().TextInputActive());
}

TEST(CreatePlayerScenario, CancelAndTheBackKeyReturnToTheProfilesStoringNothing) {
  for (bool backKey : {false, true}) {
    NewPlayerGame g;
    CreatePlayer* s = g.screen;
    ASSERT_NE(s, nullptr);
    g.TapState(4);
    g.TapPlate();
    g.Type("Leo");
    if (backKey) {
      g.Play({"back"});
      EXPECT_TRUE(s->BackButtonPressed);
    } else {
      Button* cancel = s->mcButtonCancel;
      g.Play({NewPlayerGame::At("down", cancel->CurrX, cancel->CurrY), NewPlayerGame::At("up", 0, 0)});
    }
    EXPECT_EQ(g.game.Driver()->CurrentScreenName, "Profile Choose") << backKey;
    EXPECT_EQ(g.Ask("ProfileCreated", "3"), "NO") << backKey;
    EXPECT_EQ(g.Ask("StateFromProfileNumber", "3"), "0") << backKey;
    EXPECT_EQ(g.Ask("GetCurrentProfile"), "-1") << backKey;
    EXPECT_FALSE(g.game.Engine().GetInput().TextInputActive()) << backKey;
  }
}

// The five sizes every screen is looked at in: tablet, slim phone, laptop and monitor
// (letterboxed) and a small old phone.
const std::pair<int, int> kSizes[] = {{768, 1024}, {1080, 2340}, {1366, 768}, {2560, 1440}, {480, 800}};

TEST(CreatePlayerScenario, TheWheelIsARingThatIsFullAboveAndBelowAtBothEnds) {
  for (const auto& [w, h] : {kSizes[0], kSizes[2]}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    NewPlayerGame g(w, h);
    CreatePlayer* s = g.screen;
    ASSERT_NE(s, nullptr);
    auto rows = [&](int& above, int& below) {
      above = below = 0;
      for (int i = 0; i < 50; ++i) {
        if (!s->aryStates[i]->CurrVisible) continue;
        if (s->RowY(i) > s->StateBoxY + 1) ++above;
        if (s->RowY(i) < s->StateBoxY - 1) ++below;
      }
    };
    int above = 0, below = 0;
    rows(above, below);
    EXPECT_EQ(above, 3);
    EXPECT_EQ(below, 3);
    // Above Alabama comes Wyoming, then Wisconsin: the alphabet goes round.
    EXPECT_TRUE(s->aryStates[49]->CurrVisible);
    EXPECT_GT(s->RowY(49), s->StateBoxY);
    EXPECT_GT(s->RowY(48), s->RowY(49));
    EXPECT_EQ(s->StateFromX(global::X(50), s->RowY(49)), 49);
    // At the far end of the wheel's travel it is full as well.
    s->oScroll->MoveToPercent(100);
    ASSERT_TRUE(g.game.StepUntil([&] { return s->fPercent > 99.99f; }, 3000)) << s->fPercent;
    g.game.Step();
    rows(above, below);
    EXPECT_EQ(above, 3);
    EXPECT_EQ(below, 3);
    EXPECT_LT(s->RowY(0), s->RowY(49));  // Alabama follows Wyoming
  }
}

TEST(CreatePlayerScenario, TheChooseAStateLabelStandsBetweenThePlateAndTheWheelsFrame) {
  for (const auto& [w, h] : kSizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    NewPlayerGame g(w, h);
    ASSERT_NE(g.screen, nullptr);
    g.game.Step(30);  // the label has faded up
    layout::Rect label, frame, plate;
    for (const layout::Part& p : layout::VisibleParts(g.game.Engine())) {
      if (p.name == "CreatePlayer: ChooseState") label = p.rect;
      else if (p.name == "CreatePlayer: StateBox") frame = p.rect;
      else if (!p.text && layout::Within(p.object, g.screen->mcPlayerName)) plate = p.rect;
    }
    ASSERT_FALSE(label.Empty());
    ASSERT_FALSE(frame.Empty());
    ASSERT_FALSE(plate.Empty());
    // Screen rows run downwards: plate, then the label, then the frame.
    EXPECT_LE(label.bottom, frame.top) << layout::Describe(label) << " over the frame " << layout::Describe(frame);
    EXPECT_GE(label.top, plate.bottom) << layout::Describe(label) << " over the plate " << layout::Describe(plate);
  }
}

TEST(CreatePlayerScenario, ATapOnTheNameBringsUpTheOnScreenKeyboardAndItsKeysTypeTheName) {
  for (const auto& [w, h] : {kSizes[0], kSizes[2]}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    NewPlayerGame g(w, h);
    CreatePlayer* s = g.screen;
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->KeyboardShown());
    EXPECT_TRUE(s->lblChooseState->CurrVisible);
    g.TapPlate();  // a mouse, and no real key pressed yet in this run
    ASSERT_TRUE(s->KeyboardShown());
    EXPECT_TRUE(s->bTextFieldHasFocus);
    EXPECT_FALSE(s->lblChooseState->CurrVisible);  // the wheel it names is under the keyboard
    platform::Audio::Get().ClearPlayed();
    const float percent = s->fPercent;
    struct Case { const char* key; const char* name; };
    const Case cases[] = {
        {"A", "A"}, {"N", "An"}, {"N", "Ann"}, {"A", "Anna"}, {"Space", "Anna "}, {"L", "Anna L"},
        {"E", "Anna Le"}, {"Backspace", "Anna L"}, {"E", "Anna Le"}, {"E", "Anna Lee"},
    };
    for (const Case& c : cases) {
      g.TapKey(c.key);
      EXPECT_EQ(s->sPlayerName, c.name) << c.key;
    }
    EXPECT_EQ(Plays("ButtonClick"), 10);
    EXPECT_EQ(s->mcNameField->lblName->GetText(), "Anna Lee");
    // The keys lie over the wheel, which neither turned nor chose a state under them.
    EXPECT_EQ(s->StateSelected, -1);
    EXPECT_NEAR(s->fPercent, percent, 0.01f);
    // The name keeps its fourteen characters.
    for (const char* key : {"Space", "M", "A", "R", "I", "E", "X", "Y"}) g.TapKey(key);
    EXPECT_EQ(s->sPlayerName, "Anna Lee Marie");
    g.TapKey("Done");
    EXPECT_FALSE(s->KeyboardShown());
    EXPECT_FALSE(s->bTextFieldHasFocus);
    EXPECT_TRUE(s->lblChooseState->CurrVisible);
    EXPECT_EQ(s->sPlayerName, "Anna Lee Marie");
    // With the keyboard gone the wheel takes taps again, and Save shows.
    g.TapState(1);
    EXPECT_EQ(s->StateSelected, 1);
    EXPECT_TRUE(g.SaveShown());
  }
}

TEST(CreatePlayerScenario, ARealKeyboardTakesOverAndAFingerStillGetsTheOnScreenKeyboard) {
  NewPlayerGame g;
  CreatePlayer* s = g.screen;
  ASSERT_NE(s, nullptr);
  g.TapPlate();
  ASSERT_TRUE(s->KeyboardShown());
  // Typing on a real keyboard: the on-screen one goes, the typing goes on.
  g.Type("Bo");
  g.game.Step();
  EXPECT_FALSE(s->KeyboardShown());
  EXPECT_TRUE(s->bTextFieldHasFocus);
  EXPECT_EQ(s->sPlayerName, "Bo");
  g.Key("Backspace");
  EXPECT_EQ(s->sPlayerName, "B");
  g.Key("Return");
  EXPECT_FALSE(s->bTextFieldHasFocus);
  // A keyboard is in use now: a click on the plate just focuses the field.
  g.TapPlate();
  EXPECT_TRUE(s->bTextFieldHasFocus);
  EXPECT_FALSE(s->KeyboardShown());
  g.Type("en");
  EXPECT_EQ(s->sPlayerName, "Ben");
  g.Key("Return");
  // A finger on the plate means a touch screen: the on-screen keyboard comes up.
  g.FingerOnPlate();
  EXPECT_TRUE(s->bTextFieldHasFocus);
  EXPECT_TRUE(s->KeyboardShown());
  g.TapKey("Backspace");
  EXPECT_EQ(s->sPlayerName, "Be");
  // A tap outside the keyboard and the plate ends the typing and takes the keyboard away.
  g.Play({NewPlayerGame::At("down", global::X(50), global::Y(2)), NewPlayerGame::At("up", global::X(50), global::Y(2))});
  EXPECT_FALSE(s->bTextFieldHasFocus);
  EXPECT_FALSE(s->KeyboardShown());
}

TEST(CreatePlayerScenario, TheOnScreenKeysAreBigApartAndInsideTheFrameAtEverySize) {
  for (const auto& [w, h] : kSizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    NewPlayerGame g(w, h);
    CreatePlayer* s = g.screen;
    ASSERT_NE(s, nullptr);
    g.TapPlate();
    ASSERT_TRUE(s->KeyboardShown());
    const std::vector<OnScreenKeyboard::Key>& keys = s->mcKeyboard->Keys();
    ASSERT_EQ(keys.size(), 29u);  // 26 letters, Backspace, the space bar and Done
    TavSprite* frame = s->mcStateBox;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const OnScreenKeyboard::Key& k = keys[i];
      // A letter key is at least a tenth of the game area wide less its gaps, and as tall.
      EXPECT_GE(k.width, 0.09f * global::GameWidth()) << k.value;
      EXPECT_GE(k.height, 0.09f * global::GameWidth()) << k.value;
      EXPECT_LT(std::fabs(k.x - frame->CurrX) + k.width / 2, frame->CurrWidth() / 2) << k.value;
      EXPECT_LT(std::fabs(k.y - frame->CurrY) + k.height / 2, frame->CurrHeight() / 2) << k.value;
      for (std::size_t j = i + 1; j < keys.size(); ++j) {
        const bool apart = std::fabs(k.x - keys[j].x) >= (k.width + keys[j].width) / 2 ||
                           std::fabs(k.y - keys[j].y) >= (k.height + keys[j].height) / 2;
        EXPECT_TRUE(apart) << k.value << " and " << keys[j].value;
      }
    }
  }
}

class CreatePlayerPictures : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(CreatePlayerPictures, TheScreenWithANameBeingTypedAndAChosenState) {
  const auto [w, h] = GetParam();
  NewPlayerGame g(w, h);
  CreatePlayer* s = g.screen;
  ASSERT_NE(s, nullptr);
  const std::filesystem::path folder = std::filesystem::path(FIFTYUP_TEST_TOOL_DIR) / "players";
  std::filesystem::create_directories(folder);
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  g.game.Step(1, true);
  EXPECT_TRUE(g.game.Engine().SaveScreenshot((folder / ("create-player-" + size + ".png")).string()));
  g.TapState(3);
  g.game.StepUntil([&] { return std::fabs(s->fPercent - 6) < 0.01f; }, 300);
  g.game.Step();
  g.TapPlate();
  g.Type("Annabel Lee");
  g.game.Step(1, true);
  EXPECT_TRUE(g.game.Engine().SaveScreenshot((folder / ("create-player-typed-" + size + ".png")).string()));
  // Every drawn state lies inside the frame's opening, and seven rows are drawn: the chosen
  // state at the centre and three on either side.
  int drawn = 0;
  for (int i = 0; i < 50; ++i) {
    if (!s->aryStates[i]->CurrVisible) continue;
    ++drawn;
    EXPECT_LT(std::fabs(s->RowY(i) - s->StateBoxY), CreatePlayer::kDrumInnerHalfHeight * s->StateBoxHeight) << i;
  }
  EXPECT_EQ(drawn, 7);
}

INSTANTIATE_TEST_SUITE_P(Screens, CreatePlayerPictures,
                         ::testing::Values(std::make_pair(768, 1024), std::make_pair(1080, 2340)));

}  // namespace
