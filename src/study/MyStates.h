// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The collection map: every state the current player has earned stands on the national map as
// a small character at its place, appearing one after another with a click and a star. A
// talking state greets the player and says what to do next, the four bonus-game buttons sit
// between the map and the bottom buttons. Tapping a state flies it to the middle under a banner
// with its name while the talking state recites its facts; tapping the banner flies it back. A
// tap in the north-east corner opens a zoomed panel of the small north-eastern states.
// Opened with the data "Learn" it is the study map: all 50 states, no game or bonus buttons,
// and a "View Flash Card" button for the selected state. A character handed over through the
// driver (from the flash card or the level-completed panel) flies from where it stood into its
// place on the map.
#include <array>
#include <string>

#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "shell/BackgroundImage.h"
#include "shell/Button.h"
#include "shell/GameScreen.h"
#include "shell/PageHeader.h"

class State;
class TalkingState;
class BonusGameButton;
class TavPhysics;

class MyStates : public GameScreen {
 public:
  // The north-eastern states that the zoomed panel shows.
  static constexpr std::array<int, 11> kNewEnglandStates = {7, 8, 19, 20, 21, 29, 30, 32, 38, 39, 45};
  // Seconds of the fly-to-middle and the fly-back.
  static constexpr float kSelectSeconds = 0.5f, kUnselectSeconds = 1.0f;

  bool LearnMode = false;
  Ref<::State> mcStateToPlace;
  std::array<Ref<::State>, 51> aryStates{};
  Ref<::State> mcState;
  int CurrentProfile = -1;
  std::string sName;
  std::string sStatesAchieved;
  int iStateCount = 0, iStateCountTotal = 0;
  float iMapX = 0, iMapY = 0;
  float StateX = 0, StateY = 0, fStateRot = 0;
  bool StateSelected = false;
  Ref<::State> mcSelectedState;
  bool ProcessingState = false;
  float fSelectStateTime = 0, fSelectStatePercent = 0;
  bool bProcessSelectState = false;
  float fUnselectStateTime = 0, fUnselectStatePercent = 0;
  bool bProcessUnSelectState = false;
  bool AllStatesDisplayed = false;
  int NumStatesClicked = 0;
  std::string SaveCurrentSpeech;
  float fMainMenuTopY = 0, fMapBottomY = 0, fSpaceBetweenMapAndButtons = 0;
  float fBonusGameButonY = 0, fTalkingStateY = 0, fBonusGameButonTopY = 0;
  float BannerX = 0, BannerY = 0, BannerWidth = 0, BannerHeight = 0;
  bool bShowingNewEngland = false;
  float NewEngX = 0, NewEngY = 0;

  Ref<TavPhysics> mcPhysics;
  Ref<BackgroundImage> mcBackground;
  Ref<PageHeader> mcPageHeader;
  Ref<Button> mcButtonFlashcard, mcButtonPlayGame, mcButtonMainMenu;
  Ref<TavSprite> mcMap;
  Ref<TalkingState> mcTalkingState;
  std::array<Ref<BonusGameButton>, 4> aryBonusButtons{};
  Ref<TavText> lblMultiplier;
  Ref<TavSprite> mcBanner;
  Ref<TavText> lblStateName;
  Ref<TavSprite> mcNewEngland;

  void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
           TavPhysics* pPhysics) override;
  void SetAlpha(float pAlpha) override;
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  // The map is tapped anywhere: the keyboard plays it with the pointer.
  bool KeyboardPointer() override { return !bExiting; }
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  void Update() override;
  void Destroy() override;
  const char* ClassName() const override { return "MyStates"; }

  // The map's scale: game pixels per pixel of the map artwork.
  float MapScale();
  // Puts state pStateID on the map (the handed-over character flies there).
  void CreateState(int pStateID);
  // The state under a tap among those on the map (only the panel's while it is open), or 0.
  int StateFromTap(float pX, float pY);
  void SelectState(::State* pState);
  void UnSelectState();
  void ShowNewEngland();
  void HideNewEngland(bool pSound);
  // The sentences the talking state recites for a state.
  std::vector<std::string> StateFacts(int pStateID);
  // Whether the handed-over character is still on its way.
  bool WaitingForHandOver() const { return mcStateToPlace.Get() != nullptr; }
  // Whether the handed-over character is in the air now (tests).
  bool FlyingHandOver() const { return bFlyingHandOver; }

 private:
  std::string Ask(const std::string& pCommand, const std::string& pParam1 = "", const std::string& pParam2 = "");
  std::string Data(int pStateID, const std::string& pField) { return Ask("StateData", std::to_string(pStateID), pField); }
  void BuildHeader();
  Button* BuildNavButton(const std::string& pCaption, int pType);
  void BuildButtonFlashcard();
  void BuildButtonPlayGame();
  void BuildButtonMainMenu();
  void BuildMap();
  void BuildTalkingState();
  void BuildBonusButtons();
  bool PlaceBonusButtonsInAGrid(TalkingState* pTalk, float pGap, float pRowScale);
  void FitTalkingStateAboveButtons();
  void BuildStates();
  void ShowState(int pStateID);
  void ShowBanner(const std::string& pName);
  void SetBannerAlpha(float pAlpha);
  void SetMultiplierAlpha(float pAlpha);
  void ShowButtonsAgain();
  void FlyHome(::State* pState);
  void FlyStep(float pDeltaTime);
  void SelectStep(float pDeltaTime);
  void FlyEnded();
  void StopAnimations();
  void Leave(const std::string& pScreen, const std::string& pData1 = "", const std::string& pData2 = "");
  void StarSingle(float pX, float pY, float pRadius, float pScale);
  bool IsNewEngland(int pStateID) const;

  // The select and fly-back animations run from these to these.
  float fFromX = 0, fFromY = 0, fFromRot = 0, fFromScale = 1;
  float fToX = 0, fToY = 0, fToRot = 0, fToScale = 1;
  bool bFlyingHandOver = false;
  bool bAllFifty = false;
  int iHandOverID = 0;
};
