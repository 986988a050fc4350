// SPDX-License-Identifier: GPL-3.0-or-later
#include "stackgame/StackGame.h"

#include <algorithm>
#include <cmath>

#include "framework/global.h"
#include "physics/TavPhysics.h"

namespace {
constexpr float kKeyMoveStep = 12;  // one press of an arrow key moves the held state this far, at 1x
constexpr float kKeyTurnStep = 15;  // one press of Q or E turns it this many degrees
// Num and Int turn values into text for commands and target strings, whose fields are separated by
// commas.
std::string Num(float v) { return global::FloatToString(v); }
std::string Int(int v) { return std::to_string(v); }
// Layers of the parts, front to back.
constexpr float kLayerPopup = 180, kLayerChecking = 170, kLayerPanel = 150, kLayerDrop = 50;
constexpr float kLayerQuestion = 10, kLayerExit = 10, kLayerDroppedState = 8, kLayerRing = 5.5f;
// The choice layer is a base: BuildState adds the slot index, so slots 0, 1 and 2 lie on 14, 15
// and 16, while the right choice lies on 19 in front of them.
constexpr float kLayerStage = 4, kLayerRightChoice = 19, kLayerFirstChoice = 14, kLayerThrown = 100;
}  // namespace

// Sends a command to the parent screen and hands back its answer as text; without a parent the
// answer is "", so callers that parse it must cope with an empty string.
std::string StackGame::Driver(const std::string& pCommand, const std::string& p1, const std::string& p2) {
  TavObject* p = Parent;
  return p ? p->Command(pCommand, p1, p2, "", "") : "";
}

int StackGame::MilesAt(float pLineY) const { return static_cast<int>((pLineY - fPedestalY) * kPixelsPerMile); }

// The radius follows the longer side, within limits that keep small states easy to grab and leave
// room to turn large ones. At scale 1 a state of 100 by 200 gets 144, one with a longest side of
// 100 gets 96 instead of 72, and one of 400 gets 218 instead of 288.
float StackGame::GrabRadius(float pWidth, float pHeight) {
  const float s = global::ScreenScale();
  return std::clamp(std::max(pWidth, pHeight) * 0.72f, 96 * s, 218 * s);
}

::State* StackGame::Choice(int pBox) const {
  // Boxes count from 1 while the array counts from 0. The result can also be null for a valid box,
  // once its state has been thrown or taken as the held one.
  if (pBox < 1 || pBox > kChoices) return nullptr;
  return aryStateChoices[static_cast<std::size_t>(pBox - 1)];
}

// ---------------------------------------------------------------- set-up and countdown

void StackGame::Set(TavObject* pParent, const std::string& pData1, const std::string& pData2, TavPhysics* pPhysics) {
  const float s = global::ScreenScale();
  Parent = pParent;
  mcPhysics = pPhysics;
  // Any caller other than "My States" sends the player back to the main menu.
  sReturnScreen = pData1 == "My States" ? "My States" : "Main Menu";
  if (pPhysics) pPhysics->mcOwner = this;
  // The tower grows to many states: their pictures and faces share one atlas.
  oStateAtlas = ::State::ShareAtlas(this);

  // Dividing by the screen scale makes the same tower measure the same number of miles on every
  // screen size.
  kPixelsPerMile = 2.105f / s;
  kRelativeStateSize = 558 * s;
  StateZ = 100;
  fStateZ = 20;
  NumStatesAchieved = global::ParseInt(Driver("NumStatesAchievedTotal"));
  // The fallback of -1 stands for "no player chosen"; BringInPedestal then asks for no name and
  // LevelWon records no game.
  CurrentProfile = global::ParseInt(Driver("GetCurrentProfile"), -1);

  BackgroundImage* background = NewObject<BackgroundImage>("StackGame: Background");
  background->Set("Stack Game", true, false);
  AddChild(background, 0, true);
  mcBackground = background;
  TargetDelegate = this;

  Driver("ResetQuestions");
  // While the instructions are up the countdown has not begun; the "DestroyInstructions" command
  // calls StartGame later. TouchEvent sends touches only to the instructions as long as
  // ShowingInstructions is set.
  if (Driver("ShowInstructionsStack") == "YES") {
    Instructions* instructions = NewObject<Instructions>("StackGame: Instructions");
    instructions->Set(this, "Stack Game");
    AddChild(instructions, kLayerPanel, true);
    instructions->SetXY(0, 0);
    mcInstructions = instructions;
    ShowingInstructions = true;
  } else {
    StartGame();
  }
}

// Starts the chain that opens the game: each word reports "ReadySetGoDrop" to Command, which
// throws it and starts the next, and after the third the first question comes. The crowd sound
// runs until the second word drops.
void StackGame::StartGame() {
  Driver("sound", "Crowd", "On");
  mcReady = Countdown(1, "StackGame: Ready", 150);
}

// Builds a word, makes it a child and starts it. Go() needs the parent given in Set, because it
// sends its sound and later its "ReadySetGoDrop" there. The caller keeps the returned word so that
// ThrowWord can find it.
ReadySetGo* StackGame::Countdown(int pType, const std::string& pName, float pLayer) {
  ReadySetGo* word = NewObject<ReadySetGo>(pName);
  word->Set(this, pType);
  AddChild(word, pLayer, true);
  word->SetHeight(10 * global::ScreenScale(), true);
  word->Go();
  return word;
}

// Moves a word from the screen to the physics world. The caller's reference is emptied first, so a
// second call for the same word does nothing. RemoveChild gets false because the word is still
// needed by AddObject right after.
void StackGame::ThrowWord(Ref<ReadySetGo>& pWord) {
  ReadySetGo* word = pWord;
  pWord = nullptr;
  if (!word) return;
  RemoveChild(word, false);
  if (TavPhysics* physics = mcPhysics) physics->AddObject(word, true, 0);
}

// Slim screens cap the width at the game width, so the pedestal never sticks out at the sides.
float StackGame::PedestalWidth() { return std::min(528 * global::ScreenScale(), global::GameWidth()); }

// Worked out from the width alone, so the buttons can be placed against the resting top even while
// the pedestal is still rising.
float StackGame::PedestalTop() { return Pedestal::RestingTop(1, PedestalWidth()); }

void StackGame::BringInPedestal() {
  // The countdown and every drop call this; the flag makes all calls after the first do nothing,
  // so there is one pedestal per game.
  if (PedestalInPlace) return;
  PedestalInPlace = true;
  // No one chosen (a screen opened straight from the command line): a plain pedestal.
  const std::string name = CurrentProfile >= 0 ? Driver("NameFromProfileNumber", Int(CurrentProfile)) : "";
  Pedestal* pedestal = NewObject<Pedestal>("StackGame: Pedestal");
  pedestal->Set(this, name);
  AddChild(pedestal, kLayerStage, true);
  pedestal->SetWidth(PedestalWidth(), true);
  pedestal->AddPedestalPhysics();
  pedestal->Raise();
  mcPedestal = pedestal;
}

void StackGame::BringInCheckered() {
  if (CheckeredInPlace) return;
  CheckeredInPlace = true;
  // The height of the goal depends on how many states the player had achieved when the screen was
  // set up.
  const int h = global::CheckeredHeight(NumStatesAchieved);
  Checkered* line = NewObject<Checkered>("StackGame: CheckeredLine");
  line->Set(this);
  AddChild(line, kLayerStage, true);
  line->SetScale(1);
  line->AlphaAdjust = 0.75f;
  line->SetAlpha(1);
  line->TargetDelegate = this;
  line->SetWidth(global::GameWidth(), true);
  // The line starts just above the top edge and slides down to its goal height in 3.4 seconds.
  line->SetXY(global::X(50), global::Y(104));
  line->AddTarget("ShowCheckered,3.4,linear,,," + Int(h), true);
  fPedestalY = 64 * global::ScreenScale() + line->CurrHeight() * 0.5f;
  mcCheckeredLine = line;
}

// ---------------------------------------------------------------- questions

void StackGame::NextQuestion() {
  // Opens a round: after the countdown, after a wrong answer has played out, and after a drop that
  // did not win. The exit button and the question box are built the first time and reused from
  // then on.
  const float s = global::ScreenScale();
  Driver("sound", "NewQuestion", "0.7");
  if (TavPhysics* physics = mcPhysics) physics->StackGameStarted();
  // TouchEvent passes touches to the question box only while this is set; the answer steps clear
  // it when the question goes away.
  QuestionShowing = true;
  if (!mcButtonExit) {
    Button* exit = NewObject<Button>("StackGame: Button Exit");
    exit->Set(this, "EXIT", 17);
    AddChild(exit, kLayerExit, true);
    exit->SetAlpha(0.8f);
    exit->Delegate = this;
    exit->SetWidth(46 * s, true);
    // q is the distance of the button's centre from the corner. At scale 1 the button is 46 wide,
    // so q is 27. On a screen 600 wide the pedestal ends at 300 + 264 = 564, past the button's
    // left edge at 550, so the button moves up; on one 1000 wide it ends at 764, short of 950, and
    // the button stays in the corner.
    const float q = exit->CurrWidth() / 2 + 4 * s;
    // In the bottom right corner, or, where the pedestal reaches under that corner (slim
    // phones), just above its name plate, clear of the plate's star.
    const bool overPlate = global::X(50) + PedestalWidth() / 2 > global::X(100) - q - exit->CurrWidth() / 2;
    exit->SetXY(global::X(100) - q, overPlate ? PedestalTop() + q : q);
    mcButtonExit = exit;
  }
  mcButtonExit->Show();
  if (TavSprite* ring = mcRotateRing) ring->SetVisible(false, true);

  // The fields read here are split by "|": the second lists the choices' ids with commas, the
  // third is the right id and the fourth says whether captions show. The whole record is kept
  // because QuestionAnswered hands it to "FactAnswered".
  const std::string data = Driver("CreateQuestion");
  sQuestionRecord = data;
  if (!mcQuestionBox) {
    QuestionBox* box = NewObject<QuestionBox>("StackGame: QuestionBox");
    box->Set(this);
    AddChild(box, kLayerQuestion, true);
    box->SetXY(0, 0);
    mcQuestionBox = box;
  }
  mcQuestionBox->ShowQuestion(data, 1);

  const std::string choices = global::GetFromList(data, 2, "|");
  const std::string right = global::GetFromList(data, 3, "|");
  const std::string captions = global::GetFromList(data, 4, "|");
  // Steps left from the previous round must go before the new ones are queued, or they would run
  // ahead of the choices.
  ClearTarget();
  for (int i = 0; i < kChoices; ++i) {
    StateZ += 5;
    const std::string id = global::GetFromList(choices, i + 1, ",");
    // Each choice waits its turn in the queue, so they appear 0.2 seconds apart. The step name
    // carries all that BuildState needs, joined with dashes because commas already separate the
    // fields of a target. The third choice of the first question could be
    // "BuildState-2-17-115-YES-NO".
    AddTarget("BuildState-" + Int(i) + "-" + id + "-" + Int(StateZ) + "-" + captions + "-" +
                  (id == right ? "YES" : "NO") + ",.2,linear",
              false);
  }
  // A question counts as soon as it is asked; right answers are counted separately, and the
  // difference is the number of wrong ones.
  NumQuestions += 1;
}

void StackGame::BuildState(const std::string& pStepName) {
  // Reads back the name put together in NextQuestion. "BuildState-2-17-115-YES-NO" gives slot 2,
  // state 17, captions on and a wrong choice. Captions are on for anything but "NO", while a
  // choice is right only on an exact "YES".
  const int i = global::ParseInt(global::GetFromList(pStepName, 2, "-"));
  const int id = global::ParseInt(global::GetFromList(pStepName, 3, "-"));
  const bool captions = global::GetFromList(pStepName, 5, "-") != "NO";
  const bool right = global::GetFromList(pStepName, 6, "-") == "YES";
  if (i < 0 || i >= kChoices) return;
  ::State* state = NewObject<::State>("StackGame: State");
  state->Set(this, id, true);
  AddChild(state, right ? kLayerRightChoice : kLayerFirstChoice + static_cast<float>(i), true);
  state->SetVisible(false, true);
  // The shape stands above the name in its box (the name may take two lines).
  QuestionBox* box = mcQuestionBox;
  // With captions the question box says how much room the name leaves. Without captions, or
  // without a box, the state gets 76 % of the choice box's height.
  const QuestionBox::StateRoom room =
      box && captions ? box->RoomForState(i + 1)
                      : QuestionBox::StateRoom{global::StateBoxY(), global::ChoiceBoxHeight() * 0.76f};
  state->SetScale(state->ScaleToFitBox(QuestionBox::BoxPictureWidth() * 0.88f, room.height));
  state->BounceTo(global::StateBoxX(i + 1), room.centreY, true, 0.2f);
  // A state still in the slot from an earlier round is removed for good before the new one takes
  // its place. A state that is to live on must therefore have left its slot by then.
  if (::State* old = aryStateChoices[static_cast<std::size_t>(i)]) RemoveChild(old, true);
  aryStateChoices[static_cast<std::size_t>(i)] = state;
}

void StackGame::QuestionAnswered(bool pRight, int pChosen, int pRightBox) {
  const float s = global::ScreenScale();
  // Kept for the timed steps that follow, which learn only their own name and must look up the
  // right box here.
  iBoxCorrect = pRightBox;
  // The player's fact memory learns what was asked and which state was picked.
  if (::State* picked = Choice(pChosen)) Driver("FactAnswered", sQuestionRecord, Int(picked->StateID));
  if (pRight) {
    Driver("sound", "CorrectAnswer", "0.6");
    NumQuestionsCorrect += 1;
    if (::State* correct = Choice(iBoxCorrect)) {
      if (TavPhysics* physics = mcPhysics) physics->StarShower(correct->RealX(), correct->RealY(), 32 * s, 0.5f);
      // The other choices turn their eyes to the right one, just before they are thrown.
      const float x = std::trunc(correct->CurrX), y = std::trunc(correct->CurrY);
      for (int b = 1; b <= kChoices; ++b)
        if (::State* other = Choice(b); other && b != iBoxCorrect) other->LookAt(x, y, true, false);
    }
    // Starts the steps for a right answer in Command: the wrong choices fly off one by one, the
    // boxes and the question go, and the right state becomes the held one.
    AddTarget("RightAnswer,0.4,linear", true);
  } else {
    Driver("sound", "IncorrectAnswer", "0.55");
    iBoxSelected = pChosen;
    if (::State* chosen = Choice(iBoxSelected)) chosen->MakeWorried(true);
    // Nothing is thrown until the marker over the picked box has blinked (0.75 s).
    AddTarget("WrongAnswer,0.8,linear", true);
  }
}

void StackGame::ThrowChoice(int pBox) {
  ::State* state = Choice(pBox);
  if (!state) return;
  // Emptying the slot first makes Choice return null for this box, so a second throw does nothing
  // and BuildState will not remove a state the physics world now has.
  aryStateChoices[static_cast<std::size_t>(pBox - 1)] = nullptr;
  // Stops any movement still running on the state, which would otherwise compete with the physics
  // world over its place. The colliders go off because a thrown choice is no part of the tower.
  state->ClearTarget();
  state->SetZ(kLayerThrown, true);
  state->TurnOffColliders();
  RemoveChild(state, false);
  if (TavPhysics* physics = mcPhysics) physics->AddObject(state, true, 0);
}

// ---------------------------------------------------------------- the held state

void StackGame::ActivateState(::State* pState) {
  if (!pState) return;
  // Both flags start clear, so a gesture from the previous state cannot carry over to this one.
  DraggingState = RotatingState = false;
  StateActive = true;
  mcState = pState;
  float k = pState->ScaleRelative(kRelativeStateSize);
  // Very small states get a little extra size: a scale of 0.15 becomes 0.19, while 0.2 and above
  // stay as they are.
  if (k < 0.2f) k += 0.04f;
  pState->SetScaleAnimate(k, 0.25f);
  // Switched off while the state is held; DropState turns it on again.
  pState->OpenMouthOnMove = false;
  AddTarget("MakeStateClickable,.01,linear", true);
}

void StackGame::MakeStateClickable() {
  const float s = global::ScreenScale();
  // Touches and keys are ignored until this is set, so the state cannot be moved or dropped before
  // this step has run.
  CanDropState = true;
  ::State* state = mcState;
  if (!StateActive || !state) return;
  iStateClickRadius = GrabRadius(state->CurrWidth(), state->CurrHeight());
  if (!mcRotateRing) {
    TavSprite* ring = NewObject<TavSprite>("StackGame: RotateRing");
    ring->ScaleFactor = global::ResScaleFactor(true, true);
    ring->Set("RotateRing" + global::ResPostfix(true, true), 0, 0, 430, 430);
    AddChild(ring, kLayerRing, true);
    ring->AlphaAdjust = 0.4f;
    ring->SetAlpha(1);
    ring->SetVisible(false, true);
    mcRotateRing = ring;
  }
  TavSprite* ring = mcRotateRing;
  // The ring is wider than the grab circle: a radius of 144 gives a ring about 363 across, or 181
  // from its centre. Touching within 144 drags the state and touching farther out, as on the
  // ring's edge, turns it.
  ring->SetWidth(iStateClickRadius * 2.52f, true);
  ring->SetXYRot(state->CurrX, state->CurrY, 0);
  if (!DraggingState) ring->SetVisible(true, true);

  if (!mcButtonDrop) {
    Button* drop = NewObject<Button>("StackGame: Button Drop");
    drop->Set(this, "Drop It!", 9);
    AddChild(drop, kLayerDrop, true);
    drop->SetHeight(56 * s, true);
    // Just above the pedestal's name plate, not on it.
    drop->SetXY(global::X(50), PedestalTop() + 4 * s + drop->CurrHeight() / 2);
    drop->Delegate = this;
    mcButtonDrop = drop;
  }
  mcButtonDrop->Show();

  // Layers run up to 100 and then start over at 20: 99 becomes 100, and 100 becomes 20.
  fStateZ = fStateZ + 1 > 100 ? 20 : fStateZ + 1;
  state->SetZ(fStateZ, true);
}

void StackGame::DropState() {
  Driver("sound", "ButtonClick", "0.5");
  Driver("sound", "DropStateClick", "0.8");
  BringInPedestal();
  // The held state is let go before the physics world gets it, so no later touch or key can still
  // move it from here.
  StateActive = CanDropState = false;
  DraggingState = RotatingState = false;
  if (TavSprite* ring = mcRotateRing) ring->SetVisible(false, true);
  ::State* state = mcState;
  mcState = nullptr;
  if (Button* drop = mcButtonDrop) drop->Hide();
  if (!state) return;
  state->ClearTarget();
  state->AddStatePhysics(false);
  state->StaleCount = 0;
  state->Active = true;
  state->OpenMouthOnMove = true;
  // Again passed false, because the state lives on in the physics world as part of the tower.
  RemoveChild(state, false);
  state->SetZ(kLayerDroppedState, true);
  if (TavPhysics* physics = mcPhysics) {
    // The state must be in the world before the win is checked, or the check would miss it. The
    // game goes on when "PHYSICS-LevelComplete" or "PHYSICS-NoWinAchieved" reaches Command.
    physics->AddState(state);
    physics->CheckForWin();
  }
}

std::string StackGame::KeyboardEvent(const std::string& pKey) {
  ::State* state = mcState;
  // Keys work only under the conditions that let a touch take hold of the state; "" tells the
  // caller that the key was not used.
  if (ShowingExitPopup || !StateActive || LevelIsCompleted || !CanDropState || !state) return "";
  if (pKey == "Return" || pKey == "Keypad Enter" || pKey == "Space") {
    DropState();
    return "handled";
  }
  const float step = kKeyMoveStep * global::ScreenScale();
  float dx = 0, dy = 0, turn = 0;
  if (pKey == "Left") dx = -step;
  else if (pKey == "Right") dx = step;
  else if (pKey == "Up") dy = step;
  else if (pKey == "Down") dy = -step;
  else if (pKey == "Q" || pKey == "PageUp" || pKey == "Page Up") turn = -kKeyTurnStep;
  else if (pKey == "E" || pKey == "PageDown" || pKey == "Page Down") turn = kKeyTurnStep;
  else return "";
  // The centre may go past an edge by 1 % of the screen and no farther, so the state can always be
  // grabbed again. Dragging keeps the same limits.
  const float x = std::clamp(state->CurrX + dx, global::X(-1), global::X(101));
  const float y = std::clamp(state->CurrY + dy, global::Y(-1), global::Y(101));
  const float rot = state->CurrRot + turn;
  if (dx != 0 || dy != 0) state->LookAt(std::trunc(x), std::trunc(y), false, false);
  state->SetXYRot(x, y, rot);
  nLastStateX = x;
  nLastStateY = y;
  if (TavSprite* ring = mcRotateRing) ring->SetXYRot(x, y, rot);
  return "handled";
}

void StackGame::PlaceStateTouch(int pType, float pX, float pY) {
  ::State* state = mcState;
  // Type 1 is a press, 2 a move and 3 a release. The press decides between dragging and turning,
  // and that choice holds until the release.
  if (pType == 1) {
    if (ShowingExitPopup || !StateActive || LevelIsCompleted || !CanDropState || !state) return;
    // A state still on its way somewhere cannot be grabbed, but the growing started by
    // ActivateState does not block it.
    if (state->MovingTarget && state->CurrentTargetName != "SetScaleAnimate") return;
    const float d = global::ComputeDistance(pX, pY, state->CurrX, state->CurrY);
    if (d < iStateClickRadius) {
      // Keeping the distance to the finger stops the state from jumping under it. With the state
      // at 300 and the press at 280 the offset is 20, so a finger at 310 puts the state at 330.
      nDragOffsetX = static_cast<int>(state->CurrX - pX);
      nDragOffsetY = static_cast<int>(state->CurrY - pY);
      DraggingState = true;
      if (TavSprite* ring = mcRotateRing) ring->SetVisible(false, true);
    } else {
      RotatingState = true;
      nRotateAngleStart = global::ComputeAngle(state->CurrX, state->CurrY, pX, pY);
      nStateRotationStart = -state->CurrRot;
    }
    return;
  }
  if (ShowingExitPopup) return;
  if (pType == 2) {
    if (DraggingState && StateActive && state) {
      const float x = std::clamp(pX + static_cast<float>(nDragOffsetX), global::X(-1), global::X(101));
      const float y = std::clamp(pY + static_cast<float>(nDragOffsetY), global::Y(-1), global::Y(101));
      state->LookAt(std::trunc(x), std::trunc(y), false, false);
      state->SetXYRot(x, y, state->CurrRot);
      nLastStateX = x;
      nLastStateY = y;
    } else if (RotatingState && state) {
      const float a = global::ComputeAngle(state->CurrX, state->CurrY, pX, pY);
      // This comes to the starting rotation plus the angle the finger has swept. A state at 10
      // degrees, pressed at 30 and moved to 75, gets -(-10 - 75 + 30) = 55, that is 10 + 45.
      const float rot = -(nStateRotationStart - a + nRotateAngleStart);
      state->SetRot(rot);
      if (TavSprite* ring = mcRotateRing) ring->SetRot(rot);
    }
    return;
  }
  if (pType == 3) {
    // The result is not used: the call builds the hidden sprite ahead of time, so that
    // ShowChecking has it ready.
    if (!LevelIsCompleted) Checking();
    if (!StateActive || LevelIsCompleted) return;
    if (DraggingState) {
      DraggingState = false;
      if (state) {
        state->MakeWorried(false);
        if (TavSprite* ring = mcRotateRing) {
          // The ring stayed behind, hidden, during the drag, so it has to catch up with the state
          // before it shows again.
          ring->SetXYRot(state->CurrX, state->CurrY, state->CurrRot);
          ring->SetVisible(true, true);
        }
      }
    }
    if (RotatingState) RotatingState = false;
  }
}

// ---------------------------------------------------------------- judgement and the end of the level

TavSprite* StackGame::Checking() {
  // Built on first use and left hidden; later calls return the same sprite.
  if (!mcChecking) {
    TavSprite* checking = NewObject<TavSprite>("StackGame: Checking");
    checking->ScaleFactor = global::ResScaleFactor(true, true);
    checking->Set("Checking" + global::ResPostfix(true, true));
    AddChild(checking, kLayerChecking, true);
    checking->SetXY(global::X(50), global::Y(50));
    checking->SetVisible(false, true);
    mcChecking = checking;
  }
  return mcChecking;
}

void StackGame::ShowChecking(bool pShow) {
  TavSprite* checking = Checking();
  if (pShow) Driver("sound", "Checking");
  checking->SetVisible(pShow, true);
}

void StackGame::LevelWon() {
  Driver("sound", "LevelCompleted", "0.9");
  // An open popup takes all touches, so it must go at once or the results panel would get none.
  RemoveExitPopup();
  // From here on the state cannot be placed, the exit popup cannot open and a late
  // "PHYSICS-NoWinAchieved" asks no further question.
  LevelIsCompleted = true;
  // The player's record: one more game played, and whether it went without a wrong answer.
  if (CurrentProfile >= 0) {
    // Asked minus right gives the wrong answers: 9 asked and 7 right records 2.
    Driver("RecordGame", Int(CurrentProfile), Int(NumQuestions - NumQuestionsCorrect));
  }
  if (TavSprite* checking = mcChecking) checking->SetVisible(false, true);
  if (Button* exit = mcButtonExit) exit->Hide();
  TavPhysics* physics = mcPhysics;
  if (physics) physics->StarFall(0.5f, true);
  LevelCompleted* panel = NewObject<LevelCompleted>("StackGame: LevelCompleted");
  // The panel takes right answers first, then questions asked, as in "7|9".
  panel->Set(this, physics, Int(NumQuestionsCorrect) + "|" + Int(NumQuestions));
  AddChild(panel, kLayerPanel, true);
  panel->SetXY(0, 0);
  mcLevelCompleted = panel;
}

void StackGame::MeasureHeight() {
  // The line becomes the measuring rod: half a second down to the pedestal, then up to the top of
  // the screen within ten. Its delegate must be this screen, because the end of the first move is
  // what sets bMeasuringHeight and lets Update start counting.
  if (Checkered* line = mcCheckeredLine) {
    line->TargetDelegate = this;
    line->AddTarget("SetCheckeredForMeasuring,.5,linear,,," + Num(fPedestalY), false);
    line->AddTarget("MoveCheckeredForMeasuring,10,linear,,," + Num(global::Y(100)), false);
  }
  if (TavPhysics* physics = mcPhysics) physics->MeasureHeight();
}

void StackGame::Update() {
  GameScreen::Update();
  // The base update may have ended the screen, in which case nothing below may touch its parts.
  if (IsDestroyed()) return;
  Checkered* line = mcCheckeredLine;
  TavPhysics* physics = mcPhysics;
  if (!line || !physics) return;
  // The world's goal zone is exactly the line's rectangle, wherever the line is.
  physics->CheckeredY = line->CurrY;
  physics->CheckeredWidth = line->CurrWidth();
  physics->CheckeredHeight = line->CurrHeight();
  if (!bMeasuringHeight) return;
  const std::string miles = Int(MilesAt(line->CurrY));
  LevelCompleted* panel = mcLevelCompleted;
  // While the line still meets the tower, the panel counts along. The first frame in which the
  // zone is free marks the top. The test relies on the zone having been set to the line's place
  // just above.
  if (physics->CheckeredZoneOccupied()) {
    if (panel) panel->Command("PHYSICS-StackHeightUpdate", miles);
    return;
  }
  // Cleared at once so that the final height is reported a single time; clearing the line's
  // targets then stops the rest of its climb.
  bMeasuringHeight = false;
  if (panel) panel->Command("PHYSICS-StackHeightFinal", miles);
  line->ClearTarget();
  physics->MeasureHeightCompleted();
}

// ---------------------------------------------------------------- leaving

void StackGame::OpenExitPopup() {
  if (ShowingExitPopup || LevelIsCompleted) return;
  Popup* popup = NewObject<Popup>("StackGame: ExitPopup");
  popup->Set(this, "Yes|No", true);
  popup->Delegate = this;
  AddChild(popup, kLayerPopup, true);
  popup->SetXY(global::X(50), global::YFlip(50));
  popup->AddSpeech("Do you want to exit the game?");
  mcPopupExit = popup;
  ShowingExitPopup = true;
}

void StackGame::CloseExitPopup() {
  // Only asks the popup to close. ShowingExitPopup stays set until "PopupClosed" calls
  // RemoveExitPopup, so touches do not reach the game in between.
  if (Popup* popup = mcPopupExit) popup->Close();
}

void StackGame::RemoveExitPopup() {
  ShowingExitPopup = false;
  if (Popup* popup = mcPopupExit) RemoveChild(popup, true);
  mcPopupExit = nullptr;
}

// ---------------------------------------------------------------- touches and commands

std::string StackGame::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  // Command sets this flag when a button reports a click. Checking it after each part below keeps
  // one tap from also grabbing or turning the state.
  bButtonTapped = false;
  GameScreen::TouchEvent(pTouchID, pType, pX, pY);
  // Type 10 is the back button. It leaves from the instructions or the results, closes an open
  // popup, and during play asks first.
  if (pType == 10) {
    BackButtonPressed = true;
    if (ShowingInstructions) {
      NewScreen(sReturnScreen);
    } else if (ShowingExitPopup) {
      CloseExitPopup();
    } else if (LevelIsCompleted) {
      if (TavPhysics* physics = mcPhysics) physics->PropelStates();
      NewScreen(sReturnScreen);
    } else {
      OpenExitPopup();
    }
    return "";
  }
  // The instructions and the exit popup are modal: while one is up, nothing beneath it sees the
  // touch.
  if (ShowingInstructions) {
    if (Instructions* instructions = mcInstructions) instructions->TouchEvent(pTouchID, pType, pX, pY);
    return "";
  }
  if (ShowingExitPopup) {
    if (Popup* popup = mcPopupExit) popup->TouchEvent(pTouchID, pType, pX, pY);
    return "";
  }
  if (QuestionShowing)
    if (QuestionBox* box = mcQuestionBox) box->TouchEvent(pTouchID, pType, pX, pY);
  if (LevelCompleted* panel = mcLevelCompleted) panel->TouchEvent(pTouchID, pType, pX, pY);
  if (bButtonTapped) return "";
  if (Button* exit = mcButtonExit) exit->TouchEvent(pTouchID, pType, pX, pY);
  if (bButtonTapped) return "";
  if (Button* drop = mcButtonDrop) drop->TouchEvent(pTouchID, pType, pX, pY);
  if (bButtonTapped) return "";
  PlaceStateTouch(pType, pX, pY);
  return "";
}

std::string StackGame::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                               const std::string& pParam3, const std::string& pParam4) {
  const float s = global::ScreenScale();
  if (pCommand == "TargetCompleted") {
    // Each timed step arrives here by name when its time is up, does its part and adds the next,
    // so the order of the game lies in these names. A step added with false waits behind those
    // already queued.
    const std::string& step = pParam1;
    QuestionBox* box = mcQuestionBox;
    if (step.rfind("BuildState-", 0) == 0) {
      BuildState(step);
    } else if (step == "RightAnswer") {
      for (int b = 1; b <= kChoices; ++b)
        if (b != iBoxCorrect) AddTarget("StatePropel-" + Int(b) + ",.07,linear", false);
      AddTarget("RightAnswer2,.05,linear", false);
    } else if (step.rfind("StatePropel-", 0) == 0) {
      Driver("sound", "SmallWhoosh");
      if (box) box->Command("TargetCompleted", step, "", "", "");
      // "StatePropel-" is 12 characters long, so "StatePropel-3" throws the state in box 3.
      ThrowChoice(global::ParseInt(step.substr(12)));
    } else if (step == "RightAnswer2") {
      if (box)
        for (int b = 1; b <= kChoices; ++b) box->HideBox(b, iBoxCorrect < b ? 1 : -1);
      AddTarget("RightAnswer3,.05,linear", true);
    } else if (step == "RightAnswer3") {
      QuestionShowing = false;
      if (box) box->HideQuestion();
      AddTarget("RightAnswer4,.05,linear", true);
    } else if (step == "RightAnswer4") {
      ::State* state = Choice(iBoxCorrect);
      // The right state leaves its slot before it becomes the held one; otherwise the next
      // question's BuildState would remove it from the tower.
      if (iBoxCorrect >= 1 && iBoxCorrect <= kChoices) aryStateChoices[static_cast<std::size_t>(iBoxCorrect - 1)] = nullptr;
      ActivateState(state);
    } else if (step == "WrongAnswer") {
      // After a wrong answer the right state stays behind, to be moved to the centre and shown
      // with its answer.
      for (int b = 1; b <= kChoices; ++b)
        if (b != iBoxCorrect) AddTarget("StatePropel-" + Int(b) + ",.1,linear", false);
      AddTarget("WrongAnswer2,.2,linear", false);
    } else if (step == "WrongAnswer2") {
      if (box)
        for (int b = 1; b <= kChoices; ++b)
          if (b != iBoxCorrect) box->HideBox(b, iBoxCorrect < b ? 1 : -1);
      AddTarget("WrongAnswer3,.2,linear", true);
    } else if (step == "WrongAnswer3") {
      if (box) box->MoveBoxToCenter(iBoxCorrect);
      if (::State* state = Choice(iBoxCorrect)) {
        // Any movement still running is dropped first, so that it cannot pull the state away from
        // the centre.
        state->ClearTarget();
        state->MoveToCenter();
      }
      AddTarget("WrongAnswer4,.5,linear", true);
    } else if (step == "WrongAnswer4") {
      if (::State* state = Choice(iBoxCorrect)) {
        state->LookForward();
        Driver("sound", "ShowCorrectAnswer");
        // The bubble hangs from the bottom edge of the right state's box, under its name, so
        // that the name stays in sight while the state speaks.
        if (box)
          box->ShowAnswer(global::X(50), global::StateBoxY() - global::ChoiceBoxHeight() * 0.5f + 4 * s);
      }
      // Leaves the answer up for four seconds.
      AddTarget("WrongAnswer5,4,linear", true);
    } else if (step == "WrongAnswer5") {
      if (box) box->HideAnswer();
      AddTarget("WrongAnswer6,.1,linear", true);
    } else if (step == "WrongAnswer6") {
      Driver("sound", "SmallWhoosh");
      // The right state was not earned, so it is thrown away too and the tower does not grow.
      ThrowChoice(iBoxCorrect);
      if (box) box->HideBox(iBoxCorrect, iBoxCorrect <= 2 ? -1 : 1);
      AddTarget("WrongAnswer7,.1,linear", true);
    } else if (step == "WrongAnswer7") {
      QuestionShowing = false;
      if (box) box->HideQuestion();
      AddTarget("WrongAnswer8,.4,linear", true);
    } else if (step == "WrongAnswer8") {
      NextQuestion();
    } else if (step == "MakeStateClickable") {
      MakeStateClickable();
    } else if (step == "SetCheckeredForMeasuring") {
      bMeasuringHeight = true;
    }
    return "";
  }
  if (pCommand == "ButtonClick") {
    bButtonTapped = true;
    if (pParam1 == "Drop It!") DropState();
    else if (pParam1 == "EXIT") OpenExitPopup();
    return "";
  }
  if (pCommand == "ReadySetGoDrop") {
    // The scene is built up during the countdown: the pedestal comes with the second word and the
    // line with the third.
    if (pParam1 == "1") {
      ThrowWord(mcReady);
      mcSet = Countdown(2, "StackGame: Set", 152);
      BringInPedestal();
    } else if (pParam1 == "2") {
      Driver("sound", "Crowd", "Off");
      ThrowWord(mcSet);
      mcGo = Countdown(3, "StackGame: Go", 154);
      BringInCheckered();
    } else if (pParam1 == "3") {
      ThrowWord(mcGo);
      NextQuestion();
    }
    return "";
  }
  if (pCommand == "QuestionAnswered") {
    QuestionAnswered(pParam1 == "YES", global::ParseInt(pParam2), global::ParseInt(pParam3));
    return "";
  }
  if (pCommand == "PHYSICS-Checking") {
    ShowChecking(pParam1 == "YES");
    return "";
  }
  if (pCommand == "PHYSICS-LevelComplete") {
    if (!LevelIsCompleted) LevelWon();
    return "";
  }
  if (pCommand == "PHYSICS-NoWinAchieved") {
    if (!LevelIsCompleted) NextQuestion();
    return "";
  }
  if (pCommand == "MeasureHeight") {
    MeasureHeight();
    return "";
  }
  if (pCommand == "Popup-Yes") {
    CloseExitPopup();
    NewScreen("My States");
    return "";
  }
  if (pCommand == "Popup-No") {
    CloseExitPopup();
    return "";
  }
  if (pCommand == "PopupClosed") {
    RemoveExitPopup();
    return "";
  }
  if (pCommand == "DestroyInstructions") {
    if (Instructions* instructions = mcInstructions) RemoveChild(instructions, true);
    mcInstructions = nullptr;
    // The game starts only if the instructions were really showing, so a repeated command cannot
    // start a second countdown.
    if (ShowingInstructions) {
      ShowingInstructions = false;
      StartGame();
    }
    return "";
  }
  // Parts of this screen send their commands to it as their parent. Those listed go on to this
  // screen's own parent with all parameters, such as the "sound" of a countdown word; any other
  // unknown command ends here with "". A part that needs a further command from above needs its
  // name in this list.
  static const char* const kForwarded[] = {"StateData",       "sound",         "RandomNumber",
                                           "GetCurrentProfile", "StateFromProfileNumber", "StatesAchieved",
                                           "RandomState",     "SetStateAchieved", "NumStatesAchievedTotal",
                                           "NewScreen",       "debug",         "GetKey",
                                           "SetKey",          "CancelClick",   "ShowInstructionsStack",
                                           "DontShowInstructionsStack"};
  for (const char* name : kForwarded)
    if (pCommand == name) return Parent ? Parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  return "";
}

void StackGame::Destroy() {
  GameScreen::Destroy();
  // Drops the steps still waiting, so none of them acts on a screen that has ended.
  ClearTarget();
}
