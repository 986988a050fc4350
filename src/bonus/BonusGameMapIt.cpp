#include "bonus/BonusGameMapIt.h"

#include <algorithm>
#include <cmath>

#include "framework/SuperGlobal.h"
#include "framework/global.h"
#include "physics/TavPhysics.h"

namespace {
std::string Num(float v) { return global::FloatToString(v); }
std::string Int(int v) { return std::to_string(v); }
constexpr const char* kTitle = "Map It";
// Layers, front to back.
constexpr float kLayerExitPopup = 170, kLayerDim = 160, kLayerResultBox = 162, kLayerResult = 164;
constexpr float kLayerBonusLine = 166, kLayerInstructions = 150, kLayerCountdown = 50;
constexpr float kLayerCircle = 8, kLayerExit = 5, kLayerState = 4, kLayerMap = 2;
// In front of the map, whose frame reaches up between the captions.
constexpr float kLayerHeadsUp = 3;

// Two states sit in insets of the map and use fixed places there.
struct MapPlace {
  float rot, scaleAdjust, mx, my, fw, fh, cx, cy;
};
}  // namespace

std::string BonusGameMapIt::Driver(const std::string& pCommand, const std::string& p1, const std::string& p2) {
  TavObject* p = Parent;
  return p ? p->Command(pCommand, p1, p2, "", "") : "";
}

::State* BonusGameMapIt::Slot(int pID) const {
  if (pID < 0 || pID >= kSlots) return nullptr;
  return aryStates[static_cast<std::size_t>(pID)];
}

TavText* BonusGameMapIt::Label(const std::string& pRole, const std::string& pText, float pX, float pY, float pScale,
                               float pZ, float pR, float pG, float pB) {
  TavText* t = NewObject<TavText>("BonusGameMapIt: " + pRole);
  t->DropShadow(true);
  t->Set(this, global::FontMain(), pText, "center", "center", 1000);
  AddChild(t, pZ, true);
  t->SetMaxCharacters(20);
  t->SetXY(pX, pY);
  t->SetScale(pScale);
  t->SetColor(pR, pG, pB);
  return t;
}

// ---------------------------------------------------------------- set-up

void BonusGameMapIt::Set(TavObject* pParent, const std::string&, const std::string&, TavPhysics* pPhysics) {
  const float s = global::ScreenScale();
  Parent = pParent;
  mcPhysics = pPhysics;
  if (pPhysics) {
    pPhysics->mcOwner = this;
    pPhysics->MakeAllObjectsGhosts();
  }
  TargetDelegate = this;

  BackgroundImage* background = NewObject<BackgroundImage>("BonusGameMapIt: Background");
  background->Set(kTitle, true, false);
  AddChild(background, 0, true);
  mcBackground = background;

  PageHeader* header = NewObject<PageHeader>("BonusGameMapIt: PageHeader");
  header->Set(kTitle, false);
  AddChild(header, 1, true);
  header->SetXY(0, 0);
  header->TargetDelegate = this;
  mcPageHeader = header;

  Button* exit = NewObject<Button>("BonusGameMapIt: Button Exit");
  exit->Set(this, "EXIT", 17);
  AddChild(exit, kLayerExit, true);
  exit->Delegate = this;
  exit->TargetDelegate = this;
  exit->SetAlpha(0.8f);
  exit->SetWidth(46 * s, true);
  const float h = exit->CurrWidth() / 2 + 4 * s;
  exit->SetXY(global::X(100) - h, h);
  exit->Hide();
  mcButtonExit = exit;

  CurrentProfile = global::ParseInt(Driver("GetCurrentProfile"), -1);

  for (auto& slot : aryStates) slot = nullptr;
  for (auto& strike : aryStrikes) strike = nullptr;
  CountriesPlaced = "";
  Score = Strikes = 0;
  CurrentState = -1;
  mcReady = Countdown(1, "BonusGameMapIt: Ready", global::Y(110));
  mcSet = Countdown(2, "BonusGameMapIt: Set", global::Y(165));
  mcGo = Countdown(3, "BonusGameMapIt: Go", global::Y(220));
  fMapXYAdjust = 1;

  if (Driver("ShowInstructionsMapIt") == "YES") ShowInstructionsPopup();
  else StartGame();
}

ReadySetGo* BonusGameMapIt::Countdown(int pType, const std::string& pName, float pY) {
  ReadySetGo* word = NewObject<ReadySetGo>(pName);
  word->Set(this, pType);
  AddChild(word, kLayerCountdown, true);
  word->SetVisible(true, true);
  word->SetXY(global::X(50), pY);
  return word;
}

void BonusGameMapIt::ThrowWord(Ref<ReadySetGo>& pWord, float pAngular) {
  ReadySetGo* word = pWord;
  pWord = nullptr;
  if (!word) return;
  RemoveChild(word, false);
  if (TavPhysics* physics = mcPhysics) physics->AddObject(word, false, pAngular);
}

void BonusGameMapIt::DropCountdown() {
  ThrowWord(mcReady, 0.3f);
  ThrowWord(mcSet, 0.2f);
  ThrowWord(mcGo, 0.1f);
  AddTarget("Ready,1,linear", false);
  AddTarget("Set,1.05,linear", false);
  AddTarget("Go,1,linear", false);
}

void BonusGameMapIt::ShowInstructionsPopup() {
  Instructions* instructions = NewObject<Instructions>("BonusGameMapIt: Instructions");
  instructions->Set(this, kTitle);
  AddChild(instructions, kLayerInstructions, true);
  instructions->SetXY(0, 0);
  mcInstructions = instructions;
  ShowingInstructions = true;
}

void BonusGameMapIt::DestroyInstructionsPopup() {
  if (Instructions* instructions = mcInstructions) RemoveChild(instructions, true);
  mcInstructions = nullptr;
  ShowingInstructions = false;
}

void BonusGameMapIt::StartGame() {
  if (GameStartedCalled) return;
  GameStartedCalled = true;
  BuildHeadsUp();
  DropCountries();
  ShowMap();
  AddTarget("ReadySetGo,.5,linear", true);
}

void BonusGameMapIt::BuildHeadsUp() {
  const float s = global::ScreenScale();
  const std::string best = Driver("HighScoreMapIt");
  iCurrentHighScore = global::ParseInt(best, -1);
  const float top = global::Y(100);
  lblScoreLabel = Label("lblScoreLabel", "Score", global::X(14), top - 21 * s, 0.4f * s, kLayerHeadsUp, 0.996f, 0.996f,
                        0.4823f);
  lblScore = Label("lblScore", "0", global::X(14), top - 59 * s, 0.4f * s, kLayerHeadsUp, 1, 1, 1);
  lblScoreBestLabel = Label("lblScoreBestLabel", "Best", global::X(86), top - 21 * s, 0.4f * s, kLayerHeadsUp, 0.996f,
                            0.996f, 0.4823f);
  lblScoreBest = Label("lblScoreBest", iCurrentHighScore < 0 ? "---" : Int(iCurrentHighScore), global::X(86),
                       top - 59 * s, 0.4f * s, kLayerHeadsUp, 1, 1, 1);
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
  fMapX = global::X(50);
  fMapY = global::Y(54);
  map->SetXY(fMapX, fMapY);
  fMapScale = map->CurrScale;
  mcMap = map;
}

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
  if (Strikes > 2) {
    GameOver();
    return;
  }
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

  state->SetScale(state->ScaleRelative(fMapScale * fScaleForState) * StateScaleAdjust);
  const float w = state->CurrWidth(), h = state->CurrHeight();
  StateWidth = std::max(place.fw * w, 76 * s);
  StateHeight = std::max(place.fh * h, 76 * s);
  StateX = fMapX + place.mx * fMapXYAdjust * fMapScale;
  StateY = fMapY + (place.my * fMapXYAdjust - 1) * fMapScale + 1;
  StateRealX = StateX + w * (0.5f - state->fAnchorX) + place.cx;
  StateRealY = StateY + h * (0.5f - state->fAnchorY) + place.cy;

  // The question: the state fitted into a box below the map, its name under the box.
  TavSprite* map = mcMap;
  const float t = (map ? map->CurrY : fMapY) - 230 * s;
  state->SetScale(state->ScaleToFitBox(225 * s, std::min(180 * s, t - 108 * s)));
  const float w2 = state->CurrWidth(), h2 = state->CurrHeight();
  const float t2 = t - h2 / 2 - 30 * s;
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
  box->SetScaleX(w2 / 79 * 1.25f * 0.5f);
  box->SetScaleY(h2 / 86 * 1.25f * 0.5f);
  box->SetVisible(true, true);

  aryStates[static_cast<std::size_t>(std::clamp(CurrentState, 0, kSlots - 1))] = state;

  if (!lblStateName) lblStateName = Label("lblStateName", "", global::X(50), 0, 0.4f * s, kLayerState, 1, 1, 1);
  TavText* name = lblStateName;
  name->SetXY(global::X(50), box->CurrY - box->CurrHeight() / 2 - 8 * s);
  name->SetText(Driver("StateData", Int(CurrentState), "name"));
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

bool BonusGameMapIt::TapIsRight(float pX, float pY) const {
  return std::fabs(pX - StateRealX) < StateWidth * fTapBuffer / 2 &&
         std::fabs(pY - StateRealY) < StateHeight * fTapBuffer / 2;
}

void BonusGameMapIt::HideQuestion() {
  if (TavText* name = lblStateName) name->SetVisible(false, true);
  if (TavText* line = lblInstructions) line->SetVisible(false, true);
  if (TavSprite* box = mcStateBox) box->SetVisible(false, true);
}

void BonusGameMapIt::PutStateOnMap(::State* pState) {
  if (!pState) return;
  pState->SetScale(pState->ScaleRelative(fMapScale * fScaleForState) * StateScaleAdjust);
  pState->SetXYRot(StateX, StateY, StateRot);
  pState->Blink();
}

void BonusGameMapIt::CorrectAnswer() {
  const float s = global::ScreenScale();
  QuestionShowing = false;
  HideQuestion();
  Driver("sound", "CorrectAnswer", "0.6");
  Score += 1;
  if (TavText* score = lblScore) score->SetText(Int(Score));
  PutStateOnMap(Slot(CurrentState));
  if (TavPhysics* physics = mcPhysics) physics->StarShower(StateX, StateY, 12 * s, 0.5f);
  mcState = nullptr;

  CountriesPlaced = CountriesPlaced.empty() ? Int(CurrentState) : CountriesPlaced + "," + Int(CurrentState);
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
  if (Button* exit = mcButtonExit) {
    exit->Hide();
    exit->ClearTarget();
  }
  HideExitPopup();
  if (Score > 0) Driver("sound", "LevelCompleted", "0.9");

  TavSprite* dim = NewObject<TavSprite>("BonusGameMapIt: BlackScreen");
  dim->Set("BlackScreen");
  AddChild(dim, kLayerDim, true);
  dim->SetXY(global::X(50), global::Y(50));
  dim->SetScaleX(global::GameWidth() / 100);
  dim->SetScaleY(global::GameHeight() / 100);
  dim->SetAlpha(0);
  dim->TargetDelegate = this;
  dim->AddTarget("BlackFadeUp,1,linear,,,,,,,.5", true);
  mcBlackScreen = dim;

  TavSprite* box = NewObject<TavSprite>("BonusGameMapIt: LevelCompleted");
  box->ScaleFactor = global::ResScaleFactor(false, true);
  box->Set("LevelCompleted" + global::ResPostfix(false, true), 0, 0, 484, 512);
  AddChild(box, kLayerResultBox, true);
  box->SetHeight(0.55f * global::GameHeight(), true);
  if (box->CurrWidth() > global::GameWidth()) box->SetWidth(global::GameWidth(), true);
  box->SetXY(global::X(50), global::Y(-50));
  box->AddTarget("BoxPause,.1,linear", true);
  box->AddTarget("BoxInPlace,.7,linear,,," + Num(global::Y(50)), false);
  mcLevelCompleted = box;

  if (bCompletedState) {
    const int n = kMaxStrikes - Strikes;
    lblStateCompleted = Label("lblStateCompleted", "USA Completed!", global::X(50),
                              global::Y(50) + box->CurrHeight() / 2 + 90 * s, 0.6f * s, kLayerResult, 0.968f, 0.588f,
                              0.129f);
    lblStateCompletedBonus =
        Label("lblStateCompletedBonus", "Bonus " + Int(n) + " x 10 = " + Int(10 * n), global::X(50),
              lblStateCompleted->CurrY - 53 * s, 0.45f * s, kLayerBonusLine, 1, 1, 1);
    Score += 10 * n;
  }
  AddTarget("GameOver1,1,linear", true);
}

void BonusGameMapIt::ShowResult(const std::string& pStep) {
  const float s = global::ScreenScale();
  TavSprite* box = mcLevelCompleted;
  const float boxTop = box ? box->CurrY + box->CurrHeight() / 2 : global::Y(75);
  TavPhysics* physics = mcPhysics;
  if (pStep == "GameOver1") {
    lblLevelCompleted = Label("lblLevelCompleted", Score >= 1 ? "Map It Completed!" : "Map It Completed",
                              global::X(50), boxTop - 50 * s, 0.65f * s, kLayerResult, 1, 0.996f, 0.5764f);
    AddTarget("GameOver2,.5,linear", true);
  } else if (pStep == "GameOver2") {
    Driver("sound", "MediumThud");
    lbCompletedScoreLabel = Label("lbCompletedScoreLabel", "Score:", global::X(50), boxTop - 154 * s, 0.55f * s,
                                  kLayerResult, 0.5725f, 0.996f, 1);
    lbCompletedScore = Label("lbCompletedScore", Int(Score), global::X(50), lbCompletedScoreLabel->CurrY - 90 * s, s,
                             kLayerResult, 1, 1, 1);
    if (Score > 0 && physics) physics->StarShower(global::X(50), lbCompletedScore->CurrY, 25 * s, 1);
    AddTarget("GameOver3,.5,linear", true);
  } else if (pStep == "GameOver3") {
    const float scoreY = lbCompletedScore ? lbCompletedScore->CurrY : boxTop - 244 * s;
    TavText* caption = Label("lbCompletedHighScoreLabel", "High Score:", global::X(50), scoreY - 134 * s, 0.55f * s,
                             kLayerResult, 0.5725f, 0.996f, 1);
    lbCompletedHighScoreLabel = caption;
    const bool best = Driver("SubmitScoreMapIt", Int(Score)) == "YES";
    if (best && Score > 0) {
      Driver("sound", "Chime");
      caption->SetXY(global::X(50), scoreY - 178 * s);
      caption->SetColor(0.9647f, 0.5568f, 0.3372f);
      caption->SetText("New High Score!");
      if (physics) physics->StarShower(global::X(50), caption->CurrY, 10 * s, 0.5f);
    } else {
      Driver("sound", "MediumThud");
      lbCompletedHighScore = Label("lbCompletedHighScore", Driver("HighScoreMapIt"), global::X(50),
                                   caption->CurrY - 54 * s, 0.55f * s, kLayerResult, 1, 1, 1);
    }
    AddTarget("GameOver5,.5,linear", true);
  } else if (pStep == "GameOver5") {
    auto make = [&](const std::string& pCaption) {
      Button* b = NewObject<Button>("BonusGameMapIt: Button " + pCaption);
      b->Set(this, pCaption, 11);
      AddChild(b, kLayerResult, true);
      b->Delegate = this;
      b->SetHeight(72 * s, true);
      if (b->CurrWidth() > 0.42f * global::GameWidth()) b->SetWidth(0.42f * global::GameWidth(), true);
      return b;
    };
    Button* myStates = make("My States");
    Button* playAgain = make("Play Again");
    const float w = myStates->CurrWidth(), g = 15 * s;
    myStates->SetXY(global::X(50) + w / 2 + g, global::Y(17));
    playAgain->SetXY(global::X(50) - w / 2 - g, global::Y(17));
    mcButtonMyStates = myStates;
    mcButtonPlayAgain = playAgain;
  }
}

// ---------------------------------------------------------------- leaving

void BonusGameMapIt::ShowExitPopup() {
  if (ShowingExitPopup || IsGameOver) return;
  Popup* popup = NewObject<Popup>("BonusGameMapIt: ExitPopup");
  popup->Set(this, "Yes|No", true);
  popup->Delegate = this;
  AddChild(popup, kLayerExitPopup, true);
  popup->SetXY(global::X(50), global::YFlip(50));
  popup->AddSpeech("Do you want to exit the game?");
  mcPopupExit = popup;
  ShowingExitPopup = true;
}

void BonusGameMapIt::HideExitPopup() {
  ShowingExitPopup = false;
  if (Popup* popup = mcPopupExit) RemoveChild(popup, true);
  mcPopupExit = nullptr;
}

void BonusGameMapIt::ExitGame() {
  ClearTarget();
  if (Button* exit = mcButtonExit) exit->ClearTarget();
  Driver("sound", "Crowd", "Off");
  Driver("NewScreen", "My States", "back");
}

// ---------------------------------------------------------------- touches and commands

std::string BonusGameMapIt::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  GameScreen::TouchEvent(pTouchID, pType, pX, pY);
  if (pType == 10) {
    BackButtonPressed = true;
    if (!ShowingInstructions) {
      if (ShowingExitPopup) {
        if (Popup* popup = mcPopupExit) popup->Close();
        return "";
      }
      if (!mcLevelCompleted) {
        ShowExitPopup();
        return "";
      }
    }
    Driver("NewScreen", "My States");
    return "";
  }
  if (ShowingInstructions) {
    if (Instructions* instructions = mcInstructions) instructions->TouchEvent(pTouchID, pType, pX, pY);
    return "";
  }
  if (ShowingExitPopup) {
    if (Popup* popup = mcPopupExit) popup->TouchEvent(pTouchID, pType, pX, pY);
    return "";
  }
  if (Button* b = mcButtonMyStates) b->TouchEvent(pTouchID, pType, pX, pY);
  if (Button* b = mcButtonPlayAgain) b->TouchEvent(pTouchID, pType, pX, pY);
  if (!IsGameOver)
    if (Button* exit = mcButtonExit) exit->TouchEvent(pTouchID, pType, pX, pY);
  if (pType != 1 || !QuestionShowing || !GameStarted || IsGameOver || ShowingExitPopup) return "";
  if (!(pY > MapBottom() && pY < MapTop())) return "";
  if (TapIsRight(pX, pY)) CorrectAnswer();
  else IncorrectAnswer();
  return "";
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
      Driver("sound", "Crowd", "On");
    } else if (step == "Ready" || step == "Set" || step == "Go") {
      Driver("sound", step, "0.9");
    } else if (step == "GameOver1" || step == "GameOver2" || step == "GameOver3" || step == "GameOver5") {
      ShowResult(step);
    }
    return "";
  }
  if (pCommand == "ButtonClick") {
    if (pParam1 == "EXIT") {
      ShowExitPopup();
    } else if (pParam1 == "Play Again") {
      Driver("sound", "ButtonClick", "0.8");
      Driver("NewScreen", kTitle, "next");
    } else if (pParam1 == "My States") {
      Driver("sound", "ButtonClick", "0.8");
      Driver("NewScreen", "My States", "next");
    }
    return "";
  }
  if (pCommand == "PHYSICS-GoDestroyed") {
    if (GameStartedCalled && !bGoDestroyed) {
      bGoDestroyed = true;
      GameStarted = true;
      StartPlay();
    }
    bGoDestroyed = bGoDestroyed || GameStartedCalled;
    return "";
  }
  if (pCommand == "Popup-Yes") {
    if (ShowingExitPopup) ExitGame();
    return "";
  }
  if (pCommand == "Popup-No") {
    if (ShowingExitPopup)
      if (Popup* popup = mcPopupExit) popup->Close();
    return "";
  }
  if (pCommand == "PopupClosed") {
    HideExitPopup();
    return "";
  }
  if (pCommand == "FadeDownInstructions") {
    StartGame();
    return "";
  }
  if (pCommand == "DestroyInstructions") {
    DestroyInstructionsPopup();
    return "";
  }
  static const char* const kForwarded[] = {"GetCurrentProfile", "StateFromProfileNumber", "StateData", "sound",
                                           "RandomNumber"};
  for (const char* name : kForwarded)
    if (pCommand == name) return Parent ? Parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  return "";
}

void BonusGameMapIt::Destroy() {
  GameScreen::Destroy();
  ClearTarget();
}
