// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one physics world of the game. The driver makes it at start and hands it to every screen;
// it outlives them all, so the states that tumble about the main menu, the tower of the stacking
// game and the bonus games' bodies all live here. It keeps four lists of bodies (states, capital
// boxes, stars, everything else), builds states as bodies, runs the per-frame housekeeping
// (collision sounds, removing bodies that left the stage or asked to go, the checkered-zone test
// and the stacking game's win judgement), turns taps on bodies into funny faces and reports, and
// clears the stage when the screen changes. It talks to the current screen, its owner, only
// through commands whose names begin "PHYSICS-".
#include <string>
#include <vector>

#include "physics/CapitalBox.h"
#include "physics/PhysicsObject.h"
#include "physics/Star.h"
#include "physics/State.h"

class Box;
class Gear;
class WallBall;

class TavPhysics : public TavObject {
 public:
  static constexpr float kGravity = -9.81f;          // scene units per second squared
  static constexpr float kRainSeconds = 3.0f;        // one random state this often in the main menu
  static constexpr float kBumpGapSeconds = 0.2f;     // at most one bump sound this often
  static constexpr float kBumpGapPerState = 0.4f;    // and per state at most this often
  static constexpr float kCheckingSeconds = 3.0f;    // occupied this long: "Checking"
  static constexpr float kWobbleWinSeconds = 9.0f;   // occupied this long: won even if moving
  static constexpr float kJudgeSeconds = 12.0f;      // a drop is judged a miss after this at most
  static constexpr float kStarRadius = 27;           // design pixels, the star's trigger circle
  static constexpr float kStarLayer = 190;           // stars fly in front of everything
  static constexpr float kGhostLayer = 42;           // thrown-out bodies pass in front of the rest
  static constexpr float kShowerSpeed = 190;         // design pixels per second, out of the ring
  static constexpr float kBoxSize = 94;              // design pixels, the box picture and collider
  static constexpr float kWallBallRadius = 18;
  static constexpr float kGearRadius = 40;
  static constexpr float kGearPitch = 84;            // design pixels between the gears of a row
  static constexpr float kGearStartSpeed = 90;       // degrees per second until the game sets one
  static constexpr float kGearTorque = 1000000;

  std::vector<Ref<::State>> aryStates;
  std::vector<Ref<CapitalBox>> aryCapitals;
  std::vector<Ref<Star>> aryStars;
  std::vector<Ref<PhysicsObject>> aryMisc;
  Ref<TavObject> mcOwner;
  bool StateIsTouchingCheckered = false;
  int kNumStars = 36;
  int kNumStarsShower = 16;
  bool IsStackGame = false;
  float nTimeInCheckered = 0;
  bool LevelIsCompleted = false;
  bool IsChecking = false;
  bool CheckingForWin = false;
  float nTimeCheckingForWin = 0;
  bool IsPileGame = false;
  bool PileStateTouchingCheckered = false;
  bool IsCapitalDrop = false;
  bool MeasuringHeight = false;
  double pi = 3.141593;
  bool ReportTappedState = false;
  float TimeStateThud = 0;
  bool TappedStateFunny = false;
  bool IsMainMenu = false;
  bool RandomStateActive = false;
  float RandomStateCounter = 0;
  bool bStackGameStarted = false;
  float kScreenWidthHalf = 0;
  float kScreenHeightQuarter = 0;
  float fDistShortest = 99999.9f;
  float CheckeredY = 0, CheckeredWidth = 100, CheckeredHeight = 10;

  // ---- Set-up and screen changes ----
  using TavObject::Set;
  void Set(TavObject* pParent);
  void NewScreen(const std::string& pScreen);
  void GravityOn();
  void MakeAllObjectsGhosts() {}

  // ---- Building and handing over bodies ----
  ::State* BuildState(int pStateID, float pX, float pY, float pRelativeScale, bool pStatic, float pMaxWidth,
                    float pMaxHeight);
  ::State* BuildRandomState();
  ::State* BuildRandomState(float pX, float pY, float pRelativeScale) {
    return BuildRandomState(pX, pY, pRelativeScale, false, false);
  }
  ::State* BuildRandomState(float pX, float pY, float pRelativeScale, bool pSkipLargeStates, bool pStatic) {
    return BuildRandomState(pX, pY, pRelativeScale, pSkipLargeStates, pStatic, 0, 0);
  }
  ::State* BuildRandomState(float pX, float pY, float pRelativeScale, bool pSkipLargeStates, bool pStatic,
                          float pMaxWidth, float pMaxHeight);
  void AddState(::State* pState);
  void AddObject(PhysicsObject* pObject, bool pPropel, float pAngular);
  void StackGameStarted() { bStackGameStarted = true; }
  void CheckForWin();
  void MeasureHeight() { MeasuringHeight = true; }
  void MeasureHeightCompleted() { MeasuringHeight = false; }

  // ---- Clearing the stage ----
  void PropelStates();
  // How long the characters that a screen change throws out take to fade away (within the
  // driver's 0.48-second cross-fade).
  static constexpr float kClearFadeSeconds = 0.4f;
  void ClearTheStage();
  void PutAwayFlyingStars();
  void PropelObject(PhysicsObject* pObject);
  void DestroyBoxes();
  void DestroyBody(PhysicsObject* pBody);
  void Nudge(::State* pState);

  // ---- Body switches ----
  static void MakeBodyStatic(PhysicsObject* pObject);
  static void MakeBodyDynamic(PhysicsObject* pObject);
  static void MakeGhost(PhysicsObject* pObject);

  // ---- Queries and by-name operations ----
  float HighestStateY();
  std::string StateNamesOnScreen();
  std::string StateIDsOnScreen(float pBelowY);
  void SetStateInvisibleByName(const std::string& pName);
  void SetStateVisibleByName(const std::string& pName);
  void DestroyStateByName(const std::string& pName);
  void AllStatesLookAtStateByName(const std::string& pStateName);
  ::State* StateFromXY(float pX, float pY);
  CapitalBox* CapitalFromXY(float pX, float pY);

  // ---- Star effects: the pool of stars built at set-up, taken and parked again ----
  void BuildStar(int pStarIndex);
  // The first parked star of the pool, made visible; null when every star is flying.
  Star* GetFreeStar();
  // A ring of up to kNumStarsShower stars bursting out of a point.
  void StarShower(float pX, float pY, float pRadius, float pScale);
  // One star hopping out of a point (pRadius is not used).
  void StarSingle(float pX, float pY, float pRadius, float pScale);
  // Sets the depth of pObject, a text a child must read, so that it lies just in front of the
  // stars wherever its parents sit; stars then fly behind it instead of over its words. Call it
  // once the object and its parents have their final depths.
  void KeepInFrontOfStars(TavObject* pObject) const;
  // Every parked star falls from above the screen, from up to pScreensHigh screens high; with
  // pRedWhitBlue the red ones fall in the left third, the white in the middle, the blue on the right.
  void StarFall(float pScale) { StarFall(pScale, false, 2); }
  void StarFall(float pScale, bool pRedWhitBlue) { StarFall(pScale, pRedWhitBlue, 2); }
  void StarFall(float pScale, bool pRedWhitBlue, float pScreensHigh);

  // ---- Throwing out and waking ----
  void MakeStateNameGhost(const std::string& pStateName, bool pPropel, bool pStarShower);
  void MakeAllStatesDynamic();

  // ---- The bonus games' furniture ----
  // An invisible kinematic wall stretched to pWidth x pHeight game pixels, turned pRot degrees.
  Box* BuildBox(float pX, float pY, float pRot, float pWidth, float pHeight, bool pAddToArray);
  // Pile Up's two walls of ball posts either side of a pedestal pPedestalWidth wide.
  void BuildBonusWalls(float pPedestalWidth);
  WallBall* BuildWallBall(int pIndex, float pX, float pY, bool pVisible, float pDelay);
  // Capital Drop's ramps and side walls.
  void BuildCapitalWalls();
  // Capital Drop's three rows of gears; the x of the last gear of the bottom row.
  float BuildGears();
  // pDirection 1 turns clockwise (what lies on it goes right), -1 the other way.
  Gear* BuildGear(float pX, float pY, float pDirection);
  // Degrees per second for every gear, each in its own direction.
  void SetGearSpeed(float pSpeed);
  void GearCollidersOn();
  CapitalBox* BuildCapitalBox(int pStateID, float pX, float pY, bool pStatic);
  // The state IDs of the capital boxes that are not ghosts, a "," list without repeats.
  std::string CapitalsOnScreen();

  // ---- Frame, input, commands ----
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  void Update() override;
  const char* ClassName() const override { return "TavPhysics"; }

  // Whether the checkered zone holds any collider now.
  bool CheckeredZoneOccupied() const;

 private:
  void SendToOwner(const std::string& pCommand, const std::string& p1 = "", const std::string& p2 = "",
                   const std::string& p3 = "", const std::string& p4 = "");
  void PlayStateSound(::State* pState, double pNow);
  void JudgeTower(float pDeltaTime, bool pAllStill);
  void NotifyPileUp();
  void Checking();
  void NotChecking();
  void LevelComplete();
  bool LeftTheStage(TavObject* pBody) const;
  void ParkStarsOffScreen();
  // The gears of the world's other list that are pinned and driven by a hinge.
  std::vector<Gear*> DrivenGears();
  template <class T>
  static void Prune(std::vector<Ref<T>>& list);
  template <class T>
  static void Forget(std::vector<Ref<T>>& list, const TavObject* pBody);
  template <class T>
  T* NearestUnder(std::vector<Ref<T>>& list, float pX, float pY);
};
