// SPDX-License-Identifier: GPL-3.0-or-later
#include "stackgame/LevelCompleted.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "framework/global.h"
#include "physics/TavPhysics.h"
#include "shell/Main.h"
#include "stackgame/StackGame.h"

namespace {
// Runs the panel shown after a level: it scores the answers, reveals the results row by row and
// ends with a won state or an encouragement. Set builds everything up front, mostly hidden, and
// sends the box on its way. From then on timeline steps drive the screen: the end of a step
// arrives in Command as "TargetCompleted", which shows the next piece and starts the next step. A
// win leads to a roulette advanced by Update, a miss to a worried state with a speech bubble, and
// both finish in ShowButtons. Sounds, the draw of states and screen changes are asked of the
// parent through Up.
std::string Num(float v) { return global::FloatToString(v); }
// The light blue of the row labels.
constexpr float kLabelR = 0.5725f, kLabelG = 0.996f, kLabelB = 1;
// In thousandths: 60 percent, reached by 3 right of 5.
constexpr float kMinPerMilleToEarn = 600;
}  // namespace

// Rounds to tenths of a per mille, so that division noise does not decide at the threshold: 2 of 3
// gives 666.67 and then 666.7. With nothing asked the score is 0.
float LevelCompleted::PerMille(int pRight, int pAsked) {
  if (pAsked <= 0) return 0;
  const float v = static_cast<float>(pRight) / static_cast<float>(pAsked) * 1000.0f;
  // nearbyint follows the thread's current rounding mode, so that mode is set for this one call
  // and then put back.
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const float rounded = std::nearbyint(v * 10.0f) / 10.0f;
  std::fesetround(mode);
  return rounded;
}

// Takes a value of zero or more. 666.7 becomes 667 and then "66.7%"; 1000 becomes "100.0%".
std::string LevelCompleted::PercentText(float pPerMille) {
  const long p = std::lround(pPerMille);
  return std::to_string(p / 10) + "." + std::to_string(p % 10) + "%";
}

// Tries counts upward with the same rounding and threshold that Set uses, so the promise on screen
// matches the award. Of 7, 4 right give 571.4 and 5 give 714.3, so the answer is 5. For 0 asked it
// is 0.
int LevelCompleted::RightAnswersToEarn(int pAsked) {
  for (int r = 0; r <= pAsked; ++r)
    if (PerMille(r, pAsked) >= kMinPerMilleToEarn) return r;
  return pAsked;
}

// Said for a child: how many right answers would have won a state this time.
std::string LevelCompleted::NotEarnedText(int pAsked) {
  return "Answer " + std::to_string(RightAnswersToEarn(pAsked)) + " of " + std::to_string(pAsked) +
         " right\nto win a state.\nKeep trying!";
}

// Carries two parameters at most; without a parent the answer is an empty string.
std::string LevelCompleted::Up(const std::string& pCommand, const std::string& p1, const std::string& p2) {
  TavObject* p = Parent;
  return p ? p->Command(pCommand, p1, p2, "", "") : "";
}

// The label starts hidden at its final place; a later step of the reveal shows it.
TavText* LevelCompleted::Label(const std::string& pRole, const std::string& pText, const std::string& pAlign,
                               float pX, float pY, float pR, float pG, float pB, float pScale, int pMaxChars) {
  TavText* t = NewObject<TavText>("LevelCompleted: " + pRole);
  t->DropShadow(true);
  t->Set(this, global::FontMain(), pText, pAlign, "center", pMaxChars);
  AddChild(t, 2, true);
  t->SetXY(pX, pY);
  t->SetScale(pScale);
  t->SetColor(pR, pG, pB);
  t->SetMaxCharacters(pMaxChars);
  t->SetVisible(false, true);
  return t;
}

// The caption is also the button's identity: Command compares it when the click arrives, so change
// both together.
Button* LevelCompleted::MakeButton(const std::string& pCaption) {
  const float s = global::ScreenScale();
  Button* b = NewObject<Button>("LevelCompleted: Button " + pCaption);
  b->Set(this, pCaption, 11);
  AddChild(b, 2, true);
  b->Delegate = this;
  b->SetHeight(72 * s, true);
  // Two buttons stand side by side, so neither may take more than 42 percent of the game width.
  if (b->CurrWidth() > 0.42f * global::GameWidth()) b->SetWidth(0.42f * global::GameWidth(), false);
  b->Hide();
  return b;
}

void LevelCompleted::Set(TavObject* pParent, TavPhysics* pPhysics, const std::string& pData) {
  const float s = global::ScreenScale();
  Parent = pParent;
  mcPhysics = pPhysics;
  TargetDelegate = this;
  kNumStates = kRouletteStates;
  DidEarnState = ButtonsShowing = bEnterFrame = false;

  const int right = global::ParseInt(global::GetFromList(pData, 1, "|"));
  const int asked = global::ParseInt(global::GetFromList(pData, 2, "|"));
  fPercentCorrect = PerMille(right, asked);
  DidEarnState = fPercentCorrect >= kMinPerMilleToEarn;
  fOffsetY = (DidEarnState ? -30 : -43) * s;

  TavSprite* black = NewObject<TavSprite>("LevelCompleted: BlackScreen");
  black->Set("BlackScreen");
  AddChild(black, 0, true);
  black->SetXY(global::X(50), global::Y(50));
  black->SetScaleX(global::GameWidth() / 100);
  black->SetScaleY(global::GameHeight() / 100);
  black->AlphaAdjust = 0.5f;
  black->SetAlpha(0);
  black->TargetDelegate = this;
  black->AddTarget("BlackFadeUp,1,linear,,,,,,,1", true);
  mcBlackScreen = black;

  TavSprite* box = NewObject<TavSprite>("LevelCompleted: Box");
  box->ScaleFactor = global::ResScaleFactor(false, true);
  box->Set("LevelCompleted" + global::ResPostfix(false, true), 0, 0, 484, 512);
  AddChild(box, 1, true);
  box->SetHeight(0.55f * global::GameHeight(), true);
  if (box->CurrWidth() > global::GameWidth()) box->SetWidth(global::GameWidth(), false);
  const float boxY = global::Y(67) + fOffsetY;
  // Read after both size changes, because the rows and the banner are placed from it.
  const float boxH = box->CurrHeight();
  // The box starts below the game area and rises to boxY. Everything else is laid out from boxY,
  // not from where the box is now.
  box->SetXY(global::X(50), global::Y(-50));
  box->TargetDelegate = this;
  box->AddTarget("BoxPause,.1,linear", true);
  // Command waits for this step's name to begin the reveal.
  box->AddTarget("BoxInPlace,.7,linear,,," + Num(boxY), false);
  mcBox = box;

  // Follows the box's real scale, so the rows shrink with a box that had to be made smaller.
  const float k = 0.37f * box->CurrScaleX;
  // y grows upward: this is the title's line, 52 units under the box's top edge. The rows lie 90,
  // 137 and 184 units below it.
  const float t = boxY + boxH * 0.5f - 52 * s;
  const float lx = global::X(52) + 22, vx = global::X(55) + 22;
  lblLevelCompleted = Label("Title", DidEarnState ? "Level Completed!" : NotEarnedTitle(), "center", global::X(50), t,
                            1, 1, 1, 0.65f * s, 20);
  lblStackHeightLabel = Label("Stack Height Label", "Stack Height:", "right", lx, t - 90 * s, kLabelR, kLabelG,
                              kLabelB, k, 20);
  lblStackHeightValue = Label("Stack Height Value", "0", "left", vx, t - 90 * s, 1, 1, 1, k, 20);
  lblCorrectAnswersLabel = Label("Correct Answers Label", "Correct Answers:", "right", lx, t - 137 * s, kLabelR,
                                 kLabelG, kLabelB, k, 20);
  lblCorrectAnswersValue = Label("Correct Answers Value", std::to_string(right) + " out of " + std::to_string(asked),
                                 "left", vx, t - 137 * s, 1, 1, 1, k, 20);
  lblPercentCorrectLabel = Label("Percent Correct Label", "Percent Correct:", "right", lx, t - 184 * s, kLabelR,
                                 kLabelG, kLabelB, k, 20);
  lblPercentCorrectValue = Label("Percent Correct Value", PercentText(fPercentCorrect), "left", vx, t - 184 * s, 1,
                                 1, 1, k, 20);
  if (DidEarnState)
    lblEarnedState = Label("Earned", "You've earned a new state!", "center", global::X(50), t - 268 * s, 1, 0.996f,
                           0.5764f, k * 1.1f, 30);

  if (DidEarnState) {
    BannerX = global::X(50);
    BannerY = boxY - boxH * 0.5f - 3 * s;
    TavSprite* banner = NewObject<TavSprite>("LevelCompleted: Banner");
    banner->ScaleFactor = global::ResScaleFactor(false, true);
    banner->Set("StateBanner" + global::ResPostfix(false, true), 0, 0, 511, 412);
    AddChild(banner, 4, true);
    // Waits left of the game area until Step6Earned slides it to BannerX.
    banner->SetXY(global::X(-50), BannerY);
    banner->SetVisible(false, true);
    banner->SetWidth(511 * s, true);
    banner->TargetDelegate = this;
    mcBanner = banner;
  }
  TavText* stateName = Label("State Name", "", "center", global::X(50), BannerY - 66 * s, 1, 1, 1, 0.42f * s, 30);
  stateName->SetZ(6, true);
  lblStateName = stateName;

  // The draw: a state the player has not earned yet (any state once all 50 are earned).
  const std::string achieved = Up("StatesAchieved");
  const int n = global::ListSize(achieved, ",");
  // Drawn whatever the score: after a miss this state is the worried one that speaks.
  iDrawnState = global::ParseInt(Up("RandomState", n < 50 ? achieved : ""));
  // Recorded now, before the roulette runs; the roulette merely displays a result already decided.
  if (DidEarnState) Up("SetStateAchieved", std::to_string(iDrawnState));

  // The roulette: six different states; while fewer than 45 are earned the extras are new too.
  std::string exclude = n < 45 ? achieved : "";
  // Slot 0 holds the drawn state, and each pick joins the exclusion list so that none repeats.
  // With 44 of 50 earned exactly six new ones are left, enough to fill the slots.
  for (int i = 0; i < kRouletteStates; ++i) {
    const int id = i == 0 ? iDrawnState : global::ParseInt(Up("RandomState", exclude));
    exclude = global::AddToList(exclude, std::to_string(id), ",", true);
    ::State* st = NewObject<::State>("LevelCompleted: State");
    st->Set(this, id, true);
    AddChild(st, 5, true);
    st->SetScale(st->ScaleToFitBox(240 * s, 200 * s));
    const platform::Vec2 c = st->RealCenterOffset();
    // All six stand on the same spot, hidden; the roulette works by switching which one is
    // visible.
    st->SetXY(BannerX + c.x, BannerY + 57 * s + c.y);
    st->SetVisible(false, true);
    aryStates[static_cast<std::size_t>(i)] = st;
  }

  Button* myStates = MakeButton("My States");
  Button* playAgain = MakeButton("Play Again");
  const float w = myStates->CurrWidth();
  // The two centres lie half a button plus 15 units either side of the middle, which leaves a gap
  // of 30 units.
  myStates->SetXY(global::X(50) + w / 2 + 15 * s, ButtonsY(myStates, global::Y(9)));
  playAgain->SetXY(global::X(50) - w / 2 - 15 * s, ButtonsY(playAgain, global::Y(9)));
  mcButtonMyStates = myStates;
  mcButtonPlayAgain = playAgain;

  if (!DidEarnState) {
    TavSprite* bubble = NewObject<TavSprite>("LevelCompleted: QuoteBox");
    bubble->ScaleFactor = global::ResScaleFactor(true, true);
    // The anchor is at the tail, 53 percent across. NotEarnedReveal counts on it with its 0.53 to
    // the left and 0.47 to the right, so these numbers change together.
    bubble->SetOffset(0.53f, 1);
    bubble->Set("SpeechBubbleBig" + global::ResPostfix(true, true));
    AddChild(bubble, 6, true);
    // A provisional place; NotEarnedReveal moves bubble and words once the state's mouth is
    // placed.
    bubble->SetXY(global::X(20), global::Y(41) + fOffsetY);
    bubble->SetVisible(false, true);
    bubble->TargetDelegate = this;
    bubble->SetWidth(kBubbleWidth * s, true);
    mcQuoteBox = bubble;

    TavText* text = NewObject<TavText>("LevelCompleted: NotEarned");
    text->Set(this, global::FontMain(),
              NotEarnedText(asked), "center", "center", 200);
    text->SetLineSpacing(-0.04f);
    AddChild(text, 7, true);
    text->SetXY(global::X(50), bubble->CurrY + 43);
    text->SetScale(0.4f * s);
    text->SetColor(0, 0, 0);
    text->SetMaxCharacters(200);
    text->SetVisible(false, true);
    lblNotEarned = text;
  }
}

void LevelCompleted::ShowRow(TavText* pLabel, TavText* pValue) {
  Up("sound", "MediumThud");
  if (pLabel) pLabel->SetVisible(true, true);
  if (pValue) pValue->SetVisible(true, true);
}

void LevelCompleted::NotEarnedReveal() {
  const float s = global::ScreenScale();
  Up("sound", "MediumThud");
  ::State* st = aryStates[0];
  TavSprite* box = mcBox;
  if (!st) return;
  st->MakeWorried(true);
  // The mouth a little left of the middle, so the bubble hangs from it inside the game area.
  const float y = (box ? box->CurrY : global::Y(50)) - 110 * s;
  // Subtracting MouthX puts the mouth, not the state's own position, at the chosen x.
  st->SetXY(global::X(52.45f) - st->MouthX() - 4, y);
  st->SetVisible(true, true);

  TavSprite* bubble = mcQuoteBox;
  if (!bubble) return;
  // Inside the game area with a margin on both sides, its tail at the mouth: on a slim phone the
  // bubble and its words shrink to fit.
  const float margin = kBubbleSideMargin * s;
  const float left = global::X(0) + margin, right = global::X(100) - margin;
  const float m = st->CurrX + st->MouthX();
  // The widest bubble that fits with its tail at the mouth. With margins at 20 and 620 and the
  // mouth at 330, the left allows 310 / 0.53 = 585 and the right 290 / 0.47 = 617, so 585 counts.
  const float fits = std::min((m - left) / 0.53f, (right - m) / 0.47f);
  if (fits > 0 && bubble->CurrWidth() > fits) {
    // Taken before SetWidth changes the width, so the words can shrink by the same factor.
    const float shrink = fits / bubble->CurrWidth();
    bubble->SetWidth(fits, true);
    if (TavText* text = lblNotEarned) text->SetScale(text->CurrScale * shrink);
  }
  const float bw = bubble->CurrWidth();
  float x = m;
  // A bubble that fits keeps its tail at the mouth. The shifts matter when the mouth lies on or
  // beyond a margin, where fits is not positive and no shrinking took place.
  if (m - 0.53f * bw < left) x += left - (m - 0.53f * bw);
  if (m + 0.47f * bw > right) x -= m + 0.47f * bw - right;
  bubble->SetAlpha(0);
  bubble->SetXY(x, st->CurrY + st->MouthY());
  bubble->SetVisible(true, true);
  bubble->AddTarget("FadeUpQuoteBox,1,linear,,,,,,,1", false);
  if (TavText* text = lblNotEarned) {
    text->SetAlpha(0);
    // The middle of the bubble lies 3 percent of its width left of the anchor: 18 for a width of
    // 600. The drop of 155 units shrinks along with the bubble.
    text->SetXY(bubble->CurrX - (bw * 0.53f - bw * 0.5f), bubble->CurrY - 155 * s * bw / (kBubbleWidth * s));
    text->SetVisible(true, true);
    text->TargetDelegate = this;
    text->AddTarget("FadeUpQuoteBox,1,linear,,,,,,,1", false);
  }
}

void LevelCompleted::EarnState() {
  // Starting on the last slot makes the first step land on slot 0.
  StateIndex = kRouletteStates - 1;
  // The timer starts full, so the next frame with any elapsed time takes the first step.
  TimeIndex = TimeDelay = 0.04f;
  TimeDelayIncrease = 1.08f;
  iRouletteSteps = 0;
  if (TavText* name = lblStateName) {
    name->SetVisible(true, true);
    // The shower bursts out of the banner: its stars pass behind the state's name.
    if (TavPhysics* physics = mcPhysics) physics->KeepInFrontOfStars(name);
  }
  StateIsSelected = false;
  bEnterFrame = true;
}

void LevelCompleted::StateSelected() {
  const float s = global::ScreenScale();
  Up("sound", "CorrectAnswer", "0.6");
  // Ends the stepping in Update and lets taps reach the won state.
  StateIsSelected = true;
  if (TavPhysics* physics = mcPhysics) physics->StarShower(BannerX, BannerY, 16 * s, 0.8f);
  ShowButtons();
}

// y is the button's centre, so half its height is added to the lowest edge allowed.
float LevelCompleted::ButtonsY(Button* pButton, float pY) {
  // Never lower than just above the pedestal's name plate under the panel.
  return std::max(pY, StackGame::PedestalTop() + 6 * global::ScreenScale() + pButton->CurrHeight() / 2);
}

void LevelCompleted::ShowButtons() {
  ButtonsShowing = true;
  // After a win the buttons sit lower, leaving room for the banner under the box.
  const float y = DidEarnState ? global::Y(9) : global::Y(15);
  for (Button* b : {mcButtonPlayAgain.Get(), mcButtonMyStates.Get()}) {
    if (!b) continue;
    b->SetXY(b->CurrX, ButtonsY(b, y));
    b->Show();
  }
}

void LevelCompleted::Update() {
  TavObject::Update();
  if (IsDestroyed() || !bEnterFrame || StateIsSelected) return;
  TimeIndex += platform::Engine::Get().GetTime().deltaTime;
  if (TimeIndex <= TimeDelay) return;
  Up("sound", "SoftClick", ".28");
  // Time beyond the delay is dropped, so a slow frame still makes one step at most.
  TimeIndex = 0;
  if (::State* st = aryStates[static_cast<std::size_t>(StateIndex)]) st->SetVisible(false, true);
  StateIndex = (StateIndex + 1) % kRouletteStates;
  ++iRouletteSteps;
  if (::State* st = aryStates[static_cast<std::size_t>(StateIndex)]) {
    st->SetVisible(true, true);
    if (TavText* name = lblStateName) name->SetText(st->name);
  }
  // The delay grows by a factor that itself grows: 0.04 s becomes 0.0432, then 0.0471, then
  // 0.0519, so the roulette slows down ever faster.
  TimeDelay *= TimeDelayIncrease;
  TimeDelayIncrease *= 1.01f;
  const float before = TimeDelay;
  if (TimeDelay > 0.8f) TimeDelay = 0.8f;
  // Stops on slot 0 alone, so the state left showing is the drawn one. The delay passes 0.55 s at
  // step 17, on slot 4; two steps later, at step 19, slot 0 comes round and the roulette ends.
  if (before >= 0.55f && StateIndex == 0) StateSelected();
}

std::string LevelCompleted::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  TavObject::TouchEvent(pTouchID, pType, pX, pY);
  for (Button* b : {mcButtonPlayAgain.Get(), mcButtonMyStates.Get()})
    if (b) b->TouchEvent(pTouchID, pType, pX, pY);
  // The drawn state answers a press once the roulette has settled on it.
  if (pType == 1 && StateIsSelected) {
    ::State* st = aryStates[0];
    if (st && global::TapInBox(pX, pY, st->RealX(), st->RealY(), st->CurrWidth(), st->CurrHeight()))
      st->FunnyFace();
  }
  return "";
}

std::string LevelCompleted::Command(const std::string& pCommand, const std::string& pParam1,
                                    const std::string& pParam2, const std::string& pParam3,
                                    const std::string& pParam4) {
  // Steps not named below, such as BlackFadeUp or FadeUpQuoteBox, arrive here as well and need no
  // follow-up.
  if (pCommand == "TargetCompleted") {
    const std::string& step = pParam1;
    if (step == "BoxInPlace") {
      if (TavText* t = lblLevelCompleted) t->SetVisible(true, true);
      // A step with nothing but a time is a plain timer; its end leads to the next branch.
      AddTarget("Step2,.4,linear", true);
    } else if (step == "Step2") {
      ShowRow(lblStackHeightLabel, lblStackHeightValue);
      // The row shows "0" until a stack height arrives through one of the PHYSICS commands below.
      Up("MeasureHeight");
      AddTarget("Step3,.4,linear", true);
    } else if (step == "Step3") {
      ShowRow(lblCorrectAnswersLabel, lblCorrectAnswersValue);
      AddTarget("Step4,.4,linear", true);
    } else if (step == "Step4") {
      ShowRow(lblPercentCorrectLabel, lblPercentCorrectValue);
      AddTarget("Step5,.4,linear", true);
    } else if (step == "Step5") {
      if (DidEarnState) {
        Up("sound", "Chime");
        if (TavText* t = lblEarnedState) t->SetVisible(true, true);
        AddTarget("Step6Earned,.4,linear", true);
      } else {
        NotEarnedReveal();
        // Gives the bubble its one second to fade in before the buttons appear.
        AddTarget("Step6NotEarned,1,linear", true);
      }
    } else if (step == "Step6Earned") {
      if (TavSprite* banner = mcBanner) {
        banner->SetVisible(true, true);
        banner->AddTarget("Step7Earned,.7,linear,," + Num(BannerX), true);
      }
    } else if (step == "Step7Earned") {
      EarnState();
    } else if (step == "Step6NotEarned") {
      ShowButtons();
    }
    return "";
  }
  if (pCommand == "ButtonClick") {
    if (pParam1 == "Play Again") {
      Up("sound", "ButtonClick", "0.8");
      Up("NewScreen", "Stack Game", "next");
    } else if (pParam1 == "My States") {
      Up("sound", "ButtonClick", "0.8");
      ::State* st = aryStates[0];
      if (DidEarnState && st) {
        st->LookForward();
        // The won state leaves this screen's children and goes to Main before the new screen is
        // asked for. Keep that order, so that the state is already handed over when the screens
        // change.
        RemoveChild(st, false);
        for (TavObject* p = Parent; p; p = p->Parent)
          if (Main* driver = dynamic_cast<Main*>(p)) {
            driver->PutObject(st);
            break;
          }
        // The state is no longer this screen's, so later touches here must not reach it.
        aryStates[0] = nullptr;
      }
      Up("NewScreen", "My States", "next");
    }
    return "";
  }
  if (pCommand == "PHYSICS-StackHeightUpdate" || pCommand == "PHYSICS-StackHeightFinal") {
    if (TavText* t = lblStackHeightValue) t->SetText(pParam1 + " Miles");
    return "";
  }
  // Requests from the children pass through with all their parameters, which Up could not carry.
  if (pCommand == "StateData" || pCommand == "sound" || pCommand == "RandomNumber")
    return Parent ? Parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  return "";
}
