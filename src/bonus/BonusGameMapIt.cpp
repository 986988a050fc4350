// SPDX-License-Identifier: GPL-3.0-or-later
#include "bonus/BonusGameMapIt.h"

#include <algorithm>
#include <cmath>

#include "framework/SuperGlobal.h"
#include "framework/global.h"
#include "physics/TavPhysics.h"

namespace {
// Plays a quiz in which one tap on the map answers each question. StartGame builds the map and
// queues the countdown, and the destroyed Go word leads to NextState, which shows a state in a box
// and works out its target area on the map. PlayTouch passes a tap to CorrectAnswer or
// IncorrectAnswer, and these queue targets that come back to Command to ask the next question or
// end the game. QuestionShowing opens and shuts the taps, CurrentState selects the slot in
// aryStates, and the map's position and scale from ShowMap drive all placement.
std::string Int(int v) { return std::to_string(v); }
// Layers, front to back.
constexpr float kCompletedColor[3] = {0.968f, 0.588f, 0.129f};
constexpr float kLayerBonusLine = 166, kLayerCountdown = 50;
constexpr float kLayerCircle = 8, kLayerState = 4, kLayerMap = 2;
// In front of the map, whose frame reaches up between the captions.
constexpr float kLayerHeadsUp = 3;

// Two states sit in insets of the map and use fixed places there.
struct MapPlace {
  // rot and scaleAdjust apply to the state when it is put on the map. mx and my are offsets from
  // the map's centre before map scaling, fw and fh stretch the tap area, and cx and cy shift its
  // centre.
  float rot, scaleAdjust, mx, my, fw, fh, cx, cy;
};
}  // namespace

::State* BonusGameMapIt::Slot(int pID) const {
  // An ID outside the table gives nullptr, so callers can pass the -1 that CurrentState holds
  // before the first question.
  if (pID < 0 || pID >= kSlots) return nullptr;
  return aryStates[static_cast<std::size_t>(pID)];
}

// ---------------------------------------------------------------- set-up

void BonusGameMapIt::Set(TavObject* pParent, const std::string&, const std::string&, TavPhysics* pPhysics) {
  SetUpScreen(pParent, pPhysics);

  for (auto& slot : aryStates) slot = nullptr;
  for (auto& strike : aryStrikes) strike = nullptr;
  CountriesPlaced = "";
  Score = Strikes = 0;
  CurrentState = -1;
  CreateCountdown(kLayerCountdown, kLayerCountdown, kLayerCountdown);
  fMapXYAdjust = 1;

  if (InstructionsWanted()) ShowInstructionsPopup();
  else StartGame();
}

// Runs once, however often it is called. The order matters: KeepHeadsUpOffTheMap measures the map
// that ShowMap creates, and ShowMap clears the target queue, so ReadySetGo has to be added after
// it.
void BonusGameMapIt::StartGame() {
  if (GameStartedCalled) return;
  GameStartedCalled = true;
  iCurrentHighScore = global::ParseInt(Driver("HighScoreMapIt"), -1);
  BuildHeadsUp("Score", "0", iCurrentHighScore < 0 ? "---" : Int(iCurrentHighScore), kLayerHeadsUp);
  DropCountries();
  ShowMap();
  KeepHeadsUpOffTheMap();
  AddTarget("ReadySetGo,.5,linear", true);
}

// On squat screens the map's light panel reaches up to the score values, where white text
// cannot be read; they move up just clear of it, under their captions.
void BonusGameMapIt::KeepHeadsUpOffTheMap() {
  const float s = global::ScreenScale();
  const float top = MapTop();
  for (TavText* value : {lblScore.Get(), lblScoreBest.Get()}) {
    if (!value) continue;
    // CurrY is the middle of the text, so half its height gives the lower edge. With s at 1, a map
    // top at 900 and half at 20, a value at 910 reaches down to 890, under the limit of 902, and
    // moves to 922.
    const float half = value->TextHeight() / 2;
    if (value->CurrY - half < top + 2 * s) value->SetXY(value->CurrX, top + 2 * s + half);
  }
}

void BonusGameMapIt::DropCountries() {
  if (TavPhysics* physics = mcPhysics) physics->MakeAllStatesDynamic();
}

void BonusGameMapIt::ShowMap() {
  ClearTarget();
  NumCountriesInState = 50;
  fScaleForState = 310;
  TavSprite* map = NewObject<TavSprite>("BonusGameMapIt: Map");
  map->ScaleFactor = global::ResScaleFactor(false, true);
  map->Set("Map2" + global::ResPostfix(false, true), 0, 0, 768, 818);
  AddChild(map, kLayerMap, true);
  map->SetWidth(global::GameWidth(), true);
  map->TargetDelegate = this;
  // The map fills the room between the title banner and the band kept at the bottom for the
  // state box, its name and the instructions; where that room is shorter than the map at the
  // game area's width, the map shrinks to it and stays centred.
  const float s = global::ScreenScale();
  const float top = TitleBottom() - kMapGap * s;
  const float bottom = global::BottomMargin() + kQuestionBand * s;
  if (map->CurrHeight() > top - bottom) map->SetHeight(top - bottom, true);
  fMapX = global::X(50);
  // The map sits at 54 percent of the height unless its upper edge would then pass top. With top
  // at 900, Y(54) at 540 and a map 800 high, the centre becomes 500 and the edge just meets 900.
  fMapY = std::min(global::Y(54), top - map->CurrHeight() / 2);
  map->SetXY(fMapX, fMapY);
  // Read after the possible shrink, because the scale and place of each state on the map are
  // computed from it.
  fMapScale = map->CurrScale;
  mcMap = map;
}

float BonusGameMapIt::TitleBottom() {
  PageHeader* header = mcPageHeader;
  TavSprite* banner = header ? header->mcPageHeader.Get() : nullptr;
  return banner ? banner->CurrY - banner->CurrHeight() / 2 : global::Y(100);
}

// This and MapTop both give 0 while there is no map. PlayTouch needs a y strictly between the two,
// so it then accepts no tap.
float BonusGameMapIt::MapBottom() {
  TavSprite* map = mcMap;
  return map ? map->CurrY - map->CurrHeight() / 2 : 0;
}

float BonusGameMapIt::MapTop() {
  TavSprite* map = mcMap;
  return map ? map->CurrY + map->CurrHeight() / 2 : 0;
}

void BonusGameMapIt::StartPlay() {
  if (Button* exit = mcButtonExit) exit->Show();
  Driver("sound", "Crowd", "Off");
  NextState();
}

void BonusGameMapIt::StopPlay() {
  for (auto& strike : aryStrikes)
    if (TavSprite* mark = strike) mark->SetVisible(false, true);
}

// ---------------------------------------------------------------- one question

void BonusGameMapIt::NextState() {
  const float s = global::ScreenScale();
  // The third strike ends the game here and not in IncorrectAnswer, so the player still sees where
  // the missed state belongs before the result appears.
  if (Strikes > 2) {
    GameOver();
    return;
  }
  // CountriesPlaced lists only the states answered correctly. A missed state is not in it, so the
  // request does not mark it as done.
  CurrentState = global::ParseInt(Driver("RandomState", CountriesPlaced), -1);
  ::State* state = NewObject<::State>("BonusGameMapIt: State");
  state->Set(this, CurrentState, true);
  AddChild(state, kLayerState, true);
  mcState = state;

  MapPlace place{0, 1, state->MapX, state->MapY, 1, 1, 0, 0};
  const float inset = global::ResScaleFactor(true, true);
  if (CurrentState == 2) place = {46, 0.48f, -288, 352, 1.2f, 1.25f, -24 / inset, -16 / inset};
  else if (CurrentState == 11) place = {0, 1.37f, -312, -189, 1, 1, 0, 0};
  StateRot = place.rot;
  StateScaleAdjust = place.scaleAdjust;

  // The state is first brought to its size on the map, because the tap area and centre below are
  // measured from that size. Further down it is scaled again to fit the question box.
  state->SetScale(state->MapScaleRelative(fMapScale * fScaleForState) * StateScaleAdjust);
  const float w = state->CurrWidth(), h = state->CurrHeight();
  // Small states get a tap area of at least 76 by 76 screen units. With s at 1, a width of 30
  // becomes 76, while state 2 at a width of 100 gets 1.2 times that, 120.
  StateWidth = std::max(place.fw * w, 76 * s);
  StateHeight = std::max(place.fh * h, 76 * s);
  StateX = fMapX + place.mx * fMapXYAdjust * fMapScale;
  // With fMapY 500, my 352, fMapXYAdjust 1 and a map scale of 0.5, this gives 500 + 351 x 0.5 + 1
  // = 676.5.
  StateY = fMapY + (place.my * fMapXYAdjust - 1) * fMapScale + 1;
  // StateX and StateY are where the anchor goes; taps are compared with the middle of the shape.
  // An anchor at 0.5 needs no shift, while one at 0.3 on a width of 100 moves the centre 20 to the
  // right.
  StateRealX = StateX + w * (0.5f - state->fAnchorX) + place.cx;
  StateRealY = StateY + h * (0.5f - state->fAnchorY) + place.cy;

  // The question: the state fitted into a box in the band under the map (off the map, so
  // that no coast is hidden), its name under the box, the instructions below.
  const float bandTop = MapBottom() - kMapGap * s;
  const float bandBottom = global::BottomMargin() + kInstructionsBand * s;
  const float boxRoom = bandTop - bandBottom - kNameRoom * s;
  // The height is limited by the room in the band as well as by 180. Dividing by kBoxOverState
  // leaves space for the box, which is drawn larger than the state.
  state->SetScale(state->ScaleToFitBox(225 * s, std::min(180 * s, boxRoom / kBoxOverState)));
  const float w2 = state->CurrWidth(), h2 = state->CurrHeight();
  const float t2 = bandTop - boxRoom / 2;
  // The offset makes up for an anchor that is not in the middle of the shape, so the state looks
  // centred in its box.
  const platform::Vec2 off = state->RealCenterOffset();
  state->SetXYRot(global::X(50) + off.x, t2 + off.y, 0);

  if (!mcStateBox) {
    TavSprite* box = NewObject<TavSprite>("BonusGameMapIt: StateBox");
    box->ScaleFactor = global::ResScaleFactor(true, true);
    box->Set("ChoiceBox" + global::ResPostfix(true, true), 0, 0, 174, 188);
    AddChild(box, kLayerMap, true);
    mcStateBox = box;
  }
  TavSprite* box = mcStateBox;
  box->SetXY(global::X(50), t2);
  // Each axis follows the state on its own, so the box takes on the state's proportions. A w2 of
  // 158 gives 2 x 1.25 x 0.5 = 1.25.
  box->SetScaleX(w2 / 79 * 1.25f * 0.5f);
  box->SetScaleY(h2 / 86 * 1.25f * 0.5f);
  box->SetVisible(true, true);

  // The slot keeps the state reachable by ID after the answer has cleared mcState; the blinking,
  // StateDestroy and DeleteState steps all look it up there.
  aryStates[static_cast<std::size_t>(std::clamp(CurrentState, 0, kSlots - 1))] = state;

  if (!lblStateName) lblStateName = Label("lblStateName", "", global::X(50), 0, 0.4f * s, kLayerState);
  TavText* name = lblStateName;
  // The name hangs from the lower edge of the box, so the box has to be placed and scaled before
  // this.
  name->SetXY(global::X(50), box->CurrY - box->CurrHeight() / 2 - 8 * s);
  name->SetText(Driver("StateData", Int(CurrentState), "name"));
  Driver("sound", "Speak", name->GetText());  // the state to find, for a child who cannot read it
  name->SetVisible(true, true);

  if (!lblInstructions) {
    TavText* line = NewObject<TavText>("BonusGameMapIt: lblInstructions");
    line->DropShadow(true);
    line->Set(this, global::FontMain(), "", "center", "center", 1000);
    AddChild(line, kLayerState, true);
    line->SetMaxCharacters(40);
    line->SetScale(0.37f * s);
    line->SetColor(1, 1, 1);
    line->SetXY(global::X(50), 20 * s + global::BottomMargin());
    lblInstructions = line;
  }
  lblInstructions->SetText(SuperGlobal::UserAction() + " its location on the map!");
  lblInstructions->SetVisible(true, true);
  QuestionShowing = true;
}

// The tap area is a rectangle around the centre found by NextState, with fTapBuffer stretching
// both sides. A StateWidth of 100 and a buffer of 1.2 accept taps less than 60 to either side.
// IncorrectAnswer sizes its circle from the same products.
bool BonusGameMapIt::TapIsRight(float pX, float pY) const {
  return std::fabs(pX - StateRealX) < StateWidth * fTapBuffer / 2 &&
         std::fabs(pY - StateRealY) < StateHeight * fTapBuffer / 2;
}

void BonusGameMapIt::HideQuestion() {
  if (TavText* name = lblStateName) name->SetVisible(false, true);
  if (TavText* line = lblInstructions) line->SetVisible(false, true);
  if (TavSprite* box = mcStateBox) box->SetVisible(false, true);
}

// Brings the state back from its size in the question box to its size on the map, with the same
// formula NextState used for measuring.
void BonusGameMapIt::PutStateOnMap(::State* pState) {
  if (!pState) return;
  pState->SetScale(pState->MapScaleRelative(fMapScale * fScaleForState) * StateScaleAdjust);
  pState->SetXYRot(StateX, StateY, StateRot);
  pState->Blink();
}

void BonusGameMapIt::CorrectAnswer() {
  const float s = global::ScreenScale();
  // Shut before anything else, so a further tap cannot score the same question again.
  QuestionShowing = false;
  HideQuestion();
  Driver("sound", "CorrectAnswer", "0.6");
  Score += 1;
  if (TavText* score = lblScore) score->SetText(Int(Score));
  PutStateOnMap(Slot(CurrentState));
  if (TavPhysics* physics = mcPhysics) physics->StarShower(StateX, StateY, 12 * s, 0.5f);
  mcState = nullptr;

  CountriesPlaced = CountriesPlaced.empty() ? Int(CurrentState) : CountriesPlaced + "," + Int(CurrentState);
  // At 50 placed states the finale is queued in place of a next question. With 50 filled slots its
  // times add up to 0.25 + 5 x 0.7 + 50 x 0.03 + 0.2 = 5.45 before GameOver is due.
  if (SuperGlobal::ListSize(CountriesPlaced, ",") >= NumCountriesInState) {
    bCompletedState = true;
    CountriesPlaced = "";
    AddTarget("BigStarShower,.25,linear", false);
    for (int i = 0; i < 5; ++i) AddTarget("Fireworks,.7,linear", false);
    for (int i = 0; i < kSlots; ++i)
      if (Slot(i)) AddTarget("DeleteState-" + Int(i) + ",.03,linear", false);
    AddTarget("CrowdOff,.1,linear", false);
    AddTarget("GameOver,.1,linear", false);
  } else {
    AddTarget("NextState,.1,linear", false);
  }
}

void BonusGameMapIt::IncorrectAnswer() {
  QuestionShowing = false;
  Strikes += 1;
  // ShowStrikes picks the mark from the count, so Strikes is raised first.
  ShowStrikes();
  Driver("sound", "IncorrectAnswer", "0.55");
  HideQuestion();
  PutStateOnMap(Slot(CurrentState));
  mcState = nullptr;

  if (!mcCircle) {
    TavSprite* circle = NewObject<TavSprite>("BonusGameMapIt: Circle");
    circle->ScaleFactor = global::ResScaleFactor(false, true);
    circle->Set("Circle" + global::ResPostfix(false, true), 0, 0, 350, 350);
    AddChild(circle, kLayerCircle, true);
    mcCircle = circle;
  }
  TavSprite* circle = mcCircle;
  circle->SetWidth(fTapBuffer * StateWidth, false);
  circle->SetHeight(fTapBuffer * StateHeight, false);
  circle->SetXY(StateRealX, StateRealY);
  circle->SetVisible(true, true);

  // The missed state blinks three times in its right place. StateDestroy works on CurrentState, so
  // it has to come before NextState, which puts a new ID there.
  for (int i = 0; i < 3; ++i) {
    AddTarget("StateHide,.5,linear", false);
    AddTarget("StateShow,.5,linear", false);
  }
  AddTarget("StateDestroy,.5,linear", false);
  AddTarget("NextState,1,linear", false);
}

void BonusGameMapIt::ShowStrikes() {
  const float s = global::ScreenScale();
  const int n = Strikes;
  // A mark that already exists is not built again. The n - 2 below centres the row: the first mark
  // goes 46 to the left, the second in the middle and the third 46 to the right, all times s.
  if (n < 1 || n > kMaxStrikes || aryStrikes[static_cast<std::size_t>(n - 1)]) return;
  TavSprite* mark = NewObject<TavSprite>("BonusGameMapIt: Strike " + Int(n));
  mark->ScaleFactor = global::ResScaleFactor(true, true);
  mark->Set("Strike" + global::ResPostfix(true, true));
  AddChild(mark, kLayerState, true);
  mark->SetHeight(64 * s, true);
  mark->SetXY(global::X(50) + 46 * s * static_cast<float>(n - 2),
              global::Y(100) - 60 * s - mark->CurrHeight() / 2 - 0.8f * SuperGlobal::SafeSpaceMarginTop());
  aryStrikes[static_cast<std::size_t>(n - 1)] = mark;
}

// ---------------------------------------------------------------- the end

void BonusGameMapIt::GameOver() {
  const float s = global::ScreenScale();
  QuestionShowing = false;
  if (IsGameOver) return;
  StopPlay();
  HideQuestion();
  for (TavText* label : {lblScoreLabel.Get(), lblScore.Get(), lblScoreBestLabel.Get(), lblScoreBest.Get()})
    if (label) label->SetVisible(false, true);
  IsGameOver = true;
  bNewBest = Driver("SubmitScoreMapIt", Int(Score)) == "YES";
  if (Button* exit = mcButtonExit) {
    exit->Hide();
    exit->ClearTarget();
  }
  RemoveExitPopup();
  if (Score > 0) Driver("sound", "LevelCompleted", "0.9");

  ShowResultBox(false);
  TavSprite* box = mcLevelCompleted;

  if (bCompletedState) {
    // Each strike not used is worth 10 points. Were kMaxStrikes 3, a map finished with one strike
    // would give n = 2 and a bonus of 20.
    const int n = kMaxStrikes - Strikes;
    lblStateCompleted = Label("lblStateCompleted", "USA Completed!", global::X(50),
                              global::Y(50) + box->CurrHeight() / 2 + 90 * s, 0.6f * s, kLayerResult, kCompletedColor);
    lblStateCompletedBonus =
        Label("lblStateCompletedBonus", "Bonus " + Int(n) + " x 10 = " + Int(10 * n), global::X(50),
              lblStateCompleted->CurrY - 53 * s, 0.45f * s, kLayerBonusLine);
    Score += 10 * n;
  }
  AddTarget("GameOver1,1,linear", true);
}

// Each step adds its labels and queues the next one. The chain goes from GameOver3 straight to
// GameOver5, which ends it with the buttons.
void BonusGameMapIt::ShowResult(const std::string& pStep) {
  const float s = global::ScreenScale();
  const float boxTop = ResultBoxTop();
  TavPhysics* physics = mcPhysics;
  if (pStep == "GameOver1") {
    lblLevelCompleted = Label("lblLevelCompleted", Score >= 1 ? "Map It Completed!" : "Map It Completed",
                              global::X(50), boxTop - 50 * s, 0.65f * s, kLayerResult, kTitleColor);
    AddTarget("GameOver2,.5,linear", true);
  } else if (pStep == "GameOver2") {
    Driver("sound", "MediumThud");
    lbCompletedScoreLabel = Label("lbCompletedScoreLabel", "Score:", global::X(50), boxTop - 154 * s, 0.55f * s,
                                  kLayerResult, kCaptionColor);
    lbCompletedScore = Label("lbCompletedScore", Int(Score), global::X(50), lbCompletedScoreLabel->CurrY - 90 * s, s,
                             kLayerResult);
    if (Score > 0 && physics) physics->StarShower(global::X(50), lbCompletedScore->CurrY, 25 * s, 1);
    AddTarget("GameOver3,.5,linear", true);
  } else if (pStep == "GameOver3") {
    // The fallback equals the normal place of the score, 154 for the caption plus 90 below it.
    const float scoreY = lbCompletedScore ? lbCompletedScore->CurrY : boxTop - 244 * s;
    TavText* caption = Label("lbCompletedHighScoreLabel", "High Score:", global::X(50), scoreY - 134 * s, 0.55f * s,
                             kLayerResult, kCaptionColor);
    lbCompletedHighScoreLabel = caption;
    if (bNewBest && Score > 0) {
      Driver("sound", "Chime");
      caption->SetXY(global::X(50), scoreY - 178 * s);
      caption->SetColor(kNewBestColor[0], kNewBestColor[1], kNewBestColor[2]);
      caption->SetText("New High Score!");
      if (physics) physics->StarShower(global::X(50), caption->CurrY, 10 * s, 0.5f);
    } else {
      Driver("sound", "MediumThud");
      lbCompletedHighScore = Label("lbCompletedHighScore", Driver("HighScoreMapIt"), global::X(50),
                                   caption->CurrY - 54 * s, 0.55f * s, kLayerResult);
    }
    AddTarget("GameOver5,.5,linear", true);
  } else if (pStep == "GameOver5") {
    MakeResultButtons();
  }
}

// ---------------------------------------------------------------- touches and commands

void BonusGameMapIt::PlayTouch(int pTouchID, int pType, float pX, float pY) {
  if (pType != 1 || !QuestionShowing || !GameStarted || IsGameOver || ShowingExitPopup) return;
  // Taps above or below the map, such as on the question box, are ignored and do not cost a
  // strike.
  if (!(pY > MapBottom() && pY < MapTop())) return;
  if (TapIsRight(pX, pY)) CorrectAnswer();
  else IncorrectAnswer();
}

std::string BonusGameMapIt::Command(const std::string& pCommand, const std::string& pParam1,
                                    const std::string& pParam2, const std::string& pParam3,
                                    const std::string& pParam4) {
  const float s = global::ScreenScale();
  if (pCommand == "TargetCompleted") {
    const std::string& step = pParam1;
    TavPhysics* physics = mcPhysics;
    if (step == "NextState") {
      NextState();
    } else if (step == "StateHide" || step == "StateShow") {
      if (::State* state = Slot(CurrentState)) state->SetVisible(step == "StateShow", true);
    } else if (step == "StateDestroy") {
      // The child is removed while the slot still refers to it, and then the slot is emptied, so
      // later look-ups get nullptr.
      if (::State* state = Slot(CurrentState)) RemoveChild(state, true);
      if (CurrentState >= 0 && CurrentState < kSlots) aryStates[static_cast<std::size_t>(CurrentState)] = nullptr;
      if (TavSprite* circle = mcCircle) circle->SetVisible(false, true);
    } else if (step == "BigStarShower") {
      Driver("sound", "SuccessBig", ".6");
      Driver("sound", "Crowd", "On");
      if (physics) physics->StarShower(fMapX, fMapY, 12 * s, 1);
    } else if (step == "Fireworks") {
      const float x = SuperGlobal::RandomNumber(0, global::GameWidth(), true);
      const float y = SuperGlobal::RandomNumber(0, global::GameHeight(), true);
      if (physics) physics->StarShower(x, y, 5 * s, 1);
    } else if (step.rfind("DeleteState-", 0) == 0) {
      // The prefix is 12 characters long, so DeleteState-7 leaves 7. Text that is not a number
      // gives -1, which the look-up and the range test below both turn away.
      const int i = global::ParseInt(step.substr(12), -1);
      if (::State* state = Slot(i)) {
        Driver("sound", "SoftClick", ".22");
        if (physics) physics->StarSingle(state->CurrX, state->CurrY, 12 * s, 0.5f);
        RemoveChild(state, true);
      }
      if (i >= 0 && i < kSlots) aryStates[static_cast<std::size_t>(i)] = nullptr;
    } else if (step == "CrowdOff") {
      Driver("sound", "Crowd", "Off");
    } else if (step == "GameOver") {
      GameOver();
    } else if (step == "ReadySetGo") {
      DropCountdown();
      AddTarget("Ready,1,linear", false);
      AddTarget("Set,1.05,linear", false);
      AddTarget("Go,1,linear", false);
      Driver("sound", "Crowd", "On");
    } else if (step == "Ready" || step == "Set" || step == "Go") {
      Driver("sound", step, "0.9");
    } else if (step == "GameOver1" || step == "GameOver2" || step == "GameOver3" || step == "GameOver5") {
      ShowResult(step);
    }
    return "";
  }
  if (pCommand == "PHYSICS-GoDestroyed") {
    // Needs StartGame to have run, and bGoDestroyed lets StartPlay through only once, so a
    // repeated message cannot put a second question over the first.
    if (GameStartedCalled && !bGoDestroyed) {
      bGoDestroyed = true;
      GameStarted = true;
      StartPlay();
    }
    bGoDestroyed = bGoDestroyed || GameStartedCalled;
    return "";
  }
  if (pCommand == "FadeDownInstructions") {
    StartGame();
    return "";
  }
  std::string answer;
  SkeletonCommand(pCommand, pParam1, pParam2, pParam3, pParam4, answer);
  return answer;
}

