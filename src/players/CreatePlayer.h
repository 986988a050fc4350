// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A new player for a free profile: the child types a name on the name plate and picks a state
// of their own from a drum of all fifty states turning about a horizontal axis. "Save" shows
// once both are given; saving makes the profile current, stores name and state and opens the
// collection. "Cancel" and the back key return to the profile choice and store nothing.
#include <string>

#include "framework/TavScroll.h"
#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "physics/State.h"
#include "players/NameField.h"
#include "players/OnScreenKeyboard.h"
#include "shell/BackgroundImage.h"
#include "shell/Button.h"
#include "shell/GameScreen.h"
#include "shell/PageHeader.h"

class CreatePlayer : public GameScreen {
 public:
  static constexpr int kMaxNameCharacters = 14;
  static constexpr int kNumStatesMax = 50;
  // Half the height of the opening inside the wheel's frame, as a share of the frame's height:
  // the frame's rim takes the rest, and no state is drawn on it.
  static constexpr float kDrumInnerHalfHeight = 0.43f;

  Ref<BackgroundImage> mcBackground;
  Ref<PageHeader> mcPageHeader;
  Ref<Button> mcPlayerName;
  Ref<Button> mcButtonCancel, mcButtonSave;
  Ref<TavText> lblChooseState;
  Ref<TavSprite> mcStateBox;
  Ref<TavScroll> oScroll;
  Ref<::State> aryStates[kNumStatesMax];
  Ref<TavText> aryStateNames[kNumStatesMax];
  Ref<TavSprite> mcStateHighlight;
  Ref<NameField> mcNameField;
  // The on-screen keyboard over the wheel, made when first needed.
  Ref<OnScreenKeyboard> mcKeyboard;
  std::string sPlayerName;
  bool ChoseAvatar = false;
  int StateSelected = -1;
  int ProfileID = -1;
  int kNumStates = kNumStatesMax;
  float StateBoxY = 0, StateBoxHeight = 0, StateBoxTop = 0, StateBoxBottom = 0;
  float StateCenterX = 0, StateCenterY = 0, StateNameCenterX = 0, StateNameOffsetY = -2;
  float fPercent = 0;
  float pi = 3.141593f;
  float fScrollPercentSave = 0;
  bool bFirstTime = true;
  int iStateBegan = -1;
  float OriginY = 0;
  bool bLoaded = false;
  bool bTextFieldHasFocus = false, bForceTextFieldFocus = false;
  float fCancelTop = 0, fDistFromCancelToPlayerName = 0;

  void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
           TavPhysics* pPhysics) override;
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  // The keyboard's ring goes over the rows of the wheel in sight too: Return on one chooses
  // it and turns it to the centre, as a tap does (so the top and bottom rows turn the wheel).
  void AddFocusTargets(std::vector<FocusTarget>& pTargets) override;
  void Update() override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  void Destroy() override;
  void Exiting() override;
  void ScreenFadeUp() override;
  const char* ClassName() const override { return "CreatePlayer"; }

  // The text field's pass: the name is cut to its length, typed into and shown on the plate.
  void TextFieldPass();
  void ShowHideDoneButton();
  // The state whose row lies nearest a touch in the wheel, −1 when none is near enough.
  int StateFromX(float pX, float pY);
  // Turns the drum so that the fractional state index pPercent ÷ 2 is at its centre.
  void ShowStates(float pPercent);
  // Whether the on-screen keyboard is up: the name plate was tapped by a finger, or by a
  // mouse while no real key had been pressed in this run, and no real key since.
  bool KeyboardShown() const { return mcKeyboard && mcKeyboard->Shown(); }
  // Where the drum last drew state index i (valid while that state is shown).
  float RowY(int pIndex) const { return pIndex >= 0 && pIndex < kNumStatesMax ? aryRowY[pIndex] : 0; }

 private:
  void BuildHeader();
  void BuildPlayerName();
  void BuildButtonCancel();
  void BuildChooseState();
  void BuildStateBox();
  void BuildState(int pIndex);
  void MakeScroller();
  void ShowHideKeyboard();
  void KeyboardKey(const std::string& pValue);
  void Save();
  void Cancel();
  bool InBand(float pY) const { return pY > StateBoxBottom && pY < StateBoxTop; }
  float aryRowY[kNumStatesMax] = {};
  bool aryShown[kNumStatesMax] = {};
  bool bBandBuilt = false;
  bool bHighlightShown = false;
  bool bKeyboardWanted = false;
  long long iKeysPressedAtTap = 0;
  int iLastTouchID = -1;
};
