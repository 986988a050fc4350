// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A state of the union as a character: its picture, at its true size relative to every other
// state, with a pair of eyes and a mouth placed from its record in the state table. It looks at
// things, blinks, pulls funny faces when tapped, opens a worried mouth when thrown about, asks
// for a bump sound when it hits something hard, knows when it has come to rest, and can bounce
// into place. Given a body (AddStatePhysics), its colliders follow the record's outline.
#include <memory>
#include <string>

#include "framework/TavSprite.h"
#include "physics/Eyes.h"
#include "physics/Mouth.h"
#include "physics/PhysicsObject.h"
#include "platform/PhysicsComponents.h"
#include "platform/TextureAtlas.h"

class State : public PhysicsObject, public platform::ContactListener {
 public:
  static constexpr int kStillFrames = 60;  // more still frames than this: at rest
  static constexpr float kFaceSeconds = 0.12f;  // the moving mouth samples the speed this often

  Ref<TavSprite> mcBody;
  Ref<Eyes> mcEyes;
  Ref<Mouth> mcMouth;
  int StateID = 0;
  bool Active = false;
  float fAnchorX = 0.5f, fAnchorY = 0.5f;
  float fScaleFactor = 1;
  // The scale factor inside the map insets (Alaska's and Hawaii's corners); fScaleFactor elsewhere.
  float fInsetScaleFactor = 1;
  float nEyesDistance = 0;
  int iEyesAngle = 0;
  float nEyesScale = 1, nEyesRot = 0;
  float nMouthDistance = 0;
  int iMouthAngle = 0;
  float nMouthScale = 1, nMouthRot = 0;
  float nScale = 1;
  float fProcessFace = 0, DiffX = 0, DiffY = 0;
  float MapX = 0, MapY = 0;
  float PuzzleX = 0, PuzzleY = 0;
  int PuzzleGroup = 0;
  float PuzzleOffsetX = 0, PuzzleOffsetY = 0;
  bool PuzzleMove = false;
  float SaveX = 0, SaveY = 0, SaveRot = 0, SaveScale = 0;
  float MapPositionX = 0, MapPositionY = 0, MapPositionRot = 0, MapPositionScale = 0;
  int RandomFunny = 0;
  bool ShowingFunny = false, bProcessFunny = false;
  float FunnyData = 0, FunnyData2 = 0, FunnyTime = 0, FunnyDuration = 1, FunnyPercent = 0;
  float kStalelDiff = 0;
  bool OpenMouthOnMove = true;
  float fLastVelocityY = 0;

  // Builds the state from record pState (the parent must answer "StateData"), with a face
  // unless pEyesMouth is false.
  using PhysicsObject::Set;
  void Set(TavObject* pParent, int pState) { Set(pParent, pState, true); }
  void Set(TavObject* pParent, int pState, bool pEyesMouth);
  // Puts the pictures of all 50 states and the eyes-and-mouths sheet in one shared atlas, so
  // that a screen of many states draws them in a few batches rather than several per state.
  // The parent must answer "StateData". Screens that show many states call it before making
  // them and hold the answer while they live (the pictures stay loaded while it is held).
  static std::shared_ptr<const platform::SharedAtlas> ShareAtlas(TavObject* pParent);
  // Starts making that atlas on worker threads, for a ShareAtlas to come.
  static void PrefetchAtlas(TavObject* pParent);
  // Gives the state its body: a rigid body weighted by its size and one polygon collider per
  // piece of its outline.
  void AddStatePhysics(bool pIsCapitalDrop);
  void SetActive();

  float FullWidth() override;
  float FullHeight() override;
  float CurrWidth() override;
  float CurrHeight() override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  void Update() override;
  void Destroy() override;
  void FunnyFace() override;
  virtual float Scale() { return nScale; }
  // The scale that draws the state at its true size against every other state; pScale is the
  // common size factor.
  virtual float ScaleRelative(float pScale) { return pScale / fScaleFactor; }
  // The same on the maps, where a state drawn in an inset keeps to the inset's corner.
  float MapScaleRelative(float pScale) const { return pScale / fInsetScaleFactor; }
  virtual float ScaleToFitBox(float pX, float pY);

  // Add to a point to get the node position that puts the picture's centre on it.
  platform::Vec2 RealCenterOffset();
  float MouthX();
  float MouthY();
  void LookAt(float pX, float pY, bool pImmediate, bool pOverride);
  void LookForward();
  void Blink();
  void CancelEyeMovement();
  void MakeWorried(bool pWorried);
  void MakeHappy(bool pHappy);
  void SetScaleAnimate(float pScale, float pSeconds);
  void BounceTo(float pX, float pY, bool pRealCenter, float pDelay);
  void MoveToCenter();
  void CancelMove() { ClearTarget(); }
  void CancelFunny();

  int BodyStateID() const override { return StateID; }
  void OnContactBegin(const platform::ContactEvent& event) override;
  const char* ClassName() const override { return "State"; }

  // One collider path per "@" piece of an outline text, in the state's local game pixels.
  static std::vector<std::vector<platform::Vec2>> OutlinePaths(const std::string& pVertices);

 private:
  std::string Data(const std::string& pField);
  void PlaceFacePart(TavObject* pPart, float pDistance, int pAngle, float pRot);
  void FunnyStep(float pDeltaTime);
};
