// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of every game object that lives in the scene: the driver, the services, screens,
// sprites, texts, buttons and physical characters. It wraps one scene object and adds a tree
// of game objects, placement in game terms (game pixels, clockwise degrees, layers), alpha,
// tint and visibility pushed down the tree, a timeline of tweened steps, a string command
// channel that climbs the tree, input hooks and switches for the physics components.
#include <string>
#include <vector>

#include "framework/Ref.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/Math.h"

// One place the keyboard focus can rest: a tap at its centre presses it.
struct FocusTarget {
  float x = 0, y = 0, width = 0, height = 0;
  std::string name;  // what it is, for tests and logs: a button's value, "Answer 2"
  // What moves with it (a falling state, a puzzle piece): the ring follows that object; null
  // for targets that stay put.
  const void* owner = nullptr;
  // The arrow keys carry it (a drag from the press point) instead of moving the ring.
  bool movable = false;
  // It opens only while held down (a gate for grown-ups): a press takes hold, the next key
  // lets go.
  bool hold = false;
  // Where a press lands when not at the centre (a piece of a larger group); used when set.
  bool hasPressPoint = false;
  float pressX = 0, pressY = 0;
};

class TavObject : public platform::Behaviour {
 public:
  TavObject() = default;
  ~TavObject() override = default;

  // ---- Fields (game terms) ----
  Ref<TavObject> Parent;
  std::string name;
  std::string description;
  float CurrX = 0, CurrY = 0, CurrZ = 0;
  platform::Vec2 CurrPosGlobal;
  float CurrRotGlobal = 0;
  float CurrRot = 0;
  float CurrAlpha = 1;
  float CurrScale = 1, CurrScaleX = 1, CurrScaleY = 1, CurrScaleZ = 1;
  float OffsetX = 0.5f, OffsetY = 0.5f;
  bool CurrVisible = true;
  bool VisibleFromParent = true;
  float fColorR = 1, fColorG = 1, fColorB = 1;
  float ScaleFactor = 1;
  float AlphaAdjust = 1;
  float fRealAlpha = 1;
  bool LockAlphaToParent = true;
  bool DisableAlphaUpdates = false;
  bool buttonMode = false;
  std::string State;
  bool FlippedX = false;
  float Data1 = 0, Data2 = 0;
  float ZDepth = 4;
  bool PhysicsOn = false;

  // Timeline (public part).
  bool MovingTarget = false;
  std::string CurrentTargetName;
  std::string LastTargetCompleted;
  Ref<TavObject> TargetDelegate;
  bool TargetingAlpha = false;

  // ---- Virtual operations ----
  void Start() override {}
  virtual void Set() {}
  virtual void SetXY(float pX, float pY);
  virtual void SetXYRot(float pX, float pY) { SetXYRot(pX, pY, 0); }
  virtual void SetXYRot(float pX, float pY, float pRot);
  virtual void SetXYGlobal(float pX, float pY);
  virtual void SetXYRot(float pX, float pY, float pRot, float pDT) {}
  virtual void SetZ(float pZ) { SetZ(pZ, true); }
  virtual void SetZ(float pZ, bool pRelative);
  // -1 while an odd number of half turns about y (FlipX) turned the depth around, else 1.
  float DepthSign() const { return AdjustZ; }
  virtual void SetRot(float pRot);
  virtual void SetRotGlobal(float pRot);
  virtual void SetRot(const platform::Quat& pRot);
  virtual void SetOffset(float pOffsetX, float pOffsetY);
  virtual void SetAlpha(float pAlpha);
  virtual void SetAlphaFromParent(float pAlpha);
  virtual void SetSpriteMaterial(const std::shared_ptr<platform::Material>& pMaterial,
                                 bool pDisableAlphaUpdates);
  virtual void SetScale(float pScale);
  virtual void SetScaleX(float pScaleX);
  virtual void SetScaleY(float pScaleY);
  virtual void SetScaleZ(float pScale);
  virtual void FlipX(bool pFlip, bool pFlipChildZs);
  virtual void FlipZ();
  virtual void SetColor(float pR, float pG, float pB);
  virtual void SetWidth(float pWidth, bool pAdjustBothAxes);
  virtual void SetHeight(float pHeight, bool pAdjustBothAxes);
  virtual void SetVisible(bool pVisible, bool pUpdateChildren);
  virtual void SetVisibleFromParent(bool pVisible);
  virtual void SetAnchor(float pX, float pY) {}
  virtual float RealX();
  virtual float RealY();
  virtual float FullWidth();
  virtual float FullHeight();
  virtual float CurrWidth();
  virtual float CurrHeight();
  virtual void FadeUp(float pTime, float pDelay);
  virtual platform::Vec2 GamePosition();
  std::string Command(const std::string& pCommand) { return Command(pCommand, "", "", "", ""); }
  std::string Command(const std::string& pCommand, const std::string& p1) { return Command(pCommand, p1, "", "", ""); }
  std::string Command(const std::string& pCommand, const std::string& p1, const std::string& p2) {
    return Command(pCommand, p1, p2, "", "");
  }
  std::string Command(const std::string& pCommand, const std::string& p1, const std::string& p2,
                      const std::string& p3) {
    return Command(pCommand, p1, p2, p3, "");
  }
  virtual std::string Command(const std::string& pCommand, const std::string& pParam1,
                              const std::string& pParam2, const std::string& pParam3,
                              const std::string& pParam4);
  virtual void ShowBoxes();
  virtual void TurnOnColliders(bool pOn);
  virtual void TurnOffColliders() { TurnOnColliders(false); }
  virtual void SetTrigger(bool pTrigger);
  virtual void FixBoxes();
  virtual void AdjustMass(float pPercent) {}
  virtual std::string TouchEvent(int pTouchID, int pType, float pX, float pY) { return ""; }
  // A key that went down ("Tab", "Shift+Tab", "Left", "Return", "Q", ...); "handled" when the
  // object used it, so that the keyboard focus leaves it alone.
  virtual std::string KeyboardEvent(const std::string& pKey) { return ""; }
  // What the keyboard can reach in this object (not its children): the centres and sizes of
  // the places a tap would press, in game pixels, in no particular order.
  virtual void AddFocusTargets(std::vector<FocusTarget>& pTargets) {}
  // Whether, while it is shown, this object takes every touch of its screen (a popup, the
  // instructions): the keyboard then reaches only what is inside it.
  virtual bool TakesAllTouches() const { return false; }
  // While shown and true, nothing on the screen can be pressed (an overlay fading away still
  // takes the touches): the keyboard's ring offers nothing meanwhile.
  virtual bool BlocksFocus() const { return false; }
  void Update() override;  // the per-frame step
  virtual void ClearTarget();
  virtual void AddTarget(const std::string& pTarget, bool pClear);
  virtual void SetPhysicsOn();
  virtual void SetPhysicsOff();
  virtual void Destroy();

  // ---- Non-virtual operations ----
  void SetName(const std::string& pName);
  void SetDescription(const std::string& pDescription) { description = pDescription; }
  void SetState(const std::string& pState) { State = pState; }
  float RealAlpha() const { return fRealAlpha; }
  void UpdateTarget(float pDelatTime);
  void GetNextTarget();
  void GotoTarget();
  void TargetCompleted(const std::string& TargetName);
  static float ComputeTween(float pStart, float pEnd, float pCurrentTime, float pTotalTime,
                            const std::string& pTransitionType, const std::string& pTransitionParam);
  float GetCurrentTime() const { return CurrentTime; }
  float GetTotalTime() const { return nTotalTime; }
  void ShowInfo();
  void AddChild(TavObject* pChild, float pZ, bool pRelative);
  void RemoveChild(TavObject* pChild, bool pDestroy);
  void RemoveAllChildren(bool pDestroy);
  TavObject* GetChildByName(const std::string& pName, bool pPartial);
  void EnableRigidBodies();
  void DisableRigidBodies();
  void EnableColliders();
  void DisableColliders();
  void RemoveAllPhysics();

  // The children in the order they were added (empty when there are none).
  std::vector<TavObject*> Children() const;
  bool HasChildrenList() const { return hasChildrenList_; }
  bool IsDestroyed() const { return destroyed_; }
  // The scene object this game object lives on.
  platform::SceneObject* GameObject() const { return Owner(); }
  // The class name shown by the tree dump.
  virtual const char* ClassName() const { return "TavObject"; }
  // The queued steps still waiting (tests and the tree dump).
  const std::vector<std::string>& TargetQueue() const { return aryTargetQueue; }

 protected:
  bool HasBeenChild = false;
  float fRotationY = 0;
  float AdjustZ = 1;

  // Timeline (private part).
  bool UpdatingTarget = false;
  std::vector<std::string> aryTargetQueue;
  bool hasTargetQueue_ = false;
  std::vector<std::string> aryCurrentTarget;
  std::string CurrentTarget;
  float CurrentTime = 0;
  float iStartX = 0, iStartY = 0, nStartScaleX = 0, nStartScaleY = 0, nStartRotation = 0, nStartAlpha = 0;
  float iEndX = 0, iEndY = 0, nEndScaleX = 0, nEndScaleY = 0, nEndRotation = 0, nEndAlpha = 0;
  std::string sTargetName;
  float nTotalTime = 0;
  std::string sTransitionType, sTransitionParam;
  bool TargetingX = false, TargetingY = false, TargetingScaleX = false, TargetingScaleY = false,
       TargetingRotation = false;
  int easing_ = 0;           // the step's easing, parsed once when it starts
  float easingParam_ = 0;    // and its weight

 private:
  void RefreshGlobals();
  void DetachChild(TavObject* child, bool destroy);
  std::vector<Ref<TavObject>> aryChildren;
  bool hasChildrenList_ = false;
  bool destroyed_ = false;
};

// Creates a scene object with the given name carrying a new game object of class T.
template <class T>
T* NewObject(const std::string& pSceneName) {
  platform::SceneObject* so = platform::Engine::Get().CreateObject(pSceneName);
  return so->AddComponent<T>();
}
