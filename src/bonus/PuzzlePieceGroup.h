// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A set of puzzle pieces that have snapped together and move as one. The group's position is
// the screen position of its first piece; every other piece keeps its map offset from that
// one at the puzzle's size, and a piece that has just joined glides from where it was dropped
// into its place. The group draws nothing itself and never enters the physics world: the
// pieces are children of the game screen and the group only places them.
#include <vector>

#include "framework/Ref.h"
#include "physics/PhysicsObject.h"
#include "physics/State.h"

class PuzzlePieceGroup : public PhysicsObject {
 public:
  static constexpr float kReferenceScale = 155;

  std::vector<Ref<::State>> aryStates;
  int NumStates = 0;
  bool FirstTime = true;
  float OriginMapX = 0, OriginMapY = 0;
  float fStateScale = kReferenceScale;

  using PhysicsObject::Set;
  void Set(TavObject* pParent);
  // Adds a piece at its map place relative to the first piece, for pieces drawn at size
  // pStateScale; the piece glides there from where it is now.
  void AddState(::State* pNewState, float pStateScale);
  // 1-based; null past the end.
  ::State* GetState(int pStateIndex) const;
  // 0-based.
  void RemoveState(int pStateIndex);
  bool RemoveStateByObject(::State* pState);
  void UpdateName();
  bool Active() const;
  using TavObject::SetXYRot;
  void SetXYRot(float pX, float pY, float pRot) override;
  void SetXY(float pX, float pY) override;
  using TavObject::SetRot;
  void SetRot(float pRot) override;
  using TavObject::SetZ;
  void SetZ(float pZ, bool pRelative) override;
  void SetVisible(bool pVisible, bool pUpdateChildren) override;
  // The sum of width x height of the pieces, each cut to a whole number.
  int TotalSize() const;
  // Slides the whole group so that its pieces are centred on the screen, over 5 s.
  void MoveToCenter();
  // Glides the whole group over pSeconds so that its pieces, shrunk to fit a pWidth x
  // pHeight room (never grown), are centred on (pX, pY): the finished puzzle, shown beside
  // the result.
  void ShowFinished(float pX, float pY, float pWidth, float pHeight, float pSeconds);
  bool Finishing() const { return bFinishing; }
  void Update() override;
  void Destroy() override;
  const char* ClassName() const override { return "PuzzlePieceGroup"; }

 private:
  void PlacePieces();
  void StepFinish(float pDeltaTime);
  bool bFinishing = false;
  float fFinishTime = 0, fFinishSeconds = 1, fFinishScale = 1;
  float fFromX = 0, fFromY = 0, fToX = 0, fToY = 0;
  std::vector<float> aryBaseX, aryBaseY, aryBaseScale;
};
