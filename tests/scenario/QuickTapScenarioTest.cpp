// SPDX-License-Identifier: GPL-3.0-or-later
// Taps that land and lift within one frame (a quick mouse click, a light tap on a slow frame)
// reach every kind of control headless on the real game, by mouse and by finger: a menu button,
// a popup button, an answer box of the stacking game, a state on the Map It map, a switch.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "bonus/BonusGameMapIt.h"
#include "framework/global.h"
#include "players/EditPlayers.h"
#include "players/Settings.h"
#include "shell/Main.h"
#include "shell/MainMenu.h"
#include "shell/Popup.h"
#include "stackgame/StackGame.h"
#include "study/QuestionBox.h"
#include "support/GameHarness.h"

namespace {

// Each test drives the real game once per input way, with a new harness for each pass so that
// nothing in memory carries over from mouse to finger. A tap is not injected at once: the tapper
// leaves it in a shared slot, and an input hook turns it into a press and a release during the
// next engine step. The tests therefore bring the screen to a state that accepts input first, tap
// second, and then check what the control did.
enum class Way { Mouse, Finger };
const char* Name(Way w) { return w == Way::Mouse ? "mouse" : "finger"; }

// Presses and releases at a game position within one frame, then runs a few frames.
class QuickTapper {
 public:
  // The hook captures its own copy of the shared pointer, not the tapper. The tests declare the
  // tapper after the harness, so it is destroyed first, and the slot has to outlive it for as long
  // as the engine holds the hook.
  explicit QuickTapper(GameHarness& game) : game_(game) {
    auto pending = pending_;
    game.Engine().AddInputHook([pending] {
      if (!pending->has_value()) return;
      // Copies the values out, so emptying the slot on the next line leaves them intact. Emptying
      // it makes the tap fire once; otherwise each later frame would press again.
      const auto [way, x, y] = **pending;
      pending->reset();
      platform::Input& input = platform::Engine::Get().GetInput();
      if (way == Way::Mouse) {
        input.MouseButton(true, x, y);
        input.MouseButton(false, x, y);
      } else {
        // Both events carry the same finger id, which makes them one touch that begins and ends,
        // not two fingers.
        input.Finger({11, platform::TouchPhase::Began, x, y});
        input.Finger({11, platform::TouchPhase::Ended, x, y});
      }
    });
  }
  // Takes game coordinates and adds the letterbox margins, since the input wants screen positions.
  // With the default, 4 frames run: one to deliver the tap and 3 for the game to react.
  void Tap(Way pWay, float pX, float pY, int pFramesAfter = 3) {
    *pending_ = Pending{pWay, pX + global::LetterBoxWidth(), pY + global::LetterBoxHeight()};
    game_.Step(1 + pFramesAfter);
  }

 private:
  struct Pending {
    Way way;
    float x, y;
  };
  GameHarness& game_;
  // Empty means no tap is waiting.
  std::shared_ptr<std::optional<Pending>> pending_ = std::make_shared<std::optional<Pending>>();
};

HarnessOptions StartOn(const std::string& pScreen) {
  HarnessOptions o;
  o.startScreen = pScreen;
  return o;
}

// Returns null when the screen reached is not a T, which is why callers assert on the result. A
// timeout of the 400-frame wait is not reported here.
template <class T>
T* OpenScreen(GameHarness& game, const std::string& pName) {
  game.StepUntil([&] { return game.Driver() && game.Driver()->CurrentScreenName == pName; }, 400);
  game.Step(90);
  return dynamic_cast<T*>(game.Driver()->CurrentScreen.Get());
}

}  // namespace

TEST(QuickTapScenario, AMenuButtonOpensItsScreen) {
  for (Way way : {Way::Mouse, Way::Finger}) {
    GameHarness game(StartOn("Main Menu"));
    QuickTapper tapper(game);
    MainMenu* menu = OpenScreen<MainMenu>(game, "Main Menu");
    ASSERT_NE(menu, nullptr);
    const Button* info = menu->mcButtonInfo;
    ASSERT_NE(info, nullptr);
    tapper.Tap(way, info->CurrX, info->CurrY);
    EXPECT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Info"; }, 120)) << Name(way);
  }
}

TEST(QuickTapScenario, ARowOpensItsQuestionAndThePopupsButtonAnswersIt) {
  for (Way way : {Way::Mouse, Way::Finger}) {
    GameHarness game(StartOn("Edit Players"));
    QuickTapper tapper(game);
    game.Step();
    Main* driver = game.Driver();
    // The name and state commands carry no profile number, so the profile has to be selected
    // before them.
    for (int profile : {1, 2}) {
      driver->Command("SetCurrentProfile", std::to_string(profile), "", "", "");
      driver->Command("SetPlayerName", profile == 1 ? "ANNA" : "BEN", "", "", "");
      driver->Command("SetPlayerState", "5", "", "", "");
    }
    EditPlayers* screen = OpenScreen<EditPlayers>(game, "Edit Players");
    ASSERT_NE(screen, nullptr);
    // Rows count from 0, so index 1 is profile 2, the one whose removal is checked at the end.
    const Button* ben = screen->aryButtons[1];
    tapper.Tap(way, ben->CurrX, ben->CurrY);
    ASSERT_TRUE(screen->ShowingConfirmPopup) << Name(way);
    game.Step(40);
    const Button* yes = screen->mcPopupConfirm->aryButtons[0];
    ASSERT_EQ(yes->GetValue(), "Yes");
    // The popup's button is read by its global position, which includes the letterbox. Tap adds
    // those margins itself, so they are taken off here.
    tapper.Tap(way, yes->CurrPosGlobal.x - global::LetterBoxWidth(), yes->CurrPosGlobal.y - global::LetterBoxHeight());
    game.StepUntil([&] { return !screen->ShowingConfirmPopup; }, 120);
    EXPECT_EQ(driver->Command("ProfileCreated", "2", "", "", ""), "NO") << Name(way);
  }
}

TEST(QuickTapScenario, AnAnswerBoxTakesTheAnswer) {
  for (Way way : {Way::Mouse, Way::Finger}) {
    GameHarness game(StartOn("Main Menu"));
    QuickTapper tapper(game);
    game.Step();
    Main* driver = game.Driver();
    driver->Command("SetCurrentProfile", "2", "", "", "");
    driver->Command("SetPlayerName", "ROSA", "", "", "");
    driver->Command("DontShowInstructionsStack", "", "", "", "");
    driver->Command("NewScreen", "Stack Game", "next", "Main Menu", "");
    game.StepUntil([&] { return !driver->Transitioning; }, 120);
    auto* sg = dynamic_cast<StackGame*>(driver->CurrentScreen.Get());
    ASSERT_NE(sg, nullptr);
    ASSERT_TRUE(game.StepUntil(
        [&] {
          // Ready means the question is up and all its states exist and stand still. The limit of
          // 60 * 30 is 1800 frames, 30 seconds at 60 fps.
          if (!sg->QuestionShowing) return false;
          for (const auto& s : sg->aryStateChoices)
            if (!s || s->MovingTarget) return false;
          return true;
        },
        60 * 30));
    game.Step(30);
    // Box 2 may be right or wrong; the check only asks whether an answer was taken.
    tapper.Tap(way, QuestionBox::SlotX(2), global::StateBoxY());
    EXPECT_TRUE(sg->mcQuestionBox->AnswerChosen) << Name(way);
  }
}

TEST(QuickTapScenario, AStateOnTheMapIsFound) {
  for (Way way : {Way::Mouse, Way::Finger}) {
    GameHarness game(StartOn("Main Menu"));
    QuickTapper tapper(game);
    game.Step();
    Main* driver = game.Driver();
    driver->Command("SetCurrentProfile", "3", "", "", "");
    driver->Command("SetPlayerName", "MILO", "", "", "");
    driver->Command("DontShowInstructionsMapIt", "", "", "", "");
    driver->Command("NewScreen", "Map It", "next", "", "");
    game.StepUntil([&] { return !driver->Transitioning; }, 120);
    auto* m = dynamic_cast<BonusGameMapIt*>(driver->CurrentScreen.Get());
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return m->QuestionShowing; }, 60 * 12));
    // Aims at the position the game itself holds for the state, so the tap should score exactly
    // one point.
    tapper.Tap(way, m->StateRealX, m->StateRealY);
    EXPECT_EQ(m->Score, 1) << Name(way);
  }
}

TEST(QuickTapScenario, ASwitchFlips) {
  for (Way way : {Way::Mouse, Way::Finger}) {
    GameHarness game(StartOn("Settings"));
    QuickTapper tapper(game);
    Settings* settings = OpenScreen<Settings>(game, "Settings");
    ASSERT_NE(settings, nullptr);
    const Button* music = settings->mcButtonMusic;
    tapper.Tap(way, music->CurrX, music->CurrY);
    // One flip has to end at NO, so both passes rely on the music being on at the start. A tap
    // counted twice would switch it back.
    EXPECT_EQ(game.Driver()->GetKey("MusicOn"), "NO") << Name(way);
    EXPECT_EQ(settings->mcButtonMusic->GetText(), "Music: OFF") << Name(way);
  }
}
