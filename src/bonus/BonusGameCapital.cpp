// SPDX-License-Identifier: GPL-3.0-or-later
#include "bonus/BonusGameCapital.h"

#include <algorithm>
#include <cmath>

#include "facts/StateData.h"
#include "framework/SuperGlobal.h"
#include "framework/global.h"
#include "physics/TavPhysics.h"

namespace {
// Runs a falling-object matching game as a chain of timed targets and physics messages that arrive
// in Command. Set builds the screen and leads to the level popup, whose fade-up creates the
// countdown and queues the static pre-fill objects. When the popup has closed, StartGame lets them
// fall, and once the Go word is destroyed NextObject drops objects and re-arms its own timer. Taps
// pair a state with a box through sStateNameLastTouched and StateWasLastTouched, and Match scores
// the pair. A destroyed state leads to GameOver, which starts the steps of ShowResult.
std::string Int(int v) { return std::to_string(v); }
std::string Num(float v) { return global::FloatToString(v); }
constexpr float kLayerCountdownReady = 150, kLayerCountdownSet = 152, kLayerCountdownGo = 154;

// One row per difficulty, copied into the members by HideDifficultyPopup. From there delay shrinks
// towards minDelay and gearSpeed grows towards gearSpeedMax. label is shown during play, capitals
// in the result box.
struct Level {
  const char* label;
  const char* capitals;
  int prefill;
  float delay, minDelay, gearSpeed, gearSpeedMax;
  int minNumStates;
};
constexpr Level kLevels[3] = {{"Easy", "EASY", 4, 7.2f, 1.4f, 44, 198, 1},
                              {"Medium", "MEDIUM", 6, 5.4f, 1.2f, 66, 209, 2},
                              {"Hard", "HARD", 9, 3.6f, 1, 88, 220, 2}};
}  // namespace

// ---------------------------------------------------------------- set-up

void BonusGameCapital::Set(TavObject* pParent, const std::string&, const std::string&, TavPhysics* pPhysics) {
  SetUpScreen(pParent, pPhysics);
  StateDelay = 7;
  // Objects are built static until DropStates clears this, so the pre-fill hangs still while the
  // level is being chosen.
  BuildStaticStates = true;
  StateMaxWidth = StateMaxHeight = global::Conv(130);
  sStateNameLastTouched = "";
  StateWasLastTouched = true;
  IsWarning = false;

  TavSprite* hazard = NewObject<TavSprite>("BonusGameCapital: Hazard");
  hazard->ScaleFactor = global::ResScaleFactor(true, true);
  hazard->Set("Hazard" + global::ResPostfix(true, true));
  AddChild(hazard, 5, true);
  hazard->SetWidth(global::Conv(192), true);
  hazard->TargetDelegate = this;
  hazard->AlphaAdjust = 0.8f;
  hazard->SetAlpha(1);
  hazard->SetRot(90);
  mcHazard = hazard;

  TavText* level = NewObject<TavText>("BonusGameCapital: lblDifficulty");
  level->Set(this, global::FontMain(), "", "center", "center", 1000);
  AddChild(level, kLayerHeadsUp, true);
  level->SetMaxCharacters(20);
  level->SetScale(global::Conv(0.4f));
  level->SetColor(1, 1, 1);
  // Just under the title picture when that reaches further down (wide screens), so the level
  // never sits on the title.
  float levelY = global::Y(100) - global::Conv(70) - 0.9f * SuperGlobal::SafeSpaceMarginTop();
  if (PageHeader* header = mcPageHeader)
    if (TavSprite* picture = header->mcPageHeader)
      levelY = std::min(levelY, picture->CurrY - picture->CurrHeight() / 2 - global::Conv(16));
  level->SetXY(global::X(50), levelY);
  lblDifficulty = level;

  TavText* message = NewObject<TavText>("BonusGameCapital: lblMessage");
  message->Set(this, global::FontMain(), "", "center", "top", 1000);
  message->DropShadow(true);
  message->SetWordWrap(30);
  AddChild(message, 5, true);
  message->SetMaxCharacters(100);
  message->SetColor(1, 1, 1);
  message->SetXY(global::X(50), global::Conv(90));
  message->SetScale(global::Conv(0.4f));
  message->AlphaAdjust = 0.8f;
  message->SetAlpha(1);
  message->SetLineSpacing(-0.05f);
  lblMessage = message;

  if (TavPhysics* physics = mcPhysics) {
    // BuildGears returns the x at which the hazard is placed, so the gears have to be built before
    // the sign can be positioned.
    const float lastGearX = physics->BuildGears();
    hazard->SetXYRot(lastGearX, global::Y(29.2f), 90);
    physics->BuildCapitalWalls();
  }

  if (InstructionsWanted()) ShowInstructionsPopup();
  else ShowDifficultyPopup();
}

void BonusGameCapital::ShowDifficultyPopup() {
  if (ShowingDifficultyPopup || DifficultySelected) return;
  Popup* popup = NewObject<Popup>("BonusGameCapital: DifficultyPopup");
  // These words come back to Command as Popup-Easy, Popup-Med and Popup-Hard, so a change here
  // needs the same change there.
  popup->Set(this, "Easy|Med|Hard", true);
  popup->Delegate = this;
  AddChild(popup, kLayerDifficultyPopup, true);
  popup->SetXY(global::X(50), global::Y(50));
  popup->AddSpeech("Select your difficulty level for " + Title() + ".");
  mcPopupDifficulty = popup;
  ShowingDifficultyPopup = true;
}

// Takes a level from 1 to 3, and the first choice wins: a second press finds DifficultySelected
// set and does nothing. This only copies the settings and asks the popup to close; the game starts
// later, from the PopupClosed command.
void BonusGameCapital::HideDifficultyPopup(int pLevel) {
  if (DifficultySelected || pLevel < 1 || pLevel > 3) return;
  DifficultySelected = true;
  const Level& level = kLevels[pLevel - 1];
  DifficultyLevel = pLevel;
  if (TavText* label = lblDifficulty) label->SetText(level.label);
  NumPrefillStates = level.prefill;
  StateDelay = level.delay;
  MinDelay = level.minDelay;
  GearSpeed = level.gearSpeed;
  GearSpeedMax = level.gearSpeedMax;
  MinNumStates = level.minNumStates;
  if (PageHeader* header = mcPageHeader) {
    // PrefillStates has already queued four objects, so only the surplus is added: none on Easy,
    // numbers 5 and 6 on Medium, 5 to 9 on Hard. The BuildStatesCompleted after them calls
    // DropStates again for this second batch.
    for (int n = 5; n <= NumPrefillStates; ++n) header->AddTarget("BuildState-" + Int(n) + ",.2,linear", false);
    if (NumPrefillStates > 4) header->AddTarget("BuildStatesCompleted,.2,iState", false);
  }
  Driver("sound", "Crowd", "On");
  if (Popup* popup = mcPopupDifficulty) popup->Close();
  if (Button* exit = mcButtonExit) exit->Show();
  if (TavPhysics* physics = mcPhysics) physics->SetGearSpeed(GearSpeed);
}

// The pre-fill objects wait static above the top edge until the level is chosen; then they
// fall onto the gears together.
void BonusGameCapital::PrefillStates() {
  RandomStateX = global::X(24);
  RandomStateY = global::Y(113);
  PageHeader* header = mcPageHeader;
  if (!header) return;
  header->ClearTarget();
  for (int n = 1; n <= 4; ++n) header->AddTarget("BuildState-" + Int(n) + ",.1,linear", false);
  header->AddTarget("BuildStatesCompleted,.1,linear", false);
}

// Reached at the end of a pre-fill batch and from StartGame. While the popup is up it returns at
// once, which keeps the objects hanging; later it releases them, and new objects are built moving.
void BonusGameCapital::DropStates() {
  if (ShowingDifficultyPopup) return;
  BuildStaticStates = false;
  if (TavPhysics* physics = mcPhysics) physics->MakeAllStatesDynamic();
}

void BonusGameCapital::StartGame() {
  TavPhysics* physics = mcPhysics;
  if (physics) physics->GearCollidersOn();
  // From here on a PHYSICS-StateDestroyed message ends the game; before this it is ignored.
  // GameStarted, which opens the taps, is set later, when the countdown is over.
  bGameStart = true;
  iCurrentHighScore = global::ParseInt(Driver("HighScoreCapitalDrop", Int(DifficultyLevel)), -1);
  BuildHeadsUp("Score", "0", iCurrentHighScore < 0 ? "---" : Int(iCurrentHighScore), kLayerHeadsUp, 12.8f,
               0.38f);
  for (TavText* caption : {lblScoreLabel.Get(), lblScore.Get(), lblScoreBestLabel.Get(), lblScoreBest.Get()})
    if (caption) caption->SetXY(std::trunc(caption->CurrX), caption->CurrY);
  DropStates();
  AddTarget("ReadySetGo,.5,linear", true);
}

// ---------------------------------------------------------------- play

void BonusGameCapital::NextObject(bool pPrefill) {
  TavPhysics* physics = mcPhysics;
  if (!physics) return;
  const float x = pPrefill ? global::X(SuperGlobal::RandomNumber(24, 66, true)) : global::X(20);
  // A new object starts above the highest one and never below the top edge. With a game height of
  // 1000 and StateMaxHeight 130, a highest object at 300 gives 430, which is raised to 1430; one
  // at 1200 gives 1330, which stays.
  float y = physics->HighestStateY() + StateMaxHeight;
  if (y < global::GameHeight()) y += global::GameHeight();

  const std::string all = physics->StateIDsOnScreen(99999.9f);
  std::string low = physics->StateIDsOnScreen(0.56f * global::GameHeight());
  const std::string caps = physics->CapitalsOnScreen();
  // The warning is decided before the capitals are subtracted from low, so a low state raises it
  // even when its box is already there.
  if (low.empty()) WarningStop();
  else WarningStart();
  // bare keeps the states that have no box yet, and low is cut down in the same way. So nw counts
  // states lacking a box, nl the low ones among them, na the states and nc the boxes.
  const std::string bare = SuperGlobal::SubtractList(all, caps, ",");
  low = SuperGlobal::SubtractList(low, caps, ",");
  const int nw = SuperGlobal::ListSize(bare, ","), nl = SuperGlobal::ListSize(low, ",");
  const int na = SuperGlobal::ListSize(all, ","), nc = SuperGlobal::ListSize(caps, ",");

  // A new state comes only when no low state needs a box and the boxes outnumber the states, or
  // there is no state at all. One state and two boxes lead here; one of each goes on to the next
  // branch.
  if (nl == 0 && (na == 0 || na < nc)) {
    const int id = global::ParseInt(Driver("RandomState", all), 0);
    if (id > 0) physics->BuildState(id, x, y, 0, BuildStaticStates, StateMaxWidth, StateMaxHeight);
  } else if (nl == 0) {
    const int r = static_cast<int>(SuperGlobal::RandomNumber(1, 100, true));
    // With three or more states lacking a box, the box is taken from bare and so has a match. With
    // one or two, a roll above 40 gives a random capital instead, which may match nothing; with
    // none, the capital is random whatever the roll.
    if (nw <= 2 && (nw == 0 || r > 40)) {
      physics->BuildCapitalBox(static_cast<int>(SuperGlobal::RandomNumber(1, 50, true)), x, y, BuildStaticStates);
    } else if (!bare.empty()) {
      physics->BuildCapitalBox(global::ParseInt(SuperGlobal::GetRandomFromList(bare, ","), 0), x, y,
                               BuildStaticStates);
    }
  } else {
    // List items count from 1: every low state gets its own box, stacked upwards.
    for (int i = 1; i <= nl; ++i) {
      const int id = global::ParseInt(SuperGlobal::GetFromList(low, i, ","), 0);
      if (id >= 1 && id <= StateData::kStateCount)
        physics->BuildCapitalBox(id, x, y + static_cast<float>(i - 1) * global::Conv(80), BuildStaticStates);
    }
  }

  // Pre-fill calls speed the game up too. On Easy the first call after the choice takes the gears
  // from 44 to 44.44 and the delay from 7.2 to 7.128. What earlier calls did to the default values
  // is overwritten when the level is chosen.
  GearSpeed = std::min(GearSpeedMax, GearSpeed * 1.01f);
  physics->SetGearSpeed(GearSpeed);
  StateDelay = std::max(MinDelay, StateDelay * 0.99f);
  if (pPrefill) return;
  // The counts date from before this call's object. Several low states in need, or a nearly empty
  // screen, cut the wait to 0.25. On Easy one state or one box is still nearly empty; on Medium
  // and Hard two are.
  RealStateDelay = (nl > 1 || na <= MinNumStates || nc <= MinNumStates) ? 0.25f : StateDelay;
  if (PageHeader* header = mcPageHeader)
    header->AddTarget("RandomState," + Num(RealStateDelay) + ",linear", true);
}

// A state completes a pair only if the last tap was the box of that same state. Any other tap
// replaces the selection without a penalty: Ohio's box and then Ohio match, but if Iowa is tapped
// in between, Ohio becomes a new selection. Match is followed by an empty name, which cannot pair
// with the next tap because empty names are rejected.
void BonusGameCapital::StateTapped(const std::string& pName) {
  if (!GameStarted || IsGameOver || ShowingExitPopup || ShowingDifficultyPopup || pName.empty()) return;
  if (StateWasLastTouched || pName != sStateNameLastTouched) {
    Driver("sound", "Select1");
    StateWasLastTouched = true;
    sStateNameLastTouched = pName;
    if (TavText* message = lblMessage)
      message->SetText(SuperGlobal::UserAction() + " the CAPITAL of " + pName);
    return;
  }
  Match(pName);
  sStateNameLastTouched = "";
}

// The mirror of StateTapped. pName is the state the box belongs to, not the capital, so both
// handlers compare state names; the capital is looked up by ID for the message.
void BonusGameCapital::CapitalTapped(const std::string& pStateID, const std::string& pName) {
  if (!GameStarted || IsGameOver || ShowingExitPopup || ShowingDifficultyPopup || pName.empty()) return;
  const std::string capital = Driver("StateData", pStateID, "capital");
  if (StateWasLastTouched && pName == sStateNameLastTouched) {
    Match(pName);
    sStateNameLastTouched = "";
    return;
  }
  Driver("sound", "Select1");
  StateWasLastTouched = false;
  sStateNameLastTouched = pName;
  if (TavText* message = lblMessage)
    message->SetText(SuperGlobal::UserAction() + " the STATE whose capital is " + capital);
}

void BonusGameCapital::Match(const std::string& pStateName) {
  Driver("sound", "CorrectAnswer", "0.6");
  if (TavText* message = lblMessage) message->SetText("");
  if (TavPhysics* physics = mcPhysics) physics->MakeStateNameGhost(pStateName, true, true);
  ++Score;
  if (TavText* score = lblScore) score->SetText(Int(Score));
}

// ---------------------------------------------------------------- the hazard warning

void BonusGameCapital::WarningStart() {
  // NextObject calls this on each drop while a state is low. The flag lets only the first call
  // through, so a running pulse is not restarted.
  if (IsWarning) return;
  IsWarning = true;
  if (TavSprite* hazard = mcHazard) hazard->AddTarget("Warning,.1,linear", true);
}

void BonusGameCapital::WarningStop() {
  if (!IsWarning) return;
  IsWarning = false;
  if (TavSprite* hazard = mcHazard) hazard->AddTarget("WarningCancel,.8,linear,,,,,,,.8", true);
}

// ---------------------------------------------------------------- the end

void BonusGameCapital::GameOver() {
  if (IsGameOver) return;
  if (ShowingExitPopup) RemoveExitPopup();
  if (Score > 0) Driver("sound", "LevelCompleted", "0.9");
  for (TavText* label : {lblScoreLabel.Get(), lblScore.Get(), lblScoreBestLabel.Get(), lblScoreBest.Get(),
                         lblDifficulty.Get(), lblMessage.Get()})
    if (label) label->SetVisible(false, true);
  if (Button* exit = mcButtonExit) exit->Hide();
  IsGameOver = true;
  // iCurrentHighScore is left at the best from before this game, which the result box shows when
  // there is no new one. IsGameOver is already set, so the score is submitted once.
  bNewBest = Driver("SubmitScoreCapitalDrop", Int(Score), Int(DifficultyLevel)) == "YES";
  if (PageHeader* header = mcPageHeader) header->ClearTarget();
  ShowResultBox(false);
  AddTarget("GameOver1,1,linear", true);
}

void BonusGameCapital::ShowResult(const std::string& pStep) {
  TavPhysics* physics = mcPhysics;
  const float caption = global::Conv(0.5f);
  const float boxHalf = mcLevelCompleted ? mcLevelCompleted->CurrHeight() / 2 : global::Y(27.5f);
  const float boxY = mcLevelCompleted ? mcLevelCompleted->CurrY : global::Y(50);
  // The later rows hang from the score's position. The fallback gives the same place: the caption
  // is 128 below the box top and the score 87 below the caption, 215 together.
  const float scoreY = lbCompletedScore ? lbCompletedScore->CurrY : boxY + boxHalf - global::Conv(215);
  if (pStep == "GameOver1") {
    lbCompletedTitle = Label("lblLevelCompleted", "Game Over", global::X(50),
                             global::Y(50) + boxHalf - global::Conv(50), 0.65f * global::ScreenScale(),
                             kLayerResult, kTitleColor);
    AddTarget("GameOver2,.5,linear", true);
  } else if (pStep == "GameOver2") {
    Driver("sound", "MediumThud");
    lbCompletedScoreLabel = Label("lbCompletedScoreLabel", "Score:", global::X(50),
                                  boxY + boxHalf - global::Conv(128), caption, kLayerResult, kCaptionColor);
    lbCompletedScore = Label("lbCompletedScore", Int(Score), global::X(50),
                             lbCompletedScoreLabel->CurrY - global::Conv(87), global::ScreenScale(), kLayerResult);
    if (Score > 0 && physics)
      physics->StarShower(std::trunc(global::X(50)), lbCompletedScore->CurrY, global::Conv(44), 1);
    AddTarget("GameOver3,.5,linear", true);
  } else if (pStep == "GameOver3") {
    TavText* label = Label("lbCompletedHighScoreLabel", "High Score:", global::X(50), scoreY - global::Conv(113),
                           caption, kLayerResult, kCaptionColor);
    lbCompletedHighScoreLabel = label;
    if (Score > 0 && bNewBest) {
      Driver("sound", "Chime");
      label->SetXY(global::X(50), scoreY - global::Conv(135));
      label->SetColor(kNewBestColor[0], kNewBestColor[1], kNewBestColor[2]);
      label->SetText("New High Score!");
      if (physics) physics->StarShower(std::trunc(global::X(50)), label->CurrY, global::Conv(10), 0.5f);
    } else {
      Driver("sound", "MediumThud");
      lbCompletedHighScore = Label("lbCompletedHighScore", Int(std::max(0, iCurrentHighScore)), global::X(50),
                                   label->CurrY - global::Conv(49), caption, kLayerResult);
    }
    AddTarget("GameOver4,.5,linear", true);
  } else if (pStep == "GameOver4") {
    Driver("sound", "MediumThud");
    lbCompletedDifficultyLabel = Label("lbCompletedDifficultyLabel", "Difficulty:", global::X(50),
                                       scoreY - global::Conv(238), caption, kLayerResult, kCaptionColor);
    lbCompletedDifficulty =
        Label("lbCompletedDifficulty", kLevels[std::clamp(DifficultyLevel, 1, 3) - 1].capitals, global::X(50),
              lbCompletedDifficultyLabel->CurrY - global::Conv(49), caption, kLayerResult);
    AddTarget("GameOver5,.5,linear", true);
  } else if (pStep == "GameOver5") {
    MakeResultButtons();
  }
}

// The header's queue holds the pre-fill and drop timers, so it is emptied before the screen is
// left.
void BonusGameCapital::ExitGame() {
  if (PageHeader* header = mcPageHeader) header->ClearTarget();
  BonusGame::ExitGame();
}

// ---------------------------------------------------------------- touches and commands

void BonusGameCapital::BackKey() {
  if (ShowingDifficultyPopup && !ShowingExitPopup) {
    ExitGame();
    return;
  }
  BonusGame::BackKey();
}

void BonusGameCapital::AddFocusTargets(std::vector<FocusTarget>& pTargets) {
  if (GameStarted && !IsGameOver) AddBodyTargets(pTargets, true);
}

std::string BonusGameCapital::Command(const std::string& pCommand, const std::string& pParam1,
                                      const std::string& pParam2, const std::string& pParam3,
                                      const std::string& pParam4) {
  if (pCommand == "TargetCompleted") {
    const std::string& step = pParam1;
    if (step == "ShowDifficultyPopup") {
      ShowDifficultyPopup();
    } else if (step.rfind("BuildState-", 0) == 0) {
      NextObject(true);
    } else if (step == "BuildStatesCompleted") {
      DropStates();
    } else if (step == "RandomState") {
      if (!IsGameOver) NextObject(false);
    } else if (step == "Warning") {
      // The pulse keeps itself going: each finished Warning queues Warning1 and then another
      // Warning, until WarningStop clears the flag.
      if (IsWarning)
        if (TavSprite* hazard = mcHazard) {
          hazard->AddTarget("Warning1,.8,linear,,,,,,,.25", false);
          hazard->AddTarget("Warning,.8,linear,,,,,,,.8", false);
        }
    } else if (step == "ReadySetGo") {
      // Play does not start from these three targets, which only time the sounds. It starts when
      // PHYSICS-GoDestroyed reports that the Go word is gone.
      DropCountdown();
      AddTarget("Ready,1,linear", false);
      AddTarget("Set,1.05,linear", false);
      AddTarget("Go,1,linear", false);
    } else if (step == "Ready" || step == "Set" || step == "Go") {
      Driver("sound", step, "0.9");
    } else if (step.rfind("GameOver", 0) == 0) {
      ShowResult(step);
    }
    return "";
  }
  if (pCommand == "PHYSICS-GoDestroyed") {
    // The level must be chosen and its popup gone. A repeated message is dropped, so Score cannot
    // be reset in the middle of a game.
    if (ShowingDifficultyPopup || GameStarted || !DifficultySelected) return "";
    Driver("sound", "Crowd", "Off");
    GameStarted = true;
    Score = 0;
    if (PageHeader* header = mcPageHeader) header->AddTarget("RandomState," + Num(StateDelay) + ",linear", true);
    return "";
  }
  if (pCommand == "PHYSICS-StateIDTouched") {
    StateTapped(pParam2);
    return "";
  }
  if (pCommand == "PHYSICS-CapitalTouched") {
    CapitalTapped(pParam1, pParam2);
    return "";
  }
  if (pCommand == "PHYSICS-StateDestroyed") {
    if (bGameStart && !IsGameOver) GameOver();
    return "";
  }
  if (pCommand == "FadeDownInstructions") {
    AddTarget("ShowDifficultyPopup,.5,linear", false);
    return "";
  }
  if (pCommand == "Popup-Fadeup") {
    if (ShowingDifficultyPopup && !mcReady) {
      CreateCountdown(kLayerCountdownReady, kLayerCountdownSet, kLayerCountdownGo);
      PrefillStates();
    }
    return "";
  }
  // The test of ShowingExitPopup keeps the closing of the exit popup from being taken for the
  // closing of the level popup.
  if (ShowingDifficultyPopup && !ShowingExitPopup) {
    if (pCommand == "Popup-Easy") return HideDifficultyPopup(1), "";
    if (pCommand == "Popup-Med") return HideDifficultyPopup(2), "";
    if (pCommand == "Popup-Hard") return HideDifficultyPopup(3), "";
    if (pCommand == "PopupClosed") {
      // This has to be cleared before StartGame, because DropStates returns at once while it is
      // set and the waiting objects would not be released.
      ShowingDifficultyPopup = false;
      if (Popup* popup = mcPopupDifficulty) RemoveChild(popup, true);
      mcPopupDifficulty = nullptr;
      StartGame();
      return "";
    }
  }
  if (pCommand == "RandomState" || pCommand == "HighScoreCapitalDrop" || pCommand == "SubmitScoreCapitalDrop")
    return Parent ? Parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  std::string answer;
  SkeletonCommand(pCommand, pParam1, pParam2, pParam3, pParam4, answer);
  return answer;
}
