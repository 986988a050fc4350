// SPDX-License-Identifier: GPL-3.0-or-later
#include "bonus/BonusGamePile.h"

#include <algorithm>
#include <cmath>

#include "framework/SuperGlobal.h"
#include "framework/global.h"
#include "physics/TavPhysics.h"
#include "platform/Engine.h"

namespace {
std::string Int(int v) { return std::to_string(v); }
std::string Num(float v) { return global::FloatToString(v); }
constexpr float kLayerCountdownReady = 150, kLayerCountdownSet = 152, kLayerCountdownGo = 153;

// One difficulty's settings: how many states are built before play, the first wait between drops,
// and the shortest wait that DropState may shrink it to.
struct Level {
  const char* label;
  const char* capitals;
  int prefill;
  float delay, minDelay;
};
// Indexed by DifficultyLevel - 1, so the order must stay Easy, Medium, Hard. Each drop cuts the
// wait by 1%: Easy goes 10, 9.9, 9.801 and reaches its floor of 3 after 120 drops.
constexpr Level kLevels[3] = {{"Easy", "EASY", 6, 10, 3}, {"Medium", "MEDIUM", 9, 6.75f, 2},
                              {"Hard", "HARD", 12, 3.75f, 1}};
}  // namespace

// ---------------------------------------------------------------- set-up

void BonusGamePile::Set(TavObject* pParent, const std::string&, const std::string&, TavPhysics* pPhysics) {
  SetUpScreen(pParent, pPhysics);
  // Only a starting value: HideDifficultyPopup puts the chosen level's delay here before the first
  // drop is scheduled.
  StateDelay = 7;
  fStateScale = 600;
  // Pre-fill states are built static, so they hang in place until DropStates clears this.
  BuildStaticStates = true;
  sStateNameToTap = "";

  Checkered* line = NewObject<Checkered>("BonusGamePile: CheckeredLine");
  line->Set(this);
  AddChild(line, kLayerStage, true);
  line->SetScale(1);
  line->AlphaAdjust = 0.75f;
  line->SetAlpha(1);
  // The warning count is queued on the line itself, and its finished CountDown steps are handled
  // in Command here.
  line->TargetDelegate = this;
  line->SetXY(global::X(50), global::Conv(820));
  line->SetWidth(global::GameWidth(), true);
  mcCheckeredLine = line;
  if (TavPhysics* physics = mcPhysics) {
    // Physics gets these numbers once, after the line has its final width. Code that moves or
    // resizes the line later must set them again, or the line drawn and the line tested will
    // differ.
    physics->CheckeredY = line->CurrY;
    physics->CheckeredWidth = 0.58f * line->CurrWidth();
    physics->CheckeredHeight = line->CurrHeight();
  }

  // With instructions wanted, the difficulty popup waits for the FadeDownInstructions command
  // instead of being scheduled here.
  if (InstructionsWanted()) ShowInstructionsPopup();
  else AddTarget("ShowDifficultyPopup,.6,linear", true);
}

void BonusGamePile::ShowDifficultyPopup() {
  if (ShowingDifficultyPopup || DifficultySelected) return;
  Popup* popup = NewObject<Popup>("BonusGamePile: DifficultyPopup");
  popup->Set(this, "Easy|Med|Hard", true);
  popup->Delegate = this;
  AddChild(popup, kLayerDifficultyPopup, true);
  popup->SetXY(global::X(50), global::Y(50));
  popup->AddSpeech("Select your difficulty level for " + Title() + ".");
  mcPopupDifficulty = popup;
  ShowingDifficultyPopup = true;
}

// The label is built on the first call and only its text changes after that. PlaceWarning reads
// its position, so it also sets the upper limit for the warning count.
void BonusGamePile::CreateDifficulty(const std::string& pText) {
  if (!lblDifficulty) {
    TavText* t = NewObject<TavText>("BonusGamePile: lblDifficulty");
    t->Set(this, global::FontMain(), "", "center", "center", 1000);
    AddChild(t, kLayerHeadsUp, true);
    t->SetMaxCharacters(20);
    t->SetScale(global::Conv(0.4f));
    t->SetColor(1, 1, 1);
    // Just under the title picture when that reaches further down (wide screens), so the
    // level never sits on the title.
    float y = global::Y(100) - global::Conv(78) - 0.9f * SuperGlobal::SafeSpaceMarginTop();
    // Y grows upwards and CurrY is the picture's centre, so min picks the lower spot. A picture
    // centred at 900 and 200 high has its bottom at 800, and the label goes a further gap below
    // that.
    if (PageHeader* header = mcPageHeader)
      if (TavSprite* picture = header->mcPageHeader)
        y = std::min(y, picture->CurrY - picture->CurrHeight() / 2 - global::Conv(16));
    t->SetXY(global::X(50), y);
    lblDifficulty = t;
  }
  lblDifficulty->SetText(pText);
}

// Takes level 1 to 3 and ignores other numbers and any second choice. It only stores the settings
// and closes the popup; StartGame runs later, when PopupClosed arrives.
void BonusGamePile::HideDifficultyPopup(int pLevel) {
  if (DifficultySelected || pLevel < 1 || pLevel > 3) return;
  DifficultySelected = true;
  const Level& level = kLevels[pLevel - 1];
  CreateDifficulty(level.label);
  DifficultyLevel = pLevel;
  NumPrefillStates = level.prefill;
  StateDelay = level.delay;
  MinDelay = level.minDelay;
  if (PageHeader* header = mcPageHeader) {
    // PrefillStates has already queued states 1 to 6, so only the rest are added: none for Easy, 7
    // to 9 for Medium, 7 to 12 for Hard.
    for (int n = 7; n <= NumPrefillStates; ++n) header->AddTarget("BuildState-" + Int(n) + ",.2,linear", false);
    // The extra states need their own closing step, because DropStates may have run for the first
    // six before these were built.
    if (NumPrefillStates > 6) header->AddTarget("BuildStatesCompleted,.2,iState", false);
  }
  Driver("sound", "Crowd", "On");
  if (Popup* popup = mcPopupDifficulty) popup->Close();
  if (Button* exit = mcButtonExit) exit->Show();
}

// The pre-fill states wait above the top edge, static, in a staggered column until the level
// is chosen; then they fall onto the pedestal together.
void BonusGamePile::PrefillStates() {
  RandomStateX = global::X(24);
  RandomStateY = global::Y(113);
  // Pre-fill steps and later drops are queued on the page header, apart from this screen's own
  // steps. GameOver can therefore stop the drops by clearing the header's queue.
  PageHeader* header = mcPageHeader;
  if (!header) return;
  for (int n = 1; n <= 6; ++n) header->AddTarget("BuildState-" + Int(n) + ",.1,linear", false);
  header->AddTarget("BuildStatesCompleted,.1,linear", false);
}

void BonusGamePile::BuildPrefillState() {
  TavPhysics* physics = mcPhysics;
  if (!physics) return;
  ::State* state = physics->BuildRandomState(RandomStateX, RandomStateY, fStateScale, true, BuildStaticStates);
  // Counts attempts: it goes up even when physics returns no state. The position below moves on
  // only when there is a state to measure.
  ++StatesBuilt;
  if (!state) return;
  // Each state starts higher and further right than the one before, by its own size, so the column
  // is staggered. On a screen 1000 wide, states 200 wide stand at 240, 440 and 640; the next would
  // be at 840, past 740, so it goes back to 260.
  RandomStateY += state->CurrHeight() + global::Conv(80);
  RandomStateX += state->CurrWidth();
  if (RandomStateX > global::X(74)) RandomStateX = global::X(26);
}

// Does nothing while the difficulty popup is up, so a BuildStatesCompleted step that ends early
// leaves the states hanging. StartGame calls it again once the popup has closed.
void BonusGamePile::DropStates() {
  if (ShowingDifficultyPopup) return;
  // Cleared first, so pre-fill states still in the queue are built free to fall.
  BuildStaticStates = false;
  if (TavPhysics* physics = mcPhysics) physics->MakeAllStatesDynamic();
}

// Runs when the difficulty popup has closed. Pedestal and walls are built before DropStates lets
// the states go, so there is something to catch them. Play itself starts only at
// PHYSICS-GoDestroyed.
void BonusGamePile::StartGame() {
  // Best times are kept per level, so DifficultyLevel must be set by now. An answer that is not a
  // number gives -1, shown as dashes.
  iCurrentHighScore = global::ParseInt(Driver("HighScorePileUp", Int(DifficultyLevel)), -1);
  BuildHeadsUp("Time", "0:00", iCurrentHighScore < 0 ? "---" : global::FormatSeconds(iCurrentHighScore),
               kLayerHeadsUp);
  if (!PedestalInPlace) {
    if (!mcPedestal) {
      const std::string name = CurrentProfile >= 0 ? Driver("NameFromProfileNumber", Int(CurrentProfile)) : "";
      Pedestal* pedestal = NewObject<Pedestal>("BonusGamePile: Pedestal");
      pedestal->Set(this, name);
      AddChild(pedestal, kLayerStage, true);
      pedestal->SetXY(0, 0);
      pedestal->TargetDelegate = this;
      pedestal->SetWidth(std::min(global::Conv(528), global::GameWidth()), true);
      mcPedestal = pedestal;
    }
    mcPedestal->Raise(2);
    PedestalInPlace = true;
    mcPedestal->AddPedestalPhysics();
  }
  // The walls take their spacing from the pedestal's width, so the pedestal must exist and be
  // sized first.
  if (TavPhysics* physics = mcPhysics) physics->BuildBonusWalls(mcPedestal->CurrWidth());
  DropStates();
  AddTarget("ReadySetGo,3,linear", true);
}

// Called when GO has been destroyed, not when the countdown starts, so the countdown costs the
// player no time.
void BonusGamePile::StartClock() {
  Driver("sound", "Crowd", "Off");
  Seconds = 0;
  fSecondCounter = 0;
  bClickTick = true;
}

void BonusGamePile::Tick(float pSeconds) {
  if (!bClickTick) return;
  fSecondCounter += pSeconds;
  // A loop, because one slow frame can span several seconds: 0.75 carried over plus a frame of 1.5
  // makes 2.25, which adds two seconds and keeps 0.25 for the next frame.
  while (fSecondCounter >= 1) {
    fSecondCounter -= 1;
    ++Seconds;
    if (TavText* time = lblScore) time->SetText(global::FormatSeconds(static_cast<float>(Seconds)));
  }
}

void BonusGamePile::Update() {
  GameScreen::Update();
  Tick(platform::Engine::Get().GetTime().deltaTime);
  // A named state that was thrown out or fell off can no longer be tapped: name another.
  if (GameStarted && !IsGameOver && !ShowingCorrectAnswer && !ShowingLosePopup && !sStateNameToTap.empty() &&
      !SuperGlobal::ItemInList(LiveStateNames(), sStateNameToTap, "|"))
    ShowNextStateToTap();
}

// Names of the states that can still be asked for, joined by "|". States marked for destruction
// and ghosts are left out. An empty result means the pile is cleared, which ShowNextStateToTap
// treats as a win.
std::string BonusGamePile::LiveStateNames() {
  std::string list;
  if (TavPhysics* physics = mcPhysics)
    for (const auto& r : physics->aryStates)
      if (::State* s = r; s && !s->DestroyMe && !s->IsGhost) list = SuperGlobal::AddToList(list, s->name, "|", false);
  return list;
}

// ---------------------------------------------------------------- play

void BonusGamePile::DropState() {
  if (IsGameOver) return;
  if (TavPhysics* physics = mcPhysics) {
    // The new state starts above the top of the screen, or above the pile when that reaches
    // higher, so it does not appear inside another state.
    const float y = std::max(physics->HighestStateY(), global::GameHeight()) + global::Conv(160);
    physics->BuildRandomState(global::X(50), y, fStateScale);
  }
  // The wait is shortened after the drop, so the first drop comes after the level's full delay.
  StateDelay = std::max(MinDelay, StateDelay * 0.99f);
  if (sStateNameToTap.empty()) ShowNextStateToTap();
  // ShowNextStateToTap may just have ended the game on an empty list. Without this second check a
  // new drop would be queued after GameOver had cleared the queue.
  if (IsGameOver) return;
  if (PageHeader* header = mcPageHeader) header->AddTarget("RandomState," + Num(StateDelay) + ",linear", true);
}

// Picks any live state at random, so the same name can come up twice running after a wrong tap.
// With none left the game is won.
void BonusGamePile::ShowNextStateToTap() {
  TavPhysics* physics = mcPhysics;
  const std::string list = physics ? LiveStateNames() : "";
  if (list.empty()) {
    GameOver(true);
    return;
  }
  sStateNameToTap = SuperGlobal::GetRandomFromList(list, "|");
  if (!mcStateToClickBox) {
    Button* box = NewObject<Button>("BonusGamePile: StateToClickBox");
    box->Set(this, "", 22);
    box->Delegate = this;
    box->TargetDelegate = this;
    AddChild(box, kLayerCaption, true);
    box->Disable(false);  // it only shows the name: the keyboard's ring passes it by
    box->SetHeight(global::Conv(62), true);
    if (box->CurrWidth() > 0.76f * global::GameWidth()) box->SetWidth(0.76f * global::GameWidth(), true);
    // Placed after both size calls, because the position is the box's centre and depends on its
    // final height.
    box->SetXY(global::X(50), box->CurrHeight() / 2 + 0.9f * global::BottomMargin());
    mcStateToClickBox = box;
  }
  mcStateToClickBox->SetText(SuperGlobal::UserAction() + " " + sStateNameToTap);
  Driver("sound", "Speak", sStateNameToTap);
  mcStateToClickBox->Show();
}

// Judges a tapped state by name. Taps are ignored while a popup is up, while the right answer is
// blinking, and outside play.
void BonusGamePile::StateTapped(const std::string& pName, float pX, float pY) {
  if (ShowingCorrectAnswer || ShowingExitPopup || ShowingLosePopup || ShowingDifficultyPopup || pName.empty())
    return;
  if (!GameStarted || IsGameOver || sStateNameToTap.empty()) return;
  TavPhysics* physics = mcPhysics;
  if (pName == sStateNameToTap) {
    Driver("sound", "CorrectAnswer", ".4");
    if (physics) {
      physics->StarShower(std::trunc(pX), std::trunc(pY), 18, 0.5f);
      // The state must go before the next name is chosen, since the choice is made among live
      // states and clearing the last one wins.
      physics->DestroyStateByName(pName);
    }
    ShowNextStateToTap();
    return;
  }
  Driver("sound", "IncorrectAnswer", "0.55");
  // Holds off further taps, and the renaming in Update, until ContinueGame clears it. The clock
  // and the drops carry on meanwhile, so a wrong tap costs time.
  ShowingCorrectAnswer = true;
  if (Button* box = mcStateToClickBox) box->Hide();
  if (physics) physics->AllStatesLookAtStateByName(sStateNameToTap);
  const std::string& name = sStateNameToTap;
  // Blinks the asked state four times and ends with it visible. The steps add up to 0.1 + 0.3 + 3
  // x 0.7 + 0.3 = 2.8 before the next name is asked.
  AddTarget("StateInvisible-" + name + ",.1,linear", true);
  AddTarget("StateVisible-" + name + ",.3,linear", false);
  for (int i = 0; i < 3; ++i) {
    AddTarget("StateInvisible-" + name + ",.4,linear", false);
    AddTarget("StateVisible-" + name + ",.3,linear", false);
  }
  AddTarget("ContinueGame,.3,linear", false);
}

// ---------------------------------------------------------------- the warning

void BonusGamePile::WarningStart() {
  if (IsGameOver) return;
  WarningCountDown = kWarningStart;
  if (Checkered* line = mcCheckeredLine) line->AddTarget("CountDown,1,linear", true);
}

void BonusGamePile::WarningStop() {
  // The pending step must be cleared as well as the text hidden, or the count would run on unseen
  // and end the game.
  if (Checkered* line = mcCheckeredLine) line->ClearTarget();
  HideWarning();
}

void BonusGamePile::HideWarning() {
  if (TavText* warning = lblWarning) warning->SetVisible(false, true);
  if (TavSprite* plate = mcWarningPlate) plate->SetVisible(false, true);
}

void BonusGamePile::WarningColor(int pCount, float (&pRGB)[3]) {
  // Indexed by the count. Red stays at or near full while green falls from 1 at 9 to 0 at 1, so
  // the text goes from yellow through orange to red: a count of 5 gives (1, 0.5647, 0).
  static constexpr float kGreen[11] = {0, 0, 0.1411f, 0.2588f, 0.4235f, 0.5647f, 0.6823f, 0.8235f, 1, 1, 0};
  const int i = std::clamp(pCount, 0, 10);
  pRGB[0] = i == 9 ? 0.8941f : i == 8 ? 0.98823f : 1;
  pRGB[1] = kGreen[i];
  pRGB[2] = 0;
}

// The count goes between the checkered line and the level's name under the title, as large as
// the room there lets it be (up to its full size), so it touches neither; without a level name
// it stands where the room would begin.
void BonusGamePile::PlaceWarning(TavText* pWarning) {
  float scale = global::Conv(0.8f), y = global::Conv(871);
  Checkered* line = mcCheckeredLine;
  TavText* level = lblDifficulty;
  if (line && level) {
    // The free room runs from the line's upper edge to the lower edge of the level's name. From
    // 800 to 860 with a gap of 3 leaves 54 for the capitals; a negative room is held at 0, so the
    // scale cannot turn negative.
    const float bottom = line->CurrY + line->CurrHeight() / 2;
    const float top = level->CurrY - level->TextHeight() / 2;
    const float gap = 3 * global::ScreenScale();
    // The capitals' ink is about 0.8 of a line.
    scale = std::min(scale, std::max(0.0f, top - bottom - 2 * gap) / (0.8f * TavText::kLineHeight));
    y = (top + bottom) / 2;
  }
  pWarning->SetXY(global::X(50), y);
  pWarning->SetScale(scale);
}

// One step of the count. It queues the next step itself, so the count goes on until WarningStop
// clears it or it reaches 0 and the game is lost.
void BonusGamePile::WarningStep() {
  if (IsGameOver) return;
  WarningCountDown -= 1;
  Checkered* line = mcCheckeredLine;
  // Counts above 10 pass without sound or text, so a state that only brushes the line on its way
  // down raises no alarm.
  if (WarningCountDown > 10) {
    if (line) line->AddTarget("CountDown,2,linear", true);
    return;
  }
  if (WarningCountDown != 0) Driver("sound", "Warning", "0.7");
  // Label and strip are built at the first count shown and then reused. PlaceWarning runs only
  // here; later steps change just the text and colour.
  if (!lblWarning) {
    TavText* t = NewObject<TavText>("BonusGamePile: lblWarning");
    t->Set(this, global::FontMain(), "", "center", "center", 1000);
    AddChild(t, kLayerWarning, true);
    t->SetMaxCharacters(20);
    // A dark edge keeps the yellow and orange counts readable over a state of the same colour.
    t->DropShadow(true);
    PlaceWarning(t);
    // At full strength on its strip (not three quarters): a count a child must read at a glance.
    t->SetAlpha(1);
    lblWarning = t;
  }
  float rgb[3];
  WarningColor(WarningCountDown, rgb);
  lblWarning->SetColor(rgb[0], rgb[1], rgb[2]);
  lblWarning->SetText("WARNING: " + Int(WarningCountDown));
  lblWarning->SetVisible(true, true);
  // A dark strip behind the count: the yellow and orange counts read over a state of any colour.
  if (!mcWarningPlate) {
    TavSprite* plate = NewObject<TavSprite>("BonusGamePile: WarningPlate");
    plate->Set("BlackScreen");
    // Half a layer below the text, so the strip covers the states but not the count.
    AddChild(plate, kLayerWarning - 0.5f, true);
    plate->AlphaAdjust = kWarningPlateAlpha;
    plate->SetAlpha(1);
    mcWarningPlate = plate;
  }
  const float pad = 10 * global::ScreenScale();
  mcWarningPlate->SetXY(lblWarning->CurrX, lblWarning->CurrY);
  // Measured again at each step, after SetText, because the text's width changes with the count.
  // Dividing by 100 treats the strip's picture as 100 units wide: text 300 wide with a pad of 10
  // gives a scale of 3.2.
  mcWarningPlate->SetScaleX((lblWarning->TextWidth() + 2 * pad) / 100);
  mcWarningPlate->SetScaleY((lblWarning->TextHeight() * 0.8f + pad) / 100);
  mcWarningPlate->SetVisible(true, true);
  if (WarningCountDown != 0) {
    if (line) line->AddTarget("CountDown,2,linear", true);
  } else {
    GameOver(false);
  }
}

// ---------------------------------------------------------------- the end

void BonusGamePile::GameOver(bool pWin) {
  // Works once, and only after play has begun. Callers must set GameStarted before anything that
  // may end the game.
  if (!GameStarted || IsGameOver) return;
  for (TavText* label :
       {lblScoreLabel.Get(), lblScore.Get(), lblScoreBestLabel.Get(), lblScoreBest.Get(), lblDifficulty.Get()})
    if (label) label->SetVisible(false, true);
  if (Button* exit = mcButtonExit) exit->Hide();
  PlayerWins = pWin;
  IsGameOver = true;
  // Stops the drops; the clock is stopped below, before Seconds is submitted as the result.
  if (PageHeader* header = mcPageHeader) header->ClearTarget();
  if (Button* box = mcStateToClickBox) box->Hide();
  HideWarning();
  bClickTick = false;
  if (!pWin) {
    ShowLosePopup();
    return;
  }
  // The parent screen answers YES for a new best. iCurrentHighScore keeps the value read in
  // StartGame, so ShowResult can show the standing best when this one did not beat it.
  bNewBest = Driver("SubmitScorePileUp", Int(Seconds), Int(DifficultyLevel)) == "YES";
  Driver("sound", "LevelCompleted", "0.9");
  ShowResultBox(false);
  AddTarget("GameOver1,1,linear", true);
}

// Reveals the result one line at a time: each step places its labels and schedules the next, from
// GameOver1 to GameOver5, which adds the buttons.
void BonusGamePile::ShowResult(const std::string& pStep) {
  // On narrow screens the box is held to the screen's width and comes out lower than usual;
  // the result lines shrink with it so that they stay inside.
  float s = global::ScreenScale();
  // A box 440 high on a screen 1000 high is compared with 550, so everything shrinks to 0.8; a box
  // of full height leaves the scale alone.
  if (TavSprite* box = mcLevelCompleted) s *= std::min(1.0f, box->CurrHeight() / (0.55f * global::GameHeight()));
  TavPhysics* physics = mcPhysics;
  // The time label appears only in the second step. The fallback of 210 is the sum of the offsets
  // that lead to it: 50 for the title, 80 for the caption and 80 for the time.
  const float timeY = lbCompletedTime ? lbCompletedTime->CurrY : ResultBoxTop() - 210 * s;
  if (pStep == "GameOver1") {
    lbCompletedTitle = Label("lblLevelCompleted", "Pile Up Completed!", global::X(50), ResultBoxTop() - 50 * s,
                             0.65f * s, kLayerResult, kTitleColor);
    AddTarget("GameOver2,.5,linear", true);
  } else if (pStep == "GameOver2") {
    Driver("sound", "MediumThud");
    const float titleY = lbCompletedTitle ? lbCompletedTitle->CurrY : ResultBoxTop() - 50 * s;
    lbCompletedTimeLabel = Label("lbCompletedTimeLabel", "Time:", global::X(50), titleY - 80 * s, 0.55f * s,
                                 kLayerResult, kCaptionColor);
    lbCompletedTime = Label("lbCompletedTime", global::FormatSeconds(static_cast<float>(Seconds)), global::X(50),
                            lbCompletedTimeLabel->CurrY - 80 * s, s, kLayerResult);
    if (physics) physics->StarShower(global::X(50), lbCompletedTime->CurrY, 37, 1);
    AddTarget("GameOver3,.5,linear", true);
  } else if (pStep == "GameOver3") {
    TavText* caption = Label("lbCompletedHighScoreLabel", "High Score:", global::X(50), timeY - 115 * s, 0.55f * s,
                             kLayerResult, kCaptionColor);
    lbCompletedHighScoreLabel = caption;
    if (bNewBest) {
      Driver("sound", "Chime");
      caption->SetXY(global::X(50), timeY - 138 * s);
      caption->SetColor(kNewBestColor[0], kNewBestColor[1], kNewBestColor[2]);
      caption->SetText("New High Score!");
      if (physics) physics->StarShower(std::trunc(global::X(50)), caption->CurrY, 15, 0.5f);
    } else {
      Driver("sound", "MediumThud");
      lbCompletedHighScore = Label("lbCompletedHighScore", global::FormatSeconds(static_cast<float>(iCurrentHighScore)),
                                   global::X(50), caption->CurrY - 52 * s, 0.55f * s, kLayerResult);
    }
    AddTarget("GameOver4,.5,linear", true);
  } else if (pStep == "GameOver4") {
    Driver("sound", "MediumThud");
    lbCompletedDifficultyLabel = Label("lbCompletedDifficultyLabel", "Difficulty:", global::X(50), timeY - 246 * s,
                                       0.55f * s, kLayerResult, kCaptionColor);
    lbCompletedDifficulty = Label("lbCompletedDifficulty", kLevels[std::clamp(DifficultyLevel, 1, 3) - 1].capitals,
                                  global::X(50), lbCompletedDifficultyLabel->CurrY - 52 * s, 0.55f * s, kLayerResult);
    AddTarget("GameOver5,.5,linear", true);
  } else if (pStep == "GameOver5") {
    MakeResultButtons();
  }
}

void BonusGamePile::ShowLosePopup() {
  // An open exit popup has to go first, because Command ignores the answers to this popup while
  // ShowingExitPopup is set.
  if (ShowingExitPopup) RemoveExitPopup();
  Popup* popup = NewObject<Popup>("BonusGamePile: LosePopup");
  popup->Set(this, "Yes|No", true);
  popup->Delegate = this;
  AddChild(popup, kLayerLosePopup, true);
  popup->SetXY(global::X(50), global::Y(50));
  popup->AddSpeech("Oh no! The states piled up too high. Play again?");
  mcPopupLose = popup;
  ShowingLosePopup = true;
}

void BonusGamePile::HideLosePopup() {
  ShowingLosePopup = false;
  if (Popup* popup = mcPopupLose) RemoveChild(popup, true);
  mcPopupLose = nullptr;
}

void BonusGamePile::ExitGame() {
  // Stops the warning count, so it cannot reach 0 and bring up the lose popup while the player is
  // leaving.
  if (Checkered* line = mcCheckeredLine) line->ClearTarget();
  BonusGame::ExitGame();
}

// ---------------------------------------------------------------- touches and commands

void BonusGamePile::BackKey() {
  if (mcLevelCompleted && !ShowingInstructions)
    if (TavPhysics* physics = mcPhysics) physics->PropelStates();
  BonusGame::BackKey();
}

void BonusGamePile::AddFocusTargets(std::vector<FocusTarget>& pTargets) {
  // The states can be reached by keyboard only during play, the same span in which StateTapped
  // accepts them.
  if (GameStarted && !IsGameOver) AddBodyTargets(pTargets, false);
}

std::string BonusGamePile::Command(const std::string& pCommand, const std::string& pParam1,
                                   const std::string& pParam2, const std::string& pParam3,
                                   const std::string& pParam4) {
  // A finished step arrives here with its name in pParam1. Some names carry data after a dash, and
  // the substr offsets are the lengths of those prefixes, so a renamed step needs a new offset.
  if (pCommand == "TargetCompleted") {
    const std::string& step = pParam1;
    TavPhysics* physics = mcPhysics;
    if (step == "ShowDifficultyPopup") {
      ShowDifficultyPopup();
    } else if (step.rfind("BuildState-", 0) == 0) {
      BuildPrefillState();
    } else if (step == "BuildStatesCompleted") {
      DropStates();
    } else if (step == "RandomState") {
      DropState();
    } else if (step.rfind("StateInvisible-", 0) == 0) {
      if (physics) physics->SetStateInvisibleByName(step.substr(15));
    } else if (step.rfind("StateVisible-", 0) == 0) {
      if (physics) physics->SetStateVisibleByName(step.substr(13));
    } else if (step == "ContinueGame") {
      // The next name is chosen before taps are let in again, so no tap is judged against the old
      // one.
      if (!IsGameOver) ShowNextStateToTap();
      ShowingCorrectAnswer = false;
    } else if (step == "CountDown") {
      WarningStep();
    } else if (step == "ReadySetGo") {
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
    // The GO sign can start play only once, and only after a level was chosen and its popup
    // closed.
    if (ShowingDifficultyPopup || GameStarted || !DifficultySelected) return "";
    // Set before ShowNextStateToTap, because GameOver ignores calls made before the game has
    // started, and an empty pile would then not count as a win.
    GameStarted = true;
    StartClock();
    if (PageHeader* header = mcPageHeader) header->AddTarget("RandomState," + Num(StateDelay) + ",linear", true);
    ShowNextStateToTap();
    return "";
  }
  if (pCommand == "PHYSICS-StateIDTouched") {
    StateTapped(pParam2, global::ParseFloat(pParam3, 0), global::ParseFloat(pParam4, 0));
    return "";
  }
  if (pCommand == "PHYSICS-StateTouchingCheckered") {
    WarningStart();
    return "";
  }
  if (pCommand == "PHYSICS-StateNotTouchingCheckered") {
    WarningStop();
    return "";
  }
  if (pCommand == "FadeDownInstructions") {
    AddTarget("ShowDifficultyPopup,.5,linear", false);
    return "";
  }
  if (pCommand == "Popup-Fadeup") {
    // Other popups send this command too, so the flag picks out the difficulty popup. The mcReady
    // test keeps the countdown and pre-fill states from being set up a second time.
    if (ShowingDifficultyPopup && !mcReady) {
      CreateCountdown(kLayerCountdownReady, kLayerCountdownSet, kLayerCountdownGo);
      PrefillStates();
    }
    return "";
  }
  if (ShowingDifficultyPopup) {
    // The comma runs the call and then returns the empty answer.
    if (pCommand == "Popup-Easy") return HideDifficultyPopup(1), "";
    if (pCommand == "Popup-Med") return HideDifficultyPopup(2), "";
    if (pCommand == "Popup-Hard") return HideDifficultyPopup(3), "";
  }
  if (!ShowingExitPopup && ShowingLosePopup) {
    if (pCommand == "Popup-Yes") return Driver("NewScreen", "Pile Up", "back"), "";
    if (pCommand == "Popup-No") return Driver("NewScreen", "My States", "back"), "";
  }
  // The command does not say which popup closed, so the Showing flags decide. While the exit popup
  // is up, the command goes on to SkeletonCommand.
  if (pCommand == "PopupClosed" && !ShowingExitPopup) {
    if (ShowingDifficultyPopup) {
      // Must be cleared before StartGame, because DropStates refuses to release the states while
      // it is set.
      ShowingDifficultyPopup = false;
      if (Popup* popup = mcPopupDifficulty) RemoveChild(popup, true);
      mcPopupDifficulty = nullptr;
      StartGame();
    } else if (ShowingLosePopup) {
      HideLosePopup();
    }
    return "";
  }
  // Profile names and best times are kept by the parent, so these requests are passed up
  // unchanged; without a parent the answer is empty.
  if (pCommand == "NameFromProfileNumber" || pCommand == "HighScorePileUp" || pCommand == "SubmitScorePileUp")
    return Parent ? Parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  std::string answer;
  SkeletonCommand(pCommand, pParam1, pParam2, pParam3, pParam4, answer);
  return answer;
}
