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

void Collect(TavObject* pObject, std::vector<FocusTarget>& pAll, std::vector<FocusTarget>& pPopup, bool pInPopup) {
  if (!Shown(pObject)) return;
  // A popup or the instructions over a screen take every key while they are up.
  const bool popup = pInPopup || pObject->TakesAllTouches();
  pObject->AddFocusTargets(popup ? pPopup : pAll);
  for (TavObject* c : pObject->Children()) Collect(c, pAll, pPopup, popup);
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

bool KeyboardFocus::IsNextKey(const std::string& pKey) { return pKey == "Tab" || pKey == "Right" || pKey == "Down"; }
bool KeyboardFocus::IsPreviousKey(const std::string& pKey) {
  return pKey == "Shift+Tab" || pKey == "Left" || pKey == "Up";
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
  if (pScreen) Collect(pScreen, all, popup, false);
  if (pModal) *pModal = !popup.empty();
  std::vector<FocusTarget>& out = popup.empty() ? all : popup;
  Sort(out);
  return out;
}

int KeyboardFocus::NearestTarget(const std::vector<FocusTarget>& pTargets) const {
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

std::string KeyboardFocus::KeyboardEvent(const std::string& pKey) {
  // While a name is being typed, its field owns the keys (a blank is a letter, Return ends the
  // name); only Tab leaves it for the buttons.
  if (platform::Engine::Get().GetInput().TextInputActive() && pKey != "Tab" && pKey != "Shift+Tab") return "";
  const bool arrow = pKey == "Left" || pKey == "Right" || pKey == "Up" || pKey == "Down";
  if (arrow && PointerAllowed()) {
    const float step = kPointerStep * global::ScreenScale();
    MovePointer(pKey == "Left" ? -step : pKey == "Right" ? step : 0, pKey == "Up" ? step : pKey == "Down" ? -step : 0);
  } else if (pKey == "Space" && PointerAllowed()) {
    HoldPointer();
  } else if (IsPressKey(pKey) && bPointerShown && PointerAllowed()) {
    TapPointer();
  } else if (IsNextKey(pKey)) {
    Move(1);
  } else if (IsPreviousKey(pKey)) {
    Move(-1);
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

void KeyboardFocus::Move(int pStep) {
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
  const float gap = kRingGap * s, band = kRingThickness * s, edge = kRingEdge * s;
  // Four bars around the target at distance d with thickness t: top, bottom, left, right.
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
  frame(0, gap + band + edge, edge);   // the outer dark edge
  frame(4, gap, edge);                 // the inner dark edge
  frame(8, gap + edge, band);          // the yellow band between them
}

void KeyboardFocus::Update() {
  TavObject::Update();
  if (bPointerShown && (mcPointerScreen.Get() != Screen() || !PointerAllowed())) {
    if (bPointerHeld && mcPointerScreen.Get() == Screen()) Touch(3, fPointerX, fPointerY);
    ShowPointer(false);
  }
  if (!bShown) return;
  TavObject* screen = Screen();
  if (!screen || mcRingScreen.Get() != screen) {
    bShown = false;
    return;
  }
  // The ring rides on its target as it moves; when the target goes, it moves to the nearest.
  const std::vector<FocusTarget> targets = Targets(screen);
  const int i = NearestTarget(targets);
  if (i < 0) {
    ShowRing(false);
    return;
  }
  oFocused = targets[static_cast<std::size_t>(i)];
  PlaceRing();
}
