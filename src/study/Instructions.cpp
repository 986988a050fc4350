// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/Instructions.h"

#include <algorithm>
#include <cctype>

#include "framework/global.h"
#include "physics/State.h"
#include "platform/SceneObject.h"
#include "platform/TextMesh.h"

namespace {

constexpr float kButtonWidth = 568;   // both buttons, on a 1024-pixel screen
constexpr float kBoxWidth = 608;
constexpr float kTextScale = 0.35f;   // title and goal
constexpr float kBlackAlpha = 0.6f;   // the darkened screen never goes fully black
constexpr float kRingAlpha = 0.7f;
// The frame picture's border: its share of the frame's width on each side and of its height
// at the bottom. Bullets and the lowest line keep clear of it.
constexpr float kFrameSideShare = 28.0f / 484.0f;
// The share is applied to the frame's current height in Layout, so the border left free grows with
// the frame: a frame 600 high keeps about 30 clear at the bottom (26 / 512 * 600).
constexpr float kFrameBottomShare = 26.0f / 512.0f;
constexpr float kTopMargin = 10;  // a frame grown for its contents stays this far below the top

const platform::Color kGoalColor{1, 0.9843f, 0.647f, 1};

// A white Impact text with a drop shadow, as every text of the panel is.
TavText* PanelText(Instructions* pOwner, const std::string& pObjectName, const std::string& pText,
                   const std::string& pAlignX, const std::string& pAlignY, int pMaxChars, float pScale) {
  // White is only the starting colour. A caller that wants another one sets it on the returned
  // text, as Set does for the goal.
  TavText* t = NewObject<TavText>(pObjectName);
  t->DropShadow(true);
  t->SetWordWrap(38);
  t->Set(pOwner, global::FontMain(), pText, pAlignX, pAlignY, pMaxChars);
  pOwner->AddChild(t, 4, true);
  t->SetScale(pScale);
  t->SetColor(1, 1, 1);
  return t;
}

// The lowest point of a text's block, in its parent's game pixels.
float TextBottom(TavText* pText) {
  // Without a mesh to measure, the estimate is the text's height below its anchor, which suits the
  // top-aligned lines Layout passes in. Otherwise the lower edge of the mesh bounds is brought
  // into game pixels through the mesh's own scale, the text's scale and the pixel factor. That
  // edge is negative for text hanging below its anchor, so adding it moves down from CurrY.
  platform::SceneObject* mesh = pText->TextObject();
  if (!pText->lblText || !mesh) return pText->CurrY - pText->TextHeight();
  const platform::Rect b = pText->lblText->Bounds();
  return pText->CurrY + b.y * mesh->LocalScale().y * pText->CurrScaleY * global::PixelsToUnits();
}

}  // namespace

// Builds the texts afresh on each call, because the word for the player's action comes from
// global::UserAction(). In the lines a "|" starts a new bulleted line, while "\n" only breaks the
// text within one bullet. The last number is the share of the room above the buttons that the
// frame takes at first. An unknown type yields no lines, an empty key and a share of 0.
Instructions::Content Instructions::Contents(const std::string& pType) {
  const std::string tap = global::UserAction();
  std::string lowerTap = tap;
  // The lower-case copy is for use in mid-sentence. The lambda takes an unsigned char because
  // std::tolower is undefined for negative values other than EOF, which a plain char may hold.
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

// The limits are exclusive and tested from the narrowest up: 0.46 gives 0.275, exactly 0.5 falls
// through to 0.3, 0.5625 gives 0.325 and 0.75 gives 0.35. Set multiplies the result by the screen
// scale.
float Instructions::LineTextScale(float pAspectRatio) {
  if (pAspectRatio < 0.5f) return 0.275f;
  if (pAspectRatio < 0.55f) return 0.3f;
  if (pAspectRatio < 0.6f) return 0.325f;
  return 0.35f;
}

// A picture of the panel in the resolution variant of the screen.
TavSprite* Instructions::Picture(const std::string& pObjectName, const std::string& pPicture, float pZ) {
  // Also enters the sprite in aryObjects, so callers need not do so. The scale of 1 is a starting
  // point; callers then set the width or height they want.
  TavSprite* s = NewObject<TavSprite>(pObjectName);
  s->Set(pPicture + global::ResPostfix(true, true));
  AddChild(s, pZ, true);
  s->ScaleFactor = global::ResScaleFactor(true, true);
  s->SetScale(1);
  aryObjects.emplace_back(s);
  return s;
}

// Creates the parts first and places the frame last, since its room depends on where the OK button
// ends up and its height on what the contents need. The panel is its own TargetDelegate, so the
// end of the fade started by FadeDown arrives in Command.
void Instructions::Set(TavObject* pParent, const std::string& pType) {
  Parent = pParent;
  TargetDelegate = this;
  bFadingDown = false;
  const float s = global::ScreenScale();
  const Content content = Contents(pType);
  // Kept because the type is not stored: Command needs the key later, when "Don't Show Again" is
  // clicked.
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
  // The width has to be set first, as the position uses the resulting height. With a height of
  // 100, a scale of 1 and a bottom margin of 0, this button is centred at 70 and spans 20 to 120.
  // OK then goes to 190 and spans 140 to 240, which leaves a gap of 20 between them.
  dontShow->SetXY(global::X(50), global::BottomMargin() + dontShow->CurrHeight() / 2 + 20 * s);
  mcButtonDontShow = dontShow;
  Button* ok = NewObject<Button>("Instructions: Button OK");
  ok->Set(this, "OK", 2);
  AddChild(ok, 2, true);
  ok->SetWidth(buttonWidth, true);
  ok->SetXY(global::X(50), dontShow->CurrY + ok->CurrHeight() + 20 * s);
  mcButtonOK = ok;

  // The parts of the frame; they are placed once the frame's size is known.
  TavSprite* box = NewObject<TavSprite>("Instructions: Box");
  box->Set("LevelCompleted" + global::ResPostfix(false, true), 0, 0, 484, 512);
  AddChild(box, 2, true);
  box->ScaleFactor = global::ResScaleFactor(false, true);
  box->SetAlpha(0);
  mcBox = box;

  TavSprite* header = NewObject<TavSprite>("Instructions: Header");
  header->Set(content.header + global::ResPostfix(true, true));
  AddChild(header, 4, true);
  header->ScaleFactor = global::ResScaleFactor(true, true);
  header->SetScale(s);
  header->SetAlpha(0);
  mcHeader = header;

  lblInstructions = PanelText(this, "Instructions: Title", "Instructions", "center", "center", 100, kTextScale * s);
  TavText* goal = PanelText(this, "Instructions: Goal", content.goal, "center", "top", 100, kTextScale * s);
  // Has to follow PanelText, which colours the text white.
  goal->SetColor(kGoalColor.r, kGoalColor.g, kGoalColor.b);
  lblGoal = goal;

  TavSprite* checkered = NewObject<TavSprite>("Instructions: Checkered");
  checkered->Set("CheckeredLine" + global::ResPostfix(false, true));
  AddChild(checkered, 4, true);
  checkered->ScaleFactor = global::ResScaleFactor(false, true);
  mcCheckered = checkered;

  const float lineScale = LineTextScale(global::GameAspectRatio()) * s;
  // List positions count from 1, hence the loop's bounds. An empty string counts as no lines here,
  // without asking ListSize.
  const int lines = content.lines.empty() ? 0 : global::ListSize(content.lines, "|");
  for (int j = 1; j <= lines; ++j) {
    TavSprite* bullet = Picture("Instructions: Bullet " + std::to_string(j), "Bullet", 4);
    bullet->SetWidth(42 * s, true);
    // A bullet and its text are appended in the same turn, so equal indexes in aryBullets_ and
    // aryText belong together. Layout relies on that.
    aryBullets_.emplace_back(bullet);
    aryText.emplace_back(PanelText(this, "Instructions: Line " + std::to_string(j),
                                   global::GetFromList(content.lines, j, "|"), "left", "top", 300, lineScale));
  }
  // The illustrations must exist before the first Layout, which positions them and counts them
  // when it looks for the lowest point.
  MakeIllustrations(pType);

  // The frame takes the game's share of the room above the buttons; when its contents need
  // more, it grows upwards into the room that is left.
  const float okTop = ok->CurrY + ok->CurrHeight() / 2;
  const float room = global::Y(100) - okTop;
  // The 30 is the gap Layout keeps between OK and the frame; the rest is the margin at the top.
  // With a room of 700 and a scale of 1, the frame may grow to 660.
  const float tallest = room - (30 + kTopMargin) * s;
  float boxHeight = room * content.boxHeightFactor;
  // The pictures beside the lines are placed from the frame's bottom too, so a grown frame may
  // need a second look.
  for (int pass = 0; pass < 3; ++pass) {
    const float overflow = Layout(pType, boxHeight);
    if (overflow <= 0.5f || boxHeight >= tallest) break;
    // Adds just what was missing, up to the limit. With a room of 700 and a factor of 0.73 the
    // frame starts at 511; an overflow of 50 makes it 561, while one of 200 would stop at 660.
    // Half a pixel of overflow or less counts as fitting.
    boxHeight = std::min(boxHeight + overflow, tallest);
  }
}

// Can be run repeatedly: positions are worked out anew from the OK button and the given height,
// and no objects are created. If one of the main parts is missing it answers 0, which ends the
// loop in Set.
float Instructions::Layout(const std::string& pType, float pBoxHeight) {
  const float s = global::ScreenScale();
  TavSprite* box = mcBox;
  TavSprite* header = mcHeader;
  TavSprite* checkered = mcCheckered;
  TavText* title = lblInstructions;
  TavText* goal = lblGoal;
  Button* ok = mcButtonOK;
  if (!box || !header || !checkered || !title || !goal || !ok) return 0;

  const float okTop = ok->CurrY + ok->CurrHeight() / 2;
  const float boxWidth = std::min(kBoxWidth * s, global::GameWidth() + 20 * s);
  // The frame is centred on the screen unless that would bring it closer than 30 units to OK. With
  // OK's top at 240, a screen centre of 500 and a scale of 1, a frame 400 high stays at 500, but
  // one 600 high moves up to 570 with its bottom at 270.
  const float boxY = std::max(okTop + pBoxHeight / 2 + 30 * s, global::Y(50));
  box->SetWidth(boxWidth, false);
  box->SetHeight(pBoxHeight, false);
  box->SetXY(global::X(50), boxY);
  const float boxTop = boxY + box->CurrHeight() / 2, boxBottom = boxY - box->CurrHeight() / 2;

  // From here the parts hang from one another, each position taken from the one above. The goal is
  // anchored at its top, and the fixed 100 units below that anchor leave it room to wrap before
  // the checkered line.
  header->SetXY(global::X(50), boxTop - header->CurrHeight() / 2 - 34 * s);
  title->SetXY(global::X(50), header->CurrY - header->CurrHeight() / 2 - 16 * s);
  goal->SetXY(global::X(50), title->CurrY - 36 * s);
  checkered->SetWidth(0.9f * boxWidth, true);
  checkered->SetXY(global::X(50), goal->CurrY - 100 * s);

  // The lines, each with its bullet clear of the frame's border; a line of several text lines
  // pushes the next one down.
  float y = checkered->CurrY - checkered->CurrHeight() / 2 - 40 * s;
  // Holds the heights of the bullets actually placed, for PlaceIllustrations to put pictures
  // beside particular lines.
  std::vector<float> bulletY;
  float lowest = y;
  for (std::size_t j = 0; j < aryText.size() && j < aryBullets_.size(); ++j) {
    TavSprite* bullet = aryBullets_[j];
    TavText* text = aryText[j];
    if (!bullet || !text) continue;
    // Distance from the frame's left edge to the bullet's centre. At a scale of 1 and a frame
    // width of 608 the border takes about 35, half the bullet 21 and the gap 6, so 62 wins over
    // the minimum of 46.
    const float inset = std::max(46 * s, kFrameSideShare * boxWidth + bullet->CurrWidth() / 2 + 6 * s);
    bullet->SetXY(global::X(50) - boxWidth / 2 + inset, y);
    text->SetXY(bullet->CurrX + bullet->CurrWidth() / 2 + 10 * s, y + 20 * s);
    bulletY.push_back(y);
    lowest = std::min({lowest, y - bullet->CurrHeight() / 2, TextBottom(text)});
    // The step grows with the number of wrapped text lines: two lines move the next bullet down by
    // 2 * Conv(36) plus the gap of 20.
    y -= global::Conv(36) * static_cast<float>(text->NumLines()) + 20 * s;
  }
  // Has to come after the loop, which collects the bullet heights, and before the check below,
  // which lets a picture that hangs lower than the text enlarge the frame too.
  PlaceIllustrations(pType, bulletY, boxWidth, boxBottom);
  for (const Ref<TavObject>& r : aryIllustrations_)
    if (TavObject* o = r) lowest = std::min(lowest, o->RealY() - o->CurrHeight() / 2);

  // How far the contents reach into the frame's lower border and the gap above it.
  const float floor = boxBottom + kFrameBottomShare * pBoxHeight + 10 * s;
  // Positive when something hangs below the floor. With the frame's bottom at 100, a height of 600
  // and a scale of 1, the floor is about 140.5; contents ending at 120 answer 20.5.
  return floor - lowest;
}

// The small pictures beside the lines are drawn for a frame 608 units wide; in a narrower
// frame (a slim phone, where the lines' text is smaller too) they shrink and close up with it.
float Instructions::IllustrationScale() {
  // For example, a game area 500 wide at a scale of 1 gives a frame of 520, and the pictures
  // shrink to 520 / 608, about 0.86. The cap of 1 keeps them from growing beyond the screen scale.
  const float s = global::ScreenScale();
  const float boxWidth = std::min(kBoxWidth * s, global::GameWidth() + 20 * s);
  return s * std::min(1.0f, boxWidth / (kBoxWidth * s));
}

// The small pictures beside the lines that show what they mean.
void Instructions::MakeIllustrations(const std::string& pType) {
  // The order of the add calls is a contract: PlaceIllustrations finds each picture by its index.
  // The search avoids a second entry in aryObjects for sprites that Picture has already entered;
  // the state and the ring are made without it and are entered here.
  auto add = [&](TavObject* o) {
    aryIllustrations_.emplace_back(o);
    if (std::find_if(aryObjects.begin(), aryObjects.end(), [&](const Ref<TavObject>& r) { return r.Get() == o; }) ==
        aryObjects.end())
      aryObjects.emplace_back(o);
  };
  const float s = IllustrationScale();
  if (pType == "Stack Game") {
    // Pointers from the "inside" and "outside" lines to a state in its ring.
    TavSprite* line1 = Picture("Instructions: Line Pointer 1", "Line", 6);
    line1->SetWidth(160 * s, false);
    add(line1);
    TavSprite* line2 = Picture("Instructions: Line Pointer 2", "Line", 6);
    line2->SetWidth(54 * s, false);
    add(line2);
    ::State* state = NewObject<::State>("Instructions: State");
    // Picks a random state for the example. The panel is passed in as its parent, and Command
    // hands StateData and RandomNumber requests on to the game.
    state->Set(this, static_cast<int>(global::RandomNumber(1, 50, true)));
    AddChild(state, 5, true);
    state->SetScale(state->ScaleToFitBox(130 * s, 130 * s));
    state->LookForward();
    add(state);
    TavSprite* ring = NewObject<TavSprite>("Instructions: RotateRing");
    ring->Set("RotateRing" + global::ResPostfix(true, true), 0, 0, 430, 430);
    AddChild(ring, 5.5f, true);
    ring->ScaleFactor = global::ResScaleFactor(true, true);
    ring->SetWidth(200 * s, true);
    ring->AlphaAdjust = kRingAlpha;
    ring->SetAlpha(1);
    add(ring);
  } else if (pType == "Pile Up") {
    TavSprite* sample = Picture("Instructions: ButtonStateSample", "ButtonStateSample", 4);
    sample->SetWidth(188 * s, true);
    add(sample);
  } else if (pType == "Map It") {
    for (int i = 0; i < 4; ++i) {
      // The first strike illustrates the second line, the other three the third line.
      TavSprite* strike = Picture(i == 0 ? std::string("Instructions: Strike") : "Instructions: Strike " + std::to_string(i),
                                  "Strike", 4);
      strike->SetHeight(56 * s, true);
      add(strike);
    }
  } else if (pType == "Capital Drop") {
    TavSprite* capital = Picture("Instructions: CapitalSample", "CapitalSample", 4);
    capital->SetHeight(52 * s, true);
    add(capital);
    TavSprite* state = Picture("Instructions: StateSample", "StateSample", 4);
    state->SetHeight(52 * s, true);
    add(state);
  }
}

void Instructions::PlaceIllustrations(const std::string& pType, const std::vector<float>& pBulletY, float pBoxWidth,
                                      float pBoxBottom) {
  // Without bullets there is no first height to start from and n would be 0 in the divisions
  // below.
  if (pBulletY.empty()) return;
  const float s = IllustrationScale();
  const float start = pBulletY.front();
  const float n = static_cast<float>(pBulletY.size());
  const float room = start - (pBoxBottom + 20 * s);
  // A line that does not exist falls back to the first bullet's height, and a missing picture
  // comes back as null and is skipped.
  auto bulletAt = [&](std::size_t i) { return i < pBulletY.size() ? pBulletY[i] : start; };
  auto part = [&](std::size_t i) { return i < aryIllustrations_.size() ? aryIllustrations_[i].Get() : nullptr; };

  if (pType == "Stack Game") {
    // The pointers follow the average spacing of the lines. With the first bullet at 500, a room
    // of 400, four lines and a scale of 1, they land at 370 and 276.
    if (TavObject* line1 = part(0)) line1->SetXY(global::X(60), start - room / n - 30 * s);
    if (TavObject* line2 = part(1)) line2->SetXY(global::X(54), start - 2 * room / n - 24 * s);
    const float cx = global::X(50) + pBoxWidth / 2 - 125 * s, cy = start - room / 2 + 30 * s;
    // The state's picture centre, not its anchor, goes on the ring's centre.
    if (TavObject* state = part(2)) state->SetXY(state->CurrX - state->RealX() + cx, state->CurrY - state->RealY() + cy);
    if (TavObject* ring = part(3)) ring->SetXY(cx, cy);
  } else if (pType == "Pile Up") {
    if (TavObject* sample = part(0)) sample->SetXY(global::X(50) + 60 * s, bulletAt(0) - 40 * s);
  } else if (pType == "Map It") {
    // The offset of 206 is also that of the middle strike in the row below, whose three stand at
    // 166, 206 and 246, so the single strike is centred over them.
    if (TavObject* one = part(0)) one->SetXY(global::X(50) + 206 * s, bulletAt(1) - 20 * s);
    for (std::size_t i = 0; i < 3; ++i)
      if (TavObject* strike = part(i + 1))
        strike->SetXY(global::X(50) + 166 * s + 40 * s * static_cast<float>(i), bulletAt(2) - 20 * s);
  } else if (pType == "Capital Drop") {
    if (TavObject* capital = part(0)) capital->SetXY(global::X(50) + 130 * s, bulletAt(0));
    if (TavObject* state = part(1)) state->SetXY(global::X(50) - 34 * s, bulletAt(0) - 43 * s);
  }
}

// ---------------------------------------------------------------- closing

void Instructions::FadeDown() {
  // The flag goes up before anything else so that further touches and clicks are ignored during
  // the fade. The parent hears of the start here and of the end through TargetCompleted in
  // Command.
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
    // Covers clicks that reach the panel by another way than TouchEvent, so the fade starts once.
    if (bFadingDown) return "";
    if (pParam1 == "Don't Show Again" && parent)
      if (TavObject* driver = parent->Parent) driver->Command(sDontShowKey);
    if (pParam1 == "OK" || pParam1 == "Don't Show Again") FadeDown();
    return "";
  }
  if (pCommand == "TargetCompleted") {
    // The parent may remove this panel during the call, so no member is touched afterwards.
    if (pParam1 == "FadeDown" && parent) parent->Command("DestroyInstructions");
    return "";
  }
  // The example state's questions are answered by the game, whose reply is passed back. Sounds
  // below go the same way, but their reply is dropped.
  if (pCommand == "StateData" || pCommand == "RandomNumber")
    return parent ? parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  if (pCommand == "sound") {
    if (parent) parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4);
    return "";
  }
  return TavObject::Command(pCommand, pParam1, pParam2, pParam3, pParam4);
}
