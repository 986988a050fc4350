// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "framework/global.h"
#include "platform/Engine.h"
#include "shell/Main.h"
#include "shell/GameScreen.h"

namespace {

constexpr float kRingZ = 900;          // above everything a screen draws
constexpr float kRingGap = 5;           // between the target and the ring, at 1x
constexpr float kRingThickness = 7;     // the yellow band, at 1x
constexpr float kRingEdge = 2.5f;       // the dark edges either side of it, at 1x
constexpr float kRowTolerance = 0.45f;  // share of the smaller height: still the same row
constexpr float kPointerArm = 30;       // the cross-hair's half length, at 1x
constexpr float kPointerBand = 7;       // its yellow bars, at 1x

bool Shown(TavObject* o) { return o->CurrVisible && o->VisibleFromParent; }

void Collect(TavObject* pObject, std::vector<FocusTarget>& pAll, std::vector<FocusTarget>& pPopup, bool pInPopup,
             bool& pBlocked) {
  if (!Shown(pObject) || pBlocked) return;
  if (pObject->BlocksFocus()) {
    pBlocked = true;
    return;
  }
  // A popup or the instructions over a screen take every key while they are up.
  const bool popup = pInPopup || pObject->TakesAllTouches();
  pObject->AddFocusTargets(popup ? pPopup : pAll);
  for (TavObject* c : pObject->Children()) Collect(c, pAll, pPopup, popup, pBlocked);
}

// Reading order: rows from the top, left to right within a row.
void Sort(std::vector<FocusTarget>& pTargets) {
  std::stable_sort(pTargets.begin(), pTargets.end(), [](const FocusTarget& a, const FocusTarget& b) {
    const float tolerance = kRowTolerance * std::min(a.height, b.height);
    if (std::fabs(a.y - b.y) > tolerance) return a.y > b.y;
    return a.x < b.x;
  });
}

}  // namespace

bool KeyboardFocus::IsNextKey(const std::string& pKey) { return pKey == "Tab"; }
bool KeyboardFocus::IsPreviousKey(const std::string& pKey) { return pKey == "Shift+Tab"; }
bool KeyboardFocus::IsArrowKey(const std::string& pKey) {
  return pKey == "Left" || pKey == "Right" || pKey == "Up" || pKey == "Down";
}
bool KeyboardFocus::IsPressKey(const std::string& pKey) {
  return pKey == "Return" || pKey == "Keypad Enter" || pKey == "Space";
}

void KeyboardFocus::Set(TavObject* pDriver) {
  Parent = pDriver;
  mcDriver = pDriver;
}

TavObject* KeyboardFocus::Screen() const {
  Main* driver = dynamic_cast<Main*>(mcDriver.Get());
  return driver ? static_cast<TavObject*>(driver->CurrentScreen.Get()) : nullptr;
}

std::vector<FocusTarget> KeyboardFocus::Targets(TavObject* pScreen, bool* pModal) {
  std::vector<FocusTarget> all, popup;
  bool blocked = false;
  if (pScreen) Collect(pScreen, all, popup, false, blocked);
  if (blocked) {
    if (pModal) *pModal = true;
    return {};
  }
  if (pModal) *pModal = !popup.empty();
  std::vector<FocusTarget>& out = popup.empty() ? all : popup;
  Sort(out);
  return out;
}

int KeyboardFocus::NearestTarget(const std::vector<FocusTarget>& pTargets) const {
  // A target that moves is followed by what it is, so that the ring stays on a falling state
  // when another one passes close by.
  if (oFocused.owner)
    for (std::size_t i = 0; i < pTargets.size(); ++i)
      if (pTargets[i].owner == oFocused.owner) return static_cast<int>(i);
  int best = -1;
  float bestDistance = 0;
  for (std::size_t i = 0; i < pTargets.size(); ++i) {
    const float d = std::hypot(pTargets[i].x - oFocused.x, pTargets[i].y - oFocused.y);
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

int KeyboardFocus::TargetToward(const std::vector<FocusTarget>& pTargets, float pDX, float pDY) const {
  // The targets whose centres lie beyond the ring's in that direction (by more than the
  // tolerance that keeps a row a row). Those in line with the ring (overlapping it across the
  // direction) come first, nearest first; else the nearest of those less off to the side than
  // ahead (within 45 degrees, edge to edge), least off to the side preferred. None: -1.
  const bool across = pDX != 0;  // a move along x: the side offset is in y
  int best = -1;
  bool bestInLine = false;
  float bestScore = 0;
  for (std::size_t i = 0; i < pTargets.size(); ++i) {
    const FocusTarget& t = pTargets[i];
    const float along = (t.x - oFocused.x) * pDX + (t.y - oFocused.y) * pDY;
    const float sizeAlong = across ? std::min(t.width, oFocused.width) : std::min(t.height, oFocused.height);
    if (along <= kRowTolerance * sizeAlong) continue;
    const float side = across ? std::fabs(t.y - oFocused.y) : std::fabs(t.x - oFocused.x);
    const float halfSpan = across ? (t.height + oFocused.height) / 2 : (t.width + oFocused.width) / 2;
    const float gap = std::max(0.0f, side - halfSpan);
    const bool inLine = gap <= 0;
    if (!inLine && gap > along) continue;
    const float score = along + 2 * gap + 0.25f * side;
    if (best < 0 || (inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
      best = static_cast<int>(i);
      bestScore = score;
      bestInLine = inLine;
    }
  }
  return best;
}

std::string KeyboardFocus::KeyboardEvent(const std::string& pKey) {
  // While a name is being typed, its field owns the keys (a blank is a letter, Return ends the
  // name); only Tab leaves it for the buttons.
  if (platform::Engine::Get().GetInput().TextInputActive() && pKey != "Tab" && pKey != "Shift+Tab") return "";
  const float dx = pKey == "Left" ? -1.0f : pKey == "Right" ? 1.0f : 0.0f;
  const float dy = pKey == "Up" ? 1.0f : pKey == "Down" ? -1.0f : 0.0f;
  const bool onHold = RingOnScreen() && oFocused.hold;
  const bool onMovable = RingOnScreen() && (oFocused.movable || onHold);
  const float step = kPointerStep * global::ScreenScale();
  // Whatever key comes next lets go of a button held down (a press only does that).
  if (onHold && bTaken && !IsPressKey(pKey)) LetGo();
  if (IsArrowKey(pKey) && onHold) {
    MoveToward(dx, dy);
  } else if (IsArrowKey(pKey) && onMovable) {
    MoveTaken(dx * step, dy * step);
  } else if (IsArrowKey(pKey) && PointerAllowed()) {
    MovePointer(dx * step, dy * step);
  } else if (pKey == "Space" && !onMovable && PointerAllowed()) {
    HoldPointer();
  } else if (IsPressKey(pKey) && !onMovable && bPointerShown && PointerAllowed()) {
    TapPointer();
  } else if (IsArrowKey(pKey)) {
    MoveToward(dx, dy);
  } else if (IsNextKey(pKey)) {
    Move(1);
  } else if (IsPreviousKey(pKey)) {
    Move(-1);
  } else if (IsPressKey(pKey) && onMovable) {
    if (bTaken) LetGo();
    else Take();
  } else if (IsPressKey(pKey)) {
    Press();
  } else {
    return "";
  }
  return "handled";
}

bool KeyboardFocus::PointerAllowed() {
  GameScreen* screen = dynamic_cast<GameScreen*>(Screen());
  if (!screen || !screen->KeyboardPointer()) return false;
  bool modal = false;
  Targets(screen, &modal);
  return !modal;
}

void KeyboardFocus::Touch(int pType, float pX, float pY) {
  if (TavObject* driver = mcDriver)
    driver->TouchEvent(kKeyboardTouchID, pType, pX + global::LetterBoxWidth(), pY + global::LetterBoxHeight());
}

void KeyboardFocus::MovePointer(float pDX, float pDY) {
  if (!bPointerShown || mcPointerScreen.Get() != Screen()) {
    // It starts where the ring was, or in the middle of the play area.
    fPointerX = bShown ? oFocused.x : global::X(50);
    fPointerY = bShown ? oFocused.y : global::Y(50);
    bPointerHeld = false;
  }
  ShowRing(false);
  fPointerX = std::clamp(fPointerX + pDX, global::X(0), global::X(100));
  fPointerY = std::clamp(fPointerY + pDY, global::Y(0), global::Y(100));
  ShowPointer(true);
  if (bPointerHeld) Touch(2, fPointerX, fPointerY);
}

void KeyboardFocus::TapPointer() {
  if (bPointerHeld) {
    HoldPointer();  // Return lets go of what Space took hold of
    return;
  }
  const float x = fPointerX, y = fPointerY;
  Touch(1, x, y);
  Touch(3, x, y);
}

void KeyboardFocus::HoldPointer() {
  if (!bPointerShown || mcPointerScreen.Get() != Screen()) MovePointer(0, 0);
  if (bPointerHeld) {
    bPointerHeld = false;
    Touch(3, fPointerX, fPointerY);
  } else {
    bPointerHeld = true;
    Touch(1, fPointerX, fPointerY);
  }
  PlacePointer();
}

void KeyboardFocus::ShowPointer(bool pShow) {
  bPointerShown = pShow;
  TavObject* screen = Screen();
  if (pShow && screen && mcPointerScreen.Get() != screen) {
    aryPointer.clear();
    for (int i = 0; i < 4; ++i) {
      TavSprite* bar = NewObject<TavSprite>("KeyboardFocus: Pointer");
      bar->Set("WhiteSquare");
      screen->AddChild(bar, kRingZ + (i < 2 ? 0 : 1), true);
      if (i < 2) bar->SetColor(0.106f, 0.129f, 0.251f);
      else bar->SetColor(1.0f, 0.84f, 0.1f);
      aryPointer.emplace_back(bar);
    }
    mcPointerScreen = screen;
  }
  for (Ref<TavSprite>& r : aryPointer)
    if (TavSprite* bar = r) bar->SetVisible(pShow && mcPointerScreen.Get() == screen, true);
  if (!pShow) bPointerHeld = false;
  if (pShow) PlacePointer();
}

void KeyboardFocus::PlacePointer() {
  if (aryPointer.size() != 4) return;
  const float s = global::ScreenScale();
  // Held, the cross-hair grows: the player sees that something is taken.
  const float arm = kPointerArm * s * (bPointerHeld ? 1.4f : 1.0f), band = kPointerBand * s, edge = 2.5f * s;
  const float sizes[4][2] = {{2 * (arm + edge), band + 2 * edge},
                             {band + 2 * edge, 2 * (arm + edge)},
                             {2 * arm, band},
                             {band, 2 * arm}};
  for (std::size_t i = 0; i < 4; ++i) {
    TavSprite* bar = aryPointer[i];
    if (!bar) continue;
    bar->SetWidth(sizes[i][0], false);
    bar->SetHeight(sizes[i][1], false);
    bar->SetXY(fPointerX, fPointerY);
  }
}

bool KeyboardFocus::RingOnScreen() const { return bShown && mcRingScreen.Get() == Screen(); }

void KeyboardFocus::MoveToward(float pDX, float pDY) {
  if (!RingOnScreen()) {
    Move(1);  // the first arrow only shows where the focus is
    return;
  }
  const std::vector<FocusTarget> targets = Targets(Screen());
  const int i = TargetToward(targets, pDX, pDY);
  if (i < 0) return;  // nothing further that way: the ring stays
  oFocused = targets[static_cast<std::size_t>(i)];
  ShowRing(true);
}

void KeyboardFocus::Take() {
  if (bTaken || !RingOnScreen()) return;
  fTakenX = oFocused.hasPressPoint ? oFocused.pressX : oFocused.x;
  fTakenY = oFocused.hasPressPoint ? oFocused.pressY : oFocused.y;
  bTaken = true;
  Touch(1, fTakenX, fTakenY);
  PlaceRing();
}

void KeyboardFocus::MoveTaken(float pDX, float pDY) {
  if (!bTaken) Take();
  if (!bTaken) return;
  // The game keeps what is dragged on the screen; the point that carries it may go as far
  // past the edges as the target is large (it holds a group by one of its pieces), no more,
  // so that a held arrow key does not run away with it.
  const float w = oFocused.width, h = oFocused.height;
  fTakenX = std::clamp(fTakenX + pDX, global::X(-1) - w, global::X(101) + w);
  fTakenY = std::clamp(fTakenY + pDY, global::Y(-1) - h, global::Y(101) + h);
  Touch(2, fTakenX, fTakenY);
}

void KeyboardFocus::LetGo() {
  if (!bTaken) return;
  bTaken = false;
  Touch(3, fTakenX, fTakenY);
  if (bShown) PlaceRing();
}

void KeyboardFocus::Move(int pStep) {
  LetGo();
  const std::vector<FocusTarget> targets = Targets(Screen());
  if (targets.empty()) {
    ShowRing(false);
    return;
  }
  const int n = static_cast<int>(targets.size());
  const bool onScreen = bShown && mcRingScreen.Get() == Screen();
  int index = onScreen ? NearestTarget(targets) : -1;
  index = index < 0 ? (pStep > 0 ? 0 : n - 1) : ((index + pStep) % n + n) % n;
  oFocused = targets[static_cast<std::size_t>(index)];
  ShowRing(true);
}

void KeyboardFocus::Press() {
  // The first key only shows where the focus is; a press needs a ring to press at.
  if (!bShown || mcRingScreen.Get() != Screen()) {
    Move(1);
    return;
  }
  TavObject* driver = mcDriver;
  if (!driver) return;
  const float x = oFocused.x + global::LetterBoxWidth(), y = oFocused.y + global::LetterBoxHeight();
  driver->TouchEvent(kKeyboardTouchID, 1, x, y);
  if (mcDriver) driver->TouchEvent(kKeyboardTouchID, 3, x, y);
}

void KeyboardFocus::TouchSeen() {
  bTaken = false;  // the finger has it now
  ShowRing(false);
  if (bPointerShown && !bPointerHeld) ShowPointer(false);
}

void KeyboardFocus::ShowRing(bool pShow) {
  bShown = pShow;
  if (pShow && bPointerShown && !bPointerHeld) ShowPointer(false);
  TavObject* screen = Screen();
  if (pShow && screen && mcRingScreen.Get() != screen) {
    // The ring's pieces live on the screen, so that they fade and go with it.
    aryRing.clear();
    for (int i = 0; i < 12; ++i) {
      TavSprite* bar = NewObject<TavSprite>("KeyboardFocus: Ring");
      bar->Set("WhiteSquare");
      screen->AddChild(bar, kRingZ + (i < 8 ? 0 : 1), true);
      if (i < 8) bar->SetColor(0.106f, 0.129f, 0.251f);  // dark edges
      else bar->SetColor(1.0f, 0.84f, 0.1f);            // the yellow band
      aryRing.emplace_back(bar);
    }
    mcRingScreen = screen;
  }
  for (Ref<TavSprite>& r : aryRing)
    if (TavSprite* bar = r) bar->SetVisible(pShow && mcRingScreen.Get() == screen, true);
  if (pShow) PlaceRing();
}

void KeyboardFocus::PlaceRing() {
  if (aryRing.size() != 12) return;
  const float s = global::ScreenScale();
  // A piece that is taken has a thicker ring, held closer: the player sees it is in hand.
  const float gap = (bTaken ? 2 : kRingGap) * s, band = kRingThickness * s * (bTaken ? 1.6f : 1.0f), edge = kRingEdge * s;
  // Four bars around the target reaching out to distance d, t thick: top, bottom, left, right.
  auto frame = [&](std::size_t first, float d, float t) {
    const float w = oFocused.width + 2 * d, h = oFocused.height + 2 * d;
    const float x = oFocused.x, y = oFocused.y;
    const struct {
      float x, y, w, h;
    } bars[4] = {{x, y + h / 2 - t / 2, w, t}, {x, y - h / 2 + t / 2, w, t}, {x - w / 2 + t / 2, y, t, h},
                 {x + w / 2 - t / 2, y, t, h}};
    for (std::size_t i = 0; i < 4; ++i) {
      TavSprite* bar = aryRing[first + i];
      if (!bar) continue;
      bar->SetWidth(bars[i].w, false);
      bar->SetHeight(bars[i].h, false);
      bar->SetXY(bars[i].x, bars[i].y);
    }
  };
  // From the target out: a gap, a dark edge, the yellow band, a dark edge, so that the ring
  // stands out on light and dark pictures alike.
  frame(4, gap + edge, edge);                 // the inner dark edge
  frame(8, gap + edge + band, band);          // the yellow band
  frame(0, gap + 2 * edge + band, edge);      // the outer dark edge
}

void KeyboardFocus::Update() {
  TavObject::Update();
  if (bPointerShown && (mcPointerScreen.Get() != Screen() || !PointerAllowed())) {
    if (bPointerHeld && mcPointerScreen.Get() == Screen()) Touch(3, fPointerX, fPointerY);
    ShowPointer(false);
  }
  if (!bShown) {
    bTaken = false;
    return;
  }
  TavObject* screen = Screen();
  if (!screen || mcRingScreen.Get() != screen) {
    bShown = false;
    bTaken = false;
    return;
  }
  // The ring rides on its target as it moves; when the target goes, it moves to the nearest
  // (and what was taken is let go: the game has ended or taken it).
  const std::vector<FocusTarget> targets = Targets(screen);
  const bool followed = !oFocused.owner || std::any_of(targets.begin(), targets.end(), [&](const FocusTarget& t) {
    return t.owner == oFocused.owner;
  });
  if (!followed) {
    LetGo();
    oFocused.owner = nullptr;
  }
  const int i = NearestTarget(targets);
  if (i < 0) {
    ShowRing(false);
    return;
  }
  oFocused = targets[static_cast<std::size_t>(i)];
  if (bTaken && !oFocused.movable && !oFocused.hold) LetGo();
  PlaceRing();
}
