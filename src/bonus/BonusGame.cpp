// SPDX-License-Identifier: GPL-3.0-or-later
#include "bonus/BonusGame.h"

#include <algorithm>

#include "framework/global.h"
#include "physics/TavPhysics.h"

// Asks the parent and hands back its answer, padding the last two parameters with blanks. Without
// a parent the answer is "", so a caller must read the empty text as "no answer":
// InstructionsWanted() is then false. Parent has to be set before the first call.
std::string BonusGame::Driver(const std::string& pCommand, const std::string& p1, const std::string& p2) {
  TavObject* p = Parent;
  return p ? p->Command(pCommand, p1, p2, "", "") : "";
}

// pColor is a reference to an array of exactly three floats, so an array of another length does
// not compile.
TavText* BonusGame::Label(const std::string& pRole, const std::string& pText, float pX, float pY, float pScale,
                          float pZ, const float (&pColor)[3]) {
  TavText* t = NewObject<TavText>(std::string(ClassName()) + ": " + pRole);
  t->DropShadow(true);
  t->Set(this, global::FontMain(), pText, "center", "center", 1000);
  AddChild(t, pZ, true);
  t->SetMaxCharacters(20);
  t->SetXY(pX, pY);
  t->SetScale(pScale);
  t->SetColor(pColor[0], pColor[1], pColor[2]);
  return t;
}

TavText* BonusGame::Label(const std::string& pRole, const std::string& pText, float pX, float pY, float pScale,
                          float pZ) {
  static constexpr float kWhite[3] = {1, 1, 1};
  return Label(pRole, pText, pX, pY, pScale, pZ, kWhite);
}

// Calls the pure virtual Title(), so it must run on a finished game object, never from this
// class's constructor. Parent is stored first because the profile question at the end goes through
// it. pPhysics may be null: the world is then left out, and DropCountdown() and AddBodyTargets()
// cope with that.
void BonusGame::SetUpScreen(TavObject* pParent, TavPhysics* pPhysics) {
  const float s = global::ScreenScale();
  Parent = pParent;
  mcPhysics = pPhysics;
  if (pPhysics) {
    pPhysics->mcOwner = this;
    pPhysics->MakeAllObjectsGhosts();
  }
  TargetDelegate = this;
  // The bonus games fill the screen with states: their pictures and faces share one atlas.
  oStateAtlas = ::State::ShareAtlas(this);
  const std::string role = std::string(ClassName()) + ": ";

  BackgroundImage* background = NewObject<BackgroundImage>(role + "Background");
  background->Set(Title(), true, false);
  AddChild(background, 0, true);
  mcBackground = background;

  PageHeader* header = NewObject<PageHeader>(role + "PageHeader");
  header->Set(Title(), false);
  AddChild(header, HeaderLayer(), true);
  header->SetXY(0, 0);
  header->TargetDelegate = this;
  mcPageHeader = header;

  Button* exit = NewObject<Button>(role + "Button Exit");
  exit->Set(this, "EXIT", 17);
  AddChild(exit, kLayerExitButton, true);
  exit->Delegate = this;
  exit->TargetDelegate = this;
  exit->SetAlpha(0.8f);
  exit->SetWidth(46 * s, true);
  // Read after SetWidth(), since it builds on the final width. At scale 1 a button 46 wide gives
  // 46 / 2 + 4 = 27: its centre lies 27 in from the right edge, which leaves a gap of 4, and at
  // height 27.
  const float h = exit->CurrWidth() / 2 + 4 * s;
  exit->SetXY(global::X(100) - h, h);
  // Stays hidden until the game itself shows it; nothing in the shared setup does.
  exit->Hide();
  mcButtonExit = exit;

  CurrentProfile = global::ParseInt(Driver("GetCurrentProfile"), -1);
}

// A title "Some Game" asks "ShowInstructionsSomeGame". Any answer but exactly "YES" counts as no.
bool BonusGame::InstructionsWanted() {
  std::string name = Title();
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  return Driver("ShowInstructions" + name) == "YES";
}

// While ShowingInstructions is set, TouchEvent() gives the popup every touch but the back key, and
// BackKey() leaves without asking. The "DestroyInstructions" command ends this state through
// DestroyInstructionsPopup().
void BonusGame::ShowInstructionsPopup() {
  Instructions* instructions = NewObject<Instructions>(std::string(ClassName()) + ": Instructions");
  instructions->Set(this, Title());
  AddChild(instructions, kLayerInstructions, true);
  instructions->SetXY(0, 0);
  mcInstructions = instructions;
  ShowingInstructions = true;
}

// A second call finds no popup and changes nothing, as the reference is dropped here.
void BonusGame::DestroyInstructionsPopup() {
  if (Instructions* instructions = mcInstructions) RemoveChild(instructions, true);
  mcInstructions = nullptr;
  ShowingInstructions = false;
}

// The words are stacked 55 percent of the height apart, at 110, 165 and 220, so that "ready", the
// lowest, comes into view first when DropCountdown() lets them all go together.
void BonusGame::CreateCountdown(float pReadyZ, float pSetZ, float pGoZ) {
  auto make = [&](int pType, float pZ, float pY) {
    ReadySetGo* word = NewObject<ReadySetGo>(std::string(ClassName()) + ": " + ReadySetGo::Word(pType));
    word->Set(this, pType);
    AddChild(word, pZ, true);
    word->SetVisible(true, true);
    word->SetXY(global::X(50), pY);
    return word;
  };
  mcReady = make(1, pReadyZ, global::Y(110));
  mcSet = make(2, pSetZ, global::Y(165));
  mcGo = make(3, pGoZ, global::Y(220));
}

void BonusGame::DropCountdown() {
  auto fall = [&](Ref<ReadySetGo>& pWord, float pAngular) {
    ReadySetGo* word = pWord;
    // The member is emptied before the word changes hands, so a second DropCountdown() finds
    // nothing to drop.
    pWord = nullptr;
    if (!word) return;
    // Passing false keeps the word alive, as the world takes it over on the next line; the popups
    // are removed with true instead.
    RemoveChild(word, false);
    if (TavPhysics* physics = mcPhysics) physics->AddObject(word, false, pAngular);
  };
  fall(mcReady, 0.3f);
  fall(mcSet, 0.2f);
  fall(mcGo, 0.1f);
}

// pCaptionX moves the captions alone, mirrored about the middle: 14 puts them at 14 and 100 - 14 =
// 86. The values stay at 14 and 86. Call it after SetUpScreen(), because the check against the
// title needs the page header.
void BonusGame::BuildHeadsUp(const std::string& pCaption, const std::string& pValue, const std::string& pBest,
                             float pZ, float pCaptionX, float pScale) {
  const float s = global::ScreenScale();
  const float top = global::Y(100);
  lblScoreLabel = Label("lblScoreLabel", pCaption, global::X(pCaptionX), top - 21 * s, pScale * s, pZ,
                        kHeadsUpCaptionColor);
  lblScore = Label("lblScore", pValue, global::X(14), top - 59 * s, 0.4f * s, pZ);
  lblScoreBestLabel = Label("lblScoreBestLabel", "Best", global::X(100 - pCaptionX), top - 21 * s, pScale * s, pZ,
                            kHeadsUpCaptionColor);
  lblScoreBest = Label("lblScoreBest", pBest, global::X(86), top - 59 * s, 0.4f * s, pZ);
  KeepHeadsUpOffTheTitle();
}

// On a slim phone the title banner spans the game area's width: a caption and its value that
// would run into it go just below it instead, one under the other as before.
void BonusGame::KeepHeadsUpOffTheTitle() {
  PageHeader* header = mcPageHeader;
  TavSprite* banner = header ? header->mcPageHeader.Get() : nullptr;
  if (!banner) return;
  const float s = global::ScreenScale();
  const float left = banner->CurrX - banner->CurrWidth() / 2, right = banner->CurrX + banner->CurrWidth() / 2;
  // From the top edge to the banner's lower edge, plus a small gap. With scale 1, the top at 480
  // and a banner 50 high centred at 455, the lower edge is 430 and the drop 480 - 430 + 2 = 52: a
  // caption at 459 goes to 407, still 21 below its new top line of 428.
  const float drop = global::Y(100) - (banner->CurrY - banner->CurrHeight() / 2) + 2 * s;
  for (auto [caption, value] : {std::pair{lblScoreLabel.Get(), lblScore.Get()},
                                std::pair{lblScoreBestLabel.Get(), lblScoreBest.Get()}}) {
    if (!caption || !value) continue;
    bool runsIn = false;
    for (TavText* t : {caption, value}) {
      const float half = t->TextWidth() / 2;
      // Compares the horizontal spans alone, so a pair already lowered would be lowered again by a
      // second call. If either text runs in, both move, which keeps their spacing.
      runsIn = runsIn || (t->CurrX + half > left && t->CurrX - half < right);
    }
    if (!runsIn) continue;
    for (TavText* t : {caption, value}) t->SetXY(t->CurrX, t->CurrY - drop);
  }
}

// Does nothing when the question is already up or the game is over. The answers come back to
// SkeletonCommand() as "Popup-Yes" and "Popup-No".
void BonusGame::ShowExitPopup() {
  if (ShowingExitPopup || IsGameOver) return;
  Popup* popup = NewObject<Popup>(std::string(ClassName()) + ": ExitPopup");
  popup->Set(this, "Yes|No", true);
  popup->Delegate = this;
  AddChild(popup, kLayerExitPopup, true);
  popup->SetXY(global::X(50), global::YFlip(50));
  popup->AddSpeech("Do you want to exit the game?");
  mcPopupExit = popup;
  ShowingExitPopup = true;
}

// Asks the popup to close but leaves ShowingExitPopup set: touches keep going to the popup until
// "PopupClosed" arrives and RemoveExitPopup() clears the flag.
void BonusGame::CloseExitPopup() {
  if (Popup* popup = mcPopupExit) popup->Close();
}

void BonusGame::RemoveExitPopup() {
  ShowingExitPopup = false;
  if (Popup* popup = mcPopupExit) RemoveChild(popup, true);
  mcPopupExit = nullptr;
}

void BonusGame::ExitGame() {
  // The EXIT button and the title bar report their steps to this screen, so their queues are
  // emptied along with its own before the screen changes.
  ClearTarget();
  if (Button* exit = mcButtonExit) exit->ClearTarget();
  if (PageHeader* header = mcPageHeader) header->ClearTarget();
  Driver("sound", "Crowd", "Off");
  Driver("NewScreen", "My States", "back");
}

// Appends to pTargets without clearing it. Ghosts, hidden bodies and those marked for destruction
// are left out.
void BonusGame::AddBodyTargets(std::vector<FocusTarget>& pTargets, bool pCapitals) {
  TavPhysics* physics = mcPhysics;
  if (!physics) return;
  auto add = [&](PhysicsObject* body, const std::string& pName) {
    if (!body || body->IsGhost || body->DestroyMe || !body->CurrVisible) return;
    // Only what the player can see: not the ones still above the top edge or fallen out.
    if (body->CurrY < global::Y(0) || body->CurrY > global::Y(100) || body->CurrX < global::X(0) ||
        body->CurrX > global::X(100))
      return;
    FocusTarget t{body->CurrX, body->CurrY, body->CurrWidth(), body->CurrHeight(), pName};
    t.owner = body;
    pTargets.push_back(t);
  };
  for (const auto& r : physics->aryStates)
    if (::State* s = r) add(s, s->name);
  if (pCapitals)
    for (const auto& r : physics->aryCapitals)
      if (CapitalBox* c = r) add(c, "Capital of " + c->name);
}

// With the instructions up it leaves at once, without a question. Otherwise an open exit question
// is closed first, so a second press does not leave the game.
void BonusGame::BackKey() {
  BackButtonPressed = true;
  if (!ShowingInstructions) {
    if (ShowingExitPopup) {
      CloseExitPopup();
      return;
    }
    if (CanAskToExit()) {
      ShowExitPopup();
      return;
    }
  }
  Driver("NewScreen", "My States");
}

// The base class sees every touch first, then the first matching state takes it. A state whose
// popup is already gone still swallows the touch.
std::string BonusGame::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  GameScreen::TouchEvent(pTouchID, pType, pX, pY);
  // Type 10 is the back key, handled ahead of the popups so that it works while one is up.
  if (pType == 10) {
    BackKey();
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
  if (ShowingDifficultyPopup) {
    if (Popup* popup = mcPopupDifficulty) popup->TouchEvent(pTouchID, pType, pX, pY);
    return "";
  }
  if (Popup* own = OwnPopup()) {
    own->TouchEvent(pTouchID, pType, pX, pY);
    return "";
  }
  if (IsGameOver) {
    TouchResultButtons(pTouchID, pType, pX, pY);
    return "";
  }
  // The touch goes on to PlayTouch() whether or not it hit the button, so a game gets touches on
  // the EXIT area as well.
  if (Button* exit = mcButtonExit) exit->TouchEvent(pTouchID, pType, pX, pY);
  PlayTouch(pTouchID, pType, pX, pY);
  return "";
}

void BonusGame::ShowResultBox(bool pDimThroughAlphaAdjust, float pHeightShare, float pCentreY) {
  TavSprite* dim = NewObject<TavSprite>(std::string(ClassName()) + ": BlackScreen");
  dim->Set("BlackScreen");
  AddChild(dim, kLayerDim, true);
  dim->SetXY(global::X(50), global::Y(50));
  // Scales a picture of 100 by 100 units to the game area: a width of 320 gives 3.2.
  dim->SetScaleX(global::GameWidth() / 100);
  dim->SetScaleY(global::GameHeight() / 100);
  dim->SetAlpha(0);
  dim->TargetDelegate = this;
  // A step's tenth field is its alpha. The fade runs to 1 when AlphaAdjust carries the half, and
  // to .5 when it does not.
  if (pDimThroughAlphaAdjust) {
    dim->AlphaAdjust = 0.5f;
    dim->AddTarget("BlackFadeUp,1,linear,,,,,,,1", true);
  } else {
    dim->AddTarget("BlackFadeUp,1,linear,,,,,,,.5", true);
  }
  mcBlackScreen = dim;

  TavSprite* box = NewObject<TavSprite>(std::string(ClassName()) + ": LevelCompleted");
  box->ScaleFactor = global::ResScaleFactor(false, true);
  box->Set("LevelCompleted" + global::ResPostfix(false, true), 0, 0, 484, 512);
  AddChild(box, kLayerResultBox, true);
  box->SetHeight(pHeightShare * global::GameHeight(), true);
  // The width follows from the height just set, so the cap has to come second.
  if (box->CurrWidth() > global::GameWidth()) box->SetWidth(global::GameWidth(), true);
  box->SetXY(global::X(50), global::Y(-50));
  box->AddTarget("BoxPause,.1,linear", true);
  // The sixth field is y. Passing false queues the slide behind the pause, where true would clear
  // the pause. The box starts below the bottom edge, at -50 percent.
  box->AddTarget("BoxInPlace,.7,linear,,," + global::FloatToString(global::Y(pCentreY)), false);
  // From here on the default CanAskToExit() is false, and the back key leaves without asking.
  mcLevelCompleted = box;
}

// Gives the box's top edge as it stands now, so the value changes while the box slides. Before
// there is a box it is 75 percent of the height.
float BonusGame::ResultBoxTop() {
  TavSprite* box = mcLevelCompleted;
  return box ? box->CurrY + box->CurrHeight() / 2 : global::Y(75);
}

void BonusGame::MakeResultButtons() {
  const float s = global::ScreenScale();
  auto make = [&](const std::string& pCaption) {
    Button* b = NewObject<Button>(std::string(ClassName()) + ": Button " + pCaption);
    b->Set(this, pCaption, 11);
    AddChild(b, kLayerResult, true);
    b->Delegate = this;
    b->SetHeight(72 * s, true);
    if (b->CurrWidth() > 0.42f * global::GameWidth()) b->SetWidth(0.42f * global::GameWidth(), true);
    return b;
  };
  Button* myStates = make("My States");
  Button* playAgain = make("Play Again");
  // Each centre lies half a width plus g from the middle, which leaves 2 * g between the buttons
  // if they are equally wide. With a game width of 320 and scale 1 the cap is 134.4, the centres
  // are 67.2 + 15 = 82.2 out and the outer edges 149.4, inside the 160 available.
  const float w = myStates->CurrWidth(), g = 15 * s;
  myStates->SetXY(global::X(50) + w / 2 + g, global::Y(17));
  playAgain->SetXY(global::X(50) - w / 2 - g, global::Y(17));
  mcButtonMyStates = myStates;
  mcButtonPlayAgain = playAgain;
}

void BonusGame::TouchResultButtons(int pTouchID, int pType, float pX, float pY) {
  if (Button* b = mcButtonMyStates) b->TouchEvent(pTouchID, pType, pX, pY);
  if (Button* b = mcButtonPlayAgain) b->TouchEvent(pTouchID, pType, pX, pY);
}

// pAnswer is emptied even when the result is false. An unknown button caption also gives false, so
// that the game can handle its own buttons.
bool BonusGame::SkeletonCommand(const std::string& pCommand, const std::string& pParam1,
                                const std::string& pParam2, const std::string& pParam3,
                                const std::string& pParam4, std::string& pAnswer) {
  pAnswer = "";
  if (pCommand == "ButtonClick") {
    if (pParam1 == "EXIT") {
      ShowExitPopup();
    } else if (pParam1 == "Play Again") {
      Driver("sound", "ButtonClick", "0.8");
      Driver("NewScreen", Title(), "next");
    } else if (pParam1 == "My States") {
      Driver("sound", "ButtonClick", "0.8");
      Driver("NewScreen", "My States", "next");
    } else {
      return false;
    }
    return true;
  }
  // The popup commands count here only while the exit question is up; otherwise they fall through
  // to false, which leaves them to a game's own popup.
  if (pCommand == "Popup-Yes" && ShowingExitPopup) {
    ExitGame();
    return true;
  }
  if (pCommand == "Popup-No" && ShowingExitPopup) {
    CloseExitPopup();
    return true;
  }
  if (pCommand == "PopupClosed" && ShowingExitPopup) {
    RemoveExitPopup();
    return true;
  }
  if (pCommand == "DestroyInstructions") {
    DestroyInstructionsPopup();
    return true;
  }
  // Questions from child objects that the parent answers. They are passed on with all four
  // parameters, where Driver() would carry just two.
  static const char* const kForwarded[] = {"GetCurrentProfile", "StateFromProfileNumber", "StateData", "sound",
                                           "RandomNumber"};
  for (const char* name : kForwarded)
    if (pCommand == name) {
      pAnswer = Parent ? Parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
      return true;
    }
  return false;
}

// The queue is cleared after the base class is done, so steps added during its work go too.
void BonusGame::Destroy() {
  GameScreen::Destroy();
  ClearTarget();
}
