// SPDX-License-Identifier: GPL-3.0-or-later
#include "bonus/PuzzlePieceGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/global.h"

// Holds pieces in formation around one group position. Each piece sits at that position plus its
// PuzzleX/Y (its place in the puzzle) plus its PuzzleOffsetX/Y (the distance it still has to
// glide). AddState fills in these values, the position setters apply them, and Update shrinks the
// offsets frame by frame until the piece is in place. ShowFinished starts a second mode in which
// StepFinish takes over Update and scales the places and the pieces together. The places and
// offsets are stored on the pieces themselves, so a piece can follow only one group at a time.
void PuzzlePieceGroup::Set(TavObject* pParent) {
  PhysicsObject::Set();
  Parent = pParent;
  aryStates.clear();
  NumStates = 0;
  FirstTime = true;
  fStateScale = kReferenceScale;
  UpdateName();
}

// The first piece fixes the map origin from which all later places are measured, so it has to go
// in before the others; a null piece is ignored.
void PuzzlePieceGroup::AddState(::State* pNewState, float pStateScale) {
  if (!pNewState) return;
  if (aryStates.empty()) {
    OriginMapX = pNewState->MapX;
    OriginMapY = pNewState->MapY;
    pNewState->PuzzleX = 0;
    pNewState->PuzzleY = 0;
  } else {
    // At the reference scale of 155 the factor is 155 / 155 * 0.5 = 0.5, so a piece 100 map units
    // right of the origin gets PuzzleX 50; at 310 it would get 100.
    const float k = pStateScale / fStateScale * 0.5f;
    pNewState->PuzzleX = (pNewState->MapX - OriginMapX) * k;
    pNewState->PuzzleY = (pNewState->MapY - OriginMapY) * k;
    // The offset is chosen so that joining does not make the piece jump. With the group at 300,
    // PuzzleX 50 and the piece dropped at 400, the offset is 50, and PlacePieces puts it at 300 +
    // 50 + 50 = 400 again.
    pNewState->PuzzleOffsetX = pNewState->CurrX - (CurrX + pNewState->PuzzleX);
    pNewState->PuzzleOffsetY = pNewState->CurrY - (CurrY + pNewState->PuzzleY);
    pNewState->PuzzleMove = true;
  }
  pNewState->SetZ(CurrZ, true);
  aryStates.emplace_back(pNewState);
  NumStates += 1;
  FirstTime = false;
  UpdateName();
  PlacePieces();
}

::State* PuzzlePieceGroup::GetState(int pStateIndex) const {
  if (pStateIndex < 1 || pStateIndex > static_cast<int>(aryStates.size())) return nullptr;
  return aryStates[static_cast<std::size_t>(pStateIndex - 1)];
}

void PuzzlePieceGroup::RemoveState(int pStateIndex) {
  if (pStateIndex < 0 || pStateIndex >= static_cast<int>(aryStates.size())) return;
  aryStates.erase(aryStates.begin() + pStateIndex);
  NumStates = static_cast<int>(aryStates.size());
  UpdateName();
}

bool PuzzlePieceGroup::RemoveStateByObject(::State* pState) {
  for (std::size_t i = 0; i < aryStates.size(); ++i)
    if (aryStates[i].Get() == pState) {
      RemoveState(static_cast<int>(i));
      return true;
    }
  return false;
}

void PuzzlePieceGroup::UpdateName() {
  std::string joined;
  for (const auto& piece : aryStates) {
    if (!piece) continue;
    if (!joined.empty()) joined += ",";
    joined += piece->name;
  }
  SetName(joined.empty() ? "Empty Puzzle Piece Group" : joined);
}

bool PuzzlePieceGroup::Active() const {
  return std::any_of(aryStates.begin(), aryStates.end(), [](const Ref<::State>& p) { return p && p->Active; });
}

// The base SetXY is called by its qualified name, so the override below does not place every piece
// a second time. The places are not turned by pRot: each piece gets the angle itself but keeps its
// unrotated offset.
void PuzzlePieceGroup::SetXYRot(float pX, float pY, float pRot) {
  TavObject::SetXY(pX, pY);
  CurrX = pX;
  CurrY = pY;
  CurrRot = pRot;
  for (const auto& piece : aryStates)
    if (::State* p = piece) p->SetXYRot(pX + p->PuzzleX + p->PuzzleOffsetX, pY + p->PuzzleY + p->PuzzleOffsetY, pRot);
}

void PuzzlePieceGroup::SetXY(float pX, float pY) {
  TavObject::SetXY(pX, pY);
  CurrX = pX;
  CurrY = pY;
  for (const auto& piece : aryStates)
    if (::State* p = piece) p->SetXY(pX + p->PuzzleX + p->PuzzleOffsetX, pY + p->PuzzleY + p->PuzzleOffsetY);
}

void PuzzlePieceGroup::SetRot(float pRot) {
  CurrRot = pRot;
  for (const auto& piece : aryStates)
    if (::State* p = piece) p->SetRot(pRot);
}

void PuzzlePieceGroup::SetZ(float pZ, bool pRelative) {
  TavObject::SetZ(pZ, pRelative);
  for (const auto& piece : aryStates)
    if (::State* p = piece) p->SetZ(pZ, pRelative);
}

void PuzzlePieceGroup::SetVisible(bool pVisible, bool pUpdateChildren) {
  TavObject::SetVisible(pVisible, pUpdateChildren);
  for (const auto& piece : aryStates)
    if (::State* p = piece) p->SetVisible(pVisible, true);
}

int PuzzlePieceGroup::TotalSize() const {
  int total = 0;
  for (const auto& piece : aryStates)
    if (::State* p = piece) total += static_cast<int>(p->CurrWidth() * p->CurrHeight());
  return total;
}

// The group position is that of its first piece, not its middle, so the target is corrected by the
// middle of the pieces' box. With CurrX 100 and a box from 60 to 240, the middle lies 50 to the
// right, and the group is sent to 50 left of the screen centre.
void PuzzlePieceGroup::MoveToCenter() {
  if (aryStates.empty()) return;
  float left = std::numeric_limits<float>::max(), bottom = left;
  float right = std::numeric_limits<float>::lowest(), top = right;
  for (const auto& piece : aryStates) {
    ::State* p = piece;
    if (!p) continue;
    const float hw = p->CurrWidth() / 2, hh = p->CurrHeight() / 2;
    left = std::min(left, p->CurrX - hw);
    right = std::max(right, p->CurrX + hw);
    bottom = std::min(bottom, p->CurrY - hh);
    top = std::max(top, p->CurrY + hh);
  }
  const float x = global::X(50) - ((right - CurrX) + (left - CurrX)) / 2;
  const float y = global::Y(50) - ((top - CurrY) + (bottom - CurrY)) / 2;
  AddTarget("MoveToCenter,5,easein,," + global::FloatToString(x) + "," + global::FloatToString(y), false);
}

void PuzzlePieceGroup::ShowFinished(float pX, float pY, float pWidth, float pHeight, float pSeconds) {
  if (aryStates.empty()) return;
  float left = std::numeric_limits<float>::max(), bottom = left;
  float right = std::numeric_limits<float>::lowest(), top = right;
  // The starting places and scales are kept in step with aryStates, null entries included, because
  // StepFinish pairs them by index and computes each frame from them instead of from the previous
  // frame.
  aryBaseX.clear();
  aryBaseY.clear();
  aryBaseScale.clear();
  for (const auto& piece : aryStates) {
    ::State* p = piece;
    aryBaseX.push_back(p ? p->PuzzleX : 0);
    aryBaseY.push_back(p ? p->PuzzleY : 0);
    aryBaseScale.push_back(p ? p->CurrScale : 1);
    if (!p) continue;
    const float hw = p->CurrWidth() / 2, hh = p->CurrHeight() / 2;
    left = std::min(left, p->CurrX - hw);
    right = std::max(right, p->CurrX + hw);
    bottom = std::min(bottom, p->CurrY - hh);
    top = std::max(top, p->CurrY + hh);
  }
  const float w = right - left, h = top - bottom;
  // A box 400 wide in a room 200 wide gives 0.5, and the tighter of the two directions wins. The
  // tests for zero avoid a division by an empty size.
  fFinishScale = std::min({1.0f, w > 0 ? pWidth / w : 1.0f, h > 0 ? pHeight / h : 1.0f});
  // The pieces keep their places relative to the group's first piece, shrunk with them.
  fFromX = CurrX;
  fFromY = CurrY;
  // The distance from the group position to the box middle shrinks with the pieces. With that
  // distance 50, scale 0.5 and pX 300, the group has to end at 275 for the box to be centred on
  // 300.
  fToX = pX - fFinishScale * ((right - CurrX) + (left - CurrX)) / 2;
  fToY = pY - fFinishScale * ((top - CurrY) + (bottom - CurrY)) / 2;
  fFinishTime = 0;
  // The lower bound keeps StepFinish from dividing by zero when no time is given.
  fFinishSeconds = std::max(pSeconds, 0.01f);
  bFinishing = true;
}

void PuzzlePieceGroup::StepFinish(float pDeltaTime) {
  fFinishTime = std::min(fFinishTime + pDeltaTime, fFinishSeconds);
  const float t = fFinishTime / fFinishSeconds;
  // Halfway through, t = 0.5 gives u = 0.5; at a quarter of the time u is only about 0.16. With a
  // final scale of 0.6, f is 0.8 at the halfway point.
  const float u = t * t * (3 - 2 * t);  // eased at both ends
  const float f = 1 + (fFinishScale - 1) * u;
  for (std::size_t i = 0; i < aryStates.size() && i < aryBaseX.size(); ++i) {
    ::State* p = aryStates[i];
    if (!p) continue;
    // Cancels any joining glide that is still running, since leftover offsets would add to the
    // scaled places.
    p->PuzzleMove = false;
    p->PuzzleOffsetX = p->PuzzleOffsetY = 0;
    p->PuzzleX = aryBaseX[i] * f;
    p->PuzzleY = aryBaseY[i] * f;
    p->SetScale(aryBaseScale[i] * f);
  }
  SetXYRot(fFromX + (fToX - fFromX) * u, fFromY + (fToY - fFromY) * u, 0);
  if (fFinishTime >= fFinishSeconds) bFinishing = false;
}

void PuzzlePieceGroup::PlacePieces() { SetXYRot(CurrX, CurrY, 0); }

void PuzzlePieceGroup::Update() {
  PhysicsObject::Update();
  if (IsDestroyed()) return;
  if (bFinishing) {
    StepFinish(platform::Engine::Get().GetTime().deltaTime);
    return;
  }
  const float step = platform::Engine::Get().GetTime().deltaTime * global::Conv(46);
  bool moved = false;
  for (const auto& piece : aryStates) {
    ::State* p = piece;
    if (!p || !p->PuzzleMove) continue;
    moved = true;
    // Each axis closes in by one step a frame; the last step lands on the place, since on a
    // big screen a step is wider than the stopping window and would overshoot it for ever.
    for (float* offset : {&p->PuzzleOffsetX, &p->PuzzleOffsetY}) {
      // With a step of 4, an offset of 10 goes to 6, then 2, then 0.
      if (std::fabs(*offset) <= std::max(step, 0.1f)) *offset = 0;
      else *offset += *offset > 0 ? -step : step;
    }
    if (std::fabs(p->PuzzleOffsetX) <= 0.1f && std::fabs(p->PuzzleOffsetY) <= 0.1f) {
      p->PuzzleOffsetX = p->PuzzleOffsetY = 0;
      p->PuzzleMove = false;
    }
  }
  if (moved) PlacePieces();
}

// Only the list is emptied; Destroy is not called on the pieces here.
void PuzzlePieceGroup::Destroy() {
  PhysicsObject::Destroy();
  aryStates.clear();
  NumStates = 0;
}
