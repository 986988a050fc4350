// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Play without a mouse: a clearly visible ring over one button or answer box of the current
// screen (of an open popup first). Tab and Shift+Tab move it in reading order, top to bottom
// and left to right; the arrow keys move it to the nearest target in their direction (across
// a row of buttons, up and down the answer boxes). Return, Enter or Space presses what it is
// on, as a tap at its centre would. On a movable target (a puzzle piece) the arrows carry it
// instead, as a finger dragging it, and Return or Space lets it go. A button that opens only
// while held down (the grown-ups' gate) is held from one press to the next key. The ring shows from the first key on and hides at the next touch
// or click. Screens that use keys of their own (the stack game's held state) take them first.
//
// Screens that are played by tapping anywhere (the bonus games' maps, piles and boxes) get a
// pointer as well: there the arrow keys move a cross-hair, Return taps under it, and Space
// takes hold and lets go (a drag, for Puzzler's pieces: on a piece the ring is on, the pointer
// takes it at the ring). Tab still moves the ring over the buttons.
#include <string>
#include <vector>

#include "framework/TavObject.h"
#include "framework/TavSprite.h"

class KeyboardFocus : public TavObject {
 public:
  // The touch ID of the taps the keyboard makes.
  static constexpr int kKeyboardTouchID = -2;

  using TavObject::Set;
  void Set(TavObject* pDriver);
  // Tab, Shift+Tab, Left, Right, Up, Down, Return, Keypad Enter, Space: "handled"; others "".
  std::string KeyboardEvent(const std::string& pKey) override;
  // A touch or a click from the player: the ring goes away until the next key.
  void TouchSeen();
  void Update() override;
  const char* ClassName() const override { return "KeyboardFocus"; }

  // What the keyboard can reach on `pScreen` now, in focus order: an open popup's buttons
  // alone while one is up, else every focus target of the screen.
  static std::vector<FocusTarget> Targets(TavObject* pScreen, bool* pModal = nullptr);
  // Where the ring is, when it shows.
  bool RingShown() const { return bShown; }
  const FocusTarget& Focused() const { return oFocused; }
  bool PointerShown() const { return bPointerShown; }
  bool PointerHeld() const { return bPointerHeld; }
  float PointerX() const { return fPointerX; }
  float PointerY() const { return fPointerY; }
  // One arrow press moves the pointer this far, at 1x.
  static constexpr float kPointerStep = 12;

  static bool IsNextKey(const std::string& pKey);
  static bool IsPreviousKey(const std::string& pKey);
  static bool IsPressKey(const std::string& pKey);
  static bool IsArrowKey(const std::string& pKey);
  // A movable target (a puzzle piece) is in hand: the arrows carry it.
  bool Taken() const { return bTaken; }

 private:
  TavObject* Screen() const;
  void Move(int pStep);
  bool RingOnScreen() const;
  // The arrows: the ring to the nearest target that way; nothing there, it stays.
  void MoveToward(float pDX, float pDY);
  int TargetToward(const std::vector<FocusTarget>& pTargets, float pDX, float pDY) const;
  // A movable target: taken at its press point, carried by the arrows, let go by a press.
  void Take();
  void MoveTaken(float pDX, float pDY);
  void LetGo();
  void Press();
  void ShowRing(bool pShow);
  void PlaceRing();
  int NearestTarget(const std::vector<FocusTarget>& pTargets) const;
  bool PointerAllowed();
  void MovePointer(float pDX, float pDY);
  void TapPointer();
  void HoldPointer();
  void ShowPointer(bool pShow);
  void PlacePointer();
  void Touch(int pType, float pX, float pY);

  Ref<TavObject> mcDriver;
  Ref<TavObject> mcRingScreen;  // the screen the ring's pieces were made on
  std::vector<Ref<TavSprite>> aryRing;
  FocusTarget oFocused;
  bool bShown = false;
  bool bTaken = false;
  float fTakenX = 0, fTakenY = 0;
  std::vector<Ref<TavSprite>> aryPointer;
  Ref<TavObject> mcPointerScreen;
  bool bPointerShown = false, bPointerHeld = false;
  float fPointerX = 0, fPointerY = 0;
};
