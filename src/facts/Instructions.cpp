#include "facts/Instructions.h"

#include <algorithm>
#include <cctype>

#include "framework/global.h"
#include "physics/State.h"

namespace {

constexpr float kButtonWidth = 568;   // both buttons, on a 1024-pixel screen
constexpr float kBoxWidth = 608;
constexpr float kTextScale = 0.35f;   // title and goal
constexpr float kBlackAlpha = 0.6f;   // the darkened screen never goes fully black
constexpr float kRingAlpha = 0.7f;

const platform::Color kGoalColor{1, 0.9843f, 0.647f, 1};

// A white Impact text with a drop shadow, as every text of the panel is.
TavText* PanelText(Instructions* pOwner, const std::string& pObjectName, const std::string& pText,
                   const std::string& pAlignX, const std::string& pAlignY, int pMaxChars, float pScale) {
  TavText* t = NewObject<TavText>(pObjectName);
  t->DropShadow(true);
  t->SetWordWrap(38);
  t->Set(pOwner, global::FontMain(), pText, pAlignX, pAlignY, pMaxChars);
  pOwner->AddChild(t, 4, true);
  t->SetScale(pScale);
  t->SetColor(1, 1, 1);
  return t;
}

}  // namespace

Instructions::Content Instructions::Contents(const std::string& pType) {
  const std::string tap = global::UserAction();
  std::string lowerTap = tap;
  std::transform(lowerTap.begin(), lowerTap.end(), lowerTap.begin(), [](unsigned char c) { return std::tolower(c); });
  if (pType == "Stack Game")
    return {"HeaderZelquor", "GOAL: Build a stack of states high enough to reach the checkered line.",
            "Answer each question correctly to get a state.|" + tap + " INSIDE the ring\nto move the state.|" + tap +
                " OUTSIDE the ring\nto rotate the state.|" + tap +
                " \"Drop It!\" to release\nthe state onto the pedestal.",
            "DontShowInstructionsStack", 0.9f};
  if (pType == "Pile Up")
    return {"HeaderPileUp", "GOAL: Remove all the states before they reach the checkered line.",
            tap + " the states shown at the bottom\nof the screen.|"
                  "If states reach the checkered line, you have 10 seconds to bring them below it.|"
                  "Try to remove all the states in the shortest amount of time.",
            "DontShowInstructionsPileUp", 0.78f};
  if (pType == "Map It")
    return {"HeaderMapIt", "GOAL: " + tap + " the location of as many states on the map as you can.",
            tap + " the correct location on the map of the requested state.|If you " + lowerTap +
                " an incorrect location,\nyou receive one strike.|Game play ends when you\nreceive three strikes.",
            "DontShowInstructionsMapIt", 0.73f};
  if (pType == "Capital Drop")
    return {"HeaderCapitalDrop", "GOAL: Match as many states and capitals as you can.",
            "Locate matching capitals\nand states.|" + tap +
                " the matching capital and state in any order.|"
                "Game ends when a state falls off the bottom of the screen.",
            "DontShowInstructionsCapitalDrop", 0.73f};
  if (pType == "Puzzler")
    return {"HeaderPuzzler", "GOAL: Connect all the states together like a jigsaw puzzle.",
            tap + " and drag a state to move it.|Try to connect all the states in the shortest amount of time.",
            "DontShowInstructionsPuzzler", 0.57f};
  return {};
}

float Instructions::LineTextScale(float pAspectRatio) {
  if (pAspectRatio < 0.5f) return 0.275f;
  if (pAspectRatio < 0.55f) return 0.3f;
  if (pAspectRatio < 0.6f) return 0.325f;
  return 0.35f;
}

// A picture of the panel in the resolution variant of the screen.
TavSprite* Instructions::Picture(const std::string& pObjectName, const std::string& pPicture, float pZ) {
  TavSprite* s = NewObject<TavSprite>(pObjectName);
  s->Set(pPicture + global::ResPostfix(true, true));
  AddChild(s, pZ, true);
  s->ScaleFactor = global::ResScaleFactor(true, true);
  s->SetScale(1);
  aryObjects.emplace_back(s);
  return s;
}

void Instructions::Set(TavObject* pParent, const std::string& pType) {
  Parent = pParent;
  TargetDelegate = this;
  bFadingDown = false;
  const float s = global::ScreenScale();
  const Content content = Contents(pType);
  sDontShowKey = content.dontShowKey;

  // The darkened screen.
  TavSprite* black = NewObject<TavSprite>("Instructions: BlackScreen");
  black->Set("BlackScreen");
  AddChild(black, 0, true);
  black->SetXY(global::X(50), global::Y(50));
  black->SetScaleX(global::GameWidth() / 99.0f);
  black->SetScaleY(global::GameHeight() / 99.0f);
  black->AlphaAdjust = kBlackAlpha;
  black->SetAlpha(0);
  mcBlackScreen = black;

  // The two buttons at the bottom, "Don't Show Again" below "OK".
  const float buttonWidth = global::GameWidth() < kButtonWidth * s ? 0.95f * global::GameWidth() : kButtonWidth * s;
  Button* dontShow = NewObject<Button>("Instructions: Button Don't Show Again");
  dontShow->Set(this, "Don't Show Again", 2);
  AddChild(dontShow, 2, true);
  dontShow->SetWidth(buttonWidth, true);
  dontShow->SetXY(global::X(50), global::BottomMargin() + dontShow->CurrHeight() / 2 + 20 * s);
  mcButtonDontShow = dontShow;
  Button* ok = NewObject<Button>("Instructions: Button OK");
  ok->Set(this, "OK", 2);
  AddChild(ok, 2, true);
  ok->SetWidth(buttonWidth, true);
  ok->SetXY(global::X(50), dontShow->CurrY + ok->CurrHeight() + 20 * s);
  mcButtonOK = ok;

  // The frame takes the given share of the room above the buttons.
  const float okTop = ok->CurrY + ok->CurrHeight() / 2;
  const float room = global::Y(100) - okTop;
  const float boxWidth = std::min(kBoxWidth * s, global::GameWidth() + 20 * s);
  const float boxHeight = room * content.boxHeightFactor;
  const float boxY = std::max(okTop + boxHeight / 2 + 30 * s, global::Y(50));
  TavSprite* box = NewObject<TavSprite>("Instructions: Box");
  box->Set("LevelCompleted" + global::ResPostfix(false, true), 0, 0, 484, 512);
  AddChild(box, 2, true);
  box->ScaleFactor = global::ResScaleFactor(false, true);
  box->SetWidth(boxWidth, false);
  box->SetHeight(boxHeight, false);
  box->SetXY(global::X(50), boxY);
  box->SetAlpha(0);
  mcBox = box;
  const float boxTop = boxY + box->CurrHeight() / 2, boxBottom = boxY - box->CurrHeight() / 2;

  TavSprite* header = NewObject<TavSprite>("Instructions: Header");
  header->Set(content.header + global::ResPostfix(true, true));
  AddChild(header, 4, true);
  header->ScaleFactor = global::ResScaleFactor(true, true);
  header->SetScale(s);
  header->SetXY(global::X(50), boxTop - header->CurrHeight() / 2 - 34 * s);
  header->SetAlpha(0);
  mcHeader = header;

  TavText* title = PanelText(this, "Instructions: Title", "Instructions", "center", "center", 100, kTextScale * s);
  title->SetXY(global::X(50), header->CurrY - header->CurrHeight() / 2 - 16 * s);
  lblInstructions = title;
  TavText* goal = PanelText(this, "Instructions: Goal", content.goal, "center", "top", 100, kTextScale * s);
  goal->SetXY(global::X(50), title->CurrY - 36 * s);
  goal->SetColor(kGoalColor.r, kGoalColor.g, kGoalColor.b);
  lblGoal = goal;

  TavSprite* checkered = NewObject<TavSprite>("Instructions: Checkered");
  checkered->Set("CheckeredLine" + global::ResPostfix(false, true));
  AddChild(checkered, 4, true);
  checkered->ScaleFactor = global::ResScaleFactor(false, true);
  checkered->SetWidth(0.9f * boxWidth, true);
  checkered->SetXY(global::X(50), goal->CurrY - 100 * s);
  mcCheckered = checkered;

  // The lines, each with its bullet; a line of several text lines pushes the next one down.
  const float lineScale = LineTextScale(global::GameAspectRatio()) * s;
  float y = checkered->CurrY - checkered->CurrHeight() / 2 - 40 * s;
  std::vector<float> bulletY;
  const int lines = content.lines.empty() ? 0 : global::ListSize(content.lines, "|");
  for (int j = 1; j <= lines; ++j) {
    TavSprite* bullet = Picture("Instructions: Bullet " + std::to_string(j), "Bullet", 4);
    bullet->SetWidth(42 * s, true);
    bullet->SetXY(global::X(50) - boxWidth / 2 + 46 * s, y);
    TavText* text = PanelText(this, "Instructions: Line " + std::to_string(j), global::GetFromList(content.lines, j, "|"),
                              "left", "top", 300, lineScale);
    text->SetXY(bullet->CurrX + bullet->CurrWidth() / 2 + 10 * s, y + 20 * s);
    aryText.emplace_back(text);
    bulletY.push_back(y);
    y -= global::Conv(36) * static_cast<float>(text->NumLines()) + 20 * s;
  }
  Illustrate(pType, bulletY, boxWidth, boxBottom);
}

// The small pictures beside the lines that show what they mean.
void Instructions::Illustrate(const std::string& pType, const std::vector<float>& pBulletY, float pBoxWidth,
                              float pBoxBottom) {
  if (pBulletY.empty()) return;
  const float s = global::ScreenScale();
  const float start = pBulletY.front();
  const float n = static_cast<float>(pBulletY.size());
  const float room = start - (pBoxBottom + 20 * s);
  auto bulletAt = [&](std::size_t i) { return i < pBulletY.size() ? pBulletY[i] : start; };

  if (pType == "Stack Game") {
    // Pointers from the "inside" and "outside" lines to a state in its ring.
    TavSprite* line1 = Picture("Instructions: Line Pointer 1", "Line", 6);
    line1->SetWidth(160 * s, false);
    line1->SetXY(global::X(60), start - room / n - 30 * s);
    TavSprite* line2 = Picture("Instructions: Line Pointer 2", "Line", 6);
    line2->SetWidth(54 * s, false);
    line2->SetXY(global::X(54), start - 2 * room / n - 24 * s);

    const float cx = global::X(50) + pBoxWidth / 2 - 125 * s, cy = start - room / 2 + 30 * s;
    ::State* state = NewObject<::State>("Instructions: State");
    state->Set(this, static_cast<int>(global::RandomNumber(1, 50, true)));
    AddChild(state, 5, true);
    state->SetScale(state->ScaleToFitBox(130 * s, 130 * s));
    // Its picture's centre, not its anchor, goes on the ring's centre.
    state->SetXY(state->CurrX - state->RealX() + cx, state->CurrY - state->RealY() + cy);
    state->LookForward();
    aryObjects.emplace_back(state);

    TavSprite* ring = NewObject<TavSprite>("Instructions: RotateRing");
    ring->Set("RotateRing" + global::ResPostfix(true, true), 0, 0, 430, 430);
    AddChild(ring, 5.5f, true);
    ring->ScaleFactor = global::ResScaleFactor(true, true);
    ring->SetWidth(200 * s, true);
    ring->SetXY(cx, cy);
    ring->AlphaAdjust = kRingAlpha;
    ring->SetAlpha(1);
    aryObjects.emplace_back(ring);
  } else if (pType == "Pile Up") {
    TavSprite* sample = Picture("Instructions: ButtonStateSample", "ButtonStateSample", 4);
    sample->SetWidth(188 * s, true);
    sample->SetXY(global::X(50) + 60 * s, bulletAt(0) - 40 * s);
  } else if (pType == "Map It") {
    TavSprite* one = Picture("Instructions: Strike", "Strike", 4);
    one->SetHeight(56 * s, true);
    one->SetXY(global::X(50) + 206 * s, bulletAt(1) - 20 * s);
    for (int i = 0; i < 3; ++i) {
      TavSprite* strike = Picture("Instructions: Strike " + std::to_string(i + 1), "Strike", 4);
      strike->SetHeight(56 * s, true);
      strike->SetXY(global::X(50) + 166 * s + 40 * s * static_cast<float>(i), bulletAt(2) - 20 * s);
    }
  } else if (pType == "Capital Drop") {
    TavSprite* capital = Picture("Instructions: CapitalSample", "CapitalSample", 4);
    capital->SetHeight(52 * s, true);
    capital->SetXY(global::X(50) + 130 * s, bulletAt(0));
    TavSprite* state = Picture("Instructions: StateSample", "StateSample", 4);
    state->SetHeight(52 * s, true);
    state->SetXY(global::X(50) - 34 * s, bulletAt(0) - 43 * s);
  }
}

// ---------------------------------------------------------------- closing

void Instructions::FadeDown() {
  bFadingDown = true;
  if (TavObject* parent = Parent) parent->Command("FadeDownInstructions");
  AddTarget("FadeDown,1,linear,,,,,,,0", false);
}

std::string Instructions::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  if (bFadingDown) return "";
  if (Button* ok = mcButtonOK) ok->TouchEvent(pTouchID, pType, pX, pY);
  // The first button may have started the fade-out: the second one then keeps still.
  if (bFadingDown) return "";
  if (Button* dontShow = mcButtonDontShow) dontShow->TouchEvent(pTouchID, pType, pX, pY);
  return "";
}

std::string Instructions::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                                  const std::string& pParam3, const std::string& pParam4) {
  TavObject* parent = Parent;
  if (pCommand == "ButtonClick") {
    if (bFadingDown) return "";
    if (pParam1 == "Don't Show Again" && parent)
      if (TavObject* driver = parent->Parent) driver->Command(sDontShowKey);
    if (pParam1 == "OK" || pParam1 == "Don't Show Again") FadeDown();
    return "";
  }
  if (pCommand == "TargetCompleted") {
    if (pParam1 == "FadeDown" && parent) parent->Command("DestroyInstructions");
    return "";
  }
  if (pCommand == "StateData" || pCommand == "RandomNumber")
    return parent ? parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  if (pCommand == "sound") {
    if (parent) parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4);
    return "";
  }
  return TavObject::Command(pCommand, pParam1, pParam2, pParam3, pParam4);
}
