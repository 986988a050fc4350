// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Map It, the first bonus game: the map of the country fills the screen and one state at a
// time waits in a box below it with its name; the player taps where it lies. A right tap puts
// the state on the map for the rest of the game and scores one; a wrong tap costs a strike and
// shows the right place with a circle around the area that would have counted. Three strikes
// end the game; all fifty placed end it with a bonus of ten for every strike left. The best
// score of each player is kept.
#include <array>
#include <string>

#include "bonus/BonusGame.h"
#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "physics/State.h"

class TavPhysics;

class BonusGameMapIt : public BonusGame {
 public:
  static constexpr int kSlots = 54;
  static constexpr int kMaxStrikes = 3;

  Ref<TavText> lblStateName;
  Ref<TavText> lblInstructions;
  Ref<TavSprite> mcMap;
  Ref<::State> mcState;
  std::array<Ref<::State>, kSlots> aryStates;
  Ref<TavSprite> mcStateBox;
  Ref<TavSprite> mcCircle;
  std::array<Ref<TavSprite>, kMaxStrikes> aryStrikes;
  Ref<TavText> lblLevelCompleted;
  Ref<TavText> lbCompletedScoreLabel, lbCompletedScore, lbCompletedHighScoreLabel, lbCompletedHighScore;
  Ref<TavText> lblStateCompleted, lblStateCompletedBonus;
  int CurrentState = -1;
  float fTapBuffer = 1.4f;
  float fMapX = 0, fMapY = 0;
  float fMapScale = 1;
  float fScaleForState = 310;
  float fMapXYAdjust = 1;
  bool GameStarted = false, GameStartedCalled = false, bGoDestroyed = false, QuestionShowing = false;
  int iCurrentHighScore = -1;
  int NumCountriesInState = 50;
  std::string CountriesPlaced;
  float StateX = 0, StateY = 0, StateRot = 0, StateScaleAdjust = 1;
  float StateRealX = 0, StateRealY = 0;
  float StateWidth = 0, StateHeight = 0;
  int Score = 0, Strikes = 0;
  bool bCompletedState = false;

  void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
           TavPhysics* pPhysics) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  using TavObject::Command;
  void Update() override { GameScreen::Update(); }
  const char* ClassName() const override { return "BonusGameMapIt"; }
  std::string Title() const override { return "Map It"; }

  // Whether a tap at (pX, pY) lies inside the asked state's tap area (edges count as outside).
  bool TapIsRight(float pX, float pY) const;
  // The map's lower and upper edges; taps outside them are not judged.
  float MapBottom();
  // The bottom edge of the title banner.
  float TitleBottom();
  // The map keeps this far from the title and from the question band (1024-pixel screen).
  static constexpr float kMapGap = 6;
  // The band under the map: the state box, its name and the instructions line.
  static constexpr float kQuestionBand = 250;
  static constexpr float kInstructionsBand = 40;
  static constexpr float kNameRoom = 34;
  // The box is drawn about this much taller than the state in it.
  static constexpr float kBoxOverState = 1.37f;
  float MapTop();

 protected:
  // A tap on the map answers the question.
  void PlayTouch(int pTouchID, int pType, float pX, float pY) override;

 private:
  void StartGame();
  void DropCountries();
  void ShowMap();
  void KeepHeadsUpOffTheMap();
  void NextState();
  void ShowStrikes();
  void CorrectAnswer();
  void IncorrectAnswer();
  void PutStateOnMap(::State* pState);
  void HideQuestion();
  void GameOver();
  void StartPlay();
  void StopPlay();
  void ShowResult(const std::string& pStep);
  ::State* Slot(int pID) const;
};
